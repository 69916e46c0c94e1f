/*
 * Maps each block type to its template vocabulary: one row per (ModuleType, ModuleType2) holds the
 * element name followed by the attribute names indexed by parameter number. TemplateKeyword looks
 * a name up by type, TemplateModuleTypeByName turns an element name back into a type, and
 * TemplateKeywordRowCount gives the size of the table. Both lookups scan the rows in order and
 * take the first match, so row order decides ties. For example, (101, 4) always resolves to the
 * AnalogCurrentOutput row, while "DigitalStatusOutput" is found only by name. The table is
 * constant, so there is no state to set up and no call order.
 */
#include "config/TemplateKeywords.h"

#include "common/DialogService.h"

#include <array>

namespace {

// One element name plus up to 24 attribute names, which matches MaxWrittenAttributes in the
// template writer.
constexpr int NamesPerRow = 25;

// A row's Names array is brace-initialised, so every slot after the last listed name is nullptr.
// An entry written as "" exists but is empty; both cases come back as an empty QByteArray.
struct KeywordRow
{
    // Compared exactly in both lookups; several rows can share it, for example 99 and 101, and are
    // then told apart by ModuleType2.
    int32_t ModuleType;
    int32_t ModuleType2;                        // 0: any subtype
    std::array<const char*, NamesPerRow> Names; // [0] element, [k-1] attribute of ParTextNr k
};

// Spellings are part of the template file format, typos included.
const KeywordRow Rows[] = {
    {16, 0, {"Channel", "channelId", "name", "unit", "decimals", "treskonParameters", "uuidList"}},
    {17,
     0,
     {"InstValue", "useScaling", "factor", "offset", "displayUnit", "observerEnabled", "adjustValue",
      "suppressInstValue"}},
    {32, 0, {"Trigger", "samplingInterval", "samplingPrePostTrigger", "TIMEOFFSET", "RUVPURGEMODE"}},
    {33, 0, {"TriggerExternal", "terminalId", "directionMode"}},
    {48, 0, {"AnalogUSupply", "", "modeKX1000USDI12"}},
    {81, 0, {"DigitalPulseInput", "terminalId", "pulseFactor", "debounceTime"}},
    {83,
     0,
     {"DigitalStatusInput", "terminalId", "eventLog", "outTerminalId1", "outTerminalId2", "outTerminalId3",
      "outTerminalId4", "outInvert1", "outInvert2", "outInvert3", "outInvert4"}},
    {97,
     0,
     {"Mirevo", "mode", "unitIndex", "distanceOverLevelReferencePoint", "angle",
      "virtualTerminalIdSignalLevel", "minSignalLevel", "instValue"}},
    {112, 0, {"FendralPWS", "ValueNr"}},
    {117, 0, {"FendralPWSSpectrum"}},
    {99, 1, {"SDI12Master", "addressSDIIndex",       "measurementMode", "valueIndex1",
             "valueIndex2", "virtualTerminalValue2", "valueIndex3",     "virtualTerminalValue3",
             "valueIndex4", "virtualTerminalValue4", "valueIndex5",     "virtualTerminalValue5",
             "valueIndex6", "virtualTerminalValue6", "valueIndex7",     "virtualTerminalValue7",
             "valueIndex8", "virtualTerminalValue8", "valueIndex9",     "virtualTerminalValue9",
             "instValue",   "concurrentMode"}},
    {99, 2, {"SDIRS485Master", "addressSDIIndex",       "measurementMode", "valueIndex1",
             "valueIndex2",    "virtualTerminalValue2", "valueIndex3",     "virtualTerminalValue3",
             "valueIndex4",    "virtualTerminalValue4", "valueIndex5",     "virtualTerminalValue5",
             "valueIndex6",    "virtualTerminalValue6", "valueIndex7",     "virtualTerminalValue7",
             "valueIndex8",    "virtualTerminalValue8", "valueIndex9",     "virtualTerminalValue9",
             "instValue",      "concurrentMode"}},
    {101, 1, {"AnalogInput", "terminalId", "cardType", "mode", "delay", "outOfRangeError"}},
    {101, 3, {"AnalogInputGalv", "terminalId", "cardType", "mode", "delay", "outOfRangeError"}},
    {101,
     2,
     {"SerialInput", "terminalId", "cardType", "baudrate", "dataBits", "parity", "stopBits", "sensorId",
      "instvalue", "syncTime", "delay"}},
    {101,
     4,
     {"AnalogCurrentOutput", "terminalId", "cardType", "onError", "scale4mA", "scale20mA", "ioType",
      "delay"}},
    {101, 4, {"DigitalStatusOutput", "terminalId", "cardType", "on", "delay", "ioType"}},
    {101,
     8,
     {"BarometricRS485", "terminalId", "cardType", "mode", "delay", "outOfRangeError", "addressMODBUS",
      "gravitation", "waterDensity", "unitPressure"}},
    {128, 0, {"Storage", "withTime"}},
    {130, 0, {"DigitalSwitchingOutput", "terminaId", "on", "delay", "ioType"}},
    {144, 0, {"VirtKlemme", "virtualTerminalId", "valuePreset"}},
    {145, 0, {"VirtualSensor", "virtualTerminalId"}},
    {146, 0, {"ManualInput"}},
    {147, 0, {"InternalConst", "intConstId"}},
    {160, 0, {"CalculatingTable", "useExtrapolation"}},
    {161, 0, {"Scaling", "factor", "offset", "onlyPositive"}},
    {162, 0, {"ScalingTwoPoint", "x1", "y1", "x2", "y2", "onlyPositive"}},
    {163, 0, {"Mean", "interval", "minValidValues", "timeOffset", "useIntervalCenter"}},
    {164,
     0,
     {"Total", "interval", "minValidValues", "timeOffset", "useIntervalCenter", "outputActualTotal",
      "dateIsIntervalDate", "virtualTerminalIdTotal"}},
    {165, 0, {"DeltaStorage", "deltaValue", "dropZeroValues"}},
    {98,
     0,
     {"DravexVSensor", "pathLength", "pathAngle", "minWaterLevelStart", "minWaterLevelStop",
      "minWaterLevelSignal", "virtualSensorWaterLevel", "virtualTerminalFlowVelocity", "virtualTerminalTabs",
      "virtualTerminalTdiff", "virtualTerminalSignalLevel", "holdOnError", "pathNumber", "instValue"}},
    {166,
     0,
     {"DravexQCalc", "virtualSensorIdWaterLevel", "virtualTerminalIdDischarge", "virtualSensorIdVelocity",
      "useExtrapolation"}},
    {177,
     0,
     {"DravexQISO",
      "virtualSensorWaterLevel",
      "virtualSensorVel1",
      "virtualSensorVel2",
      "virtualSensorVel3",
      "virtualSensorVel4",
      "heightBed",
      "heightPath1",
      "heightPath2",
      "heightPath3",
      "heightPath4",
      "widthBed",
      "widthPath1",
      "widthPath2",
      "widthPath3",
      "widthPath4",
      "kFactorBed",
      "kFactorSurface",
      "virtualTerminalIdQ1",
      "virtualTerminalIdQ2",
      "virtualTerminalIdQ3",
      "virtualTerminalIdQ4",
      "virtualTerminalIdQ5",
      "virtualTerminalIdVelocityBed",
      "virtualTerminalIdVelocitySurface"}},
    {167,
     0,
     {"Arithmetic4", "virtualSensorId1", "virtualSensorId2", "virtualSensorId3", "virtualSensorId4",
      "calcMode"}},
    {168, 0, {"LimitFilter", "valueMin", "valueMax", "valueGradient", "holdOnLimit", "holdOnError"}},
    {169,
     0,
     {"Limit", "alarmActionIndex", "value", "isUpperLimit", "alarmOnLimitEnd", "hysteresis", "toleranceTime",
      "alarmOnError", "gradientCheck", "gradientValue", "gradientMode", "gradientDeadTime",
      "gradientUseRange", "gradientRangeMax", "gradientRangeMin"}},
    {170, 0, {"LimitStatus", "alarmActionIndex", "value", "alarmOnLimitEnd", "toleranceTime", "textSMS"}},
    {171,
     0,
     {"MeanWind", "virtualSensorIdSpeed", "virtualSensorIdDirection", "virtualTerminalIdSpeed",
      "virtualTerminalIdDirection", "modeSpeedAverage", "modeDirectionAverage", "interval",
      "minValidValues"}},
    {172,
     0,
     {"Extrema", "mode", "interval", "withTime", "virtualSensorIdParallel", "virtualTerminalIdParallel"}},
    {173, 0, {"Dewpoint", "virtualSensorIdHumidity", "virtualSensorIdTemperature"}},
    {174, 0, {"Filter", "mode", "periodeWidth", "minValidValues", "virtualTerminalIdOuputOnly"}},
    {175,
     0,
     {"Tendency", "widthTotal", "widthBasic", "widthCompare", "hysteresis", "minValidValuesPercent",
      "virtualTerminalIdOuputOnly"}},
    {176, 0, {"DateValues", "virtualTerminalId", "time1", "time2", "time3", "time4", "time5", "time6"}},
    {102,
     0,
     {"ModbusInput", "slaveAddress", "messMode", "valueAddress", "valueFormat", "valueBitOrSize",
      "valueByteOrder", "baudrate", "dataBits", "parity", "stopBits", "instValue", "sensorPreset"}},
    {57, 0, {"GsmSqRssi", "deviceName"}},
    {132, 0, {"IpForward", "transmissionName", "dataFormat"}},
    {115, 0, {"UnigateInput", "interfaceIndex", "valueIndex1", "valueDataTypeIndex1"}},
    {116, 0, {"IpExternalInput", "externalIpDeviceName", "protocolType", "sensorLagTime"}},
};

} // namespace

