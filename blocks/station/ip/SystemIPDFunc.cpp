/*
 * Implements the IP device block: its parameter table, tree caption, printed station phone number
 * and template fix-up. It also handles the internal modem's COM3 interface. That interface exists
 * in two places, the text list IPInterfaceNames and an interface block node in the function tree.
 * AddIPInterfaceCOM3 and DeleteIPInterfaceCOM3 change both. Registration hooks the deletion of a
 * device whose interface is COM3 to remove that interface as well.
 */
#include "blocks/station/ip/SystemIPDFunc.h"

#include "blocks/station/ip/IPLister.h"
#include "blocks/station/ip/IPResolve.h"
#include "blocks/station/ip/SystemIPIFunc.h"
#include "common/LangText.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/ConfigBin.h"
#include "config/FuncFactory.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"
#include "config/StationServices.h"

namespace {

using namespace ConfigBin;
using F = TSystemIPDFunc;

// The SIM PIN (13) and the operator code (26) use NoTerminator instead of this trimming, and
// NameIntern (4) is marked WriteOnly.
constexpr TTextIn Trim = TTextIn::Trimmed;

// clang-format off
const TParamSpec<F> IPDParams[] = {
    {.Nr = 2,  .Tag = TagStringNul, .Field = &F::Name,               .Width = 40, .TextIn = Trim, .Pad = TPad::Nul},
    {.Nr = 3,  .Tag = TagUInt16,    .Field = &F::IndexNr},
    {.Nr = 4,  .Tag = TagStringNul, .Field = &F::NameIntern,         .WriteOnly = true},
    {.Nr = 5,  .Tag = TagUInt16,    .Field = &F::DeviceTyp},
    {.Nr = 6,  .Tag = TagUInt16,    .Field = &F::InterfaceInstanz},
    {.Nr = 7,  .Tag = TagUInt16,    .Field = &F::CtrlKlemme,         .Control = "CmbBoxCtrlKlemme"},
    {.Nr = 8,  .Tag = TagUInt16,    .Field = &F::CtrlLagTime,        .Control = "SpinEditCtrlLagTime"},
    {.Nr = 9,  .Tag = TagStringNul, .Field = &F::MdmReset,           .TextIn = Trim},
    {.Nr = 10, .Tag = TagStringNul, .Field = &F::MdmInitConnect,     .TextIn = Trim},
    {.Nr = 11, .Tag = TagStringNul, .Field = &F::MdmDisconnect,      .TextIn = Trim},
    {.Nr = 12, .Tag = TagUInt16,    .Field = &F::MdmCmdTimeout,      .Control = "SpinEditMdmCmdTimeout"},
    {.Nr = 13, .Tag = TagStringNul, .Field = &F::MdmGsmSimPIN,       .TextIn = TTextIn::NoTerminator, .Secret = true},
    {.Nr = 14, .Tag = TagStringNul, .Field = &F::MdmGsmSmsNo,        .TextIn = Trim},
    {.Nr = 15, .Tag = TagStringNul, .Field = &F::MdmGsmEmailNo,      .TextIn = Trim},
    {.Nr = 16, .Tag = TagStringNul, .Field = &F::MdmGsmFaxNo,        .TextIn = Trim},
    {.Nr = 17, .Tag = TagStringNul, .Field = &F::MdmGsmSmsPduStr1,   .TextIn = Trim},
    {.Nr = 18, .Tag = TagStringNul, .Field = &F::MdmGsmSmsPduStr2,   .TextIn = Trim},
    {.Nr = 19, .Tag = TagStringNul, .Field = &F::MdmMyRufNr,         .TextIn = Trim},
    {.Nr = 20, .Tag = TagStringNul, .Field = &F::IPDReserve,         .TextIn = Trim},
    {.Nr = 21, .Tag = TagUInt16,    .Field = &F::MdmSettingsAktiv},
    {.Nr = 22, .Tag = TagUInt16,    .Field = &F::MdmRetries,         .Control = "SpinEditMdmRetries"},
    {.Nr = 23, .Tag = TagUInt16,    .Field = &F::MdmDTRCtrl,         .Control = "ChkBoxMdmDTRCtrl"},
    {.Nr = 24, .Tag = TagUInt16,    .Field = &F::MdmRTSCTSFlowCtrl,  .Control = "ChkBoxMdmRTSCTSFlowCtrl"},
    {.Nr = 25, .Tag = TagUInt16,    .Field = &F::MdmGsmRoaming,      .Control = "CmbBoxMdmGsmRoaming"},
    {.Nr = 26, .Tag = TagStringNul, .Field = &F::MdmGsmOperatorCode, .TextIn = TTextIn::NoTerminator, .Control = "EditMdmGsmOperatorCode"},
};
// clang-format on

} // namespace

