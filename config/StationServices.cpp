#include "config/StationServices.h"

#include "config/FuncTree.h"

QVector<AlarmAdressRec> AlarmAdressArray;

TSystemKomFunc::TSystemKomFunc(int instance)
{
    TypNr = 2;
    TaskID = 9;
    Instanz = instance;
}

TSystemAlarmFunc::TSystemAlarmFunc()
{
    TypNr = 3;
}

TSysNIPSatComFunc::TSysNIPSatComFunc(int, int typNr)
{
    TypNr = typNr;
}

TSystemIPIFunc::TSystemIPIFunc()
{
    TypNr = 226;
    TaskID = 9;
    HelpCtx = 201;
    IndexNr = 1;
    TypText = "Interface";
}

void ClearIPNameLists() {}

void SelectIPCommunicationNodes()
{
    TTreeNodes* tree = FuncTreeItems;
    if (!tree)
        return;
    TTreeNode* n = tree->GetFirstNode();
    while (n && !(n->Data() && n->Data()->TypNr == 0))
        n = n->GetNext();
    for (; n; n = n->GetNext()) {
        if (n->Data() && n->Data()->TypNr == 229)
            break;
        tree->SetSelected(n);
    }
}
