// The sensor page as a user meets it: the program started against the
// simulated bus, the page of the sensor found, every control shown whole at
// the window's opening size, and the page's functions reached with the mouse
// (section button, then command button).
#include "common/MessageDlg.h"
#include "sensortool/model/BusScan.h"
#include "sensortool/model/CommandDefinition.h"
#include "sensortool/model/GlobalConnectionHandler.h"
#include "sensortool/model/WideLanguageHandler.h"
#include "sensortool/ui/ChartingFrame.h"
#include "sensortool/ui/PQVCCalibrationFrame.h"
#include "sensortool/ui/ParameterQueryForm.h"
#include "sensortool/ui/SDIDeviceFrame.h"
#include "sensortool/ui/SDI_MainForm.h"
#include "sensortool/ui/SmallForms.h"
#include "support/FakeAdapterLines.h"
#include "support/QueuedDialogService.h"
#include "support/RunEventsUntil.h"
#include "support/SensorProgramFolder.h"
#include "support/SensorToolFixture.h"
#include "support/SimPqvcSensor.h"
#include "support/SimSdi12Bus.h"
#include "support/VisibleControls.h"
#include "support/WhenReady.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {
// The conductivity sensor's definition: the basic commands, its unit as a
// parameter to read and write, and the calibration section.
QByteArray ConductivityDefinition()
{
    // The unit command is spliced in just before the extended section's closing tag, so it becomes
    // the last extended command. The mouse test relies on that when it takes Commands.back(). If
    // the resource has no such tag, nothing is inserted.
    QByteArray text = LoadCommandResource(QStringLiteral("BASICCOMMANDXML"));
    const QByteArray unit =
        "<COMMAND><NAME>Unit setting</NAME><TYPE>VALUE</TYPE>"
        "<GETCOMMANDS><GETCOMMAND><NAME>Unit</NAME><PREFIX>OSL</PREFIX><GETANSWERS><ANSWER><NAME>Unit"
        "</NAME><TYPE>STRING</TYPE></ANSWER></GETANSWERS></GETCOMMAND></GETCOMMANDS>"
        "<SETCOMMANDS><SETCOMMAND><NAME>Unit</NAME><PREFIX>OSL</PREFIX><PARAMETERS><PARAMETER><NAME>New unit"
        "</NAME><TYPE>STRING</TYPE><LENGTH>2</LENGTH></PARAMETER></PARAMETERS><SETANSWERS><ANSWER><NAME>"
        "Unit</NAME><TYPE>STRING</TYPE></ANSWER></SETANSWERS></SETCOMMAND></SETCOMMANDS></COMMAND>\r\n";
    text.replace("</EXTENDEDCOMMANDS>", unit + "</EXTENDEDCOMMANDS>");
    // A calibration section is appended after the whole definition. Its one command reads with the
    // OSK prefix, and this gives the conductivity page a calibration section to open.
    text += "\r\n<CALIBRATIONCOMMANDS>\r\n<COMMAND><NAME>Calibration</NAME><TYPE>VALUE</TYPE>"
            "<GETCOMMANDS><GETCOMMAND><NAME>Cell</NAME><PREFIX>OSK</PREFIX></GETCOMMAND></GETCOMMANDS>"
            "</COMMAND>\r\n</CALIBRATIONCOMMANDS>\r\n";
    return text;
}

// Picks the sensor put on the bus: a plain simulated SDI-12 sensor at address 0, or the simulated
// PQV-C together with its own definition file.
enum class TPageKind { Standard, Conductivity };

struct TPageCase
{
    TPageKind kind;
    // Stored as the language offset at the first start. PageCaseName divides it by 10000 to pick a
    // name, so 0 gives German and 10000 gives English; it must stay below 40000 to index the four
    // names.
    int language;
};

// Builds the gtest case name from kind and language. For example, {Conductivity, 0} becomes
// "Conductivity" plus languages[0], giving "ConductivityGerman".
std::string PageCaseName(const ::testing::TestParamInfo<TPageCase>& info)
{
    static const char* const languages[] = {"German", "English", "French", "Spanish"};
    return std::string(info.param.kind == TPageKind::Standard ? "Standard" : "Conductivity") +
           languages[info.param.language / 10000];
}

// The program started from its command line with one sensor on the
// adapter's bus, in the language stored at the first start.
class DevicePageStart
{
public:
    explicit DevicePageStart(int language) { language_ = language; }
    // The window is destroyed before the global connection is reset. The registry file is then
    // removed, so the next start finds no stored language.
    ~DevicePageStart()
    {
        window_.reset();
        GlobalConnection.reset();
        QFile::remove(SensorToolRegistryFile());
    }

