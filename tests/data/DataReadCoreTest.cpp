// The read-out's exchanges against the simulated loggers, and the storage
// files' content rules.
#include "data/DataReadCore.h"
#include "SimIPLink.h"
#include "SimSerialLink.h"
#include "StorageFiles.h"
#include "comm/KomObj.h"
#include "common/DateUtils.h"
#include "common/DeviceFamily.h"
#include "common/IniFile.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "support/FakeKomWindow.h"
#include "support/PtyPair.h"
#include "support/QueuedDialogService.h"
#include "support/SimIPLogger.h"
#include "support/SimPeer.h"
#include "support/TempDir.h"
#include "support/WhenReady.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>

// InflateGzip must give back the same bytes whether or not Gzip writes a file name into the
// header. On a truncated or non-gzip input it must return false, and it must leave out empty even
// though out still held the XML from the call before.
TEST(StorageContent, GzipInflatesWithAndWithoutNameInHeader)
{
    const QByteArray xml = "<?xml version=\"1.0\"?><ZAVML/>\r\n";
    QByteArray out;
    EXPECT_TRUE(InflateGzip(Gzip(xml), out));
    EXPECT_EQ(out, xml);
    EXPECT_TRUE(InflateGzip(Gzip(xml, "123000.ZML"), out));
    EXPECT_EQ(out, xml);
    // Cut short or not gzip at all: nothing comes out.
    const QByteArray whole = Gzip(xml.repeated(50));
    // Dropping the last six bytes cuts into the eight-byte gzip trailer, which holds the CRC and
    // the length. The data may still inflate, but the stream is incomplete, so the call must
    // report failure.
    EXPECT_FALSE(InflateGzip(whole.left(whole.size() - 6), out));
    EXPECT_TRUE(out.isEmpty());
    EXPECT_FALSE(InflateGzip("plain text", out));
}

// Each case feeds ConvertPSFRecords a run of test records and checks both the returned success and
// what lands in out.
TEST(StorageContent, SpectrumRecordsConvert)
{
    const QByteArray plain = PsfRecord("20261201120000", "ABC", false);
    const QByteArray spectrum = QByteArray("spectrum ").repeated(20);
    const QByteArray packed = PsfRecord("20261201120100", Gzip(spectrum, "x.bin"), true);
    // A gzip payload turns into a record: the four-byte little-endian length of the inflated data,
    // then the 14-digit stamp, then four zero bytes, then the inflated data. A plain payload is
    // copied out alone, as in "ABC".
    const QByteArray expectPacked =
        LE32(quint32(spectrum.size())) + "20261201120100" + QByteArray(4, '\0') + spectrum;

    struct Case
    {
        const char* what;
        QByteArray content;
        bool ok;
        QByteArray out;
    };
    // "short tail" leaves five bytes, too few for another stamp. The conversion fails, but the
    // "ABC" already converted stays in out, so failure does not clear partial output.
    const Case cases[] = {
        {"plain payload alone", plain, true, "ABC"},
        {"gzip payload with a name becomes a record", packed, true, expectPacked},
        {"both in turn", plain + packed, true, "ABC" + expectPacked},
        {"empty file", {}, true, {}},
        {"stamp with a non-digit", PsfRecord("2026120112000x", "ABC", false), false, {}},
        {"payload beyond the end", plain.left(plain.size() - 1), false, {}},
        {"short tail", plain + "12345", false, "ABC"},
        {"flagged but not gzip", PsfRecord("20261201120000", "not packed", true), false, {}},
        {"flagged gzip cut short", PsfRecord("20261201120000", Gzip(spectrum).left(12), true), false, {}},
    };
    for (const Case& c : cases) {
        QByteArray out;
        EXPECT_EQ(ConvertPSFRecords(c.content, out), c.ok) << c.what;
        // Failed cases are compared only when they name partial output. In the other failed cases
        // the test makes no claim about out.
        if (c.ok || !c.out.isEmpty()) {
            EXPECT_EQ(out, c.out) << c.what;
        }
    }
}

