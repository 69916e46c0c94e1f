/*
 * Drives the window's Device menu handlers and its family detection from a configuration file
 * header, then checks what each switch leaves behind. That covers the global family code and
 * flags, the caption, the refilled selection lists, which buttons, tabs and panels show, how an
 * existing tree is kept, adapted or dropped, and the basic-operation page of the 0271 family. The
 * fixture installs a portless dial-up TKomObj as KomObj, and table tests call StartCase for each
 * row so no state leaks between rows. Further tests cover the end button, the progress gauge, the
 * idle countdown and status texts.
 */
#include "TreeTestBlocks.h"
#include "app/OnlineServices.h"
#include "common/DeviceFamily.h"
#include "common/LangText.h"
#include "common/ProgramState.h"
#include "common/Splitter.h"
#include "common/Win1252.h"
#include "config/CheckParams.h"
#include "config/FuncTypes.h"
#include "config/PlaceholderFunc.h"
#include "config/StationServices.h"
#include "support/QueuedDialogService.h"
#include "support/StateReset.h"
#include "support/TempDir.h"

#include <QAction>
#include <QCoreApplication>
#include <QLayout>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// A pulse input that edits on a group box with the terminal combo.
class TTestPulseFunc : public TSensorFunc
{
public:
    // A sensor block of type 81 whose display writes Klemme into the terminal combo and whose
    // read-back takes the combo's index, except during a quick redisplay. The model-change test
    // uses it to see a terminal renumbered when the combo's items change.
    TTestPulseFunc(QGroupBox* box, QComboBox* combo) : combo_(combo)
    {
        TypNr = 81;
        TypText = "Pulse input";
        GrpBox = box;
    }
    void DispParams() override
    {
        PageSaveParamsChanged();
        combo_->setCurrentIndex(Klemme);
        PageRestoreParamsChanged(false);
    }
    void ReDispParams() override
    {
        if (!TreeQuickReDisp)
            Klemme = combo_->currentIndex();
    }

private:
    QComboBox* combo_;
};

const QByteArray Title = "ZAV Data Logger Operating Program";

class FamilySwitch : public ::testing::Test
{
protected:
    // The window is shown so the isVisible checks can hold. kom reports to this window and has its
    // flags derived from the ISDN type.
    void SetUp() override
    {
        DataDir = temp.path() + "/";
        w = std::make_unique<TFrmLPBase>();
        // A dial-up line without a port: hanging it up only resets the state.
        kom.Window = w.get();
        kom.KomPar.Port.KomTyp = KomTypISDN;
        kom.DeriveKomTypFlags();
        KomObj = &kom;
        w->SetDeviceGUI(true);
        w->show();
    }
    void TearDown() override
    {
        // The window is destroyed while KomObj still points at kom, whose Window member refers to
        // it.
        w.reset();
        KomObj = nullptr;
    }
    // Each case of a table runs as a test of its own would.
    void StartCase()
    {
        // The old window goes and library state is reset before SetUp builds a fresh window and
        // points kom.Window at it.
        w.reset();
        ResetLinkedLibraries();
        SetUp();
    }

    // Station with the two serial ports of the older families.
    void buildBrixomatTree()
    {
        // Three nodes: a type 1 station, COM1 at baud index 6, and COM2 captioned with
        // SeparatorCaption. Nothing marks the tree as changed.
        TTreeNodes& t = w->FuncTreeNodes;
        auto st = std::make_unique<TFuncObj>();
        st->TypNr = 1;
        TTreeNode* root = t.AddObject(nullptr, "Station", std::move(st));
        auto com1 = std::make_unique<TSysKomPort>(1);
        com1->TypText = "Communication interface COM1";
        com1->SysBaudrate = 6;
        t.AddChildObject(root, "COM1", std::move(com1));
        auto com2 = std::make_unique<TSysKomPort>(2);
        com2->TypText = "Communication interface COM2";
        t.AddChildObject(root, SeparatorCaption, std::move(com2));
    }

    // Lands in the temporary folder that DataDir points at.
    void write(const QByteArray& bytes) { ASSERT_TRUE(temp.write(FromAnsi(ConfigBinFileName()), bytes)); }

    TestTempDir temp;
    TKomObj kom;
    std::unique_ptr<TFrmLPBase> w;
};

QByteArray configHeader(quint16 type, quint16 subtype, qint32 linkStart)
{
    // 256 bytes of 0xFF, with the link start as a little-endian 32-bit value at offset 14, the
    // type at 26 and the subtype at 28.
    QByteArray h(256, char(0xFF));
    qToLittleEndian<qint32>(linkStart, h.data() + 14);
    qToLittleEndian<quint16>(type, h.data() + 26);
    qToLittleEndian<quint16>(subtype, h.data() + 28);
    return h;
}

} // namespace

