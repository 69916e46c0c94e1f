/*
 * Maps function numbers to tree routes and builds blocks through a registry of creators keyed by
 * function number. Sub-function creators use the key typNr + 1000, so they can sit beside a node
 * creator of the same number. CreateFuncObj uses a placeholder when no creator is registered, the
 * creator is empty, or it returns null. Serial ports get a TPlaceholderSysKomFunc with their
 * instance, and every other number gets a TPlaceholderFunc.
 */
#include "config/FuncFactory.h"

#include "config/PlaceholderFunc.h"

#include <QHash>

namespace {

QHash<int, TFuncCreator>& creators()
{
    // Built on first use, so registration works even before other static objects are set up.
    static QHash<int, TFuncCreator> table;
    return table;
}

int key(int typNr, bool subFunc)
{
    // Sub-function 8 is stored under 1008.
    return subFunc ? typNr + 1000 : typNr;
}

bool isChannelModule(int f)
{
    switch (f) {
    case 17:
    case 32:
    case 33:
        return true;
    default:
        return (f >= 48 && f <= 57) || (f >= 81 && f <= 83) || (f >= 96 && f <= 102) ||
               (f >= 112 && f <= 117) || (f >= 128 && f <= 132) || (f >= 144 && f <= 147) ||
               (f >= 160 && f <= 177);
    }
}

std::unique_ptr<TFuncObj> createPlaceholder(int typNr, int arg)
{
    switch (typNr) {
    case TypSerialPort:
        return std::make_unique<TPlaceholderSysKomFunc>(arg);
    default:
        break;
    }
    return std::make_unique<TPlaceholderFunc>(typNr, 0);
}

} // namespace

TFuncRoute FuncFactoryRoute(int f, int deviceType, int instNr)
{
    const bool ip = deviceType == 28;
    switch (f) {
    case TypStation:
        return TFuncRoute::Station;
    case TypSerialPort:
        return TFuncRoute::SerialPort;
    case 6:
    case 10:
    case 12:
        // On device type 28 these go below the list node of the IP transmissions; on other
        // families they are serial-port sub-functions.
        return ip ? TFuncRoute::ListNode14 : TFuncRoute::SubFunc;
    case 7:
    case 9:
    case 15:
        return TFuncRoute::SubFunc;
    case 8:
        if (ip)
            return TFuncRoute::ListNode14;
        // Instances 1 and 2 are sub-functions, 3 to 12 are X.31 numbers (instance 5 becomes X31),
        // and any other instance gives no block.
        if (instNr == 1 || instNr == 2)
            return TFuncRoute::SubFunc;
        if (instNr >= 3 && instNr <= 12)
            return TFuncRoute::X31;
        return TFuncRoute::Nothing;
    case TypIPTransmission:
        return TFuncRoute::ListNode14;
    case TypChannel:
        return TFuncRoute::Channel;
    case TypIPConnection:
    case TypIPServer:
    case TypIPInterface:
    case TypIPDevice:
    case TypMaintenanceWindow:
    case TypExternalIPDevice:
        return ip ? TFuncRoute::ListNodeOwnKind : TFuncRoute::Nothing;
    case TypPLCTransmission:
    case TypGatewayTransmission:
    case TypStorageTransmission:
        return ip ? TFuncRoute::ListNode14 : TFuncRoute::Nothing;
    default:
        return isChannelModule(f) ? TFuncRoute::ChannelModule : TFuncRoute::Nothing;
    }
}

void RegisterFuncCreator(int typNr, bool subFunc, TFuncCreator creator)
{
    creators().insert(key(typNr, subFunc), std::move(creator));
}

void ResetFuncCreators()
{
    creators().clear();
}

std::unique_ptr<TFuncObj> CreateFuncObj(int typNr, bool subFunc, int arg)
{
    const auto it = creators().constFind(key(typNr, subFunc));
    if (it != creators().constEnd() && *it)
        if (auto obj = (*it)(arg))
            return obj;
    return createPlaceholder(typNr, arg);
}
