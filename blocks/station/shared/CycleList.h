#pragma once
// The cycle lists of the transmission pages: a list of a value table's
// captions bound to a field of seconds; and their offset pickers.
#include "blocks/station/shared/SysKomTransmission.h"
#include "common/WidgetsFwd.h"

// Fills the list with the table's captions (once) and selects the field's
// entry: the default's when the value is none of the table's, never beyond
// the upper level's entry when that level is above 0 (SysKomFillCycleIndex).
// A level beyond its upper one takes the upper's value at once; a value none
// of the table's stays as long as the list is not changed.
void SysKomFillCycleList(int32_t& field, QComboBox* list, int32_t def, int32_t upperLevel,
                         TSysKomTable table = SysKomCycleTable);
// The table value at the list's selection; a list without one, or one not
// changed since SysKomFillCycleList showed the field, keeps the field.
void SysKomTakeTableValue(const QComboBox* list, TSysKomTable table, int32_t& field);

// A time picker of the pages' cycle rows, 80 pixels wide, "HH:mm:ss".
QTimeEdit* MakeTimeOfDayPicker(QWidget* parent, const char* name, int x, int y);
// Seconds after midnight in a time picker (whole seconds, one day); a
// stored value the picker cannot show stays while it shows what was put in.
void ShowTimeOfDay(QTimeEdit* picker, int32_t seconds);
int32_t ShownTimeOfDay(const QTimeEdit* picker, int32_t keep);
