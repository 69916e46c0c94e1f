#include "blocks/measurement/DravexVSensorFunc.h"

#include "blocks/measurement/SensorBlockRules.h"
#include "common/NumUtils.h"
#include "config/FuncTypes.h"
#include "config/ParamTable.h"
#include "config/TemplateFunc.h"

#include <iterator>

namespace {

using F = TDravexVSensorFunc;

const TParamSpec<F> DravexVParams[] = {
    {.Nr = 2, .Tag = ConfigBin::TagUInt16, .Field = &F::Klemme},
    {.Nr = 3, .Tag = ConfigBin::TagFloat, .Field = &F::PfadLaenge},
    {.Nr = 4, .Tag = ConfigBin::TagFloat, .Field = &F::Winkel},
    {.Nr = 5, .Tag = ConfigBin::TagFloat, .Field = &F::MinPegelStart},
    {.Nr = 6, .Tag = ConfigBin::TagFloat, .Field = &F::MinPegelStop},
    {.Nr = 7, .Tag = ConfigBin::TagUInt16, .Field = &F::MinSignalPegel},
    {.Nr = 8, .Tag = ConfigBin::TagUInt16, .Field = &F::DopplerModus},
    {.Nr = 9, .Tag = ConfigBin::TagUInt16, .Field = &F::DopplerMinSignalLevel},
    {.Nr = 10, .Tag = ConfigBin::TagUInt16, .Field = &F::VirtSsNrPegel},
    {.Nr = 11, .Tag = ConfigBin::TagUInt16, .Field = &F::VirtKlemmeNrFlowV},
    {.Nr = 12, .Tag = ConfigBin::TagUInt16, .Field = &F::VirtKlemmeNrTAbs},
    {.Nr = 13, .Tag = ConfigBin::TagUInt16, .Field = &F::VirtKlemmeNrTDiff},
    {.Nr = 14, .Tag = ConfigBin::TagUInt16, .Field = &F::VirtKlemmeNrSignalLevel},
    {.Nr = 15, .Tag = ConfigBin::TagUInt16, .Field = &F::VirtKlemmeNrDopplerFDelta},
    {.Nr = 16, .Tag = ConfigBin::TagUInt16, .Field = &F::AnzHoldIfError},
    {.Nr = 17, .Tag = ConfigBin::TagUInt16, .Field = &F::PfadNummer},
    {.Nr = 18, .Tag = ConfigBin::TagUInt16, .Field = &F::Momentanwert, .When = OnFamily28},
};

// Template attributes 2 to 13 (numbered apart from the parameters from 6
// on); 14 is the instantaneous value. The terminal and the Doppler settings
// are not in a template.
float F::*const TemplateFloatFields[] = {&F::PfadLaenge, &F::Winkel, &F::MinPegelStart, &F::MinPegelStop};
int32_t F::*const TemplateIntFields[] = {
    &F::MinSignalPegel,    &F::VirtSsNrPegel,           &F::VirtKlemmeNrFlowV, &F::VirtKlemmeNrTAbs,
    &F::VirtKlemmeNrTDiff, &F::VirtKlemmeNrSignalLevel, &F::AnzHoldIfError,    &F::PfadNummer};
constexpr int FirstTemplateIntNr = 6;
constexpr int InstValueNr = 14;

void printLevel3(QByteArray& s, int textId, const QByteArray& value)
{
    ParamPrintLine(s, 1, "", 3, value, "", textId);
}

QByteArray terminalLine(int32_t n)
{
    return LineAt(VirtualListLines(true), VirtualListIndex(n, true));
}

} // namespace

QByteArray DravexVTerminalText(int klemme)
{
    return OnFamily28() ? QByteArray("C 1-2") : KlemmeLetter(klemme);
}

TDravexVSensorFunc::TDravexVSensorFunc()
{
    TypNr = TypDravexVSensor;
    TypText = "Dravex " + LangBytes(5810);
    FrameClass = &FrameDravexVSsClass;
    HelpCtx = 344;
    TaskID = 2;
    ImageNr = OnFamily28() ? 29 : 9;
}

void TDravexVSensorFunc::Clone()
{
    CloneByParamTable<TSensorFunc>(*this, DravexVParams);
}

void TDravexVSensorFunc::WriteParams(TParamSink& out)
{
    WriteParamTable(out, *this, DravexVParams);
}

void TDravexVSensorFunc::ReadParams(const TReadParam& p)
{
    ReadParamTable(p, *this, DravexVParams);
}

