#pragma once
// Small conveniences for edit boxes and list views.
class QWidget;
class QAbstractItemView;

// Masks a password edit while it holds text and shows it plain when empty,
// so that an empty field does not look filled. Other widgets are left alone.
void EditPasswordMask(QWidget* control);

// Shows the sort arrow of a list view's column (up for ascending).
void ListViewSetSortArrow(QAbstractItemView* listView, int column, bool ascending);
// Removes the sort arrow from the column when it shows one.
void ListViewClearSortArrow(QAbstractItemView* listView, int column);
