// The configuration text and the station description: the tree walk, the
// channel and transmission selection, the virtual sensors, the save dialogs
// and the files written.
#include "data/KonfigExport.h"
#include "ExportTreeFixture.h"
#include "common/DeviceFamily.h"
#include "common/LangText.h"
#include "config/FuncObj.h"
#include "data/ExportSelectorWindow.h"
#include "support/WhenReady.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// The texts of every element of that name, in order; fails the test when
// the text is no well-formed XML.
QStringList ElementTexts(const QString& xml, const QString& name)
{
    // Names are matched at any depth. readElementText reads up to the end tag, so nested elements
    // of the same name are not visited separately.
    QStringList out;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == name)
            out << r.readElementText();
    }
    // The error is checked only after the loop, because the reader stops at the first malformed
    // token.
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return out;
}

void Fill(TAnsiStringList& l, std::initializer_list<QByteArray> entries)
{
    for (const QByteArray& e : entries)
        l.Add(e);
}

// Fixture for the text and XML export. The tree, channels, station and temporary program directory
// come from ExportTreeFixture.
class KonfigExportTest : public ExportTreeFixture
{
protected:
    // A null list or table means none is given. The channel list limits which channels become
    // sensors; the other two feed the virtual sensors.
    QString Xml(const TAnsiStringList* channelList, const TAnsiStrings* virtualSensors = nullptr,
                const TAnsiStrings* terminalMap = nullptr)
    {
        TStationXMLSources s;
        s.Channels = channelList;
        s.VirtualSensors = virtualSensors;
        s.TerminalMap = terminalMap;
        return FromAnsi(BuildStationXML(tree(), s));
    }
    QByteArray File(const QString& name) const { return prog.read(name); }
};

} // namespace

TEST_F(KonfigExportTest, EmptyTreeExportsNothing)
{
    // With the tree cleared, both export modes (2 for text, 3 for XML) return before any save
    // dialog opens.
    tree().Clear();
    for (int mode : {2, 3})
        ExportKonfigTextXML(mode, nullptr);
    EXPECT_TRUE(dialogs.FileCaptions.isEmpty());
}

TEST_F(KonfigExportTest, OnlyListedChannelsGetSensorsAfterTheStationSettings)
{
    TAnsiStringList only;
    Fill(only, {"0001", "0003"});
    const QString xml = Xml(&only);
    EXPECT_TRUE(xml.startsWith(QStringLiteral("<STATION>\r\n")));
    EXPECT_TRUE(xml.endsWith(QStringLiteral("</STATION>\r\n")));
    // Only channels 0001 and 0003 of the four with storage become sensors.
    EXPECT_EQ(ElementTexts(xml, QStringLiteral("SENSORID")), (QStringList{"0001", "0003"}));
    EXPECT_EQ(ElementTexts(xml, QStringLiteral("STATIONID")), (QStringList{"0042"}));
    EXPECT_LT(xml.indexOf(QStringLiteral("<STATIONID>")), xml.indexOf(QStringLiteral("<SENSOR>")));
    // Nothing of an excluded channel's blocks, and no transmission chosen.
    EXPECT_EQ(xml.count(QStringLiteral("<INTERVAL>")), 2);
    EXPECT_FALSE(xml.contains(QStringLiteral("IPTRANSMISSION")));
    // The export leaves the listing mode on for nobody.
    EXPECT_FALSE(XMLPrintMode);
    EXPECT_FALSE(XMLPrintNested);

    // Without a list every channel with a storage block is a sensor.
    EXPECT_EQ(ElementTexts(Xml(nullptr), QStringLiteral("SENSORID")),
              (QStringList{"0001", "0002", "0003", "0005"}));
}

