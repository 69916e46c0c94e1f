/*
 * Drives the family menu commands and the new-configuration commands on the base window and checks
 * the default trees they build: the station first, the serial ports and interfaces, and the
 * channels with their blocks and parameters, together with the selection and the changed flags.
 * Small helpers walk FuncTreeNodes in tree order to count block types, collect channel numbers,
 * find a channel and list its direct children's types. TQueuedDialogService answers the family
 * notices and the unsaved-changes question from its queue. The changed flags are cleared before
 * each new configuration unless a test wants that question asked.
 */
#include "app/FrmLPBase.h"
#include "app/OnlineServices.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "config/CheckParams.h"
#include "config/FuncTypes.h"
#include "config/KanalFunc.h"
#include "config/MesstaktFunc.h"
#include "config/StationServices.h"
#include "support/QueuedDialogService.h"

#include <QAction>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

int countTyp(TTreeNodes& t, int typ)
{
    // The bool adds as 0 or 1. A node without a block never counts.
    int n = 0;
    for (TTreeNode* x = t.GetFirstNode(); x; x = x->GetNext())
        n += x->Data() && x->Data()->TypNr == typ;
    return n;
}

QList<QByteArray> channelNrs(TTreeNodes& t)
{
    QList<QByteArray> r;
    for (TTreeNode* x = t.GetFirstNode(); x; x = x->GetNext())
        if (auto* k = dynamic_cast<TKanalFunc*>(x->Data()))
            r.append(k->Nr);
    return r;
}

TTreeNode* channelNode(TTreeNodes& t, const QByteArray& nr)
{
    for (TTreeNode* x = t.GetFirstNode(); x; x = x->GetNext())
        if (auto* k = dynamic_cast<TKanalFunc*>(x->Data()); k && k->Nr == nr)
            return x;
    return nullptr;
}

QList<int> typs(TTreeNode* channel)
{
    QList<int> r;
    // Lists only the channel's direct children, in order.
    for (TTreeNode* c = channel->getFirstChild(); c; c = c->getNextSibling())
        r.append(c->Data()->TypNr);
    return r;
}

} // namespace

