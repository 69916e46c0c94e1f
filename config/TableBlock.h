#pragma once
// The base of a block whose stored parameters are its table: Clone, the
// file's records, the template, the printout rows and the page's controls
// all follow the block's Params() (static, or a member when the table
// follows a kind field of the block). A block keeps only what the table
// cannot say, next to the table, as optional members the base calls when
// present:
//
//   void ShowMore(TFuncFrame& page);   after the table's controls are filled
//   void TakeMore(TFuncFrame& page);   after they are taken back
//   void ShowBox(QGroupBox& box);      the same for a block that edits on its
//   void TakeBox(QGroupBox& box);      group box of the main window (no page class)
//   void SetCaption();                 the node's caption (else Base's ReDispParams)
//   QByteArray TypLine() const;        the value of the type line (else empty)
//   void PrintMore(QByteArray& s);     after the table's printout rows (or with
//                                      the print context: PrintMore(s, pc))
//   void CloneMore(B& clone) const;    copies what the table does not hold
//   static constexpr int TypLineLevel = 0;      the level of the type line (else 1)
//   static constexpr bool CaptionFirst = true;  the caption before the take-back
//   static constexpr bool HasTemplate = true;   a template element of the table's entries
//   static constexpr const char* RawTemplate = "Device";   a raw template module of the
//                                      file's records, read back through ReadParams
#include "common/WidgetsFwd.h"
#include "config/FuncFrame.h"
#include "config/FuncObj.h"
#include "config/ParamTable.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

// Non-template pieces (config/TableBlock.cpp).
namespace tableblock {
bool QuickReDisp();                                                  // the tree only rebuilds captions
void SetRange(QWidget* page, const char* control, int min, int max); // of a spin box
void ShowValue(QWidget* page, const char* control, const ParamVariant& value, int lineBase = 0);
ParamVariant TakenValue(QWidget* page, const char* control, const ParamVariant& stored, int lineBase = 0);
void PrintRow(QByteArray& s, int level, int label, const QByteArray& text);
void PrintRow(QByteArray& s, int level, const QByteArray& label, const QByteArray& text);
QByteArray ValueText(const ParamVariant& v);
QByteArray MaskedSecret(const ParamVariant& v); // "****", "-" when empty
void OpenTemplate();
void StoreTemplate();
void WriteRawTemplate(const char* module, TFuncObj& block);
QWidget* AsWidget(QGroupBox* box);
} // namespace tableblock

// The page's controls of a table's entries, filled from the fields (a text as
// the field holds it, not padded as stored) and taken back into them.
template <class B> void ShowParamTable(QWidget* page, const B& b, TParamTable<B> table)
{
    for (const TParamSpec<B>& p : table) {
        if (!p.Control)
            continue;
        if (p.Max > p.Min)
            tableblock::SetRange(page, p.Control, p.Min, p.Max);
        const auto* text = std::get_if<QByteArray B::*>(&p.Field);
        tableblock::ShowValue(page, p.Control,
                              text && !p.Out ? ParamVariant::fromString(b.**text) : paramtable::valueOf(b, p),
                              p.LineBase);
    }
}
template <class B> void TakeParamTable(QWidget* page, B& b, TParamTable<B> table)
{
    for (const TParamSpec<B>& p : table) {
        if (!p.Control)
            continue;
        const ParamVariant stored = paramtable::valueOf(b, p);
        const ParamVariant taken = tableblock::TakenValue(page, p.Control, stored, p.LineBase);
        // A field stored through Out (a flag written as 0 or 1) keeps what it
        // holds while its control gives back what it is stored as.
        if (p.Out && taken == stored)
            continue;
        paramtable::takeValue(b, p, taken);
    }
}

