#include "blocks/measurement/FrameSsStatus.h"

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

TFuncFrame* createFrameSsStatus(QWidget* owner)
{
    return new TFrameSsStatus(owner);
}

const char* const OutListNames[4] = {"CmbBoxSsSttsOutKlemme1", "CmbBoxSsSttsOutKlemme2",
                                     "CmbBoxSsSttsOutKlemme3", "CmbBoxSsSttsOutKlemme4"};
const char* const InvBoxNames[4] = {"ChkBoxSsSttsOutInv1", "ChkBoxSsSttsOutInv2", "ChkBoxSsSttsOutInv3",
                                    "ChkBoxSsSttsOutInv4"};

// The event log and the outputs are offered on the Korvo loggers only
// behind an external measuring cycle and in customer mode 1.
bool korvoOutputsOffered()
{
    const TTreeNode* above = CurrentFuncNode ? CurrentFuncNode->GetPrev() : nullptr;
    return above && above->Data() && above->Data()->TypNr == TypExtTrigger &&
           SystemPage().CustomerMode() == 1;
}

} // namespace

const TFrameClassInfo FrameSsStatusClass = {"TFrameSsStatus", &createFrameSsStatus};

TFrameSsStatus::TFrameSsStatus(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameSsStatus");
    GrpBoxSsStatus = MakeControl<QGroupBox>(this, "GrpBoxSsStatus", 0, 0, 600, 170);
    LblSsSttsKlemme = MakeLangLabel(GrpBoxSsStatus, "LblSsSttsKlemme", 10, 22, 150, 5739, "Terminal block");
    CmbBoxSsSttsKlemme = MakeListBox(GrpBoxSsStatus, "CmbBoxSsSttsKlemme", 170, 20, 50);
    LblSsSttsKanalzahl = MakeLangLabel(GrpBoxSsStatus, "LblSsSttsKanalzahl", 10, 47, 200, 5962,
                                       "Number of binary inputs (bits)");
    SpinEditSsSttsKanalzahl = MakeSpinEdit(GrpBoxSsStatus, "SpinEditSsSttsKanalzahl", 232, 45, 1, 12);
    LblSsSttsKanalzahlText = MakeLangLabel(GrpBoxSsStatus, "LblSsSttsKanalzahlText", 292, 47, 100, 0, "");
    ChkBoxSsSttsEventLog = MakeLangCheckBox(GrpBoxSsStatus, "ChkBoxSsSttsEventLog", 250, 22, 340, 5735,
                                            "Create event log entry on status change");
    ChkBoxSsSttsEventLog->hide();
    LblSsSttsOutKlemme = MakeLangLabel(GrpBoxSsStatus, "LblSsSttsOutKlemme", 10, 72, 400, 0, "");
    LblSsSttsOutKlemme->hide();
    for (int i = 0; i < 4; ++i) {
        CmbBoxSsSttsOutKlemme[i] = MakeListBox(GrpBoxSsStatus, OutListNames[i], 10 + 140 * i, 95, 70);
        CmbBoxSsSttsOutKlemme[i]->hide();
        ChkBoxSsSttsOutInv[i] =
            MakeLangCheckBox(GrpBoxSsStatus, InvBoxNames[i], 10 + 140 * i, 122, 120, 5734, "Invert");
        ChkBoxSsSttsOutInv[i]->hide();
    }
    InitBlockPage(this, GrpBoxSsStatus);
    LblSsSttsOutKlemme->setText(LangText(5963) + " - " + LangText(5739));

    FillListLines(CmbBoxSsSttsKlemme, SsStatusKlemmeLines());
    if (!DeviceType27Flag && !DeviceType28Flag) {
        GrpBoxSsStatus->resize(GrpBoxSsStatus->width(), 70);
    } else {
        CmbBoxSsSttsKlemme->resize(60, CmbBoxSsSttsKlemme->height());
        LblSsSttsKanalzahl->hide();
        SpinEditSsSttsKanalzahl->hide();
        LblSsSttsKanalzahlText->hide();
        LblSsSttsKanalzahlText->clear();
        if (DeviceType27Flag)
            GrpBoxSsStatus->resize(GrpBoxSsStatus->width(), 45);
    }
    if (DeviceType28Flag) {
        ChkBoxSsSttsEventLog->move(LblSsSttsKlemme->x(), ChkBoxSsSttsEventLog->y() + 25);
        ChkBoxSsSttsEventLog->show();
        LblSsSttsOutKlemme->show();
        for (int i = 0; i < 4; ++i) {
            FillListLines(CmbBoxSsSttsOutKlemme[i], SsStatusOutLines());
            CmbBoxSsSttsOutKlemme[i]->show();
            ChkBoxSsSttsOutInv[i]->show();
        }
    }
    connect(CmbBoxSsSttsKlemme, &QComboBox::currentIndexChanged, this,
            [this] { SpinEditSsSttsKanalzahlChange(CmbBoxSsSttsKlemme); });
    connect(SpinEditSsSttsKanalzahl, &QSpinBox::valueChanged, this,
            [this] { SpinEditSsSttsKanalzahlChange(SpinEditSsSttsKanalzahl); });
}

void TFrameSsStatus::SpinEditSsSttsKanalzahlChange(QObject* sender)
{
    // A user's change is reported by the page protocol the main window connects.
    Q_UNUSED(sender);
    if (DeviceType27Flag || DeviceType28Flag)
        return;
    const int first = CmbBoxSsSttsKlemme->currentIndex();
    if (first < 0)
        return;
    const int count = SsStatusClampCount(first, SpinEditSsSttsKanalzahl->value());
    if (count != SpinEditSsSttsKanalzahl->value())
        SpinEditSsSttsKanalzahl->setValue(count); // comes back here once more
    LblSsSttsKanalzahlText->setText(
        QString::fromLatin1("(" + TSsStatusFunc::SsStatusKlemmenBereichStr(first, count) + ")"));
}

// ---- the status input on this page ----

void TSsStatusFunc::ShowMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameSsStatus&>(page);
    f.SpinEditSsSttsKanalzahlChange(nullptr);
    if (!DeviceType28Flag)
        return;
    // Without an external measuring cycle above (customer mode 1) only the
    // terminal row shows.
    const bool outputs = korvoOutputsOffered();
    f.GrpBoxSsStatus->resize(f.GrpBoxSsStatus->width(), outputs ? 170 : 45);
    f.ChkBoxSsSttsEventLog->setVisible(outputs);
    f.LblSsSttsOutKlemme->setVisible(outputs);
    for (int i = 0; i < 4; ++i) {
        f.CmbBoxSsSttsOutKlemme[i]->setVisible(outputs);
        f.ChkBoxSsSttsOutInv[i]->setVisible(outputs);
    }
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
