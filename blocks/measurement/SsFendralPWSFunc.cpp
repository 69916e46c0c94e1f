/*
 * Defines the disdrometer value block and its spectrum block, which has no settings. It gives
 * parameter tables for storage and printing, the value list that the page picks from by leading
 * number, and the interface text with the family's fixed terminal pair. Both SetCaption methods
 * start from the base caption and then add the pair.
 */
#include "blocks/measurement/SsFendralPWSFunc.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SerialInstrumentFuncs.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"

namespace {

using F = TSsFendralPWSFunc;
using S = TSsFendralPWSSpectrumFunc;
using namespace ConfigBin;

QByteArray terminalText(const F& f)
{
    const QByteArray line = FendralPWSInterfaceText();
    // On IsBrixomatFamily the chosen terminal letter goes in front of "( RS485, 19200Baud, 8N1 )";
    // on the other families the text already begins with the fixed pair.
    return IsBrixomatFamily() ? KlemmeLetter(f.Klemme) + " " + line : line;
}

// The template holds the value number only, as attribute 2.
// clang-format off
const TParamSpec<F> FendralPWSParams[] = {
    {.Nr = 2, .Tag = TagUInt16, .Field = &F::Klemme,
                 .NoTemplate = true, .Label = 5739, .Text = terminalText, .Control = "CmbBoxSsFendralPWSKlemme"},
    {.Nr = 3, .Tag = TagUInt16, .Field = &F::ValueNr,
     .TplNr = 2,                     .Label = 5782},
};

const TParamSpec<S> SpectrumParams[] = {
    {.Label = 5739, .Text = [](const S&) { return QByteArray("C 1-2  (RS485, 19200Baud, 8N1)"); }},
};
// clang-format on

} // namespace

QList<QByteArray> FendralPWSValueLines()
{
    QList<QByteArray> lines;
    // With DeviceType28Flag the list holds 16 lines, the two 32-bit lines and then the 14 texts
    // 6350 to 6363; otherwise it holds only those 14.
    if (DeviceType28Flag) {
        // The logger's own 32-bit values have no language texts.
        if (LanguageOffset == 0)
            lines << "01 - Regenintensit\xe4t (32Bit) (0000.000) [mm/h]"
                  << "02 - Regenmenge akkumuliert (32Bit) (0000.00) [mm]";
        else
            lines << "01 - Rain intensity (32Bit) (0000.000) [mm/h]"
                  << "02 - Rain amount accumulated (32Bit) (0000.00) [mm]";
    }
    for (int id = 6350; id <= 6363; ++id)
        lines << LangBytes(id);
    return lines;
}

// Reads only the first two characters: "01 - ..." gives 1, and a line that does not start with a
// number gives -1.
int FendralPWSLineValueNr(const QByteArray& line)
{
    bool ok = false;
    const int v = line.left(2).toInt(&ok);
    return ok ? v : -1;
}

QByteArray FendralPWSInterfaceText()
{
    const QByteArray pair = SerialTerminalPair();
    // An empty pair gives the bare settings in parentheses; "C 1-2" gives "C 1-2  (RS485,
    // 19200Baud, 8N1)".
    return pair.isEmpty() ? QByteArray("( RS485, 19200Baud, 8N1 )") : pair + "  (RS485, 19200Baud, 8N1)";
}

TSsFendralPWSFunc::TSsFendralPWSFunc()
{
    SetBlockType(*this, {.TypNr = TypFendralPWS,
                         .TypText = "Fendral PWS",
                         .Frame = &FrameSsFendralPWSClass,
                         .HelpCtx = 312,
                         .ImageNr = IsBrixomatFamily() ? 10 : 30});
}

TParamTable<TSsFendralPWSFunc> TSsFendralPWSFunc::Params()
{
    return FendralPWSParams;
}

void TSsFendralPWSFunc::SetCaption()
{
    TSensorFunc::ReDispParams();
    // On DeviceType28Flag the caption is rebuilt whole, e.g. "[C 1-2] Fendral PWS (30)" for the
    // default ValueNr 30. Other families get the pair tag, which AddSerialTerminalPairTag skips
    // when the pair is empty.
    if (DeviceType28Flag)
        SetCurrentCaption("[" + SerialTerminalPair() + "] " + TypText + " (" + IntToStrZero(ValueNr, 2) +
                          ")");
    else
        AddSerialTerminalPairTag();
}

TSsFendralPWSSpectrumFunc::TSsFendralPWSSpectrumFunc()
{
    SetBlockType(*this, {.TypNr = TypFendralPWSSpectrum,
                         .TypText = LangBytes(7300),
                         .Frame = &FrameSsFendralPWSClass,
                         .HelpCtx = 312,
                         .ImageNr = 30});
}

TParamTable<TSsFendralPWSSpectrumFunc> TSsFendralPWSSpectrumFunc::Params()
{
    return SpectrumParams;
}

void TSsFendralPWSSpectrumFunc::SetCaption()
{
    // The page holds nothing to take over: both caption paths are one.
    TSensorFunc::ReDispParams();
    // The spectrum block always tags "C 1-2", whatever the family flags say.
    TreeNodeAddTerminalTag(-1, "C 1-2", false);
}
