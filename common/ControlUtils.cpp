#include "common/ControlUtils.h"

#include "common/IPAddress.h"
#include "common/LangText.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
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
    // The header draws Qt::AscendingOrder as an arrow pointing down; these
    // lists point up for ascending. Nothing sorts by the header's order: the
    // lists sort themselves.
    header->setSortIndicator(column, ascending ? Qt::DescendingOrder : Qt::AscendingOrder);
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
    l->setText(LangCaption(textId, text));
    if (textId > 0)
        SetLangTag(l, textId);
    return l;
}

QCheckBox* MakeLangCheckBox(QWidget* parent, const char* name, int x, int y, int w, int textId,
                            const QString& text)
{
    auto* c = MakeControl<QCheckBox>(parent, name, x, y, w, 20);
    c->setText(LangCaption(textId, text));
    if (textId > 0)
        SetLangTag(c, textId);
    return c;
}

QComboBox* MakeDropDown(QWidget* parent, const char* name, int x, int y, int w, const QStringList& items)
{
    auto* c = MakeControl<QComboBox>(parent, name, x, y, w, 22);
    c->addItems(items);
    return c;
}

QSpinBox* MakeSpinBox(QWidget* parent, const char* name, int x, int y, int min, int max, int value)
{
    auto* s = MakeControl<QSpinBox>(parent, name, x, y, 70, 22);
    s->setRange(min, max);
    s->setValue(value);
    return s;
}

QPushButton* MakeLangButton(QWidget* parent, const char* name, int x, int y, int w, int textId,
                            const QString& caption)
{
    auto* b = MakeControl<QPushButton>(parent, name, x, y, w, 24);
    b->setText(caption);
    if (textId > 0)
        SetLangTag(b, textId);
    return b;
}

QTimeEdit* MakeTimePicker(QWidget* parent, const char* name, int x, int y)
{
    auto* t = MakeControl<QTimeEdit>(parent, name, x, y, 90, 22);
    t->setDisplayFormat("HH:mm:ss");
    return t;
}

QWidget* MakeTabSheet(QTabWidget* tabs, const char* name, int textId, const QString& caption)
{
    auto* page = new QWidget(tabs);
    page->setObjectName(QString::fromLatin1(name));
    if (textId > 0)
        SetLangTag(page, textId);
    tabs->addTab(page, LangCaption(textId, caption));
    return page;
}

void SetEnabled(std::initializer_list<QWidget*> controls, bool on)
{
    for (QWidget* w : controls)
        w->setEnabled(on);
}

void SetShown(std::initializer_list<QWidget*> controls, bool on)
{
    for (QWidget* w : controls)
        w->setVisible(on);
}

void SetEnterButton(QDialog* dialog, QPushButton* enterButton)
{
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        b->setAutoDefault(false);
    if (enterButton)
        enterButton->setDefault(true);
}

namespace {

constexpr int CaptionGap = 4;

bool PlacedByLayout(const QWidget* w)
{
    const QLayout* l = w->parentWidget() ? w->parentWidget()->layout() : nullptr;
    return l && l->indexOf(const_cast<QWidget*>(w)) >= 0;
}

// The right edge up to which control c may grow: the parent's inner edge or
// the nearest sibling that starts to its right on the same rows.
int RightRoom(const QWidget* c, int top, int bottom)
{
    const QWidget* parent = c->parentWidget();
    const QRect inner = parent->contentsRect();
    int right = inner.x() + inner.width();
    for (const QObject* o : parent->children()) {
        const auto* s = qobject_cast<const QWidget*>(o);
        if (!s || s == c || s->isWindow())
            continue;
        const QRect g = s->geometry();
        if (g.top() < bottom && g.bottom() >= top && g.left() > c->x())
            right = std::min(right, g.left() - CaptionGap);
    }
    return right;
}

// The rows a label of width w at column x may take between its neighbours
// above and below.
std::pair<int, int> VerticalRoom(const QWidget* c, int width)
{
    const QWidget* parent = c->parentWidget();
    const QRect inner = parent->contentsRect();
    int top = inner.top();
    int bottom = inner.top() + inner.height();
    const int left = c->x();
    const int right = c->x() + width;
    for (const QObject* o : parent->children()) {
        const auto* s = qobject_cast<const QWidget*>(o);
        if (!s || s == c || s->isWindow())
            continue;
        const QRect g = s->geometry();
        if (g.left() >= right || g.left() + g.width() <= left)
            continue;
        if (g.top() >= c->y() + c->height() / 2)
            bottom = std::min(bottom, g.top());
        else
            top = std::max(top, g.top() + g.height());
    }
    return {top, bottom};
}

} // namespace