TEST_F(KonfigExportTest, MarkupInNamesIsEscapedAndTheLayoutStays)
{
    const QString xml = Xml(nullptr);
    // The ampersand is escaped, while the umlaut stays as a character.
    EXPECT_TRUE(xml.contains(QString::fromUtf8("  <SENSORNAME>Wärme A&amp;B</SENSORNAME>\r\n")));
    EXPECT_TRUE(ElementTexts(xml, QStringLiteral("SENSORNAME")).contains(QString::fromUtf8("Wärme A&B")));
    // A line break in a name stays inside its element line.
    dynamic_cast<TKanalFunc*>(channels["0003"]->Data())->Name = "Re<g>en\r\nX";
    const QString broken = Xml(nullptr);
    // CR and LF become character references, so the name stays on its one element line; the reader
    // below turns them back into the original text.
    EXPECT_TRUE(broken.contains(QStringLiteral("<SENSORNAME>Re&lt;g&gt;en&#13;&#10;X</SENSORNAME>\r\n")));
    EXPECT_TRUE(ElementTexts(broken, QStringLiteral("SENSORNAME")).contains(QStringLiteral("Re<g>en\r\nX")));
}

// Form 1: code "=" channel, name (40), unit (10), decimals; form 2: "P"
// code "=" code. The terminal map names the channel reading a code.
TEST_F(KonfigExportTest, VirtualSensorsOfBothForms)
{
    // Form 1 here reads: code 07, channel 0005, the name padded to 40, the unit padded to 10, then
    // 2 decimals.
    const QByteArray form1 = "07=0005" + QByteArray("Wind <max>").leftJustified(40, ' ') +
                             QByteArray("m/s").leftJustified(10, ' ') + "2";
    TAnsiStringList sensors, map;
    // "07=0005Wind" and "P0" are too short to parse. "P09=07" is skipped because the map entry for
    // 09 ("09=00") names no channel.
    Fill(sensors, {form1, "P08=07", "07=0005Wind", "P09=07", "P0"});
    Fill(map, {"07=0002Waerme", "08=0003Regen Nord", "09=00"});
    const QString xml = Xml(nullptr, &sensors, &map);

    // The short entries and the form-2 entry whose first code no channel reads are skipped.
    EXPECT_EQ(xml.count(QStringLiteral("<VIRTUAL>")), 2);
    // The four real sensors come first. V005 is the form-1 sensor on channel 0005; V003 is the
    // form-2 sensor named after channel 0003, which reads code 08.
    EXPECT_EQ(ElementTexts(xml, QStringLiteral("SENSORID")).mid(4), (QStringList{"V005", "V003"}));
    EXPECT_EQ(ElementTexts(xml, QStringLiteral("SENSORNAME")).mid(4),
              (QStringList{"V Wind <max>", "V Regen Nord"}));
    // Only the form-1 entry carries a unit and decimals.
    EXPECT_EQ(ElementTexts(xml, QStringLiteral("UNIT")).mid(4), (QStringList{"m/s"}));
    EXPECT_EQ(ElementTexts(xml, QStringLiteral("RIGHTDIGITS")).mid(4), (QStringList{"2"}));
    // Two sources per virtual sensor. Form 1 gives 0005 and 0002 (the reader of code 07); form 2
    // gives 0003 (reader of 08) and 0002 (reader of 07).
    EXPECT_EQ(ElementTexts(xml, QStringLiteral("SOURCESENSOR")),
              (QStringList{"0005", "0002", "0003", "0002"}));
    EXPECT_EQ(ElementTexts(xml, QStringLiteral("SOURCESTATION")), (QStringList(4, QStringLiteral("0042"))));
    EXPECT_TRUE(
        xml.contains(QStringLiteral(" <SENSOR>\r\n  <SENSORID>V005</SENSORID>\r\n  <SENSORNAME>V Wind "
                                    "&lt;max&gt;</SENSORNAME>\r\n  <UNIT>m/s</UNIT>\r\n  "
                                    "<RIGHTDIGITS>2</RIGHTDIGITS>\r\n  <VIRTUAL>\r\n   "
                                    "<TYPE>TIMECORRECTION</TYPE>\r\n   <SOURCE>\r\n    "
                                    "<NUMBER>1</NUMBER>\r\n    <SOURCESTATION>0042</SOURCESTATION>\r\n")));
}

// A block that reports a satellite platform transmission, as the serial
// port block does.
class TSatellitePort : public TFuncObj
{
public:
    // Type number 250, with no parameters of its own.
    TSatellitePort() { TypNr = 250; }
    QByteArray XMLPrintParams(const TPrintContext&) override { return {}; }
    // Reports a satellite transmission only while the XML listing mode is on, so text listings
    // never see it.
    void PassPrintContext(TPrintContext& pc) const override { pc.ExportSatelliteTransmission = XMLPrintMode; }
};

