// The communication list nodes and their page in a new configuration of
// the main window: captions with counts, the interface list, New with its
// name query and transmission menu, Delete with its reference test, and
// templates dropped on a list.
#include "StationTestCreators.h"
#include "app/FrmLPBase.h"
#include "app/ModalDriver.h"
#include "blocks/station/ip/FrameIPLister.h"
#include "blocks/station/ip/SystemIPSFunc.h"
#include "blocks/station/ip/SystemIPTFunc.h"
#include "blocks/station/ports/FrameSysNIPSatCom.h"
#include "blocks/station/ports/SysNIPSTTransFunc.h"
#include "blocks/station/ports/SysNIPSatComFunc.h"
#include "blocks/station/ports/SysNIPSpsTransFunc.h"
#include "common/FrmMultiSelector.h"
#include "common/LangText.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "config/FuncTypes.h"
#include "config/SystemFunc.h"
#include "config/TemplateFunc.h"
#include "support/QueuedDialogService.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

// Each test starts from a new configuration in a fresh main window. The queued dialog service
// answers input and message boxes from its queues and records the prompts and messages shown.
class IPListerPage : public ::testing::Test
{
protected:
    void SetUp() override { newConfiguration(true); }
    void TearDown() override
    {
        // The drop fixture points this global at its own member, so it is cleared before that
        // member and the window go away.
        TemplateFuncObj = nullptr;
        w.reset();
    }

    void newConfiguration(bool korvo1000)
    {
        // The old window is destroyed before the new one is built.
        w.reset();
        w = std::make_unique<TFrmLPBase>();
        RegisterStationTestCreators();
        // The device picked decides the interface list: true gives three interfaces (COM1, COM2,
        // ETH), false gives only COM1.
        if (korvo1000)
            w->MnuKX1000Click();
        else
            w->MnuRA500Click();
        w->BrixConfigChanged = w->BrixParamsChanged = false;
        w->MnuNeueKonfigClick();
    }
    // Walks the whole tree in order and returns the first list node whose ftTyp is kind, or null
    // if there is none.
    TTreeNode* listNode(int kind) const
    {
        for (TTreeNode* n = w->FuncTreeNodes.GetFirstNode(); n; n = n->GetNext())
            if (auto* l = dynamic_cast<TSystemIPListerFunc*>(n->Data()); l && l->ftTyp == kind)
                return n;
        return nullptr;
    }
    // Makes the lists current as the main window does after reading, then
    // selects the list node of kind: its page is shown.
    TFrameIPLister* show(int kind)
    {
        SelectIPCommunicationNodes();
        TTreeNode* list = listNode(kind);
        w->FuncTreeNodes.SetSelected(list);
        // Null when there is no such list node; otherwise the page is the frame of the selected
        // node's block.
        return list ? qobject_cast<TFrameIPLister*>(list->Data()->Frame) : nullptr;
    }
    // Row texts in list order, each "[index]  name".
    static QStringList items(const TFrameIPLister* page)
    {
        QStringList r;
        for (int i = 0; i < page->ListBoxIPLister->count(); ++i)
            r << page->ListBoxIPLister->item(i)->text();
        return r;
    }
    // Makes a block below a list node, as a read configuration holds it.
    template <class T> T* addEntry(int kind, const QByteArray& name, int indexNr)
    {
        auto b = std::make_unique<T>();
        b->Name = name;
        b->IndexNr = indexNr;
        T* raw = b.get();
        // The entry is added as the last child of the list node, with its name as caption.
        w->FuncTreeNodes.AddChildObject(listNode(kind), name, std::move(b));
        return raw;
    }
    // Selecting the first node leaves the list page; tests call this before reading captions and
    // name lists, which then show the new counts.
    void leave() { w->FuncTreeNodes.SetSelected(w->FuncTreeNodes.GetFirstNode()); }
    // New on the transmissions page with the menu line whose text ends in
    // caption; the lines offered go to menu.
    TTreeNode* newTransmission(const QString& caption, QStringList* menu = nullptr)
    {
        TFrameIPLister* page = show(TypIPTransmission);
        if (!page)
            return nullptr;
        // The driver runs the queued action on the menu dialog that New opens. An ASSERT inside
        // the lambda leaves only the lambda.
        TModalDriver driver;
        driver.Actions.append([&](QWidget* d) {
            auto* pick = qobject_cast<TFrmMultiSelector*>(d);
            ASSERT_NE(pick, nullptr);
            QStringList lines;
            for (int i = 0; i < pick->ListBoxMultiSelector->count(); ++i)
                lines << pick->ListBoxMultiSelector->item(i)->text();
            if (menu)
                *menu = lines;
            // indexOf gives -1 when that kind is not offered, for example Storage outside the
            // allowed modes; Cancel then makes New return null.
            const qsizetype row = lines.indexOf("Transmission " + caption);
            if (row < 0) {
                pick->ButCancel->click();
                return;
            }
            pick->ListBoxMultiSelector->setCurrentRow(int(row));
            pick->ButOK->click();
        });
        TTreeNode* made = page->ButIPListerNeuClick();
        leave();
        return made;
    }

