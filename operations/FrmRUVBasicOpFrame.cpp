#include "operations/FrmRUVBasicOpFrame.h"

#include "comm/KomObj.h"
#include "common/LangText.h"
#include "config/FuncFrame.h"
#include "config/FuncObj.h"
#include "config/FuncTree.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
void RefreshIdleTimer()
{
    if (KomObj)
        KomObj->RefreshModemVerbindungsTimer(0);
}
} // namespace

TFrmRUVBasicOpFrame::TFrmRUVBasicOpFrame(QWidget* owner) : QDialog(owner)
{
    setObjectName("FrmRUVBasicOpFrame");
    // No close button: OK is the only way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ButtonOK = new QPushButton(this);
    ButtonOK->setObjectName("ButtonOK");
    SetLangTag(ButtonOK, 46);
    ButtonOK->setDefault(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(5, 5, 5, 5);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonOK);
    outer->addLayout(buttons);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    connect(ButtonOK, &QPushButton::clicked, this, &TFrmRUVBasicOpFrame::ButtonOKClick);
}

TFrmRUVBasicOpFrame::~TFrmRUVBasicOpFrame()
{
    // Closed without OK (its owner went): the block must not keep the page.
    releasePage();
}

void TFrmRUVBasicOpFrame::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TFrmRUVBasicOpFrame::reject()
{
    // Escape does not close the dialog: the page is taken over by OK only.
}

void TFrmRUVBasicOpFrame::FormShow()
{
    if (page_)
        return;
    RefreshIdleTimer();
    ButtonOK->setText(LangText(46));
    block_ = CurrentFuncNode ? CurrentFuncNode->Data() : nullptr;
    if (!block_ || !block_->FrameClass)
        return;
    page_ = block_->FrameClass->Create(this);
    page_->ConnectPageProtocol();
    // Pages place their controls themselves: the page is as large as they need.
    const QRect used = page_->childrenRect();
    page_->setMinimumSize(page_->sizeHint().expandedTo(QSize(used.right() + 1, used.bottom() + 1)));
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, page_);
    CurrentFrame = page_;
    block_->Frame = page_;
    CurrentFuncObj = block_;
    block_->DispParams();
    page_->show();
    update();
}

void TFrmRUVBasicOpFrame::ButtonOKClick()
{
    RefreshIdleTimer();
    if (block_ && page_)
        block_->ReDispParams();
    releasePage();
    accept();
}

void TFrmRUVBasicOpFrame::releasePage()
{
    if (!page_)
        return;
    if (block_ && block_->Frame == page_)
        block_->Frame = nullptr;
    if (CurrentFrame == page_)
        CurrentFrame = nullptr;
    if (CurrentFuncObj == block_)
        CurrentFuncObj = nullptr;
    delete page_;
    page_ = nullptr;
    block_ = nullptr;
}
