#pragma once
// The interval scheme the interval blocks share (mean, total, extremes,
// wind mean) and the extended channel page uses: the family's interval
// list, the clamp of the minimum valid values, the offset picker, the
// bubbler logger's one-minute floor, the caption and the interval handed
// down to the storing block in printouts. The block files use the first
// part; the page part takes controls (declared only, so block files stay
// free of widgets).
#include "config/FuncObj.h"

#include <QByteArray>
#include <QList>

class QComboBox;
class QSpinBox;
class QTimeEdit;
class QWidget;
class TTemplateFunc;

// "hh:mm:ss" lines of the selected family's measuring intervals.
QList<QByteArray> IntervalLines();
// At most one valid value per 5 s of the interval.
int32_t ClampAnzGutWerte(int32_t anzGutWerte, int32_t intervall);
// TypText + "  [hh:mm:ss]".
QByteArray IntervalCaption(const QByteArray& typText, int32_t intervall);

// The interval handed down to the storing block (XMLStoreInterval) after a
// block's printout lines: a block whose values leave less often than they
// arrive raises it to its own interval; a value that is no regular grid
// (offset, centre stamp, time of the extreme) makes it 0.
void RaiseStoreInterval(int32_t intervall);
void ApplyMeanStoreInterval(int32_t intervall, bool offsetOrCentre);

// A Boolean template attribute only ever switches its field on.
int32_t ReadTemplateFlag(TTemplateFunc& t, int parTextNr, int32_t field);

// The settings the mean and the total share, by reference into the block.
struct TMeanSettings
{
    int32_t& Intervall;
    int32_t& AnzGutWerte;
    int32_t& IntervallOffset;
    int32_t& UhrzeitIntervallMitte;
};
// Their printout lines; the interval's label differs between the blocks.
void PrintMeanSettings(QByteArray& s, int intervalLabel, const TMeanSettings& m);
// Their template attributes 2 to 5.
void WriteMeanTemplate(TTemplateFunc& t, const TMeanSettings& m);
void ReadMeanTemplate(TTemplateFunc& t, const TMeanSettings& m);

// ---- page part ----

void FillIntervalList(QComboBox* c);
// Selects the line of the interval; none when the list lacks it.
void SelectInterval(QComboBox* c, int32_t seconds);
// The selected interval in seconds; 0 with no line selected.
int32_t SelectedIntervalSeconds(const QComboBox* c);
// The selected interval, or keep when the list shows no line.
int32_t TakeInterval(const QComboBox* c, int32_t keep);

// The offset picker: a time of day "HH:mm:ss".
QTimeEdit* MakeOffsetPicker(QWidget* parent, const char* name, int x, int y);
void ShowOffset(QTimeEdit* t, int32_t seconds);
// The picker's time in whole seconds.
int32_t OffsetSeconds(const QTimeEdit* t);
// The picker's offset; a stored offset the picker cannot show (a day or
// more) stays as long as the picker still shows what it was given.
int32_t TakeOffset(const QTimeEdit* t, int32_t stored);

// Interval and minimum valid values (clamped, and the spin edit shows
// the clamp) from a page; the offset too where the block has one.
void TakeIntervalAndValidValues(const QComboBox* interval, QSpinBox* anz, int32_t& intervall,
                                int32_t& anzGutWerte);
void TakeMeanSettings(const QComboBox* interval, QSpinBox* anz, const QTimeEdit* offset,
                      const TMeanSettings& m);
// Shows interval, minimum valid values and offset.
void ShowMeanSettings(QComboBox* interval, QSpinBox* anz, QTimeEdit* offset, const TMeanSettings& m);

// The bubbler logger Ruv measures at most once a minute: an interval under
// a minute, or none, becomes "00:01:00".
void RuvIntervalFloor(QComboBox* c);
// Keeps the offset below the selected interval (interval minus 1 s).
void ClampOffsetBelowInterval(const QComboBox* c, QTimeEdit* t);