// Each row picks a family on a fresh window and checks the code in SelDeviceNo, the title and the
// ticked Device item. It also checks how many connection types and baud rates are offered and the
// first item the pulse combo is refilled with.
TEST_F(FamilySwitch, EachDeviceMenuItemSetsCaptionAndLists)
{
    struct Case
    {
        void (TFrmLPBase::*handler)();
        const char* code;
        const char* captionFamily;
        const char* menuName;
        int connectionTypes;
        int baudRates;
        const char* firstPulseTerminal;
        int warnings; // the Ruv release warning
    };
    const Case cases[] = {
        {&TFrmLPBase::MnuBrixomat2Click, "0252", "Brixomat 2", "MnuBrixomat2", 7, 9, "G", 0},
        {&TFrmLPBase::MnuZelvaneClick, "027", "Zelvane", "MnuZelvane", 7, 8, "B 1-2", 0},
        {&TFrmLPBase::MnuZelvaneRUVClick, "0271", "Ruv", "MnuZelvaneRUV", 7, 8, "B 1-2", 1},
        {&TFrmLPBase::MnuKX1000Click, "02800", "Korvo 1000", "MnuKX1000", 6, 8, "D 1-2", 0},
        {&TFrmLPBase::MnuRA500Click, "02801", "Korvo 500", "MnuRA500", 6, 8, "D 1-2", 0},
    };
    for (const Case& c : cases) {
        StartCase();
        // The combo sits in a group box handed to the window, so the switch refills it and
        // itemText(0) shows the family's first pulse terminal.
        auto* pulse = new QComboBox;
        pulse->setObjectName("CmbBoxImpulseingangKlemme");
        auto* box = new QGroupBox;
        pulse->setParent(box);
        w->AddBlockGroupBox(box);
        TQueuedDialogService dialogs;
        // Only the 0271 row has a release warning, answered with OK.
        for (int i = 0; i < c.warnings; ++i)
            dialogs.MessageAnswers.enqueue(mrOk);
        (w.get()->*c.handler)();
        EXPECT_EQ(SelDeviceNo, c.code);
        // Ruv opens on its basic-operation page, whose button names the mode.
        const QString mode = c.warnings ? "  (" + LangText(6536).remove('.') + ")" : QString();
        EXPECT_EQ(w->windowTitle(), Title + " - " + c.captionFamily + mode) << c.code;
        EXPECT_EQ(w->MnuDevicename->text(), FromAnsi(DeviceFamilyName(false)));
        EXPECT_TRUE(w->Ctl<QAction>(c.menuName)->isChecked()) << c.code;
        EXPECT_FALSE(w->MnuBrixomat1->isChecked());
        EXPECT_EQ(w->CmbBoxPCKomTyp->count(), c.connectionTypes) << c.code;
        EXPECT_EQ(w->CmbBoxPCBaudrate->count(), c.baudRates) << c.code;
        EXPECT_EQ(pulse->itemText(0), c.firstPulseTerminal) << c.code;
        EXPECT_EQ(w->GrpBoxSystem->title(), " " + FromAnsi(DeviceFamilyName(false)) + " ");
        EXPECT_EQ(int(dialogs.Messages.size()), c.warnings) << c.code;
        TearDown();
    }
}

// From the 0271 family, each of the four other handlers must end the basic-operation mode.
// AdvancedOp goes back to 1, the page is destroyed, the tree side shows again with no height
// limit, and the operation button hides.
TEST_F(FamilySwitch, RuvEntersTheBasicOperationPageAndEveryWayOutLeavesIt)
{
    using Handler = void (TFrmLPBase::*)();
    for (Handler out : {&TFrmLPBase::MnuBrixomat1Click, &TFrmLPBase::MnuZelvaneClick,
                        &TFrmLPBase::MnuKX1000Click, &TFrmLPBase::MnuRA500Click}) {
        StartCase();
        TQueuedDialogService dialogs;
        dialogs.MessageAnswers.enqueue(mrOk); // release warning
        w->MnuZelvaneRUVClick();
        ASSERT_EQ(AdvancedOp, 0);
        ASSERT_NE(FrameRUVBasicOp, nullptr);
        EXPECT_TRUE(w->PanelTreeTemplate->isHidden());
        EXPECT_TRUE(
            dialogs.Messages.first().Text.startsWith("This program version is not an official release"));

        (w.get()->*out)();
        EXPECT_EQ(AdvancedOp, 1) << SelDeviceNo.constData();
        EXPECT_EQ(FrameRUVBasicOp, nullptr) << SelDeviceNo.constData();
        EXPECT_FALSE(w->PanelTreeTemplate->isHidden()) << SelDeviceNo.constData();
        EXPECT_TRUE(w->ButOpMode->isHidden());
        EXPECT_EQ(w->PanelTreeTemplate->maximumHeight(), QWIDGETSIZE_MAX); // the layout sizes it
        TearDown();
    }
}

