#pragma once
// Creation of the core channel blocks by function number, for the
// configuration reader's factory, the tool buttons and the templates.
#include "config/FuncObj.h"

#include <memory>

// The block of typNr as a new block of the selected family makes it;
// nullptr when typNr is not a core block there (48 is the supply voltage on
// the Zelvane and Korvo loggers only).
std::unique_ptr<TFuncObj> CreateCoreFuncObj(int typNr);

// Registers CreateCoreFuncObj with the configuration reader's factory.
void RegisterCoreFuncCreators();
