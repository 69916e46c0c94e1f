#pragma once
// The function numbers (TypNr) of the blocks, by name: the factory, the
// checks and the blocks compare and set TypNr through these only.
#include <cstdint>

inline constexpr int32_t TypLister = 0; // the list nodes of the IP family
inline constexpr int32_t TypStation = 1;
inline constexpr int32_t TypSerialPort = 2;
inline constexpr int32_t TypAlarm = 3;
inline constexpr int32_t TypDisplay = 11;
// Satellite transmission on the Korvo loggers; a serial-port sub-function on the others.
inline constexpr int32_t TypSatelliteTransmission = 6;
// Satellite transmissions a read Korvo configuration may hold besides 6.
inline constexpr int32_t TypSatelliteTransmission10 = 10;
inline constexpr int32_t TypSatelliteTransmission12 = 12;
// SMS, X.31 and line transmission on the Korvo loggers.
inline constexpr int32_t TypSTTransmission = 8;
inline constexpr int32_t TypIPTransmission = 14;
inline constexpr int32_t TypChannel = 16;
inline constexpr int32_t TypInstantValue = 17;
inline constexpr int32_t TypMeasCycle = 32;
inline constexpr int32_t TypExtTrigger = 33;
// Supply voltage on the Zelvane and Korvo loggers; the 0-10 V input on the Brixomat loggers.
inline constexpr int32_t TypSupplyVoltage = 48;
inline constexpr int32_t TypU10V = 48; // the same number on the Brixomat loggers
inline constexpr int32_t TypU5V = 49;
inline constexpr int32_t TypU50mV = 50;
inline constexpr int32_t TypI020mA = 51;
inline constexpr int32_t TypI420mA = 52;
inline constexpr int32_t TypPt100 = 53;
inline constexpr int32_t TypSupplyVoltage25 = 54; // supply voltage on the Brixomat loggers
inline constexpr int32_t TypNTC = 55;
inline constexpr int32_t TypConductivity = 56;
inline constexpr int32_t TypGSMSignalStrength = 57; // signal quality of a GSM modem (Korvo)
inline constexpr int32_t TypPulseInput = 81;
inline constexpr int32_t TypFrequency = 82;
inline constexpr int32_t TypStatusInput = 83;
inline constexpr int32_t TypZavProt = 96;
inline constexpr int32_t TypMirevo = 97;
inline constexpr int32_t TypDravexVSensor = 98;
inline constexpr int32_t TypSDIMaster = 99;
inline constexpr int32_t TypSPIInput = 100;
inline constexpr int32_t TypIOCard = 101;
inline constexpr int32_t TypModbus = 102;
inline constexpr int32_t TypFendralPWS = 112;
inline constexpr int32_t TypAnemo2DThies = 113;
inline constexpr int32_t TypSerialRDI = 114;
inline constexpr int32_t TypUnigateInput = 115;
inline constexpr int32_t TypIPSensorExternal = 116;
inline constexpr int32_t TypFendralPWSSpectrum = 117;
inline constexpr int32_t TypStore = 128;
inline constexpr int32_t TypCurrentOutput = 129;
inline constexpr int32_t TypSwitchingOutput = 130;
inline constexpr int32_t TypSPIOutput = 131;
inline constexpr int32_t TypIPForward = 132;
inline constexpr int32_t TypVirtualTerminal = 144;
inline constexpr int32_t TypVirtualSensor = 145;
inline constexpr int32_t TypManualSensor = 146;
inline constexpr int32_t TypIntConst = 147;
inline constexpr int32_t TypLinTable = 160;
inline constexpr int32_t TypScaleAXB = 161;
inline constexpr int32_t TypScale2Point = 162;
inline constexpr int32_t TypMean = 163;
inline constexpr int32_t TypTotal = 164;
inline constexpr int32_t TypStoreDelta = 165;
inline constexpr int32_t TypDravexQCalc = 166;
inline constexpr int32_t TypArithmetic4 = 167;
inline constexpr int32_t TypFilterLimit = 168;
inline constexpr int32_t TypLimitValue = 169;
inline constexpr int32_t TypStatusAlarm = 170;
inline constexpr int32_t TypWindMean = 171;
inline constexpr int32_t TypExtrema = 172;
inline constexpr int32_t TypDewPoint = 173;
inline constexpr int32_t TypFilter = 174;
inline constexpr int32_t TypTendency = 175;
inline constexpr int32_t TypDateValues = 176;
inline constexpr int32_t TypDravexQISO = 177;
inline constexpr int32_t TypIPConnection = 224;
inline constexpr int32_t TypIPServer = 225;
inline constexpr int32_t TypIPInterface = 226;
inline constexpr int32_t TypIPDevice = 227;
inline constexpr int32_t TypMaintenanceWindow = 228;
inline constexpr int32_t TypTimeSync = 229;
inline constexpr int32_t TypPLCTransmission = 230;
inline constexpr int32_t TypGatewayTransmission = 231;
inline constexpr int32_t TypStorageTransmission = 232;
inline constexpr int32_t TypExternalIPDevice = 233;
