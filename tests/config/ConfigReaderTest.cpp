/*
 * Tests of the binary configuration reader. Builder and makeSub build a function tree, the
 * sub-function slots and the X.31 number list. Writer turns them into file bytes, and the
 * fixture's read() reads those bytes back into `tree` through ReadConfigBinData. Results are
 * checked through tree dumps, node captions, the dialog texts collected, the global flags and the
 * sub-function tables. Damaged files are made by patching the header and the directory. The
 * directory starts at offset 256 with 12-byte entries: function number at byte 0, instance at byte
 * 1, parameter number at bytes 6–7 and a little-endian value pointer at bytes 8–11. Every case
 * first resets the shared global state, then selects a family, registers creators, builds, writes
 * and reads, in that order.
 */
#include "config/ConfigReader.h"
#include "ConfigFileTestState.h"
#include "ConfigTestDriver.h"
#include "common/DeviceFamily.h"
#include "common/DialogService.h"
#include "common/MessageDlg.h"
#include "config/CoreFuncFactory.h"
#include "config/StationServices.h"
#include "config/SystemFunc.h"
#include "support/CraftedConfigBin.h"
#include "support/QueuedDialogService.h"
#include "support/TempDir.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace cfgtest;

namespace {

// Answers every message with OK and keeps the texts (damaged files may ask many times).
class AcceptingDialogs final : public TDialogService
{
public:
    // Installs itself as the global dialog service and keeps the one it replaced; the destructor
    // puts that one back. Nested instances must therefore end in reverse order of creation, which
    // scoped locals do.
    AcceptingDialogs() { previous_ = SetDialogService(this); }
    ~AcceptingDialogs() override { SetDialogService(previous_); }
    QStringList Texts;
    int MessageDlg(const TMessageDlgRequest& r) override
    {
        // Every text is kept and every request gets mrOk, whatever buttons it offers, so a reader
        // asking several times never blocks the test.
        Texts << r.Text;
        return mrOk;
    }
    void ShowMessage(const QString& t) override { Texts << t; }
    // The remaining prompts all answer as cancelled: no input and empty file names, so no path can
    // be taken from them.
    bool InputQuery(const QString&, const QString&, QString&) override { return false; }
    QString AskOpenFileName(const QString&, const QString&, const QString&) override { return {}; }
    QString AskSaveFileName(const QString&, const QString&, const QString&, QString*) override { return {}; }
    QString AskExistingDirectory(const QString&, const QString&) override { return {}; }
    QStringList AskOpenFileNames(const QString&, const QString&, const QString&) override { return {}; }

private:
    TDialogService* previous_ = nullptr;
};

// A value as the reader hands it back for the tag.
ParamVariant val(uint16_t tag, double x)
{
    // The tag picks the type. Tags 2–5 are int16, uint16, int32 and uint32, truncated toward zero,
    // so val(4, -120) is Int32 -120. Any other tag (6 in these tests) is rounded through float
    // first, because the file keeps 4-byte floats: val(6, 0.001) gives double(float(0.001)), not
    // 0.001.
    switch (tag) {
    case 2:
        return ParamVariant::fromInt16(int16_t(x));
    case 3:
        return ParamVariant::fromUInt16(uint16_t(x));
    case 4:
        return ParamVariant::fromInt32(int32_t(x));
    case 5:
        return ParamVariant::fromUInt32(uint32_t(x));
    default:
        return ParamVariant::fromDouble(double(float(x)));
    }
}

// An array of Single elements, the form these tests give tag-16 parameters.
ParamVariant floatArray(std::initializer_list<float> v)
{
    QVector<ParamVariant> e;
    for (float f : v)
        e.append(ParamVariant::fromSingle(f));
    return ParamVariant::fromArray(ParamVariant::Type::Single, e);
}

ParamVariant str(const QByteArray& s)
{
    return ParamVariant::fromString(s);
}

// Builds trees of stand-in blocks shaped as the reader builds them.
class Builder
{
public:
    // Keeps a reference only, so the tree must outlive the Builder.
    explicit Builder(TTreeNodes& t) : t_(t) {}

    TTreeNode* add(TTreeNode* parent, int typNr, int inst, int task, TKeptParams params = {})
    {
        // The second argument false asks for a tree block, not a sub-function (makeSub passes
        // true). Params are set only when the created block is a TKeptParamsBlock; for any other
        // block the given parameters are dropped.
        auto obj = CreateFuncObj(typNr, false, inst);
        obj->Instanz = inst;
        obj->TaskID = task;
        if (auto* p = dynamic_cast<TKeptParamsBlock*>(obj.get()))
            p->Params = params;
        const QByteArray caption = obj->TypText;
        // With a parent the block becomes that node's last child, otherwise a new top-level node;
        // the caption is the block's TypText.
        return parent ? t_.AddChildObject(parent, caption, std::move(obj))
                      : t_.AddObject(nullptr, caption, std::move(obj));
    }

    // The station with the blocks it creates, as the reader creates them.
    TTreeNode* station(int dt, TKeptParams params = {})
    {
        // The station is always function 1, instance 1, task 0, and is added before its fixed
        // blocks, so it stays the first node.
        TTreeNode* s = add(nullptr, 1, 1, 0, params);
        // The creator argument and the instance are separate: ports pass 1 or 2 as the argument
        // (COM1 and COM2 captions), list nodes pass their kind, and all of them get top-level
        // nodes after the station.
        auto fixed = [&](int typNr, int arg, int inst) {
            auto obj = CreateFuncObj(typNr, false, arg);
            obj->Instanz = inst;
            const QByteArray caption = obj->TypText;
            return t_.AddObject(nullptr, caption, std::move(obj));
        };
        // Family 25 gets two ports and 27 one port. Every other family gets one list node per
        // IPListerKinds entry and block 229 instead. Blocks 3 and 11 follow in every family;
        // StationOnlyGivesTheStationWithItsBlocks checks this order.
        if (dt == 25) {
            fixed(2, 1, 1);
            fixed(2, 2, 2);
        } else if (dt == 27) {
            fixed(2, 1, 1);
        } else {
            // Each list node is remembered by kind so that later blocks can be hung beneath it
            // (b.lists[226] and so on).
            for (int kind : IPListerKinds)
                lists[kind] = fixed(0, kind, 1);
            fixed(229, 0, 1);
        }
        fixed(3, 0, 1);
        fixed(11, 0, 1);
        return s;
    }

    // Looks the node up by function and instance number. The result is nullptr when no node
    // matches or the block is not a T, and callers dereference it directly, so the block must
    // exist.
    template <class T = TPlaceholderFunc> T* block(int typNr, int inst)
    {
        TTreeNode* n = SuchNodeTyp(t_, typNr, inst);
        return n ? dynamic_cast<T*>(n->Data()) : nullptr;
    }

