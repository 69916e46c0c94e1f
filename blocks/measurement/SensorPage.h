#pragma once
// The page side of the sensor-block rules: every page of this library is
// built the same way (translated, placed where the station group box
// stands, its group box captioned with the block's name) and fills its
// lists from the lines of blocks/measurement/SensorBlockRules.h. Lists use
// SelectListItem / SelectedListItem (config/FuncFrame.h), so a stored value
// that is none of a list's lines survives showing and leaving the page.
// The page headers take the widget classes they name from here.
#include "common/ControlUtils.h"
#include "common/WidgetsFwd.h"
#include "config/FuncFrame.h"
#include "config/FuncObj.h"

#include <QByteArray>
#include <QList>

// Translation, place and caption of a new page; box is its outer group box.
void InitBlockPage(TFuncFrame* page, QGroupBox* box);

void FillListLines(QComboBox* c, const QList<QByteArray>& lines);
void FillTerminalLetters(QComboBox* c);
void FillVirtualList(QComboBox* c, bool withNone);

// The key F in a list of virtual sensors the block reads (the search looks
// for their writer) or of virtual terminals it writes (the search looks for
// their readers) opens the function tree's search. owner is a widget inside
// the main window when the list is not placed there yet.
void AttachVirtSensorSearch(QComboBox* c, QWidget* owner = nullptr);
void AttachVirtTerminalSearch(QComboBox* c, QWidget* owner = nullptr);

// Controls of the library's pages: a drop-down list and a spin edit of at
// most two digits, each with its name.
QComboBox* MakeListBox(QWidget* parent, const char* name, int x, int y, int w);
QSpinBox* MakeSpinEdit(QWidget* parent, const char* name, int x, int y, int min, int max);
// Where a row's label and control stand; the pages' usual columns by default.
struct TRowColumns
{
    int LabelX = 10;
    int LabelWidth = 150;
    int ControlX = 170;
};
// A row: the label (2 below y) and its list of width w, filled with lines.
QComboBox* MakeLabelledList(QWidget* parent, const char* label, const char* list, int y, int textId,
                            const QString& caption, int w, const QList<QByteArray>& lines = {},
                            TRowColumns at = {});
// The lag time row of an input there: its label and a spin edit of 0 to 99 seconds.
QSpinBox* MakeLagTimeRow(QWidget* parent, const char* label, const char* spin, int y);

// An edit showing a stored number as text: MarkEditShown notes what the
// page shows, and EditChanged tells whether the user has changed it since,
// so that a number the page cannot show exactly stays as it was read.
void MarkEditShown(QLineEdit* e);
bool EditChanged(const QLineEdit* e);
