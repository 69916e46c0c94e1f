#pragma once
// Registration of the serial smart-sensor inputs: the SDI-12 master (both
// modes) and the smart-sensor protocol input.
void RegisterSmartSensorFuncCreators();
