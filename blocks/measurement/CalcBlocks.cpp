/*
 * Registers one creator with the function factory for each of six calculation block types. Each
 * creator ignores its int argument and returns a default-constructed block of its class.
 */
#include "blocks/measurement/CalcBlocks.h"

#include "blocks/measurement/Arithmetik4Func.h"
#include "blocks/measurement/FilterFunc.h"
#include "blocks/measurement/OutMomwertFunc.h"
#include "blocks/measurement/TaupunktFunc.h"
#include "blocks/measurement/TendenzFunc.h"
#include "blocks/measurement/TerminwerteFunc.h"
#include "config/FuncFactory.h"
#include "config/FuncTypes.h"

namespace {

template <class B> void registerClass(int typNr)
{
    // A captureless lambda per class B, so a single template serves every registration.
    RegisterFuncCreator(typNr, false, [](int) -> std::unique_ptr<TFuncObj> { return std::make_unique<B>(); });
}

} // namespace

void RegisterCalcBlockCreators()
{
    registerClass<TOutMomwertFunc>(TypInstantValue);
    registerClass<TArithmetik4Func>(TypArithmetic4);
    registerClass<TTaupunktFunc>(TypDewPoint);
    registerClass<TFilterFunc>(TypFilter);
    registerClass<TTendenzFunc>(TypTendency);
    registerClass<TTerminwerteFunc>(TypDateValues);
}
