/*
 * Implements the channel block: its parameter table for the binary configuration, its tree
 * caption, its XML print lines and its template reading and writing. Some parameters are constant
 * write-only outputs chosen by family predicates. XMLPrintParams adds exchange IDs and TreskonStr
 * fields only when DeviceType28Flag is set. PassPrintContext consults the global
 * XMLTransmittedChannels. WriteTemplate and ReadTemplate use the same parameter numbers 2 to 7, so
 * a written template reads back into the same fields.
 */
#include "config/KanalFunc.h"

#include "common/LangText.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/FuncTypes.h"
#include "config/TemplateFunc.h"
#include "config/TemplateKeywords.h"

// Channel numbers whose data are transmitted; a single "0000" entry counts as all channels.
QByteArrayList XMLTransmittedChannels;

namespace {

// Identifiers and telemetry settings exist on the Korvo loggers only; a
// file of another family that has them still hands them over.
const TParamSpec<TKanalFunc> KanalParams[] = {
    {.Nr = 2,
     .Tag = ConfigBin::TagString,
     .Field = &TKanalFunc::Nr,
     .TextIn = TTextIn::StationID,
     .Digits = 4},
    {.Nr = 3,
     .Tag = ConfigBin::TagString,
     .Field = &TKanalFunc::Name,
     .Width = 40,
     .TextIn = TTextIn::Trimmed},
    {.Nr = 4,
     .Tag = ConfigBin::TagString,
     .Field = &TKanalFunc::Dimension,
     .Width = 10,
     .TextIn = TTextIn::Trimmed},
    {.Nr = 5,
     .Tag = ConfigBin::TagUInt16,
     .Field = &TKanalFunc::Wertbreite,
     .Control = "SpinEditKanalWertbreite"},
    {.Nr = 6,
     .Tag = ConfigBin::TagUInt16,
     .Field = &TKanalFunc::Nachkommas,
     .Control = "SpinEditKanalNachkommas"},
    // On Ruv, channel 0250 carries the terminal text "A1/4".
    {.Nr = 7,
     .Tag = ConfigBin::TagStringNul,
     .When = OnRuv,
     .Out = [](const TKanalFunc& f) { return ParamVariant::fromString(f.Nr == "0250" ? "A1/4" : ""); },
     .WriteOnly = true},
    {.Nr = 7,
     .Tag = ConfigBin::TagStringNul,
     .When = OnFamily28,
     .Out = [](const TKanalFunc&) { return ParamVariant::fromString(QByteArray(1, '\x04')); },
     .WriteOnly = true},
    {.Nr = 8,
     .Tag = ConfigBin::TagStringNul,
     .Field = &TKanalFunc::TreskonStr,
     .When = OnFamily28,
     .TextIn = TTextIn::Trimmed,
     .ReadAnyFamily = true},
    {.Nr = 9,
     .Tag = ConfigBin::TagStringNul,
     .Field = &TKanalFunc::UUIDStr,
     .When = OnFamily28,
     .TextIn = TTextIn::NoTerminator,
     .ReadAnyFamily = true},
};

} // namespace

TKanalFunc::TKanalFunc()
{
    // Fixes the type number, the help context and the language-table caption texts; every other
    // field keeps its default.
    TypNr = TypChannel;
    TypText = ToAnsi(LangText(5721));
    Name = ToAnsi(LangText(5722));
    FrameClass = &FrameKanalClass;
    HelpCtx = 301;
    TaskID = 0;
}

TParamTable<TKanalFunc> TKanalFunc::Params()
{
    return KanalParams;
}

QByteArray TKanalFunc::Caption() const
{
    // TypText "Channel", Nr "0001", Name "Rain" and Dimension "mm" give "Channel: 0001 / Rain
    // [mm]"; an empty dimension drops the brackets.
    QByteArray c = TypText + ": " + Nr + " / " + Name;
    if (!Dimension.isEmpty())
        c += "  [" + Dimension + "]";
    return c;
}

