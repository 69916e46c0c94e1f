/*
 * Builds the bubbler configuration tree and the fixture that puts it on the main window's
 * basic-operation page. BuildRuvConfig adds blocks with the tree as owner and hands back plain
 * pointers to them, so tests can set or read block fields after the page has run. SetUp forces a
 * dot separator, installs the online operations, creates the window and sets the family flags.
 * TearDown destroys the window before restoring the separator. ShowRuv needs SetUp first; each
 * call replaces the tree, so a test may call it again in a loop.
 */
#pragma once
// A small bubbler configuration on the main window with the basic-operation
// page shown: the station, the measuring channel (cycle, SDI-12 recorder,
// mean, scaling) and the purge channel (cycle, recorder).
#include "app/BubblerParams.h"
#include "app/FrmLP.h"
#include "app/OnlineServices.h"
#include "blocks/measurement/MittelungFunc.h"
#include "blocks/measurement/SsSDIMasterFunc.h"
#include "comm/KomObj.h"
#include "common/DeviceFamily.h"
#include "common/MessageDlg.h"
#include "common/NumUtils.h"
#include "config/CoreProcessingFuncs.h"
#include "config/KanalFunc.h"
#include "config/MesstaktFunc.h"
#include "config/SystemFunc.h"
#include "operations/OnlineOperations.h"
#include "operations/RUVBasicOpPage.h"
#include "support/QueuedDialogService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>
#include <memory>

// The default factor 1.5 and offset -0.25 are what the adjustment tests expect back in the scaling
// block after a failed read or a cut link.
struct TRuvConfigOptions
{
    int ValueNr1 = 1; // level in m
    int CycleSeconds = 60;
    int MeanSeconds = 900;
    bool Scaling = true;
    float FaktorA = 1.5f;
    float OffsetB = -0.25f;
};

// Each pointer is non-owning: the tree holds the blocks. Scaling stays null when
// TRuvConfigOptions::Scaling is false.
struct TRuvConfig
{
    TSystemFunc* Station = nullptr;
    TKanalFunc* Level = nullptr;
    TMesstaktFunc* Cycle = nullptr;
    TSsSDIMasterFunc* Recorder = nullptr;
    TMittelungFunc* Mean = nullptr;
    TSkalierAXBFunc* Scaling = nullptr;
    TKanalFunc* Purge = nullptr;
    TSsSDIMasterFunc* PurgeRecorder = nullptr;
};

inline TRuvConfig BuildRuvConfig(TTreeNodes& tree, const TRuvConfigOptions& o = {})
{
    TRuvConfig c;
    // The raw pointer and the caption are taken before the unique_ptr is moved into the tree,
    // since get() and TypText cannot be read through a moved-from pointer.
    auto add = [&tree](TTreeNode* parent, auto block, auto*& raw) {
        raw = block.get();
        const QByteArray caption = block->TypText;
        return tree.AddChildObject(parent, caption, std::move(block));
    };
    TTreeNode* station = nullptr;
    {
        auto s = std::make_unique<TSystemFunc>();
        s->Nr = "0000004711";
        s->Name = "Weir";
        c.Station = s.get();
        // The station is the only root node; both channels hang below it.
        station = tree.AddObject(nullptr, "Station", std::move(s));
    }
    auto level = std::make_unique<TKanalFunc>();
    level->Nr = "0001";
    level->Name = "Level";
    TTreeNode* levelNode = add(station, std::move(level), c.Level);
    add(levelNode, TMesstaktFunc::CreateExt(0), c.Cycle);
    c.Cycle->Intervall = o.CycleSeconds;
    add(levelNode, std::make_unique<TSsSDIMasterFunc>(), c.Recorder);
    c.Recorder->MeasurementMode = 0;
    c.Recorder->ValueNr1 = o.ValueNr1;
    add(levelNode, std::make_unique<TMittelungFunc>(), c.Mean);
    c.Mean->Intervall = o.MeanSeconds;
    if (o.Scaling) {
        add(levelNode, std::make_unique<TSkalierAXBFunc>(), c.Scaling);
        c.Scaling->FaktorA = o.FaktorA;
        c.Scaling->OffsetB = o.OffsetB;
    }
    auto purge = std::make_unique<TKanalFunc>();
    purge->Nr = "0002";
    purge->Name = "Purge";
    TTreeNode* purgeNode = add(station, std::move(purge), c.Purge);
    // The purge cycle is not kept in TRuvConfig. Its interval is 86400 s, one run a day, against
    // the level's CycleSeconds.
    TMesstaktFunc* purgeCycle = nullptr;
    add(purgeNode, TMesstaktFunc::CreateExt(0), purgeCycle);
    purgeCycle->Intervall = 86400;
    add(purgeNode, std::make_unique<TSsSDIMasterFunc>(), c.PurgeRecorder);
    c.PurgeRecorder->MeasurementMode = 10;
    return c;
}

// The main window set up for the bubbler logger, its page installed.
class RuvPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        keptSeparator = DecimalSeparator;
        DecimalSeparator = '.';
        InstallOnlineOperations();
        // The service's queued OK answers cover the messages shown while the window is built. It
        // goes out of scope at the end of SetUp.
        TQueuedDialogService setUp; // the set-up's warning about the variant
        for (int i = 0; i < 4; ++i)
            setUp.MessageAnswers.enqueue(mrOk);
        w = std::make_unique<TFrmLP>();
        SetFamilyFlagsFromSelDeviceNo("0271");
        w->SetDeviceGUI(false);
    }
    void TearDown() override
    {
        // The window goes first, so nothing it does on destruction sees the restored separator.
        w.reset();
        DecimalSeparator = keptSeparator;
    }
    // Builds the configuration and shows it on the page.
    TRUVBasicOpPage& ShowRuv(const TRuvConfigOptions& o = {})
    {
        // The old tree is cleared before building, so pointers from an earlier ShowRuv call are
        // not reused.
        w->ClearConfiguration(false);
        config = BuildRuvConfig(w->FuncTreeNodes, o);
        // In advanced mode the toggle switches to basic mode, so FrameRUVBasicOp holds the bubbler
        // page that is cast next.
        if (AdvancedOp)
            w->ButOpModeClick(nullptr);
        auto* page = dynamic_cast<TRUVBasicOpPage*>(FrameRUVBasicOp);
        EXPECT_NE(page, nullptr);
        page->BasicOpRead();
        // The flag is cleared after the page read, so a test sees only changes made by its own
        // steps; the cut-link test expects it set again.
        w->BrixParamsChanged = false;
        return *page;
    }
    // The user picks an item of a combo.
    static void Pick(QComboBox* box, int index)
    {
        box->setCurrentIndex(index);
        // setCurrentIndex alone does not emit activated, which fires on user choices; emitting it
        // runs the page's handler as a real pick would.
        emit box->activated(index);
    }
    static void Pick(QComboBox* box, const char* text)
    {
        Pick(box, box->findText(QString::fromLatin1(text)));
    }
    // The user asks for a new level.
    static void EnterNewLevel(TRUVBasicOpPage& page, const char* text)
    {
        // The check box is clicked before the text is set, turning the new-level request on from
        // its state after ShowRuv.
        page.ChkBoxWertNeuDruck->click();
        page.MaskEditWertNeuDruck->setText(QString::fromLatin1(text));
    }

    std::unique_ptr<TFrmLP> w;
    TRuvConfig config;
    char keptSeparator = '.';
};
