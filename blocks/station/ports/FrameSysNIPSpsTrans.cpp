/*
 * Builds the PLC transmission settings page with four tabs and moves values between it and the
 * block's stored fields. The General, Advanced settings and Addresses tabs are laid out once.
 * Addresses 2 holds a variable list of virtual-terminal rows, each a terminal combo plus an
 * address spin, kept in the parallel vectors VKlNoRows and SpsAdrRows, which always have equal
 * length and at least one row. ShowMore fills the page from the block and records the rows as
 * shown. TakeMore reads the page back and shows the stored result again, rewriting the terminal
 * arrays only when the rows' text differs from what was shown.
 */
#include "blocks/station/ports/FrameSysNIPSpsTrans.h"

#include "blocks/station/shared/CycleList.h"
#include "blocks/station/shared/IPListPage.h"
#include "blocks/station/shared/IPListRows.h"
#include "blocks/station/shared/TransmissionLists.h"
#include "common/ControlUtils.h"
#include "common/DeviceFamily.h"
#include "common/LangText.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/StationServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <algorithm>
#include <vector>

namespace {

constexpr int RowTop = 30;
// Vertical spacing of the terminal rows: row i sits at y = 5 + 25 * i inside the scroll box.
constexpr int RowStep = 25;
constexpr int LabelWidth = 300;
constexpr int FieldX = 310;

// Several callers drop the returned box; it still lives on as a child of parent and is reachable
// only through its object name.
QSpinBox* spin(QWidget* parent, const char* name, int x, int y, int lo, int hi)
{
    auto* s = MakeControl<QSpinBox>(parent, name, x, y, 80, 22);
    s->setRange(lo, hi);
    return s;
}

// The PLC word, converted from the language's ANSI text, that prefixes most captions on the
// Advanced settings and Addresses tabs.
QString plc()
{
    return FromAnsi(GetSpsLangWord());
}

QString offsetText()
{
    return " - " + LangText(6372);
}

QString channelOneText()
{
    return "  (" + LangText(5721) + " 1)";
}

// A row's control may be the sender of the signal being handled: hidden and
// unnamed now, freed once the event loop is back.
void freeRowControl(QWidget* w)
{
    w->hide();
    w->setObjectName(QString());
    w->deleteLater();
}

} // namespace

// Registers the page's class name with the factory that creates a new TFrameSysNIPSpsTrans.
const TFrameClassInfo FrameSysNIPSpsTransClass = {"TFrameSysNIPSpsTrans",
                                                  &NewStationPage<TFrameSysNIPSpsTrans>};