    TQueuedDialogService dialogs;
    std::unique_ptr<TFrmLPBase> w;
};

TEST_F(IPListerPage, NewConfigurationHasTheSevenListsAndItsInterfaces)
{
    // Seven list nodes in tree order; only Interfaces starts filled, with three entries for this
    // device.
    const QList<QByteArray> captions = {"Interfaces  (3)",         "Devices  (0)",
                                        "Connections IP  (0)",     "Servers  (0)",
                                        "Transmissions  (0)",      "Maintenance windows  (0)",
                                        "External IP Devices  (0)"};
    QList<QByteArray> got;
    for (TTreeNode* n = w->FuncTreeNodes.GetFirstNode(); n; n = n->GetNext())
        if (dynamic_cast<TSystemIPListerFunc*>(n->Data()))
            got << n->Text();
    EXPECT_EQ(got, captions);
    EXPECT_EQ(IPInterfaceNames, "COM1 (O-P)\r\nCOM2 (Q-R)\r\nETH (F)\r\n");
    EXPECT_EQ(IPInterfaceIndexNrs, "1\r\n2\r\n3\r\n");

    TFrameIPLister* page = show(TypIPInterface);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(items(page), (QStringList{"[1]  COM1 (O-P)", "[2]  COM2 (Q-R)", "[3]  ETH (F)"}));
    // The interfaces page offers only Edit: New, Delete and Load stay hidden.
    EXPECT_TRUE(page->ButIPListerNeu->isHidden());
    EXPECT_TRUE(page->ButIPListerDel->isHidden());
    EXPECT_TRUE(page->ButIPListerEdit->isEnabled());
    EXPECT_TRUE(FindControl<QPushButton>(page, "ButIPListerLoad")->isHidden());

    newConfiguration(false);
    EXPECT_EQ(listNode(TypIPInterface)->Text(), "Interfaces  (1)");
    EXPECT_EQ(IPInterfaceNames, "COM1 (O-P)\r\n");
}

