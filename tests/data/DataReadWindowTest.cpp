// The read-out window on the simulated IP logger.
#include "data/DataReadWindow.h"
#include "SimIPLink.h"
#include "comm/KomObj.h"
#include "common/DateUtils.h"
#include "common/DeviceFamily.h"
#include "common/IniFile.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "support/FakeKomWindow.h"
#include "support/QueuedDialogService.h"
#include "support/SimIPLogger.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTimeEdit>
#include <gtest/gtest.h>
#include <memory>

namespace {

TSimHttpAnswer Page(const QByteArray& body)
{
    TSimHttpAnswer a = SimHttpStatus(200, "OK", body);
    a.ContentType = "text/xml";
    return a;
}

class DataReadWindowIPTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ProgDir = dir.path() + "/";
        DataDir = dir.path() + "/";
        ASSERT_TRUE(logger.Start());
        kom = OpenSimIPLink(logger, komWindow);
        ASSERT_TRUE(kom);
        KomObj = kom.get();
        logger.SetPage("terminal.html?command=cldevice", Page("028 KORVO\r\n"));
        logger.SetPage("lastvalues.xml",
                       Page("<?xml version=\"1.0\"?><StationData stationId=\"0000004711\" name=\"Brook\">"
                            "<ChannelData channelId=\"0000\" name=\"Station\"/>"
                            "<ChannelData channelId=\"0001\" name=\"Level\" unit=\"m\"/>"
                            "<ChannelData channelId=\"0002\" name=\"Temp\" unit=\"&#176;C\"/>"
                            "</StationData>"));
        logger.SetPage("terminal.html?command=clgetdbrange",
                       Page("DB Start: 01.12.26 00:00:00\r\nDB End: 07.12.26 12:00:00\r\n"));
        ini = std::make_unique<TIniFile>(dir.file("BrixCnf.INI"));
    }
    void TearDown() override
    {
        window.reset();
        KomObj = nullptr;
        kom.reset();
        logger.Stop();
    }
    void Open()
    {
        window = std::make_unique<TDataReadWindow>(nullptr);
        window->LastReadIni = ini.get();
        ASSERT_TRUE(window->FormShow());
    }

    TestTempDir dir;
    TFakeKomWindow komWindow;
    TQueuedDialogService dialogs;
    TSimIPLogger logger;
    std::unique_ptr<TKomObj> kom;
    std::unique_ptr<TIniFile> ini;
    std::unique_ptr<TDataReadWindow> window;
};

} // namespace

TEST_F(DataReadWindowIPTest, SensorListRangeAndTheAllSensorsButton)
{
    Open();
    QListWidget* list = window->CheckListBoxSensors;
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "0001 / Level [m]");
    EXPECT_EQ(list->item(1)->text(), QString::fromUtf8("0002 / Temp [\u00b0C]"));
    EXPECT_EQ(window->MsNr, "0000004711");
    EXPECT_EQ(window->DatePickerStart->date(), QDate(2026, 12, 1));
    EXPECT_EQ(window->DatePickerEnd->date(), QDate(2026, 12, 7));
    EXPECT_EQ(window->TimePickerEnd->time(), QTime(12, 0));
    EXPECT_TRUE(window->ChkBoxZMLDataformat->isChecked());

    EXPECT_FALSE(window->ButRead->isEnabled());
    window->ButCheckAllSs->click();
    EXPECT_EQ(list->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);
    EXPECT_TRUE(window->ButRead->isEnabled());
    window->ButCheckAllSs->click();
    EXPECT_EQ(list->item(1)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(window->ButRead->isEnabled());
}

TEST_F(DataReadWindowIPTest, LastReadMovesOnlyAfterACleanRead)
{
    const QByteArray xml = "<?xml version=\"1.0\"?><ZAVML><StationData stationId=\"0000004711\"/></ZAVML>";
    ini->WriteString("0000004711", "LastRead", "20261203063000");
    Open();
    // LastRead after the range start proposes its day.
    EXPECT_EQ(window->DatePickerStart->date(), QDate(2026, 12, 3));
    EXPECT_EQ(window->TimePickerStart->time(), QTime(0, 0));

    const QByteArray query = "?start=20261203000000&end=20261207120000";
    logger.SetPage("getdata.xml" + query + "&channels=0001", Page(xml));
    logger.SetPage("getdata.xml" + query + "&channels=0002", Page("<html>broken</html>"));
    window->CheckListBoxSensors->item(0)->setCheckState(Qt::Checked);
    window->CheckListBoxSensors->item(1)->setCheckState(Qt::Checked);
    dialogs.MessageAnswers.enqueue(mrCancel);
    window->ButReadClick();
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_TRUE(dialogs.Messages[0].Text.contains("The content of the received data is not correct!"));
    EXPECT_EQ(QDir(ProgDir + "RAWDATA").entryList(QDir::Files).size(), 1);
    EXPECT_EQ(ini->ReadString("0000004711", "LastRead"), "20261203063000");

    logger.SetPage("getdata.xml" + query + "&channels=0002", Page(xml));
    dialogs.MessageAnswers.enqueue(mrOk);
    window->ButReadClick();
    EXPECT_EQ(ini->ReadString("0000004711", "LastRead"), "20261207120000");
    EXPECT_EQ(window->DatePickerStart->date(), QDate(2026, 12, 7));
    EXPECT_EQ(window->TimePickerStart->time(), QTime(0, 0));
    EXPECT_EQ(QDir(ProgDir + "RAWDATA").entryList(QDir::Files).size(), 3);
}

TEST_F(DataReadWindowIPTest, FailingDeviceQueryKeepsTheWindowShut)
{
    logger.SetPage("terminal.html?command=cldevice", SimHttpStatus(500, "Internal Server Error", "down"));
    window = std::make_unique<TDataReadWindow>(nullptr);
    dialogs.MessageAnswers.enqueue(mrOk);
    EXPECT_EQ(window->exec(), QDialog::Rejected);
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_TRUE(dialogs.Messages[0].Text.startsWith("Error! Response: "))
        << dialogs.Messages[0].Text.toStdString();
}