void FitCaptions(QWidget* root)
{
    // A stack sizes only the page it shows; the others get its size now so
    // that their room is known.
    for (QStackedWidget* stack : root->findChildren<QStackedWidget*>()) {
        const QRect shown = stack->currentWidget() ? stack->currentWidget()->geometry() : stack->rect();
        for (int i = 0; i < stack->count(); ++i)
            stack->widget(i)->setGeometry(shown);
    }
    for (QWidget* c : root->findChildren<QWidget*>()) {
        auto* label = qobject_cast<QLabel*>(c);
        const bool box = qobject_cast<QCheckBox*>(c) || qobject_cast<QRadioButton*>(c);
        if ((!label && !box) || PlacedByLayout(c) || !c->parentWidget())
            continue;
        const QString text = label ? label->text() : static_cast<QAbstractButton*>(c)->text();
        if (text.trimmed().isEmpty())
            continue;
        if (label && label->wordWrap()) {
            // A broken label that got a longer text grows downwards.
            const int height = label->heightForWidth(c->width());
            if (height > c->height() && c->y() + height <= VerticalRoom(c, c->width()).second)
                c->resize(c->width(), height);
            continue;
        }
        const int need = c->sizeHint().width();
        if (need <= c->width())
            continue;
        const int room = RightRoom(c, c->y(), c->y() + c->height()) - c->x();
        if (room > c->width())
            c->resize(std::min(need, room), c->height());
        if (!label || need <= c->width())
            continue;
        // Two or more lines, centred on the old one, where nothing stands above or below.
        const int width = c->width();
        label->setWordWrap(true);
        const int height = label->heightForWidth(width);
        const auto [top, bottom] = VerticalRoom(c, width);
        const int y = std::max(top, std::min(c->y() + (c->height() - height) / 2, bottom - height));
        if (height > c->height() && y + height <= bottom)
            c->setGeometry(c->x(), y, width, height);
        else
            label->setWordWrap(false);
    }
}

void RenewSizeHints(QWidget* root)
{
    // A control not yet shown (on a page never in front) passes no change
    // on: its parent's layout and the size cache it keeps are both cleared.
    for (QWidget* w : root->findChildren<QWidget*>())
        w->updateGeometry();
    for (QLayout* l : root->findChildren<QLayout*>())
        l->invalidate();
}

void WidenToItems(QComboBox* list)
{
    list->resize(std::max(list->width(), list->sizeHint().width()), list->height());
}

void KeepRoomOfItems(QComboBox* list)
{
    list->setMinimumWidth(std::max(list->sizeHint().width(), list->minimumSizeHint().width()));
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

QString ListGridStyleSheet(TListGridLines lines)
{
    const QString border = lines == TListGridLines::Box
                               ? QStringLiteral("border: 1px solid #d0d0d0;")
                               : QStringLiteral("border-right: 1px solid palette(mid); "
                                                "border-bottom: 1px solid palette(mid);");
    return QStringLiteral("QTreeView::item { ") + border +
           QStringLiteral(" }\n"
                          "QTreeView::item:selected { background: palette(highlight); "
                          "color: palette(highlighted-text); }\n");
}

void SetListGridLines(QAbstractItemView* view, TListGridLines lines)
{
    if (view)
        view->setStyleSheet(ListGridStyleSheet(lines));
}
