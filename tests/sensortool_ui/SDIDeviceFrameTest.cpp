// The sensor page's set-up against the simulated bus through the USB
// adapter: the firmware question, the definition it chooses, its label and
// picture, and the chart and binary pages it hosts.
#include "sensortool/ui/SDIDeviceFrame.h"

#include "common/MessageDlg.h"
#include "sensortool/model/CommandFileChoice.h"
#include "sensortool/model/GlobalConnectionHandler.h"
#include "sensortool/ui/BinaryParameterFrame.h"
#include "sensortool/ui/ChartingFrame.h"
#include "support/FakeAdapterLines.h"
#include "support/FakeSensorMainWindow.h"
#include "support/QueuedDialogService.h"
#include "support/SensorProgramFolder.h"
#include "support/SensorToolFixture.h"
#include "support/SimSdi12Bus.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <atomic>

namespace {
// One serial is given to both the fake adapter line and the connection facade, so the facade can
// find the simulated bus's device path.
const QByteArray kDeviceSerial = "ZV0056";

QByteArray Definition(const QByteArray& tag, int lines)
{
    return TSensorProgramFolder::Definition(tag, lines);
}

class DevicePage : public SensorToolEnglishTest
{
protected:
    // This installs the program folder with both ZKP100 definitions and registers the adapter line
    // for the bus. The page sits in a tab so that tests can read its tab caption.
    void SetUp() override
    {
        SensorToolEnglishTest::SetUp();
        dir_.Install();
        dir_.write(QStringLiteral("commands/ZKP100COMMANDSXML.xml"), Definition("ZKP100COMMANDSXML", 25));
        dir_.write(QStringLiteral("commands/ZKP100NEWCOMMANDSXML.xml"),
                   Definition("ZKP100NEWCOMMANDSXML", 25));

        SetAdapterLineSignals(&lines_);
        ASSERT_TRUE(bus_.ok());
        lines_.Add(kDeviceSerial, "ZAV SDI12 Adapter", bus_.DevicePath());
        SDI12Mode = true;
        facade_.SetUSBSerialNumber(QString::fromLatin1(kDeviceSerial));
        SensorToolClockDivisor = 10;
        tabs_.addTab(&page_, QStringLiteral("Sensor 0"));
        page_.SetConnection(&facade_);
    }

    // The returned callback answers only OOV, giving the firmware text given here, and counts each
    // query in oovAsked_. Every other body gets std::nullopt.
    std::function<std::optional<QByteArray>(const QByteArray&)> OovAnswer(const QByteArray& firmware)
    {
        return [this, firmware](const QByteArray& body) -> std::optional<QByteArray> {
            if (body != "OOV")
                return std::nullopt;
            ++oovAsked_;
            return firmware;
        };
    }

    void AddSensor(const QByteArray& firmware)
    {
        SimSdi12Sensor s;
        s.Extra = OovAnswer(firmware);
        bus_.AddSensor(s);
    }

    // The ident string begins with "13". The firmware test reads that as SDI12Version 13 and shows
    // it as "SDI-12 Version: 1.3".
    static TFoundDevicesRecord Record(const char* type, int variant = 0)
    {
        TFoundDevicesRecord r;
        r.IdentString = QStringLiteral("13ZAV     %1 100").arg(QLatin1String(type));
        r.DeviceType = QLatin1String(type);
        r.Address = QStringLiteral("0");
        r.CommandFileVariant = variant;
        return r;
    }

    TSensorProgramFolder dir_;
    TQueuedDialogService dialogs_;
    TFakeSensorMainWindow window_;
    std::atomic<int> oovAsked_{0};
    SimSdi12Bus bus_;
    TFakeAdapterLines lines_{&bus_};
    TGlobalConnectionHandler facade_{0, {}, 0, 0};
    QTabWidget tabs_;
    TSDIDeviceFrame page_;
};
} // namespace

