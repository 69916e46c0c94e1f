// The diagnosis log file and the task-log merge on plain byte strings.
#include "operations/DiagLogFile.h"
#include "operations/DiagParsers.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A log taken in the field: task lines of three tasks, text outside ASCII.
TDiagLogSections FieldLog()
{
    // Memo and list texts are built from lines by DiagMemoText and DiagListText, so the round
    // trips see the forms the program writes.
    TDiagLogSections s;
    s[dtDeviceType] = "K1000";
    s[dtFirmwareVersion] = "V2.10";
    s[dtOptions] = "GSM/LAN";
    s[dtLoggerTime] = "2026-12-13T10:00:00";
    s[dtBatteryVoltage] = "12.6 V";
    // The literal is split so the hex escape stops at the 0xb0 byte; written as one literal,
    // "\xb0C" would be read as a single longer hex escape.
    s[dtTemperature] = "21.5 \xb0"
                       "C";
    s[dtMacAddress] = "00:11:22:33:44:55";
    s[dtSerialNo] = "4711";
    s[dtClErrors] = DiagMemoText({"E1 disk", "E2 modem"});
    s[dtSlots] = DiagMemoText({"Slot 1: GSM"});
    // The blank middle line checks that empty lines survive a round trip.
    s[dtModemStatus] = DiagMemoText({"CSQ 21", "", "registered"});
    s[dtIPConfig] = DiagMemoText({"IP 10.0.0.2"});
    s[dtLastEvents] = DiagMemoText({"2026-12-13 09:00:00 start"});
    s[dtConnectionInfo] =
        DiagListText({"2026-12-13 10:00:01:2(5) connect ok", "2026-12-13 10:00:02:2(12) connect FAIL",
                      "2026-12-13 10:00:03:2(7) connect ok"});
    s[dtFTPInfo] = DiagListText({"2026-12-13 10:00:04:2(5) ftp ok"});
    s[dtMergeInfo] = DiagListText({"2026-12-13 10:00:01:2(5) connect ok"});
    s[dtLastValues] = DiagMemoText({"<values stationId=\"12\">", "</values>"});
    s[dtCommStats] = DiagListText({"GSM 3 ok", "LAN 0 ok"});
    s[dtMemoryDump] = DiagMemoText({"heap 1000", "free 200"});
    s[dtObjectDump] = DiagMemoText({"obj 1"});
    return s;
}

// Plain and memo sections sit directly between their tags. Lists get a break after the start tag
// and one before the end tag, merge info gets only the break after the start tag, and values and
// dumps get breaks on both sides. Empty sections are still written.
TEST(DiagLogFile, FullLogHoldsTheSectionsInTheirWrittenForms)
{
    TDiagLogSections s;
    s[dtDeviceType] = "K1000";
    s[dtClErrors] = "a\r\nb";
    s[dtConnectionInfo] = "L1\r\n";
    s[dtMergeInfo] = "M1\r\n";
    s[dtLastValues] = "v";
    const QByteArray text = DiagnosisLogText(s);
    EXPECT_TRUE(text.startsWith("<DEVICETYPE>K1000</DEVICETYPE>\r\n<FIRMWAREVERSION></FIRMWAREVERSION>\r\n"));
    EXPECT_TRUE(text.contains("\r\n<CLERRORS>a\r\nb</CLERRORS>\r\n<SLOTS></SLOTS>\r\n"));
    EXPECT_TRUE(text.contains("\r\n<CONNECTIONINFO>\r\nL1\r\n\r\n</CONNECTIONINFO>\r\n"));
    EXPECT_TRUE(
        text.contains("\r\n<MERGEINFO>\r\nM1\r\n</MERGEINFO>\r\n<LASTVALUES>\r\nv\r\n</LASTVALUES>\r\n"));
    EXPECT_TRUE(text.endsWith("\r\n<OBJECTDUMP>\r\n\r\n</OBJECTDUMP>\r\n"));
    // Every tag once, in the order of the file.
    qsizetype at = 0;
    // indexOf gives -1 for a missing tag, so the check fails on an absent tag as well as on one
    // that appears before the tag ahead of it.
    for (int tag = 0; tag < dtCount; ++tag) {
        const qsizetype next = text.indexOf("<" + DiagTagName(TDiagTag(tag)) + ">", at);
        ASSERT_GE(next, at) << DiagTagName(TDiagTag(tag)).constData();
        at = next;
    }
}

