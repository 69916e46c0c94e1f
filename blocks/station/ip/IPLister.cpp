/*
 * Keeps three registries in function-local statics (New kinds, references across lists, and Name
 * accessors by type number) plus IPListerLastIndex, and answers the list pages' queries from them.
 * Each Register call replaces an earlier entry with the same key, so registering twice keeps only
 * the later entry. RegisterIPLister fills all three registries for the list pages' own blocks, and
 * ResetIPListerState empties them. FindIPListerUser walks FuncTreeItems and relies on the blocks
 * of one type lying in consecutive nodes.
 */
#include "blocks/station/ip/IPLister.h"

#include "blocks/station/ip/SystemIPCFunc.h"
#include "blocks/station/ip/SystemIPIFunc.h"
#include "blocks/station/ip/SystemIPListerFunc.h"
#include "blocks/station/ip/SystemIPSFunc.h"
#include "blocks/station/ip/SystemIPTFunc.h"
#include "common/LangText.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/SystemFunc.h"

#include <QHash>
#include <algorithm>

int IPListerLastIndex = 0;

namespace {

QVector<TIPListerNewKind>& newKinds()
{
    // A function-local static is built on first use, so a Register call made from another file's
    // start-up code never meets an unconstructed vector.
    static QVector<TIPListerNewKind> kinds;
    return kinds;
}

QVector<TIPListerReference>& references()
{
    static QVector<TIPListerReference> refs;
    return refs;
}

QHash<int, TIPBlockNameField>& nameFields()
{
    static QHash<int, TIPBlockNameField> fields;
    return fields;
}

// Scans the whole tree from its first node and, unlike FirstIPBlockNode, does not stop at the
// channels; nullptr when there is no tree or no node of typNr.
TTreeNode* firstNodeOfTyp(int typNr)
{
    for (TTreeNode* n = FuncTreeItems ? FuncTreeItems->GetFirstNode() : nullptr; n; n = n->GetNext())
        if (n->Data() && n->Data()->TypNr == typNr)
            return n;
    return nullptr;
}

} // namespace

void RegisterIPListerNewKind(TIPListerNewKind kind)
{
    QVector<TIPListerNewKind>& kinds = newKinds();
    // Drops any earlier kind with the same ListTyp and FuncNr, so registering again replaces the
    // kind instead of listing it twice.
    kinds.removeIf(
        [&](const TIPListerNewKind& k) { return k.ListTyp == kind.ListTyp && k.FuncNr == kind.FuncNr; });
    kinds.append(std::move(kind));
    // stable_sort keeps registration order among equal MenuPos values; the three kinds registered
    // below all have position 0 and stay in the order they were registered.
    std::stable_sort(kinds.begin(), kinds.end(), [](const TIPListerNewKind& a, const TIPListerNewKind& b) {
        return a.MenuPos < b.MenuPos;
    });
}

// A filtered copy, already in MenuPos order because each registration keeps the vector sorted.
QVector<TIPListerNewKind> IPListerNewKinds(int listTyp)
{
    QVector<TIPListerNewKind> out;
    for (const TIPListerNewKind& k : newKinds())
        if (k.ListTyp == listTyp)
            out.append(k);
    return out;
}

// The pointer points into the registry's vector; a later Register or Reset can move or free the
// element, so callers must not keep it.
const TIPListerNewKind* FindIPListerNewKind(int listTyp, int funcNr)
{
    for (const TIPListerNewKind& k : newKinds())
        if (k.ListTyp == listTyp && k.FuncNr == funcNr)
            return &k;
    return nullptr;
}

void RegisterIPListerReference(TIPListerReference reference)
{
    QVector<TIPListerReference>& refs = references();
    // Keyed by the pair (DeletedTyp, ReferringTyp), with the later registration winning; unlike
    // the kinds, references stay in registration order.
    refs.removeIf([&](const TIPListerReference& r) {
        return r.DeletedTyp == reference.DeletedTyp && r.ReferringTyp == reference.ReferringTyp;
    });
    refs.append(std::move(reference));
}

// References are tried in registration order. Once a user is found, only references of strictly
// higher Rank are tried. For example, if a Rank 1 reference and a later Rank 3 reference both name
// "X", the Rank 3 user is returned. If the Rank 3 reference comes first, the Rank 1 reference is
// skipped.
QByteArray FindIPListerUser(int deletedTyp, const QByteArray& name)
{
    QByteArray user;
    int rank = 0;
    bool found = false;
    for (const TIPListerReference& r : references()) {
        if (r.DeletedTyp != deletedTyp || !r.Names || (found && r.Rank <= rank))
            continue;
        // Walks only the run of consecutive ReferringTyp nodes that starts at the first such node,
        // and stops at the first node of another type.
        for (TTreeNode* n = firstNodeOfTyp(r.ReferringTyp);
             n && n->Data() && n->Data()->TypNr == r.ReferringTyp; n = n->GetNext()) {
            if (!r.Names(*n->Data()).contains(name))
                continue;
            // Without a User function, the referring block's registered Name is shown; it is empty
            // when no accessor is registered for that type or the cast fails.
            user = r.User ? r.User(*n->Data()) : IPBlockNameOf(n->Data());
            rank = r.Rank;
            found = true;
            // Only the first naming block of each reference counts.
            break;
        }
    }
    return user;
}

