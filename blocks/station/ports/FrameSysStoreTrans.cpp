/*
 * Builds the settings page of the storage transmission block and moves values between the page and
 * TSysStorageTransFunc. The page has four tabs: general, data transmission, custom-built code and
 * the ZAV-ML options. The data-format combo decides what is visible: CmbBoxDataFormatChange shows
 * or hides the info-data box, the two channel lists, the compression controls and the custom and
 * ZAV-ML tabs. ShowMore gives the page the block pointer and the old index, fills the controls,
 * and last calls CmbBoxDataFormatChange with a null sender, so the visibility fits the stored
 * format and no change is reported. TakeMore reads the controls back and renews the old name and
 * index, so the next take compares against what was just stored.
 */
#include "blocks/station/ports/FrameSysStoreTrans.h"

#include "blocks/station/ip/SystemIPTFunc.h"
#include "blocks/station/shared/CycleList.h"
#include "blocks/station/shared/IPListPage.h"
#include "blocks/station/shared/TransmissionLists.h"
#include "common/ControlUtils.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/StationServices.h"
#include "config/SystemFunc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>

namespace {

// Help context that PageSetHelpCtx receives on every tab switch.
constexpr int HelpCtxStoreTrans = 241;

} // namespace

const TFrameClassInfo FrameSysStoreTransClass = {"TFrameSysStoreTrans", &NewStationPage<TFrameSysStoreTrans>};

