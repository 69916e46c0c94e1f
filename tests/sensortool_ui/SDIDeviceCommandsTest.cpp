// The sensor page's command rows against the simulated bus through the USB
// adapter: value exchanges and their splitting, measurements with service
// request, metadata and break, the address change, and the value list.
#include "DevicePageBus.h"
#include "common/MessageDlg.h"
#include "sensortool/ui/ParameterQueryForm.h"
#include "sensortool/ui/SmallForms.h"
#include "support/WhenReady.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

namespace {
// Builds one ANSWER element; the type defaults to FLOAT.
QByteArray Answer(const char* name, const char* type = "FLOAT")
{
    return QByteArray("<ANSWER><NAME>") + name + "</NAME><TYPE>" + type + "</TYPE></ANSWER>";
}

// Builds one GET sub-command named "g". Extra elements such as TYPE or MESSAGE go before
// GETANSWERS.
QByteArray Get(const char* prefix, const QByteArray& answers, const QByteArray& extra = {})
{
    return QByteArray("<GETCOMMAND><NAME>g</NAME><PREFIX>") + prefix + "</PREFIX>" + extra + "<GETANSWERS>" +
           answers + "</GETANSWERS></GETCOMMAND>";
}

// Leaves out GETCOMMANDS or SETCOMMANDS when their text is empty. Extra elements follow TYPE, and
// each command ends with CRLF.
QByteArray Command(const char* name, const char* type, const QByteArray& gets, const QByteArray& sets = {},
                   const QByteArray& extra = {})
{
    QByteArray text = QByteArray("<COMMAND><NAME>") + name + "</NAME><TYPE>" + type + "</TYPE>" + extra;
    if (!gets.isEmpty())
        text += "<GETCOMMANDS>" + gets + "</GETCOMMANDS>";
    if (!sets.isEmpty())
        text += "<SETCOMMANDS>" + sets + "</SETCOMMANDS>";
    return text + "</COMMAND>\r\n";
}

// Three FLOAT answers, T1 to T3, matching the three values the simulated sensor gives by default.
const QByteArray kThree = Answer("T1") + Answer("T2") + Answer("T3");

// Each command serves a test below. Cyclic loops with MAXLOOPS 0 until cancelled, and Twice stops
// after 2 rounds. Address's GET has an empty prefix, so it sends just "0!". Reset asks a MESSAGE
// before sending. Extra sits in the extended section.
QByteArray Definition()
{
    QByteArray text = "<BASICCOMMANDS>\r\n";
    text += Command("Measure", "MEASUREMENT", Get("M", kThree));
    text += Command("Measure1", "MEASUREMENT", Get("M1", Answer("P1") + Answer("P2")));
    text += Command("Values", "VALUE", Get("XV", kThree + Answer("T4")));
    text += Command("Cyclic", "MEASUREMENT", Get("M", kThree), {},
                    "<TIMINGINSEC>1</TIMINGINSEC><MAXLOOPS>0</MAXLOOPS>");
    text += Command("Twice", "MEASUREMENT", Get("M", kThree), {},
                    "<TIMINGINSEC>1</TIMINGINSEC><MAXLOOPS>2</MAXLOOPS>");
    text += Command("MeasureCrc", "MEASUREMENTCRC", Get("MC", Answer("P1") + Answer("P2")));
    text += Command("Both", "BOTH", Get("M", kThree, "<TYPE>MEASUREMENT</TYPE>"),
                    "<SETCOMMAND><NAME>s</NAME><PREFIX>XB</PREFIX><TYPE>VALUE</TYPE><SETANSWERS>" +
                        Answer("B", "STRING") + "</SETANSWERS></SETCOMMAND>");
    text += Command("GetSet", "VALUE", Get("XG", Answer("G", "STRING")),
                    "<SETCOMMAND><NAME>s</NAME><PREFIX>XS</PREFIX><SETANSWERS>" + Answer("S", "STRING") +
                        "</SETANSWERS></SETCOMMAND>");
    text += Command("Address", "VALUE", Get("", Answer("A", "STRING")),
                    "<SETCOMMAND><NAME>s</NAME><PREFIX>A</PREFIX><PARAMETERS><PARAMETER><NAME>New</NAME>"
                    "<TYPE>STRING</TYPE><LENGTH>1</LENGTH></PARAMETER></PARAMETERS><SETANSWERS>" +
                        Answer("A", "STRING") + "</SETANSWERS></SETCOMMAND>");
    text += Command("Reset", "VALUE",
                    Get("XR", Answer("R", "STRING"), "<MESSAGE><TEXT>Really?</TEXT></MESSAGE>"));
    text += "</BASICCOMMANDS>\r\n<EXTENDEDCOMMANDS>\r\n";
    text += Command("Extra", "VALUE", Get("XE", Answer("E", "STRING")),
                    "<SETCOMMAND><NAME>s</NAME><PREFIX>XF</PREFIX><SETANSWERS>" + Answer("S", "STRING") +
                        "</SETANSWERS></SETCOMMAND>");
    return text + "</EXTENDEDCOMMANDS>\r\n";
}

class DeviceCommands : public DevicePageBus
{
protected:
    // The default ident starts with "13"; the metadata test passes "14" instead.
    void Start(const char* ident = "13ZAV     QT200 100",
               const std::function<void(SimSdi12Sensor&)>& change = {})
    {
        DevicePageBus::Start(Definition(), ident, [&change](SimSdi12Sensor& s) {
            // Answers the custom bodies. "XV" gives three signed values and any other body
            // starting with 'X' is echoed back. The two metadata bodies give a SHEF code and a
            // unit each. nullopt is returned for the rest.
            s.Extra = [](const QByteArray& body) -> std::optional<QByteArray> {
                if (body == "OOV")
                    return QByteArray("V 1.0");
                if (body == "XV")
                    return QByteArray("+1.5-2.25+3");
                if (body.startsWith('X'))
                    return body;
                if (body == "IM1_001")
                    return QByteArray(",TA,degC;");
                if (body == "IM1_002")
                    return QByteArray(",RH,%;");
                return std::nullopt;
            };
            // Applied after Extra, so a test's change can also replace that handler.
            if (change)
                change(s);
        });
    }