TEST_F(DevicePage, FirmwareAnswerChoosesTheZpkDefinition)
{
    // Firmware V 6.02 selects the NEW ZKP100 definition. V 5.3 and a silent sensor both fall back
    // to the older one.
    const struct
    {
        const char* firmware;
        bool silent;
        const char* source;
    } rows[] = {
        {"V 6.02", false, "ZKP100NEWCOMMANDSXML"},
        {"V 5.3", false, "ZKP100COMMANDSXML"},
        {"", true, "ZKP100COMMANDSXML"},
    };
    // This placeholder sensor at address 0 has its answer and silence replaced for each row.
    AddSensor({});
    for (const auto& row : rows) {
        SCOPED_TRACE(row.firmware);
        // A fresh page for each row, so nothing from the previous row's InitDevice carries over.
        TSDIDeviceFrame page;
        page.SetConnection(&facade_);
        bus_.ChangeSensor('0', [&](SimSdi12Sensor& s) {
            s.Faults.Silent = row.silent;
            s.Extra = OovAnswer(row.firmware);
        });
        page.InitDevice(Record("ZPK100"));
        EXPECT_EQ(page.CommandSource(), QLatin1String(row.source));
        if (row.silent) {
            EXPECT_TRUE(page.FirmwareText.isEmpty());
            EXPECT_FALSE(page.DeviceTypeLabel->text().contains(QStringLiteral("SDI-12 Version")));
        } else {
            EXPECT_TRUE(page.FirmwareText.contains(QLatin1String(row.firmware)))
                << page.FirmwareText.toStdString();
            EXPECT_TRUE(page.DeviceTypeLabel->text().contains(QStringLiteral("SDI-12 Version: 1.3")));
        }
        EXPECT_EQ(page.SDI12Version, 13);
    }
}

TEST_F(DevicePage, StandardSensorAsksNothingAndGetsTheBasicDefinition)
{
    // In standard-sensor mode, the OOV query is never sent even though the sensor would answer it.
    // The version stays 0 and the page uses the built-in basic definition.
    AddSensor("V 6.02");
    StandardSensorMode = true;
    TFoundDevicesRecord r;
    r.IdentString = QStringLiteral("UNKNOWN DEVICE");
    r.DeviceType = GetLanguageText(13);
    page_.InitDevice(r);
    EXPECT_EQ(oovAsked_, 0);
    EXPECT_EQ(page_.SDI12Version, 0);
    EXPECT_EQ(page_.Address, QStringLiteral("0"));
    EXPECT_EQ(page_.CommandSource(), QLatin1String(BasicCommandResource));
    ASSERT_TRUE(page_.Model.Basic);
    // Measurements go to the chart, the V command's does not.
    ASSERT_TRUE(page_.ChartPage);
    EXPECT_FALSE(page_.ChartPage->ChartCommands.isEmpty());
    for (TCommand* c : page_.ChartPage->ChartCommands) {
        EXPECT_EQ(c->CommandType, ctMeasurement);
        EXPECT_NE(c->GetCommands.front()->Prefix, QByteArray("V"));
    }
    EXPECT_EQ(page_.ChartPage->SensorTypeName, QStringLiteral("Unknown"));
    EXPECT_EQ(page_.ChartPage->PictureCallback(), MakerEmblemPicture());
    EXPECT_TRUE(page_.BinaryPage);
    EXPECT_FALSE(page_.BinaryPage->BinaryCalibrationExportButton->isEnabled());
    EXPECT_EQ(page_.DisplayPageControl->currentWidget(), page_.ValueTabSheet);
    EXPECT_FALSE(
        page_.DisplayPageControl->isTabVisible(page_.DisplayPageControl->indexOf(page_.BinaryTabSheet)));
    // The terminal history holds 1024 entries.
    EXPECT_EQ(page_.TerminalHistory.size(), 1024);
}