TEST(StorageContent, NamesAndExtensions)
{
    // The extension is chosen from the content alone. Gzip data gives GZ, a leading <STATION>
    // gives QYS and a leading XML declaration gives ZML. A declaration placed after other bytes
    // gives no extension.
    EXPECT_EQ(StorageFileExtension(Gzip("x")), "GZ");
    EXPECT_EQ(StorageFileExtension("<STATION>1</STATION>"), "QYS");
    EXPECT_EQ(StorageFileExtension("<?xml version=\"1.0\"?>"), "ZML");
    EXPECT_EQ(StorageFileExtension("0123456789<?xml"), "");

    // A day folder must be eight digits that form a real date. 20260229 fails because 2026 is no
    // leap year, 20261301 has month 13, and a relative path is rejected.
    const struct
    {
        QByteArray name;
        bool day;
    } folders[] = {{"20261201", true},  {"20260229", false}, {"2026120", false},
                   {"2026120A", false}, {"20261301", false}, {"../../x", false}};
    for (const auto& f : folders)
        EXPECT_EQ(StorageDayFolder(f.name), f.day) << f.name.constData();

    // A storage name is rejected if it holds "..", a slash or backslash, or a control character,
    // or if it is empty.
    const struct
    {
        QByteArray name;
        bool safe;
    } names[] = {{"123000.GZ", true}, {"12..3.GZ", false}, {"a/b", false},
                 {"a\\b", false},     {"a\x01.GZ", false}, {"", false}};
    for (const auto& n : names)
        EXPECT_EQ(SafeStorageName(n.name), n.safe) << n.name.constData();

    // The first six characters are read as HHMMSS, and the extension is optional. "123000" gives
    // 12*3600 + 30*60 = 45000 seconds, and "235959" gives 86399. Hour 24, minute 60, fewer than
    // six digits, a letter, or a name that is no time each give -1.
    EXPECT_EQ(StorageFileTime("123000.GZ"), 12 * 3600 + 30 * 60);
    EXPECT_EQ(StorageFileTime("235959"), 86399);
    for (const char* bad : {"246000.GZ", "126000.GZ", "1230.GZ", "12a000.GZ", "LOG.TXT"})
        EXPECT_EQ(StorageFileTime(bad), -1) << bad;
}

namespace {

// The stationId in this answer is what the reads hand back as msNr and put into the raw file
// names.
const QByteArray StationXml = "<?xml version=\"1.0\"?>\r\n<ZAVML><StationData stationId=\"0000004711\" "
                              "name=\"Brook\"><VT t=\"2026-12-03T00:00:00\">1</VT></StationData></ZAVML>";

// The simulated logger talks on one end of a pseudo-terminal pair and the serial TKomObj on the
// other. The fake window stands in for the main window the link reports to.
class DataReadSerialTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The read writes into ProgDir + "RAWDATA", so pointing ProgDir at the temporary folder
        // keeps each test's files apart.
        ProgDir = dir.path() + "/";
        ASSERT_TRUE(pty.ok());
        kom = MakeSimSerialKom(pty, window);
        logger = std::make_unique<TSimLogger>(pty);
        from = EncodeDate(2026, 12, 1);
        // 0.999988425925926 is 86399/86400 of a day, so to is 23:59:59 on 7 Dec. This matches the
        // "20261207235959" in the scripted requests.
        to = EncodeDate(2026, 12, 7) + 0.999988425925926;
    }
    void TearDown() override
    {
        // The logger is stopped before the link is destroyed. Both share the pty that the fixture
        // owns.
        logger->Stop();
        kom.reset();
    }
    // The logger must be running before the port opens. The connection flag is set by hand because
    // no dial-up happens on the pty.
    void Start()
    {
        logger->Start();
        ASSERT_TRUE(kom->OpenPort());
        kom->VerbindungIsOpen = true;
    }
    // Sorting by name keeps the index order stable: sensor files come first in sensor order, and
    // INFO comes last.
    QStringList RawFiles() const { return QDir(ProgDir + "RAWDATA").entryList(QDir::Files, QDir::Name); }

    TestTempDir dir;
    PtyPair pty;
    TFakeKomWindow window;
    TQueuedDialogService dialogs;
    std::unique_ptr<TKomObj> kom;
    std::unique_ptr<TSimLogger> logger;
    double from = 0, to = 0;
};

} // namespace