    TCommand& Row(const char* name, TCommandGroup* group = nullptr)
    {
        // Looks in the given group or, by default, the basic section. With no match, it records a
        // failure and returns the basic section's first command.
        for (const auto& c : (group ? group : page_.Model.Basic.get())->Commands) {
            if (c->Name == name)
                return *c;
        }
        ADD_FAILURE() << "no command " << name;
        return *page_.Model.Basic->Commands.front();
    }

    // Goes through the page's own button handler, as a click on the row's button would.
    void Click(TCommand& command) { page_.CommandButtonClick(command.CommandButton); }

    // One column's text over all top-level rows of the value list.
    QStringList Column(int column) const
    {
        QStringList texts;
        for (int i = 0; i < page_.ValueListView->topLevelItemCount(); ++i)
            texts.append(page_.ValueListView->topLevelItem(i)->text(column));
        return texts;
    }

    // Answers the parameter dialog once it is shown; a null value cancels it.
    void EnterParameter(const QString& value)
    {
        // The predicate scans the top-level widgets for a visible form and returns false while
        // none is found. Only the first control is filled; every test arms this before its Click.
        WhenReady(page_, [value] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* form = qobject_cast<TParameterQueryForm*>(w);
                if (!form || !form->isVisible())
                    continue;
                if (value.isNull()) {
                    form->CancelButton->click();
                    return true;
                }
                if (auto* edit = qobject_cast<QLineEdit*>(form->InputControls.value(0)))
                    edit->setText(value);
                form->OKButton->click();
                return true;
            }
            return false;
        });
    }

    // Presses Cancel of the page's wait window once it is shown.
    void CancelWaitSoon()
    {
        // The same waiting pattern for the page's visible wait window.
        WhenReady(page_, [this] {
            for (TWaitForm* w : page_.findChildren<TWaitForm*>()) {
                if (w->isVisible()) {
                    w->CancelButton->click();
                    return true;
                }
            }
            return false;
        });
    }
};
} // namespace

