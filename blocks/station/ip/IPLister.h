#pragma once
// What the communication list pages (the list nodes of the Korvo tree and
// their page TFrameIPLister) learn from the blocks they list. Each block
// kind registers itself from its own Register...() function:
//   - how New creates it (RegisterIPListerNewKind): on its own page, or as a
//     kind of the transmission menu;
//   - which of its fields name blocks of another list, so that Delete
//     refuses to delete a named block (RegisterIPListerReference);
//   - where its Name field is (RegisterIPBlockName).
// A kind that has not registered is left out of New; a block kind that has
// not registered a reference does not keep a named block from deletion.
#include "config/FuncObj.h"
#include "config/StationServices.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QVector>
#include <functional>
#include <memory>

class TTreeNode;

// Places of the transmission kinds in the New menu of the transmissions page.
enum TIPTransMenuPos : int {
    IPTransMenuInternet = 0,
    IPTransMenuSatellite = 1,
    IPTransMenuSTT = 2, // SMS / X.31 / Line
    IPTransMenuPLC = 3,
    IPTransMenuUnigate = 4,
    IPTransMenuStorage = 5,
};

struct TIPListerNewKind
{
    // The list page the kind is created on: TypIPTransmission for every
    // transmission kind, else the block's own function number.
    int ListTyp = 0;
    // The block created. A kind with FuncNr == ListTyp is named: New asks
    // for its name and takes its IndexNr from the list's pool. The other
    // transmission kinds are shown by their caption instead.
    int FuncNr = 0;
    // Transmissions page: place and text of the menu line (after the word
    // "Transmission" and a blank), e.g. "Satellite"; read when the menu opens.
    int MenuPos = 0;
    std::function<QByteArray()> MenuCaption{};
    // Transmissions page: the most blocks of this kind under one list node,
    // and the message shown when that many exist (no limit when unset). The
    // blocks of the types SameKindTyps count (FuncNr alone when empty).
    std::function<int()> Limit{};
    QByteArray LimitMessage{};
    QVector<int> SameKindTyps{};
    // When the kind is offered at all (always when unset).
    std::function<bool()> Offered{};
    // True when the kind takes its IndexNr from the transmissions' pool;
    // false: IndexNr 0 (PLC, gateway).
    bool IndexFromPool = true;
    // Creates the block (CreateFuncObj(FuncNr) when unset). For a kind shown
    // by its caption, sets the caption's kind text (after "[n]  "), e.g.
    // "SMS (GSM)  []"; listNode is the list node the block goes under.
    std::function<std::unique_ptr<TFuncObj>(TTreeNode* listNode, QByteArray& kindText)> Create{};
    // Runs when the page has deleted a block of this kind after the user's
    // confirmation, before its node goes (the device removes COM3 with it).
    std::function<void(TFuncObj& block)> BeforeDelete{};
};
void RegisterIPListerNewKind(TIPListerNewKind kind);
// The kinds of a list page; the transmissions page's in menu order.
QVector<TIPListerNewKind> IPListerNewKinds(int listTyp);
const TIPListerNewKind* FindIPListerNewKind(int listTyp, int funcNr);

// A block kind that names blocks of another list: Delete of a block of
// DeletedTyp is refused while a block of ReferringTyp names it.
struct TIPListerReference
{
    int DeletedTyp = 0;
    int ReferringTyp = 0;
    // The names the referring block refers to (compared exactly).
    std::function<QByteArrayList(const TFuncObj& referring)> Names{};
    // Who the message names as user; the referring block's Name when unset.
    std::function<QByteArray(const TFuncObj& referring)> User{};
    // Where several kinds refer, the user of the highest rank is shown:
    // devices: connection 1, maintenance window 2; connections: external IP
    // device 1, maintenance window 2, IP transmission 3; IP transmissions:
    // station 1, maintenance window 2.
    int Rank = 0;
};
void RegisterIPListerReference(TIPListerReference reference);
// The user the message shows for a block named `name` of deletedTyp, found
// from the first node of each referring kind over the following nodes of
// that kind; empty when none refers to it.
QByteArray FindIPListerUser(int deletedTyp, const QByteArray& name);
// "TypText IndexNr": how a referring block without a name of its own is shown.
QByteArray IPListerUserByIndex(const TFuncObj& referring);

// Where a listed block's Name is; nullptr when the block is not one of the
// registered kinds.
using TIPBlockNameField = std::function<QByteArray*(TFuncObj& block)>;
void RegisterIPBlockName(int typNr, TIPBlockNameField field);
template <class T> void RegisterIPBlockNameOf(int typNr)
{
    RegisterIPBlockName(typNr, [](TFuncObj& f) -> QByteArray* {
        auto* t = dynamic_cast<T*>(&f);
        return t ? &t->Name : nullptr;
    });
}
QByteArray* IPBlockName(TFuncObj* block);
QByteArray IPBlockNameOf(const TFuncObj* block);

// The lowest number from 1 to maxNr that is no line of indexNrs, appended to
// it (CR LF); 0 when all are taken (nothing appended).
int NextFreeIndexNr(QByteArray& indexNrs, int maxNr);

// The item index last selected on any list page.
extern int IPListerLastIndex;

// Registers the list node block, the interface block and the kinds,
// references and names of the list pages' own blocks (connection, server,
// IP transmission, the station's mirroring).
void RegisterIPLister();
// Forgets the registrations and IPListerLastIndex (used by the reset).
void ResetIPListerState();
