#include "blocks/measurement/FrameLimitStatus.h"

#include "blocks/measurement/FrameLimit.h"
#include "blocks/measurement/LimitStatusFunc.h"
#include "blocks/measurement/LimitWertFunc.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SensorPage.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/FuncTree.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {

TFuncFrame* createFrameLimitStatus(QWidget* owner)
{
    return new TFrameLimitStatus(owner);
}

// A spin edit changed by its arrows only.
QSpinBox* makeArrowsOnly(QWidget* parent, const char* name, int y, int min, int max)
{
    QSpinBox* s = MakeSpinEdit(parent, name, 280, y, min, max);
    if (auto* e = s->findChild<QLineEdit*>())
        e->setReadOnly(true);
    return s;
}

} // namespace

const TFrameClassInfo FrameLimitStatusClass = {"TFrameLimitStatus", &createFrameLimitStatus};

TFrameLimitStatus::TFrameLimitStatus(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameLimitStatus");
    QGroupBox* g = GrpBoxLimitStatus = MakeControl<QGroupBox>(this, "GrpBoxLimitStatus", 0, 0, 600, 180);
    LblLimitSttsBitNr = MakeLangLabel(g, "LblLimitSttsBitNr", 10, 22, 260, 7326, LimitSttsBitNrText);
    SpinEditLimitSttsBitNr = makeArrowsOnly(g, "SpinEditLimitSttsBitNr", 20, 1, 16);
    LblLimitSttsAlarmwert = MakeLangLabel(g, "LblLimitSttsAlarmwert", 10, 47, 260, 54, LimitValueText);
    SpinEditLimitSttsAlarmwert = makeArrowsOnly(g, "SpinEditLimitSttsAlarmwert", 45, 0, 1);
    LblLimitSttsToleranzzeit =
        MakeLangLabel(g, "LblLimitSttsToleranzzeit", 10, 72, 260, 7318, LimitToleranceText);
    SpinEditLimitSttsToleranzzeit = MakeSpinEdit(g, "SpinEditLimitSttsToleranzzeit", 280, 70, 1, 999);
    SpinEditLimitSttsToleranzzeit->resize(60, SpinEditLimitSttsToleranzzeit->height());
    ChkBoxLimitSttsAlarmAtEnd =
        MakeLangCheckBox(g, "ChkBoxLimitSttsAlarmAtEnd", 10, 97, 300, 7320, LimitAlarmAtEndText);
    LblLimitSttsAlarmAdrGrpID = MakeLangLabel(g, "LblLimitSttsAlarmAdrGrpID", 10, 122, 260,
                                              AlarmTargetLabelTextId(), LimitTargetPrintText);
    CmbBoxLimitSttsAlarmAdrGrpID = MakeListBox(g, "CmbBoxLimitSttsAlarmAdrGrpID", 280, 120, 250);
    LblLimitSttsTextSMS = MakeLangLabel(g, "LblLimitSttsTextSMS", 10, 147, 260, 7327, LimitSttsTextSMSText);
    EditLimitSttsTextSMS = MakeLineEdit(g, "EditLimitSttsTextSMS", 280, 145, 300, 50);
    InitBlockPage(this, g);
    FillAlarmTargetList(CmbBoxLimitSttsAlarmAdrGrpID);
}

// ---- the status alarm block on this page ----

void TLimitStatusFunc::DispParams()
{
    auto* f = PageOf<TFrameLimitStatus>(*this);
    if (!f)
        return;
    f->LblLimitSttsBitNr->setVisible(BitNrShown());
    f->SpinEditLimitSttsBitNr->setVisible(BitNrShown());
    PageSaveParamsChanged();
    ShowSpinValue(f->SpinEditLimitSttsBitNr, BitNr + 1);
    ShowSpinValue(f->SpinEditLimitSttsAlarmwert, Alarmwert);
    ShowSpinValue(f->SpinEditLimitSttsToleranzzeit, Toleranzzeit);
    ShowFlag(f->ChkBoxLimitSttsAlarmAtEnd, AlarmAtEnd);
    SelectAlarmTarget(f->CmbBoxLimitSttsAlarmAdrGrpID, AlarmAdrGrpID);
    f->EditLimitSttsTextSMS->setText(FromAnsi(TextSMS));
    PageRestoreParamsChanged(false);
}

void TLimitStatusFunc::ReDispParams()
{
    auto* f = PageOf<TFrameLimitStatus>(*this);
    if (TreeQuickReDisp || !f)
        return;
    // Where the bit is not offered, the one read from a file stays.
    if (BitNrShown())
        BitNr = ShownSpinValue(f->SpinEditLimitSttsBitNr, BitNr + 1) - 1;
    Alarmwert = ShownSpinValue(f->SpinEditLimitSttsAlarmwert, Alarmwert);
    Toleranzzeit = ShownSpinValue(f->SpinEditLimitSttsToleranzzeit, Toleranzzeit);
    AlarmAtEnd = ShownFlag(f->ChkBoxLimitSttsAlarmAtEnd, AlarmAtEnd);
    AlarmAdrGrpID = SelectedAlarmTarget(f->CmbBoxLimitSttsAlarmAdrGrpID, AlarmAdrGrpID);
    TextSMS = TrimBytes(ToAnsi(f->EditLimitSttsTextSMS->text()));
    const QByteArray target = ToAnsi(f->CmbBoxLimitSttsAlarmAdrGrpID->currentText());
    SetCurrentCaption(IsAlarmTargetName(target) && !target.isEmpty() ? TypText + "  (" + target + ")"
                                                                     : TypText);
}