TEST_F(FamilySwitch, BasicOperationPageFillsTheTreeSideAboveItsButton)
{
    // ServiceMode makes the operation button show. After a layout pass at window height 700, the
    // page is over 400 pixels tall, the button sits below its bottom edge, and both share one left
    // edge.
    TQueuedDialogService dialogs;
    dialogs.MessageAnswers.enqueue(mrOk); // release warning
    ServiceMode = true;                   // the button shows in service mode
    w->resize(1000, 700);
    w->MnuZelvaneRUVClick();
    ASSERT_NE(FrameRUVBasicOp, nullptr);
    ASSERT_FALSE(w->ButOpMode->isHidden());
    w->centralWidget()->layout()->activate();
    EXPECT_GT(FrameRUVBasicOp->height(), 400);
    EXPECT_GT(w->ButOpMode->y(), FrameRUVBasicOp->geometry().bottom());
    EXPECT_EQ(FrameRUVBasicOp->x(), w->ButOpMode->x());
}

// Empty and unchanged trees are dropped silently. A changed tree brings one yes/no confirmation
// with LangText(5840), and No keeps the old family (DeviceType28Flag stays false) and all three
// nodes.
TEST_F(FamilySwitch, IgnoreChangesIsAskedOnlyWithUnsavedChanges)
{
    TQueuedDialogService dialogs;
    // Empty tree: nothing to ask.
    w->MnuZelvaneClick();
    EXPECT_TRUE(dialogs.Messages.isEmpty());
    w->MnuBrixomat1Click();

    // Unchanged tree: dropped without a question.
    buildBrixomatTree();
    w->MnuZelvaneClick();
    EXPECT_TRUE(dialogs.Messages.isEmpty());
    EXPECT_EQ(w->FuncTreeNodes.Count(), 0);
    EXPECT_TRUE(DeviceType27Flag);
    w->MnuBrixomat1Click();

    // Changed tree: asked; No keeps family and tree.
    buildBrixomatTree();
    w->BrixParamsChanged = true;
    dialogs.MessageAnswers.enqueue(mrNo);
    w->MnuKX1000Click();
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text, LangText(5840));
    EXPECT_EQ(dialogs.Messages[0].Kind, mtConfirmation);
    EXPECT_EQ(dialogs.Messages[0].Buttons, mbYes | mbNo);
    EXPECT_FALSE(DeviceType28Flag);
    EXPECT_EQ(w->FuncTreeNodes.Count(), 3);

    // Yes drops it, clears both flags and locks Program and Save.
    w->BrixConfigChanged = true;
    // Program and Save are enabled first so the switch can be seen to disable them.
    w->SetProgramSaveEnabled(true);
    EXPECT_TRUE(w->Ctl<QPushButton>("ButParametrieren")->isEnabled());
    dialogs.MessageAnswers.enqueue(mrYes);
    w->MnuKX1000Click();
    EXPECT_TRUE(DeviceType28Flag);
    EXPECT_EQ(w->FuncTreeNodes.Count(), 0);
    EXPECT_FALSE(w->BrixParamsChanged);
    EXPECT_FALSE(w->BrixConfigChanged);
    EXPECT_FALSE(w->Ctl<QPushButton>("ButParametrieren")->isEnabled());
    EXPECT_FALSE(w->Ctl<QAction>("MnuSpeichern")->isEnabled());
}

TEST_F(FamilySwitch, BrixomatModelsKeepTheTreeAndRenameTheSecondPort)
{
    // Switching between the two MnuBrixomat handlers asks nothing even with BrixParamsChanged set,
    // and keeps the same node objects. MnuBrixomat2Click captions COM2 with its TypText.
    // MnuBrixomat1Click restores SeparatorCaption, moves COM1 from baud index 6 to 4 and selects
    // the station.
    TQueuedDialogService dialogs;
    buildBrixomatTree();
    w->BrixParamsChanged = true;
    TTreeNode* com1 = w->FuncTreeNodes.Item(1);
    TTreeNode* com2 = w->FuncTreeNodes.Item(2);
    w->MnuBrixomat2Click();
    EXPECT_TRUE(dialogs.Messages.isEmpty());
    EXPECT_EQ(com2->Text(), "Communication interface COM2");
    EXPECT_EQ(static_cast<TSysKomPort*>(com1->Data())->SysBaudrate, 6);

    w->MnuBrixomat1Click();
    EXPECT_EQ(w->FuncTreeNodes.Count(), 3);
    EXPECT_EQ(com2->Text(), SeparatorCaption);
    EXPECT_EQ(static_cast<TSysKomPort*>(com1->Data())->SysBaudrate, 4);
    EXPECT_EQ(w->FuncTreeNodes.Selected(), w->FuncTreeNodes.GetFirstNode());
}