TEST_F(DeviceCommands, MeasurementWaitsForItsServiceRequestAndFetchesTheValues)
{
    Start();
    QString title;
    int count = -1;
    QObject scope;
    // Looks at the wait window as it comes up, before its countdown ticks.
    WhenReady(scope, [&] {
        for (TWaitForm* w : page_.findChildren<TWaitForm*>()) {
            if (w->isVisible()) {
                title = w->TitlePanel->text();
                count = w->Count();
                return true;
            }
        }
        return false;
    });
    Click(Row("Measure"));
    // The measurement command is followed only by the data request, after the service request.
    EXPECT_EQ(Sent(), (QList<QByteArray>{"0M!", "0D0!"}));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(title, QStringLiteral("QT200 Measurement in progress...(M)"));
    // The measurement block is "." in the first row, then "Time" with its timestamp, then "Command
    // sent" with the command, then one row per value. The timestamp is compared with itself since
    // it varies.
    EXPECT_EQ(Column(0).mid(1, 2), (QStringList{QStringLiteral("Time"), QStringLiteral("Command sent")}));
    EXPECT_EQ(Column(1),
              (QStringList{QStringLiteral("."), Column(1)[1], QStringLiteral("0M!"), QStringLiteral("+1.5"),
                           QStringLiteral("-2.25"), QStringLiteral("+3")}));
    EXPECT_EQ(Column(0).mid(3),
              (QStringList{QStringLiteral("T1"), QStringLiteral("T2"), QStringLiteral("T3")}));
    EXPECT_EQ(page_.ValueListView->columnCount(), 3);
    EXPECT_TRUE(dialogs_.Messages.isEmpty());
}

TEST_F(DeviceCommands, MetadataFromVersion14On)
{
    // An ident starting with "14" makes the page ask one metadata command per announced value. Two
    // values give IM1_001 and IM1_002, and each adds SHEF code and unit columns.
    Start("14ZAV     QT200 100", [](SimSdi12Sensor& s) {
        s.ValueCount = 2;
        s.Data = {"+20.5+61"};
    });
    Click(Row("Measure1"));
    EXPECT_EQ(Sent(), (QList<QByteArray>{"0M1!", "0D0!", "0IM1_001!", "0IM1_002!"}));
    ASSERT_EQ(page_.ValueListView->columnCount(), 5);
    EXPECT_EQ(page_.ValueListView->headerItem()->text(3), QStringLiteral("SHEF code"));
    EXPECT_EQ(page_.ValueListView->headerItem()->text(4), QStringLiteral("Unit"));
    EXPECT_EQ(Column(3).mid(3), (QStringList{QStringLiteral("TA"), QStringLiteral("RH")}));
    EXPECT_EQ(Column(4).mid(3), (QStringList{QStringLiteral("degC"), QStringLiteral("%")}));

    // Clearing the list also drops the metadata columns, back to 3.
    page_.ClearListButtonClick();
    EXPECT_EQ(page_.ValueListView->columnCount(), 3);
    EXPECT_EQ(page_.ValueListView->topLevelItemCount(), 0);
}