TFrameSysNIPSpsTrans::TFrameSysNIPSpsTrans(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameSysNIPSpsTrans");
    GrpBoxSysNIPSpsTrans = MakeTransmissionGroupBox(this, "GrpBoxSysNIPSpsTrans", 620, 400);
    PageControlSysSpsTrans =
        MakeControl<QTabWidget>(GrpBoxSysNIPSpsTrans, "PageControlSysSpsTrans", 8, 20, 604, 372);

    // General
    TabSheetNIPSpsGeneral = MakeTabSheet(PageControlSysSpsTrans, "TabSheetNIPSpsGeneral", 362, "General");
    QWidget* g = TabSheetNIPSpsGeneral;
    MakeLangLabel(g, "LblIPConnection", 10, 12, 200, 0, LangText(6804) + " IP");
    CmbBoxIPConnection = MakeDropDown(g, "CmbBoxIPConnection", 220, 10, 200, {});
    MakeLangLabel(g, "LblIPAdr", 10, 42, 200, 6741, "IP address");
    EditIPAdr = MakeLineEdit(g, "EditIPAdr", 220, 40, 120, 15);
    MakeLangLabel(g, "LblIPTimeout", 10, 72, 200, 0, LangText(6377) + " [ms]");
    // The timeout box is kept by name only; its range runs from 5000 to 60000 ms.
    spin(g, "SpinEditIPTimeout", 220, 70, 5000, 60000);
    MakeLangLabel(g, "LblDataCycle", 10, 102, 200, 5564, "Cycle Standard");
    CmbBoxDataCycle = MakeDropDown(g, "CmbBoxDataCycle", 220, 100, 80, SysKomTableCaptions(SpsCycleTable));
    MakeLangLabel(g, "LblDataCycleOffset", 10, 132, 200, 6059, "Transmission start time offset");
    DTPickerDataCycleOffset = MakeTimeOfDayPicker(g, "DTPickerDataCycleOffset", 220, 130);
    MakeLangLabel(g, "LblDataChanToSend", 10, 162, 200, 6062, "Channel(s) transmitted");
    ChkLstBoxDataChanToSend = MakeControl<QListWidget>(g, "ChkLstBoxDataChanToSend", 220, 160, 250, 170);
    auto* all = MakeLangButton(g, "ButDataChanToSendAll", 480, 160, 110, 6054, "All channels");
    auto* up = MakeLangButton(g, "BitBtnDataChanSortUp", 480, 200, 30, 0, QStringLiteral("\u25B2"));
    auto* down = MakeLangButton(g, "BitBtnDataChanSortDown", 480, 230, 30, 0, QStringLiteral("\u25BC"));

    // Advanced settings
    TabSheetNIPSpsAdvanced =
        MakeTabSheet(PageControlSysSpsTrans, "TabSheetNIPSpsAdvanced", 6450, "Advanced settings");
    QWidget* a = TabSheetNIPSpsAdvanced;
    // Built once because the logger-id label and its offset label share it.
    const QString loggerId = LangText(6371) + "  " + LangText(6370);
    const QString plcId = plc() + LangText(6370);
    MakeLangLabel(a, "LblLoggerID", 10, 12, LabelWidth, 0, loggerId);
    EditLoggerID = MakeLineEdit(a, "EditLoggerID", FieldX, 10, 100, 10);
    MakeLangLabel(a, "LblLoggerIDAdr", 10, 42, LabelWidth, 0, loggerId + offsetText());
    spin(a, "SpinEditLoggerIDAdr", FieldX, 40, 0, 64000);
    MakeLangLabel(a, "LblSPSID", 10, 72, LabelWidth, 0, plcId);
    EditSPSID = MakeLineEdit(a, "EditSPSID", FieldX, 70, 100, 10);
    MakeLangLabel(a, "LblSPSIDAdr", 10, 102, LabelWidth, 0, plcId + offsetText());
    spin(a, "SpinEditSPSIDAdr", FieldX, 100, 0, 4095);
    MakeLangLabel(a, "LblSPSRackNr", 10, 132, LabelWidth, 0, plc() + LangText(6373));
    spin(a, "SpinEditSPSRackNr", FieldX, 130, 0, 64);
    MakeLangLabel(a, "LblSPSSlotNr", 10, 162, LabelWidth, 0, plc() + LangText(6374));
    spin(a, "SpinEditSPSSlotNr", FieldX, 160, 1, 9);
    MakeLangLabel(a, "LblSPSAccessMode", 10, 192, LabelWidth, 0, plc() + LangText(6375));
    spin(a, "SpinEditSPSAccessMode", FieldX, 190, 0, 1);
    MakeLangLabel(a, "LblSPSDatenbausteinNr", 10, 222, LabelWidth, 0, plc() + LangText(6376));
    spin(a, "SpinEditSPSDatenbausteinNr", FieldX, 220, 0, 64000);

    // Addresses: one offset per row, some with the bit beside it.
    TabSheetNIPSpsAdr = MakeTabSheet(PageControlSysSpsTrans, "TabSheetNIPSpsAdr", 6000, "Addresses");
    QWidget* d = TabSheetNIPSpsAdr;
    struct AdrRow
    {
        const char* lbl;
        QString caption;
        const char* adrName;
        int max;
        const char* bitName = nullptr;
    };
    const QString lastValue = " - " + LangText(1034);
    // Four rows have a bitName and get an extra 0..7 bit spin beside their address spin; the
    // others have only the address.
    const AdrRow rows[] = {
        {"LblSPSReadyFlagAdr", LangText(6378) + offsetText(), "SpinEditSPSReadyFlagAdr", 64000,
         "SpinEditSPSReadyFlagBit"},
        {"LblSPSDataCh1Adr", LangText(6379) + offsetText() + channelOneText(), "SpinEditSPSDataCh1Adr", 4096},
        {"LblSPSMwNewFlagAdr", LangText(6380) + " (" + LangText(6381) + ")" + offsetText(),
         "SpinEditSPSMwNewFlagAdr", 4096},
        {"LblSPSMwErrorFlagAdr", LangText(6382) + offsetText(), "SpinEditSPSMwErrorFlagAdr", 4096},
        {"LblSPSLastMwErrorFlagAdr", LangText(6382) + lastValue + offsetText(),
         "SpinEditSPSLastMwErrorFlagAdr", 4096},
        {"LblSPSSignalNewDataAdr", LangText(6383) + offsetText(), "SpinEditSPSSignalNewDataAdr", 4096},
        {"LblSPSLimit1Ch1Adr", LangText(6384) + " 1-5" + offsetText() + channelOneText(),
         "SpinEditSPSLimit1Ch1Adr", 4096},
        {"LblSPSLimitFlagsAdr", LangText(6385) + offsetText(), "SpinEditSPSLimitFlagsAdr", 4096},
        {"LblSPSPowerOkFlagAdr", LangText(6386) + offsetText(), "SpinEditSPSPowerOkFlagAdr", 4096,
         "SpinEditSPSPowerOkFlagBit"},
        {"LblSPSTimeSyncAdr", LangText(6742) + offsetText(), "SpinEditSPSTimeSyncAdr", 4096},
        {"LblSPSKeepAliveSignalAdr", LangText(6387) + offsetText(), "SpinEditSPSKeepAliveSignalAdr", 4096},
        {"LblSPSTimeOkFlagAdr", LangText(6388) + offsetText(), "SpinEditSPSTimeOkFlagAdr", 4096,
         "SpinEditSPSTimeOkFlagBit"},
        {"LblSPSWaitTimeFlagAdr", LangText(6389) + offsetText(), "SpinEditSPSWaitTimeFlagAdr", 4096,
         "SpinEditSPSWaitTimeFlagBit"},
    };
    // Rows start at y = 8 and step by 24, so the thirteenth row sits at 8 + 12 * 24 = 296.
    int y = 8;
    for (const AdrRow& r : rows) {
        QLabel* lbl = MakeLangLabel(d, r.lbl, 30, y + 2, LabelWidth + 80, 0, plc() + r.caption);
        QSpinBox* adr = spin(d, r.adrName, FieldX + 100, y, 0, r.max);
        if (r.bitName)
            spin(d, r.bitName, FieldX + 190, y, 0, 7);
        // The time-sync row is the only one whose label and spin are kept. It also gets a check
        // box at the left that enables them through ChkBoxSPSTimeSyncClick.
        if (QByteArray(r.adrName) == "SpinEditSPSTimeSyncAdr") {
            SpinEditSPSTimeSyncAdr = adr;
            LblSPSTimeSyncAdr = lbl;
            ChkBoxSPSTimeSync = MakeControl<QCheckBox>(d, "ChkBoxSPSTimeSync", 8, y + 2, 20, 20);
        }
        y += 24;
    }

    // Addresses 2: the virtual-terminal rows in a scroll box.
    TabSheetNIPSpsAdr2 = MakeTabSheet(PageControlSysSpsTrans, "TabSheetNIPSpsAdr2", 0, "Addresses 2");
    QWidget* v = TabSheetNIPSpsAdr2;
    MakeLangLabel(v, "LblVKlNoX", 10, 8, 140, 5794, "Virtual Terminal ID");
    MakeLangLabel(v, "LblSpsAdrX", 160, 8, 300, 0, plc() + LangText(6379) + offsetText());
    auto* scroll = MakeControl<QScrollArea>(v, "ScrollBoxVKlemmen", 5, RowTop, 400, 300);
    // Created without a parent; setWidget hands it to the scroll area, which then owns it.
    rowsBox_ = new QWidget;
    rowsBox_->setObjectName("ScrollBoxVKlemmenRows");
    scroll->setWidget(rowsBox_);
    ButPlus = MakeLangButton(v, "ButPlus", 415, RowTop, 30, 0, "+");
    // Row 0 must exist before the rest of the page uses VKlNoRows[0] and SpsAdrRows[0].
    AddVKlemmeRow();
    VKlNoRows[0]->setObjectName("CmbBoxVKlNoX");
    SpsAdrRows[0]->setObjectName("SpinEditSpsAdrX");
    // Only the first row allows 65535; rows added later stop at 65534.
    SpsAdrRows[0]->setMaximum(65535);

    LangTranslateForm(this);
    // Set after translating the form, so the composed "… 2" caption is the text that remains.
    PageControlSysSpsTrans->setTabText(PageControlSysSpsTrans->indexOf(TabSheetNIPSpsAdr2),
                                       LangText(6000) + " 2");

    PageControlSysSpsTrans->setCurrentWidget(TabSheetNIPSpsGeneral);

    // The main window connects the page protocol of the controls made here;
    // the list and the buttons report their changes themselves.
    connect(ChkLstBoxDataChanToSend, &QListWidget::itemChanged, this,
            [this] { PageAnyParameterChange(ChkLstBoxDataChanToSend); });
    // Each of these lambdas runs in the frame's context, so it is disconnected when the frame goes
    // away.
    connect(all, &QPushButton::clicked, this, [this] { ButDataChanToSendAllClick(); });
    connect(up, &QPushButton::clicked, this, [this] { MoveSelectedChannel(-1); });
    connect(down, &QPushButton::clicked, this, [this] { MoveSelectedChannel(1); });
    connect(ChkBoxSPSTimeSync, &QCheckBox::toggled, this, [this] { ChkBoxSPSTimeSyncClick(); });
    // Normalises the typed address inside the edit only; the byte array it fills is discarded, so
    // nothing is stored here.
    connect(EditIPAdr, &QLineEdit::editingFinished, this, [this] {
        QByteArray adr;
        NormalizeIPAdrEdit(EditIPAdr, adr, false);
    });
    connect(ButPlus, &QPushButton::clicked, this, [this] { ButPlusClick(); });
    connect(PageControlSysSpsTrans, &QTabWidget::currentChanged, this,
            [this] { PageSetHelpCtx(TabHelpCtx()); });
}

