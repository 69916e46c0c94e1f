/*
 * Implements the interval scheme the interval blocks and the extended channel page share. Helpers
 * convert seconds to list lines and picker times and back. Each Take call keeps the stored value
 * while its control still shows what the matching Show put there, so a value read from a file
 * passes through a page unchanged. Number edits carry a property holding the shown text and the
 * value it stands for, and ShownNumberText checks against it. TMeanRows bundles the interval,
 * valid-values and offset controls that MakeMeanRows builds, and its Show and Take work as a pair.
 */
#include "blocks/measurement/IntervalScheme.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SensorPage.h"
#include "common/ControlUtils.h"
#include "common/DateUtils.h"
#include "common/DeviceFamily.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/FuncFrame.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTime>
#include <QTimeEdit>

namespace {

// "hh:mm:ss" lines of the selected family's measuring intervals.
QList<QByteArray> IntervalLines()
{
    return SplitTextLines(MeasuringIntervalList());
}

// At most one valid value per 5 s of the interval.
int32_t ClampAnzGutWerte(int32_t anzGutWerte, int32_t intervall)
{
    // Integer division: an interval of 60 s allows at most 12, so a count of 20 becomes 12;
    // intervals under 5 s allow 0.
    return std::min(anzGutWerte, intervall / 5);
}

// What the picker shows of a stored offset.
int32_t shownOffset(int32_t seconds)
{
    // The double modulo maps negative offsets and offsets of a day or more into 0..86399: 90000
    // becomes 3600 (01:00:00), and -10 becomes 86390.
    return ((seconds % 86400) + 86400) % 86400;
}

void ShowOffset(QTimeEdit* t, int32_t seconds)
{
    t->setTime(QTime(0, 0).addSecs(shownOffset(seconds)));
}

// The picker's time in whole seconds.
int32_t OffsetSeconds(const QTimeEdit* t)
{
    // Rounds to the nearest second: 1499 ms gives 1 and 1500 ms gives 2.
    return (t->time().msecsSinceStartOfDay() + 500) / 1000;
}

// The picker's offset; a stored offset the picker cannot show (a day or
// more) stays as long as the picker still shows what it was given.
int32_t TakeOffset(const QTimeEdit* t, int32_t stored)
{
    const int32_t s = OffsetSeconds(t);
    // A stored 90000 is shown as 01:00:00. While the picker still reads 3600, 90000 is kept; after
    // an edit to 02:00:00, 7200 is returned.
    return s == shownOffset(stored) ? stored : s;
}

} // namespace

QByteArray IntervalCaption(const QByteArray& typText, int32_t intervall)
{
    return typText + "  [" + SecToTimeStr24(intervall) + "]";
}

int32_t RaisedStoreInterval(int32_t storeInterval, int32_t intervall)
{
    // A zero or negative storeInterval is left as it is. For example, 60 with an interval of 600
    // gives 600, and 900 with 600 stays 900.
    return storeInterval > 0 && storeInterval < intervall ? intervall : storeInterval;
}

int32_t MeanStoreInterval(int32_t storeInterval, int32_t intervall, bool offsetOrCentre)
{
    // An offset or a centre stamp passes 0, which RaisedStoreInterval leaves alone, so the result
    // is 0.
    return RaisedStoreInterval(offsetOrCentre ? 0 : storeInterval, intervall);
}

QByteArray VirtualSensorText(int32_t n)
{
    // Uses the same index mapping as ShowVirtualSensor, so the printout names the line the page
    // shows.
    return LineAt(VirtualListLines(false), VirtualListIndex(n, false));
}

void ShowVirtualSensor(QWidget* page, const char* list, int32_t n)
{
    SelectListItem(FindControl<QComboBox>(page, list), VirtualListIndex(n, false));
}

int32_t ShownVirtualSensor(const QWidget* page, const char* list, int32_t keep)
{
    // keep's list index is passed as the fallback, and the chosen index is mapped back to a sensor
    // number.
    const int i = SelectedListItem(FindControl<QComboBox>(page, list), VirtualListIndex(keep, false));
    return VirtualFromListIndex(i, false);
}

namespace {

// What a page put into an edit and the stored value it stands for.
constexpr const char* ShownNumberProperty = "shownStoredNumber";

} // namespace

void ShowNumberText(QLineEdit* e, double value, int decimals)
{
    e->setText(FromAnsi(FloatToStrDec(decimals, value)));
    // Records the text as the edit now holds it, together with the unrounded value, so a later
    // read can tell whether the user typed anything.
    e->setProperty(ShownNumberProperty, QVariantList{QVariant(e->text()), QVariant(value)});
}

double ShownNumberText(const QLineEdit* e, double keep, double def)
{
    const QVariantList shown = e->property(ShownNumberProperty).toList();
    // keep comes back only if both entries exist, the text is unchanged and keep equals the
    // recorded value. A stored 0.123456789 shown as "0.12346" therefore stays unrounded.
    if (shown.size() == 2 && shown[0].toString() == e->text() && shown[1].toDouble() == keep)
        return keep;
    return StrToFloatTolDef(ToAnsi(e->text()), def);
}

void ShowNumberEdit(QWidget* page, const char* edit, double value)
{
    ShowNumberText(FindControl<QLineEdit>(page, edit), value);
}

double ShownNumberEdit(const QWidget* page, const char* edit, double keep, double def)
{
    return ShownNumberText(FindControl<QLineEdit>(page, edit), keep, def);
}