TEST_F(FamilySwitch, ConnectionTypeAndBaudRateFollowTheLayout)
{
    struct Case
    {
        int korvoType;
        int brixomatType;
    };
    // RS-232 stays, the modem entries follow each other, USB falls back.
    const Case cases[] = {{0, 0}, {1, 5}, {2, 6}, {3, 0}, {4, 0}, {5, 0}};
    // Each row picks an index in the MnuKX1000Click list and reads the index shown after
    // MnuBrixomat1Click; row {1, 5} means entry 1 is found as entry 5.
    for (const Case& c : cases) {
        w->MnuKX1000Click();
        w->CmbBoxPCKomTyp->setCurrentIndex(c.korvoType);
        w->MnuBrixomat1Click();
        EXPECT_EQ(w->CmbBoxPCKomTyp->currentIndex(), c.brixomatType) << c.korvoType;
    }
    w->MnuKX1000Click();
    w->CmbBoxPCKomTyp->setCurrentIndex(1);
    w->MnuZelvaneClick(); // no layout change: the index stays
    EXPECT_EQ(w->CmbBoxPCKomTyp->currentIndex(), 5);

    // 19200 baud stays selected.
    w->MnuBrixomat1Click();
    w->CmbBoxPCBaudrate->setCurrentIndex(5);
    w->MnuZelvaneClick();
    EXPECT_EQ(w->CmbBoxPCBaudrate->currentText(), "19200");
    w->MnuBrixomat2Click();
    EXPECT_EQ(w->CmbBoxPCBaudrate->currentText(), "19200");
    w->CmbBoxPCBaudrate->setCurrentIndex(0);
    w->MnuKX1000Click();
    EXPECT_EQ(w->CmbBoxPCBaudrate->currentText(), "auto");
}

TEST_F(FamilySwitch, WindowCaption)
{
    // Customer modes 1 and 2 each add their own mark in parentheses, and service mode appends
    // Debugging/Service ON. A SetWindowCaption text goes in parentheses before the mark. After
    // MnuBrixomat1Click the title keeps neither the caption text nor the mark.
    ServiceMode = true;
    w->CustomerMode = 1;
    w->MnuRA500Click();
    EXPECT_EQ(w->windowTitle(), Title + " - Korvo 500  (VAV)   Debugging/Service ON");
    w->CustomerMode = 2;
    ServiceMode = false;
    w->SetWindowCaption("Basic operation");
    EXPECT_EQ(w->windowTitle(), Title + " - Korvo 500  (Basic operation)  (VEVORO)");
    w->MnuBrixomat1Click(); // customer marks belong to the IP family
    EXPECT_EQ(w->windowTitle(), Title + " - Brixomat");
}

TEST_F(FamilySwitch, FamilyItemsByFamily)
{
    // The two MnuZelvaneClick rows differ only in ToolButtonZelAnalogGalv, which shows in service
    // mode alone. Only the MnuBrixomat2Click row enables U50mV, only the MnuKX1000Click row shows
    // the template panel and its splitter, and ToolButtonSsIntConst shows in no row.
    struct Case
    {
        void (TFrmLPBase::*handler)();
        bool service;
        bool terminwerte, dravexTab, analogGalv, u10v, zelAnalog, u50mVEnabled, voice, templatePanel;
    };
    const Case cases[] = {
        {&TFrmLPBase::MnuBrixomat1Click, false, true, true, false, true, false, false, false, false},
        {&TFrmLPBase::MnuBrixomat2Click, false, true, true, false, true, false, true, true, false},
        {&TFrmLPBase::MnuZelvaneClick, false, false, false, false, false, true, false, false, false},
        {&TFrmLPBase::MnuZelvaneClick, true, false, false, true, false, true, false, false, false},
        {&TFrmLPBase::MnuKX1000Click, false, true, true, true, false, true, false, true, true},
    };
    for (const Case& c : cases) {
        StartCase();
        ServiceMode = c.service;
        (w.get()->*c.handler)();
        const QByteArray code = SelDeviceNo;
        // The tab is found by object name, because isTabVisible takes its index.
        const int dravex = w->PageControlFunctions->indexOf(w->Ctl<QWidget>("TabSheetDravex"));
        EXPECT_EQ(!w->Ctl<QToolButton>("ToolButtonTerminwerte")->isHidden(), c.terminwerte)
            << code.constData();
        EXPECT_EQ(w->PageControlFunctions->isTabVisible(dravex), c.dravexTab) << code.constData();
        EXPECT_EQ(!w->Ctl<QToolButton>("ToolButtonZelAnalogGalv")->isHidden(), c.analogGalv)
            << code.constData();
        EXPECT_EQ(!w->Ctl<QToolButton>("ToolButtonU10V")->isHidden(), c.u10v) << code.constData();
        EXPECT_EQ(!w->Ctl<QToolButton>("ToolButtonZelAnalog")->isHidden(), c.zelAnalog) << code.constData();
        EXPECT_EQ(w->Ctl<QToolButton>("ToolButtonU50mV")->isEnabled(), c.u50mVEnabled) << code.constData();
        EXPECT_EQ(w->Ctl<QAction>("MnuVoice")->isVisible(), c.voice) << code.constData();
        EXPECT_EQ(!w->PanelTemplate->isHidden(), c.templatePanel) << code.constData();
        EXPECT_EQ(!w->SplitterTreeTemplate->isHidden(), c.templatePanel) << code.constData();
        EXPECT_FALSE(w->Ctl<QToolButton>("ToolButtonSsIntConst")->isVisible());
        TearDown();
    }
}

