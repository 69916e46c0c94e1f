#include "blocks/measurement/FrameDravexQCalc.h"

#include "blocks/measurement/DravexQCalcFunc.h"
#include "blocks/measurement/SensorBlockRules.h"
#include "blocks/measurement/SensorPage.h"
#include "blocks/measurement/TableGrid.h"
#include "common/Win1252.h"
#include "config/FuncTree.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

TFuncFrame* createFrameDravexQCalc(QWidget* owner)
{
    return new TFrameDravexQCalc(owner);
}

} // namespace

const TFrameClassInfo FrameDravexQCalcClass = {"TFrameDravexQCalc", &createFrameDravexQCalc};

TFrameDravexQCalc::TFrameDravexQCalc(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameDravexQCalc");
    QGroupBox* g = GrpBoxDravexQCalc = MakeControl<QGroupBox>(this, "GrpBoxDravexQCalc", 0, 0, 600, 290);
    LblDravexQCalcVirtSsNrTextFor =
        MakeLangLabel(g, "LblDravexQCalcVirtSsNrTextFor", 170, 20, 100, 5792, "Virtual Sensor");
    LblDravexQCalcVirtSsNrTextFor->setAlignment(Qt::AlignCenter);
    LblDravexQCalcVirtSsPegel =
        MakeLangLabel(g, "LblDravexQCalcVirtSsPegel", 10, 47, 150, 5163, "Water level");
    CmbBoxDravexQCalcVirtSsPegel = MakeListBox(g, "CmbBoxDravexQCalcVirtSsPegel", 170, 45, 100);
    LblDravexQCalcVirtSsFLowV =
        MakeLangLabel(g, "LblDravexQCalcVirtSsFLowV", 10, 72, 150, 5820, "Flow velocity");
    CmbBoxDravexQCalcVirtSsFlowV = MakeListBox(g, "CmbBoxDravexQCalcVirtSsFlowV", 170, 70, 100);
    LblDravexQCalcVirtKlemmeNrQ =
        MakeLangLabel(g, "LblDravexQCalcVirtKlemmeNrQ", 10, 97, 150, 5826, "Virtual Terminal ID of Q");
    CmbBoxDravexQCalcVirtKlemmeNrQ = MakeListBox(g, "CmbBoxDravexQCalcVirtKlemmeNrQ", 170, 95, 100);
    ChkBoxDravexQCalcNoExtrapolation =
        MakeLangCheckBox(g, "ChkBoxDravexQCalcNoExtrapolation", 10, 130, 260, 5917, "No extrapolation");
    LblDravexQCalcLoadNewWkATab =
        MakeLangLabel(g, "LblDravexQCalcLoadNewWkATab", 10, 170, 260, 5827, "Load new table  W -> k*A");
    ButDravexQCalcLoadNewWkATabXML =
        MakeControl<QPushButton>(g, "ButDravexQCalcLoadNewWkATabXML", 10, 195, 125, 25);
    ButDravexQCalcLoadNewWkATabXML->setText("Quintel2  (.XML)");
    ButDravexQCalcLoadNewWkATabDB =
        MakeControl<QPushButton>(g, "ButDravexQCalcLoadNewWkATabDB", 145, 195, 125, 25);
    ButDravexQCalcLoadNewWkATabDB->setText("Quintel  (.DB)");
    Table = new TTableGrid(g, "StrGridDravexQCalcWkATab", TTablePage::DravexQCalc, QRect(290, 20, 270, 260),
                           128, 121, QPoint(565, 20), QPoint(565, 50));
    InitBlockPage(this, g);
    InitTableImportDir(TTablePage::DravexQCalc);
    FillVirtualList(CmbBoxDravexQCalcVirtSsPegel, false);
    FillVirtualList(CmbBoxDravexQCalcVirtSsFlowV, true);
    FillVirtualList(CmbBoxDravexQCalcVirtKlemmeNrQ, true);
    Table->SetHeaders(FromAnsi(DravexQCalcHeader(0)), FromAnsi(DravexQCalcHeader(1)));
    connect(ButDravexQCalcLoadNewWkATabXML, &QPushButton::clicked, Table, &TTableGrid::ImportXml);
    connect(ButDravexQCalcLoadNewWkATabDB, &QPushButton::clicked, Table, &TTableGrid::ImportParadox);
    // The key F searches the tree for the chosen sensor or terminal.
    AttachVirtSensorSearch(CmbBoxDravexQCalcVirtSsPegel);
    AttachVirtSensorSearch(CmbBoxDravexQCalcVirtSsFlowV);
    AttachVirtTerminalSearch(CmbBoxDravexQCalcVirtKlemmeNrQ);
}

// ---- the discharge block on this page ----

void TDravexQCalcFunc::DispParams()
{
    auto* f = PageOf<TFrameDravexQCalc>(*this);
    if (!f)
        return;
    PageSaveParamsChanged();
    SelectListItem(f->CmbBoxDravexQCalcVirtSsPegel, VirtualListIndex(VirtSsNrPegel, false));
    SelectListItem(f->CmbBoxDravexQCalcVirtSsFlowV, VirtualListIndex(VirtSsNrFlowV, true));
    SelectListItem(f->CmbBoxDravexQCalcVirtKlemmeNrQ, VirtualListIndex(VirtKlemmeNrQ, true));
    ShowFlag(f->ChkBoxDravexQCalcNoExtrapolation, NoExtrapolation);
    TTableCells cells = f->Table->Cells();
    TableToCells(WArry, AArry, cells);
    f->Table->SetCells(cells);
    PageRestoreParamsChanged(false);
}

void TDravexQCalcFunc::ReDispParams()
{
    auto* f = PageOf<TFrameDravexQCalc>(*this);
    if (TreeQuickReDisp || !f) {
        SetCaption();
        return;
    }
    f->Table->Commit();
    auto selected = [](const QComboBox* c, int32_t n, bool withNone) {
        return VirtualFromListIndex(SelectedListItem(c, VirtualListIndex(n, withNone)), withNone);
    };
    VirtSsNrPegel = selected(f->CmbBoxDravexQCalcVirtSsPegel, VirtSsNrPegel, false);
    VirtSsNrFlowV = selected(f->CmbBoxDravexQCalcVirtSsFlowV, VirtSsNrFlowV, true);
    VirtKlemmeNrQ = selected(f->CmbBoxDravexQCalcVirtKlemmeNrQ, VirtKlemmeNrQ, true);
    SetCaption();
    NoExtrapolation = ShownFlag(f->ChkBoxDravexQCalcNoExtrapolation, NoExtrapolation);
    TableFromCells(f->Table->Cells(), WArry, AArry);
}
