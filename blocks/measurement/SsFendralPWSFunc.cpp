#include "blocks/measurement/SsFendralPWSFunc.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SerialInstrumentFuncs.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"
#include "config/TemplateFunc.h"

namespace {

using F = TSsFendralPWSFunc;

const TParamSpec<F> FendralPWSParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &F::Klemme},
    {.Nr = 3, .Tag = ConfigBin::TagUInt16, .Field = &F::ValueNr},
};

} // namespace

QList<QByteArray> FendralPWSValueLines()
{
    QList<QByteArray> lines;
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

int FendralPWSLineValueNr(const QByteArray& line)
{
    bool ok = false;
    const int v = line.left(2).toInt(&ok);
    return ok ? v : -1;
}

QByteArray FendralPWSInterfaceText()
{
    const QByteArray pair = SerialTerminalPair();
    return pair.isEmpty() ? QByteArray("( RS485, 19200Baud, 8N1 )") : pair + "  (RS485, 19200Baud, 8N1)";
}

TSsFendralPWSFunc::TSsFendralPWSFunc()
{
    TypNr = TypFendralPWS;
    TypText = "Fendral PWS";
    FrameClass = &FrameSsFendralPWSClass;
    HelpCtx = 312;
    TaskID = 2;
    ImageNr = IsBrixomatFamily() ? 10 : 30;
}

void TSsFendralPWSFunc::Clone()
{
    CloneByParamTable<TSensorFunc>(*this, FendralPWSParams);
}

void TSsFendralPWSFunc::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, FendralPWSParams);
}

void TSsFendralPWSFunc::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, FendralPWSParams);
}

QByteArray TSsFendralPWSFunc::XMLPrintParams()
{
    QByteArray s;
    PrintBlockLine(s, TypText);
    const QByteArray line = FendralPWSInterfaceText();
    PrintSettingLine(s, 5739, IsBrixomatFamily() ? KlemmeLetter(Klemme) + " " + line : line);
    PrintSettingLine(s, 5782, QByteArray::number(ValueNr));
    return s;
}

void TSsFendralPWSFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    TemplateFuncObj->WrModulStart("", true);
    TemplateFuncObj->WrParam1(2, ParamVariant::fromInt32(ValueNr));
    TemplateFuncObj->WrModulStore("", true, "");
}

void TSsFendralPWSFunc::ReadTemplate()
{
    if (TemplateFuncObj)
        ValueNr = TemplateFuncObj->RdParam(2, ParamVariant::fromInt32(ValueNr)).toInt32();
}

void TSsFendralPWSFunc::SetCaption()
{
    TSensorFunc::ReDispParams();
    if (DeviceType28Flag)
        SetCurrentCaption("[" + SerialTerminalPair() + "] " + TypText + " (" + IntToStrZero(ValueNr, 2) +
                          ")");
    else
        AddSerialTerminalPairTag();
}

TSsFendralPWSSpectrumFunc::TSsFendralPWSSpectrumFunc()
{
    TypNr = TypFendralPWSSpectrum;
    TypText = LangBytes(7300);
    FrameClass = &FrameSsFendralPWSClass;
    HelpCtx = 312;
    TaskID = 2;
    ImageNr = 30;
}

void TSsFendralPWSSpectrumFunc::Clone()
{
    if (!CloneObj)
        CloneObj = std::make_unique<TSsFendralPWSSpectrumFunc>();
    TSensorFunc::Clone();
}

void TSsFendralPWSSpectrumFunc::ReDispParams()
{
    // The page holds nothing to take over: both caption paths are one.
    TSensorFunc::ReDispParams();
    TreeNodeAddTerminalTag(-1, "C 1-2", false);
}

QByteArray TSsFendralPWSSpectrumFunc::XMLPrintParams()
{
    QByteArray s;
    PrintBlockLine(s, TypText);
    PrintSettingLine(s, 5739, "C 1-2  (RS485, 19200Baud, 8N1)");
    return s;
}

void TSsFendralPWSSpectrumFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    TemplateFuncObj->WrModulStart("", true);
    TemplateFuncObj->WrModulStore("", true, "");
}