TEST_F(DataReadSerialTest, AnswerWithoutXmlStopsAndKeepsTheFileBefore)
{
    const QByteArray garbage = "<html>" + QByteArray("x").repeated(120) + "</html>\r\nDONE\r\n";
    // Sensor 0001 answers valid XML ended by DONE, and sensor 0002 answers an HTML page.
    logger->Script["DATA/STR/20261201000000/20261207235959/0001"] = SimAnswer(StationXml + "\r\nDONE\r\n");
    logger->Script["DATA/STR/20261201000000/20261207235959/0002"] = SimAnswer(garbage);
    DeviceType28Flag = true;
    Start();
    // The wake-up runs before the read. The loop at the end checks that its blank is never logged
    // as a request, while its "A" is.
    kom->WakeupKorvoatCTS();
    // The single error dialog is answered Cancel. The checks below show that sensor 0003 is then
    // never requested.
    dialogs.MessageAnswers.enqueue(mrCancel);

    TDataReadExchange read(*kom);
    QByteArray msNr;
    double endRead = InvalidDateTime;
    const QString error = read.ReadDataZML(msNr, {"0001", "0002", "0003"}, from, to, endRead, "Read data");

    EXPECT_TRUE(error.contains("The content of the received data is not correct!"));
    // The error quotes exactly the first 100 bytes of the bad answer and not the 101st.
    EXPECT_TRUE(error.contains(QString::fromLatin1(garbage.left(100))));
    EXPECT_FALSE(error.contains(QString::fromLatin1(garbage.left(101))));
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text, error);
    EXPECT_EQ(msNr, "0000004711");
    // endRead still reaches the requested end although the second sensor failed, since the first
    // one was read.
    EXPECT_EQ(endRead, to);
    const QStringList files = RawFiles();
    ASSERT_EQ(files.size(), 1);
    // Raw file names start with "ZVM", then the station number, then the sensor.
    EXPECT_TRUE(files[0].startsWith("ZVM00000047110001")) << files[0].toStdString();
    // The stored file keeps the XML and its line end but not the DONE that closes the answer.
    EXPECT_EQ(dir.read("RAWDATA/" + files[0]), StationXml + "\r\n");
    // The blank of the wake-up is no part of a request; sensor 3 was not asked.
    for (const QByteArray& line : logger->Requests())
        EXPECT_FALSE(line.startsWith(' ') || line.contains("0003")) << line.constData();
    EXPECT_TRUE(logger->Requests().contains("A"));
}

TEST_F(DataReadSerialTest, FailingAnswersEndTheRead)
{
    const struct
    {
        TSimAnswer answer;
        const char* error;
    } cases[] = {
        {SimAnswer(""), "TIMEOUT"}, {SimAnswer("ERROR\r\n"), "ERROR"}, {SimAnswer("BUSY\r\n"), "BUSY"}};
    Start();
    for (const auto& c : cases) {
        // A fresh logger on the same pty per case keeps one case's script from answering the next.
        logger->Stop();
        logger = std::make_unique<TSimLogger>(pty);
        logger->Script["EVENT/STR/20261201000000/20261207235959"] = c.answer;
        logger->Start();
        dialogs.Messages.clear();
        // Each failure brings up two dialogs, the first starting with the keyword. Both are queued
        // so neither blocks.
        dialogs.MessageAnswers.enqueue(mrOk);
        dialogs.MessageAnswers.enqueue(mrCancel);
        TDataReadExchange read(*kom);
        read.WaitDivisor = 1000; // the silence budget in milliseconds
        QByteArray msNr;
        double endRead = InvalidDateTime;
        EXPECT_EQ(read.ReadDataZML(msNr, {"INFO"}, from, to, endRead, "Read data"), c.error) << c.error;
        ASSERT_EQ(dialogs.Messages.size(), 2) << c.error;
        EXPECT_TRUE(dialogs.Messages[0].Text.startsWith(c.error));
        // When the only request fails, endRead stays invalid and no file is written. Compare the
        // partial read above, where endRead moved.
        EXPECT_EQ(endRead, InvalidDateTime);
        EXPECT_TRUE(RawFiles().isEmpty());
    }
}

namespace {

// The IP logger's pages are served as HTTP 200 with an XML content type.
TSimHttpAnswer XmlPage(const QByteArray& body)
{
    TSimHttpAnswer a = SimHttpStatus(200, "OK", body);
    a.ContentType = "text/xml";
    return a;
}

} // namespace