TFrameSysStoreTrans::TFrameSysStoreTrans(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameSysStoreTrans");
    auto* grp = MakeTransmissionGroupBox(this, "GrpBoxSysStoreTrans", 600, 350);
    PageControlSysStoreTrans = MakeControl<QTabWidget>(grp, "PageControlSysStoreTrans", 8, 20, 584, 322);

    // General
    TabSheetSTGeneral = MakeTabSheet(PageControlSysStoreTrans, "TabSheetSTGeneral", 362, LangText(362));
    QWidget* g = TabSheetSTGeneral;
    MakeLangLabel(g, "LblSTName", 10, 12, 240, 500, "Name");
    EditSTName = MakeLineEdit(g, "EditSTName", 260, 10, 300, 40);
    MakeLangLabel(g, "LblSTIndexNr", 10, 42, 240, 2031, "Index");
    // Indexes 1 to 8, the same upper bound that IPListIndexRule and TakeIPListIndex use.
    SpinEditSTIndexNr = MakeRangeSpin(g, "SpinEditSTIndexNr", 260, 40, 1, 8);
    // Stepped only, never typed into.
    if (auto* e = SpinEditSTIndexNr->findChild<QLineEdit*>())
        e->setReadOnly(true);
    MakeLangLabel(g, "LblSTStorageTyp", 10, 72, 240, 7382, "Storage type");
    // No member holds this combo, and TakeMore reads nothing from it.
    MakeItemCombo(g, "CmbBoxSTStorageTyp", 260, 70, 160, StorageTypeItems())->setEnabled(false);
    MakeLangLabel(g, "LblSTStorageDepth", 10, 102, 240, 7381, "Storage depth  [d]  ( 0 = full depth )");
    MakeRangeSpin(g, "SpinEditSTStorageDepth", 260, 100, 0, 365);

    // Data transmission
    QWidget* d = MakeTabSheet(PageControlSysStoreTrans, "TabSheetSTData", 6050, "Data transmission");
    MakeLangLabel(d, "LblDataCycle", 10, 12, 280, 5564, "Cycle Standard");
    CmbBoxDataCycle = MakeItemCombo(d, "CmbBoxDataCycle", 295, 10, 80);
    MakeLangLabel(d, "LblDataCycleOffset", 10, 40, 280, 6059, "Transmission start time offset");
    DTPickerDataCycleOffset = MakeTimeOfDayPicker(d, "DTPickerDataCycleOffset", 295, 38);
    MakeLangLabel(d, "LblDataFormat", 10, 68, 280, 6723, "Data format");
    CmbBoxDataFormat = MakeItemCombo(d, "CmbBoxDataFormat", 295, 66, 140);
    // The compression stands beside the cycle lists, where the rows have room.
    LblDataCompression = MakeLangLabel(d, "LblDataCompression", 385, 12, 100, 6872, "Compression");
    // Index 0 means no compression and index 1 means GZIP.
    CmbBoxDataCompression = MakeItemCombo(d, "CmbBoxDataCompression", 487, 10, 80, {" -----", "GZIP"});
    ChkBoxDataInfodata =
        MakeLangCheckBox(d, "ChkBoxDataInfodata", 10, 94, 300, 6067, "Transmit INFO data (Observer, ...)");
    LblDataChanToSend = MakeLangLabel(d, "LblDataChanToSend", 10, 120, 200, 6062, "Channel(s) transmitted");
    ChkLstBoxDataChanToSend = MakeControl<QListWidget>(d, "ChkLstBoxDataChanToSend", 10, 140, 330, 145);
    // Both channel lists sit at the same place; CmbBoxDataFormatChange never shows both at once.
    ChkLstBoxDataChanToSendZMLxchID =
        MakeControl<QListWidget>(d, "ChkLstBoxDataChanToSendZMLxchID", 10, 140, 330, 145);
    ButDataChanToSendAll = MakeLangButton(d, "ButDataChanToSendAll", 350, 140, 120, 6054, "All channels");

    // Custom-built
    TabSheetSTDataCustom =
        AddPageTab(PageControlSysStoreTrans, "TabSheetSTDataCustom", LangText(6050) + " 2");
    auto* load = MakeLangButton(TabSheetSTDataCustom, "ButDataCustomLoad", 10, 10, 220, 6724,
                                "Load custom-built code file");
    MemoSTDataCustom =
        MakeControl<QPlainTextEdit>(TabSheetSTDataCustom, "MemoSTDataCustom", 10, 40, 560, 250);
    MemoSTDataCustom->setLineWrapMode(QPlainTextEdit::NoWrap);

    // ZAV-ML
    TabSheetSTDataXML = MakeTabSheet(PageControlSysStoreTrans, "TabSheetSTDataXML", 6873, "ZAV-ML format");
    QWidget* x = TabSheetSTDataXML;
    auto* grpStation = MakeControl<QGroupBox>(x, "GrpBoxDataXMLStation", 8, 10, 276, 80);
    grpStation->setTitle("Station");
    SetLangTag(grpStation, 131);
    MakeLangCheckBox(grpStation, "ChkBoxDataXMLStationStatusInfo", 8, 20, 260, 6880, "Status infos");
    MakeLangCheckBox(grpStation, "ChkBoxDataXMLStationEvErrors", 8, 45, 260, 6885, "Event log messages");
    auto* grpChan = MakeControl<QGroupBox>(x, "GrpBoxDataXMLChan", 292, 10, 276, 80);
    grpChan->setTitle("Channel");
    SetLangTag(grpChan, 5721);
    MakeLangCheckBox(grpChan, "ChkBoxDataXMLChanEvErrors", 8, 20, 260, 6885, "Event log messages");

    LangTranslateForm(this);
    // The custom tab's caption is composed, after the translation.
    PageControlSysStoreTrans->setTabText(PageControlSysStoreTrans->indexOf(TabSheetSTDataCustom),
                                         LangText(6050) + " 2");
    // Taking the leading StorageFormatCount entries keeps each format at its position in the IPT
    // list, so a combo index can be compared directly with the IPTFormat constants.
    CmbBoxDataFormat->addItems(IPTDataFormatItems().mid(0, StorageFormatCount));

    PageControlSysStoreTrans->setCurrentWidget(TabSheetSTGeneral);
    // currentChanged reports only the new tab, so shownTab_ holds the tab being left; it is set
    // here so the first switch already has one.
    shownTab_ = TabSheetSTGeneral;

    // The main window connects the page protocol when it shows the page.
    connect(EditSTName, &QLineEdit::editingFinished, this, [this] { PageGrpBoxExit(EditSTName); });
    connect(SpinEditSTIndexNr, &QSpinBox::valueChanged, this, [this] {
        // The rule gets the spin, the last accepted index, the shown block's old index (0 before
        // any block is shown), the list of used transmission indexes and the upper bound 8.
        IPListIndexRule(SpinEditSTIndexNr, IndexNrOld2, Block ? Block->IndexNrOld : 0, IPTransmissionIndexNrs,
                        8);
    });
    // activated fires only on a user pick, so the handler always gets a non-null sender from here.
    connect(CmbBoxDataFormat, &QComboBox::activated, this,
            [this] { CmbBoxDataFormatChange(CmbBoxDataFormat); });
    connect(ButDataChanToSendAll, &QPushButton::clicked, this, [this] { ButDataChanToSendAllClick(); });
    connect(load, &QPushButton::clicked, this, [this] { ButDataCustomLoadClick(); });
    connect(ChkLstBoxDataChanToSend, &QListWidget::itemChanged, this,
            [this] { PageAnyParameterChange(ChkLstBoxDataChanToSend); });
    connect(ChkLstBoxDataChanToSendZMLxchID, &QListWidget::itemChanged, this,
            [this] { PageAnyParameterChange(ChkLstBoxDataChanToSendZMLxchID); });
    connect(MemoSTDataCustom, &QPlainTextEdit::textChanged, this,
            [this] { PageAnyParameterChange(MemoSTDataCustom); });
    connect(PageControlSysStoreTrans, &QTabWidget::currentChanged, this, [this] {
        // Tested before shownTab_ is renewed, because it still holds the tab being left.
        if (shownTab_ == TabSheetSTDataCustom)
            TabSheetSTDataCustomExit();
        shownTab_ = PageControlSysStoreTrans->currentWidget();
        PageSetHelpCtx(HelpCtxStoreTrans);
    });
}

void TFrameSysStoreTrans::setTabVisible(QWidget* tab, bool visible)
{
    PageControlSysStoreTrans->setTabVisible(PageControlSysStoreTrans->indexOf(tab), visible);
}