// ---- terminal rows ----

void TFrameSysNIPSpsTrans::placeRows()
{
    // Repositions every row after one is added or removed; the box height is 10 + 25 * rows, e.g.
    // 85 for three rows.
    for (int i = 0; i < VKlNoRows.size(); ++i) {
        VKlNoRows[i]->move(5, 5 + i * RowStep);
        SpsAdrRows[i]->move(155, 5 + i * RowStep);
    }
    rowsBox_->resize(380, 10 + int(VKlNoRows.size()) * RowStep);
}

void TFrameSysNIPSpsTrans::AddVKlemmeRow()
{
    // The first row keeps the bare name, and later rows are numbered from 2. With one row present,
    // size() + 1 gives "CmbBoxVKlNoX2".
    const QByteArray nr = VKlNoRows.isEmpty() ? QByteArray() : QByteArray::number(VKlNoRows.size() + 1);
    auto* list = MakeControl<QComboBox>(rowsBox_, QByteArray("CmbBoxVKlNoX" + nr).constData(), 5, 5, 140, 22);
    // Item 0 "---" means no terminal, so a row's current index is the value stored as its terminal
    // number and 0 marks an empty row.
    list->addItem(QStringLiteral("---"));
    for (const QByteArray& line : SplitTextLines(VirtualTerminalNameList()))
        list->addItem(FromAnsi(line));
    list->setCurrentIndex(0);
    auto* adr =
        MakeControl<QSpinBox>(rowsBox_, QByteArray("SpinEditSpsAdrX" + nr).constData(), 155, 5, 80, 22);
    adr->setRange(0, 65534);
    // Shown explicitly because the parent may already be visible when a row is added.
    list->show();
    adr->show();
    VKlNoRows.append(list);
    SpsAdrRows.append(adr);
    placeRows();
    // activated fires only on a user choice, so setting an index from code does not run the
    // free-terminal and removal logic.
    connect(list, &QComboBox::activated, this, [this, list] { CmbBoxVKlNoXChange(list); });
    // The main window wired the first row with the page; later rows report here.
    if (VKlNoRows.size() > 1) {
        connect(list, &QComboBox::currentIndexChanged, this, [list] { PageAnyParameterChange(list); });
        connect(adr, &QSpinBox::valueChanged, this, [adr] { PageAnyParameterChange(adr); });
    }
}

