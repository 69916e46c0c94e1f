/*
 * Builds the linearisation table page: a TTableGrid for input/output pairs, a Load button and a
 * Quintel2 XML button, and a no-extrapolation check box. Both buttons are wired straight to the
 * grid's ImportText and ImportXml slots, so the page itself does no importing. ShowMore hands
 * InArry and OutArry to the grid and TakeMore reads the grid's rows back into them.
 */
#include "blocks/measurement/FrameLinTab.h"

#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/LinTabelleFunc.h"
#include "blocks/measurement/SensorPage.h"
#include "blocks/measurement/TableGrid.h"
#include "common/LangText.h"
#include "common/Win1252.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

const TFrameClassInfo FrameLinTabClass = {"TFrameLinTab", &NewPage<TFrameLinTab>};

TFrameLinTab::TFrameLinTab(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameLinTab");
    auto* g = MakeControl<QGroupBox>(this, "GrpBoxLinTabelle", 0, 0, 600, 290);
    Table = new TTableGrid(g, "StrGridLinTab", TTablePage::LinTab, QRect(10, 20, 330, 260), 149, 141,
                           QPoint(350, 20), QPoint(350, 50));
    auto* load = MakeControl<QPushButton>(g, "ButLinTabLoad", 390, 20, 120, 25);
    load->setText("Load");
    SetLangTag(load, 390);
    MakeLangCheckBox(g, "ChkBoxLinTabNoExtrapolation", 390, 60, 200, 5917, "No extrapolation");
    MakeLangLabel(g, "LblLinTabLoadQuintel2XML", 366, 100, 230, 5827, "Load new table  W -> k*A");
    auto* loadXml = MakeControl<QPushButton>(g, "ButLinTabLoadQuintel2XML", 366, 122, 150, 25);
    loadXml->setText("Quintel2  (.XML)");
    InitBlockPage(this, g);
    Table->SetHeaders(FromAnsi(LinTabHeader(0)), FromAnsi(LinTabHeader(1)));
    // The grid is the receiver, so each import runs in the grid and changes its rows, not the
    // block's arrays.
    connect(load, &QPushButton::clicked, Table, &TTableGrid::ImportText);
    connect(loadXml, &QPushButton::clicked, Table, &TTableGrid::ImportXml);
}

// ---- the linearisation table on this page ----

void TLinTabelleFunc::ShowMore(TFuncFrame& page)
{
    // The cast relies on the page being a TFrameLinTab.
    static_cast<TFrameLinTab&>(page).Table->ShowRows(InArry, OutArry);
}

// The node keeps the caption it was given when the block was made.
void TLinTabelleFunc::TakeMore(TFuncFrame& page)
{
    // Rows go back into the same two arrays ShowMore gave the grid.
    static_cast<TFrameLinTab&>(page).Table->TakeRows(InArry, OutArry);
}
