#pragma once
// The block factory of the configuration reader: which block a function
// number creates and where its node goes. Block classes register their
// creator by function number; until one is registered the factory creates
// a placeholder that keeps the function's parameters as read.
#include "config/FuncObj.h"
#include "config/FuncTypes.h"

#include <functional>
#include <memory>

enum class TFuncRoute {
    Nothing,         // no block (the function's parameters are found by the tree search, or skipped)
    Station,         // the station and its fixed blocks
    SerialPort,      // created with the station; a second one means the selection "0252"
    SubFunc,         // a serial-port sub-function, kept in SysKomSubFuncs
    X31,             // an additional X.31 call number
    Channel,         // a channel: a top-level node that becomes the current channel
    ChannelModule,   // a child of the current channel
    ListNode14,      // below the list node of the IP transmissions
    ListNodeOwnKind, // below the list node of its own function number
};

TFuncRoute FuncFactoryRoute(int funcNr, int deviceType, int instNr);

// arg: the instance for serial ports and sub-functions, the listed kind for
// list nodes (function number 0), else unused.
using TFuncCreator = std::function<std::unique_ptr<TFuncObj>(int arg)>;
// subFunc: the creator of a serial-port sub-function (6, 7, 8, 9, 10, 12, 15
// on the older families) rather than of a node block of the same number.
void RegisterFuncCreator(int typNr, bool subFunc, TFuncCreator creator);
void ResetFuncCreators();
std::unique_ptr<TFuncObj> CreateFuncObj(int typNr, bool subFunc, int arg);

// The kinds of the list nodes of the IP family, in tree order.
inline constexpr int IPListerKinds[7] = {TypIPInterface,     TypIPDevice,       TypIPConnection,
                                         TypIPServer,        TypIPTransmission, TypMaintenanceWindow,
                                         TypExternalIPDevice};