QByteArray TDravexVSensorFunc::XMLPrintParams()
{
    QByteArray s;
    PrintBlockLine(s, TypText);
    PrintSettingLine(s, 5739, DravexVTerminalText(Klemme));
    PrintSettingLine(s, 5818, QByteArray::number(PfadNummer));
    PrintSettingLine(s, 5811, FloatToStrDec(3, PfadLaenge));
    PrintSettingLine(s, 5812, FloatToStrDec(1, Winkel));
    PrintSettingLine(s, 5813, FloatToStrDec(3, MinPegelStart));
    PrintSettingLine(s, 5814, FloatToStrDec(3, MinPegelStop));
    PrintSettingLine(s, 5815, QByteArray::number(MinSignalPegel));
    PrintSettingLine(s, 5816, QByteArray::number(AnzHoldIfError));
    if (DopplerModus == 1) {
        PrintSettingLine(s, 5817, YesNoText(true));
        printLevel3(s, 5815, QByteArray::number(DopplerMinSignalLevel));
    }
    PrintSettingLine(s, 5819, LineAt(VirtualListLines(false), VirtualListIndex(VirtSsNrPegel, false)));
    PrintSettingLine(s, 5794, "");
    printLevel3(s, 5820, terminalLine(VirtKlemmeNrFlowV));
    printLevel3(s, 5821, terminalLine(VirtKlemmeNrTAbs));
    printLevel3(s, 5822, terminalLine(VirtKlemmeNrTDiff));
    printLevel3(s, 5823, terminalLine(VirtKlemmeNrSignalLevel));
    if (OnFamily28())
        PrintSettingLine(s, 5572, YesNoText(Momentanwert == 0));
    return s;
}

void TDravexVSensorFunc::SetInterfaceInfo()
{
    TSensorFunc::SetInterfaceInfo();
    InputInfo[2] = VirtualInterfaceText(VirtSsNrPegel, false, LangBytes(5819));
    OutputInfo[1] = VirtualInterfaceText(VirtKlemmeNrFlowV, true, LangBytes(5820));
    OutputInfo[2] = VirtualInterfaceText(VirtKlemmeNrTAbs, true, LangBytes(5821));
    OutputInfo[3] = VirtualInterfaceText(VirtKlemmeNrTDiff, true, LangBytes(5822));
    OutputInfo[4] = VirtualInterfaceText(VirtKlemmeNrSignalLevel, true, LangBytes(5823));
}

void TDravexVSensorFunc::WriteTemplate()
{
    if (!TemplateFuncObj)
        return;
    TemplateFuncObj->WrModulStart("", true);
    int nr = 2;
    for (float F::*field : TemplateFloatFields)
        TemplateFuncObj->WrParam1(nr++, ParamVariant::fromSingle(this->*field));
    for (int32_t F::*field : TemplateIntFields)
        TemplateFuncObj->WrParam1(nr++, ParamVariant::fromInt32(this->*field));
    TemplateFuncObj->WrParam1(InstValueNr, ParamVariant::fromBool(Momentanwert == 0));
    TemplateFuncObj->WrModulStore("", true, "");
}

void TDravexVSensorFunc::ReadTemplate()
{
    if (!TemplateFuncObj)
        return;
    int nr = 2;
    for (float F::*field : TemplateFloatFields) {
        float& v = this->*field;
        v = float(TemplateFuncObj->RdParam(nr++, ParamVariant::fromSingle(v)).toDouble());
    }
    static_assert(2 + std::size(TemplateFloatFields) == FirstTemplateIntNr);
    for (int32_t F::*field : TemplateIntFields) {
        int32_t& v = this->*field;
        v = TemplateFuncObj->RdParam(nr++, ParamVariant::fromInt32(v)).toInt32();
    }
    // Only a template that asks for the instantaneous value switches it on.
    if (TemplateFuncObj->RdParam(InstValueNr, ParamVariant::fromBool(false)).toBool())
        Momentanwert = 0;
}

void TDravexVSensorFunc::SetCaption()
{
    TSensorFunc::ReDispParams();
    if (OnFamily28())
        TreeNodeAddTerminalTag(-1, DravexVTerminalText(Klemme), false);
    TreeNodeAddTerminalTag(VirtSsNrPegel, "", false);
    TreeNodeSetVirtTerminalList(CurrentCaption(), {VirtKlemmeNrFlowV, VirtKlemmeNrTAbs, VirtKlemmeNrTDiff,
                                                   VirtKlemmeNrSignalLevel, VirtKlemmeNrDopplerFDelta});
}
