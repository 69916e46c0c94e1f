#include "common/ControlUtils.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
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
    // The mask is "*" whatever the style would draw; the rule goes only once
    // into the edit's own style sheet, beside what the caller put there.
    static const QString MaskRule = QStringLiteral("lineedit-password-character: 42;");
    const QString sheet = edit->styleSheet();
    if (!sheet.contains(MaskRule)) {
        edit->setStyleSheet(sheet.contains(u'{') ? sheet + QStringLiteral(" QLineEdit { ") + MaskRule + u'}'
                                                 : sheet + u' ' + MaskRule);
        // While any widget has a sheet the style answers from rules cached
        // for this edit, and the edit keeps the mask character it took on
        // creation: drop the cached rules and let the edit ask again.
        edit->style()->unpolish(edit);
        edit->style()->polish(edit);
        QEvent styleChange(QEvent::StyleChange);
        QCoreApplication::sendEvent(edit, &styleChange);
    }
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