TEST_F(DeviceCommands, FailedMeasurementsShowText95AndBreakTheLine)
{
    const struct
    {
        const char* name;
        std::function<void(SimSdi12Sensor&)> change;
        // By default a failed row sends only the measurement command; the last case adds the data
        // request.
        QList<QByteArray> sent = {"0M!"};
    } rows[] = {
        {"no values", [](SimSdi12Sensor& s) { s.ValueCount = 0, s.MeasureSeconds = 0; }},
        {"silent", [](SimSdi12Sensor& s) { s.Faults.Silent = true; }},
        {"letters in the time", [](SimSdi12Sensor& s) { s.Faults.LettersInTime = true; }},
        // Values announced, then none sent: no block of old or empty values.
        {"data unanswered", [](SimSdi12Sensor& s) { s.Faults.SilentData = 0; }, {"0M!", "0D0!"}},
    };
    bool first = true;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Started once, so every row runs against the same page and bus; the sensor is reset at
        // the end of each row.
        if (first)
            Start();
        first = false;
        bus_.ChangeSensor('0', row.change);
        // Marks where this row's commands start, so Sent() covers only them.
        firstCommand_ = bus_.Commands().size();
        dialogs_.Messages.clear();
        // Answers the single failure message with OK.
        dialogs_.MessageAnswers.enqueue(mrOk);
        Click(Row("Measure"));
        ASSERT_EQ(dialogs_.Messages.size(), 1);
        EXPECT_EQ(dialogs_.Messages[0].Text, QStringLiteral("Measurement not successful"));
        EXPECT_EQ(Sent(), row.sent);
        EXPECT_EQ(page_.ValueListView->topLevelItemCount(), 0);
        EXPECT_TRUE(CancelRequested);
        // The last break on the line follows the measurement command.
        const auto breaks = bus_.Breaks();
        ASSERT_FALSE(breaks.isEmpty());
        // The break must come after the last command sent, so the measurement is broken off on the
        // line.
        EXPECT_GT(breaks.last().StartMs, bus_.Commands().last().AtMs);
        // Restores the default sensor, three values after one second, for the next row.
        bus_.ChangeSensor('0', [](SimSdi12Sensor& s) {
            s.Faults = {};
            s.ValueCount = 3;
            s.MeasureSeconds = 1;
        });
    }
}

TEST_F(DeviceCommands, CancelInTheWaitBreaksAndStopsTheCyclicCommand)
{
    Start("13ZAV     QT200 100", [](SimSdi12Sensor& s) {
        // Five seconds without a service request keeps the wait window up long enough for
        // CancelWaitSoon to press Cancel.
        s.MeasureSeconds = 5;
        s.Faults.NoServiceRequest = true;
    });
    CancelWaitSoon();
    Click(Row("Cyclic"));
    // One round only; the values announced are still fetched before the break.
    EXPECT_EQ(Sent().count("0M!"), 1);
    EXPECT_EQ(Sent().last(), QByteArray("0D0!"));
    EXPECT_TRUE(CancelRequested);
    const auto breaks = bus_.Breaks();
    ASSERT_FALSE(breaks.isEmpty());
    // The break again follows the last command; a cancel is not reported as a failure message.
    EXPECT_GT(breaks.last().StartMs, bus_.Commands().last().AtMs);
    EXPECT_TRUE(dialogs_.Messages.isEmpty());
}

TEST_F(DeviceCommands, CyclicCommandRunsMaxLoopsRoundsWithItsInterval)
{
    Start();
    QStringList titles;
    QTimer watch;
    // Every 20 ms, records each new title of a visible wait window, so the interval wait between
    // the two rounds is seen.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (TWaitForm* w : page_.findChildren<TWaitForm*>()) {
            if (w->isVisible() && !titles.contains(w->windowTitle()))
                titles.append(w->windowTitle());
        }
    });
    watch.start(20);
    Click(Row("Twice"));
    EXPECT_EQ(Sent().count("0M!"), 2);
    EXPECT_TRUE(titles.contains(QStringLiteral("Waiting for next Interval")))
        << titles.join(u'|').toStdString();
    // Two rounds of 6 rows each: ".", Time, Command sent and three values, 2 × 6 = 12.
    EXPECT_EQ(page_.ValueListView->topLevelItemCount(), 12);
}

TEST_F(DeviceCommands, ValueAnswerIsSplitBySign)
{
    Start();
    Click(Row("Values"));
    EXPECT_EQ(Sent(), QList<QByteArray>{"0XV!"});
    // XV has four answers but the sensor sends three values, so T4 gets "n/a".
    EXPECT_EQ(Column(1).mid(2),
              (QStringList{QStringLiteral("0XV!"), QStringLiteral("+1.5"), QStringLiteral("-2.25"),
                           QStringLiteral("+3"), QStringLiteral("n/a")}));

    bus_.ChangeSensor('0', [](SimSdi12Sensor& s) { s.Faults.Silent = true; });
    Click(Row("Values"));
    // A failed exchange shows its block with "ERROR" split like an answer.
    EXPECT_EQ(Column(1).mid(3, 4), (QStringList(4, QStringLiteral("n/a"))));
    // Two blocks of 7 rows, three header rows plus four answers each, 2 × 7 = 14.
    EXPECT_EQ(page_.ValueListView->topLevelItemCount(), 14);
}

