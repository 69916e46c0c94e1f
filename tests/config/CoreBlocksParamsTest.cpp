// The core channel blocks through the configuration file: what each block
// stores per family, and what the reader's factory and ReadParams make of it.
#include "ConfigFileTestState.h"
#include "ConfigTestDriver.h"
#include "CoreBlocksDescribe.h"
#include "common/DeviceFamily.h"
#include "common/ProgramState.h"
#include "config/ConfigReader.h"
#include "config/CoreFuncFactory.h"
#include "config/CoreProcessingFuncs.h"
#include "config/CoreSensorFuncs.h"
#include "config/FuncFactory.h"
#include "config/FuncTree.h"
#include "config/MesstaktFunc.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Collects what a block hands to WriteParam as "nr/type=value", with values in the XML style of
// ParamValueText. It also checks that type code 6 arrives as a Single and every other code as an
// Int32. For example, a pulse factor of 1.2345f must arrive as "3/6=1.2345" carrying a Single
// variant.
class Recorder : public TParamSink
{
public:
    // The sink takes the family flags in effect when it is built, so the test builds it after
    // setting each case's family.
    Recorder() : TParamSink(TLoggerFamily::Current()) {}
    QStringList records;
    // Once a record arrives with the wrong variant type, this flag stays false for the rest of the
    // case.
    bool handedAsDeclared = true; // integers as 32-bit signed, floats as singles
    void WriteParam(uint16_t nr, uint16_t type, const ParamVariant& v) override
    {
        records << QString("%1/%2=%3").arg(nr).arg(type).arg(QString::fromLatin1(ParamValueText(v, true)));
        const ParamVariant::Type want = type == 6 ? ParamVariant::Type::Single : ParamVariant::Type::Int32;
        handedAsDeclared = handedAsDeclared && v.type() == want;
    }
};

// Returns a factory that default-constructs T, applies the case's field settings and returns it as
// a base pointer. The block is created only inside the loop, after the case's family flags are
// set.
template <class T> std::function<std::unique_ptr<TFuncObj>()> make(std::function<void(T&)> set)
{
    return [set] {
        auto f = std::make_unique<T>();
        set(*f);
        return std::unique_ptr<TFuncObj>(std::move(f));
    };
}

// The cycle comes from CreateExt(mode), so the mode picks the cycle variant (caption, ExtraMode)
// before the case's fields are set on it.
std::function<std::unique_ptr<TFuncObj>()> takt(int mode, std::function<void(TMesstaktFunc&)> set)
{
    return [mode, set] {
        auto f = TMesstaktFunc::CreateExt(mode);
        set(*f);
        return std::unique_ptr<TFuncObj>(std::move(f));
    };
}

// Same for the supply block: the mode picks the variant and the terminal is then set on it.
std::function<std::unique_ptr<TFuncObj>()> supply(int mode, int klemme)
{
    return [mode, klemme] {
        auto f = TSsUSupplyFunc::CreateExt(mode);
        f->Klemme = klemme;
        return std::unique_ptr<TFuncObj>(std::move(f));
    };
}

// One block per case. records is the expected space-joined output of WriteParams, and it is empty
// for a block that writes nothing, such as the manual sensor.
struct ParamsCase
{
    const char* name;
    const char* family; // SelDeviceNo
    std::function<std::unique_ptr<TFuncObj>()> create;
    // An empty readBack means the expectation is the block's own describe line taken before
    // writing; a non-empty one replaces it in full.
    QString records;
    // What the reader's block holds afterwards; empty: every field as written.
    QString readBack;
};

class CoreBlocksParams : public ::testing::Test
{
protected:
    // ResetConfigFileState clears the state left by the previous case's file. The purge interval
    // goes back to 86400 because reading the Ruv daily cycle sets it from the file.
    static void reset()
    {
        cfgtest::ResetConfigFileState();
        BubblerPurgeInterval = 86400;
    }
};

} // namespace

using coretest::describe;

