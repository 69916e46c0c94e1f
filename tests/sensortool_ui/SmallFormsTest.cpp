/*
 * Tests the sensor tool's small windows, each built fresh on top of SensorToolTest. The language
 * choice writes the global SensorToolLanguageOffset on OK and then frees itself. The info box
 * shows its captions and licence note. The wait window counts down on a timer scaled by
 * SensorToolClockDivisor and sets the global CancelRequested only from its Cancel button. The
 * panel shows hover and selection colours. The last tests cover window decorations and how the
 * wait window sizes itself. Globals are read right after the action that should set them.
 */
#include "sensortool/ui/SmallForms.h"

#include "sensortool/model/SdiGlobal.h"
#include "sensortool/model/WideLanguageHandler.h"
#include "sensortool/ui/ParameterQueryForm.h"
#include "sensortool/ui/ZAV_TTNTPanel.h"
#include "support/RunEventsUntil.h"
#include "support/SensorToolFixture.h"

#include <QApplication>
#include <QButtonGroup>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

namespace {
class SmallForms : public SensorToolTest
{
};

} // namespace

TEST_F(SmallForms, LanguageChoiceSetsTheOffsetOnlyOnOk)
{
    struct Case
    {
        int button;
        int offset;
    };
    // Each button id maps to ten thousand times its index, so button 2 gives offset 20000.
    for (const Case c : {Case{0, 0}, Case{1, 10000}, Case{2, 20000}, Case{3, 30000}}) {
        // -1 is a value no button produces, so finding the expected offset afterwards shows that
        // the OK click wrote it.
        SensorToolLanguageOffset = -1;
        QPointer<TLanguageSelectionForm> form = new TLanguageSelectionForm;
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Language Selection"));
        // The first language is preselected whenever the form opens, whatever the previous offset
        // was.
        EXPECT_EQ(form->LanguageRadioGroup->checkedId(), 0);
        form->show();
        form->LanguageRadioGroup->button(c.button)->click();
        form->OKButton->click();
        EXPECT_EQ(SensorToolLanguageOffset, c.offset);
        // The QPointer turns null when the form deletes itself, so polling it detects the
        // self-deletion without touching a dangling pointer.
        EXPECT_TRUE(RunEventsUntil([&] { return form.isNull(); })) << "the window frees itself";
    }

    SensorToolLanguageOffset = -1;
    QPointer<TLanguageSelectionForm> form = new TLanguageSelectionForm;
    form->show();
    form->LanguageRadioGroup->button(2)->click();
    // Closing without OK must leave the offset at -1 even though a button had been chosen.
    form->close();
    EXPECT_EQ(SensorToolLanguageOffset, -1);
    EXPECT_TRUE(RunEventsUntil([&] { return form.isNull(); }));
}

TEST_F(SmallForms, AboutBoxShowsVersionCopyrightAndTheUsbLicence)
{
    SensorToolLanguageOffset = 20000;
    QWidget owner;
    auto* info = new TInfoForm(&owner);
    info->show();
    EXPECT_EQ(info->windowTitle(), QStringLiteral("Info"));
    EXPECT_EQ(info->VersionLabel->text(), QStringLiteral("Version :"));
    EXPECT_EQ(info->CopyrightLabel->text(), QStringLiteral("Copyright :"));
    EXPECT_EQ(info->TitlePanel->text(), QStringLiteral("ZAV Sentrel"));
    EXPECT_FALSE(info->VersionValueLabel->text().isEmpty());
    EXPECT_FALSE(info->CopyrightValueLabel->text().isEmpty());
    const QString note = info->LicenseLabel->text();
    EXPECT_TRUE(note.startsWith("Licensing Information:"));
    // The licence note must name both USB libraries and the licence version "2.1".
    EXPECT_TRUE(note.contains("libusb") && note.contains("libftdi1") && note.contains("2.1"));
    QPointer<TInfoForm> guard = info;
    info->OKButton->click();
    EXPECT_TRUE(RunEventsUntil([&] { return guard.isNull(); }));
}

TEST_F(SmallForms, WaitWindowCountsDownOnTheToolsClockAndStopsAtZero)
{
    SensorToolClockDivisor = 100; // a second of the tool's clock is 10 ms
    TWaitForm wait;
    wait.SetCount(3);
    wait.SetMessage("3");
    wait.SetCancelCaption(GetLanguageText(8));
    wait.StartCountdown();
    wait.ShowWait();
    // The interval is one second of the tool's clock run through SensorToolTimerInterval, so it
    // shrinks as the divisor grows.
    EXPECT_EQ(wait.Waittimer->interval(), SensorToolTimerInterval(1000));

    QStringList shown;
    // This slot is connected after the form's own timeout handler, so it records the label after
    // each tick has updated it. From a count of 3 that gives "2", "1", "0", then "0" again.
    QObject::connect(wait.Waittimer, &QTimer::timeout, &wait,
                     [&] { shown.append(wait.MessageLabel->text()); });
    ASSERT_TRUE(RunEventsUntil([&] { return wait.MessageLabel->text() == "0"; }));
    // The tick at zero stops the clock; waited for, not timed, so a busy
    // machine cannot end the wait before it comes.
    EXPECT_TRUE(RunEventsUntil([&] { return !wait.Waittimer->isActive(); }));
    EXPECT_EQ(wait.MessageLabel->text(), QStringLiteral("0"));
    shown.removeAll("0"); // the last tick at 0 leaves the label as it is
    EXPECT_EQ(shown, QStringList({"2", "1"}));
    // Running down to zero is not a cancel.
    EXPECT_FALSE(CancelRequested);
}