TEST_F(DeviceCommands, SetOnlyRowRunsItsGetPartFirst)
{
    Start();
    TCommand& command = Row("GetSet");
    // Ticking Set alone leaves Get unticked, yet the click below still sends the GET part before
    // the SET part.
    command.SetCheckBox->click();
    EXPECT_FALSE(command.GetCheckBox->isChecked());
    Click(command);
    EXPECT_EQ(Sent(), (QList<QByteArray>{"0XG!", "0XS!"}));
    EXPECT_TRUE(command.SetCheckBox->isChecked());
}

TEST_F(DeviceCommands, GetAllOfTheExtendedSectionRunsOnlyCheckedRows)
{
    Start();
    TCommand& command = Row("Extra", page_.Model.Extended.get());
    command.SetCheckBox->click();
    // A pre-existing row, to show that the button clears the list even when it sends nothing.
    page_.ValueListView->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("old")}));
    QPushButton* all = nullptr;
    // The extended section's display-all button is found by its object name prefix.
    for (QPushButton* b : page_.Sections[TSDIDeviceFrame::sExtended].Content->findChildren<QPushButton*>()) {
        if (b->objectName().startsWith(QStringLiteral("DisplayAll")))
            all = b;
    }
    ASSERT_TRUE(all);
    all->click();
    // With only Set ticked, nothing is sent but the list is cleared.
    EXPECT_TRUE(Sent().isEmpty());
    EXPECT_EQ(page_.ValueListView->topLevelItemCount(), 0);

    // Once Get is ticked, only that row's GET command goes out.
    command.GetCheckBox->click();
    all->click();
    EXPECT_EQ(Sent(), QList<QByteArray>{"0XE!"});
}

TEST_F(DeviceCommands, AddressChangeIsTakenOverOnlyForOneAddressCharacter)
{
    Start();
    TCommand& command = Row("Address");
    command.SetCheckBox->click();
    // Refused: the address stays and the garbled answer is shown.
    bus_.ChangeSensor('0', [](SimSdi12Sensor& s) { s.Faults.AddressChangeAnswer = "x3"; });
    EnterParameter(QStringLiteral("3"));
    Click(command);
    EXPECT_EQ(page_.Address, QStringLiteral("0"));
    EXPECT_EQ(Column(1)[3], QStringLiteral("x3"));
    EXPECT_TRUE(dialogs_.Messages.isEmpty());

    bus_.ChangeSensor('0', [](SimSdi12Sensor& s) { s.Faults.AddressChangeAnswer.clear(); });
    // With a correct answer, the address changes to "3" and one message confirms it.
    EnterParameter(QStringLiteral("3"));
    dialogs_.MessageAnswers.enqueue(mrOk);
    Click(command);
    EXPECT_EQ(page_.Address, QStringLiteral("3"));
    ASSERT_EQ(dialogs_.Messages.size(), 1);
    EXPECT_EQ(dialogs_.Messages[0].Text, QStringLiteral("Addresse wurde geändert auf: 3"));

    command.GetCheckBox->click();
    Click(Row("Values"));
    // Later commands use the new address, as "3XV!" shows.
    EXPECT_EQ(Sent().mid(Sent().size() - 1), QList<QByteArray>{"3XV!"});
}

