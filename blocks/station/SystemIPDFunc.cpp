/*
 * Defines the IP device block: constructor defaults, a caption, and a table of parameter specs
 * that WriteParamTable and ReadParamTable walk to write and read the numbered parameters. When the
 * sink is a raw template, writes go through a wrapper sink that blanks the SIM PIN. Free functions
 * keep the text list IPInterfaceNames and the function tree in step for the COM3 interface.
 * RegisterIPDevice registers the creator, the naming hook and a lister kind whose pre-delete hook
 * removes COM3 when the deleted device uses it.
 */
#include "blocks/station/SystemIPDFunc.h"

#include "blocks/station/IPLister.h"
#include "blocks/station/IPResolve.h"
#include "blocks/station/SystemIPIFunc.h"
#include "common/LangText.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/ConfigBin.h"
#include "config/FuncFactory.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"
#include "config/StationServices.h"
#include "config/TemplateFunc.h"

namespace {

constexpr uint16_t U16 = ConfigBin::TagUInt16;
constexpr uint16_t Str = ConfigBin::TagStringNul;
using B = TSystemIPDFunc;

// The one number shared by the spec table and the WithoutSimPIN filter, so both refer to the same
// parameter.
constexpr uint16_t SimPINNr = 13;

// A template carries no secret: the SIM PIN's line stays present but empty,
// as a template drop reads up to the first absent number.
class WithoutSimPIN : public TParamSink
{
public:
    // Reports the same Family as the sink it forwards to; only a reference is held, so the wrapped
    // sink must outlive this filter.
    explicit WithoutSimPIN(TParamSink& out) : TParamSink(out.Family), out_(out) {}
    void WriteParam(uint16_t ParamNr, uint16_t Datentyp, const ParamVariant& VParam) override
    {
        // Every other number passes through unchanged, and number 13 is still written, only with
        // an empty string in place of the PIN.
        out_.WriteParam(ParamNr, Datentyp,
                        ParamNr == SimPINNr ? ParamVariant::fromString(QByteArray()) : VParam);
    }
    // Forwarding RawTemplate lets code that writes into this filter still see that the target is a
    // raw template.
    bool RawTemplate() const override { return out_.RawTemplate(); }

private:
    TParamSink& out_;
};

// Name gets its own Out, which pads or cuts it with NUL to exactly 40 bytes. For example, a
// 10-byte name is written as those 10 bytes plus 30 NULs.
const TParamSpec<B> IPDParams[] = {
    {.Nr = 2,
     .Tag = Str,
     .Field = &B::Name,
     .TextIn = TTextIn::Trimmed,
     .Out = [](const B& b) { return ParamVariant::fromString(PadRightCut(b.Name, 40, '\0')); }},
    {.Nr = 3, .Tag = U16, .Field = &B::IndexNr},
    {.Nr = 4, .Tag = Str, .Field = &B::NameIntern, .WriteOnly = true},
    {.Nr = 5, .Tag = U16, .Field = &B::DeviceTyp},
    {.Nr = 6, .Tag = U16, .Field = &B::InterfaceInstanz},
    {.Nr = 7, .Tag = U16, .Field = &B::CtrlKlemme},
    {.Nr = 8, .Tag = U16, .Field = &B::CtrlLagTime},
    {.Nr = 9, .Tag = Str, .Field = &B::MdmReset, .TextIn = TTextIn::Trimmed},
    {.Nr = 10, .Tag = Str, .Field = &B::MdmInitConnect, .TextIn = TTextIn::Trimmed},
    {.Nr = 11, .Tag = Str, .Field = &B::MdmDisconnect, .TextIn = TTextIn::Trimmed},
    {.Nr = 12, .Tag = U16, .Field = &B::MdmCmdTimeout},
    {.Nr = SimPINNr, .Tag = Str, .Field = &B::MdmGsmSimPIN, .TextIn = TTextIn::NoTerminator},
    {.Nr = 14, .Tag = Str, .Field = &B::MdmGsmSmsNo, .TextIn = TTextIn::Trimmed},
    {.Nr = 15, .Tag = Str, .Field = &B::MdmGsmEmailNo, .TextIn = TTextIn::Trimmed},
    {.Nr = 16, .Tag = Str, .Field = &B::MdmGsmFaxNo, .TextIn = TTextIn::Trimmed},
    {.Nr = 17, .Tag = Str, .Field = &B::MdmGsmSmsPduStr1, .TextIn = TTextIn::Trimmed},
    {.Nr = 18, .Tag = Str, .Field = &B::MdmGsmSmsPduStr2, .TextIn = TTextIn::Trimmed},
    {.Nr = 19, .Tag = Str, .Field = &B::MdmMyRufNr, .TextIn = TTextIn::Trimmed},
    {.Nr = 20, .Tag = Str, .Field = &B::IPDReserve, .TextIn = TTextIn::Trimmed},
    {.Nr = 21, .Tag = U16, .Field = &B::MdmSettingsAktiv},
    {.Nr = 22, .Tag = U16, .Field = &B::MdmRetries},
    {.Nr = 23, .Tag = U16, .Field = &B::MdmDTRCtrl},
    {.Nr = 24, .Tag = U16, .Field = &B::MdmRTSCTSFlowCtrl},
    {.Nr = 25, .Tag = U16, .Field = &B::MdmGsmRoaming},
    {.Nr = 26, .Tag = Str, .Field = &B::MdmGsmOperatorCode, .TextIn = TTextIn::NoTerminator},
};

} // namespace

