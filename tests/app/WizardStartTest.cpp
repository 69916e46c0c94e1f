// The IP wizard's two menu commands: their limits, the new configuration on
// an empty tree and the one open wizard; the IP-address logger command.
#include "app/FrmLP.h"
#include "comm/KomObj.h"
#include "common/DeviceFamily.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "config/FuncTypes.h"
#include "config/KanalFunc.h"
#include "config/StationServices.h"
#include "config/WizardIPCom.h"
#include "support/QueuedDialogService.h"
#include "support/SimIPLogger.h"
#include "support/TempDir.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Records the path it was started on.
class TPathWizard : public TWizardIPComWindow
{
public:
    using TWizardIPComWindow::TWizardIPComWindow;
    // Both start hooks go through start, so Path tells the tests which menu command started the
    // wizard: 1 for the connection-device command, 2 for the transmission-server command.
    void InitWizardConnectionDevice() override { start(1); }
    void InitWizardTransmissionServer() override { start(2); }
    // Stays 0 until a start hook runs. The third test relies on a wizard that is brought forward
    // keeping the path it was first started on.
    int Path = 0;

private:
    void start(int path)
    {
        Path = path;
        show();
    }
};

// Builds n CRLF-terminated name lines; lines(2) gives "Name 1\r\nName 2\r\n". The cases below use
// the line count as the number of existing entries, so lines(8) is a full list of eight.
QByteArray lines(int n)
{
    QByteArray text;
    for (int i = 1; i <= n; ++i)
        text += "Name " + QByteArray::number(i) + "\r\n";
    return text;
}

class WizardStartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the form is made so every wizard the form creates is a TPathWizard. Wizards()
        // casts to it and would hold null entries for any other class.
        CreateFrmWizardIPCom = [](QWidget* owner) { return new TPathWizard(owner); };
        w = std::make_unique<TFrmLP>();
        // Runs the form's KX1000 menu handler, then clears both changed flags so no test begins
        // with pending changes.
        w->MnuKX1000Click();
        w->BrixConfigChanged = w->BrixParamsChanged = false;
    }
    // Adds one top-level channel node so the tree is not empty. On an empty tree the connection
    // command builds a new configuration and skips the limit checks, as the second test shows.
    void AddChannel() { w->FuncTreeNodes.AddObject(nullptr, "0001", std::make_unique<TKanalFunc>()); }
    QList<TPathWizard*> Wizards() const
    {
        QList<TPathWizard*> list;
        // Only direct children of the form are searched, so the list holds the wizards the form
        // owns and not widgets nested inside them.
        for (auto* c : w->findChildren<TWizardIPComWindow*>(QString(), Qt::FindDirectChildrenOnly))
            list.append(dynamic_cast<TPathWizard*>(c));
        return list;
    }

    // Collects the messages shown and hands out queued answers. Each test enqueues mrOk before a
    // command that is expected to show a message.
    TQueuedDialogService dialogs;
    std::unique_ptr<TFrmLP> w;
};

} // namespace

TEST_F(WizardStartTest, LimitsRefuseBeforeAnyWizardOpens)
{
    // Each row gives the name lists in place when the command runs, which of the two commands
    // runs, and the exact error text expected.
    struct Case
    {
        const char* name;
        QByteArray connections, devices, transmissions, servers;
        bool transmissionPath;
        QString message;
    };
    const Case cases[] = {
        {"two connections", lines(2), {}, {}, {}, false, "Maximum number reached! (2 Connections)"},
        {"eight devices", lines(1), lines(8), {}, {}, false, "Maximum number reached! (8 Devices)"},
        {"no connection", {}, {}, {}, {}, true, "Please first set up a connection!"},
        {"eight transmissions", lines(1), {}, lines(8), lines(8), true,
         "Maximum number reached! (8 Transmissions)"},
        {"eight servers", lines(1), {}, lines(7), lines(8), true, "Maximum number reached! (8 Servers)"},
    };
    // The channel makes the tree non-empty, so both commands check their limits instead of
    // creating a new configuration.
    AddChannel();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IPConnectionNames = c.connections;
        IPDeviceNames = c.devices;
        IPTransmissionNames = c.transmissions;
        IPServerNames = c.servers;
        // Cleared for each row so that the size check below sees only this row's message.
        dialogs.Messages.clear();
        dialogs.MessageAnswers.enqueue(mrOk);
        if (c.transmissionPath)
            w->MnuWizardIPTransmissionServerClick();
        else
            w->MnuWizardIPConnectionDeviceClick();
        ASSERT_EQ(dialogs.Messages.size(), 1);
        EXPECT_EQ(dialogs.Messages[0].Text, c.message);
        EXPECT_EQ(dialogs.Messages[0].Kind, mtError);
        // A refused command must leave no wizard behind, which also means the next row starts
        // without one.
        EXPECT_TRUE(Wizards().isEmpty());
    }
}

