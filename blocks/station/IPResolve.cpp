/*
 * Keeps the name-resolution steps that block types register, sorted by step number, and runs them
 * when the installed hook asks for the IP instance references. Also walks the function tree: IP
 * blocks of a type are searched only before the first channel node, channel blocks only from it
 * on. A name maps to its 1-based position among the IP blocks of its type.
 */
#include "blocks/station/IPResolve.h"

#include "common/AnsiStrings.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/StationServices.h"

#include <algorithm>
#include <utility>

namespace {

// Ascending step numbers; steps with the same number run in registration order.
QVector<std::pair<int, TIPResolveStepFunc>> Steps;

class TStationIPResolve : public TIPResolveHook
{
public:
    void ResolveIPInstanzReferences() override { RunIPResolveSteps(); }
};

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

} // namespace

void RegisterIPResolveStep(int step, TIPResolveStepFunc fn)
{
    const std::pair<int, TIPResolveStepFunc> entry{step, fn};
    // A null function or a pair already registered is ignored, so a second registration does not
    // run a step twice.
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
}

void RunIPResolveSteps()
{
    for (const auto& [step, fn] : std::as_const(Steps))
        fn();
}

void ResetIPResolveState()
{
    Steps.clear();
}

TTreeNode* FirstIPBlockNode(int typNr)
{
    if (!FuncTreeItems)
        return nullptr;
    for (TTreeNode* n = FuncTreeItems->GetFirstNode(); n; n = n->GetNext()) {
        const TFuncObj* f = n->Data();
        if (f && f->TypNr == typNr)
            return n;
        // IP blocks after the first channel node are never found.
        if (f && f->TypNr == TypChannel)
            break;
    }
    return nullptr;
}

QVector<TFuncObj*> IPBlocksOfType(int typNr)
{
    QVector<TFuncObj*> blocks;
    // Takes only the consecutive run of nodes of the type, so a node of another type in between
    // ends the list.
    for (TTreeNode* n = FirstIPBlockNode(typNr); n && n->Data() && n->Data()->TypNr == typNr;
         n = n->GetNext())
        blocks.append(n->Data());
    return blocks;
}

QVector<TFuncObj*> IPChannelBlocks(int typNr)
{
    QVector<TFuncObj*> blocks;
    for (TTreeNode* n = firstChannelNode(); n; n = n->GetNext())
        if (n->Data() && n->Data()->TypNr == typNr)
            blocks.append(n->Data());
    return blocks;
}

int IPInstanzOfName(int typNr, const QByteArray& name, TIPNameOf nameOf)
{
    const QVector<TFuncObj*> blocks = IPBlocksOfType(typNr);
    // An exact match wins; only when none exists is the list comparison tried. A name matching the
    // second block gives 2.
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
    // Unresolved, the field keeps whatever it held.
    if (nr > 0)
        field = nr;
    return nr > 0;
}