    std::map<int, TTreeNode*> lists;

private:
    TTreeNodes& t_;
};

// Puts a new sub-function block into the global slot for funcNr and inst. Any block already there
// is destroyed through the unique_ptr. T must be the type the registered creator makes for funcNr
// with the sub flag set, because the cast result is used unchecked.
template <class T> T* makeSub(int funcNr, int inst, int task, TKeptParams params)
{
    std::unique_ptr<TFuncObj>* slot = SysKomSubFuncSlot(funcNr, inst);
    *slot = CreateFuncObj(funcNr, true, inst);
    (*slot)->Instanz = inst;
    (*slot)->TaskID = task;
    auto* p = dynamic_cast<T*>(slot->get());
    p->Params = params;
    return p;
}

class ConfigReader : public ::testing::Test
{
protected:
    // Block 3 must be a TKeptAlarmFunc; the tests cast to it and read its address and group
    // records.
    void SetUp() override { RegisterKeptAlarmFunc(); }
    void TearDown() override { tree.Clear(); }
    // ResetConfigFileState also clears the registered creators, so the alarm creator has to be
    // registered again afterwards or block 3 would change type.
    static void clearAll()
    {
        ResetConfigFileState();
        RegisterKeptAlarmFunc();
    }
    // A family whose station, channel and core blocks are the real ones.
    static void selectWithRealBlocks(int dt)
    {
        clearAll();
        SelectFamily(dt);
        RegisterCoreFuncCreators();
        RegisterStationChannelFuncCreators();
    }
    // Reads into a fresh tree (the sub-function tables cleared as the main window does).
    TConfigReadResult read(const QByteArray& bytes, bool pagesShown = false)
    {
        tree.Clear();
        FreeSysKomSubFuncs();
        ClearX31AddRufNrLists();
        return ReadConfigBinData(tree, bytes, pagesShown);
    }

