#pragma once
// Name references between the Korvo's communication blocks become instance
// numbers just before a configuration is checked and written
// (ResolveIPInstanzReferences of config/StationServices.h). Each referring
// block registers its own step; the steps run in ascending order of their
// numbers, those of one number in the order they were registered.
#include <QByteArray>
#include <QVector>

class TFuncObj;
class TTreeNode;

// Step numbers, in the order the references must be resolved.
enum : int {
    IPResolveStationStep = 1,     // mirroring transmission of the station
    IPResolveDeviceStep = 2,      // interface of each device
    IPResolveConnectionStep = 3,  // device of each connection, and its ConnectionType
    IPResolveMaintenanceStep = 4, // device, transmission, connection of each maintenance window
    IPResolveSTTransStep = 5,     // device of each SMS/X.31/line transmission
    IPResolveExternDevStep = 6,   // connection of each external IP device
    IPResolveChannelStep = 7,     // references of the channels' inputs and outputs
};

using TIPResolveStepFunc = void (*)();
// A step registered twice with the same function runs once.
void RegisterIPResolveStep(int step, TIPResolveStepFunc fn);
// Installs the steps as the configuration's name resolution (at start-up).
void InstallIPResolveHook();
// Runs every registered step on the main window's function tree.
void RunIPResolveSteps();
void ResetIPResolveState();

// The name rows of a block its list names it by (the first fields of its
// class's fields).
struct TIPListedFields
{
    QByteArray Name;
    QByteArray NameOld;
    int32_t IndexNrOld = 0;
};
// "[IndexNr]  Name", as the lists and the tree show a listed block.
QByteArray IPListCaption(int32_t indexNr, const QByteArray& name);

// The selected node's caption, when the node is block's.
void SetSelectedNodeCaption(const TFuncObj* block, const QByteArray& caption);

// The first node of typNr, searched from the first tree node and not beyond
// the first channel node; nullptr when there is none.
TTreeNode* FirstIPBlockNode(int typNr);
// The blocks of typNr as consecutive nodes from the first of them: their
// instance numbers are their positions in this list plus 1.
QVector<TFuncObj*> IPBlocksOfType(int typNr);
// The blocks of typNr from the first channel node to the end of the tree.
QVector<TFuncObj*> IPChannelBlocks(int typNr);

// A block's Name (each block class keeps its own).
using TIPNameOf = QByteArray (*)(const TFuncObj&);
template <class T> QByteArray IPBlockName(const TFuncObj& f)
{
    const auto* t = dynamic_cast<const T*>(&f);
    return t ? t->Name : QByteArray();
}

// The instance number of the block of typNr named name: the first whose
// name equals it exactly, else the first that equals it without regard to
// case (the name lists and the check treat such names as the same); 0 when
// none does.
int IPInstanzOfName(int typNr, const QByteArray& name, TIPNameOf nameOf);
// Sets field to that instance number when there is one, else leaves it.
bool ResolveIPName(int typNr, const QByteArray& name, TIPNameOf nameOf, int32_t& field);
