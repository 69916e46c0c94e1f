/*
 * Turns the name references between communication blocks into instance numbers. Steps holds the
 * step functions sorted by number, and InstallIPResolveHook points IPResolveHook at a static
 * object whose override runs them. This file's own steps resolve the station's mirroring
 * transmission, each device's interface and each connection's device. An instance number is a
 * block's position, counted from 1, in the run of consecutive nodes of its type before the first
 * channel node. The remaining helpers give list captions and rename the selected tree node.
 */
#include "blocks/station/ip/IPResolve.h"

#include "blocks/station/ip/SystemIPCFunc.h"
#include "blocks/station/ip/SystemIPDFunc.h"
#include "blocks/station/ip/SystemIPIFunc.h"
#include "blocks/station/ip/SystemIPTFunc.h"
#include "common/AnsiStrings.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/StationServices.h"
#include "config/SystemFunc.h"

#include <algorithm>
#include <utility>

namespace {

// Pairs of step number and function, kept sorted by number by RegisterIPResolveStep.
QVector<std::pair<int, TIPResolveStepFunc>> Steps;

class TStationIPResolve : public TIPResolveHook
{
public:
    void ResolveIPInstanzReferences() override { RunIPResolveSteps(); }
};

// A static object, so the installed pointer stays valid for the whole run of the program.
TStationIPResolve StationIPResolve;

TTreeNode* firstChannelNode()
{
    if (!FuncTreeItems)
        return nullptr;
    for (TTreeNode* n = FuncTreeItems->GetFirstNode(); n; n = n->GetNext())
        if (n->Data() && n->Data()->TypNr == TypChannel)
            return n;
    return nullptr;
}

// The steps of the station, the devices and the connections.

void resolveStation()
{
    TTreeNode* n = FirstIPBlockNode(TypStation);
    auto* station = n ? dynamic_cast<TSystemFunc*>(n->Data()) : nullptr;
    if (!station)
        return;
    // Cleared first, so a name that no longer resolves leaves 0 instead of an old number.
    station->MirroringTransmissionInstanzNr = 0;
    ResolveIPName(TypIPTransmission, station->MirroringTransmissionName, IPBlockName<TSystemIPTFunc>,
                  station->MirroringTransmissionInstanzNr);
}

void resolveDevices()
{
    // A device whose interface name matches no interface keeps its previous InterfaceInstanz,
    // because ResolveIPName leaves the field alone.
    for (TFuncObj* f : IPBlocksOfType(TypIPDevice))
        if (auto* d = dynamic_cast<TSystemIPDFunc*>(f))
            ResolveIPName(TypIPInterface, d->InterfaceName, IPBlockName<TSystemIPIFunc>, d->InterfaceInstanz);
}

void resolveConnections()
{
    const QVector<TFuncObj*> devices = IPBlocksOfType(TypIPDevice);
    for (TFuncObj* f : IPBlocksOfType(TypIPConnection)) {
        auto* c = dynamic_cast<TSystemIPCFunc*>(f);
        if (!c)
            continue;
        // Numbers come from the same IPBlocksOfType(TypIPDevice) list as devices, so devices[nr -
        // 1] is the matched block; nr 0 leaves DeviceInstanz and ConnectionType unchanged.
        const int nr = IPInstanzOfName(TypIPDevice, c->DeviceName, IPBlockName<TSystemIPDFunc>);
        if (nr == 0)
            continue;
        c->DeviceInstanz = nr;
        const auto* d = dynamic_cast<const TSystemIPDFunc*>(devices[nr - 1]);
        // A LAN or unspecific device, or a block that is not a TSystemIPDFunc, gives a LAN
        // connection; any other device kind gives PPP.
        const int32_t kind = d ? d->DeviceTyp : IPDeviceUnspecific;
        c->ConnectionType =
            kind == IPDeviceLAN || kind == IPDeviceUnspecific ? IPConnectionLAN : IPConnectionPPP;
    }
}

void registerSteps()
{
    RegisterIPResolveStep(IPResolveStationStep, resolveStation);
    RegisterIPResolveStep(IPResolveDeviceStep, resolveDevices);
    RegisterIPResolveStep(IPResolveConnectionStep, resolveConnections);
}

} // namespace