TEST_F(FamilySwitch, TreeAndTemplateListShareTheGripSplitter)
{
    // The bar between tree and template list is the program's grip splitter.
    ASSERT_NE(qobject_cast<TSplitterHandle*>(w->SplitterTreeTemplate), nullptr);
    // The tree panel shows in both families, while the splitter and the template panel show only
    // after MnuKX1000Click.
    w->MnuKX1000Click();
    EXPECT_TRUE(w->SplitterTreeTemplate->isVisible());
    EXPECT_TRUE(w->PanelTree->isVisible());
    EXPECT_TRUE(w->PanelTemplate->isVisible());
    w->MnuBrixomat1Click();
    EXPECT_FALSE(w->SplitterTreeTemplate->isVisible());
    EXPECT_FALSE(w->PanelTemplate->isVisible());
    EXPECT_TRUE(w->PanelTree->isVisible());
}

TEST_F(FamilySwitch, ComposedWindowTexts)
{
    // UpdateGUI composes texts from language entries. A second call must leave each suffix on
    // once, and the two exchange ID kind globals take their texts from the same table in ANSI
    // form.
    w->UpdateGUI();
    w->UpdateGUI(); // suffixes go on once
    EXPECT_EQ(w->Ctl<QAction>("MnuPrintKlemmenplan")->text(), LangText(81) + " " + LangText(5703));
    EXPECT_TRUE(w->Ctl<QAction>("MnuTerminalModusModem")->text().endsWith(" - Modem"));
    EXPECT_FALSE(w->Ctl<QAction>("MnuTerminalModusModem")->text().endsWith(" - Modem - Modem"));
    EXPECT_EQ(w->Ctl<QAction>("MnuExportKonfigExcelCSV")->text(), LangText(180) + " Excel (CSV)");
    EXPECT_EQ(w->Ctl<QToolButton>("ToolButtonMesstakt")->text(), LangText(5730));
    EXPECT_EQ(ExchangeIDKindStored, ToAnsi(LangText(6318)));
    EXPECT_EQ(ExchangeIDKindObserver, ToAnsi(LangText(595)));
    EXPECT_EQ(w->Ctl<QToolButton>("ToolButtonMonitoringOutSwitch")->text(),
              w->Ctl<QToolButton>("ToolButtonOutSwitch")->text() + " Monitoring");
    EXPECT_EQ(w->ButOpMode->text(), LangText(6536));

    // The manual-input item needs its description file.
    EXPECT_FALSE(w->Ctl<QAction>("MnuManualInput")->isVisible());
    // ManualSensor.ini in the data folder makes the item visible at the next UpdateGUI, with its
    // CAPTION as text. MnuKX1000Click hides it again and gives ToolButtonMesstakt LangText(5731).
    ASSERT_TRUE(temp.write("ManualSensor.ini", "[GENERAL]\nCAPTION=Staff gauge\n"));
    w->UpdateGUI();
    EXPECT_TRUE(w->Ctl<QAction>("MnuManualInput")->isVisible());
    EXPECT_EQ(w->Ctl<QAction>("MnuManualInput")->text(), "Staff gauge");
    w->MnuKX1000Click();
    EXPECT_FALSE(w->Ctl<QAction>("MnuManualInput")->isVisible());
    EXPECT_EQ(w->Ctl<QToolButton>("ToolButtonMesstakt")->text(), LangText(5731));
}

