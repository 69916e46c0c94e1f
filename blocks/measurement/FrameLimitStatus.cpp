/*
 * Builds the status alarm page and moves the bit number and alarm target between it and the block.
 * Bit number and alarm value are spin edits whose text field is read-only. ShowMore shows the bit
 * row only when BitNrShown() is true, shows the bit one-based, selects the target and marks the
 * target list as shown; TakeMore reads the bit back zero-based and takes the target only if the
 * list changed since that mark. SetCaption adds the selected target's name to the caption.
 */
#include "blocks/measurement/FrameLimitStatus.h"

#include "blocks/measurement/FrameLimit.h"
#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/LimitStatusFunc.h"
#include "blocks/measurement/LimitWertFunc.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SensorPage.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {

// A spin edit changed by its arrows only.
QSpinBox* makeArrowsOnly(QWidget* parent, const char* name, int y, int min, int max)
{
    QSpinBox* s = MakeSpinEdit(parent, name, 280, y, min, max);
    // The spin box's text field is its child QLineEdit; if none is found the spin box stays as
    // made.
    if (auto* e = s->findChild<QLineEdit*>())
        e->setReadOnly(true);
    return s;
}

} // namespace

const TFrameClassInfo FrameLimitStatusClass = {"TFrameLimitStatus", &NewPage<TFrameLimitStatus>};

TFrameLimitStatus::TFrameLimitStatus(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameLimitStatus");
    auto* g = MakeControl<QGroupBox>(this, "GrpBoxLimitStatus", 0, 0, 600, 180);
    MakeLangLabel(g, "LblLimitSttsBitNr", 10, 22, 260, 7326, LimitSttsBitNrText);
    // Bits are shown as 1 to 16 and stored as 0 to 15.
    makeArrowsOnly(g, "SpinEditLimitSttsBitNr", 20, 1, 16);
    MakeLangLabel(g, "LblLimitSttsAlarmwert", 10, 47, 260, 54, LimitValueText);
    makeArrowsOnly(g, "SpinEditLimitSttsAlarmwert", 45, 0, 1);
    MakeLangLabel(g, "LblLimitSttsToleranzzeit", 10, 72, 260, 7318, LimitToleranceText);
    MakeNarrowSpinEdit(g, "SpinEditLimitSttsToleranzzeit", 280, 70, 1, 999, 1);
    MakeLangCheckBox(g, "ChkBoxLimitSttsAlarmAtEnd", 10, 97, 300, 7320, LimitAlarmAtEndText);
    MakeLangLabel(g, "LblLimitSttsAlarmAdrGrpID", 10, 122, 260, AlarmTargetLabelTextId(),
                  LimitTargetPrintText);
    QComboBox* target = MakeListBox(g, "CmbBoxLimitSttsAlarmAdrGrpID", 280, 120, 250);
    MakeLangLabel(g, "LblLimitSttsTextSMS", 10, 147, 260, 7327, LimitSttsTextSMSText);
    MakeLineEdit(g, "EditLimitSttsTextSMS", 280, 145, 300, 50);
    InitBlockPage(this, g);
    FillAlarmTargetList(target);
}

// ---- the status alarm block on this page ----

void TLimitStatusFunc::ShowMore(TFuncFrame& page)
{
    auto* bit = FindControl<QSpinBox>(&page, "SpinEditLimitSttsBitNr");
    SetShown({FindControl<QLabel>(&page, "LblLimitSttsBitNr"), bit}, BitNrShown());
    // BitNr 0 shows as 1.
    ShowSpinValue(bit, BitNr + 1);
    auto* target = FindControl<QComboBox>(&page, "CmbBoxLimitSttsAlarmAdrGrpID");
    SelectAlarmTarget(target, AlarmAdrGrpID);
    MarkShown({target});
}

void TLimitStatusFunc::TakeMore(TFuncFrame& page)
{
    // Where the bit is not offered, the one read from a file stays.
    if (BitNrShown())
        BitNr = ShownSpinValue(FindControl<QSpinBox>(&page, "SpinEditLimitSttsBitNr"), BitNr + 1) - 1;
    // A target the alarm book lacks shows the first line; it stays until
    // another line is chosen.
    if (auto* target = FindControl<QComboBox>(&page, "CmbBoxLimitSttsAlarmAdrGrpID");
        ChangedSinceShown(target))
        AlarmAdrGrpID = SelectedAlarmTarget(target, AlarmAdrGrpID);
}

void TLimitStatusFunc::SetCaption()
{
    auto* target = FindControl<QComboBox>(PageOf<TFrameLimitStatus>(*this), "CmbBoxLimitSttsAlarmAdrGrpID");
    // Without the page, or in a quick redisplay, the caption stays unchanged.
    if (tableblock::QuickReDisp() || !target)
        return;
    const QByteArray name = ToAnsi(target->currentText());
    // With a name the caption reads TypText, two spaces and the name in brackets; otherwise
    // TypText alone.
    SetCurrentCaption(IsAlarmTargetName(name) && !name.isEmpty() ? TypText + "  (" + name + ")" : TypText);
}