TEST_F(KonfigExportTest, SatelliteIntervalLineOnlyWithASatelliteTransmission)
{
    TStationXMLSources s;
    int asked = 0;
    // The callback counts its calls, so the test can tell that the interval is asked for only when
    // a satellite transmission exists.
    s.SatelliteInterval = [&asked] {
        ++asked;
        return 900;
    };
    EXPECT_FALSE(BuildStationXML(tree(), s).contains("STATIONPLATFORMDATAINTERVAL"));
    EXPECT_EQ(asked, 0);
    tree().AddChildObject(stationNode, "Port", std::make_unique<TSatellitePort>());
    // With the port block added, the interval becomes the last element before the closing station
    // tag, and it is asked for exactly once.
    EXPECT_TRUE(BuildStationXML(tree(), s).endsWith(
        " </SENSOR>\r\n <STATIONPLATFORMDATAINTERVAL>900</STATIONPLATFORMDATAINTERVAL>\r\n</STATION>\r\n"));
    EXPECT_EQ(asked, 1);
}

TEST_F(KonfigExportTest, TextListingOfEveryBlock)
{
    // Saved as it is, in the code page, under the proposed name: the station
    // page has handed over its values (number and name as it keeps them).
    dialogs.FileAnswers.enqueue(prog.file("listing.txt"));
    // The save dialog starts in this remembered folder.
    PrintTextPath = prog.path() + QStringLiteral("/start/");
    ExportKonfigTextXML(2, nullptr);
    ASSERT_EQ(dialogs.FileCaptions.size(), 1);
    EXPECT_EQ(dialogs.FileCaptions[0],
              FromAnsi(DeviceFamilyName(false)) + QStringLiteral("  -  Configuration"));
    // The proposed name: the folder, the long family name, the station number padded to ten
    // digits, the station name, a timestamp, then .TXT.
    EXPECT_EQ(dialogs.FileStarts[0].toStdString(),
              (prog.path() + QStringLiteral("/start/") + FromAnsi(DeviceFamilyName(true)) +
               QStringLiteral(" 0000000042 PegelNord 20260304 050607.TXT"))
                  .toStdString());
    EXPECT_EQ(dialogs.FileFilters[0], KonfigTextFilter());
    // After saving, the remembered folder becomes the folder of the chosen file, with a trailing
    // slash.
    EXPECT_EQ(PrintTextPath, prog.path() + u'/');
    // The export walks the tree and leaves the first node selected.
    EXPECT_EQ(tree().Selected(), tree().GetFirstNode());

    const QByteArray text = BuildKonfigText(tree());
    // The saved file equals BuildKonfigText byte for byte, so no encoding happens when saving.
    EXPECT_EQ(File("listing.txt").toStdString(), text.toStdString());
    EXPECT_FALSE(XMLPrintMode);
    // Each channel starts after an empty line with its own listing.
    XMLPrintMode = false;
    const QByteArray channelHead = channels["0001"]->Data()->XMLPrintParams({}).left(30);
    // The first 30 bytes of a channel's own listing, each preceded by an empty line, appear once
    // for each of the four channels.
    EXPECT_EQ(text.count("\r\n\r\n" + channelHead), 4);
    EXPECT_TRUE(text.contains(dynamic_cast<TKanalFunc*>(channels["0002"]->Data())->Name));
    EXPECT_FALSE(text.contains("<"));
    EXPECT_FALSE(text.contains(SeparatorCaption));
}