TEST(DataReadIP, NoDataAckIsNoErrorAndTheNextSensorIsStored)
{
    TestTempDir dir;
    ProgDir = dir.path() + "/";
    TFakeKomWindow window;
    TQueuedDialogService dialogs;
    TSimIPLogger logger;
    ASSERT_TRUE(logger.Start());
    std::unique_ptr<TKomObj> kom = OpenSimIPLink(logger, window);
    ASSERT_TRUE(kom);

    const QByteArray query = "?start=20261201000000&end=20261207235959";
    // The "NO DATA TO SEND" refusal for 0001 must count as an empty sensor, not as an error.
    logger.SetPage("getdata.xml" + query + "&channels=0001",
                   XmlPage("<?xml version=\"1.0\"?><Ack status=\"FAIL\">NO DATA TO SEND</Ack>"));
    logger.SetPage("getdata.xml" + query + "&channels=0002", XmlPage(StationXml + "\r\n"));
    // INFO is fetched from getevents.html with the same range and without a channels parameter.
    logger.SetPage("getevents.html" + query, XmlPage(StationXml));
    logger.SetPage("getdata.xml" + query + "&channels=0003",
                   XmlPage("<?xml version=\"1.0\"?><Ack status=\"FAIL\">DATABASE LOCKED</Ack>"));
    // Only the closing information box is expected, so a single answer is queued.
    dialogs.MessageAnswers.enqueue(mrOk);

    TDataReadExchange read(*kom);
    QByteArray msNr;
    double endRead = InvalidDateTime;
    const double from = EncodeDate(2026, 12, 1), to = EncodeDate(2026, 12, 7) + 0.999988425925926;
    // An empty return means the read succeeded.
    EXPECT_EQ(read.ReadDataZML(msNr, {"0001", "0002", "INFO"}, from, to, endRead, "Read data"), "");
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Kind, mtInformation);
    EXPECT_EQ(endRead, to);
    QStringList files = QDir(ProgDir + "RAWDATA").entryList(QDir::Files, QDir::Name);
    // Two files are written, for 0002 and INFO. None is written for the refused 0001.
    ASSERT_EQ(files.size(), 2);
    EXPECT_TRUE(files[0].startsWith("ZVM00000047110002"));
    EXPECT_TRUE(files[1].startsWith("ZVM0000004711INFO"));

    // Any other refusal is an error that names the logger's text.
    dialogs.Messages.clear();
    dialogs.MessageAnswers.enqueue(mrCancel);
    TDataReadExchange again(*kom);
    // 0003 is refused with other text. That ends the read with an error quoting the logger, and
    // the file count staying at two shows nothing more was stored.
    const QString error = again.ReadDataZML(msNr, {"0003", "0002"}, from, to, endRead, "Read data");
    EXPECT_TRUE(error.contains("DATABASE LOCKED"));
    EXPECT_EQ(QDir(ProgDir + "RAWDATA").entryList(QDir::Files).size(), 2);
    // The link is destroyed while the simulated server still runs.
    kom.reset();
    logger.Stop();
}

TEST(DataReadIP, ChunkedOptionAsksByChunksAndLeavesTheGaugeAlone)
{
    // The main window's gauge as it is switched.
    struct TGaugeWindow : TFakeKomWindow
    {
        // Records every on/off the read sends to the main window's progress bar.
        QList<bool> Switched;
        void KomEnableProgressBar(bool on) override
        {
            Switched.append(on);
            TFakeKomWindow::KomEnableProgressBar(on);
        }
    };
    const struct
    {
        bool chunked;
        QByteArray suffix;
        QList<bool> gauge;
    } cases[] = {{false, "", {true, false}}, {true, "&method=chunk", {}}};
    TestTempDir dir;
    ProgDir = dir.path() + "/";
    TQueuedDialogService dialogs;
    TSimIPLogger logger;
    ASSERT_TRUE(logger.Start());
    const double from = EncodeDate(2026, 12, 1), to = EncodeDate(2026, 12, 7) + 0.999988425925926;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chunked ? "chunked" : "whole");
        TGaugeWindow window;
        std::unique_ptr<TKomObj> kom = OpenSimIPLink(logger, window);
        ASSERT_TRUE(kom);
        // OptIPHTTPChunked is global, so it is reset at the end of each pass to keep later passes
        // and tests on the default.
        OptIPHTTPChunked = c.chunked;
        logger.SetPage("getdata.xml?start=20261201000000&end=20261207235959&channels=0001" + c.suffix,
                       XmlPage(StationXml));
        dialogs.MessageAnswers.enqueue(mrOk);
        TDataReadExchange read(*kom);
        QByteArray msNr;
        double endRead = InvalidDateTime;
        EXPECT_EQ(read.ReadDataZML(msNr, {"0001"}, from, to, endRead, "Read data"), "");
        EXPECT_EQ(window.Switched, c.gauge);
        // In both modes the link's own HTTP progress is off when the read returns.
        EXPECT_FALSE(kom->HTTPProgressEnabled);
        OptIPHTTPChunked = false;
    }
    logger.Stop();
}