TSystemIPDFunc::TSystemIPDFunc()
{
    TypNr = TypIPDevice;
    TaskID = 9;
    TypText = ToAnsi(LangText(6802));
    FrameClass = &FrameSysIPDClass;
    HelpCtx = 211;
    IndexNr = 1;
    // For example, if TypText is "Modem", the default name becomes "Modem A".
    Name = TypText + " A";
}

void TSystemIPDFunc::Clone()
{
    // The clone object is created on first use only, and later clones reuse it.
    if (!CloneObj)
        CloneObj = std::make_unique<TSystemIPDFunc>();
    TFuncObj::Clone();
    // The dynamic_cast guards against a clone object of another type, in which case only the base
    // part is copied.
    if (auto* c = dynamic_cast<TSystemIPDFunc*>(CloneObj.get()))
        static_cast<TSystemIPDFields&>(*c) = *this;
}

QByteArray TSystemIPDFunc::Caption() const
{
    // For example, IndexNr 2, Name "Modem" and InterfaceName "ETH" give "[2]  Modem  [ETH]". With
    // no interface name, the bracketed suffix is left off.
    QByteArray s = "[" + QByteArray::number(IndexNr) + "]  " + Name;
    if (!InterfaceName.isEmpty())
        s += "  [" + InterfaceName + "]";
    return s;
}

void TSystemIPDFunc::WriteParams(TParamSink& out)
{
    // Only raw-template writes are filtered, so ordinary writes keep the SIM PIN.
    if (out.RawTemplate()) {
        WithoutSimPIN withoutPIN(out);
        WriteParamTable(withoutPIN, *this, IPDParams);
        return;
    }
    WriteParamTable(out, *this, IPDParams);
}

void TSystemIPDFunc::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, IPDParams);
}

QByteArray TSystemIPDFunc::XMLPrintParams()
{
    QByteArray s;
    ParamPrintLine(s, 1, "", 0, ParamVariant(), ParamVariant(), TypText);
    const QByteArray dialNr = TrimBytes(MdmMyRufNr);
    // Without an own call number, only the type line is printed.
    if (dialNr.isEmpty())
        return s;
    ParamPrintLine(s, 1, "", 1, ParamVariant(), ParamVariant(), Name);
    // The key joins STATIONPHONENO with the index, for example STATIONPHONENO1, and the trimmed
    // number is passed as both values.
    ParamPrintLine(s, 0, "STATIONPHONENO" + QByteArray::number(IndexNr), 2, dialNr, dialNr, 435);
    return s;
}

