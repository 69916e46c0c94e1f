/*
 * Builds the extended channel page and moves the channel's number, name, unit and intervals
 * between the page and the channel. DispParams copies from Kanal() to the edits, fills the
 * sub-block list from PtrSubNodes after WalkChannel, and enables each interval list only when its
 * interval and pointer are set. ReDispParams cleans the edits, stores them in both the wrapper and
 * the channel and calls WriteBackIntervals. The two interval handlers keep the storage interval no
 * shorter than the sample interval and a whole multiple of it; a double-click on the sub-block
 * list passes the chosen node to the main window.
 */
#include "blocks/measurement/FrameKanalXL.h"

#include "app/FrmLPBase.h"
#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/KanalXLFunc.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SensorPage.h"
#include "common/DateUtils.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/FuncTree.h"
#include "config/KanalFunc.h"
#include "config/SystemFunc.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

const TFrameClassInfo FrameKanalXLClass = {"TFrameKanalXL", &NewPage<TFrameKanalXL>};

TFrameKanalXL::TFrameKanalXL(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameKanalXL");
    // The group box widens to SystemGroupBox's width when that is wider than 600; the sub-block
    // list gets what is left right of x 440 (width - 450).
    const int width = SystemGroupBox ? std::max(600, SystemGroupBox->width()) : 600;
    auto* g = MakeControl<QGroupBox>(this, "GrpBoxKanalXL", 0, 0, width, 300);
    MakeLangLabel(g, "LblKanalXLNr", 10, 22, 100, 501, "Number");
    MakeLineEdit(g, "EditKanalNr", 120, 20, 60, 4);
    MakeLangLabel(g, "LblKanalXLName", 10, 47, 100, 500, "Name");
    MakeLineEdit(g, "EditKanalName", 120, 45, 300, 40);
    MakeLangLabel(g, "LblKanalXLDimension", 10, 72, 100, 5157, "Unit");
    MakeLineEdit(g, "EditKanalDimension", 120, 70, 100, 10);
    QLabel* sample = MakeLangLabel(g, "LblSampleIntervall", 10, 102, 100, 5158, "Sample interval");
    CmbBoxSampleIntervall = MakeListBox(g, "CmbBoxSampleIntervall", 120, 100, 90);
    QLabel* store = MakeLangLabel(g, "LblStoreIntervall", 10, 127, 100, 5159, "Storage interval");
    CmbBoxStoreIntervall = MakeListBox(g, "CmbBoxStoreIntervall", 120, 125, 90);
    MakeLangLabel(g, "LblKanalXLSubFunctions", 440, 22, 150, 7356, "Functions");
    ListBoxKanalXLSubModules =
        MakeControl<QListWidget>(g, "ListBoxKanalXLSubModules", 440, 45, width - 450, 245);
    for (QComboBox* c : {CmbBoxSampleIntervall, CmbBoxStoreIntervall})
        c->setMaxVisibleItems(12);
    // All four start disabled; DispParams enables them for channels that have the intervals.
    SetEnabled({sample, CmbBoxSampleIntervall, store, CmbBoxStoreIntervall}, false);
    InitBlockPage(this, g);
    connect(CmbBoxSampleIntervall, &QComboBox::currentIndexChanged, this,
            [this] { CmbBoxSampleIntervallChange(); });
    connect(CmbBoxStoreIntervall, &QComboBox::currentIndexChanged, this,
            [this] { CmbBoxStoreIntervallChange(); });
    connect(ListBoxKanalXLSubModules, &QListWidget::itemDoubleClicked, this,
            [this] { ListBoxKanalXLSubModulesDblClick(); });
}

void TFrameKanalXL::CmbBoxSampleIntervallChange()
{
    // The lists are compared by index, so a storage line above the sample line is raised to it
    // before the storage rule runs.
    if (CmbBoxStoreIntervall->currentIndex() < CmbBoxSampleIntervall->currentIndex())
        CmbBoxStoreIntervall->setCurrentIndex(CmbBoxSampleIntervall->currentIndex());
    CmbBoxStoreIntervallChange();
}

void TFrameKanalXL::CmbBoxStoreIntervallChange()
{
    // Stepping the list back comes here again; the outer call finishes the walk.
    if (coupling_)
        return;
    coupling_ = true;
    if (CmbBoxStoreIntervall->currentIndex() < CmbBoxSampleIntervall->currentIndex())
        CmbBoxStoreIntervall->setCurrentIndex(CmbBoxSampleIntervall->currentIndex());
    const int32_t a = SelectedIntervalSeconds(CmbBoxSampleIntervall);
    int32_t b = SelectedIntervalSeconds(CmbBoxStoreIntervall);
    // Steps the storage line back until its seconds divide evenly by the sample seconds: were the
    // sample 60 s and the storage 90 s, 90 % 60 is 30, so the storage steps back and is checked
    // again. a != 0 keeps the modulo from dividing by zero, and index 0 ends the walk.
    while (b > a && a != 0 && b % a != 0 && CmbBoxStoreIntervall->currentIndex() > 0) {
        CmbBoxStoreIntervall->setCurrentIndex(CmbBoxStoreIntervall->currentIndex() - 1);
        b = SelectedIntervalSeconds(CmbBoxStoreIntervall);
    }
    coupling_ = false;
}