    bool Start(TPageKind kind)
    {
        folder_.Install();
        // The old registry file is removed first, so the language offset written below is the only
        // stored setting the program finds.
        QFile::remove(SensorToolRegistryFile());
        {
            QSettings s(SensorToolRegistryFile(), QSettings::IniFormat);
            s.setValue(QLatin1String(SensorToolLanguageKey) + QStringLiteral("/Offset"), language_);
        }
        SensorToolClockDivisor = 10;
        folder_.write("settings.ini", "[GENERAL]\r\nEASYUSEMODE=1\r\n");
        // Returns false without building a window when the simulated bus could not be opened.
        if (!bus_.ok())
            return false;
        lines_.Add("ZV0001", "ZAV SDI12 Adapter", bus_.DevicePath());
        // The conductivity case writes the PQV-C definition before the window exists, so the page
        // built for the found sensor already uses it.
        if (kind == TPageKind::Conductivity) {
            folder_.write("conf/PQV-C.conf", ConductivityDefinition());
            bus_.AddSensor(pqvc_.Sensor());
        } else {
            SimSdi12Sensor s;
            s.Address = '0';
            bus_.AddSensor(s);
        }
        window_ = std::make_unique<TSDI_MainForm>(nullptr, QStringList{"USB", "0", "0", "A"});
        window_->show();
        // Waits in two steps: first until a tab and an active device frame exist, then until the
        // frame's DisplayPageControl is visible. The second test shows it stays hidden while the
        // page is being built. Start returns false if either wait gives up.
        return RunEventsUntil([&] { return window_->MainPageControl->count() > 0 && Page(); }) &&
               RunEventsUntil([&] { return Page()->DisplayPageControl->isVisible(); });
    }

    // Returns null until the window exists, which lets Start's first wait ask for the page before
    // it is built.
    TSDIDeviceFrame* Page() const { return window_ ? window_->ActiveDeviceFrame : nullptr; }
    TSDI_MainForm& Window() { return *window_; }

    // A click where the user sees the control: scrolled to as the user
    // would, and only when the window shows the control at that point (not
    // hidden outside its parent or under another control).
    static ::testing::AssertionResult Click(QWidget* w)
    {
        if (!w)
            return ::testing::AssertionFailure() << "no control";
        // Waits up to 5000 for the control to be both visible and enabled, as a user would have to
        // wait.
        if (!RunEventsUntil([w] { return w->isVisible() && w->isEnabled(); }, 5000))
            return ::testing::AssertionFailure() << w->objectName().toStdString() << " not shown or disabled";
        // Every scroll area above the control, from the innermost outward, scrolls it into view
        // with zero margins.
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p))
                area->ensureWidgetVisible(w, 0, 0);
        // Lets the scrolling take effect before the point under the control is hit-tested.
        QApplication::processEvents();
        QWidget* top = w->window();
        const QPoint at = w->mapTo(top, w->rect().center());
        // childAt returns the deepest widget at the control's centre, in top-level coordinates.
        QWidget* hit = top->childAt(at);
        // A hit on a child of the control, such as a part of a spin box, still counts. Any other
        // widget means something covers the point. A null hit fails and is reported as "nothing".
        if (hit != w && !w->isAncestorOf(hit))
            return ::testing::AssertionFailure()
                   << w->objectName().toStdString() << " is not where the user sees it; the point shows "
                   << (hit ? (hit->objectName() + u' ' + QLatin1String(hit->metaObject()->className()))
                                 .toStdString()
                           : std::string("nothing"));
        // The click goes to the widget actually hit, at the point mapped into its coordinates,
        // just as a real click would arrive.
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(top, at));
        return ::testing::AssertionSuccess();
    }

    // The row button of a command, found by its caption.
    QPushButton* CommandButton(TSDIDeviceFrame::TSectionId id, const QString& caption) const
    {
        // Searches only the section's Content. The first button with exactly this caption wins,
        // and null is returned when none matches, which Click reports as "no control".
        for (QPushButton* b : Page()->Sections[id].Content->findChildren<QPushButton*>())
            if (b->text() == caption)
                return b;
        return nullptr;
    }

    // Collects the given column of top-level rows only; child rows are left out.
    QStringList ListTexts(int column) const
    {
        QStringList texts;
        for (int i = 0; i < Page()->ValueListView->topLevelItemCount(); ++i)
            texts << Page()->ValueListView->topLevelItem(i)->text(column);
        return texts;
    }

    TSensorProgramFolder folder_;
    TQueuedDialogService dialogs_;
    SimSdi12Bus bus_;
    TFakeAdapterLines lines_{&bus_};
    SimPqvcSensor pqvc_{'0'};
    std::unique_ptr<TSDI_MainForm> window_;
    int language_ = 10000;
};

