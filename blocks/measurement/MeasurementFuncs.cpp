/*
 * Connects this library's block classes to the configuration reader's factory by function number
 * and to the drop factory by tool-button name. It also installs the documents service, so the
 * terminal plan and documents can query status inputs, I/O cards and instant-value blocks through
 * the TMeasurementDocumentServices interface. RegisterMeasurementFuncCreators calls the serial
 * instrument, smart sensor and I/O card registrations and installs the channel wrapper hook. The
 * factory knows these numbers only after it has run.
 */
#include "blocks/measurement/MeasurementFuncs.h"

#include "app/DropCreators.h"
#include "blocks/measurement/AnalogInputFuncs.h"
#include "blocks/measurement/Arithmetik4Func.h"
#include "blocks/measurement/DravexQCalcFunc.h"
#include "blocks/measurement/DravexQISOFunc.h"
#include "blocks/measurement/DravexVSensorFunc.h"
#include "blocks/measurement/ExtremaFunc.h"
#include "blocks/measurement/FilterFunc.h"
#include "blocks/measurement/FilterLimitFunc.h"
#include "blocks/measurement/KanalXLFunc.h"
#include "blocks/measurement/LimitStatusFunc.h"
#include "blocks/measurement/LimitWertFunc.h"
#include "blocks/measurement/LinTabelleFunc.h"
#include "blocks/measurement/MesstaktExternFunc.h"
#include "blocks/measurement/MittelWindFunc.h"
#include "blocks/measurement/MittelungFunc.h"
#include "blocks/measurement/OutI420mAFunc.h"
#include "blocks/measurement/OutMomwertFunc.h"
#include "blocks/measurement/OutSwitchFunc.h"
#include "blocks/measurement/SPIFuncs.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SerialInstrumentFuncs.h"
#include "blocks/measurement/SmartSensorFuncs.h"
#include "blocks/measurement/SsFrequenzFunc.h"
#include "blocks/measurement/SsIntConstFunc.h"
#include "blocks/measurement/SsLFFunc.h"
#include "blocks/measurement/SsModbusFunc.h"
#include "blocks/measurement/SsStatusFunc.h"
#include "blocks/measurement/SummeFunc.h"
#include "blocks/measurement/TaupunktFunc.h"
#include "blocks/measurement/TendenzFunc.h"
#include "blocks/measurement/TerminwerteFunc.h"
#include "blocks/measurement/ZelCardFunc.h"
#include "config/CoreFuncFactory.h"
#include "config/DocumentServices.h"
#include "config/FuncFactory.h"
#include "config/FuncTypes.h"

namespace {

template <class B> void registerClass(int typNr)
{
    // Every registration made through this helper passes false and ignores the int argument, and
    // each call creates a default-constructed block.
    RegisterFuncCreator(typNr, false, [](int) -> std::unique_ptr<TFuncObj> { return std::make_unique<B>(); });
}

// 48 is the 0-10 V input on the Brixomat loggers and the supply voltage elsewhere.
std::unique_ptr<TFuncObj> create48()
{
    // The family is checked when the block is created, so the same number 48 yields a different
    // class depending on the family selected while reading.
    if (IsBrixomatFamily())
        return std::make_unique<TSsU10VFunc>();
    return CreateCoreFuncObj(TypSupplyVoltage);
}

// What the terminal plan and the documents ask of the status input.
class TMeasurementDocuments : public TMeasurementDocumentServices
{
public:
    int32_t SttsKanalzahl(TFuncObj& block) override
    {
        // A block that is not a status input counts as one channel.
        auto* s = dynamic_cast<TSsStatusFunc*>(&block);
        return s ? s->SttsKanalzahl : 1;
    }
    QByteArray SsStatusKlemmenBereichStr(int first, int count) override
    {
        return TSsStatusFunc::SsStatusKlemmenBereichStr(first, count);
    }
    bool IOCardFields(TFuncObj& block, TTerminalBlockFields& f) override
    {
        return ZelCardTerminalFields(block, f);
    }
    void FeedSysDispHandwertFlags(TFuncObj& block) override
    {
        // Only instant-value blocks take part, and any other block is left unchanged.
        if (auto* m = dynamic_cast<TOutMomwertFunc*>(&block))
            m->FeedSysDispHandwertFlags();
    }
};

} // namespace

void RegisterMeasurementFuncCreators()
{
    // This is a function-local static, so it outlives every later call made through the global
    // pointer.
    static TMeasurementDocuments documents;
    MeasurementDocumentServices = &documents;

    // This goes through create48 rather than registerClass because the class depends on the
    // family.
    RegisterFuncCreator(TypU10V, false, [](int) { return create48(); });
    registerClass<TSsU5VFunc>(TypU5V);
    registerClass<TSsU50mVFunc>(TypU50mV);
    registerClass<TSsI020mAFunc>(TypI020mA);
    registerClass<TSsI420mAFunc>(TypI420mA);
    registerClass<TSsStatusFunc>(TypStatusInput);
    registerClass<TOutI420mAFunc>(TypCurrentOutput);
    RegisterSerialInstrumentFuncCreators();
    registerClass<TMittelungFunc>(TypMean);
    registerClass<TSummeFunc>(TypTotal);
    registerClass<TMittelWindFunc>(TypWindMean);
    registerClass<TExtremaFunc>(TypExtrema);
    // The reader makes a switching output and then reads its sub-type.
    RegisterFuncCreator(TypSwitchingOutput, false, [](int) { return TOutSwitchFunc::CreateExt(0); });
    registerClass<TLinTabelleFunc>(TypLinTable);
    registerClass<TDravexQCalcFunc>(TypDravexQCalc);
    registerClass<TDravexVSensorFunc>(TypDravexVSensor);
    registerClass<TDravexQISOFunc>(TypDravexQISO);
    registerClass<TFilterLimitFunc>(TypFilterLimit);
    registerClass<TMesstaktExternFunc>(TypExtTrigger);
    registerClass<TSsModbusFunc>(TypModbus);
    registerClass<TSsIntConstFunc>(TypIntConst);
    registerClass<TSsLFFunc>(TypConductivity);
    registerClass<TSsFrequenzFunc>(TypFrequency);
    registerClass<TSsSPIInFunc>(TypSPIInput);
    registerClass<TOutSPIFunc>(TypSPIOutput);
    registerClass<TOutMomwertFunc>(TypInstantValue);
    registerClass<TArithmetik4Func>(TypArithmetic4);
    registerClass<TTaupunktFunc>(TypDewPoint);
    registerClass<TFilterFunc>(TypFilter);
    registerClass<TTendenzFunc>(TypTendency);
    registerClass<TTerminwerteFunc>(TypDateValues);
    registerClass<TLimitWertFunc>(TypLimitValue);
    registerClass<TLimitStatusFunc>(TypStatusAlarm);

    // The channel wrapper goes into the main window's hook instead of the factory, since it is
    // never read from a configuration.
    RegisterKanalXLHook();

    // These buttons need a block the function number alone does not pick: the 0-10 V input
    // regardless of family, and the switching output with sub-type 0 or 1.
    RegisterDropButtonCreator("ToolButtonU10V", [] { return std::make_unique<TSsU10VFunc>(); });
    RegisterDropButtonCreator("ToolButtonOutSwitch", [] { return TOutSwitchFunc::CreateExt(0); });
    RegisterDropButtonCreator("ToolButtonMonitoringOutSwitch", [] { return TOutSwitchFunc::CreateExt(1); });
    RegisterSmartSensorFuncCreators();
    RegisterZelCardFuncCreators();
}