void RegisterIPResolveStep(int step, TIPResolveStepFunc fn)
{
    const std::pair<int, TIPResolveStepFunc> entry{step, fn};
    // contains compares both the number and the function, so the same function under another step
    // number is added again.
    if (!fn || Steps.contains(entry))
        return;
    // Behind every step of the same or a lower number.
    const auto at =
        std::upper_bound(Steps.begin(), Steps.end(), step, [](int s, const auto& e) { return s < e.first; });
    Steps.insert(at, entry);
}

void InstallIPResolveHook()
{
    IPResolveHook = &StationIPResolve;
    // Calling this again adds no duplicates, because RegisterIPResolveStep skips pairs it already
    // holds.
    registerSteps();
}

void RunIPResolveSteps()
{
    // std::as_const keeps the range-for from detaching the shared QVector data.
    for (const auto& [step, fn] : std::as_const(Steps))
        fn();
}

void ResetIPResolveState()
{
    // Afterwards no step runs until steps are registered again, for example by
    // InstallIPResolveHook.
    Steps.clear();
}

QByteArray IPListCaption(int32_t indexNr, const QByteArray& name)
{
    // Index 3 and "Main" give "[3]  Main", with two blanks after the bracket.
    return "[" + QByteArray::number(indexNr) + "]  " + name;
}

void SetSelectedNodeCaption(const TFuncObj* block, const QByteArray& caption)
{
    // Nothing happens when no node is selected or the selected node holds another block.
    if (CurrentFuncNode && CurrentFuncNode->Data() == block)
        CurrentFuncNode->SetText(caption);
}

TTreeNode* FirstIPBlockNode(int typNr)
{
    if (!FuncTreeItems)
        return nullptr;
    for (TTreeNode* n = FuncTreeItems->GetFirstNode(); n; n = n->GetNext()) {
        const TFuncObj* f = n->Data();
        if (f && f->TypNr == typNr)
            return n;
        // The search stops at the first channel node, so a block of typNr that appears only among
        // the channels is not found.
        if (f && f->TypNr == TypChannel)
            break;
    }
    return nullptr;
}

QVector<TFuncObj*> IPBlocksOfType(int typNr)
{
    QVector<TFuncObj*> blocks;
    // Stops at the first node of another type, so a second run of typNr further down is left out
    // and its blocks get no instance number.
    for (TTreeNode* n = FirstIPBlockNode(typNr); n && n->Data() && n->Data()->TypNr == typNr;
         n = n->GetNext())
        blocks.append(n->Data());
    return blocks;
}

QVector<TFuncObj*> IPChannelBlocks(int typNr)
{
    QVector<TFuncObj*> blocks;
    // Unlike IPBlocksOfType, takes every node of typNr from the first channel onward, not only
    // consecutive ones.
    for (TTreeNode* n = firstChannelNode(); n; n = n->GetNext())
        if (n->Data() && n->Data()->TypNr == typNr)
            blocks.append(n->Data());
    return blocks;
}

int IPInstanzOfName(int typNr, const QByteArray& name, TIPNameOf nameOf)
{
    const QVector<TFuncObj*> blocks = IPBlocksOfType(typNr);
    // An exact match wins even when it comes later: with blocks "lan" and "LAN", the name "LAN"
    // gives 2.
    for (int i = 0; i < blocks.size(); ++i)
        if (nameOf(*blocks[i]) == name)
            return i + 1;
    // As the name lists compare.
    const TAnsiStringList compare;
    for (int i = 0; i < blocks.size(); ++i)
        if (compare.CompareStrings(nameOf(*blocks[i]), name) == 0)
            return i + 1;
    return 0;
}

bool ResolveIPName(int typNr, const QByteArray& name, TIPNameOf nameOf, int32_t& field)
{
    const int nr = IPInstanzOfName(typNr, name, nameOf);
    // On 0 the field keeps its old value; resolveStation clears its field beforehand for that
    // reason.
    if (nr > 0)
        field = nr;
    return nr > 0;
}