TEST(DiagLogFile, RepeatedSaveAndLoadLeavesEverySectionAsItWas)
{
    const TDiagLogSections original = FieldLog();
    TDiagLogSections s = original;
    // Two full round trips, so any loss that built up with each save would show.
    for (int cycle = 0; cycle < 2; ++cycle)
        s = ReadDiagnosisLog(DiagnosisLogText(s));
    for (int tag = 0; tag < dtCount; ++tag) {
        // Merge info loses its last line end on the first round only. After that its text has none
        // left to lose, so after two rounds it still differs by exactly two bytes.
        if (tag == dtMergeInfo) // no break before its end tag: its last line end is gone
            EXPECT_EQ(s[tag], original[tag].chopped(2));
        else
            EXPECT_EQ(s[tag], original[tag]) << DiagTagName(TDiagTag(tag)).constData();
    }
    // The task lines come back whole for the pages.
    EXPECT_EQ(ParseInfoLines(s[dtMergeInfo], true, "").Lines,
              ParseInfoLines(original[dtMergeInfo], true, "").Lines);
}

TEST(DiagLogFile, LoadedTaskLogOffersItsThreeTasks)
{
    const TDiagLogSections s = ReadDiagnosisLog(DiagnosisLogText(FieldLog()));
    const TInfoLines parsed = ParseInfoLines(s[dtConnectionInfo], true, "");
    EXPECT_EQ(parsed.Lines.size(), 3);
    // Task numbers come back in numeric order, not text order: "12" follows "7".
    EXPECT_EQ(parsed.TaskNumbers, (QByteArrayList{"5", "7", "12"}));
}

TEST(DiagLogFile, PageLogsAreReadLikeFullOnes)
{
    const TDiagLogSections s = FieldLog();
    const struct
    {
        TDiagLogPage page;
        QList<TDiagTag> tags;
    } cases[] = {
        {TDiagLogPage::Connection, {dtConnectionInfo}}, {TDiagLogPage::FTP, {dtFTPInfo}},
        {TDiagLogPage::CommStats, {dtCommStats}},       {TDiagLogPage::Values, {dtLastValues}},
        {TDiagLogPage::Merge, {dtMergeInfo}},           {TDiagLogPage::Memory, {dtMemoryDump, dtObjectDump}},
    };
    for (const auto& c : cases) {
        // Each page log is read with the full-log reader, and sections outside the page must come
        // back empty.
        const QByteArray text = DiagnosisPageLogText(s, c.page);
        const TDiagLogSections read = ReadDiagnosisLog(text);
        for (int tag = 0; tag < dtCount; ++tag) {
            SCOPED_TRACE(DiagTagName(TDiagTag(tag)).constData());
            if (!c.tags.contains(TDiagTag(tag))) {
                EXPECT_TRUE(read[tag].isEmpty());
                continue;
            }
            // Lines survive; a list's last line end may go with the dropped break.
            EXPECT_EQ(AnswerLines(read[tag]), AnswerLines(s[tag]).mid(0, AnswerLines(read[tag]).size()));
            EXPECT_EQ(AnswerLines(read[tag]).size(), AnswerLines(s[tag]).size());
        }
    }
    // Unlike the full log, the connection page adds no breaks around its section.
    EXPECT_EQ(DiagnosisPageLogText(s, TDiagLogPage::Connection),
              "<CONNECTIONINFO>\r\n" + s[dtConnectionInfo] + "</CONNECTIONINFO>\r\n");
    const TDiagLogSections general = ReadDiagnosisLog(DiagnosisPageLogText(s, TDiagLogPage::General));
    // The general page holds exactly the first DiagGeneralSections tags in enum order.
    for (int tag = 0; tag < dtCount; ++tag)
        EXPECT_EQ(general[tag], tag < DiagGeneralSections ? s[tag] : QByteArray());
    // The events page writes no text at all.
    EXPECT_TRUE(DiagnosisPageLogText(s, TDiagLogPage::Events).isEmpty());
}