    // Reused by every read() of a test; TearDown clears it.
    TTreeNodes tree;
};

// A file of the selected family: the station (with the given parameters) and
// one more function whose parameter 2 points to `pointer`.
QByteArray stationFile(TKeptParams stationParams)
{
    // Builds only the station and its fixed blocks for the current family and returns the written
    // bytes. The station's parameters become the directory entries that follow the station's own
    // entry, so entry 1 is its first parameter.
    TTreeNodes t;
    Builder b(t);
    b.station(ConfigBinFamily::current().deviceType, stationParams);
    Writer w;
    QByteArray f = w.write(t);
    t.Clear();
    return f;
}

void setParamPointer(QByteArray& f, int entry, int32_t pointer)
{
    // Entry i starts at 256 + 12·i and its pointer at +8, written low byte first: entry 1 puts the
    // pointer into bytes 276–279.
    const int o = 256 + 12 * entry + 8;
    for (int i = 0; i < 4; ++i)
        f[o + i] = char((uint32_t(pointer) >> (8 * i)) & 0xFF);
}

// Reads back the same four bytes; tests for families 27 and 28 use the result directly as an index
// into the file.
int32_t paramPointer(const QByteArray& f, int entry)
{
    const int o = 256 + 12 * entry + 8;
    return int32_t(uint32_t(uint8_t(f[o])) | uint32_t(uint8_t(f[o + 1])) << 8 |
                   uint32_t(uint8_t(f[o + 2])) << 16 | uint32_t(uint8_t(f[o + 3])) << 24);
}

// A copy of a file with a few of the changes damaged storage or an attacker
// makes in the header and in the directory's first `entries` entries.
QByteArray mutated(const QByteArray& file, int entries, QRandomGenerator& rng)
{
    // Pointers are written as pointerBase plus an offset below the file size, so moved pointers
    // land inside the file in the family's own addressing.
    const uint32_t base = ConfigBinFamily::current().pointerBase;
    auto put32 = [](QByteArray& g, int at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            g[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    QByteArray g = file;
    // Between one and six changes per copy, each in one of the first `entries` directory entries
    // or, for kind 0, at any byte. The caller must pass an entry count that lies within the file.
    const int changes = 1 + int(rng.bounded(6));
    for (int i = 0; i < changes; ++i) {
        const int entry = 256 + 12 * int(rng.bounded(entries));
        switch (rng.bounded(4)) {
        case 0: // any byte
            g[int(rng.bounded(int(g.size())))] = char(rng.bounded(256));
            break;
        case 1: // a value pointer to anywhere in the file
            put32(g, entry + 8, base + rng.bounded(uint32_t(g.size())));
            break;
        case 2: // a parameter number the block may not know
            // The low byte takes values 2–61. The high byte stays 0 in seven of eight cases, so
            // most numbers are small ones that blocks might know.
            g[entry + 6] = char(2 + rng.bounded(60));
            g[entry + 7] = char(rng.bounded(8) ? 0 : rng.bounded(256));
            break;
        default: // a function or instance number of another block
            // Byte 0 or byte 1 of the entry, the function or the instance number.
            g[entry + int(rng.bounded(2))] = char(rng.bounded(256));
            break;
        }
    }
    // One copy in ten is also cut to a random length below its size, possibly to nothing.
    if (rng.bounded(10) == 0)
        g.truncate(int(rng.bounded(int(g.size()))));
    return g;
}

// Builds the test configuration of one family into t.
void buildFamilyConfig(int dt, TTreeNodes& t)
{
    Builder b(t);
    // Three station parameters covering a string (tag 10), an int32 (tag 4) and a float (tag 6).
    b.station(dt, {kept(2, 10, str("Station Nord")), kept(3, 4, val(4, -120)), kept(4, 6, val(6, 1.25))});
    // Families 25 and 27 keep ports with sub-functions and X.31 numbers; family 28 hangs its
    // blocks under the list nodes instead.
    if (dt != 28) {
        b.block<TPlaceholderSysKomFunc>(2, 1)->Params = {kept(2, 3, val(3, 5)),
                                                         kept(3, 10, str(QByteArray(300, 'p')))};
        makeSub<TPlaceholderFunc>(6, 1, 9, {kept(2, 4, val(4, 17))});
        makeSub<TPlaceholderFunc>(8, 1, 9, {kept(2, 10, str("+4912345"))});
        // Two X.31 records for COM1, instances 3 and 4, each setting a different optional field.
        STTX31AddRufNrCom1.append(
            STTX31AddRufNrRec{.InstanzNr = 3, .ComNr = 1, .RufNr = "111", .Wahlpause = 9});
        STTX31AddRufNrCom1.append(
            STTX31AddRufNrRec{.InstanzNr = 4, .ComNr = 1, .RufNr = "222", .ChanToSend = "00010002"});
        makeSub<TPlaceholderFunc>(15, 1, 9, {kept(2, 10, str("apn.example"))});
        // The flags the reader sets from the sub-functions present.
        auto* com1 = b.block<TPlaceholderSysKomFunc>(2, 1);
        com1->QivonelAktiv = true;
        com1->STTDataModeAktiv = 1;
        // Family 25 only: COM2 as SDI slave, the second-subtype flag and a sub-function 7 on
        // instance 2 with task 11. Test 324 expects the reader to restore the flag.
        if (dt == 25) {
            b.block<TPlaceholderSysKomFunc>(2, 2)->SDISlaveAktiv = true;
            Subtype0252Flag = true;
            b.block<TPlaceholderSysKomFunc>(2, 2)->Params = {kept(2, 3, val(3, 2))};
            makeSub<TPlaceholderFunc>(7, 2, 11, {kept(2, 2, val(2, -3))});
        }
    } else {
        b.add(b.lists[226], 226, 1, 7, {kept(2, 10, str("ETH")), kept(3, 4, val(4, 2))});
        b.add(b.lists[226], 226, 2, 7, {kept(2, 10, str("COM1"))});
        b.add(b.lists[14], 14, 1, 8, {kept(2, 10, str("Transfer"))});
        // 4000000000 lies above the int32 range, so the uint32 tag 5 must keep it unsigned.
        b.add(b.lists[14], 6, 1, 8, {kept(2, 5, val(5, 4000000000.0))});
        b.add(b.lists[14], 8, 1, 8, {kept(2, 10, str("SMS"))});
        b.add(b.lists[233], 233, 1, 7, {});
        // Block 229 was created by station(); only its task and parameters are changed here.
        b.block(229, 1)->TaskID = 12;
        b.block(229, 1)->Params = {kept(2, 4, val(4, 1))};
    }
    auto* alarm = b.block<TKeptAlarmFunc>(3, 1);
    // Two address records, the second with 11 as its first field in family 25 and 9 otherwise, and
    // one group whose second value is a 2-byte string of control bytes.
    alarm->Adressen = {{9, {kept(2, 10, str("Meier")), kept(3, 3, val(3, 0))}},
                       {dt == 25 ? 11 : 9, {kept(2, 10, str("Zentrale"))}}};
    alarm->Gruppen = {{9, {kept(2, 10, str("Alle")), kept(3, 10, str(QByteArray("\x01\x02", 2)))}}};
    b.block(11, 1)->Params = {kept(2, 4, val(4, 1))};

    // Two channels of function 16 with their modules as children, covering float and int16 arrays,
    // negative values and an all-ones uint32 array.
    TTreeNode* k1 = b.add(nullptr, 16, 1, 0, {kept(2, 10, str("0001")), kept(3, 10, str("Pegel"))});
    b.add(k1, 32, 1, 1, {kept(2, 4, val(4, 900))});
    b.add(k1, 49, 1, 2,
          {kept(2, 16, floatArray({0.5f, 1.5f, -999999.0f, 7.0f})), kept(3, 12, [] {
               QVector<ParamVariant> e{ParamVariant::fromInt16(-1), ParamVariant::fromInt16(300)};
               return ParamVariant::fromArray(ParamVariant::Type::Int16, e);
           }())});
    b.add(k1, 161, 1, 3, {kept(2, 6, val(6, 0.001)), kept(3, 6, val(6, -2.5))});
    TTreeNode* k2 = b.add(nullptr, 16, 2, 0, {kept(2, 10, str("0002"))});
    b.add(k2, 32, 2, 1, {kept(2, 4, val(4, 60))});
    b.add(k2, 163, 1, 3, {kept(2, 4, val(4, 3600)), kept(3, 15, [] {
                              QVector<ParamVariant> e{ParamVariant::fromUInt32(0xFFFFFFFFu)};
                              return ParamVariant::fromArray(ParamVariant::Type::UInt32, e);
                          }())});
}

} // namespace

// For each family: build, dump, write, read back with every message answered, then compare the
// dumps and write again.
TEST_F(ConfigReader, EachFamilySurvivesWritingAndReading)
{
    for (int dt : {25, 27, 28}) {
        SCOPED_TRACE(dt);
        clearAll();
        SelectFamily(dt);
        TTreeNodes original;
        buildFamilyConfig(dt, original);
        const QString before = dump(original);
        Writer w;
        const QByteArray file = w.write(original);
        ASSERT_FALSE(file.isEmpty());
        // Taken after building, because buildFamilyConfig sets the flag for family 25; the reader
        // has to end with the same value.
        const bool second = Subtype0252Flag;
        original.Clear();

        AcceptingDialogs dialogs;
        // read() first empties the sub-function slots and the X.31 list filled while building, so
        // whatever the dump shows of them afterwards comes from the file.
        const TConfigReadResult r = read(file);
        EXPECT_TRUE(r.ok);
        // The header times the tests expect in every file the Writer produces.
        EXPECT_EQ(r.ZeitLastConfig, 1000);
        EXPECT_EQ(r.ZeitLastParam, 2000);
        EXPECT_TRUE(dialogs.Texts.isEmpty()) << dialogs.Texts.join("\n").toStdString();
        EXPECT_EQ(Subtype0252Flag, second);
        EXPECT_EQ(dump(tree).toStdString(), before.toStdString());

        // Written again, the file is the same byte for byte.
        Writer again;
        // Compared as hex strings so that a difference prints readable bytes.
        EXPECT_EQ(again.write(tree).toHex().toStdString(), file.toHex().toStdString());
    }
}

TEST_F(ConfigReader, StationOnlyGivesTheStationWithItsBlocks)
{
    struct Case
    {
        int dt;
        QStringList captions;
    };
    const std::vector<Case> cases = {
        {25, {"Function 1", "Function 2 COM1", "Function 2 COM2", "Function 3", "Function 11"}},
        {27, {"Function 1", "Function 2 COM1", "Function 3", "Function 11"}},
        {28,
         {"Function 1", "Function 0", "Function 0", "Function 0", "Function 0", "Function 0", "Function 0",
          "Function 0", "Function 229", "Function 3", "Function 11"}},
    };
    for (const Case& c : cases) {
        clearAll();
        // Passing true also sets the second-subtype flag of families 27 and 28.
        SelectFamily(c.dt, true);
        const QByteArray f = stationFile({});
        const TConfigReadResult r = read(f);
        EXPECT_TRUE(r.ok) << c.dt;
        QStringList captions;
        for (TTreeNode* n = tree.GetFirstNode(); n; n = n->GetNext()) {
            captions << QString::fromLatin1(n->Text());
            // The reader puts every fixed block at top level, not under the station.
            EXPECT_EQ(n->Level(), 0);
        }
        EXPECT_EQ(captions, c.captions) << c.dt;
        // For 27 and 28 the flag must stay false after reading, although their second-subtype
        // flags were set.
        EXPECT_EQ(Subtype0252Flag, c.dt == 25) << "set by the second serial port only";
        // After reading, the first node is the selected one.
        EXPECT_EQ(tree.Selected(), tree.GetFirstNode());
    }
}

TEST_F(ConfigReader, EveryFunctionNumberLandsWhereItBelongs)
{
    // Where the block of each function number goes, per family, and that its
    // parameter 2 reaches it there.
    auto channelModule = [](int f) {
        // The function numbers the test expects to be hung under a channel.
        return f == 17 || f == 32 || f == 33 || (f >= 48 && f <= 57) || (f >= 81 && f <= 83) ||
               (f >= 96 && f <= 102) || (f >= 112 && f <= 117) || (f >= 128 && f <= 132) ||
               (f >= 144 && f <= 147) || (f >= 160 && f <= 177);
    };
    // The place each function number must end up in, per family. Strings name a new top-level
    // node, a fixed block the station created, a list node by kind, a channel, a sub-function
    // slot, an X.31 record, an alarm record or nowhere.
    auto expected = [&](int f, int inst, int dt) -> QString {
        const bool ip = dt == 28;
        if (f == 3 || f == 4)
            return "alarm";
        if (f == 2)
            return ip ? "none" : "fixed"; // the port block the station created
        if (f == 11)
            return "fixed";
        if (f == 229)
            return ip ? "fixed" : "none";
        if (f == 6 || f == 10 || f == 12)
            return ip ? "list 14" : "sub";
        if (f == 7 || f == 9 || f == 15)
            return "sub";
        // Function 8 in families 25 and 27: instances 1–2 are sub-functions, 3–12 X.31 records,
        // and from 13 on nothing is kept.
        if (f == 8)
            return ip ? "list 14" : inst <= 2 ? "sub" : inst <= 12 ? "x31" : "none";
        if (f == 14)
            return ip ? "list 14" : "top"; // no list node to hang on
        if (f == 16)
            return "top";
        if (channelModule(f))
            return "channel";
        if ((f >= 224 && f <= 228) || f == 233)
            return ip ? QString("list %1").arg(f) : "none";
        if (f >= 230 && f <= 232)
            return ip ? "list 14" : "none";
        return "none";
    };
    // An int32 value that no other element of the probe file carries, so finding it proves
    // parameter 2 arrived.
    const ParamVariant mark = ParamVariant::fromInt32(4242);
    auto gotMark = [&](const TKeptParams& p) {
        return p.size() == 1 && p[0].ParamNr == 2 && p[0].Value == mark;
    };
    // The station and one channel (instance 9) every probe file starts with.
    auto stationAndChannel = [](ConfigBinEncoder& enc) {
        // Each element gets a parameter 1 of tag 3 before anything else is written for it.
        enc.KonfigElement = {1, 1, -1, 0, -1};
        enc.WriteParam(1, 3, ParamVariant(1));
        enc.KonfigElement = {16, 9, -1, 0, -1};
        enc.WriteParam(1, 3, ParamVariant(1));
    };
    for (int dt : {25, 27, 28}) {
        struct Probe
        {
            int f, inst;
        };
        // The station with its own blocks and one channel.
        int baseline = 0;
        {
            clearAll();
            SelectFamily(dt);
            ConfigBinEncoder enc;
            stationAndChannel(enc);
            // The node count without a probe. A parentless probe node counts as new only when the
            // tree has grown beyond it; otherwise it is the fixed block the station made.
            ASSERT_TRUE(read(enc.Assemble(ConfigBinFamily::current(), 0, 0, "1")).ok);
            baseline = tree.Count();
        }
        std::vector<Probe> probes;
        // Every function number from 2 to 254 as instance 1, plus 8/3 and 8/13 to reach the X.31
        // range and the range beyond it.
        for (int f = 2; f <= 254; ++f)
            probes.push_back({f, 1});
        probes.push_back({8, 3});
        probes.push_back({8, 13});
        for (const Probe& p : probes) {
            clearAll();
            SelectFamily(dt);
            ConfigBinEncoder enc;
            stationAndChannel(enc);
            enc.KonfigElement = {uint8_t(p.f), uint8_t(p.inst), -1, 0, -1};
            enc.WriteParam(1, 3, ParamVariant(9));
            enc.WriteParam(2, 4, mark);
            read(enc.Assemble(ConfigBinFamily::current(), 0, 0, "1"));

            QString got = "none";
            TTreeNode* node = nullptr;
            // Keeps the last node matching function and instance, so a fixed block and a new node
            // of the same number resolve to the later one.
            for (TTreeNode* n = tree.GetFirstNode(); n; n = n->GetNext())
                if (n->Data() && n->Data()->TypNr == p.f && n->Data()->Instanz == p.inst)
                    node = n;
            // Block 3, instance 1 exists in every family's station, so the lookup is not checked.
            auto* alarm = dynamic_cast<TKeptAlarmFunc*>(SuchNodeTyp(tree, 3, 1)->Data());
            auto* placeholder = node ? dynamic_cast<TKeptParamsBlock*>(node->Data()) : nullptr;
            std::unique_ptr<TFuncObj>* slot = SysKomSubFuncSlot(p.f, p.inst);
            if (placeholder && gotMark(placeholder->Params)) {
                TTreeNode* parent = node->Parent();
                // Example: function 11 fills the fixed block the station made, the count stays at
                // baseline and the result is "fixed"; function 16 adds a node and gives "top".
                if (!parent)
                    got = tree.Count() > baseline ? "top" : "fixed";
                else if (parent->Data() && parent->Data()->TypNr == TypLister) {
                    // The list nodes stand in the order of their kinds.
                    int i = 0;
                    // Counts the list nodes among the top-level siblings before the parent, which
                    // is the parent's index into IPListerKinds.
                    for (TTreeNode* l = tree.GetFirstNode(); l && l != parent; l = l->getNextSibling())
                        i += l->Data() && l->Data()->TypNr == TypLister;
                    got = QString("list %1").arg(IPListerKinds[i]);
                } else if (parent->Data() && parent->Data()->TypNr == 16 && parent->Data()->Instanz == 9)
                    got = "channel";
                else
                    got = "elsewhere";
            } else if (slot && *slot) {
                auto* sub = dynamic_cast<TKeptParamsBlock*>(slot->get());
                got = sub && gotMark(sub->Params) && (*slot)->Instanz == p.inst ? "sub" : "sub without value";
            } else if (!STTX31AddRufNrCom1.isEmpty()) {
                // For X.31 the test expects exactly one record, with the probe's instance and
                // parameter 2's value stored in ComNr.
                got = STTX31AddRufNrCom1.size() == 1 && STTX31AddRufNrCom1[0].InstanzNr == p.inst &&
                              STTX31AddRufNrCom1[0].ComNr == mark.toInt32()
                          ? "x31"
                          : "x31 without value";
            } else if (!alarm->Adressen.isEmpty() || !alarm->Gruppen.isEmpty()) {
                // Function 3 records are looked for among the addresses and function 4 records
                // among the groups.
                const auto& records = p.f == 3 ? alarm->Adressen : alarm->Gruppen;
                got = records.size() == 1 && gotMark(records[0].Params) ? "alarm" : "alarm elsewhere";
            }
            EXPECT_EQ(got, expected(p.f, p.inst, dt))
                << "family " << dt << " function " << p.f << " instance " << p.inst;
        }
    }
}

TEST_F(ConfigReader, PointerRules)
{
    struct Case
    {
        int dt;
        bool service;
        int32_t pointer;
        bool accepted;
    };
    // The value sits at offset 0x400 (type 25: at its file pointer 0x800400);
    // the file is large enough for the farthest pointer tried.
    const std::vector<Case> cases = {
        {27, false, 0x8000, false},   {27, false, 0x7FFF, true},  {27, false, 256, false},
        {28, false, 0x800400, false}, {28, true, 0x800400, true}, {28, false, 0x1FFFF, true},
        {28, false, 0x20000, false},  {28, true, 0x807FFF, true}, {28, true, 0x808000, false},
        {25, false, 0x800400, true},  {25, false, 0x400, false},  {25, false, -1, false},
    };
    for (const Case& c : cases) {
        clearAll();
        SelectFamily(c.dt);
        ServiceMode = c.service;
        QByteArray f = stationFile({kept(2, 4, val(4, 77))});
        // The file offset the family maps the pointer to, where the value is placed in the
        // accepted cases.
        const qint64 valueAt = ConfigBinPointerOffset(c.dt, c.service, c.pointer);
        // The six bytes that must come back as the tag-4 value 77 the station's parameter 2 was
        // written with.
        const QByteArray value = QByteArray::fromHex("04004d000000");
        // Padding up to 0x20010 bytes keeps the farthest accepted pointer, 0x1FFFF, inside the
        // file, so a rejection can only come from the range rule.
        if (f.size() < 0x20010)
            f.append(QByteArray(0x20010 - f.size(), char(0xFF)));
        if (c.accepted)
            f.replace(int(valueAt), 6, value);
        // Entry 1 is the station's parameter 2, the only parameter written.
        setParamPointer(f, 1, c.pointer);
        TQueuedDialogService dialogs;
        // A rejected pointer must raise exactly one error message, which is answered OK.
        if (!c.accepted)
            dialogs.MessageAnswers.enqueue(mrOk);
        read(f);
        auto* station = dynamic_cast<TPlaceholderFunc*>(tree.GetFirstNode()->Data());
        const QString name =
            QString("type %1 service %2 pointer %3").arg(c.dt).arg(c.service).arg(c.pointer, 0, 16);
        if (c.accepted) {
            ASSERT_EQ(station->Params.size(), 1) << name.toStdString();
            EXPECT_EQ(station->Params[0].Value.toInt32(), 77) << name.toStdString();
            EXPECT_TRUE(dialogs.Messages.isEmpty()) << name.toStdString();
        } else {
            EXPECT_TRUE(station->Params.isEmpty()) << name.toStdString();
            ASSERT_EQ(dialogs.Messages.size(), 1) << name.toStdString();
            EXPECT_EQ(dialogs.Messages[0].Text,
                      "Parameter pointer size exceeded!\n(Function 1 Instanz 1 Parameter 2)");
            EXPECT_EQ(dialogs.Messages[0].Kind, mtError);
        }
    }
}

TEST_F(ConfigReader, ValuesArriveAsTheBlocksExpectThem)
{
    SelectFamily(27);
    // 600 bytes in three runs, longer than 255 so a long string is handed over whole.
    const QByteArray long600 = QByteArray(250, 'a') + QByteArray(250, 'b') + QByteArray(100, 'c');
    const QByteArray f =
        stationFile({kept(2, 10, str(long600)), kept(3, 16, floatArray({1, 2, -999999.0f, 4, 5})),
                     kept(4, 20, str("AB")), kept(5, 6, ParamVariant(0.1)), kept(6, 2, ParamVariant(-2)),
                     kept(7, 5, ParamVariant::fromUInt32(3000000000u))});
    // A block that records what it was handed.
    struct Seen
    {
        uint16_t nr;
        ParamVariant scalar, array;
    };
    // Static, so the local Recorder class can reach it without a capture; cleared because a static
    // survives between runs.
    static std::vector<Seen> seen;
    seen.clear();
    struct Recorder : TFuncObj
    {
        Recorder() { TypNr = 1; }
        void ReadParams(const TReadParam& p) override { seen.push_back({p.Nr, p.Value, p.Array}); }
    };
    // Replaces the function-1 creator, so the station read from the file is a Recorder.
    RegisterFuncCreator(1, false, [](int) { return std::make_unique<Recorder>(); });
    ASSERT_TRUE(read(f).ok);
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0].scalar, ParamVariant::fromString(long600));
    // The array written as {1, 2, -999999, 4, 5} arrives as {1, 2}: the reader stops at -999999.
    EXPECT_EQ(seen[1].array, floatArray({1, 2}));
    EXPECT_TRUE(seen[1].scalar.isEmpty()) << "no stale scalar beside an array";
    // A tag-20 string arrives one byte longer, with a trailing zero byte.
    EXPECT_EQ(seen[2].scalar, ParamVariant::fromString(QByteArray("AB\0", 3)));
    EXPECT_EQ(seen[3].scalar.type(), ParamVariant::Type::Double);
    // A tag-6 value arrives as a double equal to float(0.1), not to 0.1.
    EXPECT_EQ(seen[3].scalar.toDouble(), double(0.1f));
    EXPECT_EQ(seen[4].scalar, ParamVariant::fromInt16(-2));
    EXPECT_EQ(seen[5].scalar, ParamVariant::fromUInt32(3000000000u));
    EXPECT_TRUE(seen[5].array.isEmpty()) << "no stale array beside a scalar";
}

