/*
 * Lets pages and blocks report edits to whichever object is installed in PageHost, and turns the
 * change signals and focus loss of a page's controls into those reports. It also helps a page fill
 * its controls from stored values and read them back without changing those values. To do this, it
 * keeps what was put into a control as a widget property. On read-back, it returns the stored
 * value as long as the control still shows exactly what was put in, and the control's current
 * content once it differs.
 */
#include "config/FuncFrame.h"

#include "config/FuncObj.h"
#include "config/FuncTree.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>

// Null until a host installs itself; every forwarder below then does nothing, or returns 0 or an
// empty string.
TPageHost* PageHost = nullptr;

void PageAnyParameterChange(QObject* sender)
{
    if (PageHost)
        PageHost->AnyParameterChange(sender);
}

void PageGrpBoxExit(QObject* sender)
{
    if (PageHost)
        PageHost->GrpBoxExit(sender);
}

void PageSaveParamsChanged()
{
    if (PageHost)
        PageHost->SaveParamsChanged();
}

void PageRestoreParamsChanged(bool withStatusText)
{
    if (PageHost)
        PageHost->RestoreParamsChanged(withStatusText);
}

void PageSetHelpCtx(int context)
{
    if (PageHost)
        PageHost->SetPageHelpCtx(context);
}

int PageCustomerMode()
{
    return PageHost ? PageHost->HostCustomerMode() : 0;
}

void PageJumpToNode(TTreeNode* node)
{
    if (PageHost)
        PageHost->JumpToNode(node);
}

void PageStartModemTerminal()
{
    if (PageHost)
        PageHost->StartModemTerminal();
}

void PageShowNewConfigVRQItem(bool visible)
{
    if (PageHost)
        PageHost->ShowNewConfigVRQItem(visible);
}

QString PageImExportFolder()
{
    return PageHost ? PageHost->ImExportFolder() : QString();
}

void PageSetImExportFolder(const QString& folder)
{
    if (PageHost)
        PageHost->SetImExportFolder(folder);
}

void PageMarkParamsChanged(bool config)
{
    if (PageHost)
        PageHost->MarkParamsChanged(config);
}

TPageHost* PageHostOf(const QWidget* w)
{
    // A null widget, or a window that does not implement TPageHost, falls back to the global host.
    if (auto* host = dynamic_cast<TPageHost*>(w ? w->window() : nullptr))
        return host;
    return PageHost;
}

namespace {

// The block whose page is shown; before the main window has noted it, the
// block of the selected node.
TFuncObj* activeFunction()
{
    if (CurrentFuncObj)
        return CurrentFuncObj;
    // CurrentFuncObj wins when set, so a page already noted by the main window is the one taken
    // back or refilled.
    return CurrentFuncNode ? CurrentFuncNode->Data() : nullptr;
}

} // namespace

void PageActiveFunctionReDispParams()
{
    if (TFuncObj* f = activeFunction())
        f->ReDispParams();
}

void PageActiveFunctionDispParams()
{
    if (TFuncObj* f = activeFunction())
        f->DispParams();
}

namespace {

constexpr const char* PageExitFilterName = "pageExitFilter";

// Leaving an edit or a combo box commits the page, as its exit event would.
class ExitFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    // Only reports the focus loss and returns false, so the control still receives and handles the
    // event itself.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut)
            PageGrpBoxExit(watched);
        return false;
    }
};

void wire(QWidget* w, QObject* exitFilter)
{
    // Each connection uses w as its context, so it ends when the control is destroyed; the control
    // itself is the sender passed on.
    auto change = [w] { PageAnyParameterChange(w); };
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        QObject::connect(e, &QLineEdit::textChanged, w, change);
        e->installEventFilter(exitFilter);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        // Both the index and the edit text are watched, so typing into an editable combo box
        // counts as a change as well as picking a line.
        QObject::connect(c, &QComboBox::currentIndexChanged, w, change);
        QObject::connect(c, &QComboBox::editTextChanged, w, change);
        c->installEventFilter(exitFilter);
    } else if (auto* s = qobject_cast<QSpinBox*>(w)) {
        QObject::connect(s, &QSpinBox::valueChanged, w, change);
        s->installEventFilter(exitFilter);
    } else if (auto* d = qobject_cast<QDoubleSpinBox*>(w)) {
        QObject::connect(d, &QDoubleSpinBox::valueChanged, w, change);
        d->installEventFilter(exitFilter);
    } else if (auto* t = qobject_cast<QDateTimeEdit*>(w)) {
        QObject::connect(t, &QDateTimeEdit::dateTimeChanged, w, change);
        t->installEventFilter(exitFilter);
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        // Only checkable buttons report changes, and buttons get no exit filter, so leaving a
        // check box commits nothing by itself.
        if (b->isCheckable())
            QObject::connect(b, &QAbstractButton::toggled, w, change);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) {
        QObject::connect(p, &QPlainTextEdit::textChanged, w, change);
        p->installEventFilter(exitFilter);
    } else if (auto* x = qobject_cast<QTextEdit*>(w)) {
        QObject::connect(x, &QTextEdit::textChanged, w, change);
        x->installEventFilter(exitFilter);
    }
}

} // namespace