TEST_F(DeviceCommands, CrcMeasurementShowsItsStatusAndValuesBeyondTheAnswers)
{
    const struct
    {
        bool wrongCrc;
        const char* status;
    } rows[] = {{false, "CRC OK"}, {true, "CRC FAIL"}};
    Start();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.status);
        // Each row runs with the CRC either right or wrong, and the list is emptied before the
        // click.
        bus_.ChangeSensor('0', [&row](SimSdi12Sensor& s) { s.Faults.WrongCrc = row.wrongCrc; });
        page_.ValueListView->clear();
        firstCommand_ = bus_.Commands().size();
        Click(Row("MeasureCrc"));
        EXPECT_EQ(Sent(), (QList<QByteArray>{"0MC!", "0D0!"}));
        // The sensor sends three values for two answers. The third shows as "Unknown", and a last
        // "CRC" row carries the check result.
        EXPECT_EQ(Column(0).mid(3), (QStringList{QStringLiteral("P1"), QStringLiteral("P2"),
                                                 QStringLiteral("Unknown"), QStringLiteral("CRC")}));
        EXPECT_EQ(Column(1).mid(3), (QStringList{QStringLiteral("+1.5"), QStringLiteral("-2.25"),
                                                 QStringLiteral("+3"), QLatin1String(row.status)}));
        // Row 5 is the "Unknown" value, whose third column shows "N/A".
        EXPECT_EQ(Column(2)[5], QStringLiteral("N/A"));
    }
}

TEST_F(DeviceCommands, BothDispatchesBySubCommandType)
{
    Start();
    TCommand& command = Row("Both");
    // With only Get ticked, the GET part runs as a measurement. Ticking Set adds the SET part
    // "0XB!" after it.
    Click(command);
    EXPECT_EQ(Sent(), (QList<QByteArray>{"0M!", "0D0!"}));
    command.SetCheckBox->click();
    Click(command);
    EXPECT_EQ(Sent().mid(2), (QList<QByteArray>{"0M!", "0D0!", "0XB!"}));
}

TEST_F(DeviceCommands, CancelledParameterEntrySendsNothing)
{
    Start();
    TCommand& command = Row("Address");
    command.SetCheckBox->click();
    // A null value makes EnterParameter press Cancel.
    EnterParameter(QString());
    Click(command);
    // Only the GET part went out.
    EXPECT_EQ(Sent(), QList<QByteArray>{"0!"});
    EXPECT_EQ(page_.Address, QStringLiteral("0"));
}

TEST_F(DeviceCommands, RefusedMessageSendsNothing)
{
    Start();
    // Cancel on the MESSAGE query blocks the GET part; OK on the second run lets it through.
    dialogs_.MessageAnswers.enqueue(mrCancel);
    Click(Row("Reset"));
    ASSERT_EQ(dialogs_.Messages.size(), 1);
    EXPECT_EQ(dialogs_.Messages[0].Text, QStringLiteral("Really?"));
    EXPECT_TRUE(Sent().isEmpty());
    dialogs_.MessageAnswers.enqueue(mrOk);
    Click(Row("Reset"));
    EXPECT_EQ(Sent(), QList<QByteArray>{"0XR!"});
}

TEST_F(DeviceCommands, ExportWritesTheListAsSingleByteText)
{
    Start();
    Click(Row("Values"));
    const QString file = dir_.file(QStringLiteral("values.txt"));
    // The file dialog is answered with this path.
    dialogs_.FileAnswers.enqueue(file);
    page_.ExportToFileButtonClick();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    // Seven rows of the Values block, each ended by "\r\n", plus the empty piece after the last
    // '\n'. That makes 7 + 1 = 8.
    ASSERT_EQ(lines.size(), 8);
    // Columns are joined by two tabs, and each line keeps a '\r' before its '\n'.
    EXPECT_EQ(lines[0], " \t\t.\t\t-\t\t\r");
    EXPECT_EQ(lines[3], "T1\t\t+1.5\t\t+1.5\t\t\r");
    EXPECT_TRUE(lines.last().isEmpty());

    // A path in a directory that does not exist makes the export fail with one message, answered
    // with OK.
    dialogs_.FileAnswers.enqueue(dir_.file(QStringLiteral("missing/values.txt")));
    dialogs_.MessageAnswers.enqueue(mrOk);
    page_.ExportToFileButtonClick();
    ASSERT_EQ(dialogs_.Messages.size(), 1);
    EXPECT_TRUE(dialogs_.Messages[0].Text.startsWith(QStringLiteral("Export failed")));
}