void TFrameSysNIPSpsTrans::ClearVKlemmeRows()
{
    // Drops rows from the end until one is left, then resets that row to "---" and address 0.
    while (VKlNoRows.size() > 1) {
        freeRowControl(VKlNoRows.takeLast());
        freeRowControl(SpsAdrRows.takeLast());
    }
    VKlNoRows[0]->setCurrentIndex(0);
    SpsAdrRows[0]->setValue(0);
    placeRows();
    ButPlus->setEnabled(true);
}

int TFrameSysNIPSpsTrans::FreeTerminal(int wanted, int row) const
{
    // Flags the indices other rows currently show; indices outside this row's item count, or -1,
    // are ignored.
    std::vector<bool> used(size_t(VKlNoRows[row]->count()), false);
    for (int i = 0; i < VKlNoRows.size(); ++i)
        if (const int t = VKlNoRows[i]->currentIndex(); i != row && t >= 0 && t < int(used.size()))
            used[size_t(t)] = true;
    return FirstFreeTerminal(wanted, used);
}

void TFrameSysNIPSpsTrans::ButPlusClick()
{
    // SpsTerminalRows caps the row count; at the cap only the button state is refreshed.
    if (VKlNoRows.size() < SpsTerminalRows) {
        const int prevTerminal = VKlNoRows.last()->currentIndex();
        const int prevAdr = SpsAdrRows.last()->value();
        AddVKlemmeRow();
        const int row = int(VKlNoRows.size()) - 1;
        // The last item index, so the wanted terminal never runs past the list.
        const int highest = VKlNoRows[row]->count() - 1;
        // Prefers the terminal after the previous row's, e.g. previous 3 gives wanted 4, then lets
        // FreeTerminal pick among the unused ones.
        VKlNoRows[row]->setCurrentIndex(FreeTerminal(std::min(prevTerminal + 1, highest), row));
        // The next address steps by 4, e.g. 100 → 104. From 65534 upward the previous value is
        // kept, and anything above the spin's range is clamped by QSpinBox.
        SpsAdrRows[row]->setValue(prevAdr > 65533 ? prevAdr : prevAdr + 4);
        SpsAdrRows[row]->setFocus();
        PageAnyParameterChange(ButPlus);
    }
    ButPlus->setEnabled(VKlNoRows.size() < SpsTerminalRows);
}

