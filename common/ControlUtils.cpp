#include "common/ControlUtils.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTreeView>

namespace {

QHeaderView* columnHeader(QAbstractItemView* view)
{
    if (auto* tree = qobject_cast<QTreeView*>(view))
        return tree->header();
    if (auto* table = qobject_cast<QTableView*>(view))
        return table->horizontalHeader();
    return nullptr;
}

} // namespace

void EditPasswordMask(QWidget* control)
{
    auto* edit = qobject_cast<QLineEdit*>(control);
    if (!edit)
        return;
    edit->setEchoMode(edit->text().isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
}

void ListViewSetSortArrow(QAbstractItemView* listView, int column, bool ascending)
{
    QHeaderView* header = columnHeader(listView);
    if (!header)
        return;
    header->setSortIndicatorShown(true);
    header->setSortIndicator(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void ListViewClearSortArrow(QAbstractItemView* listView, int column)
{
    QHeaderView* header = columnHeader(listView);
    if (header && header->sortIndicatorSection() == column)
        header->setSortIndicator(-1, header->sortIndicatorOrder());
}
