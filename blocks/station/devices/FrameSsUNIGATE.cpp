/*
 * Builds the gateway input's page and moves its settings between that page and the block. The page
 * has an interface list, a first value with its data type, and value rows of value number,
 * terminal and data type kept in ValVKlArray, with the row-2 controls as the model. DispParams
 * resets the page to the model row and fills it from entry 0. Once the rows are complete, it adds
 * one copied row for each further entry with a non-zero value number. TakeMore reads back only
 * after that, skipping rows without a terminal. Terminal choices are kept apart, up to
 * HighestTerminal.
 */
#include "blocks/station/devices/FrameSsUNIGATE.h"

#include "app/MainHelpers.h"
#include "blocks/station/devices/SsUnigateFunc.h"
#include "blocks/station/ip/IPResolve.h"
#include "blocks/station/shared/IPListPage.h"
#include "common/ControlUtils.h"
#include "common/DeviceFamily.h"
#include "common/LangText.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/FuncTree.h"
#include "config/SystemFunc.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>

namespace {

// The uniqueness check considers terminals up to this index, even in a longer list.
constexpr int HighestTerminal = 255;

bool isKorvo500()
{
    return DeviceType28Flag && Subtype02801Flag;
}

QStringList terminalItems()
{
    // Item 0 "---" means no terminal, and item k is terminal k.
    QStringList items{"---"};
    for (const QByteArray& line : SplitTextLines(VirtualTerminalNameList()))
        items << FromAnsi(line);
    return items;
}

const QStringList& dataTypeItems()
{
    // Built once; the index (0 = float, 1 = word) is what is stored as the data type.
    static const QStringList items{"float (32Bit)", "word (16Bit)"};
    return items;
}

} // namespace

const TFrameClassInfo FrameSsUNIGATEClass = {"TFrameSsUNIGATE", &CreatePage<TFrameSsUNIGATE>};

TFrameSsUNIGATE::TFrameSsUNIGATE(QWidget* owner) : TValueRowsPage(owner)
{
    setObjectName("FrameSsUNIGATE");
    resize(600, 350);
    GrpBoxSsUNIGATE = MakeControl<QGroupBox>(this, "GrpBoxSsUNIGATE", 0, 0, 600, 350);
    QWidget* g = GrpBoxSsUNIGATE;
    MakeLangLabel(g, "LblInterface", 10, 22, 120, 6800, "Interface");
    CmbBoxInterface = MakeControl<QComboBox>(g, "CmbBoxInterface", 140, 20, 80, 22);
    // Decided when the page is built: with both flags set there is one port, and the list is
    // locked.
    CmbBoxInterface->addItems(isKorvo500() ? QStringList{"COM1"} : QStringList{"COM1", "COM2"});
    CmbBoxInterface->setEnabled(!isKorvo500());
    MakeLangLabel(g, "LblValNo1", 10, 52, 120, 5782, "Value no.");
    SpinEditValNo1 = MakeControl<QSpinBox>(g, "SpinEditValNo1", 140, 50, 60, 22);
    // The first value number ranges from 1 to 128.
    SpinEditValNo1->setRange(1, 128);
    MakeLangLabel(g, "LblValDataTyp1", 210, 52, 80, 7352, "Data type");
    CmbBoxValDataTyp1 = MakeControl<QComboBox>(g, "CmbBoxValDataTyp1", 290, 50, 120, 22);
    CmbBoxValDataTyp1->addItems(dataTypeItems());

    MakeLangLabel(g, "LblValNoX", 45, 86, 80, 5782, "Value no.");
    MakeLangLabel(g, "LblVKlX", 130, 86, 150, 5794, "Virtual Terminal ID");
    MakeLangLabel(g, "LblValDataTypX", 290, 86, 100, 7352, "Data type");
    BuildRowsArea(g, 84, "ScrollBoxValVKl", {10, 108, 430, 232}, 410);
    SpinEditValNo2 = MakeControl<QSpinBox>(RowsHost, "SpinEditValNo2", 35, 2, 60, 22);
    SpinEditValNo2->setRange(1, 128);
    SpinEditValNo2->setValue(2);
    CmbBoxVKlValNo2 = MakeControl<QComboBox>(RowsHost, "CmbBoxVKlValNo2", 120, 2, 80, 22);
    CmbBoxVKlValNo2->addItems(terminalItems());
    CmbBoxValDataTyp2 = MakeControl<QComboBox>(RowsHost, "CmbBoxValDataTyp2", 280, 2, 120, 22);
    CmbBoxValDataTyp2->addItems(dataTypeItems());
    ValVKlArray = {TUnigateRow{SpinEditValNo2, CmbBoxVKlValNo2, CmbBoxValDataTyp2}};

    // Translates and moves itself instead of using PlaceDevicePage, so the page and its box keep
    // their built width.
    LangTranslateForm(this);
    if (SystemGroupBox)
        move(SystemGroupBox->x(), SystemGroupBox->y());
    if (CurrentFuncNode && CurrentFuncNode->Data())
        GrpBoxSsUNIGATE->setTitle(FromAnsi(" " + CurrentFuncNode->Data()->TypText + " "));

    // The main window connects the page protocol for the named controls;
    // the terminal lists and the added rows report here.
    connect(CmbBoxVKlValNo2, &QComboBox::activated, this, [this] { CmbBoxVKlValNo2Change(CmbBoxVKlValNo2); });
    StartRowsTimer();
}

int TFrameSsUNIGATE::RowTerminal(const TUnigateRow& row)
{
    // A list with nothing selected (-1) counts as no terminal.
    return std::max(0, row.CmbBoxVKlValNo->currentIndex());
}