void TFrameSysNIPSpsTrans::CmbBoxVKlNoXChange(QComboBox* list)
{
    // A combo that is no longer among the rows is ignored.
    const int row = int(VKlNoRows.indexOf(list));
    if (row < 0)
        return;
    // Choosing "---" compacts the list instead of leaving an empty row in the middle.
    if (list->currentIndex() <= 0) {
        RemoveEmptyVKlemmeRows();
        ButPlus->setEnabled(true);
        return;
    }
    // Replaces the user's choice when another row already shows that terminal.
    list->setCurrentIndex(FreeTerminal(list->currentIndex(), row));
}

void TFrameSysNIPSpsTrans::RemoveEmptyVKlemmeRows()
{
    // Collects the non-empty rows in order. When none are empty the rows stay as they are.
    QVector<std::pair<int, int>> kept;
    for (int i = 0; i < VKlNoRows.size(); ++i)
        if (VKlNoRows[i]->currentIndex() > 0)
            kept.append({VKlNoRows[i]->currentIndex(), SpsAdrRows[i]->value()});
    if (kept.size() == VKlNoRows.size())
        return;
    // At least one row stays, even when every row was empty.
    const int rows = std::max<int>(1, int(kept.size()));
    while (VKlNoRows.size() > rows) {
        freeRowControl(VKlNoRows.takeLast());
        freeRowControl(SpsAdrRows.takeLast());
    }
    // Survivors move up; e.g. rows 5, ---, 7 become two rows showing 5 and 7 with their addresses.
    for (int i = 0; i < kept.size(); ++i) {
        VKlNoRows[i]->setCurrentIndex(kept[i].first);
        SpsAdrRows[i]->setValue(kept[i].second);
    }
    placeRows();
    // Reported through row 0 because the controls of the removed rows are being freed.
    PageAnyParameterChange(VKlNoRows[0]);
}

