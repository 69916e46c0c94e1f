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
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>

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
    if (auto* host = dynamic_cast<TPageHost*>(w ? w->window() : nullptr))
        return host;
    return PageHost;
}

void PageActiveFunctionReDispParams()
{
    if (CurrentFuncObj)
        CurrentFuncObj->ReDispParams();
}

void PageActiveFunctionDispParams()
{
    if (CurrentFuncObj)
        CurrentFuncObj->DispParams();
}

namespace {

constexpr const char* PageExitFilterName = "pageExitFilter";

// Leaving an edit or a combo box commits the page, as its exit event would.
class ExitFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut)
            PageGrpBoxExit(watched);
        return false;
    }
};

void wire(QWidget* w, QObject* exitFilter)
{
    auto change = [w] { PageAnyParameterChange(w); };
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        QObject::connect(e, &QLineEdit::textChanged, w, change);
        e->installEventFilter(exitFilter);
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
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
    auto* filter = new ExitFilter(root);
    filter->setObjectName(PageExitFilterName);
    for (QWidget* w : root->findChildren<QWidget*>())
        wire(w, filter);
}

void SelectListItem(QComboBox* c, int i)
{
    c->setCurrentIndex(i >= 0 && i < c->count() ? i : -1);
}

int SelectedListItem(const QComboBox* c, int keep)
{
    return c->currentIndex() >= 0 ? c->currentIndex() : keep;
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