TEST_F(IPListerPage, NewAsksTheNameAndSelectsAnExistingOne)
{
    addEntry<TSystemIPSFunc>(TypIPServer, "Server A", 1);
    TFrameIPLister* page = show(TypIPServer);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->ButIPListerNeu->isEnabled());

    // Names that differ only in case are the same name.
    dialogs.InputAnswers.enqueue("server a");
    EXPECT_EQ(page->ButIPListerNeuClick(), nullptr);
    EXPECT_EQ(listNode(TypIPServer)->Count(), 1);
    EXPECT_EQ(page->ListBoxIPLister->currentRow(), 0);
    EXPECT_EQ(dialogs.InputPrompts.value(0), LangText(500));

    // Cancel makes nothing; a long name is cut to 40 characters and takes
    // the lowest free number.
    dialogs.InputAnswers.enqueue(QString());
    EXPECT_EQ(page->ButIPListerNeuClick(), nullptr);
    // Two leading spaces and 45 x's: the spaces are dropped and the name is cut to 40. Index 1 is
    // taken, so the lowest free number is 2, and the new row (row 1) is selected.
    dialogs.InputAnswers.enqueue("  " + QString(45, u'x'));
    TTreeNode* made = page->ButIPListerNeuClick();
    ASSERT_NE(made, nullptr);
    auto* s = dynamic_cast<TSystemIPSFunc*>(made->Data());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Name, QByteArray(40, 'x'));
    EXPECT_EQ(s->IndexNr, 2);
    EXPECT_EQ(items(page).value(1), "[2]  " + QString(40, u'x'));
    EXPECT_EQ(page->ListBoxIPLister->currentRow(), 1);

    // An empty answer takes the default name.
    dialogs.InputAnswers.enqueue("   ");
    made = page->ButIPListerNeuClick();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(dynamic_cast<TSystemIPSFunc*>(made->Data())->Name, "Server neu/new/nouveau/nuevo");
    leave();
    // After leaving the page the caption counts all three servers, and the index list reads 1, 2,
    // 3.
    EXPECT_EQ(listNode(TypIPServer)->Text(), "Servers  (3)");
    EXPECT_EQ(IPServerIndexNrs, "1\r\n2\r\n3\r\n");
}

TEST_F(IPListerPage, NewInternetTransmissionGoesBeforeTheOtherKinds)
{
    addEntry<TSystemIPTFunc>(TypIPTransmission, "Net", 2);
    auto plc = std::make_unique<TSysNIPSpsTransFunc>();
    w->FuncTreeNodes.AddChildObject(listNode(TypIPTransmission), "[0]  " + GetSpsLangWord() + "(S7)  []",
                                    std::move(plc));
    TFrameIPLister* page = show(TypIPTransmission);
    ASSERT_NE(page, nullptr);
    // The list holds Net (index 2) and then the PLC transmission (index 0).
    EXPECT_EQ(items(page), (QStringList{"[2]  Net", "[0]  PLC  (S7)"}));

    TModalDriver driver;
    QStringList menu;
    driver.Actions.append([&](QWidget* d) {
        auto* pick = qobject_cast<TFrmMultiSelector*>(d);
        ASSERT_NE(pick, nullptr);
        for (int i = 0; i < pick->ListBoxMultiSelector->count(); ++i)
            menu << pick->ListBoxMultiSelector->item(i)->text();
        // The first menu line, Internet, is preselected and OK takes it.
        EXPECT_EQ(pick->ListBoxMultiSelector->currentRow(), 0);
        pick->ButOK->click();
    });
    dialogs.InputAnswers.enqueue("Cloud");
    TTreeNode* made = page->ButIPListerNeuClick();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(menu, (QStringList{"Transmission Internet", "Transmission Satellite",
                                 "Transmission SMS / X.31 / Line", "Transmission PLC  (S7)",
                                 "Transmission UNIGATE"}));
    TTreeNode* list = listNode(TypIPTransmission);
    // Cloud goes in as item 1, in front of the PLC transmission, which moves to item 2. It takes
    // index 1, the lowest number Net left free.
    EXPECT_EQ(list->Item(1), made);
    EXPECT_EQ(list->Item(2)->Data()->TypNr, TypPLCTransmission);
    EXPECT_EQ(made->Data()->IndexNr, 1);
    leave();
    // The name list holds the internet transmissions only, in tree order.
    EXPECT_EQ(IPTransmissionNames, "Net\r\nCloud\r\n");

    // A second PLC transmission is refused.
    page = show(TypIPTransmission);
    driver.Actions.append([](QWidget* d) {
        auto* pick = qobject_cast<TFrmMultiSelector*>(d);
        ASSERT_NE(pick, nullptr);
        // Row 3 is the PLC line of the menu read above; with one PLC transmission already present,
        // it is refused and the list keeps three items.
        pick->ListBoxMultiSelector->setCurrentRow(3);
        pick->ButOK->click();
    });
    dialogs.MessageAnswers.enqueue(mrOk);
    EXPECT_EQ(page->ButIPListerNeuClick(), nullptr);
    EXPECT_EQ(dialogs.Messages.value(0).Text, "No more PLC transmission possible!");
    EXPECT_EQ(list->Count(), 3);
}