void ConnectPageProtocol(QWidget* root)
{
    // One filter serves every control below root and is owned by root. The name lets the
    // TFuncFrame destructor find it.
    auto* filter = new ExitFilter(root);
    filter->setObjectName(PageExitFilterName);
    // findChildren searches the whole subtree, but only once: controls created after this call
    // stay unwired.
    for (QWidget* w : root->findChildren<QWidget*>())
        wire(w, filter);
}

void SelectListItem(QComboBox* c, int i)
{
    // An index outside 0..count-1 selects nothing; for example, i = 5 in a combo of 3 lines gives
    // -1.
    c->setCurrentIndex(i >= 0 && i < c->count() ? i : -1);
}

int SelectedListItem(const QComboBox* c, int keep)
{
    // A combo with no selected line hands back keep unchanged, so -1 never replaces a stored
    // value.
    return c->currentIndex() >= 0 ? c->currentIndex() : keep;
}

namespace {

// What a page put into a spin box and the stored value it stands for, to
// tell the page's filling from an edit of the user's (or of other code).
constexpr const char* ShownValueProperty = "shownStoredValue";

template <class Box, class T> void showValue(Box* s, T shown, T stored)
{
    s->setValue(shown);
    // Records the value the box actually holds after its own clamping, paired with the stored
    // value. With range 0..100, unit 10 and stored 1234, the box clamps 123 to 100 and records
    // [100, 1234].
    s->setProperty(ShownValueProperty, QVariantList{QVariant(s->value()), QVariant(stored)});
}

template <class Box, class T> bool stillShows(const Box* s, T keep)
{
    const QVariantList shown = s->property(ShownValueProperty).toList();
    // Both halves must match: the box must still show what was put in, and keep must be the value
    // put in. Then the stored value is handed back instead of the box's reading.
    return shown.size() == 2 && shown[0].value<T>() == s->value() && shown[1].value<T>() == keep;
}

} // namespace

void ShowSpinValue(QSpinBox* s, int value, int unit)
{
    // Integer division truncates: 125 with unit 10 shows 12, and an untouched box hands back 125
    // rather than 120.
    showValue(s, value / unit, value);
}

int ShownSpinValue(const QSpinBox* s, int keep, int unit)
{
    return stillShows(s, keep) ? keep : s->value() * unit;
}

void ShowSpinValue(QDoubleSpinBox* s, double value)
{
    showValue(s, value, value);
}

double ShownSpinValue(const QDoubleSpinBox* s, double keep)
{
    return stillShows(s, keep) ? keep : s->value();
}

void ShowFlag(QAbstractButton* b, int stored)
{
    // Any stored value other than 1 shows unchecked. Stored 2 records [false, 2], so ShownFlag
    // returns 2 until the box is toggled.
    b->setChecked(stored == 1);
    b->setProperty(ShownValueProperty, QVariantList{QVariant(b->isChecked()), QVariant(stored)});
}

int ShownFlag(const QAbstractButton* b, int keep)
{
    const QVariantList shown = b->property(ShownValueProperty).toList();
    if (shown.size() == 2 && shown[0].toBool() == b->isChecked() && shown[1].toInt() == keep)
        return keep;
    return b->isChecked() ? 1 : 0;
}

namespace {

constexpr const char* ShownStateProperty = "shownState";

// What a control shows, as far as an edit of the user's can change it.
QVariant shownState(const QWidget* w)
{
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w))
        return p->toPlainText();
    if (auto* t = qobject_cast<const QTextEdit*>(w))
        return t->toPlainText();
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return QVariantList{c->currentIndex(), c->currentText()};
    if (auto* s = qobject_cast<const QSpinBox*>(w))
        return s->value();
    if (auto* d = qobject_cast<const QDoubleSpinBox*>(w))
        return d->value();
    if (auto* t = qobject_cast<const QDateTimeEdit*>(w))
        return t->dateTime();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->isChecked();
    if (auto* l = qobject_cast<const QListWidget*>(w)) {
        // A check list: each entry's tick and text, in their order.
        QStringList items;
        for (int i = 0; i < l->count(); ++i)
            items << QString::number(l->item(i)->checkState()) + l->item(i)->text();
        return items;
    }
    // Other widget classes give an invalid QVariant, so their marks only detect a missing mark.
    return QVariant();
}

} // namespace

void MarkShown(std::initializer_list<QWidget*> controls)
{
    for (QWidget* w : controls)
        if (w)
            w->setProperty(ShownStateProperty, QVariantList{shownState(w)});
}

bool ChangedSinceShown(const QWidget* control)
{
    if (!control)
        return false;
    const QVariantList shown = control->property(ShownStateProperty).toList();
    // A property that is missing or malformed gives a list of size other than 1, so that control
    // counts as changed; a null control never does.
    return shown.size() != 1 || shown[0] != shownState(control);
}

TFuncFrame::TFuncFrame(QWidget* parent) : QWidget(parent) {}

TFuncFrame::~TFuncFrame()
{
    // A page closed while one of its controls holds the focus must not
    // commit half-destroyed controls into a block: drop the exit watch first.
    const auto filters = findChildren<QObject*>(PageExitFilterName, Qt::FindDirectChildrenOnly);
    for (QObject* f : filters)
        delete f;
}

void TFuncFrame::ConnectPageProtocol()
{
    ::ConnectPageProtocol(this);
}