TEST_F(KonfigExportTest, Utf8FilterWritesTwoBytesPerUmlaut)
{
    const struct
    {
        QString filter;
        QByteArray umlaut;
    } cases[] = {{StationXMLFilter(), "W\xe4rme A&amp;B"}, {StationXMLUtf8Filter(), "W\xc3\xa4rme A&amp;B"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter.toStdString());
        dialogs.FileAnswers.enqueue(prog.file("station.xml"));
        dialogs.FilterAnswers.enqueue(c.filter);
        PrintXMLPath = ProgDir;
        ExportKonfigTextXML(3, nullptr);
        const QByteArray written = File("station.xml");
        EXPECT_TRUE(written.contains("<SENSORNAME>" + c.umlaut + "</SENSORNAME>"));
        // Neither choice writes a byte order mark; the file starts directly with the station
        // element.
        EXPECT_FALSE(written.startsWith("\xef\xbb\xbf"));
        EXPECT_TRUE(written.startsWith("<STATION>\r\n"));
    }
    // Both filters are offered in one dialog, joined by ";;".
    EXPECT_EQ(dialogs.FileFilters.value(0),
              StationXMLFilter() + QStringLiteral(";;") + StationXMLUtf8Filter());
    EXPECT_EQ(dialogs.FileCaptions.value(0),
              FromAnsi(DeviceFamilyName(false)) + QStringLiteral("  -  XML Configuration"));
    EXPECT_EQ(dialogs.FileStarts.value(0).toStdString(),
              (ProgDir + FromAnsi(DeviceFamilyName(true)) +
               QStringLiteral(" 0000000042 PegelNord 20260304 050607.STATION.XML"))
                  .toStdString());
}

TEST_F(KonfigExportTest, CancelWritesNothingAndAFailedWriteIsReported)
{
    PrintXMLPath = QStringLiteral("/kept/");
    // An empty answer cancels: no file is written and the remembered folder is kept.
    dialogs.FileAnswers.enqueue(QString());
    ExportKonfigTextXML(3, nullptr);
    EXPECT_EQ(PrintXMLPath, QStringLiteral("/kept/"));
    EXPECT_TRUE(QDir(prog.path()).entryList({QStringLiteral("*.xml"), QStringLiteral("*.XML")}).isEmpty());

    // The folder does not exist, so opening the file fails. The error message names the path, and
    // the remembered folder is still not changed.
    const QString unwritable = prog.file("missing/folder/station.xml");
    dialogs.FileAnswers.enqueue(unwritable);
    dialogs.MessageAnswers.enqueue(mrOk);
    ExportKonfigTextXML(3, nullptr);
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Kind, mtError);
    EXPECT_TRUE(dialogs.Messages[0].Text.contains(unwritable));
    EXPECT_EQ(PrintXMLPath, QStringLiteral("/kept/"));
}

TEST_F(KonfigExportTest, WriteProtectedFileIsReplaced)
{
    ASSERT_TRUE(prog.write("old.TXT", "old"));
    // The owner may only read the file, yet WriteExportFile still replaces its content.
    QFile::setPermissions(prog.file("old.TXT"), QFileDevice::ReadOwner);
    EXPECT_TRUE(WriteExportFile(prog.file("old.TXT"), "new"));
    EXPECT_EQ(File("old.TXT"), "new");
}

TEST(ProposedExportFileName, CharactersFileNamesCannotHoldBecomeUnderscores)
{
    const struct
    {
        QByteArray station;
        QString expected;
    } cases[] = {
        {"0042 Pegel", "Korvo1000 0042 Pegel 20260304 050607.X"},
        {"a/b\\c:d*e?f\"g<h>i|j", "Korvo1000 a_b_c_d_e_f_g_h_i_j 20260304 050607.X"},
        {QByteArray("t\tx\x01y\x7f", 6), "Korvo1000 t_x_y_ 20260304 050607.X"},
        {"\xe4", QString::fromUtf8("Korvo1000 ä 20260304 050607.X")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProposedExportFileName("Korvo1000", c.station, QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)),
                                         QStringLiteral(".X")),
                  c.expected);
}

// ---- the export selector ----

namespace {

class ExportSelectorTest : public KonfigExportTest
{
protected:
    std::unique_ptr<TExportSelectorWindow> Selector()
    {
        auto s = std::make_unique<TExportSelectorWindow>(nullptr);
        // Each test starts from "All channels", whatever the window sets when it is built.
        s->RadioButExportAll->setChecked(true);
        return s;
    }
    static QStringList Checked(const TExportSelectorWindow& s) { return s.CheckedChannels(); }
    static void Click(QListWidget* list, int row)
    {
        list->setCurrentRow(row);
        // setCurrentRow alone does not emit itemClicked, so the signal is emitted by hand as a
        // mouse click would.
        emit list->itemClicked(list->item(row));
    }
};

} // namespace

