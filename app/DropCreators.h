#pragma once
// Tool buttons whose block a library above the main window makes in its own
// way (a sub-type, a class the function number alone does not give on every
// family). The library registers them at start-up with its other creators;
// the tree's drop asks here first, then by function number.
#include "config/FuncObj.h"

#include <QByteArray>
#include <functional>
#include <memory>

using TDropCreator = std::function<std::unique_ptr<TFuncObj>()>;
void RegisterDropButtonCreator(const QByteArray& button, TDropCreator creator);
// nullptr when no creator is registered for the button.
std::unique_ptr<TFuncObj> CreateDropButtonBlock(const QByteArray& button);
void ResetDropButtonCreators();
