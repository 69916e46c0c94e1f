#pragma once
// Small conveniences for edit boxes and list views, and for building pages
// of fixed-position controls.
#include <QByteArray>
#include <QStringList>

#include <initializer_list>

class QAbstractItemView;
class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QString;
class QTabWidget;
class QTimeEdit;
class QWidget;

// Masks a password edit while it holds text and shows it plain when empty,
// so that an empty field does not look filled. Other widgets are left alone.
void EditPasswordMask(QWidget* control);

// Normalises the edit's text as an IPv4 address (without port) and writes it
// back; an empty entry stays empty when AllowEmpty is set.
void NormalizeIPAdrEdit(QLineEdit* edit, QByteArray& out, bool AllowEmpty);
// PortNrCheck on the edit's text, written back to the edit.
void EditPortNrCheck(QLineEdit* edit, int& number, int defaultNr);

// Shows the sort arrow of a list view's column (up for ascending).
void ListViewSetSortArrow(QAbstractItemView* listView, int column, bool ascending);
// Removes the sort arrow from the column when it shows one.
void ListViewClearSortArrow(QAbstractItemView* listView, int column);

// Thin grid lines between the cells of a list view: right and bottom in
// the frame colour, or a light box round each cell. The selected row keeps
// the highlight colours (a style sheet that styles the items alone would
// leave it without its background and with the highlighted text colour).
enum class TListGridLines { RightAndBottom, Box };
void SetListGridLines(QAbstractItemView* view, TListGridLines lines);
// The style sheet SetListGridLines gives.
QString ListGridStyleSheet(TListGridLines lines);

// Names a control (its objectName) and gives it a fixed place and size.
void PlaceControl(QWidget* control, const char* name, int x, int y, int w, int h);

template <class T> T* MakeControl(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    auto* c = new T(parent);
    PlaceControl(c, name, x, y, w, h);
    return c;
}

// A label 20 pixels high showing the language text of textId (text when it
// has none); textId > 0 lets the language switch re-label it.
QLabel* MakeLangLabel(QWidget* parent, const char* name, int x, int y, int w, int textId,
                      const QString& text);
// A check box 20 pixels high, captioned as MakeLangLabel does.
QCheckBox* MakeLangCheckBox(QWidget* parent, const char* name, int x, int y, int w, int textId,
                            const QString& text);
// Gives the fixed-position labels, check boxes and radio buttons below root
// the room their text needs in the current language: a control grows to the
// right as far as no other control of its parent stands there; a label that
// still does not fit breaks into lines when the room above and below is free.
// Controls placed by a layout are left to it.
void FitCaptions(QWidget* root);

// Asks every control below root for its size hints anew. A layout learns of
// a changed hint below it only later, one level per event; a window that
// sets its least size from minimumSizeHint() at once calls this first.
void RenewSizeHints(QWidget* root);
// A list placed by position grows to show its longest item whole; it never shrinks.
void WidenToItems(QComboBox* list);
// A list in a layout keeps at least the room of its longest item (the
// toolkit remembers its least width from before it was filled).
void KeepRoomOfItems(QComboBox* list);
// A one-line edit 22 pixels high holding at most maxLength characters.
QLineEdit* MakeLineEdit(QWidget* parent, const char* name, int x, int y, int w, int maxLength);
// A drop-down list 22 pixels high holding items.
QComboBox* MakeDropDown(QWidget* parent, const char* name, int x, int y, int w, const QStringList& items);
// A spin box 70 by 22 pixels with its range and first value.
QSpinBox* MakeSpinBox(QWidget* parent, const char* name, int x, int y, int min, int max, int value);
// A button 24 pixels high, captioned as MakeLangLabel does.
QPushButton* MakeLangButton(QWidget* parent, const char* name, int x, int y, int w, int textId,
                            const QString& caption);
// A time of day shown as "hh:mm:ss".
QTimeEdit* MakeTimePicker(QWidget* parent, const char* name, int x, int y);
// A new tab of tabs, captioned as MakeLangLabel does.
QWidget* MakeTabSheet(QTabWidget* tabs, const char* name, int textId, const QString& caption);
void SetEnabled(std::initializer_list<QWidget*> controls, bool on);
void SetShown(std::initializer_list<QWidget*> controls, bool on);
// Enter in the dialog presses enterButton and nothing else (no button at all
// when it is null): no other push button of the dialog becomes the default by
// taking the focus or by coming first in the tab order. Call it when all the
// dialog's buttons exist.
void SetEnterButton(QDialog* dialog, QPushButton* enterButton);