TEST_F(ConfigReader, ConversionErrorInABlockIsReportedAndTheWalkGoesOn)
{
    SelectFamily(28);
    struct Strict : TFuncObj
    {
        Strict() { TypNr = 1; }
        int32_t a = 0, b = 0;
        void ReadParams(const TReadParam& p) override
        {
            // toInt32 on parameter 2, a string, is the conversion the reader must report;
            // parameter 3 is still read after it.
            if (p.Nr == 2)
                a = p.Value.toInt32();
            if (p.Nr == 3)
                b = p.Value.toInt32();
        }
    };
    const QByteArray f = stationFile({kept(2, 10, str("kein Wert")), kept(3, 4, ParamVariant(42))});
    RegisterFuncCreator(1, false, [](int) { return std::make_unique<Strict>(); });
    TQueuedDialogService dialogs;
    // One OK answer queued for the single type-conflict message expected.
    dialogs.MessageAnswers.enqueue(mrOk);
    EXPECT_TRUE(read(f).ok);
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(
        dialogs.Messages[0].Text,
        "Older configuration version! Parameter type conflict ocurred!\n(Function 1 Instanz 1 Parameter 2)");
    // Parameter 3 was still handed over after the failed conversion, so the walk went on.
    EXPECT_EQ(dynamic_cast<Strict*>(tree.GetFirstNode()->Data())->b, 42);
}

