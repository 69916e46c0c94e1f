#pragma once
// Page of the IP family's list nodes, standing in until the station blocks
// bring their own: the list's entries, New by template and Delete, as the
// function tree's editing uses them.
#include "config/FuncFrame.h"
#include "config/FuncObj.h"

#include <QByteArray>

class QListWidget;
class QPushButton;
class TTreeNode;

class TFrameIPLister : public TFuncFrame
{
    Q_OBJECT
public:
    explicit TFrameIPLister(QWidget* parent = nullptr);
    QListWidget* ListBoxIPLister = nullptr;
    QPushButton* ButIPListerNeu = nullptr;
    QPushButton* ButIPListerDel = nullptr;
    // When set, New creates an entry of this name without asking; a name in
    // use gets "(2)", "(3)", ... appended.
    QByteArray NewByTemplateWithName;

    // Shows the entries of a list node of the listed type.
    void ShowList(TTreeNode* listNode, int listedTyp);
    // Only New by template exists yet: the new entry's node, else nullptr.
    TTreeNode* ButIPListerNeuClick();
    // Deletes the selected entry after the question.
    void ButIPListerDelClick();

private:
    TTreeNode* list_ = nullptr;
    int listedTyp_ = 0;
};

extern const TFrameClassInfo TFrameIPListerClass;