void TFrameSsUNIGATE::AddUnigateRow()
{
    const int i = int(ValVKlArray.size());
    const TUnigateRow row{CopyOf(SpinEditValNo2, i), CopyOf(CmbBoxVKlValNo2, i),
                          CopyOf(CmbBoxValDataTyp2, i)};
    // The added rows count the entries, not the gateway's values.
    row.SpinEditValNo->setRange(1, UnigateEntries);
    QComboBox* list = row.CmbBoxVKlValNo;
    connect(list, &QComboBox::activated, this, [this, list] { CmbBoxVKlValNo2Change(list); });
    ValVKlArray.append(row);
    // Stretches the host to cover i + 1 rows below the model row's top.
    FitRows(i + 1, SpinEditValNo2->y());
}

void TFrameSsUNIGATE::RemoveAddedRows()
{
    DropCopiedRows();
    ValVKlArray.resize(1);
}

void TFrameSsUNIGATE::ButPlusClick()
{
    if (ValVKlArray.size() >= UnigateEntries) {
        ButPlus->setEnabled(false);
        return;
    }
    // The new row's value number continues from the last one, e.g. 5 gives 6, capped at
    // UnigateEntries.
    const int previous = ValVKlArray.last().SpinEditValNo->value();
    AddUnigateRow();
    TUnigateRow& row = ValVKlArray.last();
    row.SpinEditValNo->setValue(std::min(previous + 1, UnigateEntries));
    // Starts at terminal 1, which the change handler then moves to a free one if it is taken.
    row.CmbBoxVKlValNo->setCurrentIndex(1);
    CmbBoxVKlValNo2Change(row.CmbBoxVKlValNo);
    if (ValVKlArray.size() >= UnigateEntries)
        ButPlus->setEnabled(false);
    row.SpinEditValNo->setFocus();
}

void TFrameSsUNIGATE::CmbBoxVKlValNo2Change(QObject* sender)
{
    PageAnyParameterChange(sender);
    QList<QComboBox*> lists;
    for (const TUnigateRow& row : ValVKlArray)
        lists << row.CmbBoxVKlValNo;
    // Acts only for a list belonging to one of the rows; anything else, including a sender that is
    // not a combo box, is only reported.
    auto* list = qobject_cast<QComboBox*>(sender);
    if (lists.contains(list))
        KeepTerminalFree(list, lists, std::min(HighestTerminal, list->count() - 1));
}

// ---- the gateway input on this page ----

void TSsUnigateFunc::DispParams()
{
    auto* f = PageOf<TFrameSsUNIGATE>(*this);
    // Without the page shown there is nothing to fill.
    if (!f)
        return;
    // Filling is bracketed by PageSaveParamsChanged and PageRestoreParamsChanged(true), which stay
    // paired because the only early return comes before this point.
    PageSaveParamsChanged();
    // The interface number is 1-based; with both flags set the single COM1 item is always chosen.
    SelectListItem(f->CmbBoxInterface, isKorvo500() ? 0 : InterfaceInstanzNr - 1);
    ShowSpinValue(f->SpinEditValNo1, ValueNr1);
    SelectListItem(f->CmbBoxValDataTyp1, ValDataTyp1);
    f->SpinEditValNo2->setValue(ValueNrX[0]);
    SelectListItem(f->CmbBoxVKlValNo2, VKlemmeNrX[0]);
    SelectListItem(f->CmbBoxValDataTyp2, ValDataTypX[0]);
    f->RemoveAddedRows();
    if (f->RowsComplete()) {
        const TValueRowsPage::BusyCursor busy;
        // Repainting is paused while many rows are added, then switched back on and done once.
        f->setUpdatesEnabled(false);
        // Stops at the first value number 0 or at UnigateEntries, whichever comes first.
        for (int i = 1; i < UnigateEntries && ValueNrX[size_t(i)] != 0; ++i) {
            f->AddUnigateRow();
            const TUnigateRow& row = f->ValVKlArray.last();
            row.SpinEditValNo->setValue(ValueNrX[size_t(i)]);
            SelectListItem(row.CmbBoxVKlValNo, VKlemmeNrX[size_t(i)]);
            SelectListItem(row.CmbBoxValDataTyp, ValDataTypX[size_t(i)]);
        }
        f->ButPlus->setEnabled(f->ValVKlArray.size() < UnigateEntries);
        f->setUpdatesEnabled(true);
        f->update();
    }
    PageRestoreParamsChanged(true);
}

void TSsUnigateFunc::TakeMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameSsUNIGATE&>(page);
    // Until the rows are built the page holds not all entries.
    if (!f.RowsComplete())
        return;
    // The stored interface is passed as the fallback and kept 1-based.
    InterfaceInstanzNr = SelectedListItem(f.CmbBoxInterface, InterfaceInstanzNr - 1) + 1;
    ValueNr1 = ShownSpinValue(f.SpinEditValNo1, ValueNr1);
    ValDataTyp1 = SelectedListItem(f.CmbBoxValDataTyp1, ValDataTyp1);
    // Refilled without gaps: rows without a terminal are skipped, and the rest close up from entry
    // 0.
    ClearEntries();
    size_t k = 0;
    for (const TUnigateRow& row : f.ValVKlArray) {
        const int terminal = TFrameSsUNIGATE::RowTerminal(row);
        if (terminal == 0 || k >= size_t(UnigateEntries))
            continue;
        ValueNrX[k] = row.SpinEditValNo->value();
        VKlemmeNrX[k] = terminal;
        // A data-type list with nothing selected is stored as 0.
        ValDataTypX[k] = std::max(0, row.CmbBoxValDataTyp->currentIndex());
        ++k;
    }
}

void TSsUnigateFunc::SetCaption()
{
    TSensorFunc::ReDispParams();
    SetSelectedNodeCaption(this, Caption());
}