TEST_F(ConfigReader, EmptyEntryIsSkippedAndUnknownTagAbortsTheWalk)
{
    SelectFamily(27);
    TTreeNodes t;
    Builder b(t);
    b.station(27, {kept(2, 4, ParamVariant(1))});
    TTreeNode* k = b.add(nullptr, 16, 1, 0, {kept(2, 4, ParamVariant(2)), kept(3, 4, ParamVariant(3))});
    b.add(k, 161, 1, 3, {kept(2, 4, ParamVariant(4))});
    Writer w;
    QByteArray f = w.write(t);
    t.Clear();
    // Entries: 0 station, 1 its parameter 2, 2 port, 3 alarm? (none), ... find the channel's parameter 2.
    int chanParam2 = -1;
    // The function-16 entry whose parameter number is 2; the first ten entries are enough for this
    // small file.
    for (int i = 0; i < 10; ++i)
        if (uint8_t(f[256 + 12 * i]) == 16 && uint8_t(f[256 + 12 * i + 6]) == 2)
            chanParam2 = i;
    ASSERT_GE(chanParam2, 0);
    {
        QByteArray g = f;
        // A zero function number makes the entry empty. The reader skips it and still reads the
        // channel's parameter 3 and the module below.
        g[256 + 12 * chanParam2] = 0; // empty entry
        ASSERT_TRUE(read(g).ok);
        auto* chan = dynamic_cast<TPlaceholderFunc*>(SuchNodeTyp(tree, 16, 1)->Data());
        EXPECT_EQ(paramsText(chan->Params), "3/4=" + valueText(val(4, 3)));
        EXPECT_EQ(paramsText(dynamic_cast<TPlaceholderFunc*>(SuchNodeTyp(tree, 161, 1)->Data())->Params),
                  "2/4=" + valueText(val(4, 4)));
    }
    for (bool service : {false, true}) {
        QByteArray g = f;
        const int at = paramPointer(g, chanParam2);
        // Overwrites the first byte of the record the pointer leads to, the low byte of its tag.
        g[at] = 7; // tag 7 does not exist
        ServiceMode = service;
        TQueuedDialogService dialogs;
        // Only service mode reports the fault, so the queued answer is needed only there.
        if (service)
            dialogs.MessageAnswers.enqueue(mrOk);
        const TConfigReadResult r = read(g);
        EXPECT_FALSE(r.ok);
        // What was read before stays; nothing after the faulty record is read.
        EXPECT_NE(SuchNodeTyp(tree, 16, 1), nullptr);
        // The walk stops at the bad record, so the module that follows it in the file is never
        // created.
        EXPECT_EQ(SuchNodeTyp(tree, 161, 1), nullptr);
        if (service) {
            ASSERT_EQ(dialogs.Messages.size(), 1);
            // ParAdr is the record's pointer printed in decimal, ParTyp the unknown tag.
            EXPECT_EQ(dialogs.Messages[0].Text.toStdString(),
                      QString("Error in configuration!  Func:16 / Inst:1 / Param:2 / ParAdr:%1 / ParTyp:7")
                          .arg(at)
                          .toStdString());
        }
    }
}