bool TakeNumberPair(const QWidget* page, const char* editA, const char* editB, float& a, float& b,
                    double defA, double defB)
{
    // Each edit is checked against its own current field, and the comparison is then made in
    // float.
    const auto takenA = float(ShownNumberEdit(page, editA, a, defA));
    const auto takenB = float(ShownNumberEdit(page, editB, b, defB));
    // If neither edit changed, the fields stay untouched; if either changed, both are assigned.
    if (takenA == a && takenB == b)
        return false;
    a = takenA;
    b = takenB;
    return true;
}

void FollowCheckBox(QCheckBox* box, const QList<QWidget*>& controls)
{
    const auto rule = [box, controls] {
        for (QWidget* w : controls)
            w->setEnabled(box->isChecked());
    };
    // The box is the connection's context, so the rule stops firing when the box is destroyed; the
    // call below sets the initial enabled state.
    QObject::connect(box, &QCheckBox::toggled, box, rule);
    rule();
}

QSpinBox* MakeNarrowSpinEdit(QWidget* parent, const char* name, int x, int y, int min, int max, int value)
{
    QSpinBox* s = MakeSpinBox(parent, name, x, y, min, max, value);
    s->resize(60, 22);
    return s;
}

void FillIntervalList(QComboBox* c)
{
    FillListLines(c, IntervalLines());
}

void SelectInterval(QComboBox* c, int32_t seconds)
{
    // findText returns -1 when the line is missing, which clears the selection.
    c->setCurrentIndex(c->findText(QString::fromLatin1(SecToTimeStr24(seconds))));
}

int32_t SelectedIntervalSeconds(const QComboBox* c)
{
    return c->currentIndex() < 0 ? 0 : TimeStrToSec(c->currentText().toLatin1());
}

int32_t TakeInterval(const QComboBox* c, int32_t keep)
{
    return c->currentIndex() < 0 ? keep : SelectedIntervalSeconds(c);
}

void TakeIntervalAndValidValues(const QComboBox* interval, QSpinBox* anz, int32_t& intervall,
                                int32_t& anzGutWerte)
{
    // The interval from before the take, used to detect an interval change.
    const int32_t shownIntervall = intervall;
    intervall = TakeInterval(interval, intervall);
    const int32_t count = ShownSpinValue(anz, anzGutWerte);
    // A count read from a file stays until the count or the interval is changed.
    if (count == anzGutWerte && intervall == shownIntervall)
        return;
    // The clamp uses the new interval; a count of 20 with a new interval of 60 becomes 12, and the
    // spin edit is updated to 12.
    anzGutWerte = ClampAnzGutWerte(count, intervall);
    if (anzGutWerte != anz->value())
        anz->setValue(anzGutWerte);
}

void RuvIntervalFloor(QComboBox* c)
{
    // Applies only while Subtype0271Flag is set. No selection reads as 0, so it also becomes 60.
    if (Subtype0271Flag && SelectedIntervalSeconds(c) < 60)
        SelectInterval(c, 60);
}

void TMeanRows::IntervalRule() const
{
    RuvIntervalFloor(Interval);
    const int32_t interval = SelectedIntervalSeconds(Interval);
    // The offset must stay below the interval. With 600 s and an offset of 00:15:00 it becomes
    // 00:09:59; with no interval selected it becomes 0.
    if (OffsetSeconds(Offset) >= interval)
        ShowOffset(Offset, std::max(0, interval - 1));
}

void TMeanRows::Show(const TMeanSettings& m) const
{
    SelectInterval(Interval, m.Intervall);
    ShowSpinValue(AnzGutWerte, m.AnzGutWerte);
    ShowOffset(Offset, m.IntervallOffset);
}

void TMeanRows::Take(TMeanSettings& m) const
{
    TakeIntervalAndValidValues(Interval, AnzGutWerte, m.Intervall, m.AnzGutWerte);
    // Goes through TakeOffset so that a stored offset of a day or more survives.
    m.IntervallOffset = TakeOffset(Offset, m.IntervallOffset);
}

void TMeanRows::OnChange(QObject* page, const std::function<void()>& changed) const
{
    QObject::connect(Interval, &QComboBox::currentIndexChanged, page, changed);
    QObject::connect(Offset, &QTimeEdit::timeChanged, page, changed);
}

TMeanRows MakeMeanRows(QWidget* box, const QByteArray& page, int intervalTextId, const char* intervalText)
{
    // Replaces every '%' with the page name, so "Lbl%Intervall" with "Mittel" gives
    // "LblMittelIntervall".
    const auto name = [&](const char* what) { return QByteArray(what).replace("%", page); };
    TMeanRows r;
    MakeLangLabel(box, name("Lbl%Intervall").constData(), 10, 22, 250, intervalTextId, intervalText);
    r.Interval = MakeListBox(box, name("CmbBox%Intervall").constData(), 270, 20, 90);
    MakeLangLabel(box, name("Lbl%GutWerte").constData(), 10, 47, 250, 5804, "Number min. 'good' values");
    // The maximum of 17280 is 86400 / 5, one valid value per 5 s over a day.
    r.AnzGutWerte = MakeSpinBox(box, name("SpinEdit%AnzGutWerte").constData(), 270, 45, 1, 17280, 1);
    r.OffsetLabel = MakeLangLabel(box, name("Lbl%IntervallOffset").constData(), 10, 72, 250, 0, "");
    r.Offset =
        MakeControl<QTimeEdit>(box, name("DateTimePicker%IntervallOffset").constData(), 270, 70, 90, 22);
    r.Offset->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    r.Offset->setToolTip(QStringLiteral("hh:mm:ss"));
    return r;
}