QByteArray IPListerUserByIndex(const TFuncObj& referring)
{
    // For example, TypText "Device" with IndexNr 2 gives "Device 2".
    return referring.TypText + " " + QByteArray::number(referring.IndexNr);
}

void RegisterIPBlockName(int typNr, TIPBlockNameField field)
{
    // QHash::insert replaces the accessor of a type that is already registered.
    nameFields().insert(typNr, std::move(field));
}

QByteArray* IPBlockName(TFuncObj* block)
{
    if (!block)
        return nullptr;
    const auto it = nameFields().constFind(block->TypNr);
    // nullptr both for an unregistered type and when the accessor itself returns nullptr, as the
    // template's accessor does when dynamic_cast fails.
    return it == nameFields().constEnd() ? nullptr : (*it)(*block);
}

QByteArray IPBlockNameOf(const TFuncObj* block)
{
    // The accessor only reads through the pointer here.
    const QByteArray* name = IPBlockName(const_cast<TFuncObj*>(block));
    return name ? *name : QByteArray();
}

// Tries 1, 2, ... in order, so gaps are filled again. With the lines "1" and "3" and maxNr 5, it
// returns 2 and appends "2\r\n". A maxNr below 1 returns 0 at once.
int NextFreeIndexNr(QByteArray& indexNrs, int maxNr)
{
    for (int nr = 1; nr <= maxNr; ++nr) {
        const QByteArray line = QByteArray::number(nr);
        if (TextLineIndex(indexNrs, line) < 0) {
            // Appending reserves the number, so the next call does not hand it out again.
            indexNrs += line + "\r\n";
            return nr;
        }
    }
    return 0;
}

void RegisterIPLister()
{
    RegisterSystemIPIFunc();
    RegisterSystemIPListerFunc();
    RegisterIPBlockNameOf<TSystemIPIFunc>(TypIPInterface);
    RegisterIPBlockNameOf<TSystemIPCFunc>(TypIPConnection);
    RegisterIPBlockNameOf<TSystemIPSFunc>(TypIPServer);
    RegisterIPBlockNameOf<TSystemIPTFunc>(TypIPTransmission);

    RegisterIPListerNewKind({.ListTyp = TypIPConnection, .FuncNr = TypIPConnection});
    RegisterIPListerNewKind({.ListTyp = TypIPServer, .FuncNr = TypIPServer});
    RegisterIPListerNewKind({.ListTyp = TypIPTransmission,
                             .FuncNr = TypIPTransmission,
                             .MenuPos = IPTransMenuInternet,
                             .MenuCaption = [] { return QByteArray("Internet"); }});

    // Rank is left at 0; it is the only reference registered here for deleted servers.
    RegisterIPListerReference(
        {.DeletedTyp = TypIPServer,
         .ReferringTyp = TypIPTransmission,
         .Names = [](const TFuncObj& f) -> QByteArrayList {
             auto* t = dynamic_cast<const TSystemIPTFunc*>(&f);
             return t ? QByteArrayList{t->ServerName1, t->ServerName2} : QByteArrayList{};
         }});
    RegisterIPListerReference(
        {.DeletedTyp = TypIPConnection,
         .ReferringTyp = TypIPTransmission,
         .Names = [](const TFuncObj& f) -> QByteArrayList {
             auto* t = dynamic_cast<const TSystemIPTFunc*>(&f);
             return t ? QByteArrayList{t->ConnectionName1, t->ConnectionName2} : QByteArrayList{};
         },
         .Rank = 3});
    RegisterIPListerReference({.DeletedTyp = TypIPDevice,
                               .ReferringTyp = TypIPConnection,
                               .Names = [](const TFuncObj& f) -> QByteArrayList {
                                   auto* c = dynamic_cast<const TSystemIPCFunc*>(&f);
                                   return c ? QByteArrayList{c->DeviceName} : QByteArrayList{};
                               },
                               .Rank = 1});
    RegisterIPListerReference(
        {.DeletedTyp = TypIPTransmission,
         .ReferringTyp = TypStation,
         .Names = [](const TFuncObj& f) -> QByteArrayList {
             auto* s = dynamic_cast<const TSystemFunc*>(&f);
             return s ? QByteArrayList{s->MirroringTransmissionName} : QByteArrayList{};
         },
         .User = [](const TFuncObj& f) { return f.TypText + " - " + ToAnsi(LangText(72)); },
         .Rank = 1});
}

void ResetIPListerState()
{
    newKinds().clear();
    references().clear();
    nameFields().clear();
    // Also returns IPListerLastIndex to its initial value of 0.
    IPListerLastIndex = 0;
}
