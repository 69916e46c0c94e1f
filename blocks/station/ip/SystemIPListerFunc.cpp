/*
 * Sets up the tree's list nodes, one per listed IP block type, and the helpers their pages use.
 * IPListListsOf picks a type's global name and IndexNr lists together with its pool and page
 * limit. RebuildIPNameList refills those lists from the page's item texts, taking each item's
 * IndexNr from its second character and its name from the fifth character on.
 */
#include "blocks/station/ip/SystemIPListerFunc.h"

#include "common/LangText.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/StationServices.h"

TSystemIPListerFunc::TSystemIPListerFunc(int32_t typ) : ftTyp(typ)
{
    TypNr = TypLister;
    TaskID = 0;
    FrameClass = &FrameIPListerClass;
    const struct
    {
        int Typ;
        int TextId;
        int HelpCtx;
    } kinds[] = {{TypIPInterface, 6801, 200},     {TypIPDevice, 6803, 210},
                 {TypIPConnection, 6805, 220},    {TypIPServer, 6807, 230},
                 {TypIPTransmission, 6809, 240},  {TypMaintenanceWindow, 6811, 260},
                 {TypExternalIPDevice, 7395, 210}};
    TypText = "???";
    HelpCtx = 111;
    for (const auto& k : kinds)
        if (k.Typ == typ) {
            TypText = ToAnsi(LangText(k.TextId));
            if (typ == TypIPConnection)
                TypText += " IP";
            HelpCtx = k.HelpCtx;
        }
}

QByteArray TSystemIPListerFunc::Caption(int count) const
{
    return TypText + "  (" + QByteArray::number(count) + ")";
}

TTreeNode* TSystemIPListerFunc::OwnNode() const
{
    // The current node is checked first; only when it is not this block is the whole tree walked
    // in order.
    if (CurrentFuncNode && CurrentFuncNode->Data() == this)
        return CurrentFuncNode;
    for (TTreeNode* n = FuncTreeItems ? FuncTreeItems->GetFirstNode() : nullptr; n; n = n->GetNext())
        if (n->Data() == this)
            return n;
    return nullptr;
}

TIPListLists IPListListsOf(int typ)
{
    switch (typ) {
    case TypIPInterface:
        return {&IPInterfaceNames, &IPInterfaceIndexNrs, 3, 8};
    case TypIPDevice:
        return {&IPDeviceNames, &IPDeviceIndexNrs, 8, 8};
    case TypIPConnection:
        return {&IPConnectionNames, &IPConnectionIndexNrs, 2, 2};
    case TypIPServer:
        return {&IPServerNames, &IPServerIndexNrs, 8, 8};
    case TypIPTransmission:
        return {&IPTransmissionNames, &IPTransmissionIndexNrs, 8, 8};
    case TypMaintenanceWindow:
        return {&IPMaintenanceNames, &IPMaintenanceIndexNrs, 8, 8};
    case TypExternalIPDevice:
        return {&IPExternDevNames, &IPExternDevIndexNrs, 8, 8};
    default:
        // Callers get null Names and IndexNrs here and must check them before use.
        return {};
    }
}

QByteArray IPListItemName(const QByteArray& item)
{
    // For an item "[1]  Server A", mid(4) gives " Server A" and trimming gives "Server A".
    return TrimBytes(item.mid(4));
}

void RebuildIPNameList(QByteArray& names, QByteArray& indexNrs, int typ, const QList<QByteArray>& items)
{
    // Both lists are rebuilt from scratch, each entry ended by CR LF.
    names.clear();
    indexNrs.clear();
    for (const QByteArray& item : items) {
        // Only the one character after the first is taken as the IndexNr; "0", or an item of a
        // single character, adds no IndexNr line.
        if (item.size() > 1 && item[1] != '0')
            indexNrs += item.mid(1, 1) + "\r\n";
        const QByteArray name = IPListItemName(item);
        // The other transmission kinds are listed by caption, not by name.
        // A PLC transmission without connection has no bracket in its caption.
        if (typ == TypIPTransmission &&
            (name.contains("  [") || name.contains(']') || name.startsWith(GetSpsLangWord() + "(S7)")))
            continue;
        names += name + "\r\n";
    }
}