namespace {

class StorageDownloadIPTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProgDir = dir.path() + "/";
        DataDir = dir.path() + "/";
        ASSERT_TRUE(logger.Start());
        kom = OpenSimIPLink(logger, window);
        ASSERT_TRUE(kom);
        // The fixture serves the station number, a terminal answer and a version. The root listing
        // holds two folders in range, one outside it (20261120) and one that is no date
        // (2026AB01).
        logger.SetPage("lastvalues.xml", XmlPage(StationXml));
        logger.SetPage("terminal.html", SimHttpStatus(200, "OK", "OK\r\n"));
        logger.SetPage("terminal.html?command=clcheckver", SimHttpStatus(200, "OK", "VERSION 2.10\r\n"));
        logger.SetPage("terminal.html?command=clnandlist",
                       SimHttpStatus(200, "OK",
                                     "<DIR> 0 20261203\r\n<DIR> 0 20261204\r\n<DIR> 0 20261120\r\n"
                                     "<DIR> 0 2026AB01\r\nDONE\r\n"));
        from = EncodeDate(2026, 12, 1);
        to = EncodeDate(2026, 12, 7) + 0.999988425925926;
    }
    void TearDown() override
    {
        kom.reset();
        logger.Stop();
    }
    // Builds a terminal listing: each line ends in CRLF and the whole ends with DONE.
    static QByteArray Listing(const QByteArrayList& lines)
    {
        QByteArray text;
        for (const QByteArray& l : lines)
            text += l + "\r\n";
        return text + "DONE\r\n";
    }
    QStringList Requested() const { return logger.RequestedTargets(); }

    TestTempDir dir;
    TFakeKomWindow window;
    TQueuedDialogService dialogs;
    TSimIPLogger logger;
    std::unique_ptr<TKomObj> kom;
    double from = 0, to = 0;
};

} // namespace

