/*
 * Declares the limit filter's parameter records and sets its type identity, and Params hands the
 * records to TTableBlock. PrintAt orders the printout independently of the record numbers: upper
 * limit, lower limit, gradient, limit hold, then error hold. The error-hold record is shown only
 * when OnFamily28 holds, but its flags still let it be read and templated on any family.
 */
#include "blocks/measurement/FilterLimitFunc.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "common/NumUtils.h"
#include "config/FuncTypes.h"

namespace {

using F = TFilterLimitFunc;
using namespace ConfigBin;

// A template carries every setting on every family, the error hold included.
// clang-format off
const TParamSpec<F> FilterLimitParams[] = {
    {.Nr = 2, .Tag = TagFloat,  .Field = &F::LimitMin,       .Label = 5833, .Text = DecimalText<&F::LimitMin>,  .PrintAt = 2},
    {.Nr = 3, .Tag = TagFloat,  .Field = &F::LimitMax,       .Label = 5832, .Text = DecimalText<&F::LimitMax>,  .PrintAt = 1},
    {.Nr = 4, .Tag = TagFloat,  .Field = &F::LimitGrad,      .Label = 5834, .Text = DecimalText<&F::LimitGrad>, .PrintAt = 3},
    {.Nr = 5, .Tag = TagUInt16, .Field = &F::AnzHoldIfLimit, .Label = 5835, .PrintAt = 4, .Control = "SpinEditFilterLimitAnzHoldIfLimit"},
    {.Nr = 6, .Tag = TagUInt16, .Field = &F::AnzHoldIfError, .When = OnFamily28, .ReadAnyFamily = true, .TplAnyFamily = true,
     .Label = 5816, .PrintAt = 5, .Control = "SpinEditFilterLimitAnzHoldIfError"},
};
// clang-format on

} // namespace

TFilterLimitFunc::TFilterLimitFunc()
{
    TypNr = TypFilterLimit;
    TypText = LangBytes(5831);
    FrameClass = &FrameFilterLimitClass;
    HelpCtx = 347;
    TaskID = 3;
}

TParamTable<TFilterLimitFunc> TFilterLimitFunc::Params()
{
    return FilterLimitParams;
}