// ---- channel and cycle lists ----

void TFrameSysNIPSpsTrans::ShowCycle(int32_t& seconds)
{
    // Blocks signals while the list is refilled so that showing a value is not reported as a user
    // change.
    const QSignalBlocker quiet(CmbBoxDataCycle);
    SysKomFillCycleList(seconds, CmbBoxDataCycle, SpsDefaultCycle, 0);
}

QByteArray TFrameSysNIPSpsTrans::terminalRowsText() const
{
    QByteArray rows;
    // Each row adds "index:address ", e.g. two rows give "3:100 0:0 ".
    for (int i = 0; i < VKlNoRows.size(); ++i)
        rows += QByteArray::number(VKlNoRows[i]->currentIndex()) + ':' +
                QByteArray::number(SpsAdrRows[i]->value()) + ' ';
    return rows;
}

void TFrameSysNIPSpsTrans::MarkTerminalRowsShown()
{
    shownTerminalRows_ = terminalRowsText();
}

bool TFrameSysNIPSpsTrans::TerminalRowsChanged() const
{
    return terminalRowsText() != shownTerminalRows_;
}

void TFrameSysNIPSpsTrans::ButDataChanToSendAllClick()
{
    CheckAllListItems(ChkLstBoxDataChanToSend);
}

void TFrameSysNIPSpsTrans::MoveSelectedChannel(int step)
{
    if (MoveSelectedListRow(ChkLstBoxDataChanToSend, step))
        PageAnyParameterChange(ChkLstBoxDataChanToSend);
}

// ---- the rest of the page ----

void TFrameSysNIPSpsTrans::ChkBoxSPSTimeSyncClick()
{
    // The time-sync address and its label can be edited only while the check box is ticked.
    SetEnabled({LblSPSTimeSyncAdr, SpinEditSPSTimeSyncAdr}, ChkBoxSPSTimeSync->isChecked());
}

// Help contexts: 255 for Advanced, 256 for both address tabs, 254 for any other tab.
int TFrameSysNIPSpsTrans::TabHelpCtx() const
{
    const QWidget* t = PageControlSysSpsTrans->currentWidget();
    if (t == TabSheetNIPSpsAdvanced)
        return 255;
    if (t == TabSheetNIPSpsAdr || t == TabSheetNIPSpsAdr2)
        return 256;
    return 254;
}

// ---- the block's page side ----

namespace {

// The identification as stored: the edit shows what was kept.
uint32_t takeId(QLineEdit* e)
{
    // Writes the parsed number back so the edit shows the value that will be stored, not the typed
    // text.
    const uint32_t id = SpsIdOfText(ToAnsi(e->text()));
    e->setText(QString::number(id));
    return id;
}

} // namespace