TEST_F(StorageDownloadIPTest, FilesInflateGetTheirExtensionAndDeletesFollowTheWrite)
{
    const QByteArray xml = "<?xml version=\"1.0\"?><ZAVML/>\r\n";
    const QByteArray packed = Gzip(xml, "123000.ZML");
    const QByteArray list = "terminal.html?command=clnandlist&path=";
    const QByteArray get = "terminal.html?command=clnandget&path=";
    const QByteArray del = "terminal.html?command=clnanddel&path=";
    // 20261203: a packed XML file, a name that is no time, a file that arrives short.
    logger.QueuePage(
        list + "20261203",
        SimHttpStatus(
            200, "OK",
            Listing({"2026.12.03 12:30:00 " + QByteArray::number(packed.size()) + " 123000.GZ",
                     "2026.12.03 12:40:00     40 XY4000.GZ", "2026.12.03 13:00:00    500 130000.TXT"})));
    logger.SetPage(list + "20261203",
                   SimHttpStatus(200, "OK", Listing({"2026.12.03 13:00:00    500 130000.TXT"})));
    logger.SetPage(get + "20261203&filename=123000.GZ", SimHttpStatus(200, "OK", packed));
    logger.SetPage(get + "20261203&filename=130000.TXT", SimHttpStatus(200, "OK", "only a part"));
    // 20261204: one station text, fetched and deleted, so the folder goes too.
    logger.QueuePage(list + "20261204",
                     SimHttpStatus(200, "OK", Listing({"2026.12.04 08:00:00     30 080000.GZ"})));
    logger.SetPage(list + "20261204", SimHttpStatus(200, "OK", Listing({})));
    logger.SetPage(get + "20261204&filename=080000.GZ",
                   SimHttpStatus(200, "OK", Gzip("<STATION>4711</STATION>\r\n")));
    // No dialog is expected during the download.
    dialogs.MessageAnswers.clear();

    TStorageDownload download(*kom);
    // Each file is deleted on the logger only after it has been written.
    download.DeleteFiles = true;
    const QString target = dir.path() + "/Export";
    ASSERT_TRUE(download.DownloadStorage(target, from, to));

    // XY4000.GZ has no time in its name, so it is neither counted nor requested (see the check on
    // XY4000 below).
    EXPECT_EQ(download.Tried, 3);
    EXPECT_EQ(download.Failed, 1); // the short one
    // Export names are "<station> <day> <time>.<extension>". The gzip content is inflated, and the
    // extension comes from what it holds: ZML for XML, QYS for station text.
    EXPECT_EQ(dir.read("Export/0000004711 20261203 123000.ZML"), xml);
    // The TXT arrives with 11 bytes against the 500 listed. It is still written but counted as
    // failed, and the missing delete checked below keeps it on the logger.
    EXPECT_EQ(dir.read("Export/0000004711 20261203 130000.TXT"), "only a part");
    EXPECT_EQ(dir.read("Export/0000004711 20261204 080000.QYS"), "<STATION>4711</STATION>\r\n");
    const QStringList asked = Requested();
    EXPECT_TRUE(asked.contains(QString::fromLatin1(del + "20261203&filename=123000.GZ")));
    EXPECT_FALSE(asked.contains(QString::fromLatin1(del + "20261203&filename=130000.TXT")));
    // Folder 20261203 still holds the short file, so it is not deleted. Folder 20261204 is deleted
    // after its file goes and its listing comes back empty.
    EXPECT_FALSE(asked.contains(QString::fromLatin1(del + "20261203")));
    EXPECT_TRUE(asked.contains(QString::fromLatin1(del + "20261204")));
    // 20261120 lies before from, so none of its paths is ever requested.
    EXPECT_FALSE(asked.filter("20261120").size() > 0);
    EXPECT_FALSE(asked.filter("XY4000").size() > 0);
    EXPECT_TRUE(download.Summary(false).startsWith(
        "3 file(s) total\r\n2 file(s) copied/exported and deleted\r\n1 file(s) failed!"));

    // A second download of the same file gets a free name.
    logger.SetPage(
        list + "20261203",
        SimHttpStatus(200, "OK",
                      Listing({"2026.12.03 12:30:00 " + QByteArray::number(packed.size()) + " 123000.GZ"})));
    logger.SetPage(list + "20261204", SimHttpStatus(200, "OK", Listing({})));
    // Without deletes, the same file is fetched again. Its export name is taken, so "[1]" is
    // added.
    download.DeleteFiles = false;
    ASSERT_TRUE(download.DownloadStorage(target, from, to));
    EXPECT_EQ(dir.read("Export/0000004711 20261203 123000[1].ZML"), xml);
}

TEST_F(StorageDownloadIPTest, UnsafeNamesAreSkippedAsFailedAndVavGivesXml)
{
    // The VAV version answer makes XML content export as .XML instead of .ZML.
    logger.SetPage("terminal.html?command=clcheckver", SimHttpStatus(200, "OK", "Version VAV 1.0\r\n"));
    logger.SetPage("terminal.html?command=clnandlist&path=20261203",
                   SimHttpStatus(200, "OK",
                                 Listing({"2026.12.03 12:30:00     40 123000..GZ",
                                          "2026.12.03 12:31:00     40 123100.GZ"})));
    logger.SetPage("terminal.html?command=clnandlist&path=20261204", SimHttpStatus(200, "OK", Listing({})));
    logger.SetPage("terminal.html?command=clnandget&path=20261203&filename=123100.GZ",
                   SimHttpStatus(200, "OK", Gzip("<?xml version=\"1.0\"?><ZAVML/>" + QByteArray(20, ' '))));
    TStorageDownload download(*kom);
    ASSERT_TRUE(download.DownloadStorage(dir.path() + "/Export", from, to));
    EXPECT_EQ(download.Tried, 2);
    EXPECT_EQ(download.Failed, 1);
    // A skipped unsafe name counts as tried and failed, and is reported as folder/name.
    EXPECT_EQ(download.FailedNames, QStringList{"20261203/123000..GZ"});
    EXPECT_TRUE(QFile::exists(dir.file("Export/0000004711 20261203 123100.XML")));
    EXPECT_TRUE(Requested().contains("terminal.html?command=clnandcom"));
    // Only the safe file reaches the export folder.
    EXPECT_EQ(QDir(dir.path() + "/Export").entryList(QDir::Files).size(), 1);
}