TEST_F(SmallForms, CancelSetsTheRequestEvenAfterTheCallerHasFinished)
{
    TWaitForm wait;
    wait.SetCount(10);
    wait.StartCountdown();
    wait.ShowWait();
    // The caller's wait is over; the window is still up when the user cancels.
    wait.CancelButton->click();
    EXPECT_TRUE(CancelRequested);
    EXPECT_TRUE(wait.Cancelled());
    EXPECT_FALSE(wait.isVisible());
    EXPECT_FALSE(wait.Waittimer->isActive());
}

TEST_F(SmallForms, CloseWaitStopsTheCountdownWithoutCancelling)
{
    TWaitForm wait;
    wait.SetCount(5);
    wait.StartCountdown();
    wait.ShowWait();
    // CloseWait hides the window and stops the timer like Cancel does, but it leaves
    // CancelRequested and Cancelled() false.
    wait.CloseWait();
    EXPECT_FALSE(wait.Waittimer->isActive());
    EXPECT_FALSE(wait.isVisible());
    EXPECT_FALSE(CancelRequested);
    EXPECT_FALSE(wait.Cancelled());
}

TEST_F(SmallForms, SelectedPanelKeepsItsColourUnderTheMouse)
{
    // Silver is the colour both for hovering and for the selected state; white is the idle colour.
    const QColor silver(192, 192, 192);
    ZAV_TTNTPanel panel;
    panel.resize(100, 100);
    panel.show();
    EXPECT_EQ(panel.Color(), QColor(Qt::white));

    auto enter = [&] {
        QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(&panel, &e);
    };
    auto leave = [&] {
        QEvent e(QEvent::Leave);
        QApplication::sendEvent(&panel, &e);
    };
    enter();
    EXPECT_EQ(panel.Color(), silver);
    leave();
    EXPECT_EQ(panel.Color(), QColor(Qt::white));

    // While selected, the panel stays silver, and a leave event does not bring it back to white.
    panel.SetSelected(true);
    EXPECT_EQ(panel.Color(), silver);
    enter();
    leave();
    EXPECT_EQ(panel.Color(), silver);
    panel.SetSelected(false);
    EXPECT_EQ(panel.Color(), QColor(Qt::white));

    QSignalSpy clicks(&panel, &ZAV_TTNTPanel::Clicked);
    // A left click inside the panel emits Clicked exactly once.
    QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(SmallForms, LanguageParameterInfoAndWaitWindowsHaveNoSystemButtons)
{
    QWidget owner;
    std::vector<std::unique_ptr<QWidget>> windows;
    windows.emplace_back(new TLanguageSelectionForm);
    windows.emplace_back(new TInfoForm(&owner));
    windows.emplace_back(new TWaitForm(&owner));
    windows.emplace_back(new TParameterQueryForm(&owner));
    // The window-manager check below only applies when running under the X11 platform plugin.
    const bool onX11 = QGuiApplication::platformName() == QLatin1String("xcb");
    for (auto& w : windows) {
        SCOPED_TRACE(w->objectName().toStdString());
        // Delete-on-close is turned off so that no close deletes a window the unique_ptr also
        // owns.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        const Qt::WindowFlags flags = w->windowFlags();
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                              Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint));
        EXPECT_TRUE(flags & Qt::WindowTitleHint);
        w->show();
        // On X11 the window manager is told to offer moving only.
        if (onX11) {
            EXPECT_EQ(SystemButtonFunctions(w.get()), 4);
        }
        w->hide();
    }
}

TEST_F(SmallForms, WaitWindowGrowsForItsTitleCaptionAndMessage)
{
    QWidget owner;
    TWaitForm wait(&owner);
    // Long German texts in caption, title and message force the window to grow past its default
    // size.
    wait.SetCaption(QStringLiteral("Messung läuft, bitte warten - Leitfähigkeitssensor PQV-C an Adresse 0"));
    wait.SetTitle(QStringLiteral("Stabilitätsmessung der Kalibrierlösung läuft, bitte warten..."));
    wait.SetMessage(QStringLiteral("Kalibrierlösungsstabilitätsmessung"));
    wait.show();
    QApplication::processEvents();
    EXPECT_GE(wait.width(), 400);
    EXPECT_GE(wait.height(), 250);
    // The title must get at least its preferred width, and the message must get at least its
    // minimum width.
    EXPECT_GE(wait.TitlePanel->width(), wait.TitlePanel->sizeHint().width());
    EXPECT_GE(wait.MessageLabel->width(), wait.MessageLabel->minimumSizeHint().width());
    // The message label must be tall enough for its word-wrapped text at the width it actually
    // received.
    EXPECT_GE(wait.MessageLabel->height(), wait.MessageLabel->heightForWidth(wait.MessageLabel->width()));
}
