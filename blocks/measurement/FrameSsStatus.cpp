/*
 * Builds the status input page in one of three layouts chosen by the device type flags. Without
 * either flag, the page holds a terminal and a bit count, with a range label kept inside the
 * terminals. Type 27 shows only the terminal row. Type 28 adds the event log check box and four
 * output terminal lists with invert boxes, which ShowMore shows only behind an external trigger in
 * customer mode 1. TakeMore sets the nearest channel above to whole numbers.
 */
#include "blocks/measurement/FrameSsStatus.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SensorPage.h"
#include "blocks/measurement/SsStatusFunc.h"
#include "common/ControlUtils.h"
#include "common/LangText.h"
#include "common/ProgramState.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/KanalFunc.h"
#include "config/SystemFunc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

namespace {

// The event log and the outputs are offered on the Korvo loggers only
// behind an external measuring cycle and in customer mode 1.
bool korvoOutputsOffered()
{
    // Only the node directly before the current one is checked, not any node further up.
    const TTreeNode* above = CurrentFuncNode ? CurrentFuncNode->GetPrev() : nullptr;
    return above && above->Data() && above->Data()->TypNr == TypExtTrigger &&
           SystemPage().CustomerMode() == 1;
}

} // namespace

const TFrameClassInfo FrameSsStatusClass = {"TFrameSsStatus", &NewPage<TFrameSsStatus>};

TFrameSsStatus::TFrameSsStatus(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameSsStatus");
    QGroupBox* g = GrpBoxSsStatus = MakeControl<QGroupBox>(this, "GrpBoxSsStatus", 0, 0, 600, 170);
    QLabel* klemme = MakeLangLabel(g, "LblSsSttsKlemme", 10, 22, 150, 5739, "Terminal block");
    CmbBoxSsSttsKlemme = MakeListBox(g, "CmbBoxSsSttsKlemme", 170, 20, 50);
    QLabel* count =
        MakeLangLabel(g, "LblSsSttsKanalzahl", 10, 47, 200, 5962, "Number of binary inputs (bits)");
    // 1 to 12 binary inputs; the handler further narrows the count to fit the chosen first
    // terminal.
    SpinEditSsSttsKanalzahl = MakeSpinEdit(g, "SpinEditSsSttsKanalzahl", 232, 45, 1, 12);
    LblSsSttsKanalzahlText = MakeLangLabel(g, "LblSsSttsKanalzahlText", 292, 47, 100, 0, "");
    ChkBoxSsSttsEventLog = MakeLangCheckBox(g, "ChkBoxSsSttsEventLog", 250, 22, 340, 5735,
                                            "Create event log entry on status change");
    QLabel* outputs = MakeLangLabel(g, "LblSsSttsOutKlemme", 10, 72, 400, 0, "");
    outputs_ = {ChkBoxSsSttsEventLog, outputs};
    // Four output columns 140 pixels apart, at x 10, 150, 290 and 430, each with a terminal list
    // and an invert box below it.
    for (int i = 0; i < 4; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        QComboBox* list = MakeListBox(g, ("CmbBoxSsSttsOutKlemme" + n).constData(), 10 + 140 * i, 95, 70);
        // Only type 28 gets output lines; elsewhere the lists stay empty and hidden.
        if (DeviceType28Flag)
            FillListLines(list, SsStatusOutLines());
        outputs_ << list
                 << MakeLangCheckBox(g, ("ChkBoxSsSttsOutInv" + n).constData(), 10 + 140 * i, 122, 120, 5734,
                                     "Invert");
    }
    // The event log and the outputs are the Korvo loggers'.
    ShowOutputs(false);
    InitBlockPage(this, g);
    outputs->setText(LangText(5963) + " - " + LangText(5739));

    FillListLines(CmbBoxSsSttsKlemme, SsStatusKlemmeLines());
    // With neither flag, a height of 70 fits the terminal and count rows; type 27 cuts the group
    // to the terminal row only (45).
    if (!DeviceType27Flag && !DeviceType28Flag) {
        g->resize(g->width(), 70);
    } else {
        CmbBoxSsSttsKlemme->resize(60, CmbBoxSsSttsKlemme->height());
        SetShown({count, SpinEditSsSttsKanalzahl, LblSsSttsKanalzahlText}, false);
        LblSsSttsKanalzahlText->clear();
        if (DeviceType27Flag)
            g->resize(g->width(), 45);
    }
    if (DeviceType28Flag) {
        // The event log check box moves from beside the terminal list to the label column one row
        // down (y 22 + 25 = 47), since the count row it would share is hidden.
        ChkBoxSsSttsEventLog->move(klemme->x(), ChkBoxSsSttsEventLog->y() + 25);
        ShowOutputs(true);
    }
    // Both the terminal and the count pass their own control as sender into one handler.
    connect(CmbBoxSsSttsKlemme, &QComboBox::currentIndexChanged, this,
            [this] { SpinEditSsSttsKanalzahlChange(CmbBoxSsSttsKlemme); });
    connect(SpinEditSsSttsKanalzahl, &QSpinBox::valueChanged, this,
            [this] { SpinEditSsSttsKanalzahlChange(SpinEditSsSttsKanalzahl); });
}

void TFrameSsStatus::ShowOutputs(bool on)
{
    for (QWidget* w : outputs_)
        w->setVisible(on);
}

void TFrameSsStatus::SpinEditSsSttsKanalzahlChange(QObject* sender)
{
    // A user's change is reported by the page protocol the main window connects.
    Q_UNUSED(sender);
    // Types 27 and 28 have no count row, so there is nothing to clamp.
    if (DeviceType27Flag || DeviceType28Flag)
        return;
    const int first = CmbBoxSsSttsKlemme->currentIndex();
    if (first < 0)
        return;
    const int count = SsStatusClampCount(first, SpinEditSsSttsKanalzahl->value());
    // When the clamp changes the count, setValue emits valueChanged and the handler runs again; on
    // that pass the count already fits, so the recursion stops after one step.
    if (count != SpinEditSsSttsKanalzahl->value())
        SpinEditSsSttsKanalzahl->setValue(count); // comes back here once more
    // The label shows the terminal range that the first terminal and the count cover, in
    // parentheses.
    LblSsSttsKanalzahlText->setText(
        QString::fromLatin1("(" + TSsStatusFunc::SsStatusKlemmenBereichStr(first, count) + ")"));
}

// ---- the status input on this page ----

void TSsStatusFunc::ShowMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameSsStatus&>(page);
    // nullptr marks a program fill.
    f.SpinEditSsSttsKanalzahlChange(nullptr);
    if (!DeviceType28Flag)
        return;
    // Without an external measuring cycle above (customer mode 1) only the
    // terminal row shows.
    const bool outputs = korvoOutputsOffered();
    // Without outputs, the group shrinks to the terminal row (45).
    f.GrpBoxSsStatus->resize(f.GrpBoxSsStatus->width(), outputs ? 170 : 45);
    f.ShowOutputs(outputs);
}

void TSsStatusFunc::TakeMore(TFuncFrame&)
{
    // A channel with a status input shows whole numbers.
    for (TTreeNode* n = CurrentFuncNode; n; n = n->GetPrev())
        if (n->Data() && n->Data()->TypNr == TypChannel) {
            if (auto* k = dynamic_cast<TKanalFunc*>(n->Data()))
                k->Nachkommas = 0;
            break;
        }
}
