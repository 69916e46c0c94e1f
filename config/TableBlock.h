#pragma once
// The base of a block whose stored parameters are its table: Clone, the
// file's records, the template, the printout rows and the page's controls
// all follow B::Params(). A block keeps only what the table cannot say,
// next to the table, as optional members the base calls when present:
//
//   void ShowMore(TFuncFrame& page);   after the table's controls are filled
//   void TakeMore(TFuncFrame& page);   after they are taken back
//   void SetCaption();                 the node's caption (else Base's ReDispParams)
//   void PrintMore(QByteArray& s);     after the table's printout rows
//   static constexpr bool HasTemplate = true;   a template element of the table's entries
#include "config/FuncFrame.h"
#include "config/FuncObj.h"
#include "config/ParamTable.h"

#include <algorithm>
#include <vector>

// Non-template pieces (config/TableBlock.cpp).
namespace tableblock {
bool QuickReDisp(); // the tree only rebuilds captions
void ShowValue(QWidget* page, const char* control, const ParamVariant& value);
ParamVariant TakenValue(QWidget* page, const char* control, const ParamVariant& stored);
void PrintRow(QByteArray& s, int level, int label, const QByteArray& text);
void PrintRow(QByteArray& s, int level, const QByteArray& label, const QByteArray& text);
QByteArray ValueText(const ParamVariant& v);
QByteArray MaskedSecret(const ParamVariant& v); // "****", "-" when empty
void OpenTemplate();
void StoreTemplate();
} // namespace tableblock

template <class B, class Base = TFuncObj> class TTableBlock : public Base
{
    B& self() { return static_cast<B&>(*this); }

    QByteArray printed(const TParamSpec<B>& p)
    {
        if (p.Secret)
            return tableblock::MaskedSecret(paramtable::valueOf(self(), p));
        if (p.Text)
            return p.Text(self());
        if (std::holds_alternative<std::monostate>(p.Field) && !p.Out)
            return QByteArray(); // a heading
        const ParamVariant v = paramtable::valueOf(self(), p);
        return p.Lines ? LineAt(p.Lines(), v.toInt32()) : tableblock::ValueText(v);
    }

public:
    void Clone() override { CloneByParamTable<Base>(self(), B::Params()); }
    void WriteParams(TParamSink& out) override { WriteParamTable(out, self(), B::Params()); }
    void ReadParams(const TReadParam& p) override { ReadParamTable(p, self(), B::Params()); }

    void WriteTemplate() override
    {
        if constexpr (requires { B::HasTemplate; }) {
            tableblock::OpenTemplate();
            WriteTemplateParamTable(self(), B::Params());
            tableblock::StoreTemplate();
        } else {
            Base::WriteTemplate();
        }
    }
    void ReadTemplate() override
    {
        if constexpr (requires { B::HasTemplate; })
            ReadTemplateParamTable(self(), B::Params());
        else
            Base::ReadTemplate();
    }

    QByteArray XMLPrintParams() override
    {
        QByteArray s;
        PrintBlockLine(s, this->TypText);
        const auto table = B::Params();
        const TLoggerFamily family = TLoggerFamily::Current();
        std::vector<const TParamSpec<B>*> rows;
        for (const TParamSpec<B>& p : table)
            if ((p.Label || p.LabelOf) && paramtable::holds(p.When, family) &&
                (!p.PrintIf || p.PrintIf(self())))
                rows.push_back(&p);
        std::stable_sort(rows.begin(), rows.end(), [](auto a, auto b) { return a->PrintAt < b->PrintAt; });
        for (const TParamSpec<B>* p : rows)
            if (p->LabelOf)
                tableblock::PrintRow(s, p->Level, p->LabelOf(), printed(*p));
            else
                tableblock::PrintRow(s, p->Level, p->Label, printed(*p));
        if constexpr (requires { self().PrintMore(s); })
            self().PrintMore(s);
        return s;
    }

    void DispParams() override
    {
        TFuncFrame* page = this->Frame;
        if (!page)
            return;
        PageSaveParamsChanged(); // filling the page is no edit
        for (const TParamSpec<B>& p : B::Params())
            if (p.Control)
                tableblock::ShowValue(page, p.Control, paramtable::valueOf(self(), p));
        if constexpr (requires { self().ShowMore(*page); })
            self().ShowMore(*page);
        PageRestoreParamsChanged(false);
    }

    void ReDispParams() override
    {
        TFuncFrame* page = this->Frame;
        if (page && !tableblock::QuickReDisp()) {
            for (const TParamSpec<B>& p : B::Params())
                if (p.Control)
                    paramtable::takeValue(
                        self(), p, tableblock::TakenValue(page, p.Control, paramtable::valueOf(self(), p)));
            if constexpr (requires { self().TakeMore(*page); })
                self().TakeMore(*page);
        }
        if constexpr (requires { self().SetCaption(); })
            self().SetCaption();
        else
            Base::ReDispParams();
    }
};
