#pragma once
// The interval scheme the interval blocks share (mean, total, extremes,
// wind mean) and the extended channel page uses: the family's interval
// list, the clamp of the minimum valid values, the offset picker, the
// bubbler logger's one-minute floor, the caption and the interval handed
// down to the storing block in printouts; and what the computing blocks'
// tables share (printout texts, virtual sensors in lists without "---").
// The block files use the first part; the page part takes controls
// (declared only, so block files stay free of widgets).
#include "blocks/measurement/SensorBlockRules.h"
#include "common/NumUtils.h"
#include "common/WidgetsFwd.h"
#include "config/FuncObj.h"

#include <QByteArray>
#include <QList>
#include <functional>

// TypText + "  [hh:mm:ss]".
QByteArray IntervalCaption(const QByteArray& typText, int32_t intervall);

// The interval handed down to the storing block (TPrintContext) past a
// block: a block whose values leave less often than they arrive raises it
// to its own interval; a value that is no regular grid (offset, centre
// stamp, time of the extreme) makes it 0.
int32_t RaisedStoreInterval(int32_t storeInterval, int32_t intervall);
int32_t MeanStoreInterval(int32_t storeInterval, int32_t intervall, bool offsetOrCentre);

// Printout texts of a table entry: a time in seconds as "hh:mm:ss", a flag
// (1 on) as yes or no, a number with five decimals.
template <auto Field, class B> QByteArray TimeText(const B& b)
{
    return SecToTimeStr24(b.*Field);
}
template <auto Field, class B> QByteArray FlagText(const B& b)
{
    return YesNoText(b.*Field == 1);
}
template <auto Field, class B> QByteArray DecimalText(const B& b)
{
    return FloatToStrDec(5, b.*Field);
}
// A printout label that is a fixed text of the block (no language text).
template <const char* const* Text> QByteArray FixedLabel()
{
    return *Text;
}

// A virtual sensor of a list without "---" (line n - 1 shows sensor n):
// its printout text, and its list on a page, found by name.
QByteArray VirtualSensorText(int32_t n);
void ShowVirtualSensor(QWidget* page, const char* list, int32_t n);
int32_t ShownVirtualSensor(const QWidget* page, const char* list, int32_t keep);

// The settings the mean and the total share.
struct TMeanSettings
{
    int32_t Intervall = 3600; // seconds
    int32_t AnzGutWerte = 1;
    int32_t IntervallOffset = 0; // seconds
    int32_t UhrzeitIntervallMitte = 0;

    // The interval handed down to the storing block.
    int32_t StoreInterval(int32_t storeInterval) const
    {
        return MeanStoreInterval(storeInterval, Intervall, IntervallOffset > 0 || UhrzeitIntervallMitte == 1);
    }
};

// ---- page part ----

// The creator of a page class, for its TFrameClassInfo:
//   const TFrameClassInfo FrameXyzClass = {"TFrameXyz", &NewPage<TFrameXyz>};
template <class P> TFuncFrame* NewPage(QWidget* owner)
{
    return new P(owner);
}

// A number typed into an edit, shown with some decimals: a stored value
// with more digits, or one the block's rules would mend, stays as long as
// the edit still shows what it was given; a text that is no number gives def.
void ShowNumberText(QLineEdit* e, double value, int decimals = 5);
double ShownNumberText(const QLineEdit* e, double keep, double def);
// The same of a page's edit, found by name.
void ShowNumberEdit(QWidget* page, const char* edit, double value);
double ShownNumberEdit(const QWidget* page, const char* edit, double keep, double def);
// Two such numbers that bound each other: both are taken once either is
// edited (the block then mends the pair); false when neither is.
bool TakeNumberPair(const QWidget* page, const char* editA, const char* editB, float& a, float& b,
                    double defA, double defB);

// The controls are enabled while the box is checked, from now on.
void FollowCheckBox(QCheckBox* box, const QList<QWidget*>& controls);

// A spin edit 60 pixels wide with its range and first value.
QSpinBox* MakeNarrowSpinEdit(QWidget* parent, const char* name, int x, int y, int min, int max, int value);

void FillIntervalList(QComboBox* c);
// Selects the line of the interval; none when the list lacks it.
void SelectInterval(QComboBox* c, int32_t seconds);
// The selected interval in seconds; 0 with no line selected.
int32_t SelectedIntervalSeconds(const QComboBox* c);
// The selected interval, or keep when the list shows no line.
int32_t TakeInterval(const QComboBox* c, int32_t keep);

// Interval and minimum valid values (clamped, and the spin edit shows
// the clamp) from a page; the offset too where the block has one.
void TakeIntervalAndValidValues(const QComboBox* interval, QSpinBox* anz, int32_t& intervall,
                                int32_t& anzGutWerte);

// The bubbler logger Ruv measures at most once a minute: an interval under
// a minute, or none, becomes "00:01:00".
void RuvIntervalFloor(QComboBox* c);

// The rows of interval, minimum valid values and offset (a time of day
// "HH:mm:ss") that the mean and the total share, named after their page
// ("Mittel": CmbBoxMittelIntervall, SpinEditMittelAnzGutWerte,
// DateTimePickerMittelIntervallOffset and their labels) at y 20, 45 and 70.
struct TMeanRows
{
    QComboBox* Interval = nullptr;
    QSpinBox* AnzGutWerte = nullptr;
    QTimeEdit* Offset = nullptr;
    QLabel* OffsetLabel = nullptr; // captioned by the page once it is translated

    // The bubbler logger's floor, then the offset kept below the interval.
    void IntervalRule() const;
    void Show(const TMeanSettings& m) const;
    void Take(TMeanSettings& m) const;
    // changed runs on a change of the interval or the offset.
    void OnChange(QObject* page, const std::function<void()>& changed) const;
};
TMeanRows MakeMeanRows(QWidget* box, const QByteArray& page, int intervalTextId, const char* intervalText);