TEST_F(CoreBlocksParams, EachBlockWritesItsParametersAndReadsThemBack)
{
    const std::vector<ParamsCase> cases = {
        {"cycle with trigger", "02800",
         takt(0,
              [](TMesstaktFunc& f) {
                  f.Intervall = 60;
                  f.PrePostTrigger = -59;
                  f.Tagesoffset = 4; // Ruv only: neither written nor read
              }),
         "2/5=60 3/2=-59",
         "32 'Meas. cycle internal' task 1 help 302 int 60 trig -59 day 0 extra 0 purge 86400"},
        {"cycle Ruv daily", "0271",
         takt(1,
              [](TMesstaktFunc& f) {
                  // 259200 s is three days; the readBack shows the reader also takes this value
                  // into the global purge interval.
                  f.Intervall = 259200;
                  f.Tagesoffset = 2;
              }),
         "2/5=259200 3/2=0 4/5=2 5/3=1",
         // Created as a normal cycle by the reader; the purge interval follows the stored one.
         "32 'Meas. cycle' task 1 help 302 int 259200 trig 0 day 2 extra 1 purge 259200"},
        {"cycle Brixomat", "0252", takt(0, [](TMesstaktFunc& f) { f.Intervall = 86400; }), "2/5=86400 3/2=0",
         ""},
        {"Pt100", "025", make<TSsPt100Func>([](auto& f) { f.Klemme = 12; }), "2/3=12", ""},
        {"NTC 30k", "025", make<TSsNTC6kFunc>([](auto& f) {
             f.Klemme = 3;
             f.NTCTyp = 1;
         }),
         "2/3=3 3/3=1", ""},
        {"supply Brixomat", "025", supply(0, 16), "2/3=16", ""},
        {"supply Zelvane", "027", supply(0, 15), "2/3=15", ""},
        {"supply Ruv", "0271", supply(0, 15), "2/3=15", ""},
        // The terminal is written only; the reader's block keeps the family's terminal.
        {"supply Korvo internal temperature", "02800", supply(1, 3), "2/3=3 3/3=1",
         "48 'Internal temperature' task 2 help 0 klemme 7 image -1 mode 1"},
        {"supply Korvo 500 SDI-12", "02801", supply(2, 7), "2/3=7 3/3=2", ""},
        {"pulse Korvo 1000", "02800", make<TSsImpulseingangFunc>([](auto& f) {
             f.Klemme = 3;
             f.Impulsfaktor = 1.2345f;
             f.ImpulsEntprellung = 50;
         }),
         "2/3=3 3/6=1.2345 4/3=50", ""},
        {"pulse Brixomat without debounce", "025", make<TSsImpulseingangFunc>([](auto& f) {
             f.Klemme = 7;
             f.Impulsfaktor = 0.5f;
             f.ImpulsEntprellung = 50;
         }),
         "2/3=7 3/6=0.5", "81 'Pulse input' task 2 help 309 klemme 7 image 4 factor 0.5 debounce 8"},
        {"pulse Zelvane", "027", make<TSsImpulseingangFunc>([](auto& f) { f.Klemme = 1; }), "2/3=1 3/6=1",
         ""},
        {"virtual sensor", "02800", make<TSsVirtualFunc>([](auto& f) { f.Klemme = 200; }), "2/3=200", ""},
        {"manual sensor", "02800", make<TSsManualInFunc>([](auto&) {}), "", ""},
        {"scaling", "02800", make<TSkalierAXBFunc>([](auto& f) {
             f.FaktorA = 1.5f;
             f.OffsetB = -2.25f;
             f.SkalNurPositiv = 1;
         }),
         "2/6=1.5 3/6=-2.25 4/3=1", ""},
        {"two points", "027", make<TSkalier2PktFunc>([](auto& f) {
             f.SkalWertX1 = 4;
             f.SkalWertY1 = -20;
             f.SkalWertX2 = 20;
             f.SkalWertY2 = 0.125f;
         }),
         "2/6=4 3/6=-20 4/6=20 5/6=0.125 6/3=0", ""},
        {"store with offset", "02800", make<TSpeichernFunc>([](auto& f) {
             f.MitUhrzeit = 1;
             f.TimeOffsetStorage = -5400;
         }),
         "2/3=1 3/4=-5400", ""},
        {"storage delta", "025", make<TSpeicherDeltaFunc>([](auto& f) {
             f.Mode0NichtSpeichern = 1;
             f.DeltaWert = 0.25f;
         }),
         "2/3=1 3/6=0.25", ""},
        {"virtual terminal without preset", "02800", make<TVirtKlemmeFunc>([](auto& f) { f.KlemmeNr = 7; }),
         "2/3=7 3/6=-999999", ""},
        {"virtual terminal with preset", "027", make<TVirtKlemmeFunc>([](auto& f) {
             f.KlemmeNr = 32;
             f.PresetWert = -3.5f;
         }),
         "2/3=32 3/6=-3.5", ""},
    };

    for (const ParamsCase& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        // The family must be set before RegisterCoreFuncCreators, so that the reader's factory
        // builds the block kinds of that family.
        SetFamilyFlagsFromSelDeviceNo(c.family);
        RegisterCoreFuncCreators();

        std::unique_ptr<TFuncObj> block = c.create();
        Recorder rec;
        block->WriteParams(rec);
        EXPECT_EQ(rec.records.join(' ').toStdString(), c.records.toStdString());
        EXPECT_TRUE(rec.handedAsDeclared);
        // The description, type number and caption are taken now, because the block is moved into
        // the tree below and cannot be read afterwards.
        const QString written = describe(*block);
        const int typNr = block->TypNr;
        const QByteArray caption = block->TypText;

        // Through the file: the station, a channel and the block.
        TTreeNodes tree;
        tree.AddObject(nullptr, "station", CreateFuncObj(1, false, 1));
        TTreeNode* channel = tree.AddObject(nullptr, "channel", CreateFuncObj(16, false, 1));
        // The check at the end expects the block to come back as a child of the type 16 node.
        tree.AddChildObject(channel, caption, std::move(block));
        cfgtest::Writer w;
        const QByteArray file = w.write(tree);
        // The tree is cleared and the purge interval reset, so that every value seen after reading
        // comes from the file. The Ruv case's 259200 can then only come from there.
        tree.Clear();
        BubblerPurgeInterval = 86400;

        TTreeNodes back;
        ASSERT_TRUE(ReadConfigBinData(back, file, false).ok);
        // Looks the read block up by its type number; dump prints the whole read tree when the
        // hierarchy checks fail.
        TTreeNode* node = SuchNodeTyp(back, typNr, 1);
        ASSERT_NE(node, nullptr);
        ASSERT_NE(node->Parent(), nullptr) << cfgtest::dump(back).toStdString();
        ASSERT_NE(node->Parent()->Data(), nullptr) << cfgtest::dump(back).toStdString();
        EXPECT_EQ(node->Parent()->Data()->TypNr, 16);
        EXPECT_EQ(describe(*node->Data()).toStdString(),
                  (c.readBack.isEmpty() ? written : c.readBack).toStdString());
    }
}

// On 025 and 0252, function 48 must still be created with number 48, but not as a TSsUSupplyFunc.
// From 027 on it must be the supply block.
TEST_F(CoreBlocksParams, FactoryLeavesTheBrixomatZeroToTenVoltInputToItsOwnBlock)
{
    // Function 48 is the supply voltage on the newer families only.
    const struct
    {
        const char* family;
        bool supply;
    } cases[] = {{"025", false}, {"0252", false}, {"027", true},
                 {"0271", true}, {"02800", true}, {"02801", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.family);
        SetFamilyFlagsFromSelDeviceNo(c.family);
        RegisterCoreFuncCreators();
        auto f = CreateFuncObj(48, false, 1);
        EXPECT_EQ(dynamic_cast<TSsUSupplyFunc*>(f.get()) != nullptr, c.supply);
        EXPECT_EQ(f->TypNr, 48);
    }
}
