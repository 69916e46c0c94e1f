// The port sub-modules in configuration files of Brixomat, Brixomat 2 and
// Zelvane: which functions follow a port block and in what order, what they
// store, the additional X.31 numbers, the second GPRS copy, the backup
// mirroring, and every transmission field written and read back.
#include "blocks/station/StationFuncs.h"
#include "blocks/station/ports/SysKomSubModules.h"
#include "blocks/station/ports/SystemKomFunc.h"
#include "common/DeviceFamily.h"
#include "common/ProgramState.h"
#include "config/ConfigFileTestState.h"
#include "config/ConfigReader.h"
#include "config/ConfigWriter.h"
#include "config/Configuration.h"
#include "config/CoreFuncFactory.h"
#include "config/SystemFunc.h"
#include "support/ConfigBinEntries.h"
#include "support/GoldenTree.h"
#include "support/ParamCapture.h"

#include <gtest/gtest.h>

namespace {

// The writer's view of the main window: the tree and nothing else.
class TreeOnlyHost final : public TConfigWriterHost
{
public:
    // Keeps a reference to the tree, which must outlive the host.
    explicit TreeOnlyHost(TTreeNodes& tree) : tree_(tree) {}
    TTreeNodes& ConfigTree() override { return tree_; }
    // Both report changes, so the writer never skips anything as unchanged.
    bool ConfigChanged() const override { return true; }
    bool ParamsChanged() const override { return true; }
    bool& CnfBinFileIsOK() override { return ok_; }
    void SetBusyCursor(bool) override {}
    void SetTreeOnlyShow(bool) override {}
    void SelectNode(TTreeNode* node) override { tree_.SetSelected(node); }
    void ShowSelectedNodeExpanded() override {}
    void Beep() override {}
    void ProcessMessages() override {}
    // Clearing the text makes every configuration check come out empty, so no check errors get in
    // the writer's way.
    void CheckConfiguration(QByteArray& text) override { text.clear(); }
    void ShowCheckErrorMarks(bool) override {}
    void CheckErrorLst_Add(int, const QByteArray&, const QByteArray&, TTreeNode*) override {}

private:
    TTreeNodes& tree_;
    // Starts false; the writer may set it through CnfBinFileIsOK.
    bool ok_ = false;
};

class SysKomSubModules : public ::testing::Test
{
protected:
    // Clears the global tree pointer before the trees it might point at, then resets the shared
    // configuration file state for the next test.
    void TearDown() override
    {
        FuncTreeItems = nullptr;
        back.Clear();
        tree.Clear();
        cfgtest::ResetConfigFileState();
    }

    // The station with its port blocks, as a new configuration of the family has them.
    void select(const char* family)
    {
        // Tests call select again inside their loops, so the state left by the previous family is
        // cleared first.
        FuncTreeItems = nullptr;
        back.Clear();
        tree.Clear();
        cfgtest::ResetConfigFileState();
        // The family flags decide the port count: with DeviceType27Flag there is no COM2, and com2
        // stays null.
        SetFamilyFlagsFromSelDeviceNo(family);
        // The creators are registered before any CreateFuncObj or CreateExt call below.
        RegisterCoreFuncCreators();
        RegisterStationChannelFuncCreators();
        RegisterStationFuncCreators();
        tree.AddObject(nullptr, "Station", CreateFuncObj(TypStation, false, 1));
        com1 = addPort(tree, 1);
        com2 = DeviceType27Flag ? nullptr : addPort(tree, 2);
        FuncTreeItems = &tree;
    }
    static TSystemKomFunc* addPort(TTreeNodes& t, int instance)
    {
        // CreateExt gives an owning pointer; it is moved into the tree, and only a raw pointer is
        // kept for the test.
        auto port = TSystemKomFunc::CreateExt(instance);
        TSystemKomFunc* p = port.get();
        t.AddObject(nullptr, p->TypText, std::move(port));
        return p;
    }