// Sections are free text: one holding a section's tag, or the escape of
// one, reads back as written, in full and page logs, and leaves the other
// sections alone.
TEST(DiagLogFile, ContentHoldingSectionTagsReadsBackAsWritten)
{
    // The contents cover start and end tags, unclosed and attribute-bearing tags, their escaped
    // forms, lower case and longer names; each is placed in five sections spread across the file.
    const QByteArray contents[] = {
        "<SLOTS>x",
        "x</DEVICETYPE>y",
        "<SLOTS>x</SLOTS>",
        "<OBJECTDUMP v=1>",
        "a<SLOTS",
        "<~SLOTS>",
        "<~~/SLOTS>",
        "<~<SLOTS>",
        "<~",
        "<",
        "</MEMORYDUMP>\r\n",
        "<slots>",
        "<SLOTSX>",
        "<<~/OBJECTDUMP>>",
        "~<MERGEINFO>~",
    };
    const TDiagTag tags[] = {dtDeviceType, dtSlots, dtLastValues, dtMemoryDump, dtObjectDump};
    for (const QByteArray& content : contents) {
        for (const TDiagTag tag : tags) {
            SCOPED_TRACE(content.toStdString() + " in " + DiagTagName(tag).toStdString());
            TDiagLogSections written = FieldLog();
            written[tag] = content;
            const TDiagLogSections read = ReadDiagnosisLog(DiagnosisLogText(written));
            for (int t = 0; t < dtCount; ++t) {
                // The changed section and every other one must read back byte for byte.
                if (t != dtMergeInfo) { // its last line end goes with the dropped break
                    EXPECT_EQ(read[t], written[t]) << DiagTagName(TDiagTag(t)).constData();
                }
            }
            // A page log drops a last line end of its sections, tags or not.
            if ((tag == dtMemoryDump || tag == dtObjectDump) && !content.endsWith("\r\n")) {
                const TDiagLogSections page =
                    ReadDiagnosisLog(DiagnosisPageLogText(written, TDiagLogPage::Memory));
                EXPECT_EQ(page[tag], written[tag]);
            }
        }
    }
}

// Only what the reader would take for a tag is marked; logs written before
// read as they always did.
TEST(DiagLogFile, OnlyTagsAreMarkedAndOldLogsReadAsBefore)
{
    TDiagLogSections s;
    s[dtDeviceType] = "a<SLOTS>b</DEVICETYPE><x> <~ & <~x>";
    const QByteArray text = DiagnosisLogText(s);
    // Only exact section tags are marked, by inserting "~" after "<". "<SLOTS>" becomes "<~SLOTS>"
    // and "</DEVICETYPE>" becomes "<~/DEVICETYPE>", while "<x>", "<~" and "<~x>" stay as written.
    EXPECT_TRUE(text.startsWith("<DEVICETYPE>a<~SLOTS>b<~/DEVICETYPE><x> <~ & <~x></DEVICETYPE>\r\n"))
        << text.left(80).toStdString();

    const QByteArray old = "<DEVICETYPE>a <~ b <x> &lt; ~ <~SLOTSX></DEVICETYPE>\r\n<SLOTS>s</SLOTS>\r\n"
                           "<MEMORYDUMP>\r\n<heap>\r\n\r\n</MEMORYDUMP>\r\n";
    // "<~SLOTSX>" names no section, so it is read unchanged, and "&lt;" is not decoded. The memory
    // dump loses one break after its start tag and one before its end tag, which leaves
    // "<heap>\r\n".
    const TDiagLogSections read = ReadDiagnosisLog(old);
    EXPECT_EQ(read[dtDeviceType], "a <~ b <x> &lt; ~ <~SLOTSX>");
    EXPECT_EQ(read[dtSlots], "s");
    EXPECT_EQ(read[dtMemoryDump], "<heap>\r\n");
}