class SentrelVisibleControls : public SensorToolTest, public ::testing::WithParamInterface<TPageCase>
{
protected:
    // Each parameter case gets its own started program, built from the case's language.
    DevicePageStart start_{GetParam().language};
    QStringList faults_;

    // At the window's size as it is and at the least size it allows.
    void Note(const QString& where)
    {
        // Checks each control at both sizes. A fault already noted for the same place, size and
        // control is kept once.
        AtOpeningAndLeastSizeOf(&start_.Window(), [&](const QString& size) {
            for (const QString& f : HiddenOrSqueezedControls(&start_.Window()))
                if (!faults_.contains(where + QStringLiteral(", ") + size + QStringLiteral(": ") + f))
                    faults_ << where + QStringLiteral(", ") + size + QStringLiteral(": ") + f;
        });
    }
};

TEST_P(SentrelVisibleControls, DevicePageEachSectionAndTheChart)
{
    ASSERT_TRUE(start_.Start(GetParam().kind));
    TSDIDeviceFrame* page = start_.Page();
    Note(QStringLiteral("value list"));
    // Hidden sections are skipped. Each visible one is opened by its button, checked, and clicked
    // again before the next, so the sections are checked one at a time.
    for (int i = 0; i < TSDIDeviceFrame::SectionCount; ++i) {
        TDeviceSection& s = page->Sections[i];
        if (s.Panel->isHidden())
            continue;
        s.Button->click();
        Note(s.Button->objectName());
        s.Button->click();
    }
    page->DisplayPageControl->setCurrentWidget(page->ChartTabSheet);
    Note(QStringLiteral("chart"));
    EXPECT_TRUE(faults_.isEmpty()) << faults_.join(u'\n').toStdString();
    // Every tab of the page has its caption.
    for (int i = 0; i < page->DisplayPageControl->count(); ++i) {
        // Only visible tabs need a caption.
        if (!page->DisplayPageControl->isTabVisible(i))
            continue;
        EXPECT_FALSE(page->DisplayPageControl->tabText(i).isEmpty()) << i;
    }
}

// Four cases: each page kind in English (10000) and in German (0).
INSTANTIATE_TEST_SUITE_P(Pages, SentrelVisibleControls,
                         ::testing::Values(TPageCase{TPageKind::Standard, 10000},
                                           TPageCase{TPageKind::Standard, 0},
                                           TPageCase{TPageKind::Conductivity, 10000},
                                           TPageCase{TPageKind::Conductivity, 0}),
                         PageCaseName);

class DevicePageByMouse : public SensorToolEnglishTest
{
protected:
    // 10000 selects English, matching the English fixture.
    DevicePageStart start_{10000};
};