TEST_F(FamilySwitch, KorvoModelChangeAdaptsTheConfiguration)
{
    TQueuedDialogService dialogs;
    // Builds a MnuKX1000Click tree with three IP interfaces (type indices 1, 2, 0), a type 229
    // block and a satellite transmission whose parameter 2 is 1. It adds an alarm block with two
    // alarm addresses and a second root channel with a pulse input on terminal 2, then switches to
    // MnuRA500Click and back.
    w->MnuKX1000Click();
    TTreeNodes& t = w->FuncTreeNodes;
    auto st = std::make_unique<TFuncObj>();
    st->TypNr = 1;
    TTreeNode* root = t.AddObject(nullptr, "Station", std::move(st));
    auto lister = std::make_unique<TFuncObj>();
    lister->TypNr = 0;
    TTreeNode* list = t.AddChildObject(root, "Interfaces", std::move(lister));
    int indexNr = 0;
    for (int typIdx : {1, 2, 0})
        t.AddChildObject(list, IPInterfaceTypeName(typIdx), CreateIPInterface(typIdx, ++indexNr));
    auto tsync = std::make_unique<TFuncObj>();
    tsync->TypNr = 229;
    t.AddChildObject(root, "Time", std::move(tsync));
    // A satellite transmission on COM2, as read from a file.
    auto sat = std::make_unique<TPlaceholderFunc>(TypSatelliteTransmission, 9);
    sat->Params = {{2, 3, ParamVariant::fromUInt16(1)}};
    TFuncObj* satBlock = sat.get();
    t.AddChildObject(root, "Satellite", std::move(sat));
    AlarmAdressArray = {{.Name = "out", .Adresse = "", .KomWeg = 0, .KomArt = 12},
                        {.Name = "mail", .Adresse = "", .KomWeg = 3, .KomArt = 12}};
    auto alarm = std::make_unique<TFuncObj>();
    alarm->TypNr = TypAlarm;
    t.AddChildObject(root, "Alarm", std::move(alarm));
    TTreeNode* channel = t.AddObject(nullptr, "Channel", std::make_unique<TTestKanalFunc>());
    auto* box = new QGroupBox;
    auto* combo = new QComboBox(box);
    combo->setObjectName("CmbBoxImpulseingangKlemme");
    w->AddBlockGroupBox(box);
    // SetDeviceGUI(false) fills the combo with four pulse terminals, so index 2 has an item to
    // point at.
    w->SetDeviceGUI(false);
    ASSERT_EQ(combo->count(), 4);
    auto pulse = std::make_unique<TTestPulseFunc>(box, combo);
    pulse->Klemme = 2; // "E 1-2"
    TTestPulseFunc* pulseBlock = pulse.get();
    t.AddChildObject(channel, "Pulse", std::move(pulse));
    w->BrixParamsChanged = false;

    // Cancel keeps the model.
    dialogs.MessageAnswers.enqueue(mrCancel);
    // Cancel leaves Subtype02801Flag unset and all three interfaces in place. The question is
    // still recorded, which is why the Yes round reads Messages[1].
    w->MnuRA500Click();
    EXPECT_FALSE(Subtype02801Flag);
    EXPECT_EQ(list->Count(), 3);

    dialogs.MessageAnswers.enqueue(mrYes);
    // Yes leaves only the interface of type index 1 and moves the pulse input from index 2 to 1.
    // It sets satellite parameter 2 to 0 and turns KomArt 12 into 9 for the KomWeg 0 address. The
    // station is renamed, selected and marked changed.
    w->MnuRA500Click();
    ASSERT_EQ(dialogs.Messages.size(), 2);
    EXPECT_EQ(dialogs.Messages[1].Text, LangText(6926) + "\r\n" + LangText(6927));
    EXPECT_TRUE(Subtype02801Flag);
    EXPECT_EQ(SelDeviceNo, "02801");
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(IPInterfaceTypIdx(list->Item(0)->Data()), 1);
    EXPECT_EQ(pulseBlock->Klemme, 1); // "D 3-4"
    EXPECT_EQ(TBlockParams(satBlock).Int(2, -1), 0);
    EXPECT_EQ(AlarmAdressArray[0].KomArt, 9);
    EXPECT_EQ(AlarmAdressArray[1].KomArt, 12); // a transmission keeps its kind
    EXPECT_TRUE(w->BrixParamsChanged);
    EXPECT_EQ(root->Text(), "Korvo 500");
    EXPECT_EQ(w->FuncTreeNodes.Selected(), root);

    // Back to the Korvo 1000: no question, COM2 and ETH after COM1.
    w->MnuKX1000Click();
    EXPECT_EQ(dialogs.Messages.size(), 2);
    ASSERT_EQ(list->Count(), 3);
    // The interfaces come back in the built order, type indices 1, 2, 0 with IndexNr 1, 2, 3.
    const int expected[][2] = {{1, 1}, {2, 2}, {0, 3}};
    for (int i = 0; i < 3; ++i) {
        TFuncObj* ipi = list->Item(i)->Data();
        EXPECT_EQ(IPInterfaceTypIdx(ipi), expected[i][0]) << i;
        EXPECT_EQ(ipi->IndexNr, expected[i][1]) << i;
    }
    EXPECT_EQ(root->Text(), "Korvo 1000");
}

TEST_F(FamilySwitch, FamilyFromTheConfigFileHeader)
{
    // Types 25, 27 and 28 pick the code by subtype. Type 0xFFFF falls back to the link start:
    // 0x7FFFFF and -5 give 027, while 0x800100 gives 025. Type 30, a header cut before the subtype
    // and a missing file all return false.
    struct Case
    {
        QByteArray file; // empty: no file
        const char* startCode;
        bool result;
        const char* code;
    };
    const Case cases[] = {
        {configHeader(25, 0, 0x800100), "027", true, "0252"},
        {configHeader(25, 3, 0x800100), "027", true, "025"},
        {configHeader(27, 1, 0x100), "025", true, "0271"},
        {configHeader(27, 0, 0x100), "025", true, "027"},
        {configHeader(28, 1, 0x100), "025", true, "02801"},
        {configHeader(28, 0, 0x100), "025", true, "02800"},
        {configHeader(0xFFFF, 0, 0x7FFFFF), "02800", true, "027"},
        {configHeader(0xFFFF, 0, 0x800100), "02800", true, "025"},
        {configHeader(0xFFFF, 0, -5), "025", true, "027"}, // compared as signed
        {configHeader(30, 0, 0x100), "02801", false, "02801"},
        {configHeader(28, 1, 0x100).left(28), "027", false, "027"}, // cut-off header
        {QByteArray(), "027", false, "027"},
    };
    for (const Case& c : cases) {
        StartCase();
        // The starting family is set in both the flags and the window before the file is written.
        SetFamilyFlagsFromSelDeviceNo(c.startCode);
        w->SetDeviceGUI(true);
        if (!c.file.isEmpty())
            write(c.file);
        TQueuedDialogService dialogs;
        const bool ruvAfter = QByteArray(c.code) == "0271";
        if (ruvAfter)
            dialogs.MessageAnswers.enqueue(mrOk);
        EXPECT_EQ(w->DetectFamilyFromConfigFile(), c.result) << c.code;
        // In the failing rows that do have a file, the expected code equals the start code, so
        // this branch covers them too.
        if (!c.file.isEmpty() || c.result)
            EXPECT_EQ(SelDeviceNo, c.code);
        else
            EXPECT_EQ(SelDeviceNo, c.startCode); // nothing changes without a file
        TearDown();
    }
}

