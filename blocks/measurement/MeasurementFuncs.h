#pragma once
// Registration of this library's blocks: with the configuration reader's
// factory by function number, and with the tree editing's drop factory for
// the tool buttons whose block the function number alone does not give.
// Start-up runs it after the core registration; no static initialiser does.
void RegisterMeasurementFuncCreators();
