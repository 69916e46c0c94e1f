// The full diagnosis report against the simulated IP logger: the run, its
// station line, the user break and the saves with the configuration copy.
#include "operations/KorvoDiagnosisWindow.h"

#include "comm/KomObj.h"
#include "common/DeviceFamily.h"
#include "common/ProgramState.h"
#include "operations/DiagCommand.h"
#include "support/FakeKomWindow.h"
#include "support/QueuedDialogService.h"
#include "support/SimIPLogger.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

const QDateTime Now(QDate(2026, 3, 3), QTime(14, 5, 9));
const QByteArray Config("\0\x01\xff\r\nconfig", 11);

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

class KorvoDiagnosisReportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProgDir = temp.path() + "/";
        DataDir = ProgDir;
        SetFamilyFlagsFromSelDeviceNo("02800");
        DiagClock = [] { return Now; };
        savedOffset = LanguageOffset;
        LanguageOffset = 10000;
        kom = std::make_unique<TKomObj>();
        kom->Window = &komWindow;
        KomObj = kom.get();
        ip = std::make_unique<TSimIPLogger>();
        ASSERT_TRUE(ip->Start());
        page("terminal.html?command=cldevice", "KORVO/K500/V1.90");
        page("getconfig.html", Config);
        kom->KomPar.Port.KomTyp = KomTypIP;
        kom->DeriveKomTypFlags();
        kom->PCIPAdrAktiv = ip->Address();
        PCIPAdr = {ip->Address(), "10.0.0.9"};
        ASSERT_TRUE(kom->OpenPort());
        ASSERT_TRUE(kom->OpenVerbindung(false));
        // The main window's work file holds the tree being edited.
        QFile work(DataDir + QString::fromLatin1(ConfigBinFileName()));
        ASSERT_TRUE(work.open(QIODevice::WriteOnly));
        work.write("tree");
    }
    void TearDown() override
    {
        window.reset();
        ip->Stop();
        kom->CloseVerbindung();
        kom->ClosePort();
        KomObj = nullptr;
        kom.reset();
        LanguageOffset = savedOffset;
    }
    void page(const QByteArray& name, const QByteArray& body)
    {
        ip->SetPage(name, SimHttpStatus(200, "OK", body));
    }
    TKorvoDiagnosisWindow& MakeWindow()
    {
        window = std::make_unique<TKorvoDiagnosisWindow>(nullptr);
        window->StartupTimer->stop();
        window->FullDiagnosisButton->click();
        return *window;
    }
    QByteArrayList Targets() const
    {
        QByteArrayList targets;
        for (const TSimHttpRequest& r : ip->Requests())
            targets << r.Target;
        return targets;
    }

    int savedOffset = 0;
    TestTempDir temp;
    TQueuedDialogService dialogs;
    TFakeKomWindow komWindow;
    std::unique_ptr<TKomObj> kom;
    std::unique_ptr<TSimIPLogger> ip;
    std::unique_ptr<TKorvoDiagnosisWindow> window;
};

TEST_F(KorvoDiagnosisReportTest, CompleteRunSavesReportAndConfigurationCopy)
{
    page("lastvalues.xml", "<values stationId=\"12/..\" name=\"Weir\"/>");
    TKorvoDiagnosisWindow& w = MakeWindow();
    const QByteArrayList targets = Targets();
    EXPECT_TRUE(targets.contains("/getdatetime.html"));
    EXPECT_TRUE(targets.contains("/lastvalues.xml"));
    EXPECT_TRUE(targets.contains("/getevents.html?start=20260302140509"));
    EXPECT_TRUE(targets.contains("/terminal.html?command=clmemdump"));
    EXPECT_EQ(targets.last(), "/getconfig.html");
    EXPECT_EQ(w.MsNr, "12/..");
    ASSERT_GE(w.reportLines.size(), 3);
    EXPECT_EQ(w.reportLines[1].Text, "");
    EXPECT_EQ(w.reportLines[2].Text, "Station:  12/..  /  Weir");
    EXPECT_EQ(w.reportLines[2].Style, TReportStyle::Station);
    EXPECT_TRUE(w.REDiag->toPlainText().contains("Station:  12/..  /  Weir"));
    EXPECT_TRUE(w.ButRefresh->isEnabled());

    const struct
    {
        bool rtf;
        const char* ext;
        const char* start;
    } cases[] = {{true, ".RTF", "{\\rtf1"}, {false, ".TXT", "                  Korvo "}};
    for (const auto& c : cases) {
        w.ChkBoxRTF->setChecked(c.rtf);
        const QString path = temp.path() + "/report" + c.ext;
        dialogs.FileAnswers.enqueue(path);
        w.ButStore->click();
        EXPECT_TRUE(ReadAll(path).startsWith(c.start)) << c.ext;
        const QString copy = temp.path() + "/report.BIN";
        EXPECT_EQ(ReadAll(copy), Config);
        EXPECT_EQ(QFile::permissions(copy) & 0x0777, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            << c.ext;
        QFile::remove(copy);
        // MsNr's "/" does not lead the proposed name out of ProgDir.
        const QString proposed = dialogs.FileStarts.last();
        EXPECT_TRUE(proposed.startsWith(ProgDir + "Korvo Diagnosis 12.. 20260303 140509"))
            << proposed.toStdString();
        EXPECT_TRUE(proposed.endsWith(c.ext));
    }
    EXPECT_TRUE(dialogs.PlainMessages.isEmpty());
    EXPECT_EQ(ReadAll(DataDir + QString::fromLatin1(ConfigBinFileName())), "tree");
}

TEST_F(KorvoDiagnosisReportTest, CancelledRunEndsWithTheBreakAndSavesNoCopy)
{
    window = std::make_unique<TKorvoDiagnosisWindow>(nullptr);
    TKorvoDiagnosisWindow& w = *window;
    w.StartupTimer->stop();
    // Cancel while the first command row pauses.
    QTimer::singleShot(0, &w, [&w] { w.ButEnde->click(); });
    w.FullDiagnosisButton->click();
    ASSERT_FALSE(w.reportLines.isEmpty());
    EXPECT_EQ(w.reportLines.last().Text, QString(12, u' ') + ">>> user break <<<");
    EXPECT_FALSE(Targets().contains("/getconfig.html"));
    EXPECT_FALSE(Targets().contains("/terminal.html?command=clcompile"));
    EXPECT_TRUE(w.MsNr.isEmpty());
    EXPECT_FALSE(kom->OP1AbbruchFlag);

    w.ChkBoxRTF->setChecked(false);
    const QString path = temp.path() + "/broken.TXT";
    dialogs.FileAnswers.enqueue(path);
    w.ButStore->click();
    EXPECT_TRUE(ReadAll(path).contains(">>> user break <<<"));
    EXPECT_FALSE(QFile::exists(temp.path() + "/broken.BIN"));
    ASSERT_EQ(dialogs.PlainMessages.size(), 1);
    EXPECT_EQ(ReadAll(DataDir + QString::fromLatin1(ConfigBinFileName())), "tree");
}

} // namespace
