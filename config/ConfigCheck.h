#pragma once
// Plausibility check of a configuration tree before it is written: the
// error list lines, the channel and block rules, the virtual-number
// cross-check, the terminal bookkeeping of the modular loggers and the
// card channel numbers the encoding relies on. No widget is touched: the
// main window hands in what only it knows (showing a page, control
// captions), the station blocks install their communication checks.
#include "config/FuncTree.h"

#include <QByteArray>
#include <array>

// ---- error list ----

// One line: severity and control index right-aligned in 10 characters each,
// the component name (trimmed), "$", the text.
QByteArray CheckErrorLine(int severity, int compIndex, const QByteArray& compName, const QByteArray& text);
// The number in characters 1-10; -1 when it is none.
int CheckErrorLineSeverity(const QByteArray& line);
// The message text of a line (after the component name's "$").
QByteArray CheckErrorLineText(const QByteArray& line);
// Adds a line (control index -1) to PCheckErrorLst and lets the node's block
// point to it when it has no line yet or the new one is more severe.
// Returns the index of the line.
int CheckErrorLst_Add(int pctTyp, const QByteArray& CompName, const QByteArray& ErrText, TTreeNode* ErrNode);

// ---- results left for the writer, the slot check and the printouts ----

// Usage kinds of a terminal.
enum : int {
    KlFree = 0,
    KlAnalog = 1,
    KlSerialRS232 = 2,
    KlAnalogGalv = 3,
    KlOutput = 4,
    KlBaroRS485 = 8,
    KlComLanPulseStatus = 103,
};
// Display name of an I/O card type or usage kind (also of a module identifier in a slot).
QByteArray IOCardTypeName(int kind);

struct TPChkKlEntry
{
    int Typ = 0;
    int Modus = 0;
    int ModusUI2 = 0;
    TTreeNode* Node = nullptr;
    QByteArray CompName;
    QByteArray SsNr; // channel number of the first analog user, at most 4 characters
};
inline constexpr int PChkKlCount = 31; // terminal indexes 0..30
using TPChkKlData = std::array<TPChkKlEntry, PChkKlCount>;

extern TPChkKlData PChkKlData;
extern int MaxChannelsCounter;
extern int MaxStoresCounter;
extern int MaxVirtSsKlemmeUsed;
// Name of the first maintenance window that uses SSL/TLS, of the first
// server that uses MQTT(S); empty when there is none.
extern QByteArray MaintenanceSecureIPHTTPSActivated;
extern QByteArray AServerIsMQTT;
// Slot references for the slot assignment check: the display block that
// uses manual or extended observer values, the logger interface with the
// internal GSM module.
extern TTreeNode* CheckDisplayRefNode;
extern TTreeNode* CheckGsmModuleRefNode;

// ---- what the main window and the station blocks supply ----

struct TCommCheckResult
{
    QByteArray Text; // empty: nothing found
    int Severity = 1;
    int CompIndex = -1;
    QByteArray CompName;
};

// What the check asks of the window that shows the tree; without one it
// selects nothing and uses the station page's own captions.
class TConfigCheckView
{
public:
    virtual ~TConfigCheckView() = default;
    // Shows a node's page (the check selects the station-level nodes once).
    virtual void SelectNode(TTreeNode* node) = 0;
    // Caption of a control of the main window by name; empty when unknown.
    virtual QByteArray ControlCaption(const char* name) = 0;
};

// The communication checks of the station blocks, which sit above this
// layer; they install theirs in ConfigCheckHooks. Without one nothing is
// checked there.
class TConfigCheckHooks
{
public:
    virtual ~TConfigCheckHooks() = default;
    // Communication check of a station or channel block, by its type number.
    virtual TCommCheckResult CheckIPCommunicationConfig(int kind, TTreeNode* node) = 0;
    // Forgets what the communication check carries from one call to the next.
    virtual void ResetIPCommunicationCheck() = 0;
    // Description of a logger interface that the communication check collected.
    virtual QByteArray InterfaceDescription(int interfaceInstanzNr) = 0;
};
extern TConfigCheckHooks* ConfigCheckHooks;

// Checks the tree: fills PCheckErrorLst and the results above, stores the
// card channel numbers into the card blocks, and returns in ResultText the
// messages that stop the writing on every family (empty: none).
void CheckConfiguration(TTreeNodes& tree, QByteArray& ResultText, TConfigCheckView* view = nullptr);

// Puts results and hooks back to their start (used by tests).
void ResetConfigCheckState();