TEST_F(ExportSelectorTest, OffersChannelsAndTransmissions)
{
    // Building the selector clears the remembered transmission.
    SelectedExportTransmission = "Old";
    auto s = Selector();
    EXPECT_TRUE(SelectedExportTransmission.isEmpty());
    // Entries are "number / name" for each channel with storage; all start checked.
    EXPECT_EQ(s->AllChannels, (QStringList{"0001 / Pegel", QString::fromUtf8("0002 / Wärme A&B"),
                                           "0003 / Regen", "0005 / Wind"}));
    EXPECT_EQ(Checked(*s), (QStringList{"0001", "0002", "0003", "0005"}));
    EXPECT_EQ(s->LstBoxExportTransmissions->count(), 2);
    EXPECT_TRUE(s->RadioButExportTransmission->isEnabled());
    // The transmission list stays disabled until its radio button is chosen.
    EXPECT_FALSE(s->LstBoxExportTransmissions->isEnabled());
    EXPECT_FALSE(s->ButCancel->isVisibleTo(s.get()));
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Export Solvyn 3 (XML) - Channels"));

    // Without IP transmissions there is nothing to choose from.
    IPTransmissionNames.clear();
    // With no IP transmissions, the transmission choice is disabled.
    EXPECT_FALSE(Selector()->RadioButExportTransmission->isEnabled());
}

TEST_F(ExportSelectorTest, ATransmissionChecksItsChannelsAndLimitsItsElement)
{
    auto s = Selector();
    s->RadioButExportTransmission->setChecked(true);
    EXPECT_TRUE(s->LstBoxExportTransmissions->isEnabled());
    // Choosing transmissions selects the first row and checks only that transmission's channels.
    EXPECT_EQ(s->LstBoxExportTransmissions->currentRow(), 0);
    EXPECT_EQ(Checked(*s), (QStringList{"0002", "0005"}));
    EXPECT_TRUE(s->RadioButExportTransmission->isChecked());
    Click(s->LstBoxExportTransmissions, 1);
    EXPECT_EQ(Checked(*s), (QStringList{"0001"}));
    Click(s->LstBoxExportTransmissions, 0);

    s->ButOK->click();
    EXPECT_EQ(s->result(), QDialog::Accepted);
    ASSERT_TRUE(s->ChannelsSelected);
    // On OK, the checked numbers are passed on, each ended by CR LF, and the chosen transmission's
    // name is remembered.
    EXPECT_EQ(s->ChannelsSelected->Text(), "0002\r\n0005\r\n");
    EXPECT_EQ(SelectedExportTransmission, "Cloud");

    const QString xml = Xml(s->ChannelsSelected.get());
    EXPECT_EQ(ElementTexts(xml, QStringLiteral("TRANSMISSIONNAME")), (QStringList{"Cloud"}));
    // The transmission's sensors appear as the channel numbers run together: 0002 and 0005 give
    // "00020005".
    EXPECT_EQ(ElementTexts(xml, QStringLiteral("TRANSMISSIONSENSORS")), (QStringList{"00020005"}));
    EXPECT_EQ(ElementTexts(xml, QStringLiteral("SENSORID")), (QStringList{"0002", "0005"}));
}

TEST_F(ExportSelectorTest, HandPickedChannelsAndTheAllButton)
{
    auto s = Selector();
    // A click on a check mark picks the channels by hand.
    s->ChkLstBoxChanSelected->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(s->RadioButExportSelective->isChecked());
    EXPECT_FALSE(s->LstBoxExportTransmissions->isEnabled());
    EXPECT_EQ(Checked(*s), (QStringList{"0001", "0003", "0005"}));

    // The button checks all unless all are checked, then none.
    s->ButAllChannnels->click();
    EXPECT_EQ(Checked(*s).size(), 4);
    s->ButAllChannnels->click();
    EXPECT_TRUE(Checked(*s).isEmpty());

    // "All channels" again restores every check mark.
    s->RadioButExportAll->setChecked(true);
    EXPECT_EQ(Checked(*s), (QStringList{"0001", "0002", "0003", "0005"}));

    s->RadioButExportSelective->setChecked(true);
    s->ChkLstBoxChanSelected->item(0)->setCheckState(Qt::Unchecked);
    s->ButOK->click();
    EXPECT_EQ(s->ChannelsSelected->Text(), "0002\r\n0003\r\n0005\r\n");
    EXPECT_TRUE(SelectedExportTransmission.isEmpty());
}

