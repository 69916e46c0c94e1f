// The measuring cycle on its group box of the main window (GrpBoxTakt):
// ShowBox fills the box's controls, found by name, ReDispParams takes them
// back.
#include "common/DateUtils.h"
#include "common/DeviceFamily.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/CoreGroupBoxes.h"
#include "config/FuncFrame.h"
#include "config/FuncTree.h"
#include "config/MesstaktFunc.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>
#include <algorithm>

namespace {

// Seconds per day; the daily purge cycle stores its interval as a combo box index times this
// value.
constexpr int32_t Day = 86400;
// Index 0 is " ---" (zero days) and indices 1 to 10 are one to ten days, so index 3 stands for 3 *
// 86400 = 259200 seconds.
constexpr int DailyItems = 11; // " ---", " 1 d" .. "10 d"

QStringList dailyItems()
{
    QStringList items{QStringLiteral(" ---")};
    // Padding to two characters keeps " 1 d" aligned with "10 d".
    for (int d = 1; d < DailyItems; ++d)
        items << QString::number(d).rightJustified(2, u' ') + QStringLiteral(" d");
    return items;
}

void setCaption(const QByteArray& caption)
{
    if (CurrentFuncNode)
        CurrentFuncNode->SetText(caption);
}

struct TaktBox
{
    QGroupBox* Box;
    QComboBox* Intervall;
    QLabel* TriggerLabel;
    QSpinBox* Trigger;
    explicit TaktBox(QGroupBox* box)
        : Box(box), Intervall(FindControl<QComboBox>(box, "CmbBoxTaktIntervall")),
          TriggerLabel(FindControl<QLabel>(box, "LblTaktPrePostTrigger")),
          Trigger(FindControl<QSpinBox>(box, "SpinEditTaktPrePostTrigger"))
    {
    }
    // Each control is looked up by object name, so ShowBox and ReDispParams leave the box alone
    // unless all three are found.
    explicit operator bool() const { return Intervall && TriggerLabel && Trigger; }
};

} // namespace

void TMesstaktFunc::ShowBox(QGroupBox& grp)
{
    const TaktBox b(&grp);
    if (!b)
        return;
    QComboBox* box = b.Intervall;
    box->clear();
    if (ExtraMode == 1) {
        box->addItems(dailyItems());
        // The purge interval in whole days picks the item: 172800 gives index 2 (" 2 d"), anything
        // under one day gives " ---", and more than ten days is clamped to "10 d".
        box->setCurrentIndex(std::clamp(BubblerPurgeInterval / Day, 0, DailyItems - 1));
    } else {
        for (const QByteArray& item : SplitTextLines(MeasuringIntervalList()))
            box->addItem(FromAnsi(item));
        int i = box->findText(FromAnsi(SecToTimeStr24(Intervall)));
        // An interval missing from the list selects the last item, or the first item when the
        // interval is zero.
        if (i < 0)
            i = Intervall != 0 ? box->count() - 1 : 0;
        box->setCurrentIndex(i);
    }
    // The trigger is a service setting of the Korvo loggers.
    const bool withTrigger = DeviceType28Flag && ServiceMode;
    // The box only grows to the service height while the trigger row is visible.
    b.Box->resize(b.Box->width(), withTrigger ? TaktGroupBoxHeightService : TaktGroupBoxHeight);
    b.TriggerLabel->setVisible(withTrigger);
    b.Trigger->setVisible(withTrigger);
    b.Trigger->setValue(PrePostTrigger);
}

void TMesstaktFunc::ReDispParams()
{
    const TaktBox b(GrpBox);
    // With a quick redisplay or missing controls, the caption is built from the stored fields
    // alone.
    if (TreeQuickReDisp || !b) {
        setCaption(QuickCaption());
        return;
    }
    const QByteArray item = ToAnsi(b.Intervall->currentText());
    if (ExtraMode == 1) {
        // currentIndex() is -1 on an empty box, and max turns that into 0; index 2 gives 172800,
        // and the global purge interval follows it.
        Intervall = std::max(0, b.Intervall->currentIndex()) * Day;
        BubblerPurgeInterval = Intervall;
    } else {
        Intervall = TimeStrToSec(item);
    }
    // The limited value is written back so the spin box shows what was kept: with interval 3600, a
    // trigger of 4000 becomes 3599.
    PrePostTrigger = LimitPrePostTrigger(b.Trigger->value(), Intervall);
    b.Trigger->setValue(PrePostTrigger);
    QByteArray trigger;
    if (PrePostTrigger != 0)
        trigger = ' ' + QByteArray(PrePostTrigger > 0 ? "+" : "") + QByteArray::number(PrePostTrigger) + 's';
    setCaption(TypText + "  [" + item + trigger + "]");
}
