/*
 * Moves the IP connection block's fields to and from the parameter stream through tables that tie
 * each parameter number to a field and to how its text is stored. Numbers 2 to 26 are common to
 * every connection. From 27 on, the same numbers mean different fields depending on
 * ConnectionType, which picks the LAN, PPP or PPPoE table; any other type has none. A number from
 * 27 on is looked up in the table of the ConnectionType held at that moment, so the type (number
 * 5) must be read first; WriteParams writes the common numbers before the type's.
 */
#include "blocks/station/SystemIPCFunc.h"

#include "common/LangText.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/ConfigBin.h"
#include "config/FuncTypes.h"
#include "config/TemplateFunc.h"

#include <span>
#include <variant>

namespace {

constexpr uint16_t U16 = ConfigBin::TagUInt16;
constexpr uint16_t Str = ConfigBin::TagStringNul;

// How a text is stored.
enum class TConv {
    Int,    // the integer field
    Pad,    // padded with NUL or cut to exactly Width
    PadMin, // trimmed and padded with NUL to at least Width
    AsIs,   // as it is
};

using F = TSystemIPCFields;

struct TIPCParam
{
    uint16_t Nr;
    // Integer fields are int32_t members and text fields QByteArray members. Conv Int must go with
    // the first, since writeParam and readParam pick the alternative by Conv and std::get throws
    // on a mismatch.
    std::variant<int32_t F::*, QByteArray F::*> Field;
    TConv Conv;
    // Used only by Pad and PadMin.
    int Width = 0;
    // Written empty into raw templates: a template carries no secret.
    bool Secret = false;
};

// Number 3 has no row; WriteParams and ReadParams handle IndexNr themselves.
const TIPCParam CommonParams[] = {
    {2, &F::Name, TConv::Pad, 40},
    {4, &F::DeviceInstanz, TConv::Int},
    {5, &F::ConnectionType, TConv::Int},
    {6, &F::PxySameProxy, TConv::Int},
    {7, &F::PxyHTTPUsername, TConv::Pad, 20},
    {8, &F::PxyHTTPPassword, TConv::Pad, 20, true},
    {9, &F::PxyHTTPAdr, TConv::Pad, 40},
    {10, &F::PxyHTTPPort, TConv::Int},
    {11, &F::PxySSLUsername, TConv::Pad, 20},
    {12, &F::PxySSLPassword, TConv::Pad, 20, true},
    {13, &F::PxySSLAdr, TConv::Pad, 40},
    {14, &F::PxySSLPort, TConv::Int},
    {15, &F::PxyFTPUsername, TConv::Pad, 20},
    {16, &F::PxyFTPPassword, TConv::Pad, 20, true},
    {17, &F::PxyFTPAdr, TConv::Pad, 40},
    {18, &F::PxyFTPPort, TConv::Int},
    {19, &F::PxySOCKSVersion, TConv::Int},
    {20, &F::PxySOCKSUsername, TConv::Pad, 20},
    {21, &F::PxySOCKSPassword, TConv::Pad, 20, true},
    {22, &F::PxySOCKSAdr, TConv::Pad, 40},
    {23, &F::PxySOCKSPort, TConv::Int},
    {24, &F::PxyProxyExceptions, TConv::PadMin, 60},
    {25, &F::StayConnected, TConv::Int},
    {26, &F::IPCReserve, TConv::AsIs},
};

const TIPCParam LANParams[] = {
    {27, &F::LANProxyUsed, TConv::Int},
    {28, &F::LANIPAdrDynDHCP, TConv::Int},
    {29, &F::LANRetries, TConv::Int},
    {30, &F::LANTimeout, TConv::Int},
    {31, &F::LANIPAdr, TConv::AsIs},
    {32, &F::LANSubNetMask, TConv::AsIs},
    {33, &F::LANStdGateway, TConv::AsIs},
    {34, &F::LANPriDNSServer, TConv::Pad, 50},
    {35, &F::LANSekDNSServer, TConv::Pad, 50},
    {36, &F::LANReserve, TConv::AsIs},
    {37, &F::LANSkipPhysLayerTest, TConv::Int},
};

const TIPCParam PPPParams[] = {
    {27, &F::PPPProxyUsed, TConv::Int},        {28, &F::PPPRetries, TConv::Int},
    {29, &F::PPPProviderName, TConv::Pad, 30}, {30, &F::PPPAccessPointName, TConv::Pad, 40},
    {31, &F::PPPPriDNSServer, TConv::Pad, 50}, {32, &F::PPPSekDNSServer, TConv::Pad, 50},
    {33, &F::PPPUserName, TConv::Pad, 64},     {34, &F::PPPPassword, TConv::Pad, 50, true},
    {35, &F::PPPDialNrGPRS, TConv::Pad, 20},   {36, &F::PPPIPAdrDyn, TConv::Int},
    {37, &F::PPPIPAdr, TConv::AsIs},           {38, &F::PPPSubNetMask, TConv::AsIs},
    {39, &F::PPPStdGateway, TConv::AsIs},      {40, &F::PPPMdmInit, TConv::Pad, 40},
    {41, &F::PPPReserve, TConv::AsIs},         {42, &F::PPPPapChap, TConv::Int},
};

const TIPCParam PoEParams[] = {
    {27, &F::PoEUserName, TConv::Pad, 20},     {28, &F::PoEPassword, TConv::Pad, 20, true},
    {29, &F::PoEProviderName, TConv::Pad, 30}, {30, &F::PoEIPAdrDyn, TConv::Int},
    {31, &F::PoEIPAdr, TConv::AsIs},           {32, &F::PoESubNetMask, TConv::AsIs},
    {33, &F::PoEStdGateway, TConv::AsIs},      {34, &F::PoEPriDNSServer, TConv::Pad, 50},
    {35, &F::PoESekDNSServer, TConv::Pad, 50}, {36, &F::PoEDialNr, TConv::Pad, 30},
    {37, &F::PoEReserve, TConv::AsIs},
};

// An unknown type gives an empty list, so only the common parameters are written, and numbers from
// 27 on are ignored when read.
std::span<const TIPCParam> typeParams(int32_t connectionType)
{
    switch (connectionType) {
    case IPConnectionLAN:
        return LANParams;
    case IPConnectionPPP:
        return PPPParams;
    case IPConnectionPPPoE:
        return PoEParams;
    default:
        return {};
    }
}

void writeParam(TParamSink& out, const F& f, const TIPCParam& p)
{
    if (p.Conv == TConv::Int) {
        // Every integer goes out with the U16 tag, whatever its value.
        out.WriteParam(p.Nr, U16, ParamVariant::fromInt32(f.*std::get<int32_t F::*>(p.Field)));
        return;
    }
    const QByteArray& s = f.*std::get<QByteArray F::*>(p.Field);
    QByteArray v;
    // A secret field is written empty into a raw template, whatever it holds. Otherwise a Name
    // "Station" with Pad 40 is written as its 7 bytes followed by 33 NULs.
    if (p.Secret && out.RawTemplate())
        v = QByteArray();
    else if (p.Conv == TConv::Pad)
        v = PadRightCut(s, p.Width, '\0');
    else if (p.Conv == TConv::PadMin)
        v = TrimPadRight(s, p.Width, '\0');
    else
        v = s;
    out.WriteParam(p.Nr, Str, ParamVariant::fromString(v));
}

// False when no parameter of the list has that number.
bool readParam(F& f, std::span<const TIPCParam> params, uint16_t nr, const ParamVariant& value)
{
    for (const TIPCParam& p : params) {
        if (p.Nr != nr)
            continue;
        // Only the first row with the number is used; texts are trimmed on reading.
        if (p.Conv == TConv::Int)
            f.*std::get<int32_t F::*>(p.Field) = value.toInt32();
        else
            f.*std::get<QByteArray F::*>(p.Field) = TrimBytes(value.toString());
        return true;
    }
    return false;
}

} // namespace