void TSysNIPSpsTransFunc::ShowMore(TFuncFrame& page)
{
    // The page handed in must be a TFrameSysNIPSpsTrans; the cast does not check this.
    auto* f = static_cast<TFrameSysNIPSpsTrans*>(&page);
    f->GrpBoxSysNIPSpsTrans->setTitle(FromAnsi(" " + TypText + " "));

    ShowIPListChoice(f->CmbBoxIPConnection, IPConnectionNames, IPConnectionName, IPConnectionInstanz);
    f->EditIPAdr->setText(FromAnsi(IPAdr));
    f->EditLoggerID->setText(QString::number(LoggerID));
    f->EditSPSID->setText(QString::number(SPSID));
    f->ChkBoxSPSTimeSyncClick();

    f->ShowCycle(DataCycle);
    ShowTimeOfDay(f->DTPickerDataCycleOffset, DataCycleOffset);
    FillOrderedChannelList(f->ChkLstBoxDataChanToSend, DataChanToSend);

    f->ClearVKlemmeRows();
    // value(0) yields 0 for an empty array, which selects nothing specific for row 0.
    SelectListItem(f->VKlNoRows[0], VKlemmeNrX.value(0));
    f->SpsAdrRows[0]->setValue(SpsAdrX.value(0));
    // Extra rows are added until the first zero entry or the cap. For example, 4, 6, 0, 9 shows
    // two rows, and the 9 stays stored because the rows are marked as shown.
    for (int i = 1; i < SpsTerminalRows && VKlemmeNrX.value(i) != 0; ++i) {
        f->AddVKlemmeRow();
        SelectListItem(f->VKlNoRows[i], VKlemmeNrX[i]);
        f->SpsAdrRows[i]->setValue(SpsAdrX.value(i));
    }
    f->ButPlus->setEnabled(f->VKlNoRows.size() < SpsTerminalRows);
    // An address the page would normalise and terminals the rows cannot
    // show stay stored until their controls are changed.
    MarkShown({f->EditIPAdr});
    f->MarkTerminalRowsShown();
}

void TSysNIPSpsTransFunc::TakeMore(TFuncFrame& page)
{
    auto* f = static_cast<TFrameSysNIPSpsTrans*>(&page);
    TakeShownIPListChoice(f->CmbBoxIPConnection, IPConnectionInstanz, IPConnectionName);
    // The address is normalised and taken only when its edit changed since being shown, so a
    // stored form the page would alter survives untouched.
    if (ChangedSinceShown(f->EditIPAdr)) {
        NormalizeIPAdrEdit(f->EditIPAdr, IPAdr, false);
        MarkShown({f->EditIPAdr});
    }

    SysKomTakeTableValue(f->CmbBoxDataCycle, SpsCycleTable, DataCycle);
    DataCycleOffset = ShownTimeOfDay(f->DTPickerDataCycleOffset, DataCycleOffset);
    TakeCheckedChannelNumbers(f->ChkLstBoxDataChanToSend, DataChanToSend);

    // Each takeId call also rewrites its edit with the stored number.
    LoggerID = takeId(f->EditLoggerID);
    SPSID = takeId(f->EditSPSID);

    // Shows the stored values again so the page matches what was taken.
    f->ShowCycle(DataCycle);
    FillOrderedChannelList(f->ChkLstBoxDataChanToSend, DataChanToSend);

    // On change, both arrays are cleared and the non-empty rows are packed from index 0 in row
    // order, up to SpsTerminalRows entries.
    if (f->TerminalRowsChanged()) {
        VKlemmeNrX.fill(0);
        SpsAdrX.fill(0);
        int n = 0;
        for (int i = 0; i < f->VKlNoRows.size() && n < SpsTerminalRows; ++i)
            if (f->VKlNoRows[i]->currentIndex() > 0) {
                VKlemmeNrX[n] = f->VKlNoRows[i]->currentIndex();
                SpsAdrX[n] = f->SpsAdrRows[i]->value();
                ++n;
            }
    }
    // Re-marked after every take, so the next take compares against this state.
    f->MarkTerminalRowsShown();
}
