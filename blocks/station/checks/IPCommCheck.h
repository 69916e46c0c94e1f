#pragma once
// The communication check of the Korvo loggers' station and communication
// blocks: one finding at most per block (message, severity, the control of
// the block's page it marks), with the tests the rules of every block kind
// share and the state that carries from one block to the next within one
// check run. Each block kind's rules are a function registered by type.
#include "config/ConfigCheck.h"

#include <QByteArray>
#include <array>
#include <functional>
#include <initializer_list>

class TFuncObj;
class TTreeNode;

// One block under test and its finding so far.
struct TIPCommCheck
{
    TTreeNode* Node = nullptr;
    TFuncObj* Block = nullptr;
    TCommCheckResult Result;

    bool HasFinding() const { return !Result.Text.isEmpty(); }
    // Replaces an earlier finding; a severity of 0 keeps the one set so far.
    void Finding(const QByteArray& text, const char* control, int severity = 0);
    // Caption of a control of the block's page (a label's text, a tab's
    // caption); the station's controls are the main window's.
    QByteArray Caption(const char* control) const;
    // Text of a combo box or edit of the block's page as shown; unshown when
    // the page is not shown.
    QByteArray PageText(const char* control, const QByteArray& unshown) const;
};

using TIPCommRule = std::function<void(TIPCommCheck& c)>;
// A rule run only on a block of class B.
template <class B> TIPCommRule RuleOf(void (*rule)(TIPCommCheck&, const B&))
{
    return [rule](TIPCommCheck& c) {
        if (const auto* b = dynamic_cast<const B*>(c.Block))
            rule(c, *b);
    };
}
// The rules of one block kind; a kind without rules gives no finding.
void RegisterIPCommCheckRule(int typNr, TIPCommRule rule);
// Registers the rules of the station, devices, connections, servers and IP
// transmissions and installs the check into ConfigCheckHooks.
void RegisterIPCommunicationCheck();
// Registers the rules of maintenance windows, external IP devices, the other
// transmission kinds, the IP forward outputs and the gateway and external IP
// inputs.
void RegisterIPCommCheckMoreRules();

TCommCheckResult CheckIPCommunicationConfig(int typNr, TTreeNode* node);
// Empties the state one check run carries from block to block.
void ResetIPCommunicationCheck();
// Forgets the registered rules as well (used by tests).
void ResetIPCommCheckState();
// The recorded user of serial interface n (1..3); empty when free.
QByteArray InterfaceDescription(int n);

// The users of COM1..COM3 and the first LAN connection with a fixed address
// and no DNS server, as recorded so far in this run.
extern std::array<QByteArray, 3> IPInterfaceUsers;
extern QByteArray LanNoDnsConnection;

// ---- shared tests ----

// A language text, and one whose "~" are replaced in order by args.
QByteArray IPText(int id);
QByteArray IPTextSubst(int id, std::initializer_list<QByteArray> args);

// Text 5036 on the name control when another block of the list has the
// name, else on the index control when another has the number.
void CheckDuplicateNameIndex(TIPCommCheck& c, const QByteArray& name, const QByteArray& names,
                             const char* nameControl, const char* indexControl, const QByteArray& indexNrs,
                             int32_t indexNr);
// Name of a listed block kind by its letter (C, D, E, I, M, S, T).
QByteArray IPListTypeName(char letter);
// "XX 'NX' in YY 'NY' is missing" for a referenced and a referring block.
QByteArray MissingReferenceText(char refLetter, const QByteArray& refName, char userLetter,
                                const QByteArray& userName);
// A finding on control when name, referred to by the userLetter block
// userName, is none of the names of the refLetter list (when it is empty:
// only where the reference is required); true when there is one.
bool MissingReference(TIPCommCheck& c, const QByteArray& names, const QByteArray& name, char refLetter,
                      char userLetter, const QByteArray& userName, const char* control, bool required = true);
bool ContainsLetter(const QByteArray& text);
// True when name is a line of the name list (without regard to case).
bool IPNameListed(const QByteArray& names, const QByteArray& name);
// The block of that type and exact name among the consecutive blocks of the
// type from its first one in the tree; nullptr when none.
TFuncObj* IPBlockNamed(int typNr, const QByteArray& name);

// Channel list test of a transmission (types 14, 6, 8, 230, 231, 232):
// each 4-character channel must hold a store block; an empty list is a
// finding when emptyIsFinding.
void CheckChannelList(TIPCommCheck& c, int typNr, const QByteArray& channels, bool emptyIsFinding = true);
// Serial interface n (1..3) may be used by one block per run; other n are ignored.
void CheckInterfaceUse(TIPCommCheck& c, int n, const QByteArray& interfaceText, const QByteArray& user,
                       const char* control);
// The exchange IDs a ZAV-ML transmission sends must be defined on the station.
void CheckExchangeIDs(TIPCommCheck& c, const QByteArray& selection);
