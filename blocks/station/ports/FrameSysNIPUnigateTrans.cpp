/*
 * Builds the settings page of the gateway transmission block and moves values between the block
 * and the page. The constructor lays out an interface combo, a cycle combo, a start-offset time
 * picker and a checkable channel list with buttons to tick all and to move rows; each button
 * handler edits the list, then reports a change through PageAnyParameterChange.
 * TSysNIPUnigateTransFunc::ShowMore fills the controls from the block's fields, and TakeMore reads
 * them back and refills the channel list. Both cast the page they get to this frame type, so they
 * must be handed this page.
 */
#include "blocks/station/ports/FrameSysNIPUnigateTrans.h"

#include "blocks/station/shared/CycleList.h"
#include "blocks/station/shared/IPListPage.h"
#include "blocks/station/shared/TransmissionLists.h"
#include "common/ControlUtils.h"
#include "common/LangText.h"
#include "common/StrUtils.h"
#include "config/StationServices.h"

#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>

// Pairs the class name with NewStationPage for this frame type as its creator.
const TFrameClassInfo FrameSysNIPUnigateTransClass = {"TFrameSysNIPUnigateTrans",
                                                      &NewStationPage<TFrameSysNIPUnigateTrans>};

TFrameSysNIPUnigateTrans::TFrameSysNIPUnigateTrans(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameSysNIPUnigateTrans");
    QWidget* g = MakeTransmissionGroupBox(this, "GrpBoxSysNIPUnigateTrans", 600, 255);
    MakeLangLabel(g, "LblInterface", 10, 22, 200, 6800, "Interface");
    CmbBoxInterface = MakeItemCombo(g, "CmbBoxInterface", 220, 20, 80, UnigateInterfaceItems());
    MakeLangLabel(g, "LblDataCycle", 10, 50, 200, 5564, "Cycle Standard");
    // Created without items; ShowMore fills it through SysKomFillCycleList.
    CmbBoxDataCycle = MakeItemCombo(g, "CmbBoxDataCycle", 220, 48, 80);
    MakeLangLabel(g, "LblDataCycleOffset", 10, 78, 200, 6059, "Transmission start time offset");
    DTPickerDataCycleOffset = MakeTimeOfDayPicker(g, "DTPickerDataCycleOffset", 220, 76);
    MakeLangLabel(g, "LblDataChanToSend", 10, 106, 200, 6062, "Channel(s) transmitted");
    ChkLstBoxDataChanToSend = MakeControl<QListWidget>(g, "ChkLstBoxDataChanToSend", 220, 104, 250, 140);
    ButDataChanToSendAll = MakeLangButton(g, "ButDataChanToSendAll", 480, 104, 110, 6054, "All channels");
    BitBtnDataChanSortUp =
        MakeLangButton(g, "BitBtnDataChanSortUp", 480, 150, 30, 0, QStringLiteral("\u25B2"));
    BitBtnDataChanSortDown =
        MakeLangButton(g, "BitBtnDataChanSortDown", 480, 180, 30, 0, QStringLiteral("\u25BC"));

    // Translation runs first. The interface combo is then enabled only with more than one item and
    // fewer than two gateway transmission names: with 2 items and one name line it is enabled,
    // with two name lines it is disabled.
    LangTranslateForm(this);
    // One interface only on the Korvo 500; with a second gateway
    // transmission the interfaces are taken.
    CmbBoxInterface->setEnabled(CmbBoxInterface->count() > 1 &&
                                SplitTextLines(GetUnigateTransNames()).size() < 2);

    // The main window connects the page protocol when it shows the page.
    connect(ButDataChanToSendAll, &QPushButton::clicked, this, [this] { ButDataChanToSendAllClick(); });
    connect(BitBtnDataChanSortUp, &QPushButton::clicked, this, [this] { BitBtnDataChanSortUpClick(); });
    connect(BitBtnDataChanSortDown, &QPushButton::clicked, this, [this] { BitBtnDataChanSortDownClick(); });
    // itemChanged also fires when a channel is ticked, so each tick counts as a change.
    connect(ChkLstBoxDataChanToSend, &QListWidget::itemChanged, this,
            [this] { PageAnyParameterChange(ChkLstBoxDataChanToSend); });
}

void TFrameSysNIPUnigateTrans::ButDataChanToSendAllClick()
{
    CheckAllListItems(ChkLstBoxDataChanToSend);
    PageAnyParameterChange(ButDataChanToSendAll);
}

void TFrameSysNIPUnigateTrans::BitBtnDataChanSortUpClick()
{
    // The change is reported only when the row actually moved, so pressing up on the top row marks
    // nothing.
    if (MoveSelectedListRow(ChkLstBoxDataChanToSend, -1))
        PageAnyParameterChange(BitBtnDataChanSortUp);
}

void TFrameSysNIPUnigateTrans::BitBtnDataChanSortDownClick()
{
    if (MoveSelectedListRow(ChkLstBoxDataChanToSend, 1))
        PageAnyParameterChange(BitBtnDataChanSortDown);
}

// ---- the gateway transmission block on this page ----

void TSysNIPUnigateTransFunc::ShowMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameSysNIPUnigateTrans&>(page);
    const int items = f.CmbBoxInterface->count();
    // The stored interface is 1-based. A value from 1 to the item count selects index value - 1,
    // any other value selects index 0: 2 with 3 items gives index 1, and 0 or 5 gives index 0.
    f.CmbBoxInterface->setCurrentIndex(
        IPInterfaceInstanz >= 1 && IPInterfaceInstanz <= items ? IPInterfaceInstanz - 1 : 0);
    // Records the shown state, so TakeMore can ask ChangedSinceShown whether another interface was
    // picked.
    MarkShown({f.CmbBoxInterface});
    SysKomFillCycleList(DataCycle, f.CmbBoxDataCycle, UnigateDefaultCycle, 0, SysKomCycleTable);
    ShowTimeOfDay(f.DTPickerDataCycleOffset, DataCycleOffset);
    FillOrderedChannelList(f.ChkLstBoxDataChanToSend, DataChanToSend);
}

void TSysNIPUnigateTransFunc::TakeMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameSysNIPUnigateTrans&>(page);
    // An interface the list lacks stays until another is picked; with one
    // interface only (the Korvo 500) that one is the gateway's.
    const bool single = f.CmbBoxInterface->count() == 1;
    // Writes back only with a selection and either a single interface or a new pick. A stored
    // value outside the list is shown as index 0 but is not replaced just by opening and closing
    // the page.
    if (f.CmbBoxInterface->currentIndex() >= 0 && (single || ChangedSinceShown(f.CmbBoxInterface)))
        IPInterfaceInstanz = f.CmbBoxInterface->currentIndex() + 1;
    SysKomTakeTableValue(f.CmbBoxDataCycle, SysKomCycleTable, DataCycle);
    DataCycleOffset = ShownTimeOfDay(f.DTPickerDataCycleOffset, DataCycleOffset);
    TakeCheckedChannelNumbers(f.ChkLstBoxDataChanToSend, DataChanToSend);
    // Ticked channels move to the top.
    FillOrderedChannelList(f.ChkLstBoxDataChanToSend, DataChanToSend);
}