TEST_F(DevicePageByMouse, IdentificationMeasurementParameterTerminalAndCalibration)
{
    ASSERT_TRUE(start_.Start(TPageKind::Conductivity));
    TSDIDeviceFrame* page = start_.Page();
    using S = TSDIDeviceFrame;

    // Identification and a measurement from the basic section.
    ASSERT_TRUE(start_.Click(page->Sections[S::sBasic].Button));
    // Command buttons are found by their captions in the program's language texts, so the test
    // follows the loaded language.
    ASSERT_TRUE(start_.Click(start_.CommandButton(S::sBasic, GetLanguageText(1422))));
    EXPECT_TRUE(start_.ListTexts(1).join(u'|').contains(QStringLiteral("PQV-C")))
        << start_.ListTexts(1).join(u'|').toStdString();
    // The list is cleared so the next check sees only the measurement's rows.
    page->ValueListView->clear();
    ASSERT_TRUE(start_.Click(start_.CommandButton(S::sBasic, GetLanguageText(1430))));
    EXPECT_TRUE(start_.ListTexts(1).join(u'|').contains(QStringLiteral("0.512")))
        << start_.ListTexts(1).join(u'|').toStdString();

    // The unit parameter: read, then changed and written back.
    ASSERT_TRUE(start_.Click(page->Sections[S::sExtended].Button));
    QPushButton* unit = start_.CommandButton(S::sExtended, QStringLiteral("Unit setting"));
    ASSERT_TRUE(start_.Click(unit));
    // The get command reaches the bus as address 0, the OSL prefix and the SDI-12 terminator "!".
    EXPECT_TRUE(start_.bus_.CommandTexts().contains("0OSL!"));
    // The last extended command is the unit command spliced in by ConductivityDefinition.
    TCommand* command = page->Model.Extended->Commands.back().get();
    ASSERT_TRUE(start_.Click(command->GetCheckBox));
    ASSERT_TRUE(start_.Click(command->SetCheckBox));
    // After clicking get and then set, only set is checked, as these expectations require.
    EXPECT_FALSE(command->GetCheckBox->isChecked());
    EXPECT_TRUE(command->SetCheckBox->isChecked());
    QObject scope;
    // Registered before the click because the query form appears during it. The watcher keeps
    // waiting while no form is shown. It types "+3" into the first input and presses OK, and the
    // set command then leaves the sensor's unit at 3.
    WhenReady(scope, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* form = qobject_cast<TParameterQueryForm*>(w);
            if (!form || !form->isVisible())
                continue;
            auto* edit = qobject_cast<QLineEdit*>(form->InputControls.value(0));
            if (!edit)
                return false;
            QTest::keyClicks(edit, QStringLiteral("+3"));
            QTest::mouseClick(form->OKButton, Qt::LeftButton, {}, form->OKButton->rect().center());
            return true;
        }
        return false;
    });
    ASSERT_TRUE(start_.Click(unit));
    EXPECT_EQ(start_.pqvc_.UnitSetting(), 3);

    // The terminal: a typed command and the sensor's answer.
    ASSERT_TRUE(start_.Click(page->Sections[S::sTerminal].Button));
    ASSERT_TRUE(start_.Click(page->QuickTerminalEdit));
    QTest::keyClicks(page->QuickTerminalEdit, QStringLiteral("0I!"));
    QTest::keyClick(page->QuickTerminalEdit, Qt::Key_Return);
    // The typed command goes through the bus, and the wait ends once the sensor's identification
    // appears in the memo.
    EXPECT_TRUE(RunEventsUntil([&] { return page->QuickTerminalMemo->toPlainText().contains("PQV-C"); }))
        << page->QuickTerminalMemo->toPlainText().toStdString();

    // The calibration window.
    bool calibrationShown = false;
    QStringList calibrationFaults;
    // Watches for a modal dialog holding the calibration frame. It records that dialog's hidden or
    // squeezed controls and rejects it, so the click on the start button can return.
    WhenReady(scope, [&calibrationShown, &calibrationFaults] {
        auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!window || !window->findChild<TPQVCCalibrationFrame*>())
            return false;
        calibrationShown = true;
        calibrationFaults = HiddenOrSqueezedControls(window);
        window->reject();
        return true;
    });
    ASSERT_TRUE(start_.Click(page->Sections[S::sCalibration].Button));
    ASSERT_TRUE(start_.Click(page->StartCalibrationButton));
    EXPECT_TRUE(calibrationShown);
    EXPECT_TRUE(calibrationFaults.isEmpty()) << calibrationFaults.join(u'\n').toStdString();
}

TEST_F(DevicePageByMouse, TabsWaitUntilThePageIsBuiltAndThePageFollowsTheWindow)
{
    // Looks at the tabs while the page is being built (it lets events through).
    bool seenWhileBuilding = false;
    // Starts true so that a state never observed cannot pass the check that the tabs were
    // disabled.
    bool enabledWhileBuilding = true;
    QObject scope;
    // Registered before Start so it runs while the page is built. It catches the moment the device
    // frame exists but its DisplayPageControl is still hidden, and notes whether the main tabs
    // were enabled then.
    WhenReady(scope, [&] {
        TSDI_MainForm* w = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* form = qobject_cast<TSDI_MainForm*>(top))
                w = form;
        if (!w || w->MainPageControl->count() == 0)
            return false;
        const auto frames = w->MainPageControl->widget(0)->findChildren<TSDIDeviceFrame*>();
        if (frames.isEmpty() || !frames.first()->DisplayPageControl->isHidden())
            return false;
        seenWhileBuilding = true;
        enabledWhileBuilding = w->MainPageControl->isEnabled();
        return true;
    });
    ASSERT_TRUE(start_.Start(TPageKind::Standard));
    EXPECT_TRUE(seenWhileBuilding);
    EXPECT_FALSE(enabledWhileBuilding);
    EXPECT_TRUE(start_.Window().MainPageControl->isEnabled());

    TSDIDeviceFrame* page = start_.Page();
    // The tab sheet that holds the device frame.
    QWidget* sheet = page->parentWidget();
    start_.Window().resize(1400, 950);
    // First waits for the sheet to grow with the window, then for the page to fill the sheet
    // exactly.
    EXPECT_TRUE(RunEventsUntil([&] { return sheet->width() > 1100; }));
    EXPECT_TRUE(RunEventsUntil([&] { return page->geometry() == sheet->rect(); }))
        << page->width() << " x " << page->height() << " in " << sheet->width() << " x " << sheet->height();
}

} // namespace