TEST_F(IPListerPage, SecondSatelliteTakesTheOtherInterface)
{
    TTreeNode* first = newTransmission("Satellite");
    ASSERT_NE(first, nullptr);
    // The first satellite transmission gets COM1 (SatComNr 0), and the second gets COM2 (SatComNr
    // 1) with index 2.
    EXPECT_TRUE(first->Text().contains("[COM1]")) << first->Text().toStdString();
    EXPECT_EQ(static_cast<TSysNIPSatComFunc*>(first->Data())->SatComNr, 0);
    EXPECT_EQ(first->Data()->TypNr, TypSatelliteTransmission);
    // The satellite page alone may still choose its interface.
    w->FuncTreeNodes.SetSelected(first);
    auto* satPage = qobject_cast<TFrameSysNIPSatCom*>(first->Data()->Frame);
    ASSERT_NE(satPage, nullptr);
    // With only one satellite transmission, its page's interface box is enabled.
    EXPECT_TRUE(satPage->CmbBoxSysNIPSatAktivSatComNr->isEnabled());
    leave();

    TTreeNode* second = newTransmission("Satellite");
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->Text().contains("[COM2]")) << second->Text().toStdString();
    EXPECT_EQ(static_cast<TSysNIPSatComFunc*>(second->Data())->SatComNr, 1);
    EXPECT_EQ(second->Data()->IndexNr, 2);
    EXPECT_EQ(SplitTextLines(GetSatTransNames()).size(), 2);

    // With two of them neither page lets the interface change.
    w->FuncTreeNodes.SetSelected(second);
    satPage = qobject_cast<TFrameSysNIPSatCom*>(second->Data()->Frame);
    ASSERT_NE(satPage, nullptr);
    EXPECT_FALSE(satPage->CmbBoxSysNIPSatAktivSatComNr->isEnabled());
    leave();

    dialogs.MessageAnswers.enqueue(mrOk);
    // With both interfaces in use a third one is refused with a message.
    EXPECT_EQ(newTransmission("Satellite"), nullptr);
    EXPECT_EQ(dialogs.Messages.value(0).Text, "No more Satellite transmission possible!");
}

TEST_F(IPListerPage, SatelliteAndSMSLimits)
{
    // One satellite transmission on the Korvo 500.
    newConfiguration(false);
    ASSERT_NE(newTransmission("Satellite"), nullptr);
    dialogs.MessageAnswers.enqueue(mrOk);
    EXPECT_EQ(newTransmission("Satellite"), nullptr);
    EXPECT_EQ(dialogs.Messages.value(0).Text, "No more Satellite transmission possible!");

    // Three SMS / X.31 / line transmissions, each numbered from the pool.
    for (int i = 1; i <= 3; ++i) {
        TTreeNode* sms = newTransmission("SMS / X.31 / Line");
        ASSERT_NE(sms, nullptr);
        EXPECT_EQ(sms->Data()->TypNr, TypSTTransmission);
        EXPECT_EQ(sms->Data()->IndexNr, i + 1);
    }
    EXPECT_EQ(SplitTextLines(GetSTTransNames()).size(), 3);
    dialogs.MessageAnswers.enqueue(mrOk);
    EXPECT_EQ(newTransmission("SMS / X.31 / Line"), nullptr);
    // Message 0 was the satellite refusal, so this refusal is message 1.
    EXPECT_EQ(dialogs.Messages.value(1).Text, "No more SMS/X.31/Line transmission possible!");
}

