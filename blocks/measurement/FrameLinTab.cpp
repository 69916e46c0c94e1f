#include "blocks/measurement/FrameLinTab.h"

#include "blocks/measurement/LinTabelleFunc.h"
#include "blocks/measurement/SensorPage.h"
#include "blocks/measurement/TableGrid.h"
#include "common/LangText.h"
#include "common/Win1252.h"
#include "config/FuncTree.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

TFuncFrame* createFrameLinTab(QWidget* owner)
{
    return new TFrameLinTab(owner);
}

} // namespace

const TFrameClassInfo FrameLinTabClass = {"TFrameLinTab", &createFrameLinTab};

TFrameLinTab::TFrameLinTab(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameLinTab");
    GrpBoxLinTabelle = MakeControl<QGroupBox>(this, "GrpBoxLinTabelle", 0, 0, 600, 290);
    Table = new TTableGrid(GrpBoxLinTabelle, "StrGridLinTab", TTablePage::LinTab, QRect(10, 20, 330, 260),
                           149, 141, QPoint(350, 20), QPoint(350, 50));
    ButLinTabLoad = MakeControl<QPushButton>(GrpBoxLinTabelle, "ButLinTabLoad", 390, 20, 120, 25);
    ButLinTabLoad->setText("Load");
    SetLangTag(ButLinTabLoad, 390);
    ChkBoxLinTabNoExtrapolation = MakeLangCheckBox(GrpBoxLinTabelle, "ChkBoxLinTabNoExtrapolation", 390, 60,
                                                   200, 5917, "No extrapolation");
    LblLinTabLoadQuintel2XML = MakeLangLabel(GrpBoxLinTabelle, "LblLinTabLoadQuintel2XML", 366, 100, 230,
                                             5827, "Load new table  W -> k*A");
    ButLinTabLoadQuintel2XML =
        MakeControl<QPushButton>(GrpBoxLinTabelle, "ButLinTabLoadQuintel2XML", 366, 122, 150, 25);
    ButLinTabLoadQuintel2XML->setText("Quintel2  (.XML)");
    InitBlockPage(this, GrpBoxLinTabelle);
    InitTableImportDir(TTablePage::LinTab);
    Table->SetHeaders(FromAnsi(LinTabHeader(0)), FromAnsi(LinTabHeader(1)));
    connect(ButLinTabLoad, &QPushButton::clicked, Table, &TTableGrid::ImportText);
    connect(ButLinTabLoadQuintel2XML, &QPushButton::clicked, Table, &TTableGrid::ImportXml);
}

// ---- the linearisation table on this page ----

void TLinTabelleFunc::DispParams()
{
    auto* f = PageOf<TFrameLinTab>(*this);
    if (!f)
        return;
    PageSaveParamsChanged();
    ShowFlag(f->ChkBoxLinTabNoExtrapolation, NoExtrapolation);
    TTableCells cells = f->Table->Cells();
    TableToCells(InArry, OutArry, cells);
    f->Table->SetCells(cells);
    PageRestoreParamsChanged(false);
}

void TLinTabelleFunc::ReDispParams()
{
    // The node keeps the caption it was given when the block was made.
    auto* f = PageOf<TFrameLinTab>(*this);
    if (TreeQuickReDisp || !f)
        return;
    f->Table->Commit();
    NoExtrapolation = ShownFlag(f->ChkBoxLinTabNoExtrapolation, NoExtrapolation);
    TableFromCells(f->Table->Cells(), InArry, OutArry);
}