TEST_F(WizardStartTest, EmptyTreeGetsANewConfigurationWithoutLimitChecks)
{
    // Eight devices are refused on a non-empty tree. Here no message is expected, which shows that
    // the empty-tree path skips the checks.
    IPDeviceNames = lines(8);
    w->MnuWizardIPConnectionDeviceClick();
    EXPECT_TRUE(dialogs.Messages.isEmpty());
    ASSERT_NE(w->FuncTreeNodes.GetFirstNode(), nullptr);
    EXPECT_EQ(w->FuncTreeNodes.GetFirstNode()->Data()->TypNr, TypStation);
    ASSERT_EQ(Wizards().size(), 1);
    EXPECT_EQ(Wizards()[0]->Path, 1);
}

TEST_F(WizardStartTest, AnOpenWizardComesForwardOnItsOwnPath)
{
    AddChannel();
    IPConnectionNames = lines(1);
    w->MnuWizardIPTransmissionServerClick();
    ASSERT_EQ(Wizards().size(), 1);
    // Kept so the test can show that the later command reuses this same object.
    TPathWizard* first = Wizards()[0];
    EXPECT_EQ(first->Path, 2);
    EXPECT_EQ(w->FuncTreeNodes.Selected(), w->FuncTreeNodes.GetFirstNode());
    // Minimised so that the next command bringing it forward can be observed through isMinimized.
    first->showMinimized();
    w->MnuWizardIPConnectionDeviceClick();
    ASSERT_EQ(Wizards().size(), 1);
    EXPECT_EQ(Wizards()[0], first);
    EXPECT_EQ(first->Path, 2);
    EXPECT_FALSE(first->isMinimized());

    // Once closed, the next command makes a new one.
    first->close();
    // The test expects the closed wizard to be deleted later. Flushing the deferred deletes now
    // removes it from the form's children before they are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Wizards().isEmpty());
    w->MnuWizardIPConnectionDeviceClick();
    ASSERT_EQ(Wizards().size(), 1);
    EXPECT_EQ(Wizards()[0]->Path, 1);
}

TEST_F(WizardStartTest, IPAddressCommandShowsTheLoggersAnswerAndUnlocks)
{
    TestTempDir dir;
    // Points the command's data directory at a fresh temporary directory.
    DataDir = dir.path() + u'/';
    TSimIPLogger logger;
    ASSERT_TRUE(logger.Start());
    TSimHttpAnswer answer = SimHttpStatus(200, "OK", "IP 192.168.1.20\r\nMASK 255.255.255.0\r\nDONE\r\n");
    answer.ContentType = "text/plain";
    // The simulated logger is given an answer for this page, and the request loop below checks
    // that the command asked for it.
    logger.SetPage("terminal.html?command=clipconfig", answer);
    w->CmbBoxPCKomTyp->setCurrentIndex(3);
    w->CmbBoxPCIPAdr->setEditText(QString::fromLatin1(logger.Address()));
    dialogs.MessageAnswers.enqueue(mrOk);
    w->MnuIPAddressGetClick();
    bool asked = false;
    // One request with this target is enough. Any other requests the command makes are ignored.
    for (const TSimHttpRequest& r : logger.Requests())
        asked = asked || r.Target == "/terminal.html?command=clipconfig";
    EXPECT_TRUE(asked);
    ASSERT_FALSE(dialogs.Messages.isEmpty());
    EXPECT_EQ(dialogs.Messages.last().Kind, mtInformation);
    EXPECT_TRUE(dialogs.Messages.last().Text.contains("IP 192.168.1.20"));
    // The test name says the command unlocks, so the button and the whole form must be enabled
    // again after it returns.
    EXPECT_TRUE(w->ButBedienEnde->isEnabled());
    EXPECT_TRUE(w->isEnabled());
}