TEST_F(ConfigReader, SecondGprsCopyOfCom2AndThePortFlags)
{
    SelectFamily(25, true);
    TTreeNodes t;
    Builder b(t);
    b.station(25);
    // Sub-function 15 must be a TKeptGPRSFunc here so that Params34 can be checked after reading.
    RegisterKeptGPRSFunc();
    auto* g2 = makeSub<TKeptGPRSFunc>(15, 2, 11, {kept(2, 10, str("apn2"))});
    // Written as a second set of parameters of the GPRS function of instance 2; the COM2 flag on
    // the next line goes with it.
    g2->Params34 = {kept(2, 10, str("redundant"))};
    b.block<TPlaceholderSysKomFunc>(2, 2)->STTGPRSFTP2RedundantSrv = 1;
    // Sub-functions 12, 10, 8 and 15 of instance 1 are present only for the COM1 flags the reader
    // derives from them.
    makeSub<TPlaceholderFunc>(12, 1, 9, {kept(2, 4, ParamVariant(1))});
    makeSub<TPlaceholderFunc>(10, 1, 9, {kept(2, 4, ParamVariant(1))});
    makeSub<TPlaceholderFunc>(8, 1, 9, {kept(2, 4, ParamVariant(1))});
    makeSub<TPlaceholderFunc>(15, 1, 9, {kept(2, 4, ParamVariant(1))});
    Writer w;
    const QByteArray f = w.write(t);
    t.Clear();
    ASSERT_TRUE(read(f).ok);
    auto* gprs2 = dynamic_cast<TKeptGPRSFunc*>(SysKomSubFuncs[SysKomSTTGPRS][2].get());
    ASSERT_NE(gprs2, nullptr);
    EXPECT_EQ(paramsText(gprs2->Params34), "2/10=" + valueText(str("redundant")))
        << "the copy goes to the GPRS function of its port";
    EXPECT_EQ(paramsText(gprs2->Params), "2/10=" + valueText(str("apn2")));

    auto* com1 = dynamic_cast<TPlaceholderSysKomFunc*>(SuchNodeTyp(tree, 2, 1)->Data());
    auto* com2 = dynamic_cast<TPlaceholderSysKomFunc*>(SuchNodeTyp(tree, 2, 2)->Data());
    // The COM1 and COM2 flags the reader derives from which sub-functions were present.
    EXPECT_TRUE(com1->InmarsatAktiv);
    EXPECT_TRUE(com1->OrbcomAktiv);
    EXPECT_FALSE(com1->QivonelAktiv);
    EXPECT_EQ(com1->STTDataModeAktiv, 1) << "data transmission wins over GPRS";
    EXPECT_EQ(com2->STTDataModeAktiv, 4);
    EXPECT_FALSE(com2->InmarsatAktiv);
}

TEST_F(ConfigReader, TelemetrySubFunctionSwitchesToFrench)
{
    SelectFamily(27);
    // The test expects the reader to raise the offset to 20000 when it meets sub-function 9 with
    // its string value.
    LanguageOffset = 10000;
    TTreeNodes t;
    Builder b(t);
    b.station(27);
    makeSub<TPlaceholderFunc>(9, 1, 9, {kept(2, 10, str("VRQ"))});
    Writer w;
    const QByteArray f = w.write(t);
    t.Clear();
    const TConfigReadResult r = read(f);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.vrqRead);
    EXPECT_EQ(LanguageOffset, 20000);
    EXPECT_TRUE(dynamic_cast<TPlaceholderSysKomFunc*>(SuchNodeTyp(tree, 2, 1)->Data())->VRQAktiv);
}

TEST_F(ConfigReader, PagesAreWalkedOnceAfterReading)
{
    SelectFamily(28);
    TTreeNodes t;
    buildFamilyConfig(28, t);
    Writer w;
    const QByteArray f = w.write(t);
    t.Clear();
    tree.Clear();
    FreeSysKomSubFuncs();
    QStringList selections;
    // Each selection is recorded with S for show-only and Q for quick redisplay, as set when it
    // happened.
    tree.OnChange = [&](TTreeNode* n) {
        selections << QString("%1%2:%3")
                          .arg(TreeOnlyShow ? "S" : "")
                          .arg(TreeQuickReDisp ? "Q" : "")
                          .arg(QString::fromLatin1(n->Text()));
    };
    // The page walk works on the global tree pointer, so it must point at this tree during the
    // read and be cleared afterwards.
    FuncTreeItems = &tree;
    ASSERT_TRUE(ReadConfigBinData(tree, f, true).ok);
    FuncTreeItems = nullptr;
    EXPECT_FALSE(TreeOnlyShow);
    EXPECT_FALSE(TreeQuickReDisp);
    // After the walk in show-only mode: the station-wide nodes with their pages,
    // the channels caption-only, the first node again, then the communication
    // nodes from the first list node up to the time synchronisation.
    QStringList expected{":Function 1"};
    // From the second node up to the first channel the pages are shown in full; from the first
    // channel on they are quick redisplays.
    TTreeNode* n = tree.GetFirstNode()->GetNext();
    for (; n && n->Data()->TypNr != 16; n = n->GetNext())
        expected << ":" + QString::fromLatin1(n->Text());
    for (; n; n = n->GetNext())
        expected << "Q:" + QString::fromLatin1(n->Text());
    expected << ":Function 1";
    // The second pass runs from the second node up to, not including, block 229; family 28 always
    // has that block.
    for (n = tree.GetFirstNode()->GetNext(); n->Data()->TypNr != 229; n = n->GetNext())
        expected << ":" + QString::fromLatin1(n->Text());
    expected << ":Function 1"; // the first node is selected last
    // Selections before the first unprefixed station selection belong to the show-only walk and
    // are left out.
    const int firstFull = int(selections.indexOf(":Function 1"));
    ASSERT_GE(firstFull, 0) << selections.join("|").toStdString();
    EXPECT_EQ(selections.mid(firstFull).join("|").toStdString(), expected.join("|").toStdString());
    EXPECT_TRUE(expected.contains("Q:Function 163"));
    EXPECT_EQ(tree.Selected(), tree.GetFirstNode());
}