// One table of parts, in order: the common entries and those of a kind, for a
// block whose Params() follow a kind field (kept in a static of the block).
template <class B> std::vector<TParamSpec<B>> JoinedParamTables(std::initializer_list<TParamTable<B>> parts)
{
    std::vector<TParamSpec<B>> t;
    for (TParamTable<B> part : parts)
        t.insert(t.end(), part.begin(), part.end());
    return t;
}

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
        return p.Lines ? LineAt(p.Lines(), v.toInt32() - p.LineBase) : tableblock::ValueText(v);
    }

    // What the block edits on: its page, or its group box when it has no page class.
    QWidget* editor() const
    {
        if (this->Frame)
            return this->Frame;
        return this->FrameClass ? nullptr : tableblock::AsWidget(this->GrpBox);
    }

    void caption()
    {
        if constexpr (requires { self().SetCaption(); })
            self().SetCaption();
        else
            Base::ReDispParams();
    }

public:
    using Base::Base; // a base made with arguments (the serial port's instance)

    void Clone() override
    {
        B* c = CloneByParamTable<Base>(self(), self().Params());
        if constexpr (requires { self().CloneMore(*c); })
            if (c)
                self().CloneMore(*c);
    }
    void WriteParams(TParamSink& out) override { WriteParamTable(out, self(), self().Params()); }
    void ReadParams(const TReadParam& p) override { ReadParamTable(p, self(), self().Params()); }

    // Only what the family stores, within the entry's range: a value the
    // logger would never get, or should not, is reported, not set.
    bool SetParam(const TReadParam& rp) override
    {
        const TParamSpec<B>* entry = nullptr;
        for (const TParamSpec<B>& p : self().Params())
            if (p.Nr == rp.Nr && paramtable::settable(p) &&
                (p.ReadAnyFamily || paramtable::holds(p.When, rp.Family))) {
                entry = &p;
                break;
            }
        if (!entry || !paramtable::inRange(*entry, rp.Value))
            return false;
        paramtable::takeValue(self(), *entry, rp.Value);
        return true;
    }

    void WriteTemplate() override
    {
        if constexpr (requires { B::RawTemplate; }) {
            tableblock::WriteRawTemplate(B::RawTemplate, self());
        } else if constexpr (requires { B::HasTemplate; }) {
            tableblock::OpenTemplate();
            WriteTemplateParamTable(self(), self().Params());
            tableblock::StoreTemplate();
        } else {
            Base::WriteTemplate();
        }
    }
    void ReadTemplate() override
    {
        if constexpr (requires { B::RawTemplate; })
            return; // the raw template reader hands the records to ReadParams
        else if constexpr (requires { B::HasTemplate; })
            ReadTemplateParamTable(self(), self().Params());
        else
            Base::ReadTemplate();
    }

    QByteArray XMLPrintParams(const TPrintContext& pc) override
    {
        QByteArray s;
        if constexpr (requires { self().TypLine(); })
            ParamPrintLine(s, 1, "", 1, self().TypLine(), "", this->TypText);
        else if constexpr (requires { B::TypLineLevel; })
            ParamPrintLine(s, 1, "", B::TypLineLevel, QByteArray(), ParamVariant(), this->TypText);
        else
            PrintBlockLine(s, this->TypText);
        const auto table = self().Params();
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
        else if constexpr (requires { self().PrintMore(s, pc); })
            self().PrintMore(s, pc);
        return s;
    }

    void DispParams() override
    {
        QWidget* page = editor();
        if (!page)
            return;
        PageSaveParamsChanged(); // filling the page is no edit
        ShowParamTable<B>(page, self(), self().Params());
        if (this->Frame) {
            if constexpr (requires { self().ShowMore(*this->Frame); })
                self().ShowMore(*this->Frame);
        } else if constexpr (requires { self().ShowBox(*this->GrpBox); }) {
            self().ShowBox(*this->GrpBox);
        }
        PageRestoreParamsChanged(false);
    }

    void ReDispParams() override
    {
        if constexpr (requires { B::CaptionFirst; })
            caption();
        QWidget* page = editor();
        if (page && !tableblock::QuickReDisp()) {
            TakeParamTable<B>(page, self(), self().Params());
            if (this->Frame) {
                if constexpr (requires { self().TakeMore(*this->Frame); })
                    self().TakeMore(*this->Frame);
            } else if constexpr (requires { self().TakeBox(*this->GrpBox); }) {
                self().TakeBox(*this->GrpBox);
            }
        }
        if constexpr (!requires { B::CaptionFirst; })
            caption();
    }
};