void TFrameSysStoreTrans::CmbBoxDataFormatChange(QObject* sender)
{
    const int f = CmbBoxDataFormat->currentIndex();
    // The info-data box is shown only for the two ZAV binary formats.
    ChkBoxDataInfodata->setVisible(f == IPTFormatZAVBin || f == IPTFormatZAVBinExt);
    const bool channels = f != IPTFormatCustom;
    // ZAV-ML with ZMLExchangeIDsActive uses the exchange-ID list instead of the plain list and its
    // All button. The custom format hides all channel controls, including the label.
    const bool xch = channels && ZMLExchangeIDsActive && f == IPTFormatZAVML;
    LblDataChanToSend->setVisible(channels);
    ChkLstBoxDataChanToSend->setVisible(channels && !xch);
    ButDataChanToSendAll->setVisible(channels && !xch);
    ChkLstBoxDataChanToSendZMLxchID->setVisible(xch);
    setTabVisible(TabSheetSTDataCustom, f == IPTFormatCustom);
    setTabVisible(TabSheetSTDataXML, f == IPTFormatZAVML);
    // A format chosen without compression starts uncompressed; a stored
    // choice is shown as it is.
    if (sender && f >= 0 && f <= IPTFormatZRXP)
        CmbBoxDataCompression->setCurrentIndex(0);
    // Compression is offered only for formats at or after IPTFormatCustom in list order.
    LblDataCompression->setVisible(f >= IPTFormatCustom);
    CmbBoxDataCompression->setVisible(f >= IPTFormatCustom);
    if (sender)
        PageAnyParameterChange(sender);
}

void TFrameSysStoreTrans::ButDataChanToSendAllClick()
{
    CheckAllListItems(ChkLstBoxDataChanToSend);
}

void TFrameSysStoreTrans::ButDataCustomLoadClick()
{
    LoadCustomCodeFile(MemoSTDataCustom);
}

void TFrameSysStoreTrans::TabSheetSTDataCustomExit()
{
    // Leaving with empty code is allowed, with a warning.
    if (CmbBoxDataFormat->currentIndex() == IPTFormatCustom && MemoSTDataCustom->toPlainText().isEmpty())
        MessageDlgLang("Custom-built code is empty!", mtWarning, mbOK, 0);
}

// ---- the storage transmission block on this page ----

void TSysStorageTransFunc::ShowMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameSysStoreTrans&>(page);
    // IPListIndexRule in the spin handler reads Block->IndexNrOld, so the block must be set before
    // the index is shown.
    f.Block = this;
    SetEditBytes(f.EditSTName, Name);
    NameOld = Name;
    IndexNrOld = IndexNr;
    // The page's copy of the last accepted index, passed to IPListIndexRule at each step.
    f.IndexNrOld2 = IndexNr;
    ShowIPListIndex(f.SpinEditSTIndexNr, IndexNr);
    SysKomFillCycleList(DataCycle, f.CmbBoxDataCycle, StorageDefaultCycle, 0, StorageCycleTable);
    ShowTimeOfDay(f.DTPickerDataCycleOffset, DataCycleOffset);
    ShowTransmissionChannels(f.ChkLstBoxDataChanToSendZMLxchID, f.ChkLstBoxDataChanToSend, DataChanToSend,
                             DataChanToSendZMLxchID);
    {
        // Blocks textChanged while the stored code is loaded, so filling the memo does not mark
        // the page changed; the blocker ends with this scope.
        const QSignalBlocker quiet(f.MemoSTDataCustom);
        f.MemoSTDataCustom->setPlainText(FromAnsi(DataCustomString));
    }
    // Null sender: sets the visibility for the current format, keeps the stored compression and
    // reports no change.
    f.CmbBoxDataFormatChange(nullptr);
}

void TSysStorageTransFunc::TakeMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameSysStoreTrans&>(page);
    // The storage transmission keeps no line of its own in the name list.
    QByteArray names;
    // names is a local that starts empty and is dropped after the call.
    TakeIPListName(f.EditSTName, Name, NameOld, names);
    NameOld = Name;
    TakeIPListIndex(f.SpinEditSTIndexNr, IndexNr, IndexNrOld, IPTransmissionIndexNrs);
    f.IndexNrOld2 = IndexNr;
    SysKomTakeTableValue(f.CmbBoxDataCycle, StorageCycleTable, DataCycle);
    DataCycleOffset = ShownTimeOfDay(f.DTPickerDataCycleOffset, DataCycleOffset);
    // Both lists are passed together with the block's DataFormat.
    TakeTransmissionChannels(f.ChkLstBoxDataChanToSendZMLxchID, f.ChkLstBoxDataChanToSend, DataFormat,
                             DataChanToSend, DataChanToSendZMLxchID);
    // The memo text is converted to ANSI bytes and trimmed before it is stored.
    DataCustomString = TrimBytes(ToAnsi(f.MemoSTDataCustom->toPlainText()));
}