TEST_F(ConfigReader, WindowTakesOverTimesAndLayoutBeforeThePagesAreShown)
{
    // The window's family layout refills page combo boxes and the station
    // page shows the header times: both must be in place before the pages
    // are shown and committed, also when the walk was cut short.
    for (bool damaged : {false, true}) {
        SCOPED_TRACE(damaged);
        clearAll();
        SelectFamily(27);
        TTreeNodes t;
        buildFamilyConfig(27, t);
        makeSub<TPlaceholderFunc>(9, 1, 9, {kept(2, 10, str("VRQ"))});
        Writer w;
        QByteArray f = w.write(t);
        t.Clear();
        if (damaged)
            f[paramPointer(f, 1)] = 7; // unknown tag in the station's first parameter
        QStringList events;
        // An S: prefix marks a selection made while the tree was in show-only mode.
        tree.OnChange = [&](TTreeNode* n) {
            events << QString("%1%2").arg(TreeOnlyShow ? "S:" : "").arg(QString::fromLatin1(n->Text()));
        };
        struct View : TConfigReadView
        {
            QStringList& events;
            // Returned by PagesShown, which the reader asks after AfterWalk.
            bool treeShown = true;  // what the window answers after the walk
            bool leaveTree = false; // the family layout leaves the tree during AfterWalk
            explicit View(QStringList& e) : events(e) {}
            void SetTreeOnlyShow(bool on) override { TreeOnlyShow = on; }
            void SetTreeQuickReDisp(bool on) override { TreeQuickReDisp = on; }
            // Records the result and global state at the moment the window takes over: the header
            // times, the language change and whether show-only mode was already ended.
            void AfterWalk(const TConfigReadResult& r) override
            {
                events << QString("after ok=%1 times=%2/%3 vrq=%4 language=%5 showOnly=%6")
                              .arg(r.ok)
                              .arg(r.ZeitLastConfig)
                              .arg(r.ZeitLastParam)
                              .arg(r.vrqRead)
                              .arg(LanguageOffset)
                              .arg(TreeOnlyShow);
                if (leaveTree)
                    treeShown = false;
            }
            bool PagesShown() override { return treeShown; }
        } view(events);
        FuncTreeItems = &tree;
        AcceptingDialogs dialogs;
        const int languageBefore = LanguageOffset;
        tree.Clear();
        FreeSysKomSubFuncs();
        const TConfigReadResult r = ReadConfigBinData(tree, f, true, &view);
        FuncTreeItems = nullptr;
        EXPECT_EQ(r.ok, !damaged);
        // Cut short at the station, the telemetry sub-function is never reached.
        const QString after = QString("after ok=%1 times=1000/2000 vrq=%2 language=%3 showOnly=0")
                                  .arg(!damaged)
                                  .arg(!damaged)
                                  .arg(damaged ? languageBefore : 20000);
        ASSERT_EQ(events.count(after), 1) << events.join("|").toStdString();
        const qsizetype at = events.indexOf(after);
        // Every selection before AfterWalk was made in show-only mode and none after it, so the
        // pages are committed only after the window took over.
        for (qsizetype i = 0; i < events.size(); ++i) {
            if (i != at) {
                EXPECT_EQ(events[i].startsWith("S:"), i < at) << events.join("|").toStdString();
            }
        }
        EXPECT_GT(events.size() - at, 3) << "the pages are shown after the window took over";

        // Without the page walk the window takes over just the same.
        events.clear();
        tree.Clear();
        FreeSysKomSubFuncs();
        view.treeShown = false;
        // pagesShown false and PagesShown() false: no walk, but AfterWalk must still come exactly
        // once.
        ReadConfigBinData(tree, f, false, &view);
        EXPECT_EQ(events.count(after), 1) << events.join("|").toStdString();

        // The layout left the tree for the basic-operation page: no page walk,
        // only the first node is selected at the end.
        view.treeShown = true;
        view.leaveTree = true;
        events.clear();
        tree.Clear();
        FreeSysKomSubFuncs();
        ReadConfigBinData(tree, f, true, &view);
        ASSERT_EQ(events.count(after), 1) << events.join("|").toStdString();
        // (Cut short at the station, the first node is still the selected one.)
        const QStringList rest = events.mid(events.indexOf(after) + 1);
        // Undamaged, only the station is selected after AfterWalk. Damaged, nothing follows
        // AfterWalk at all.
        EXPECT_EQ(rest, damaged ? QStringList{} : QStringList{"Function 1"}) << rest.join("|").toStdString();
    }
}

TEST_F(ConfigReader, ValuesOutsideTheFileAreRecordErrors)
{
    struct Case
    {
        const char* name;
        std::function<void(QByteArray& f, int at)> damage;
        int tag; // as the service-mode message names it
    };
    const std::vector<Case> cases = {
        {"string longer than the file",
         [](QByteArray& f, int at) {
             // Bytes 2–3 of the string record, set to 0xFFFF so the string would run past the end.
             f[at + 2] = char(0xFF);
             f[at + 3] = char(0xFF);
         },
         10},
        {"array count beyond the file",
         [](QByteArray& f, int at) { f.replace(at, 4, QByteArray::fromHex("1000ffff")); }, 16},
        {"32-bit value cut by the file's end",
         [](QByteArray& f, int at) {
             f.replace(at, 2, QByteArray::fromHex("0400"));
             // Only the 2-byte tag and one value byte remain, so the int32 is cut off.
             f.truncate(at + 3);
         },
         4},
        {"pointer inside the family's range but past the file",
         [](QByteArray& f, int) { setParamPointer(f, 1, 0x1FFF0); }, 0},
    };
    for (bool service : {false, true}) {
        for (const Case& c : cases) {
            clearAll();
            SelectFamily(28);
            ServiceMode = service;
            QByteArray f = stationFile({kept(2, 10, str("abc")), kept(3, 4, ParamVariant(5))});
            c.damage(f, paramPointer(f, 1));
            AcceptingDialogs dialogs;
            const TConfigReadResult r = read(f);
            EXPECT_FALSE(r.ok) << c.name;
            EXPECT_TRUE(r.damaged) << c.name;
            auto* station = dynamic_cast<TPlaceholderFunc*>(tree.GetFirstNode()->Data());
            // Cutting the file also loses parameter 3's record, so in that case nothing at all is
            // left.
            const QString rest = c.tag == 4 ? QString() : "3/4=" + valueText(val(4, 5));
            EXPECT_EQ(paramsText(station->Params), rest)
                << c.name << ": nothing of the damaged record, the rest read";
            if (service) {
                // Cutting the file loses the following record as well.
                ASSERT_EQ(dialogs.Texts.size(), c.tag == 4 ? 2 : 1) << c.name;
                EXPECT_TRUE(dialogs.Texts[0].startsWith(
                    "Error in configuration!  Func:1 / Inst:1 / Param:2 / ParAdr:"));
                EXPECT_TRUE(dialogs.Texts[0].endsWith(QString(" / ParTyp:%1").arg(c.tag))) << c.name;
            } else {
                EXPECT_TRUE(dialogs.Texts.isEmpty()) << c.name;
            }
        }
    }
}

TEST_F(ConfigReader, DamagedCopiesNeverCrash)
{
    for (int dt : {25, 27, 28}) {
        clearAll();
        SelectFamily(dt);
        TTreeNodes t;
        buildFamilyConfig(dt, t);
        Writer w;
        const QByteArray file = w.write(t);
        t.Clear();
        AcceptingDialogs dialogs;
        // About 97 cuts spread evenly over the file, including the empty file at length 0.
        const int step = std::max(1, int(file.size() / 97));
        ConfigBinHeader h;
        ASSERT_TRUE(ConfigBinReadHeader(file, &h));
        const qint64 base = ConfigBinFamily::current().pointerBase;
        for (int len = 0; len < file.size(); len += step) {
            const TConfigReadResult r = read(file.left(len));
            // Cut after the whole directory but inside the values: some value is missing.
            if (len >= h.directoryEnd - base && len < h.parameterEnd - base) {
                EXPECT_FALSE(r.ok) << dt << " cut at " << len;
            }
        }
        QRandomGenerator rng{uint32_t(dt)};
        for (int round = 0; round < 150; ++round) {
            QByteArray g = file;
            const int flips = 1 + int(rng.bounded(8));
            for (int i = 0; i < flips; ++i) {
                // Mostly the directory and header, where pointers and counts live.
                const int limit = rng.bounded(2) ? std::min<int>(g.size(), 256 + 12 * 80) : int(g.size());
                const int pos = int(rng.bounded(limit));
                // Flips one random bit of a byte; only the absence of a crash is checked.
                g[pos] = char(uint8_t(g[pos]) ^ (1u << rng.bounded(8)));
            }
            read(g);
        }
    }
}