QByteArray TKanalFunc::XMLPrintParams(const TPrintContext& pc)
{
    QByteArray s;
    ParamPrintLine(s, 1, "", 0, QByteArray(), ParamVariant(), TypText);
    ParamPrintLine(s, 0, "SENSORID", 2, Nr, Nr, 501);
    ParamPrintLine(s, 0, "SENSORNAME", 2, Name, Name, 500);
    ParamPrintLine(s, 0, "UNIT", 2, Dimension, Dimension, 5157);
    ParamPrintLine(s, 0, "RIGHTDIGITS", 2, Nachkommas, Nachkommas, 336);
    ParamPrintLine(s, 2, "AXISLABEL", 0, ParamVariant(), Name, ParamVariant());
    if (DeviceType28Flag && !pc.XMLExchangeIDChannels.isEmpty()) {
        // The text is read as triples of lines (channel number, kind, ID); an incomplete trailing
        // triple is ignored, and only the triples matching this channel's Nr are printed.
        const QList<QByteArray> lines = SplitTextLines(pc.XMLExchangeIDChannels);
        for (int i = 0; i + 2 < lines.size(); i += 3) {
            if (lines[i] != Nr)
                continue;
            const QByteArray& kind = lines[i + 1];
            const char* tag = kind == "0"   ? "EXCHANGEID type=\"STORAGE\""
                              : kind == "1" ? "EXCHANGEID type=\"INSTANT\""
                              : kind == "2" ? "EXCHANGEID type=\"OBSERVER\""
                                            : nullptr;
            // Kinds other than 0, 1 and 2 print nothing.
            if (tag)
                ParamPrintLine(s, 2, tag, 2, ParamVariant(), lines[i + 2], ParamVariant());
        }
    }
    if (DeviceType28Flag && !TreskonStr.isEmpty()) {
        // TreskonStr holds '$'-separated fields; fields 0, 1, 2 and 4 are printed, and field 3 is
        // not.
        ParamPrintLine(s, 2, "YMAX", 0, ParamVariant(), TokenAt(TreskonStr, 0, '$'), ParamVariant());
        ParamPrintLine(s, 2, "YMIN", 0, ParamVariant(), TokenAt(TreskonStr, 1, '$'), ParamVariant());
        ParamPrintLine(s, 2, "OUTPUTTYPE", 0, ParamVariant(), TokenAt(TreskonStr, 2, '$'), ParamVariant());
        ParamPrintLine(s, 2, "OUTPUTUNITID", 0, ParamVariant(), TokenAt(TreskonStr, 4, '$'), ParamVariant());
    }
    return s;
}

// A channel starts without an interval for its storing block; a Korvo
// channel whose data go out as data-management XML is marked -1.
void TKanalFunc::PassPrintContext(TPrintContext& pc) const
{
    // Example: with the list {"0000"} every channel counts as transmitted; with {"0003", "0007"}
    // only those numbers do.
    const bool transmitted = (XMLTransmittedChannels.size() == 1 && XMLTransmittedChannels[0] == "0000") ||
                             XMLTransmittedChannels.contains(Nr);
    // -1 only on family-28 devices for transmitted channels; everything else gets 0.
    pc.XMLStoreInterval = DeviceType28Flag && transmitted ? -1 : 0;
}

void TKanalFunc::WriteTemplate()
{
    TTemplateFunc* t = TemplateFuncObj;
    if (!t)
        return;
    // The channel element opens the channel: no module is started, and the
    // queue starts empty also after the modules of an earlier channel.
    t->ModulName = TemplateKeyword(16, -1, 1);
    // Every ParamTab entry is reset and ParamTabIdx restarts at 1 before the channel's own
    // parameters are written.
    for (auto& e : t->ParamTab)
        e = TemplateWrParamTabRec();
    t->ParamTabIdx = 1;
    QByteArray uuids = UUIDStr;
    // Carriage returns become tabs here, and ReadTemplate turns the tabs back, so the UUID list
    // round-trips.
    uuids.replace('\r', '\t');
    t->WrParam3(2, Nr, 3, Name, 4, Dimension);
    t->WrParam3(5, Nachkommas, 6, TreskonStr, 7, uuids);
    t->WrModulStore("", false, "");
}

void TKanalFunc::ReadTemplate()
{
    TTemplateFunc* t = TemplateFuncObj;
    if (!t)
        return;
    // Each read passes the field's current value as the second argument of RdParam.
    Nr = t->RdParam(2, Nr).toString();
    Name = t->RdParam(3, Name).toString();
    Dimension = t->RdParam(4, Dimension).toString();
    Nachkommas = t->RdParam(5, Nachkommas).toInt32();
    TreskonStr = t->RdParam(6, TreskonStr).toString();
    UUIDStr = t->RdParam(7, UUIDStr).toString();
    UUIDStr.replace('\t', '\r');
}