TEST(DiagLogFile, TagContent)
{
    const struct
    {
        const char* name;
        QByteArray text;
        QByteArray content;
    } cases[] = {
        {"plain", "x<A>one</A>y", "one"},
        {"attributes after a blank", "<A v=\"1\">two</A>", "two"},
        {"empty tag", "<A/></A>", ""},
        {"empty tag with blank", "<A v=1 /></A>", ""},
        {"no end tag", "<A>three", ""},
        {"no start tag", "three</A>", ""},
        {"longer name is no match", "<AB>x</AB><A>y</A>", "y"},
        {"first start tag wins", "<A>1</A><A>2</A>", "1"},
        {"start tag never closed", "<A", ""},
        {"end tag before start tag", "</A><A>z", ""},
        {"not a log", "hello world", ""},
    };
    // A name matches only when followed by ">", a blank or "/". The first start tag wins, and the
    // end tag counts only after it; a missing tag on either side gives an empty result.
    for (const auto& c : cases)
        EXPECT_EQ(GetTagContent("A", c.text), c.content) << c.name;
}

TEST(DiagLogFile, WrittenFileHoldsTheBytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("log.TXT");
    QString error;
    const QByteArray bytes = DiagnosisLogText(FieldLog());
    ASSERT_TRUE(WriteDiagnosisFile(path, bytes, error)) << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
    // A path into a directory that does not exist fails and fills the error text.
    EXPECT_FALSE(WriteDiagnosisFile(dir.filePath("missing/log.TXT"), bytes, error));
    EXPECT_FALSE(error.isEmpty());
}

// ---- merge ----

TEST(DiagMerge, Order)
{
    const QByteArray t1 = "2026-12-13 10:00:01", t2 = "2026-12-13 10:00:02", t3 = "2026-12-13 10:00:03";
    const struct
    {
        const char* name;
        QList<QByteArrayList> sources;
        QByteArrayList merged;
    } cases[] = {
        {"nothing ticked", {}, {}},
        {"one source keeps its lines",
         {{t1 + ":a", t2 + ":b", t3 + ":c"}},
         {t1 + ":a", t2 + ":b", t3 + ":c"}},
        {"equal stamps at the start: source 1 first",
         {{t1 + ":1a", t1 + ":1b"}, {t1 + ":2a", t1 + ":2b"}},
         {t1 + ":1a", t1 + ":1b", t1 + ":2a", t1 + ":2b"}},
        {"equal stamps stay with the source chosen last",
         {{t2 + ":1a", t3 + ":1b"}, {t1 + ":2a", t2 + ":2b", t2 + ":2c"}},
         {t1 + ":2a", t2 + ":2b", t2 + ":2c", t2 + ":1a", t3 + ":1b"}},
        {"interleaved by time",
         {{t1 + ":1a", t3 + ":1b"}, {t2 + ":2a"}},
         {t1 + ":1a", t2 + ":2a", t3 + ":1b"}},
        {"empty source is skipped", {{}, {t1 + ":2a"}}, {t1 + ":2a"}},
    };
    // Each step takes the line with the earliest stamp. On a tie the source picked last keeps
    // going, and at the start the first source wins. In the fourth case, source 2's t1 line goes
    // first; then both sources show t2, and source 2, picked last, gives 2b and 2c before source 1
    // follows.
    for (const auto& c : cases)
        EXPECT_EQ(MergeTaskLogs(c.sources), c.merged) << c.name;
}

TEST(DiagMerge, StepsFollowTheState)
{
    TMergeState state =
        MergeStart({{"2026-12-13 10:00:05 a"}, {"2026-12-13 10:00:01 b", "2026-12-13 10:00:09 c"}});
    ASSERT_FALSE(MergeAllDone(state));
    // Source 1 starts at 10:00:01, earlier than source 0's 10:00:05.
    EXPECT_EQ(MergePickNext(state), 1);
    MergeAdvance(state, 1);
    EXPECT_EQ(state.Last, 1);
    // The stamp is the line's date and time, without the text after it.
    EXPECT_EQ(state.Sources[1].Stamp, "2026-12-13 10:00:09");
    // Source 0's 10:00:05 now comes before source 1's 10:00:09.
    EXPECT_EQ(MergePickNext(state), 0);
    MergeAdvance(state, 0);
    // Source 0 had one line, so one advance exhausts it, and the next step takes source 1's
    // remaining line.
    EXPECT_TRUE(state.Sources[0].Exhausted);
    MergeAdvance(state, MergePickNext(state));
    EXPECT_TRUE(MergeAllDone(state));
}

} // namespace