void TSystemIPDFunc::WriteTemplate()
{
    // Without a template object, nothing is written.
    if (!TemplateFuncObj)
        return;
    TemplateFuncObj->WrModulStartRaw("Device");
    TemplateFuncObj->WrParamsRaw(*this);
    TemplateFuncObj->WrModulStoreRaw();
}

void TSystemIPDFunc::ReadTemplate()
{
    // There is one internal modem.
    if (DeviceTyp == IPDeviceModemInternal && IPInterfaceNamesHoldCOM3())
        DeviceTyp = IPDeviceModemExternal;
}

bool IPInterfaceNamesHoldCOM3()
{
    // Whole lines are compared, so a longer line that merely contains the COM3 name does not
    // count.
    return SplitTextLines(IPInterfaceNames).contains(IPInterfaceCOM3Name);
}

void AddIPInterfaceCOM3()
{
    // Puts the new name on its own line; an empty list gets no leading break.
    if (!IPInterfaceNames.isEmpty() && !IPInterfaceNames.endsWith('\n'))
        IPInterfaceNames += "\r\n";
    IPInterfaceNames += QByteArray(IPInterfaceCOM3Name) + "\r\n";
    // The new node goes under the parent of the first interface block. Without any interface block
    // or without a tree, only the text list changes.
    TTreeNode* first = FirstIPBlockNode(TypIPInterface);
    TTreeNode* list = first ? first->Parent() : nullptr;
    if (!list || !FuncTreeItems)
        return;
    auto com3 = std::make_unique<TSystemIPIFunc>();
    com3->Name = IPInterfaceCOM3Name;
    com3->TypIdx = 3;
    com3->IndexNr = 5;
    // The caption is built in the same "[index]  name" form that the block captions use.
    const QByteArray caption = "[5]  " + com3->Name;
    FuncTreeItems->AddChildObject(list, caption, std::move(com3));
}

void DeleteIPInterfaceCOM3()
{
    QList<QByteArray> lines = SplitTextLines(IPInterfaceNames);
    const qsizetype at = lines.indexOf(IPInterfaceCOM3Name);
    if (at < 0)
        return;
    // Only the first matching line is removed. Every remaining line is rewritten with CRLF, so a
    // last line without a break gains one.
    lines.removeAt(at);
    IPInterfaceNames.clear();
    for (const QByteArray& line : lines)
        IPInterfaceNames += line + "\r\n";
    // Walks the siblings from the first interface node while they are still interface blocks, and
    // deletes the first one carrying the COM3 name.
    for (TTreeNode* n = FirstIPBlockNode(TypIPInterface);
         n && n->Data() && n->Data()->TypNr == TypIPInterface; n = n->GetNext()) {
        if (IPBlockName<TSystemIPIFunc>(*n->Data()) == IPInterfaceCOM3Name) {
            FuncTreeItems->Delete(n);
            return;
        }
    }
}

void RegisterIPDevice()
{
    RegisterFuncCreator(TypIPDevice, false, [](int) { return std::make_unique<TSystemIPDFunc>(); });
    RegisterIPBlockNameOf<TSystemIPDFunc>(TypIPDevice);
    RegisterIPListerNewKind(
        {.ListTyp = TypIPDevice, .FuncNr = TypIPDevice, .BeforeDelete = [](TFuncObj& block) {
             // The internal modem's interface goes with its device.
             auto* d = dynamic_cast<TSystemIPDFunc*>(&block);
             // The device must still be in the tree here, since the check reads its InterfaceName
             // before deletion.
             if (d && d->InterfaceName == IPInterfaceCOM3Name)
                 DeleteIPInterfaceCOM3();
         }});
}