namespace {

class DataReadOP1Test : public DataReadSerialTest
{
protected:
    // Adds the block-protocol station to the logger and sets the link's start and end dates the
    // OP1 read uses.
    void Script()
    {
        SimOp1Station(*logger);
        kom->KomPar.StartDatum = EncodeDate(2026, 12, 1);
        kom->KomPar.EndDatum = EncodeDate(2026, 12, 7);
    }
};

} // namespace

TEST_F(DataReadOP1Test, SensorsAndInfoAreStoredAndNoDataIsQuiet)
{
    Script();
    // "?17" as sensor 0002's answer must skip that sensor quietly: no file and no dialog.
    logger->BlockAnswers["F0001G0002"] = {"?17\r"};
    logger->BlockAnswers["F0001G0003"] = {SimOp1Sensor("0003", "02.12.26", "05.12.26")};
    Start();
    dialogs.MessageAnswers.enqueue(mrOk);

    TDataReadExchange read(*kom);
    double endRead = InvalidDateTime, first = 0, last = 0;
    EXPECT_TRUE(read.ReadDataOP1("AB00004711", {"0001", "0002", "0003"}, endRead, first, last));
    const QStringList files = RawFiles();
    ASSERT_EQ(files.size(), 3);
    EXPECT_TRUE(files[0].startsWith("ZV AB000047110001")) << files[0].toStdString();
    EXPECT_TRUE(files[1].startsWith("ZV AB000047110003"));
    EXPECT_TRUE(files[2].startsWith("ZV AB00004711INFO"));
    // endRead follows sensor 0003's end date, 05.12.26.
    EXPECT_EQ(endRead, EncodeDate(2026, 12, 5));
    EXPECT_EQ(first, EncodeDate(2026, 12, 1));
    EXPECT_EQ(last, EncodeDate(2026, 12, 3));
    ASSERT_EQ(dialogs.Messages.size(), 1); // the closing information only
    EXPECT_EQ(dialogs.Messages[0].Kind, mtInformation);
    // The protocol session is closed again after the read.
    EXPECT_FALSE(kom->ProtokollIsOpen);
    EXPECT_TRUE(logger->Requests().contains("F0036"));
}

TEST_F(DataReadOP1Test, CancelDuringTheSecondSensorKeepsTheFirstFile)
{
    Script();
    // Sensor 0002 sends one incomplete block and then nothing, so the read is still waiting when
    // the cancel comes.
    logger->BlockAnswers["F0001G0002"] = {SimOp1Sensor("0002", "01.12.26", "02.12.26", 1, false),
                                          QByteArray()};
    Start();
    QObject scope;
    // The lambda runs until it returns true. It waits until F0001G0002 and at least one request
    // after it are logged, then raises the cancel flag.
    WhenReady(scope, [this] {
        const QByteArrayList asked = logger->Requests();
        const qsizetype at = asked.indexOf("F0001G0002");
        if (at < 0 || asked.size() < at + 2)
            return false;
        kom->OP1AbbruchFlag = true;
        return true;
    });

    TDataReadExchange read(*kom);
    double endRead = InvalidDateTime, first = 0, last = 0;
    // A cancelled read still returns true. Cancel is reported through Aborted, and sensor 0001's
    // file is kept.
    EXPECT_TRUE(read.ReadDataOP1("AB00004711", {"0001", "0002"}, endRead, first, last));
    EXPECT_TRUE(read.Aborted);
    const QStringList files = RawFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files[0].startsWith("ZV AB000047110001"));
    EXPECT_TRUE(dialogs.Messages.isEmpty());
    // After the cancel, INFO is not requested and no dialog appears.
    EXPECT_FALSE(logger->Requests().contains("F0012"));
}

