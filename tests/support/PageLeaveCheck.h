#pragma once
// Showing a block's page and leaving it without an edit stores nothing new.
// Every registered block with a page of its own, on each family where it
// exists, gets its integer and float fields set (as the reader sets them)
// to values no control of its page offers: large, negative, and not a
// multiple of a unit a page shows in (tenths, minutes). Its node is
// selected (the page filled) and left untouched; what the block writes
// must be what it wrote before. Header only: used by test programs that
// link the config library.
#include "common/DialogService.h"
#include "common/MessageDlg.h"
#include "config/CoreFuncFactory.h"
#include "config/SystemFunc.h"
#include "support/BlockRoundTrip.h"
#include "support/GoldenTree.h"

#include <QStringList>
#include <algorithm>
#include <functional>
#include <set>
#include <sstream>
#include <vector>

namespace pagecheck {

enum class TOddValue { Large, Negative, OffUnit };

inline const char* OddValueName(TOddValue v)
{
    switch (v) {
    case TOddValue::Large:
        return "large";
    case TOddValue::Negative:
        return "negative";
    case TOddValue::OffUnit:
        return "off the unit";
    }
    return "";
}

// The value of a stored tag; an invalid variant for tags it leaves alone.
inline ParamVariant OddValue(TOddValue v, uint16_t Datentyp)
{
    const bool narrow = Datentyp == 2 || Datentyp == 3;
    switch (Datentyp) {
    case 2:
    case 3:
    case 4:
    case 5:
        switch (v) {
        case TOddValue::Large:
            return ParamVariant::fromInt32(Datentyp == 2 ? 30001 : narrow ? 60001 : 1000003);
        case TOddValue::Negative:
            return ParamVariant::fromInt32(-3);
        case TOddValue::OffUnit:
            return ParamVariant::fromInt32(7);
        }
        break;
    case 6:
        switch (v) {
        case TOddValue::Large:
            return ParamVariant::fromSingle(123456.7f);
        case TOddValue::Negative:
            return ParamVariant::fromSingle(-3.5f);
        case TOddValue::OffUnit:
            return ParamVariant::fromSingle(0.123f);
        }
        break;
    default:
        break;
    }
    return ParamVariant();
}

// Every integer and float field of block set to v; the rest as they are.
inline void SetOddValues(TFuncObj& block, TOddValue v)
{
    std::vector<TCapturedParam> params = CaptureWriteParams(block);
    std::vector<TCapturedParam> odd;
    for (TCapturedParam p : params) {
        const ParamVariant value = OddValue(v, p.Datentyp);
        if (value.isEmpty())
            continue;
        p.Value = value;
        odd.push_back(p);
    }
    ReadBackParams(odd, block);
}

// Answers every dialog a page shows for an odd value as the user who
// only looks would: OK, or Cancel where a choice is asked.
class TLookingUser final : public TDialogService
{
public:
    TLookingUser() { previous_ = SetDialogService(this); }
    ~TLookingUser() override { SetDialogService(previous_); }
    TLookingUser(const TLookingUser&) = delete;
    TLookingUser& operator=(const TLookingUser&) = delete;

    int MessageDlg(const TMessageDlgRequest&) override { return mrOk; }
    void ShowMessage(const QString&) override {}
    bool InputQuery(const QString&, const QString&, QString&) override { return false; }
    QString AskOpenFileName(const QString&, const QString&, const QString&) override { return QString(); }
    QString AskSaveFileName(const QString&, const QString&, const QString&, QString*) override
    {
        return QString();
    }
    QString AskExistingDirectory(const QString&, const QString&) override { return QString(); }
    QStringList AskOpenFileNames(const QString&, const QString&, const QString&) override { return {}; }

private:
    TDialogService* previous_;
};

// A parameter a test program still lets its page change: function number
// and parameter number.
struct TPageRule
{
    int32_t TypNr;
    uint16_t ParamNr;
};

inline QString Describe(const std::vector<TCapturedParam>& before, const std::vector<TCapturedParam>& after,
                        int32_t typNr, const std::vector<TPageRule>& rules, std::vector<bool>& used)
{
    auto ruled = [&](uint16_t nr) {
        for (size_t k = 0; k < rules.size(); ++k)
            if (rules[k].TypNr == typNr && rules[k].ParamNr == nr) {
                used[k] = true;
                return true;
            }
        return false;
    };
    QStringList changed;
    for (size_t i = 0; i < std::max(before.size(), after.size()); ++i) {
        if (i < before.size() && i < after.size() && (before[i] == after[i] || ruled(before[i].ParamNr)))
            continue;
        auto text = [](const std::vector<TCapturedParam>& ps, size_t k) {
            if (k >= ps.size())
                return QStringLiteral("none");
            std::ostringstream os;
            os << ps[k];
            return QString::fromStdString(os.str());
        };
        changed << text(before, i) + QStringLiteral(" -> ") + text(after, i);
    }
    return changed.join(QStringLiteral(", "));
}

// The creators of the config library, under those of every block library.
inline void ConfigLibraryCreators()
{
    RegisterCoreFuncCreators();
    RegisterStationChannelFuncCreators();
}

// The blocks registerCreators adds to those of baseCreators (nullptr: every
// registered block); one line per block whose stored values changed, and one
// per listed parameter that no page changes.
inline QStringList PagesThatChangeValues(const std::function<void()>& registerCreators,
                                         const std::function<void()>& baseCreators,
                                         const std::vector<TPageRule>& rules = {})
{
    TLookingUser user;
    QStringList faults;
    std::vector<bool> used(rules.size(), false);
    for (const golden::Family& fam : golden::Families) {
        std::vector<int> base;
        if (baseCreators) {
            golden::selectFamily(fam, baseCreators);
            base = golden::registeredTypes();
        }
        blocktest::BlockTree t(fam.code, registerCreators);
        std::vector<int> types;
        std::set<int32_t> classes; // TypNr of the blocks under test
        for (int typNr : golden::registeredTypes())
            if (std::find(base.begin(), base.end(), typNr) == base.end()) {
                types.push_back(typNr);
                classes.insert(CreateFuncObj(typNr, false, 1)->TypNr);
            }
        t.tree.Clear();
        golden::buildTree(t.tree, fam.deviceType, types);
        for (TOddValue v : {TOddValue::Large, TOddValue::Negative, TOddValue::OffUnit}) {
            for (TTreeNode* node = t.tree.GetFirstNode(); node; node = node->GetNext()) {
                TFuncObj* block = node->Data();
                if (!block || !block->FrameClass || !classes.count(block->TypNr))
                    continue;
                SetOddValues(*block, v);
                const std::vector<TCapturedParam> before = CaptureWriteParams(*block);
                t.showAndLeave(node);
                const QString changed =
                    Describe(before, CaptureWriteParams(*block), block->TypNr, rules, used);
                if (!changed.isEmpty())
                    faults << QStringLiteral("%1 %2 %3 (%4): %5")
                                  .arg(QString::fromLatin1(fam.code))
                                  .arg(block->TypNr)
                                  .arg(QString::fromLatin1(block->TypText),
                                       QString::fromLatin1(OddValueName(v)), changed);
            }
        }
    }
    // A listed parameter no page changes any more leaves the list.
    for (size_t k = 0; k < rules.size(); ++k)
        if (!used[k])
            faults << QStringLiteral("{%1, %2} is kept now").arg(rules[k].TypNr).arg(rules[k].ParamNr);
    return faults;
}

} // namespace pagecheck
