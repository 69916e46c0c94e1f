#include "common/ControlUtils.h"

#include "common/IPAddress.h"
#include "common/LangText.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QCheckBox>
#include <QLabel>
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

void PlaceControl(QWidget* control, const char* name, int x, int y, int w, int h)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(x, y, w, h);
}

QLabel* MakeLangLabel(QWidget* parent, const char* name, int x, int y, int w, int textId, const QString& text)
{
    auto* l = MakeControl<QLabel>(parent, name, x, y, w, 20);
    l->setText(text);
    if (textId > 0)
        SetLangTag(l, textId);
    return l;
}

QCheckBox* MakeLangCheckBox(QWidget* parent, const char* name, int x, int y, int w, int textId,
                            const QString& text)
{
    auto* c = MakeControl<QCheckBox>(parent, name, x, y, w, 20);
    c->setText(text);
    if (textId > 0)
        SetLangTag(c, textId);
    return c;
}

QLineEdit* MakeLineEdit(QWidget* parent, const char* name, int x, int y, int w, int maxLength)
{
    auto* e = MakeControl<QLineEdit>(parent, name, x, y, w, 22);
    e->setMaxLength(maxLength);
    return e;
}

void NormalizeIPAdrEdit(QLineEdit* edit, QByteArray& out, bool AllowEmpty)
{
    const QByteArray text = ToAnsi(edit->text());
    if (AllowEmpty && TrimBytes(text).isEmpty())
        out.clear();
    else
        out = NormalizeIPAdr(text, false);
    edit->setText(FromAnsi(out));
}

void EditPortNrCheck(QLineEdit* edit, int& number, int defaultNr)
{
    number = PortNrCheck(ToAnsi(edit->text()), defaultNr);
    edit->setText(QString::number(number));
}
