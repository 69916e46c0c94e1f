#pragma once
// Page of the list nodes: the blocks of one type as "[IndexNr]  Name" (the
// other transmission kinds by their caption), with New, Edit and Delete.
#include "blocks/station/ip/IPLister.h"
#include "blocks/station/ip/IPPageParts.h"
#include "blocks/station/ip/SystemIPListerFunc.h"

#include <QByteArray>

class TTreeNode;

class TFrameIPLister : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameIPLister(QWidget* owner = nullptr);

    QGroupBox* GrpBoxIPLister = nullptr;
    QListWidget* ListBoxIPLister = nullptr;
    QPushButton* ButIPListerNeu = nullptr;
    QPushButton* ButIPListerEdit = nullptr;
    QPushButton* ButIPListerDel = nullptr;

    int32_t ftTyp = 0;
    // Set by the main window for a dropped single-block template: New then
    // creates an entry of this name (made unique with "(2)", "(3)", ...)
    // without asking.
    QByteArray NewByTemplateWithName;
    // The list node shown.
    TTreeNode* List = nullptr;

    void SetButtons();
    // The new entry's node; nullptr when nothing was created.
    TTreeNode* ButIPListerNeuClick();
    void ButIPListerEditClick();
    void ButIPListerDelClick();

    // The node of list item row; nullptr when there is none.
    TTreeNode* EntryNode(int row) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TTreeNode* newCaptioned(const TIPListerNewKind& kind);
    TTreeNode* newNamed(const TIPListerNewKind& kind, const QByteArray& templateName);
    // Row of the item named name (without regard to case, from the last); -1 when none.
    int rowOfName(const QByteArray& name) const;
    // The refusal when the page is full or no number is free.
    void showLimitReached() const;
    void appendItem(const QByteArray& text);
};