TEST_F(DevicePage, OverrideFileMarksTheTabOnce)
{
    AddSensor("V 1.00");
    // A conf/QT200.conf file overrides the definition, and the page marks its tab with "*".
    dir_.write(QStringLiteral("conf/QT200.conf"), "<BASICCOMMANDS></BASICCOMMANDS>\r\n");
    page_.InitDevice(Record("QT200"));
    EXPECT_EQ(tabs_.tabText(0), QStringLiteral("*Sensor 0"));
    // Applying the language again keeps a single "*" rather than adding another.
    page_.ApplyLanguage();
    EXPECT_EQ(tabs_.tabText(0), QStringLiteral("*Sensor 0"));
    EXPECT_EQ(oovAsked_, 1);
}

TEST_F(DevicePage, FnxVariantEndsTheLabelWithItsMode)
{
    AddSensor("V 2.0");
    dir_.write(QStringLiteral("commands/FNXNEWCOMMANDSXML.xml"), Definition("FNXNEWCOMMANDSXML", 25));
    // Variant 1 selects the FNXNEWCOMMANDSXML file and adds the " New SDI-12 commands" suffix to
    // the label.
    page_.InitDevice(Record("FNX", 1));
    EXPECT_EQ(page_.CommandSource(), QStringLiteral("FNXNEWCOMMANDSXML"));
    EXPECT_TRUE(page_.DeviceTypeLabel->text().endsWith(QStringLiteral(" New SDI-12 commands")));
}

TEST_F(DevicePage, UnreadableDefinitionsAreReportedAndTheBasicDefinitionUsed)
{
    AddSensor("V 2.0");
    QByteArray structs;
    // Ten STRUCT tables of 100000 UINT8 items each come to 1,000,000 fields.
    for (int n = 0; n < 10; ++n)
        structs += "<COMMAND><NAME>Table</NAME><FIELDS><FIELD><FIELDTYPE>STRUCT</FIELDTYPE>"
                   "<ITEMCOUNT>100000</ITEMCOUNT><ITEMS><ITEM><FIELDTYPE>UINT8</FIELDTYPE></ITEM></ITEMS>"
                   "</FIELD></FIELDS></COMMAND>";
    const struct
    {
        QByteArray tail;
        const char* named;
    } rows[] = {
        {"<BASICCOMMANDS><COMMAND><NAME>Bad</NAME><TYPE>VALUE</TYPE><MAXLOOPS>x2</MAXLOOPS>"
         "</COMMAND></BASICCOMMANDS>\r\n",
         "MAXLOOPS"},
        // Ten tables of 100000 fields each: refused as a whole.
        {"<BINARYCOMMANDS>" + structs + "</BINARYCOMMANDS>\r\n", "ITEMCOUNT \"100000\""},
    };
    // Each row writes a broken definition, expects exactly one message naming both the file and
    // the offending element, and checks the fallback to the basic definition with no binary
    // groups.
    for (const auto& row : rows) {
        dir_.write(QStringLiteral("commands/QT200COMMANDSXML.xml"),
                   Definition("QT200COMMANDSXML", 20) + row.tail);
        dialogs_.Messages.clear();
        // The mrOk answer closes the error message that InitDevice raises.
        dialogs_.MessageAnswers.enqueue(mrOk);
        page_.InitDevice(Record("QT200"));
        ASSERT_EQ(dialogs_.Messages.size(), 1) << row.named;
        const QString text = dialogs_.Messages.first().Text;
        EXPECT_TRUE(text.contains(QStringLiteral("QT200COMMANDSXML"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(row.named))) << text.toStdString();
        EXPECT_EQ(page_.CommandSource(), QLatin1String(BasicCommandResource));
        ASSERT_TRUE(page_.Model.Basic);
        EXPECT_FALSE(page_.Model.Basic->Commands.empty());
        EXPECT_TRUE(page_.Model.BinaryGroups.empty());
    }
}