TSystemIPDFunc::TSystemIPDFunc()
{
    TypNr = TypIPDevice;
    TaskID = 9;
    TypText = ToAnsi(LangText(6802));
    FrameClass = &FrameSysIPDClass;
    HelpCtx = 211;
    IndexNr = 1;
    // Name is built from TypText, so TypText has to be set first.
    Name = TypText + " A";
}

QByteArray TSystemIPDFunc::Caption() const
{
    QByteArray s = IPListCaption(IndexNr, Name);
    if (!InterfaceName.isEmpty())
        s += "  [" + InterfaceName + "]";
    return s;
}

TParamTable<TSystemIPDFunc> TSystemIPDFunc::Params()
{
    return IPDParams;
}

// Prints only when the device has a phone number after trimming. A heading line with the block's
// Name comes first, then the number under a key ending in IndexNr. For example, IndexNr 2 gives
// "STATIONPHONENO2".
void TSystemIPDFunc::PrintMore(QByteArray& s) const
{
    const QByteArray dialNr = TrimBytes(MdmMyRufNr);
    if (dialNr.isEmpty())
        return;
    ParamPrintLine(s, 1, "", 1, ParamVariant(), ParamVariant(), Name);
    ParamPrintLine(s, 0, "STATIONPHONENO" + QByteArray::number(IndexNr), 2, dialNr, dialNr, 435);
}

// A template asking for the internal modem while COM3 is already listed gets an external modem
// instead. For example, DeviceTyp 2 becomes 1.
void TSystemIPDFunc::ReadTemplate()
{
    // There is one internal modem.
    if (DeviceTyp == IPDeviceModemInternal && IPInterfaceNamesHoldCOM3())
        DeviceTyp = IPDeviceModemExternal;
}

bool IPInterfaceNamesHoldCOM3()
{
    // The match is against whole lines, so only a line equal to "COM3 (A-B)" counts.
    return SplitTextLines(IPInterfaceNames).contains(IPInterfaceCOM3Name);
}

void AddIPInterfaceCOM3()
{
    // Closes an unterminated last line first, so "ETH" becomes "ETH\r\nCOM3 (A-B)\r\n" rather than
    // one joined line.
    if (!IPInterfaceNames.isEmpty() && !IPInterfaceNames.endsWith('\n'))
        IPInterfaceNames += "\r\n";
    IPInterfaceNames += QByteArray(IPInterfaceCOM3Name) + "\r\n";
    TTreeNode* first = FirstIPBlockNode(TypIPInterface);
    // The interface list node is found as the parent of the first interface block. With no
    // interface block or no tree, only the name list changes.
    TTreeNode* list = first ? first->Parent() : nullptr;
    if (!list || !FuncTreeItems)
        return;
    auto com3 = std::make_unique<TSystemIPIFunc>();
    com3->Name = IPInterfaceCOM3Name;
    // The literals 3 and 5 equal IPInterfaceCOM3 and IPInterfaceCOM3IndexNr, and the caption
    // repeats the 5 by hand. A change to those constants does not reach these values.
    com3->TypIdx = 3;
    com3->IndexNr = 5;
    const QByteArray caption = "[5]  " + com3->Name;
    FuncTreeItems->AddChildObject(list, caption, std::move(com3));
}

void DeleteIPInterfaceCOM3()
{
    QList<QByteArray> lines = SplitTextLines(IPInterfaceNames);
    const qsizetype at = lines.indexOf(IPInterfaceCOM3Name);
    if (at < 0)
        return;
    lines.removeAt(at);
    // The list is rebuilt with "\r\n" after every remaining line, whatever separators it had. Only
    // the first COM3 line is removed.
    IPInterfaceNames.clear();
    for (const QByteArray& line : lines)
        IPInterfaceNames += line + "\r\n";
    // The walk goes along the siblings from the first interface block and stops at the first node
    // that holds no interface block.
    for (TTreeNode* n = FirstIPBlockNode(TypIPInterface);
         n && n->Data() && n->Data()->TypNr == TypIPInterface; n = n->GetNext()) {
        if (IPBlockName<TSystemIPIFunc>(*n->Data()) == IPInterfaceCOM3Name) {
            FuncTreeItems->Delete(n);
            // Returning right after the delete keeps the loop from stepping on from the removed
            // node.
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
             // Only a device on the COM3 interface takes that interface with it. Deleting any
             // other device leaves COM3 in place.
             if (d && d->InterfaceName == IPInterfaceCOM3Name)
                 DeleteIPInterfaceCOM3();
         }});
}