TEST_F(IPListerPage, StorageOfferedInServiceModeOrCustomerModeOne)
{
    // The page host reports the customer mode; SystemPageHost points at this local object and is
    // set back to null at the end.
    struct Host : TSystemPageHost
    {
        int Mode = 0;
        int CustomerMode() const override { return Mode; }
    } host;
    SystemPageHost = &host;
    struct Case
    {
        bool service;
        int customer;
        bool offered;
    };
    for (const Case c :
         {Case{false, 0, false}, Case{false, 2, false}, Case{true, 0, true}, Case{false, 1, true}}) {
        SCOPED_TRACE(testing::Message() << "service " << c.service << " customer " << c.customer);
        // A new configuration for each case, so no Storage entry is left over from the case
        // before.
        newConfiguration(true);
        ServiceMode = c.service;
        host.Mode = c.customer;
        QStringList menu;
        TTreeNode* made = newTransmission("Storage", &menu);
        EXPECT_EQ(menu.contains("Transmission Storage"), c.offered);
        EXPECT_EQ(made != nullptr, c.offered);
        // The storage name list holds the entry only when it was made.
        EXPECT_EQ(GetStorageTransNames(), c.offered ? QByteArray("Storage  []\r\n") : QByteArray());
        if (made) {
            EXPECT_EQ(made->Data()->IndexNr, 1);
        }
    }
    // The last case, customer mode 1, already made one storage transmission, so a second is
    // refused.
    dialogs.MessageAnswers.enqueue(mrOk);
    EXPECT_EQ(newTransmission("Storage"), nullptr);
    EXPECT_EQ(dialogs.Messages.value(0).Text, "No more Storage transmission possible!");
    SystemPageHost = nullptr;
}

TEST_F(IPListerPage, UnigateTakesNoIndexAndIsListed)
{
    TTreeNode* gate = newTransmission("UNIGATE");
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->Data()->TypNr, TypGatewayTransmission);
    // A UNIGATE transmission takes index 0 and no number from the pool.
    EXPECT_EQ(gate->Data()->IndexNr, 0);
    EXPECT_EQ(GetUnigateTransNames(), "UNIGATE  []\r\n");
    // Passing the list node gives the same names as the call without it.
    EXPECT_EQ(GetUnigateTransNames(listNode(TypIPTransmission)), GetUnigateTransNames());
    dialogs.MessageAnswers.enqueue(mrOk);
    EXPECT_EQ(newTransmission("UNIGATE"), nullptr);
    EXPECT_EQ(dialogs.Messages.value(0).Text, "No more UNIGATE transmission possible!");
}