    QByteArray write()
    {
        // Points the global at the original tree again, since readBack leaves it on the read-back
        // tree.
        FuncTreeItems = &tree;
        TConfiguration config;
        TreeOnlyHost host(tree);
        TConfigWriter writer(config, host);
        bool satellite = false;
        bool numbered = false;
        // satellite and numbered are set by the encoder; every file here must come out numbered
        // and not empty.
        const QByteArray bytes = writer.EncodeConfigBin(satellite, numbered);
        EXPECT_TRUE(numbered);
        EXPECT_FALSE(bytes.isEmpty());
        return bytes;
    }

    // Reads into a fresh tree, as the main window does after clearing its own.
    void readBack(const QByteArray& bytes)
    {
        // The sub-module table and both additional-number lists are cleared before reading, so
        // afterwards they hold only what this file filled in.
        back.Clear();
        FreeSysKomSubFuncs();
        ClearX31AddRufNrLists();
        FuncTreeItems = &back;
        ASSERT_TRUE(ReadConfigBinData(back, bytes, false).ok);
        // Looks up the serial ports by instance; for "027" there is no port 2 and back2 stays
        // null.
        TTreeNode* n1 = SuchNodeTyp(back, TypSerialPort, 1);
        TTreeNode* n2 = SuchNodeTyp(back, TypSerialPort, 2);
        back1 = n1 ? dynamic_cast<TSystemKomFunc*>(n1->Data()) : nullptr;
        back2 = n2 ? dynamic_cast<TSystemKomFunc*>(n2->Data()) : nullptr;
        ASSERT_NE(back1, nullptr);
    }

    // Function and instance of each function in file order (parameter 1 opens one).
    static std::vector<std::pair<int, int>> functions(const std::vector<Entry>& es)
    {
        // Each entry with parameter 1 starts a function: entries (6,1,p1), (6,1,p2), (8,1,p1) give
        // {(6,1), (8,1)}.
        std::vector<std::pair<int, int>> out;
        for (const Entry& e : es)
            if (e.paramNr == 1)
                out.push_back({e.funcNr, e.instNr});
        return out;
    }

    TTreeNodes tree;
    TTreeNodes back;
    TSystemKomFunc* com1 = nullptr;
    TSystemKomFunc* com2 = nullptr;
    TSystemKomFunc* back1 = nullptr;
    TSystemKomFunc* back2 = nullptr;
};

using FI = std::pair<int, int>;

TEST_F(SysKomSubModules, SatelliteAndSmsFollowThePortInOrder)
{
    // Runs once per family; select clears all state each time.
    for (const char* family : {"025", "0252"}) {
        SCOPED_TRACE(family);
        select(family);
        com1->STTDataModeAktiv = 1; // SMS
        com1->QivonelAktiv = true;
        com1->UpdateSubModules();
        com2->SDISlaveAktiv = true;
        com2->UpdateSubModules();
        const auto es = entries(write());
        // Both families start with these four functions; only for "0252" do port 2 and its SDI-12
        // slave follow at once.
        std::vector<FI> expected = {{1, 1}, {2, 1}, {6, 1}, {8, 1}};
        if (Subtype0252Flag)
            expected.insert(expected.end(), {{2, 2}, {7, 2}});
        std::vector<FI> got = functions(es);
        // Only the leading functions are compared; anything written after the expected ones is
        // ignored.
        got.resize(std::min(got.size(), expected.size()));
        EXPECT_EQ(got, expected);
        EXPECT_EQ(findEntry(es, 8, 1, 8)->value.toInt32(), 0) << "SMS is stored as 0";
        EXPECT_EQ(findEntry(es, 7, 2, 2) != nullptr, bool(Subtype0252Flag));
        if (Subtype0252Flag) {
            EXPECT_EQ(findEntry(es, 7, 2, 1)->link.Self.TaskID, 7) << "the SDI-12 slave keeps its task";
            // The value is the character '0', not the number 0.
            EXPECT_EQ(findEntry(es, 7, 2, 2)->value.toInt32(), '0');
        }
    }
}

// Each function of a file in order: number, instance, logger task and its
// parameter numbers as ranges ("6.1 t9: 2-29").
QStringList dumpFunctions(const std::vector<Entry>& es)
{
    // Example: entries 6.1 with task 9 and parameters 2 to 29 give "6.1 t9: 2-29"; parameters 2, 3
    // and 5 would give "2-3,5".
    QStringList out;
    QList<int> numbers;
    // Appends the runs collected for the last function to its line; before the first function
    // there is no line to append to.
    auto close = [&] {
        if (out.isEmpty())
            return;
        QStringList ranges;
        for (qsizetype i = 0; i < numbers.size();) {
            qsizetype j = i;
            // Extends j while the next number is exactly one more, so each run of consecutive
            // parameters becomes one range.
            while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1)
                ++j;
            ranges << (i == j ? QString::number(numbers[i])
                              : QString("%1-%2").arg(numbers[i]).arg(numbers[j]));
            i = j + 1;
        }
        out.last() += ranges.join(",");
        numbers.clear();
    };
    for (const Entry& e : es) {
        if (e.paramNr == 1) {
            close();
            // An entry without a link shows as task 0.
            out << QString("%1.%2 t%3: ").arg(e.funcNr).arg(e.instNr).arg(e.hasLink ? e.link.Self.TaskID : 0);
        } else {
            numbers << e.paramNr;
        }
    }
    close();
    return out;
}