TEST(LastRead, ReadBackFutureAndUnreadable)
{
    TestTempDir dir;
    TIniFile ini(dir.file("BrixCnf.INI"));
    const double end = EncodeDate(2026, 12, 7) + 0.5;
    // 7 Dec plus 0.5 of a day is stored as "20261207120000" and reads back as the same date.
    ASSERT_TRUE(StoreLastRead(ini, "0000004711", end));
    EXPECT_EQ(TIniFile(dir.file("BrixCnf.INI")).ReadString("0000004711", "LastRead"), "20261207120000");
    EXPECT_DOUBLE_EQ(LastReadDate(ini, "0000004711"), end);
    // A station number from an answer names the section only cleaned.
    ASSERT_TRUE(StoreLastRead(ini, "47]\r\nx=1", end));
    EXPECT_FALSE(ini.SectionExists("47]\r\nx=1"));
    EXPECT_DOUBLE_EQ(LastReadDate(ini, "47]\r\nx=1"), end);

    const QDate today = QDate::currentDate();
    ini.WriteString("0000000001", "LastRead", "29991231235959");
    // A LastRead in the future is clamped to today at midnight.
    EXPECT_EQ(LastReadDate(ini, "0000000001"), EncodeDate(today.year(), today.month(), today.day()));
    // An empty, short, non-digit or month-13 stamp reads as InvalidDateTime.
    for (const char* bad : {"", "2026120", "2026130112000x", "20261301120000"}) {
        ini.WriteString("0000000002", "LastRead", bad);
        EXPECT_EQ(LastReadDate(ini, "0000000002"), InvalidDateTime) << bad;
    }
}

TEST_F(StorageDownloadIPTest, SpectrumFilesConvertRetryOnceAndKeepWhatDoesNotConvert)
{
    const QByteArray spectrum = QByteArray("0;1;2;3;").repeated(30);
    const QByteArray good = PsfRecord("20261203100000", Gzip(spectrum, "s.bin"), true);
    const QByteArray bad = PsfRecord("2026120410000x", "raw", false);
    // PSF files are listed and fetched at the root, with an empty path.
    const QByteArray get = "terminal.html?command=clnandget&path=&filename=";
    logger.SetPage(
        "terminal.html?command=clnandlist",
        SimHttpStatus(200, "OK",
                      Listing({"2026.12.03 10:00:00 " + QByteArray::number(good.size()) + " 20261203.PSF",
                               "2026.12.04 10:00:00 " + QByteArray::number(bad.size()) + " 20261204.PSF",
                               "2026.11.01 10:00:00 99 20261101.PSF", "2026.12.05 10:00:00 9 LOG.TXT"})));
    // The first fetch of 20261203.PSF is cut to 10 bytes. The set page then answers the retry with
    // the whole file.
    logger.QueuePage(get + "20261203.PSF", SimHttpStatus(200, "OK", good.left(10)));
    logger.SetPage(get + "20261203.PSF", SimHttpStatus(200, "OK", good));
    logger.SetPage(get + "20261204.PSF", SimHttpStatus(200, "OK", bad));
    logger.SetPage("COMPILE", SimHttpStatus(200, "OK", "OK\r\n"));

    TStorageDownload download(*kom);
    QStringList states;
    // Row is called for every listed file and for every state change, so the sequence shows the
    // listing, the retry and the outcome in order.
    download.Row = [&states](const QByteArray& name, qint64, const QString& state) {
        states.append(QString::fromLatin1(name) + u' ' + state);
    };
    ASSERT_TRUE(download.DownloadSpectrum(dir.path() + "/Export", from, to));
    // Both in-range PSF files are listed first with an empty state. 20261101.PSF lies before from
    // and LOG.TXT is no PSF, so neither appears.
    EXPECT_EQ(states, (QStringList{"20261203.PSF ", "20261204.PSF ", "20261203.PSF FAIL", "20261203.PSF OK",
                                   "20261204.PSF DECOMPRESS ERROR"}));
    // The file that does not convert is not a failure. The file whose first fetch failed is named
    // once in Repeated.
    EXPECT_EQ(download.Tried, 2);
    EXPECT_EQ(download.Failed, 0);
    EXPECT_EQ(download.Repeated, QStringList{"20261203.PSF"});
    EXPECT_EQ(dir.read("Export/0000004711 20261203.PSF"),
              LE32(quint32(spectrum.size())) + "20261203100000" + QByteArray(4, '\0') + spectrum);
    // Content that cannot be converted is exported unchanged.
    EXPECT_EQ(dir.read("Export/0000004711 20261204.PSF"), bad);
}