// The whole road from the menu: the collected lists, the selector and the
// file; the lists are empty again afterwards.
TEST_F(ExportSelectorTest, MenuExportWithTheSelector)
{
    // Terminal text blocks on channels 0005, 0002 and 0003 give the menu export the same codes the
    // virtual-sensor test used. That is why V005 and V003 come out again.
    Block(channels["0005"],
          std::make_unique<TTerminalTextsBlock>(172, std::initializer_list<QByteArray>{"03par"},
                                                std::initializer_list<QByteArray>{"07max", "08time"}));
    Block(channels["0002"],
          std::make_unique<TTerminalTextsBlock>(172, std::initializer_list<QByteArray>{"07in"},
                                                std::initializer_list<QByteArray>{}));
    Block(channels["0003"],
          std::make_unique<TTerminalTextsBlock>(172, std::initializer_list<QByteArray>{"08in"},
                                                std::initializer_list<QByteArray>{}));
    dialogs.FileAnswers.enqueue(prog.file("menu.xml"));
    QObject context;
    bool accepted = false;
    // The callback returns false until the modal selector is shown. It then records the radio
    // state, presses OK and returns true so it is not called again.
    WhenReady(context, [&accepted] {
        auto* s = qobject_cast<TExportSelectorWindow*>(QApplication::activeModalWidget());
        if (!s || !s->isVisible())
            return false;
        accepted = s->RadioButExportAll->isChecked();
        s->ButOK->click();
        return true;
    });
    QAction menu;
    // The action's object name selects the XML branch of the menu handler.
    menu.setObjectName("MnuExportKonfigJx3XML");
    w->MnuPrintKlemmenplanClick(&menu);
    EXPECT_TRUE(accepted);
    const QString xml = FromAnsi(File("menu.xml"));
    EXPECT_EQ(ElementTexts(xml, QStringLiteral("SENSORID")),
              (QStringList{"0001", "0002", "0003", "0005", "V005", "V003"}));
    EXPECT_EQ(ElementTexts(xml, QStringLiteral("SOURCESENSOR")),
              (QStringList{"0005", "0002", "0003", "0002"}));
    // The lists collected for the export are emptied after it, so a later export starts without
    // them.
    EXPECT_EQ(Jx3XMLVirtualSensorList.Count(), 0);
    EXPECT_EQ(Jx3XMLInputList.Count(), 0);
}

// Enter in the channel dialog as it opens, with "All channels" checked and
// the all-channels button focused: the choice shown is exported, every
// channel with its SENSOR, in each language.
TEST_F(ExportSelectorTest, EnterConfirmsTheChoiceShown)
{
    for (int offset : {10000, 0}) {
        SCOPED_TRACE(offset);
        LanguageOffset = offset;
        const QString file = prog.file(QStringLiteral("enter%1.xml").arg(offset));
        dialogs.FileAnswers.enqueue(file);
        QObject context;
        bool closedByEnter = false;
        // Enter must close the dialog rather than run the focused button; running it would uncheck
        // every channel. If the dialog stays open, OK is clicked so the export still finishes and
        // the check below fails on closedByEnter.
        WhenReady(context, [&closedByEnter] {
            auto* s = qobject_cast<TExportSelectorWindow*>(QApplication::activeModalWidget());
            if (!s || !s->isVisible())
                return false;
            s->ButAllChannnels->setFocus();
            QTest::keyClick(s->ButAllChannnels, Qt::Key_Return);
            closedByEnter = !s->isVisible();
            if (!closedByEnter)
                s->ButOK->click(); // as the user did after Enter
            return true;
        });
        QAction menu;
        menu.setObjectName("MnuExportKonfigJx3XML");
        w->MnuPrintKlemmenplanClick(&menu);
        EXPECT_TRUE(closedByEnter);
        // All four channels are expected, which shows that Enter kept the check marks as they were
        // shown.
        EXPECT_EQ(ElementTexts(FromAnsi(File(QFileInfo(file).fileName())), QStringLiteral("SENSORID")),
                  (QStringList{"0001", "0002", "0003", "0005"}));
    }
}