TEST_F(ConfigReader, MutatedFilesWithTheRealBlocksNeverCrash)
{
    // The station, channel and core blocks read their own values: random
    // bytes, value pointers moved to any place of the file (values of any
    // tag reach any parameter) and foreign parameter numbers must be
    // survivable for them too.
    for (int dt : {25, 27, 28}) {
        SCOPED_TRACE(dt);
        selectWithRealBlocks(dt);
        TTreeNodes t;
        buildFamilyConfig(dt, t);
        Builder b(t);
        // A third channel with one block of each module type, so the real channel code reads
        // damaged values too.
        TTreeNode* k = b.add(nullptr, 16, 3, 0);
        for (int typNr : {32, 48, 53, 54, 55, 81, 128, 144, 145, 146, 162, 165})
            b.add(k, typNr, 1, 2);
        Writer w;
        const QByteArray file = w.write(t);
        t.Clear();
        ASSERT_FALSE(file.isEmpty());
        const TConfigReadResult clean = read(file);
        ASSERT_TRUE(clean.ok);
        ConfigBinHeader h;
        ASSERT_TRUE(ConfigBinReadHeader(file, &h));
        const uint32_t base = ConfigBinFamily::current().pointerBase;
        // Directory entries between offset 256 and the directory end: a directory end of base +
        // 256 + 12·40 gives 40.
        const int entries = int((h.directoryEnd - base - 256) / 12);

        AcceptingDialogs dialogs;
        QRandomGenerator rng{uint32_t(1000 + dt)};
        for (int round = 0; round < 300; ++round)
            read(mutated(file, entries, rng));
    }
}

// The check made before a file replaces the tree: it must say what the
// reader would say, over whole, cut and damaged copies, and leave every
// state the reader sets as it was, showing nothing.
TEST_F(ConfigReader, TrialReadAgreesWithTheReaderAndTouchesNothing)
{
    for (int dt : {25, 27, 28}) {
        SCOPED_TRACE(dt);
        selectWithRealBlocks(dt);
        TTreeNodes t;
        buildFamilyConfig(dt, t);
        Writer w;
        const QByteArray file = w.write(t);
        t.Clear();
        ASSERT_TRUE(read(file).ok);
        ConfigBinHeader h;
        ASSERT_TRUE(ConfigBinReadHeader(file, &h));
        const int entries = int((h.directoryEnd - ConfigBinFamily::current().pointerBase - 256) / 12);

        // The whole file, a cut 4 bytes past the directory, a file missing its last 3 bytes, 30
        // zero bytes, and 200 mutated copies.
        QList<QByteArray> copies = {file,
                                    file.left(h.directoryEnd - ConfigBinFamily::current().pointerBase + 4),
                                    file.left(file.size() - 3), QByteArray(30, '\0')};
        QRandomGenerator rng{uint32_t(2000 + dt)};
        for (int i = 0; i < 200; ++i)
            copies.append(mutated(file, entries, rng));
        AcceptingDialogs dialogs;
        int agreed = 0, refused = 0;
        for (const QByteArray& g : copies) {
            // What a configuration read before leaves: sub-functions, X.31 numbers, flags.
            std::vector<const TFuncObj*> subs;
            // The sub-function slots are compared by address, so a slot replaced even by an equal
            // block counts as a change.
            for (const auto& kind : SysKomSubFuncs)
                for (const auto& f : kind)
                    subs.push_back(f.get());
            const auto x31 = STTX31AddRufNrCom1;
            const bool brix2 = Subtype0252Flag;
            const int language = LanguageOffset, nodes = tree.Count();
            const qsizetype messages = dialogs.Texts.size();

            // The trial read for family dt must change none of the state captured before it:
            // slots, X.31 numbers, flags, language, tree and messages.
            const bool trial = ConfigBinReadsIntoTree(g, uint16_t(dt));

            std::vector<const TFuncObj*> subsAfter;
            for (const auto& kind : SysKomSubFuncs)
                for (const auto& f : kind)
                    subsAfter.push_back(f.get());
            ASSERT_EQ(subsAfter, subs);
            ASSERT_EQ(STTX31AddRufNrCom1, x31);
            ASSERT_EQ(Subtype0252Flag, brix2);
            ASSERT_EQ(LanguageOffset, language);
            ASSERT_EQ(tree.Count(), nodes);
            ASSERT_EQ(dialogs.Texts.size(), messages);
            ASSERT_FALSE(TreeOnlyShow);

            // The real read runs after the checks, so the next copy's trial starts from the state
            // this read leaves, not from an empty one.
            const bool real = read(g).ok;
            EXPECT_EQ(trial, real);
            ++(real ? agreed : refused);
        }
        // Both outcomes were met.
        EXPECT_GT(agreed, 1);
        // More than one of each outcome shows that the copies exercise both paths and that the
        // agreement check is not empty.
        EXPECT_GT(refused, 1);
    }
}

TEST_F(ConfigReader, CraftedDirectoriesOfManyNodesReadWhole)
{
    // Each channel record adds a top-level node; the records that follow
    // belong to no block, so every one of them is looked up and missed.
    constexpr int n = 400;
    for (int dt : {25, 27, 28}) {
        SCOPED_TRACE(dt);
        selectWithRealBlocks(dt);
        // Every node is a top-level channel of function 16; the records that follow each one match
        // no block.
        const QByteArray file = ManyNodesConfigBin(n);
        ASSERT_FALSE(file.isEmpty());
        AcceptingDialogs dialogs;
        const TConfigReadResult r = read(file);
        EXPECT_TRUE(r.ok);
        EXPECT_FALSE(r.damaged);
        EXPECT_TRUE(dialogs.Texts.isEmpty()) << dialogs.Texts.join("\n").toStdString();
        // All 400 nodes must be read, each a top-level function-16 node with instance 1.
        ASSERT_EQ(tree.TopCount(), n);
        EXPECT_EQ(tree.Count(), n);
        for (TTreeNode* node = tree.GetFirstNode(); node; node = node->GetNext()) {
            ASSERT_NE(node->Data(), nullptr);
            EXPECT_EQ(node->Data()->TypNr, 16);
            EXPECT_EQ(node->Data()->Instanz, 1);
        }
        EXPECT_EQ(tree.Selected(), tree.GetFirstNode());

        QRandomGenerator rng{uint32_t(2000 + dt)};
        for (int round = 0; round < 20; ++round)
            read(mutated(file, 2 * n, rng));
    }
}

TEST_F(ConfigReader, FileIsReadFromDiskAndTheTimesTakenOver)
{
    SelectFamily(27);
    TestTempDir dir;
    const QByteArray f = stationFile({});
    // Saved under the name the program uses; the read below opens it by the literal name.
    ASSERT_TRUE(TConfiguration::SaveConfigBin(dir.file(QString::fromLatin1(ConfigBinFileName())), f));
    // Only the owner may read it: it holds passwords.
    EXPECT_EQ(QFile::permissions(dir.file(QString::fromLatin1(ConfigBinFileName()))),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                  QFileDevice::WriteUser);
    TConfiguration c;
    // The file saved above; the header times must be passed on in the result.
    const TConfigReadResult r = c.ReadConfigBin(tree, dir.file("BRIXCNF.BIN"), false);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.headerRead);
    EXPECT_EQ(r.ZeitLastConfig, 1000);
    EXPECT_EQ(r.ZeitLastParam, 2000);
    tree.Clear();
    // A missing file is neither ok nor a read header.
    const TConfigReadResult missing = c.ReadConfigBin(tree, dir.file("NONE.BIN"), false);
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.headerRead);
}
