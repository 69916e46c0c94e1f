/*
 * Builds the discharge page. It has lists for the water-level sensor, the flow-velocity sensor and
 * the Q terminal, a no-extrapolation box, two import buttons, and a table grid for the W -> k*A
 * table. The block's ShowMore and TakeMore, defined here, move the water-level sensor and the
 * WArry/AArry rows between the block and the page. The grid does the imports itself, because each
 * button is wired straight to an import slot on it.
 */
#include "blocks/measurement/FrameDravexQCalc.h"

#include "blocks/measurement/DravexQCalcFunc.h"
#include "blocks/measurement/IntervalScheme.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SensorPage.h"
#include "blocks/measurement/TableGrid.h"
#include "common/Win1252.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

const TFrameClassInfo FrameDravexQCalcClass = {"TFrameDravexQCalc", &NewPage<TFrameDravexQCalc>};

TFrameDravexQCalc::TFrameDravexQCalc(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameDravexQCalc");
    auto* g = MakeControl<QGroupBox>(this, "GrpBoxDravexQCalc", 0, 0, 600, 290);
    MakeLangLabel(g, "LblDravexQCalcVirtSsNrTextFor", 170, 20, 100, 5792, "Virtual Sensor")
        ->setAlignment(Qt::AlignCenter);
    MakeLangLabel(g, "LblDravexQCalcVirtSsPegel", 10, 47, 150, 5163, "Water level");
    QComboBox* pegel = MakeListBox(g, "CmbBoxDravexQCalcVirtSsPegel", 170, 45, 100);
    MakeLangLabel(g, "LblDravexQCalcVirtSsFLowV", 10, 72, 150, 5820, "Flow velocity");
    QComboBox* flowV = MakeListBox(g, "CmbBoxDravexQCalcVirtSsFlowV", 170, 70, 100);
    MakeLangLabel(g, "LblDravexQCalcVirtKlemmeNrQ", 10, 97, 150, 5826, "Virtual Terminal ID of Q");
    QComboBox* q = MakeListBox(g, "CmbBoxDravexQCalcVirtKlemmeNrQ", 170, 95, 100);
    MakeLangCheckBox(g, "ChkBoxDravexQCalcNoExtrapolation", 10, 130, 260, 5917, "No extrapolation");
    MakeLangLabel(g, "LblDravexQCalcLoadNewWkATab", 10, 170, 260, 5827, "Load new table  W -> k*A");
    auto* loadXml = MakeControl<QPushButton>(g, "ButDravexQCalcLoadNewWkATabXML", 10, 195, 125, 25);
    loadXml->setText("Quintel2  (.XML)");
    auto* loadDb = MakeControl<QPushButton>(g, "ButDravexQCalcLoadNewWkATabDB", 145, 195, 125, 25);
    loadDb->setText("Quintel  (.DB)");
    // The grid sits to the right of the import buttons. The two points place its plus and minus
    // buttons just right of it, at x 565, one above the other.
    Table = new TTableGrid(g, "StrGridDravexQCalcWkATab", TTablePage::DravexQCalc, QRect(290, 20, 270, 260),
                           128, 121, QPoint(565, 20), QPoint(565, 50));
    InitBlockPage(this, g);
    // The water level is filled without "---", so a level sensor always has to be picked. The
    // flow-velocity and Q lists may be left unset.
    FillVirtualList(pegel, false);
    FillVirtualList(flowV, true);
    FillVirtualList(q, true);
    // Headers are set after InitBlockPage, once the grid exists on the initialised page.
    Table->SetHeaders(FromAnsi(DravexQCalcHeader(0)), FromAnsi(DravexQCalcHeader(1)));
    connect(loadXml, &QPushButton::clicked, Table, &TTableGrid::ImportXml);
    connect(loadDb, &QPushButton::clicked, Table, &TTableGrid::ImportParadox);
    // The key F searches the tree for the chosen sensor or terminal.
    AttachVirtSensorSearch(pegel);
    AttachVirtSensorSearch(flowV);
    AttachVirtTerminalSearch(q);
}

// ---- the discharge block on this page ----

void TDravexQCalcFunc::ShowMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameDravexQCalc&>(page);
    // Of the three lists, only the water level is shown from the block here.
    ShowVirtualSensor(&f, "CmbBoxDravexQCalcVirtSsPegel", VirtSsNrPegel);
    // The table rows come from the two arrays, one W/A pair per row.
    f.Table->ShowRows(WArry, AArry);
}

void TDravexQCalcFunc::TakeMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameDravexQCalc&>(page);
    // The current sensor number goes in along with the list name, and the result replaces it.
    VirtSsNrPegel = ShownVirtualSensor(&f, "CmbBoxDravexQCalcVirtSsPegel", VirtSsNrPegel);
    // The rows are written back into WArry and AArry.
    f.Table->TakeRows(WArry, AArry);
}