TEST_F(IPListerPage, DeleteRefusesAServerInUseAndDeletesAThirdServer)
{
    addEntry<TSystemIPSFunc>(TypIPServer, "Web", 1);
    addEntry<TSystemIPSFunc>(TypIPServer, "Spare", 2);
    auto* t = addEntry<TSystemIPTFunc>(TypIPTransmission, "Net", 1);
    t->ServerName1 = "Web";
    // Web is used as the first server of Net and Spare as its third.
    t->ServerName3 = "Spare";
    TFrameIPLister* page = show(TypIPServer);
    ASSERT_NE(page, nullptr);

    dialogs.MessageAnswers.enqueue(mrOk);
    page->ListBoxIPLister->setCurrentRow(0);
    page->ButIPListerDelClick();
    ASSERT_EQ(dialogs.Messages.size(), 1);
    // Web is in use, so Delete only shows a message with the server and the transmission that uses
    // it, and both servers stay.
    EXPECT_EQ(dialogs.Messages[0].Text, LangTextSubst1(6820, "Web") + "\r\n" + LangTextSubst1(6821, "Net"));
    EXPECT_EQ(listNode(TypIPServer)->Count(), 2);

    // Cancel keeps it; OK deletes it, and the caption's count drops.
    page->ListBoxIPLister->setCurrentRow(1);
    // Spare's use as a third server does not block Delete: a confirmation is asked, and Cancel
    // keeps it.
    dialogs.MessageAnswers.enqueue(mrCancel);
    page->ButIPListerDelClick();
    EXPECT_EQ(listNode(TypIPServer)->Count(), 2);
    page->ListBoxIPLister->setCurrentRow(1);
    dialogs.MessageAnswers.enqueue(mrOk);
    page->ButIPListerDelClick();
    // Message 2 is the second confirmation, the one OK answers; after it only Web is left in the
    // list, the caption and the name list.
    EXPECT_EQ(dialogs.Messages.value(2).Text, LangTextSubst1(5314, "Spare"));
    EXPECT_EQ(listNode(TypIPServer)->Count(), 1);
    EXPECT_EQ(items(page), QStringList{"[1]  Web"});
    EXPECT_EQ(listNode(TypIPServer)->Text(), "Servers  (1)");
    EXPECT_EQ(IPServerNames, "Web\r\n");
}

class IPListerTemplateDrop : public IPListerPage
{
protected:
    // Builds a template with one Server module whose raw config line ends in name, analyses it,
    // makes it the global template, and drops it from a list named ListBoxTemplate onto the first
    // tree node.
    void drop(const QByteArray& name)
    {
        tf.Initialize();
        tf.RdStr =
            "<Template deviceType=\"Korvo 1000\">\r\n<Module type=\"Server\">\r\n <RawConfig>\r\n   5  20" +
            name + "\r\n </RawConfig>\r\n</Module>\r\n</Template>\r\n";
        tf.RdAnalyseTemplate();
        TemplateFuncObj = &tf;
        list.setObjectName("ListBoxTemplate");
        w->FuncTreeDropTarget = w->FuncTreeNodes.GetFirstNode();
        w->FuncTreeDragDrop(w->FuncTree, &list);
    }
    TTemplateFunc tf;
    QListWidget list;
};

TEST_F(IPListerTemplateDrop, NamedEntriesAndRefusalsOfAFullList)
{
    // The second Web becomes "Web(2)", and a dropped "Web(2)" becomes "Web(2)(2)" with the next
    // free index 3; no message is shown.
    drop("Web");
    drop("Web");
    drop("Web(2)");
    TTreeNode* servers = listNode(TypIPServer);
    ASSERT_EQ(servers->Count(), 3);
    EXPECT_EQ(IPBlockNameOf(servers->Item(1)->Data()), "Web(2)");
    EXPECT_EQ(IPBlockNameOf(servers->Item(2)->Data()), "Web(2)(2)");
    EXPECT_EQ(servers->Item(2)->Data()->IndexNr, 3);
    EXPECT_TRUE(dialogs.Messages.isEmpty());

    // No free number: nothing is added, the limit is shown.
    show(TypIPServer);
    // The index list is set after show, so the list refresh that show does cannot rebuild it. It
    // claims all numbers up to 8 while only three servers exist, so the drop finds no free number.
    IPServerIndexNrs = "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n";
    dialogs.MessageAnswers.enqueue(mrOk);
    drop("Mail");
    EXPECT_EQ(servers->Count(), 3);
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text, LangText(7100) + " (8 Servers)");

    // A full list refuses the drop the same way.
    for (int i = 4; i <= 8; ++i)
        addEntry<TSystemIPSFunc>(TypIPServer, "S" + QByteArray::number(i), i);
    leave();
    dialogs.MessageAnswers.enqueue(mrOk);
    drop("Mail");
    EXPECT_EQ(servers->Count(), 8);
    EXPECT_EQ(dialogs.Messages.value(1).Text, LangText(7100) + " (8 Servers)");
}

} // namespace