// Counts every row, including both (101, 4) rows, even though TemplateKeyword can only ever reach
// the first of them.
int TemplateKeywordRowCount()
{
    return int(std::size(Rows));
}

// ParTextNr k reads Names[k-1], so k = 1 gives the element name and 2..25 give attributes.
// Example: (101, 3, 2) skips the (101, 1) row because its subtype 1 is neither 0 nor 3, matches
// the (101, 3) row and returns Names[1] = "terminalId".
QByteArray TemplateKeyword(int32_t ModuleType, int32_t ModuleType2, int ParTextNr)
{
    // Reports on the dialog service and returns empty instead of indexing past Names; values up to
    // 25 stay inside the array.
    if (ParTextNr > NamesPerRow) {
        DialogService().ShowMessage(QString::fromUtf8("Interner Fehler! Nur max. ") + "24" +
                                    QString::fromUtf8(" Attribute z.Zt. möglich!"));
        return QByteArray();
    }
    // Zero and negative numbers have no name, and indexing with ParTextNr - 1 would read before
    // the array.
    if (ParTextNr < 1)
        return QByteArray();
    // Returns at the first row whose type matches, even when its slot is empty. A later row of the
    // same type is therefore never consulted for a missing attribute.
    for (const KeywordRow& row : Rows) {
        if (row.ModuleType != ModuleType || (row.ModuleType2 != 0 && row.ModuleType2 != ModuleType2))
            continue;
        // Unlisted trailing slots are nullptr and must not reach QByteArray as a name; an explicit
        // "" yields an empty array as well.
        const char* name = row.Names[size_t(ParTextNr - 1)];
        return name ? QByteArray(name) : QByteArray();
    }
    return QByteArray();
}

// Only Names[0] is compared, so an attribute name that happens to equal an element name does not
// match.
int32_t TemplateModuleTypeByName(const QByteArray& name, int32_t& ModuleType2)
{
    for (const KeywordRow& row : Rows) {
        if (name == row.Names[0]) {
            // A wildcard row hands back 0 here, not the subtype the caller may have written.
            // Reading "Storage" gives 128 and 0; reading "SDIRS485Master" gives 99 and 2.
            ModuleType2 = row.ModuleType2;
            return row.ModuleType;
        }
    }
    // ModuleType2 is reset on failure too, so the caller never keeps a stale subtype next to the
    // -1.
    ModuleType2 = 0;
    return -1;
}
