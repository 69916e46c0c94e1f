/*
 * Builds the list node's page: a list of the node's child captions with New and Delete buttons.
 * ShowList must come first to bind the list node and its listed type, because both buttons act on
 * that node through FuncTreeItems. Each button rebuilds the list after changing the tree. New
 * works only when NewByTemplateWithName holds a template name.
 */
#include "config/IPListerPage.h"

#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/Win1252.h"
#include "config/FuncFactory.h"
#include "config/FuncTree.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Creator stored in TFrameIPListerClass next to the class name.
TFuncFrame* createIPListerPage(QWidget* owner)
{
    return new TFrameIPLister(owner);
}

} // namespace

const TFrameClassInfo TFrameIPListerClass{"TFrameIPLister", &createIPListerPage};

TFrameIPLister::TFrameIPLister(QWidget* parent) : TFuncFrame(parent)
{
    setObjectName("FrameIPLister");
    auto* col = new QVBoxLayout(this);
    ListBoxIPLister = new QListWidget(this);
    ListBoxIPLister->setObjectName("ListBoxIPLister");
    ButIPListerNeu = new QPushButton("New", this);
    ButIPListerNeu->setObjectName("ButIPListerNeu");
    ButIPListerDel = new QPushButton("Delete", this);
    ButIPListerDel->setObjectName("ButIPListerDel");
    col->addWidget(ListBoxIPLister, 1);
    col->addWidget(ButIPListerNeu);
    col->addWidget(ButIPListerDel);
    // Delete stays disabled until a row becomes current.
    ButIPListerDel->setEnabled(false);
    connect(ListBoxIPLister, &QListWidget::currentRowChanged, this,
            [this](int row) { ButIPListerDel->setEnabled(row >= 0); });
    connect(ButIPListerNeu, &QPushButton::clicked, this, [this] { ButIPListerNeuClick(); });
    connect(ButIPListerDel, &QPushButton::clicked, this, [this] { ButIPListerDelClick(); });
}

void TFrameIPLister::ShowList(TTreeNode* listNode, int listedTyp)
{
    list_ = listNode;
    listedTyp_ = listedTyp;
    ListBoxIPLister->clear();
    // Rows follow child order, so row i is list_->Item(i), which Delete relies on.
    for (TTreeNode* n = list_ ? list_->getFirstChild() : nullptr; n; n = n->getNextSibling())
        ListBoxIPLister->addItem(FromAnsi(n->Text()));
}

TTreeNode* TFrameIPLister::ButIPListerNeuClick()
{
    if (!list_ || !FuncTreeItems || NewByTemplateWithName.isEmpty())
        return nullptr;
    // Names are compared case-insensitively through toUpper.
    auto used = [this](const QByteArray& name) {
        for (TTreeNode* n = list_->getFirstChild(); n; n = n->getNextSibling())
            if (n->Text().toUpper() == name.toUpper())
                return true;
        return false;
    };
    QByteArray name = NewByTemplateWithName;
    // If "Srv" and "Srv(2)" are both taken, the new name is "Srv(3)".
    for (int i = 2; used(name); ++i)
        name = NewByTemplateWithName + "(" + QByteArray::number(i) + ")";
    // The template name is used once; it is cleared even when creating the block fails.
    NewByTemplateWithName.clear();
    std::unique_ptr<TFuncObj> block = CreateFuncObj(listedTyp_, false, 0);
    if (!block)
        return nullptr;
    // The new entry is numbered one past the current child count: with 2 entries it gets 3, and
    // IndexNr takes the same value.
    block->Instanz = list_->Count() + 1;
    block->IndexNr = block->Instanz;
    TTreeNode* node = FuncTreeItems->AddChildObject(list_, name, std::move(block));
    ShowList(list_, listedTyp_);
    return node;
}

void TFrameIPLister::ButIPListerDelClick()
{
    const int row = ListBoxIPLister->currentRow();
    TTreeNode* entry = list_ ? list_->Item(row) : nullptr;
    if (!entry || !FuncTreeItems)
        return;
    // Any answer other than Yes leaves the entry in place.
    if (MessageDlgLang(LangTextSubst1(5314, "'" + FromAnsi(entry->Text()) + "'"), mtConfirmation,
                       mbYes | mbCancel, 0) != mrYes)
        return;
    FuncTreeItems->Delete(entry);
    ShowList(list_, listedTyp_);
}