// Every kind on the ports of each family: the functions in file order.
TEST_F(SysKomSubModules, FileOrderOfEverySubModule)
{
    struct Case
    {
        const char* family;
        QStringList expected;
    };
    // Port 1 carries every kind and two additional X.31 numbers (8.3 and 8.4); on "0252" port 2
    // adds GPRS with a second server, so its copy 15.4 follows 15.2. On "027" function 2.1 carries
    // task 9 and fewer parameters.
    const Case cases[] = {
        {"025",
         {"1.1 t0: 2-9", "2.1 t0: 2-27", "6.1 t9: 2-29", "12.1 t9: 2-6", "10.1 t9: 2-6", "7.1 t7: 2-3",
          "8.1 t9: 2-31", "8.3 t9: 2-8", "8.4 t9: 2-8", "9.1 t9: 2-16"}},
        {"0252",
         {"1.1 t0: 2-9", "2.1 t0: 2-27", "6.1 t9: 2-29", "12.1 t9: 2-6", "10.1 t9: 2-6", "7.1 t7: 2-3",
          "8.1 t9: 2-31", "8.3 t9: 2-8", "8.4 t9: 2-8", "9.1 t9: 2-16", "2.2 t0: 2-27", "15.2 t11: 2-42",
          "15.4 t11: 2-42"}},
        {"027",
         {"1.1 t0: 2-9", "2.1 t9: 2-21", "6.1 t9: 2-29", "12.1 t9: 2-6", "10.1 t9: 2-6", "7.1 t7: 2-3",
          "8.1 t9: 2-30", "8.3 t9: 2-8", "8.4 t9: 2-8", "9.1 t9: 2-16"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        select(c.family);
        com1->QivonelAktiv = com1->InmarsatAktiv = com1->OrbcomAktiv = true;
        com1->SDISlaveAktiv = com1->VRQAktiv = true;
        com1->STTDataModeAktiv = 2;
        com1->UpdateSubModules();
        // The additional numbers live in a global list, not on the port, so setting them after
        // UpdateSubModules is still in time for the write.
        STTX31AddRufNrCom1 = {{.RufNr = "1"}, {.RufNr = "2"}};
        if (com2) {
            com2->STTDataModeAktiv = 4;
            com2->STTGPRSFTP2RedundantSrv = 1;
            com2->UpdateSubModules();
        }
        const QStringList got = dumpFunctions(entries(write()));
        // The station's own parameters are not this test's business.
        ASSERT_FALSE(got.isEmpty());
        // Both sides are joined into one string, so a failure prints the whole order.
        EXPECT_EQ(got.mid(1).join("\n").toStdString(), c.expected.mid(1).join("\n").toStdString());
    }
}

TEST_F(SysKomSubModules, SubModulesComeAndGoWithTheSettings)
{
    // The table is indexed by kind and then by port instance.
    select("0252");
    com1->STTDataModeAktiv = 2;
    com1->VRQAktiv = true;
    com1->UpdateSubModules();
    EXPECT_TRUE(SysKomSubFuncs[SysKomSTTData][1]);
    EXPECT_TRUE(SysKomSubFuncs[SysKomVRQ][1]);
    EXPECT_FALSE(SysKomSubFuncs[SysKomSTTGPRS][1]);
    TFuncObj* data = SysKomSubFuncs[SysKomSTTData][1].get();
    // Switching between modes 2 and 3 keeps the same data object and creates no new one.
    com1->STTDataModeAktiv = 3;
    com1->UpdateSubModules();
    EXPECT_EQ(SysKomSubFuncs[SysKomSTTData][1].get(), data) << "an existing one stays";
    // Mode 5 replaces the data transmission with GPRS: function 15, instance 1, for port 1 only.
    com1->STTDataModeAktiv = 5;
    com1->VRQAktiv = false;
    com1->UpdateSubModules();
    EXPECT_FALSE(SysKomSubFuncs[SysKomSTTData][1]);
    EXPECT_FALSE(SysKomSubFuncs[SysKomVRQ][1]);
    ASSERT_TRUE(SysKomSubFuncs[SysKomSTTGPRS][1]);
    EXPECT_EQ(SysKomSubFuncs[SysKomSTTGPRS][1]->Instanz, 1);
    EXPECT_EQ(SysKomSubFuncs[SysKomSTTGPRS][1]->TypNr, 15);
    EXPECT_FALSE(SysKomSubFuncs[SysKomSTTGPRS][2]) << "the other port's are its own";
}

TEST_F(SysKomSubModules, AdditionalX31NumbersPerPort)
{
    select("0252");
    com1->STTDataModeAktiv = 2;
    com1->UpdateSubModules();
    com2->STTDataModeAktiv = 2;
    com2->UpdateSubModules();
    // The ports' main data functions are 8.1 and 8.2; the additional numbers follow with the next
    // free instances.
    STTX31AddRufNrCom1 = {{.RufNr = "0301", .CycleStd = 3600, .ChanToSend = "0001"},
                          {.RufNr = "0302", .Sendezeit = 1800, .Wahlversuche = 9}};
    STTX31AddRufNrCom2 = {{.RufNr = "0399", .Wahlpause = 30, .ChanToSend = "00020003"}};
    // Copies of what was entered, because readBack fills the globals anew.
    const QVector<STTX31AddRufNrRec> list1 = STTX31AddRufNrCom1;
    const QVector<STTX31AddRufNrRec> list2 = STTX31AddRufNrCom2;
    const QByteArray bytes = write();
    const auto es = entries(bytes);
    std::vector<FI> got;
    for (const FI& f : functions(es))
        if (f.first == 8)
            got.push_back(f);
    // Each port's additional numbers follow its own main function: port 1 with 8.3 and 8.4, then
    // port 2 with 8.2 and 8.5.
    EXPECT_EQ(got, (std::vector<FI>{{8, 1}, {8, 3}, {8, 4}, {8, 2}, {8, 5}}));
    EXPECT_EQ(findEntry(es, 8, 5, 2)->value.toInt32(), 2);
    // Parameter 5 of 8.4 holds the Sendezeit 1800 of COM1's second number.
    EXPECT_EQ(findEntry(es, 8, 4, 5)->value.toInt32(), 1800);

    readBack(bytes);
    ASSERT_EQ(STTX31AddRufNrCom1.size(), 2);
    ASSERT_EQ(STTX31AddRufNrCom2.size(), 1);
    // Checks the instance and port that reading assigns, then copies the entered values of those
    // two fields so the rest compares with ==.
    auto same = [](STTX31AddRufNrRec read, STTX31AddRufNrRec entered, int instance, int com) {
        EXPECT_EQ(read.InstanzNr, instance);
        EXPECT_EQ(read.ComNr, com);
        read.InstanzNr = entered.InstanzNr;
        read.ComNr = entered.ComNr;
        return read == entered;
    };
    EXPECT_TRUE(same(STTX31AddRufNrCom1[0], list1[0], 3, 1));
    EXPECT_TRUE(same(STTX31AddRufNrCom1[1], list1[1], 4, 1));
    EXPECT_TRUE(same(STTX31AddRufNrCom2[0], list2[0], 5, 2));
}

TEST_F(SysKomSubModules, SecondFtpServerAsFailOver)
{
    // "027" has one port, so the copy can only come from port 1.
    select("027");
    com1->STTDataModeAktiv = 4;
    // Transfer 0 with a second server set makes the writer add the copy 15.3 after 15.1.
    com1->STTGPRSTransferTyp = 0;
    com1->STTGPRSFTP2RedundantSrv = 2;
    com1->STTGPRSFTPServerName = "ftp.main";
    com1->STTGPRSFTPUserName = "main";
    com1->STTGPRSFTPPort = 2121;
    com1->STTGPRSFTP2ServerName = "ftp.backup";
    com1->STTGPRSFTP2UserName = "second";
    com1->STTGPRSFTP2Password = "pw2";
    com1->STTGPRSFTP2ServerPath = "/in";
    com1->STTGPRSFTP2Port = 990;
    com1->STTGPRSFTP2Passiv = 1;
    com1->STTGPRSHTTPTsyServerName = "time.example";
    com1->UpdateSubModules();
    const QByteArray bytes = write();
    const auto es = entries(bytes);
    std::vector<FI> got;
    for (const FI& f : functions(es))
        if (f.first == 15)
            got.push_back(f);
    EXPECT_EQ(got, (std::vector<FI>{{15, 1}, {15, 3}}));
    // Texts are written with their closing zero byte, so an empty one is a single NUL.
    EXPECT_EQ(findEntry(es, 15, 3, 33)->value.toString(), QByteArray("\0", 1)) << "an empty text";
    EXPECT_EQ(findEntry(es, 15, 3, 16)->value.toString(), QByteArray("ftp.backup\0", 11));
    EXPECT_EQ(findEntry(es, 15, 3, 25)->value.toInt32(), 990);
    EXPECT_EQ(findEntry(es, 15, 1, 16)->value.toString(), QByteArray("ftp.main\0", 9));
    int copyParams = 0;
    for (const Entry& e : es)
        copyParams += e.funcNr == 15 && e.instNr == 3 && e.paramNr >= 2;
    // The copy writes all 41 parameters, 2 to 42, like the GPRS function itself.
    EXPECT_EQ(copyParams, 41);

    readBack(bytes);
    EXPECT_EQ(back1->STTGPRSFTPServerName, "ftp.main") << "the copy sets only the second server";
    EXPECT_EQ(back1->STTGPRSFTPUserName, "main");
    EXPECT_EQ(back1->STTGPRSFTPPort, 2121);
    EXPECT_EQ(back1->STTGPRSHTTPTsyServerName, "time.example");
    EXPECT_EQ(back1->STTGPRSFTP2ServerName, "ftp.backup");
    EXPECT_EQ(back1->STTGPRSFTP2UserName, "second");
    EXPECT_EQ(back1->STTGPRSFTP2Password, "pw2");
    EXPECT_EQ(back1->STTGPRSFTP2ServerPath, "/in");
    EXPECT_EQ(back1->STTGPRSFTP2Port, 990);
    EXPECT_EQ(back1->STTGPRSFTP2Passiv, 1);
    EXPECT_EQ(back1->STTDataModeAktiv, 4);

    // Another transfer or no second server: no copy.
    for (auto [transfer, redundant] : {std::pair{1, 2}, std::pair{0, 0}}) {
        com1->STTGPRSTransferTyp = transfer;
        com1->STTGPRSFTP2RedundantSrv = redundant;
        EXPECT_EQ(findEntry(entries(write()), 15, 3, 1), nullptr) << transfer << "/" << redundant;
    }
}

TEST_F(SysKomSubModules, PostHeaderInParameter39)
{
    select("025");
    com1->STTDataModeAktiv = 4;
    // Transfer 3 puts the HTTP user name and password into the header text of parameter 39.
    com1->STTGPRSTransferTyp = 3;
    com1->STTGPRSHTTPUsername = QByteArray(40, 'u');
    // The password ends in one byte above 127 and must come back unchanged.
    com1->STTGPRSHTTPPassword = QByteArray(39, 'p') + "\xFC";
    com1->UpdateSubModules();
    QByteArray bytes = write();
    const QByteArray header = findEntry(entries(bytes), 15, 1, 39)->value.toString();
    EXPECT_TRUE(header.startsWith("POST %s HTTP/1.1\r\n"));
    // The header has five CR LF line ends in all, the first after the POST line.
    EXPECT_EQ(header.count("\r\n"), 5);
    readBack(bytes);
    EXPECT_EQ(back1->STTGPRSHTTPUsername, com1->STTGPRSHTTPUsername);
    EXPECT_EQ(back1->STTGPRSHTTPPassword, com1->STTGPRSHTTPPassword);

    // Without a user name, parameter 39 is empty, and reading gives back no password either.
    com1->STTGPRSHTTPUsername.clear();
    bytes = write();
    EXPECT_EQ(findEntry(entries(bytes), 15, 1, 39)->value.toString(), QByteArray("\0", 1));
    readBack(bytes);
    EXPECT_EQ(back1->STTGPRSHTTPPassword, "") << "without a header nothing comes back";
}

TEST_F(SysKomSubModules, BackupPortMirrorsTheDataTransmission)
{
    select("0252");
    // Backup mode 1 on COM1 makes COM2 the backup port.
    com1->STTBackupMode = 1;
    com1->STTDataCycle = 600;
    com1->STTDataChanToSend = "0001";
    com1->STTBlockID = "AB12";
    com1->STTDataRufNr = "111";
    com2->STTDataModeAktiv = 3;
    com2->STTDataRufNr = "222";
    com2->STTDataWahlversuche = 7;
    // Mirroring sets COM2's backup mode to 2 and copies the cycle, channels and block ID, but not
    // the dial number, dial attempts or data mode.
    com1->MirrorBackupSettings();
    EXPECT_EQ(com2->STTBackupMode, 2);
    EXPECT_EQ(com2->STTDataCycle, 600);
    EXPECT_EQ(com2->STTDataChanToSend, "0001");
    EXPECT_EQ(com2->STTBlockID, "AB12");
    EXPECT_EQ(com2->STTDataRufNr, "222") << "its own dial number stays";
    EXPECT_EQ(com2->STTDataWahlversuche, 7);
    EXPECT_EQ(com2->STTDataModeAktiv, 3);

    com2->MirrorBackupSettings(); // the backup port itself changes nothing
    EXPECT_EQ(com1->STTBackupMode, 1);

    // Mode 0 ends the backup: COM2 goes to 0 and keeps the copied cycle.
    com1->STTBackupMode = 0;
    com1->MirrorBackupSettings();
    EXPECT_EQ(com2->STTBackupMode, 0);
    EXPECT_EQ(com2->STTDataCycle, 600);
}

TEST_F(SysKomSubModules, VRQ2000Parameters)
{
    select("025");
    com1->VRQAktiv = true;
    com1->VRQAdr5[4] = "9912340567";
    // The stored channel types are 150 bytes, as the size of parameter 14 at w[12] shows.
    com1->VRQKanalTypNo[0] = char(161);
    com1->UpdateSubModules();
    const std::vector<TCapturedParam> w = CaptureWriteParams(*SysKomSubFuncs[SysKomVRQ][1]);
    // w[0] to w[3] are parameters 2 to 5, and w[4] is parameter 6, the address array.
    ASSERT_EQ(w.size(), 15u);
    EXPECT_EQ(w[0], (TCapturedParam{2, 3, ParamVariant::fromInt32(1)}));
    EXPECT_EQ(w[1], (TCapturedParam{3, 3, ParamVariant::fromInt32(16)}));
    EXPECT_EQ(w[2], (TCapturedParam{4, 3, ParamVariant::fromInt32(0)}));
    EXPECT_EQ(w[3], (TCapturedParam{5, 3, ParamVariant::fromInt32(0)}));
    const QVector<ParamVariant> items = w[4].Value.elements();
    ASSERT_EQ(items.size(), 15);
    // Each address is three items, so the fifth starts at item 12: "9912340567" splits into 99,
    // 1234 and 0567.
    EXPECT_EQ(items[12].toInt32(), 99);
    EXPECT_EQ(items[13].toInt32(), 1234);
    EXPECT_EQ(items[14].toInt32(), 567);
    EXPECT_EQ(w[12].Value.toString().size(), 150);

    // A shorter array read from a file sets the items it holds.
    TSystemKomFunc& p = *com1;
    // Reading works the other way: items 12 and 34 for address 1 become "12" + "0034", and the
    // missing third item is 0, giving "1200340000".
    SysKomSubFuncs[SysKomVRQ][1]->ReadParams(ReadArrayParamOf(
        6, ParamVariant::fromArray(ParamVariant::Type::UInt16,
                                   {ParamVariant::fromUInt16(12), ParamVariant::fromUInt16(34)})));
    EXPECT_EQ(p.VRQAdr5[0], "1200340000");
    EXPECT_EQ(p.VRQAdr5[4], "9912340567");
    // Channel types: missing bytes are 0.
    SysKomSubFuncs[SysKomVRQ][1]->ReadParams(ReadParamOf(14, ParamVariant::fromString("\x21"
                                                                                      "0001")));
    EXPECT_EQ(p.VRQKanalTypNo, QByteArray("\x21"
                                          "0001") +
                                   QByteArray(145, '\0'));
}

TEST_F(SysKomSubModules, WithoutItsPortASubModuleDoesNothing)
{
    select("027");
    // In "027" there is no port 2, so a sub-module for instance 2 writes nothing and what it reads
    // goes nowhere; port 1's gateway ID stays 1.
    auto orphan = CreateSysKomSubModule(SysKomOrbcom, 2);
    EXPECT_TRUE(CaptureWriteParams(*orphan).empty());
    ReadBackParams({{2, 3, ParamVariant::fromInt32(9)}}, *orphan);
    EXPECT_EQ(com1->OrbcomGatewayID, 1);
}

// Every field of every transmission kind, set away from its default through
// the sub-modules' own reading, survives a file: the sub-modules are made
// from the flags, and the flags are set again from the sub-modules read. The
// data transmission and GPRS exclude each other, so each goes once.
TEST_F(SysKomSubModules, EveryTransmissionFieldSurvivesAFile)
{
    // What a port's sub-module of the kind stores, its GPRS copy included.
    auto stored = [](TTreeNodes& t, int kind, int instance) {
        // Points the global at the given tree so the new sub-module takes its values from that
        // tree's port.
        FuncTreeItems = &t;
        auto sub = CreateSysKomSubModule(kind, instance);
        std::vector<TCapturedParam> params = CaptureWriteParams(*sub);
        if (auto* gprs = dynamic_cast<TSysKomSTTGPRSFunc*>(sub.get())) {
            TParamCapture copy;
            // The GPRS copy is written separately, so it is captured and added to the comparison.
            gprs->WriteParamsGPRS34(copy);
            params.insert(params.end(), copy.Params.begin(), copy.Params.end());
        }
        return params;
    };
    for (const char* family : {"0252", "027"}) {
        SCOPED_TRACE(family);
        select(family);
        std::vector<TSystemKomFunc*> ports{com1};
        if (com2)
            ports.push_back(com2);
        for (TSystemKomFunc* port : ports) {
            for (int kind = 0; kind < SysKomSubKindCount; ++kind) {
                auto sub = CreateSysKomSubModule(kind, port->Instanz);
                // Every parameter the sub-module writes is changed away from its default and read
                // back into the port through the sub-module.
                std::vector<TCapturedParam> poked = CaptureWriteParams(*sub);
                for (TCapturedParam& p : poked)
                    if (p.ParamNr != 8 || kind != SysKomSTTData) // the mode decides what exists
                        p.Value = golden::pokeValue(p);
                ReadBackParams(poked, *sub);
                if (auto* gprs = dynamic_cast<TSysKomSTTGPRSFunc*>(sub.get())) {
                    for (uint16_t nr : {14, 15, 16, 17, 25, 26}) {
                        // Parameters under 20 of the copy are texts such as "copy16"; 25 and 26
                        // are numbers such as 125.
                        gprs->ReadParamsGPRS34(ReadParamOf(
                            nr, nr < 20 ? ParamVariant::fromString("copy" + QByteArray::number(nr))
                                        : ParamVariant::fromUInt16(nr + 100)));
                    }
                }
            }
            // All flags are set so that UpdateSubModules creates every kind for the port.
            port->QivonelAktiv = port->InmarsatAktiv = port->OrbcomAktiv = true;
            port->SDISlaveAktiv = port->VRQAktiv = true;
            port->STTGPRSHTTPUsername = "user" + QByteArray::number(port->Instanz);
            port->STTGPRSHTTPPassword = "pass:word";
            // A second server with transfer 0 makes the writer add the GPRS copy.
            port->STTGPRSFTP2RedundantSrv = 1;
            port->STTGPRSTransferTyp = 0;
            port->STTGPRSDataPeriod20KB = 0; // recomputed by the page, never read
        }
        // The copy's server must differ from the main one, or the checks could not tell the two
        // apart.
        ASSERT_NE(com1->STTGPRSFTP2ServerName, com1->STTGPRSFTPServerName);
        // Mode 2 writes the data transmission and mode 4 GPRS; each mode skips the other's kind.
        for (int mode : {2, 4}) {
            SCOPED_TRACE(mode);
            for (TSystemKomFunc* port : ports) {
                port->STTDataModeAktiv = mode;
                port->UpdateSubModules();
            }
            // Kept, because reading the file changes LanguageOffset, and the second write must
            // start from the same value.
            const int language = LanguageOffset;
            const QByteArray bytes = write();
            readBack(bytes);
            EXPECT_EQ(LanguageOffset, 20000);
            std::vector<TSystemKomFunc*> read{back1};
            if (com2) {
                ASSERT_NE(back2, nullptr);
                read.push_back(back2);
            }
            for (size_t i = 0; i < ports.size(); ++i) {
                const int instance = ports[i]->Instanz;
                SCOPED_TRACE(instance);
                TSystemKomFunc& b = *read[i];
                EXPECT_EQ(b.STTDataModeAktiv, mode);
                EXPECT_TRUE(b.QivonelAktiv && b.InmarsatAktiv && b.OrbcomAktiv && b.SDISlaveAktiv &&
                            b.VRQAktiv);
                for (int kind = 0; kind < SysKomSubKindCount; ++kind) {
                    if (kind == (mode == 4 ? SysKomSTTData : SysKomSTTGPRS))
                        continue;
                    EXPECT_TRUE(SysKomSubFuncs[kind][instance]) << kind;
                    // The read tree's sub-module must store exactly what the original one does,
                    // copy included.
                    EXPECT_EQ(stored(back, kind, instance), stored(tree, kind, instance)) << "kind " << kind;
                }
                if (mode == 4) {
                    EXPECT_EQ(b.STTGPRSHTTPUsername, ports[i]->STTGPRSHTTPUsername);
                    EXPECT_EQ(b.STTGPRSHTTPPassword, "pass:word");
                    EXPECT_EQ(b.STTGPRSFTP2ServerName, "copy16");
                    EXPECT_EQ(b.STTGPRSFTP2Port, 125);
                }
            }
            // The VRQ2000 telemetry read turned the program French, which the station stores.
            LanguageOffset = language;
            // The header's times aside.
            EXPECT_EQ(write().mid(10).toHex().toStdString(), bytes.mid(10).toHex().toStdString())
                << "unchanged by reading";
        }
    }
}

} // namespace