void TFrameKanalXL::ListBoxKanalXLSubModulesDblClick()
{
    auto* w = dynamic_cast<TKanalXLFunc*>(CurrentFuncObj);
    const int row = ListBoxKanalXLSubModules->currentRow();
    auto* main = dynamic_cast<TFrmLPBase*>(window());
    // The row must exist in PtrSubNodes, which DispParams used to fill the list line by line, so
    // row n stands for node n.
    if (!w || !main || row < 0 || row >= w->PtrSubNodes.size())
        return;
    // Only sets the main window's JumpToNewFuncTreeNode; no jump is made here.
    main->JumpToNewFuncTreeNode = w->PtrSubNodes[row];
}

// ---- the wrapper on this page ----

void TKanalXLFunc::DispParams()
{
    auto* f = PageOf<TFrameKanalXL>(*this);
    TKanalFunc* k = Kanal();
    if (!f || !k)
        return;
    // Paired with PageRestoreParamsChanged(false) at the end, around every write to the page.
    PageSaveParamsChanged();
    Nr = k->Nr;
    Name = k->Name;
    Dimension = k->Dimension;
    const auto edit = [f](const char* name) { return FindControl<QLineEdit>(f, name); };
    edit("EditKanalNr")->setText(FromAnsi(Nr));
    edit("EditKanalName")->setText(FromAnsi(Name));
    edit("EditKanalDimension")->setText(FromAnsi(Dimension));
    WalkChannel(CurrentFuncNode);
    f->ListBoxKanalXLSubModules->clear();
    for (TTreeNode* n : PtrSubNodes)
        f->ListBoxKanalXLSubModules->addItem(FromAnsi(n->Text()));
    FillIntervalList(f->CmbBoxSampleIntervall);
    FillIntervalList(f->CmbBoxStoreIntervall);
    SelectInterval(f->CmbBoxSampleIntervall, SampleIntervall);
    SelectInterval(f->CmbBoxStoreIntervall, StoreIntervall);
    // Storage is enabled only if sample is, so a channel without a sample interval also shows its
    // storage list disabled.
    const bool sample = SampleIntervall > 0 && PtrSampleIntervall;
    SetEnabled({f->CmbBoxSampleIntervall, FindControl<QLabel>(f, "LblSampleIntervall")}, sample);
    const bool store = StoreIntervall > 0 && PtrStoreIntervall && sample;
    SetEnabled({f->CmbBoxStoreIntervall, FindControl<QLabel>(f, "LblStoreIntervall")}, store);
    PageRestoreParamsChanged(false);
}

void TKanalXLFunc::ReDispParams()
{
    auto* f = PageOf<TFrameKanalXL>(*this);
    // For a quick redisplay NotHere() is called and nothing is read from the page.
    if (TreeQuickReDisp) {
        NotHere();
        return;
    }
    TKanalFunc* k = Kanal();
    if (!f || !k)
        return;
    auto* nr = FindControl<QLineEdit>(f, "EditKanalNr");
    auto* name = FindControl<QLineEdit>(f, "EditKanalName");
    // The number is cleaned to 4 characters, and "0000" becomes "0001", so number zero is never
    // stored; the edit shows the cleaned number.
    Nr = SanitizeStationID(ToAnsi(nr->text()), 4);
    if (Nr == "0000")
        Nr = "0001";
    nr->setText(FromAnsi(Nr));
    // Characters not allowed in file names are removed after trimming, and the edit shows the
    // result.
    Name = RemoveInvalidFileChars(ToAnsi(name->text()).trimmed());
    name->setText(FromAnsi(Name));
    Dimension = ToAnsi(FindControl<QLineEdit>(f, "EditKanalDimension")->text()).trimmed();
    SampleIntervall = SelectedIntervalSeconds(f->CmbBoxSampleIntervall);
    StoreIntervall = SelectedIntervalSeconds(f->CmbBoxStoreIntervall);
    // The wrapper's fields go to the channel before the caption is set, so k->Caption() already
    // uses the new number and name.
    k->Nr = Nr;
    k->Name = Name;
    k->Dimension = Dimension;
    SetCurrentCaption(k->Caption());
    WriteBackIntervals();
}