// The button hangs up while a countdown runs, at 30 seconds or at 0, and cancels a running
// operation when ButEndeModeCancel is set. Only with no countdown (-1) does it hide the window,
// leaving the line flag as it was.
TEST_F(FamilySwitch, EndButtonHangsUpOnlyWhileACountdownRuns)
{
    // The window outlives this body: watch it through a guarded pointer, not
    // a slot that would write into the finished frame.
    const QPointer<QWidget> alive(w.get());
    w->setAttribute(Qt::WA_DeleteOnClose, false);

    // holdLine mimics an open line. hungUp checks all three things a hang-up resets, including the
    // connection-type combo being enabled again.
    const auto holdLine = [&](int seconds) {
        kom.ModemVerbindungsTimer = seconds;
        kom.ModemVerbindungAktiv = true;
        w->CmbBoxPCKomTyp->setEnabled(false);
    };
    const auto hungUp = [&] {
        return !kom.ModemVerbindungAktiv && kom.ModemVerbindungsTimer == -1 && w->CmbBoxPCKomTyp->isEnabled();
    };
    holdLine(30);
    w->ButBedienEndeClick();
    EXPECT_TRUE(hungUp());
    EXPECT_TRUE(w->isVisible());

    // 0 is the last second of a running countdown.
    holdLine(0);
    w->ButBedienEndeClick();
    EXPECT_TRUE(hungUp());
    EXPECT_TRUE(w->isVisible());

    // While an operation runs the button cancels it.
    w->ButEndeModeCancel = true;
    w->ButBedienEndeClick();
    EXPECT_TRUE(KomAbortFlag);
    EXPECT_TRUE(w->isVisible());
    w->ButEndeModeCancel = false;

    holdLine(-1);
    w->ButBedienEndeClick();
    EXPECT_TRUE(kom.ModemVerbindungAktiv);
    EXPECT_FALSE(w->isVisible());
    QCoreApplication::processEvents();
    EXPECT_FALSE(alive.isNull());
}

// A bubbler configuration loaded while another family is chosen: the window
// is set up for the family found in the file and again once the file is
// read; the release warning shows once, the window keeps the user's size
// (refusing a resize while the basic-operation page shows) and the title
// names the family the Device menu ticks. Back in another family the size
// is still the user's.
TEST_F(FamilySwitch, BubblerConfigurationLoadedWarnsOnceAndKeepsTheWindowSize)
{
    // Starts in the 02800 family at 1200 by 800 with a 0271 header on disk. Two OK answers are
    // queued, yet only one warning may use one.
    SetFamilyFlagsFromSelDeviceNo("02800");
    w->SetDeviceGUI(true);
    w->resize(1200, 800);
    write(configHeader(27, 1, 0x100));
    TQueuedDialogService dialogs;
    dialogs.MessageAnswers << mrOk << mrOk;
    ASSERT_TRUE(w->DetectFamilyFromConfigFile());
    w->SetDeviceGUI(false); // as reading the file does once it is walked
    ASSERT_EQ(SelDeviceNo, "0271");
    ASSERT_EQ(AdvancedOp, 0);
    EXPECT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(w->size(), QSize(1200, 800));
    w->resize(1000, 700);
    EXPECT_EQ(w->size(), QSize(1200, 800));
    EXPECT_TRUE(w->windowTitle().startsWith(Title + " - Ruv  (")) << w->windowTitle().toStdString();
    EXPECT_TRUE(w->MnuZelvaneRUV->isChecked());

    w->MnuKX1000Click();
    EXPECT_EQ(AdvancedOp, 1);
    EXPECT_EQ(w->size(), QSize(1200, 800));
    // Back in the 02800 family the minimum width no longer exceeds the user's width, so the next
    // resize is accepted.
    EXPECT_LE(w->minimumWidth(), 1200);
    w->resize(1300, 900);
    EXPECT_EQ(w->size(), QSize(1300, 900));

    // Chosen anew, the variant warns anew.
    dialogs.MessageAnswers << mrOk;
    w->MnuZelvaneRUVClick();
    EXPECT_EQ(dialogs.Messages.size(), 2);
    EXPECT_EQ(w->size(), QSize(1300, 900));
}

