// Setting a block's field by its parameter number: blocks without a setter of
// their own take the value as from a file, and a value that cannot be set is
// reported instead of passing silently.
#include "common/ProgramState.h"
#include "config/CheckParams.h"
#include "config/FuncTypes.h"
#include "config/MesstaktFunc.h"
#include "config/PlaceholderFunc.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

QStringList Warnings;
QtMessageHandler PreviousHandler = nullptr;
void CollectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg)
        Warnings.append(text);
    else if (PreviousHandler)
        PreviousHandler(type, context, text);
}

} // namespace

TEST(SetBlockParamInt, FinishedBlocksTakeWhatTheyStoreAndReportTheRest)
{
    const struct
    {
        const char* what;
        bool ruv;
        int paramNr;
        int32_t value;
        bool set;
    } cases[] = {
        {"interval", false, 2, 900, true},
        {"daily offset on the bubbler logger", true, 4, 3600, true},
        // Not stored on this family: the logger would never get it.
        {"daily offset elsewhere", false, 4, 3600, false},
        {"no such parameter", false, 9, 1, false},
    };
    PreviousHandler = qInstallMessageHandler(CollectWarnings);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DeviceType27Flag = Subtype0271Flag = c.ruv;
        Warnings.clear();
        auto cycle = TMesstaktFunc::CreateExt(0);
        EXPECT_EQ(SetBlockParamInt(cycle.get(), c.paramNr, 5, c.value), c.set);
        if (c.set) {
            EXPECT_EQ(TBlockParams(cycle.get()).Int(c.paramNr), c.value);
        }
        ASSERT_EQ(Warnings.size(), c.set ? 0 : 1);
        if (!c.set) {
            EXPECT_TRUE(Warnings[0].contains(
                QStringLiteral("Block type %1 cannot take parameter %2").arg(TypMeasCycle).arg(c.paramNr)))
                << Warnings[0].toStdString();
        }
    }
    qInstallMessageHandler(PreviousHandler);
}

TEST(SetBlockParamInt, AStandInKeepsTheRecordWithItsType)
{
    TPlaceholderFunc kept(TypMean, 3);
    ASSERT_TRUE(SetBlockParamInt(&kept, 2, 5, 900));
    ASSERT_EQ(kept.Params.size(), 1);
    EXPECT_EQ(kept.Params[0].Datentyp, 5);
    EXPECT_EQ(kept.Params[0].Value, ParamVariant::fromUInt32(900));
    ASSERT_TRUE(SetBlockParamInt(&kept, 2, 5, 3600));
    EXPECT_EQ(TBlockParams(&kept).Int(2), 3600);
}