TSystemIPCFunc::TSystemIPCFunc()
{
    TypNr = TypIPConnection;
    TaskID = 9;
    TypText = ToAnsi(LangText(6804)) + " IP";
    FrameClass = &FrameSysIPCClass;
    HelpCtx = 221;
    IndexNr = 1;
    Name = ToAnsi(LangText(6804)) + " A";
}

void TSystemIPCFunc::Clone()
{
    if (!CloneObj)
        CloneObj = std::make_unique<TSystemIPCFunc>();
    TFuncObj::Clone();
    // After the base copy, all the connection fields are copied onto the clone too; a clone of
    // another type gets only the base copy.
    if (auto* c = dynamic_cast<TSystemIPCFunc*>(CloneObj.get()))
        static_cast<TSystemIPCFields&>(*c) = *this;
}

QByteArray TSystemIPCFunc::Caption() const
{
    // IndexNr 2, Name "A" and DeviceName "Router" give "[2]  A  [Router]"; without a device name
    // the second bracket is left out.
    QByteArray s = "[" + QByteArray::number(IndexNr) + "]  " + Name;
    if (!DeviceName.isEmpty())
        s += "  [" + DeviceName + "]";
    return s;
}

void TSystemIPCFunc::WriteParams(TParamSink& out)
{
    for (const TIPCParam& p : CommonParams) {
        writeParam(out, *this, p);
        // IndexNr is written right after Name so the numbers stay in ascending order.
        if (p.Nr == 2)
            out.WriteParam(3, U16, ParamVariant::fromInt32(IndexNr));
    }
    for (const TIPCParam& p : typeParams(ConnectionType))
        writeParam(out, *this, p);
}

void TSystemIPCFunc::ReadParams(const TReadParam& p)
{
    // Number 3 is checked first because neither table has it.
    if (p.Nr == 3) {
        IndexNr = p.Value.toInt32();
        return;
    }
    // Numbers below 27 use the common table; the rest depend on the ConnectionType read so far.
    if (p.Nr < 27)
        readParam(*this, CommonParams, p.Nr, p.Value);
    else
        readParam(*this, typeParams(ConnectionType), p.Nr, p.Value);
}

QByteArray TSystemIPCFunc::XMLPrintParams()
{
    QByteArray s;
    // The printout holds only the type text line.
    ParamPrintLine(s, 1, "", 0, QByteArray(), ParamVariant(), TypText);
    return s;
}

void TSystemIPCFunc::WriteTemplate()
{
    // Without a template writer nothing is written; otherwise start, parameters and store come in
    // this order.
    if (!TemplateFuncObj)
        return;
    TemplateFuncObj->WrModulStartRaw("IPConnection");
    TemplateFuncObj->WrParamsRaw(*this);
    TemplateFuncObj->WrModulStoreRaw();
}

void TSystemIPCFunc::ReadTemplate()
{
    // The raw template reader hands the lines to ReadParams.
}