TEST_F(FamilySwitch, GaugeTakesThePlaceOfTheOperationButton)
{
    w->SetProgressBar(40);
    w->ButOpMode->show();
    // Enabling starts the gauge at 0, whatever value was set before, and swaps it for the
    // operation button.
    w->EnableProgressBar(true);
    EXPECT_EQ(w->GaugeLP->value(), 0);
    EXPECT_FALSE(w->GaugeLP->isHidden());
    EXPECT_TRUE(w->ButOpMode->isHidden());
    w->SetProgressBar(55);
    EXPECT_EQ(w->GaugeLP->value(), 55);
    w->EnableProgressBar(false);
    EXPECT_TRUE(w->GaugeLP->isHidden());
    EXPECT_FALSE(w->ButOpMode->isHidden());
    // Nested transfers: the inner end keeps no bar and loses no button.
    w->EnableProgressBar(true);
    w->EnableProgressBar(true);
    w->SetProgressBar(100);
    w->EnableProgressBar(false);
    EXPECT_TRUE(w->GaugeLP->isHidden());
    // The inner end already hides the gauge, resets it to 0 and shows the button again; the outer
    // end changes nothing more.
    EXPECT_EQ(w->GaugeLP->value(), 0);
    EXPECT_FALSE(w->ButOpMode->isHidden());
    w->EnableProgressBar(false);
    EXPECT_FALSE(w->ButOpMode->isHidden());

    // Without the button the gauge shortens the tree panel by its own room,
    // and afterwards the panel follows the window again, however tall.
    w->ButOpMode->hide();
    w->resize(1000, 700);
    const auto settle = [&] { w->centralWidget()->layout()->activate(); };
    settle();
    const int full = w->PanelTreeTemplate->height();
    // The gauge takes room below the panel only while it shows, and each height is read after a
    // layout pass.
    w->EnableProgressBar(true);
    settle();
    EXPECT_LT(w->PanelTreeTemplate->height(), full);
    EXPECT_GE(w->GaugeLP->y(), w->PanelTreeTemplate->geometry().bottom());
    w->EnableProgressBar(false);
    settle();
    EXPECT_EQ(w->PanelTreeTemplate->height(), full);
    EXPECT_TRUE(w->ButOpMode->isHidden());
    // A window 600 pixels taller gives the panel more than 300 of them, so the panel keeps no
    // fixed height from the gauge.
    w->resize(1000, 1300);
    settle();
    EXPECT_GT(w->PanelTreeTemplate->height(), full + 300);
}

TEST_F(FamilySwitch, EditsAndMenuHandlersRestartTheIdleCountdown)
{
    PCOnlineTimeout = 90;
    kom.ModemVerbindungsTimer = 5;
    // Both an edit and a menu handler set the countdown of an open line back to PCOnlineTimeout,
    // here from 5 to 90.
    w->AnyParameterChange(nullptr);
    EXPECT_EQ(kom.ModemVerbindungsTimer, 90);
    kom.ModemVerbindungsTimer = 5;
    w->MnuZelvaneClick();
    EXPECT_EQ(kom.ModemVerbindungsTimer, 90);
}

TEST_F(FamilySwitch, CommunicationStatusReachesAnOpenVoiceWindow)
{
    TFrmVoiceMain voice(w.get());
    FrmVoiceMain = &voice;
    // Parts 1 and 2 are joined with a spaced dash into panel 0, in the window and in the open
    // voice window alike.
    kom.WriteStatusBarText("Reading", 1);
    kom.WriteStatusBarText("block 3", 2);
    EXPECT_EQ(w->StatusText(0), "Reading  -  block 3");
    EXPECT_EQ(voice.StatusPanelText(0), "Reading  -  block 3");

    // Hanging up empties the link panels of both and gives the controls back.
    w->SetKomStatusText(1, "Modem");
    w->SetKomStatusText(2, "00:30");
    w->ButBedienEnde->setText("Cancel");
    QAction* bios = w->Ctl<QAction>("MnuProgramDownloadBIOS");
    bios->setVisible(true); // a hidden action never counts as enabled
    bios->setEnabled(false);
    kom.ModemVerbindungAktiv = true;
    // Clears the link panels, gives the end button back its LangText(69) caption and re-enables
    // the BIOS download item.
    kom.BreakModemVerbindung();
    EXPECT_EQ(w->StatusText(1), "");
    EXPECT_EQ(voice.StatusPanelText(2), "");
    EXPECT_EQ(w->ButBedienEnde->text(), LangText(69));
    EXPECT_TRUE(bios->isEnabled());
    // Unset before voice goes out of scope, so the global never refers to a destroyed window.
    FrmVoiceMain = nullptr;

    // The firmware hint names the menu item as the user reads it.
    bios->setText("&Firmware download (BIOS)");
    // The accelerator mark & is left out of the caption the hint uses.
    EXPECT_EQ(w->KomBiosMenuCaption(), "Firmware download (BIOS)");
}