TEST(NewConfig, DefaultTreeOfEachFamily)
{
    struct Case
    {
        const char* family;
        void (TFrmLPBase::*select)();
        int serialPorts;
        int interfaces;
        QList<QByteArray> channels;
    };
    const Case cases[] = {
        {"Brixomat", &TFrmLPBase::MnuBrixomat1Click, 2, 0, {"0001"}},
        {"Zelvane", &TFrmLPBase::MnuZelvaneClick, 1, 0, {"0001"}},
        {"Ruv", &TFrmLPBase::MnuZelvaneRUVClick, 1, 0, {"0010", "0260", "0250"}},
        {"Korvo 1000", &TFrmLPBase::MnuKX1000Click, 0, 3, {"0810"}},
        {"Korvo 500", &TFrmLPBase::MnuRA500Click, 0, 1, {"0810"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        TQueuedDialogService dialogs;
        for (int i = 0; i < 4; ++i)
            dialogs.MessageAnswers.enqueue(mrYes);
        // A new window for each family, so no tree or flags carry over from the previous case.
        auto w = std::make_unique<TFrmLPBase>();
        (w.get()->*c.select)();
        // Cleared so that the new-configuration command does not ask "Ignore changes?".
        w->BrixConfigChanged = w->BrixParamsChanged = false;
        w->MnuNeueKonfigClick();
        TTreeNodes& t = w->FuncTreeNodes;
        EXPECT_EQ(t.GetFirstNode()->Data()->TypNr, TypStation);
        EXPECT_EQ(countTyp(t, TypSerialPort), c.serialPorts);
        EXPECT_EQ(countTyp(t, TypIPInterface), c.interfaces);
        EXPECT_EQ(channelNrs(t), c.channels);
        // Each default channel holds exactly one store block.
        EXPECT_EQ(countTyp(t, TypStore), c.channels.size());
        EXPECT_EQ(t.Selected(), t.GetFirstNode());
        // A new tree is unsaved, so both flags are set and the station node is selected.
        EXPECT_TRUE(w->BrixConfigChanged && w->BrixParamsChanged);
    }
}

TEST(NewConfig, UnsavedChangesAndNoKeepTheOldTree)
{
    TQueuedDialogService dialogs;
    TFrmLPBase w;
    TTreeNode* old = w.FuncTreeNodes.AddObject(nullptr, "Old", std::make_unique<TKanalFunc>());
    w.BrixConfigChanged = true;
    dialogs.MessageAnswers.enqueue(mrNo);
    w.MnuNeueKonfigClick();
    // value(0) yields an empty request if no message was shown, so a missing question fails the
    // comparison instead of crashing.
    EXPECT_EQ(dialogs.Messages.value(0).Text, "Ignore changes?");
    // Answering No leaves the old single-node tree in place.
    EXPECT_EQ(w.FuncTreeNodes.GetFirstNode(), old);
    EXPECT_EQ(w.FuncTreeNodes.Count(), 1);
}

TEST(NewConfig, InterfacesAndBubblerDetails)
{
    TQueuedDialogService dialogs;
    auto w = std::make_unique<TFrmLPBase>();
    w->MnuKX1000Click();
    w->BrixConfigChanged = w->BrixParamsChanged = false;
    w->MnuNeueKonfigClick();
    // COM1, COM2, ETH in that order.
    TTreeNode* list = w->FuncTreeNodes.GetFirstNode()->getNextSibling();
    ASSERT_EQ(list->Count(), 3);
    for (int i = 0; i < 3; ++i) {
        TFuncObj* ipi = list->Item(i)->Data();
        EXPECT_EQ(ipi->IndexNr, i + 1);
        // The interface type index per position: COM1 gives 1, COM2 gives 2, ETH gives 0.
        EXPECT_EQ(IPInterfaceTypIdx(ipi), (QList<int>{1, 2, 0})[i]);
    }

    w = std::make_unique<TFrmLPBase>();
    for (int i = 0; i < 4; ++i)
        dialogs.MessageAnswers.enqueue(mrYes); // the Ruv notices
    w->MnuZelvaneRUVClick();
    w->BrixConfigChanged = w->BrixParamsChanged = false;
    // Set to three days beforehand. The new configuration resets it to one day (86400 s), and the
    // purge channel's cycle takes that interval.
    BubblerPurgeInterval = 3 * 86400;
    w->MnuNeueKonfigClick();
    EXPECT_EQ(BubblerPurgeInterval, 86400);
    TTreeNodes& t = w->FuncTreeNodes;
    TTreeNode* level = channelNode(t, "0010");
    TTreeNode* purge = channelNode(t, "0260");
    ASSERT_TRUE(level && purge);
    ASSERT_EQ(typs(level).value(1), 99);
    ASSERT_EQ(typs(purge).value(1), 99);
    // Both SDI-12 blocks talk over RS-485; the purge channel sends the bubbler command.
    EXPECT_EQ(TBlockParams(level->Item(1)->Data()).Int(22), 1);
    EXPECT_EQ(TBlockParams(purge->Item(1)->Data()).Int(22), 1);
    EXPECT_EQ(TBlockParams(level->Item(1)->Data()).Int(4), 0);
    EXPECT_EQ(TBlockParams(purge->Item(1)->Data()).Int(4), 10);
    EXPECT_EQ(dynamic_cast<TMesstaktFunc*>(purge->Item(0)->Data())->Intervall, 86400);
}

TEST(NewConfig, CentralSystemDefault)
{
    struct Case
    {
        void (TFrmLPBase::*select)();
        int ports;
    };
    for (const Case& c : {Case{&TFrmLPBase::MnuBrixomat1Click, 2}, Case{&TFrmLPBase::MnuZelvaneClick, 1}}) {
        TQueuedDialogService dialogs;
        auto w = std::make_unique<TFrmLPBase>();
        (w.get()->*c.select)();
        w->BrixConfigChanged = w->BrixParamsChanged = false;
        w->MnuNeueKonfigVRQClick();
        TTreeNodes& t = w->FuncTreeNodes;
        EXPECT_EQ(t.Selected(), t.GetFirstNode());
        EXPECT_EQ(channelNrs(t), (QList<QByteArray>{"0001", "0002"}));
        EXPECT_EQ(dynamic_cast<TKanalFunc*>(channelNode(t, "0001")->Data())->Name,
                  "Octet status (manque secteur)");
        EXPECT_EQ(typs(channelNode(t, "0001")), (QList<int>{TypMeasCycle, 83, TypStore}));
        TTreeNode* second = channelNode(t, "0002");
        EXPECT_EQ(typs(second), (QList<int>{TypMeasCycle, 51, TypScaleAXB, 17, TypStore}));
        EXPECT_EQ(TBlockParams(second->Item(1)->Data()).Int(2), 1);
        ASSERT_EQ(countTyp(t, TypSerialPort), c.ports);
        // The literal is split so that "\x20" ends before "0002"; otherwise the hex escape would
        // swallow those digits. The explicit length 10 (1 + 4 + 1 + 4 bytes) keeps the leading
        // zero byte, which a C-string constructor would stop at.
        const QByteArray entries("\0"
                                 "0001"
                                 "\x20"
                                 "0002",
                                 10);
        for (int i = 1; i <= c.ports; ++i) {
            // The serial ports are expected as tree items 1 to c.ports, directly after the
            // station.
            auto* port = dynamic_cast<TSysKomPort*>(t.Item(i)->Data());
            ASSERT_NE(port, nullptr);
            EXPECT_EQ(port->VRQKanalTypNo.left(10), entries);
            EXPECT_EQ(port->VRQKanalTypNo.size(), 150);
            // Only the first port has the central system switched on.
            EXPECT_EQ(port->VRQAktiv, i == 1);
        }
        EXPECT_TRUE(w->BrixConfigChanged && w->BrixParamsChanged);
    }
}

// File > New configuration on the bubbler logger: the basic-operation page
// stays, alone, under a title that names it, in each language.
TEST(NewConfig, BubblerNewConfigurationKeepsTheBasicPageAndItsTitle)
{
    // 10000 and 0 are the English and German offsets, the languages named by the caption test's
    // names table.
    for (int offset : {10000, 0}) {
        SCOPED_TRACE(offset);
        LanguageOffset = offset;
        TQueuedDialogService dialogs;
        for (int i = 0; i < 4; ++i)
            dialogs.MessageAnswers.enqueue(mrOk); // the bubbler's release warning
        auto w = std::make_unique<TFrmLPBase>();
        w->MnuZelvaneRUV->setVisible(true);
        w->MnuZelvaneRUV->trigger();
        ASSERT_EQ(AdvancedOp, 0);
        w->Ctl<QAction>("MnuNeueKonfig")->trigger();
        ASSERT_NE(w->FuncTreeNodes.GetFirstNode(), nullptr);
        ASSERT_EQ(AdvancedOp, 0);
        ASSERT_NE(FrameRUVBasicOp, nullptr);
        // The title ends with two spaces, then text 6536 with its periods removed, in parentheses.
        EXPECT_TRUE(w->windowTitle().endsWith("  (" + LangText(6536).remove('.') + ")"))
            << w->windowTitle().toStdString();
        // Only the basic-operation page shows; the tool palette is hidden.
        EXPECT_TRUE(w->PageControlFunctions->isHidden());
    }
}
