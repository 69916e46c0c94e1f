/*
 * Builds and runs the settings page of an IP transmission block, with tabs for the connection and
 * servers, data transmission, custom code, ZAV-ML events and CSV layout. TSystemIPTFunc::ShowMore
 * fills the page from the block's fields and TakeMore writes the page back. MarkShown and
 * ChangedSinceShown let a stored value that no list row can show survive until the user changes
 * that control. ShowMore calls the change handlers with a null sender, which updates visibility
 * and enabling without marking the page changed. The channel lists are built from the blocks of
 * the global function tree, and the ZMLExchangeIDsActive flag chooses between the plain channel
 * list and the exchange-ID list.
 */
#include "blocks/station/ip/FrameSysIPT.h"

#include "app/FrmLPBase.h"
#include "blocks/station/ip/IPPageParts.h"
#include "blocks/station/ip/SystemIPSFunc.h"
#include "blocks/station/shared/CycleList.h"
#include "blocks/station/shared/IPListRows.h"
#include "blocks/station/shared/TransmissionLists.h"
#include "common/ControlUtils.h"
#include "common/DialogService.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/KanalFunc.h"
#include "config/StationServices.h"
#include "config/SystemFunc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>

namespace {

// Factory stored in FrameSysIPTClass; it creates a new page for the given owner.
TFuncFrame* createFrameSysIPT(QWidget* owner)
{
    return new TFrameSysIPT(owner);
}

// Gives one Latin-1 caption per table row, in table order, so a combo index equals the row index
// of the table.
template <size_t N> QStringList captions(const std::array<TCSVFormat, N>& table)
{
    QStringList l;
    for (const TCSVFormat& r : table)
        l << QString::fromLatin1(r.Caption);
    return l;
}

// The last row enables the edit; another row writes its template there.
template <size_t N> void csvFormatChange(QComboBox* c, QLineEdit* e, const std::array<TCSVFormat, N>& table)
{
    // Index 0 and index -1 both write an empty text. For example, with N = 5, index 4 enables the
    // edit and keeps its text, while index 2 disables the edit and writes the template of row 2
    // into it.
    const int i = c->currentIndex();
    const bool custom = i == int(N) - 1;
    e->setEnabled(custom);
    if (!custom)
        e->setText(QString::fromLatin1(i > 0 ? table[size_t(i)].Template : ""));
}

// With a name, the combo selects that name's line in names, shifted by offset. An unknown name
// selects nothing when offset is 0, or the first row when offset is not 0. Without a name, the
// 1-based instance number is used instead: instanz 3 gives index 2 with offset 0, or index 3 with
// offset 1. Instanz 0 with offset 0 gives -1 and clears the selection.
void selectByName(QComboBox* c, const QByteArray& names, const QByteArray& name, int instanz, int offset = 0)
{
    if (!name.isEmpty()) {
        const int line = TextLineIndex(names, name);
        c->setCurrentIndex(line < 0 ? (offset ? 0 : -1) : line + offset);
    } else {
        c->setCurrentIndex(instanz - 1 + offset);
    }
}

bool isSMTPServer(const QString& name)
{
    // True only if a server block of that name exists and its type is SMTP.
    const TSystemIPSFunc* s = IPServerBlockNamed(ToAnsi(name));
    return s && s->ServerType == IPServerSMTP;
}

// Item data role that holds the exchange-ID type digit, 0 to 2, of each row in the exchange-ID
// list.
constexpr int TypeRole = Qt::UserRole;

// One check box row for makeCheckRows; when Shown is false, the box is still created but hidden.
struct TCheckRow
{
    const char* Name;
    int TextId;
    const char* Caption;
    bool Shown = true;
};

// Check boxes one below the other in a group box.
void makeCheckRows(QWidget* box, std::initializer_list<TCheckRow> rows)
{
    // The first row sits at y = 20 and each further row is 25 pixels lower.
    int y = 20;
    for (const TCheckRow& r : rows) {
        QCheckBox* c = MakeLangCheckBox(box, r.Name, 8, y, 252, r.TextId, r.Caption);
        if (!r.Shown)
            c->hide();
        y += 25;
    }
}

} // namespace

const TFrameClassInfo FrameSysIPTClass = {"TFrameSysIPT", &createFrameSysIPT};

// v is read and written. The combo shows the row of v if the table lists v, otherwise the row of
// defaultValue. A positive previous moves the choice up to the row of previous when that row comes
// earlier. Only a listed v is rewritten, so an unlisted v stays as stored while the combo shows
// the default. Example: v at row 6 and previous at row 4 show row 4, and v takes the seconds of
// row 4.
void FillCycleCombo(int32_t& v, QComboBox* combo, int32_t defaultValue, int32_t previous)
{
    const bool listed = CycleIndex(v) >= 0;
    int c = listed ? CycleIndex(v) : CycleIndex(defaultValue);
    if (previous > 0) {
        const int p = CycleIndex(previous);
        if (p >= 0 && p < c)
            c = p;
    }
    // Blocks signals so that clearing and refilling the combo fires no change handler.
    const QSignalBlocker quiet(combo);
    combo->clear();
    for (const TIPTCycle& row : IPTCycleTable)
        combo->addItem(QString::fromLatin1(row.Caption));
    combo->setCurrentIndex(c);
    if (c >= 0 && listed)
        v = IPTCycleTable[size_t(c)].Seconds;
    // Records the shown state, which TakeMore compares against to see whether the user changed
    // this combo.
    MarkShown({combo});
}

namespace {

// The channel blocks of the tree in tree order.
QList<TKanalFunc*> channelBlocks()
{
    // Gives an empty list when no function tree exists.
    QList<TKanalFunc*> list;
    if (!FuncTreeItems)
        return list;
    for (int i = 0; i < FuncTreeItems->Count(); ++i)
        if (auto* k = dynamic_cast<TKanalFunc*>(FuncTreeItems->Item(i)->Data()))
            list.append(k);
    return list;
}

QListWidgetItem* checkItem(QListWidget* box, const QByteArray& caption, bool on)
{
    // Adds a checkable item at the end of box, checked or not as given.
    auto* item = new QListWidgetItem(FromAnsi(caption), box);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    return item;
}

QByteArray channelCaption(const TKanalFunc& k)
{
    // Starts with the channel number; the take functions read the first 4 characters of the text
    // back as that number.
    return k.Nr + " / " + TrimBytes(k.Name);
}

} // namespace

// channels is a run of 4-byte channel numbers, and a trailing partial chunk is ignored. For
// example, "00010003" checks channels 0001 and 0003. One row is added for each channel block, in
// tree order.
void FillChannelCheckList(QListWidget* box, const QByteArray& channels)
{
    box->clear();
    QSet<QByteArray> listed;
    for (qsizetype i = 0; i + 4 <= channels.size(); i += 4)
        listed.insert(channels.mid(i, 4));
    for (const TKanalFunc* k : channelBlocks())
        checkItem(box, channelCaption(*k), listed.contains(k->Nr));
}

void FillXchIDCheckList(QListWidget* box, const QByteArray& selection)
{
    // Pairs of channel number and type digit that have an exchange ID.
    QSet<QByteArray> available;
    // Availability comes from the station block at the first tree node. Its ZMLxchIDChannels text
    // holds '\r'-separated triples. A pair is the last 4 characters of the first part plus the
    // first character of the second, and it counts only if the third part is not empty.
    if (ZMLExchangeIDsActive) {
        TTreeNode* first = FuncTreeItems ? FuncTreeItems->GetFirstNode() : nullptr;
        auto* station = first ? dynamic_cast<TSystemFunc*>(first->Data()) : nullptr;
        // Without a station block the function returns before the box is cleared or filled.
        if (!station)
            return;
        const QList<QByteArray> parts = station->ZMLxchIDChannels.split('\r');
        for (qsizetype i = 0; i + 2 < parts.size(); i += 3)
            if (!parts[i + 2].isEmpty())
                available.insert(parts[i].right(4) + parts[i + 1].left(1));
    }
    box->clear();
    QSet<QByteArray> selected;
    for (const QByteArray& entry : selection.split('\r')) {
        // Anything after the 7 characters of an entry is not part of it.
        if (entry.size() < 7)
            continue;
        // Flag character 4 + t set to '1' selects type t, but only for available pairs. For
        // example, "0002101" selects 00020 and 00022 when both are available.
        for (int t = 0; t < 3; ++t)
            if (entry[4 + t] == '1' && available.contains(entry.left(4) + char('0' + t)))
                selected.insert(entry.left(4) + char('0' + t));
    }
    const QByteArray names[3] = {ExchangeIDKindStored, ExchangeIDKindInstant, ExchangeIDKindObserver};
    // Rows are grouped by channel in tree order, with types 0 to 2 for each channel. Only
    // available pairs get a row, and each row carries its type in TypeRole.
    for (const TKanalFunc* k : channelBlocks())
        for (int t = 0; t < 3; ++t) {
            const QByteArray pair = k->Nr + char('0' + t);
            if (!available.contains(pair))
                continue;
            QListWidgetItem* item =
                checkItem(box, channelCaption(*k) + "  -  " + names[t], selected.contains(pair));
            item->setData(TypeRole, t);
        }
}

// Walks runs of adjacent rows that share a channel prefix, which is the grouping
// FillXchIDCheckList produces. A channel is added to channels only if the first row of its run has
// type 0 and is checked. Each run adds one entry of channel, three flags and '\r'. Both outputs
// are appended to, not cleared. Example: 0001 type 0 checked and 0001 type 2 checked give "0001"
// and "0001101\r".
void TakeXchIDCheckList(const QListWidget* box, QByteArray& channels, QByteArray& selection)
{
    for (int i = 0; i < box->count();) {
        const QByteArray channel = ToAnsi(box->item(i)->text()).left(4);
        QByteArray flags = "000";
        const QListWidgetItem* first = box->item(i);
        if (first->data(TypeRole).toInt() == 0 && first->checkState() == Qt::Checked)
            channels += channel;
        for (; i < box->count() && ToAnsi(box->item(i)->text()).left(4) == channel; ++i) {
            const int t = box->item(i)->data(TypeRole).toInt();
            if (t >= 0 && t < 3 && box->item(i)->checkState() == Qt::Checked)
                flags[t] = '1';
        }
        selection += channel + flags + '\r';
    }
}

// With exchange IDs active and no stored selection, builds one from channels with type 0 only, so
// "00010003" becomes "0001100\r0003100\r". With exchange IDs off, the selection is cleared. Both
// lists are filled with signals blocked, so itemChanged does not mark the page changed.
void ShowTransmissionChannels(QListWidget* xchBox, QListWidget* chanBox, const QByteArray& channels,
                              QByteArray& selection)
{
    if (ZMLExchangeIDsActive) {
        if (selection.isEmpty())
            for (qsizetype i = 0; i + 4 <= channels.size(); i += 4)
                selection += channels.mid(i, 4) + "100\r";
        const QSignalBlocker quiet(xchBox);
        FillXchIDCheckList(xchBox, selection);
    } else {
        selection.clear();
    }
    const QSignalBlocker quiet(chanBox);
    FillChannelCheckList(chanBox, channels);
    MarkShown({xchBox, chanBox});
}

void TakeTransmissionChannels(const QListWidget* xchBox, const QListWidget* chanBox, int32_t dataFormat,
                              QByteArray& channels, QByteArray& selection)
{
    // For ZAV-ML with exchange IDs, an unchanged list keeps both stored strings. Otherwise both
    // strings are cleared and rebuilt from the list. Any other format clears the selection and
    // takes the channels from the plain list.
    if (dataFormat == IPTFormatZAVML && ZMLExchangeIDsActive) {
        if (!ChangedSinceShown(xchBox))
            return;
        channels.clear();
        selection.clear();
        TakeXchIDCheckList(xchBox, channels, selection);
    } else {
        selection.clear();
        TakeCheckedChannelNumbers(chanBox, channels);
    }
}

TFrameSysIPT::TFrameSysIPT(QWidget* owner)
    : TIPTabPage(owner, "FrameSysIPT", "GrpBoxSysIPT", "PageControlSysIPT", 560, 420)
{
    // General
    TabSheetIPTGeneral = MakeTabSheet(Tabs, "TabSheetIPTGeneral", 362, LangText(362));
    // Every control gets an object name, which FindControl and LangTranslateForm can use to find
    // it.
    QWidget* g = TabSheetIPTGeneral;
    EditIPTName = MakeEditRow(g, "LblIPTName", 500, "Name", 10, "EditIPTName", 40);
    SpinEditIPTIndexNr = MakeSpinRow(g, "LblIPTIndexNr", 2031, "Index", 40, "SpinEditIPTIndexNr", 1, 8);
    SetSteppedOnly(SpinEditIPTIndexNr);
    QLabel* lblConnection = MakeLangLabel(g, "LblConnection1", 10, 72, 185, 0, "");
    // The retries take the right end of the rows, room enough for their
    // label in every language.
    CmbBoxConnection1 = MakeItemCombo(g, "CmbBoxConnection1", 200, 70, 170);
    MakeLangLabel(g, "LblConnectionRetries", 376, 72, 108, 6874, "Retries");
    MakeRangeSpin(g, "SpinEditConnectionRetries", 486, 70, 0, 3)->resize(46, 22);
    CmbBoxConnection2 = MakeItemCombo(g, "CmbBoxConnection2", 200, 95, 170);
    // The redundant connection combo is created hidden and disabled; ShowMore still fills it and
    // TakeMore still reads it.
    CmbBoxConnection2->setToolTip("Redundant connection");
    CmbBoxConnection2->hide();
    CmbBoxConnection2->setEnabled(false);
    QLabel* lblServer1 = MakeLangLabel(g, "LblServer1", 10, 122, 185, 0, "");
    CmbBoxServer1 = MakeItemCombo(g, "CmbBoxServer1", 200, 120, 170);
    MakeLangLabel(g, "LblServerRetries", 376, 122, 108, 6874, "Retries");
    MakeRangeSpin(g, "SpinEditServerRetries", 486, 120, 0, 3)->resize(46, 22);
    QLabel* lblServer2 = MakeLangLabel(g, "LblServer2", 10, 152, 185, 0, "");
    CmbBoxServer2 = MakeItemCombo(g, "CmbBoxServer2", 200, 150, 200);
    // Server combos 3 and 4 stay hidden. They exist so that the Delete key filter below can find
    // them by name.
    MakeItemCombo(g, "CmbBoxServer3", 200, 175, 200)->hide();
    MakeItemCombo(g, "CmbBoxServer4", 200, 200, 200)->hide();
    ChkBoxServersMirroring = MakeLangCheckBox(g, "ChkBoxServersMirroring", 10, 180, 400, 7345,
                                              "Always send to all servers (Mirroring)");
    QLabel* lblSMTPReceiver = MakeLangLabel(g, "LblSMTPReceiverAdrEmail", 10, 212, 185, 0, "");
    EditSMTPReceiverAdrEmail = MakeLineEdit(g, "EditSMTPReceiverAdrEmail", 200, 210, 300, 100);

    // Data transmission
    TabSheetIPTData = MakeTabSheet(Tabs, "TabSheetIPTData", 6050, "Data transmission");
    QWidget* d = TabSheetIPTData;
    MakeLangLabel(d, "LblDataFormat", 10, 12, 120, 6723, "Data format");
    CmbBoxDataFormat = MakeItemCombo(d, "CmbBoxDataFormat", 130, 10, 160);
    MakeLangLabel(d, "LblUUIDIndexSN", 300, 12, 70, 0, "UUID, ...");
    CmbBoxUUIDIndexSN = MakeItemCombo(d, "CmbBoxUUIDIndexSN", 370, 10, 100,
                                      {" ---", "UUID 1", "UUID 2", "UUID 3", "Serial no"});
    ChkBoxDataInfodata =
        MakeLangCheckBox(d, "ChkBoxDataInfodata", 10, 38, 300, 6067, "Transmit INFO data (Observer, ...)");
    MakeLangLabel(d, "LblDataChanToSend", 10, 62, 200, 6062, "Channel(s) transmitted");
    ChkLstBoxDataChanToSend = MakeControl<QListWidget>(d, "ChkLstBoxDataChanToSend", 10, 82, 250, 200);
    // Both channel lists take the same place on the tab; CmbBoxDataFormatChange decides which one
    // is visible.
    ChkLstBoxDataChanToSendZMLxchID =
        MakeControl<QListWidget>(d, "ChkLstBoxDataChanToSendZMLxchID", 10, 82, 250, 200);
    ButDataChanToSendAll = MakeControl<QPushButton>(d, "ButDataChanToSendAll", 10, 288, 120, 24);
    ButDataChanToSendAll->setText(LangText(6054));
    MakeLangLabel(d, "LblDataCycle", 266, 62, 130, 5564, "Cycle Standard");
    CmbBoxDataCycle = MakeItemCombo(d, "CmbBoxDataCycle", 400, 60, 80);
    MakeLangLabel(d, "LblDataCycleLimit", 266, 88, 130, 6053, "Cycle Limit");
    // Five limit level rows, 25 pixels apart. The first label reads text 965 plus " 1", and the
    // others show only their digit.
    for (int k = 0; k < 5; ++k) {
        const QByteArray n = QByteArray::number(k + 1);
        MakeLangLabel(d, ("LblDataCycleLimitLvl" + n).constData(), 286, 112 + 25 * k, 110, 0,
                      k == 0 ? LangText(965) + " 1" : QString::fromLatin1(n));
        CmbBoxDataCycleLimitLvl[k] =
            MakeItemCombo(d, ("CmbBoxDataCycleLimitLvl" + n).constData(), 400, 110 + 25 * k, 80);
    }
    MakeLangLabel(d, "LblDataCycleOffset", 266, 242, 270, 6059, "Transmission start time offset");
    DTPickerDataCycleOffset = MakeControl<QTimeEdit>(d, "DTPickerDataCycleOffset", 400, 262, 80, 22);
    DTPickerDataCycleOffset->setDisplayFormat("HH:mm:ss");
    MakeLangCheckBox(d, "ChkBoxDataCycleRandomOffset", 266, 288, 270, 7398, "Random offset (max.)");
    MakeLangLabel(d, "LblDataCompression", 266, 316, 126, 6872, "Compression");
    CmbBoxDataCompression = MakeItemCombo(d, "CmbBoxDataCompression", 396, 314, 140,
                                          {" -----", "Deflate  (HTTP,HTTPS)", "GZIP  (HTTP,HTTPS, FTP)"});
    ChkBoxDataStream = MakeLangCheckBox(d, "ChkBoxDataStream", 10, 316, 200, 7383, "Stream data");

    // Custom-built
    TabSheetIPTDataCustom = AddPageTab(Tabs, "TabSheetIPTDataCustom", LangText(6050) + " 2");
    auto* load = MakeControl<QPushButton>(TabSheetIPTDataCustom, "ButDataCustomLoad", 10, 10, 220, 24);
    load->setText(LangText(6724));
    MemoIPTDataCustom =
        MakeControl<QPlainTextEdit>(TabSheetIPTDataCustom, "MemoIPTDataCustom", 10, 40, 520, 310);
    MemoIPTDataCustom->setLineWrapMode(QPlainTextEdit::NoWrap);

    // ZAV-ML
    TabSheetIPTDataXML = AddPageTab(Tabs, "TabSheetIPTDataXML", LangText(6873));
    QWidget* x = TabSheetIPTDataXML;
    auto* grpChan = MakeControl<QGroupBox>(x, "GrpBoxDataXMLChan", 4, 10, 266, 130);
    grpChan->setTitle(LangText(5721));
    // clang-format off
    makeCheckRows(grpChan, {{"ChkBoxDataXMLChanEvErrors",      6885, "Event log messages"},
                            {"ChkBoxDataXMLChanEvWarnings",    7389, "Warning messages",   false},
                            {"ChkBoxDataXMLChanEvInfos",       7359, "Info messages",      false},
                            {"ChkBoxDataXMLChanStatistics",    7380, "Statistical values", false}});
    // clang-format on
    FindControl<QCheckBox>(grpChan, "ChkBoxDataXMLChanStatistics")->setEnabled(false);
    auto* grpStation = MakeControl<QGroupBox>(x, "GrpBoxDataXMLStation", 272, 10, 266, 130);
    grpStation->setTitle(LangText(131));
    // clang-format off
    makeCheckRows(grpStation, {{"ChkBoxDataXMLStationEvErrors",   6885, "Event log messages"},
                               {"ChkBoxDataXMLStationStatusInfo", 6880, "Status infos"},
                               {"ChkBoxDataXMLStationEvWarnings", 7389, "Warning messages",   false},
                               {"ChkBoxDataXMLStationEvInfos",    7359, "Info messages",      false}});
    // clang-format on

    // CSV
    TabSheetIPTDataCSV = AddPageTab(Tabs, "TabSheetIPTDataCSV", "CSV / CSV Column format");
    QWidget* c = TabSheetIPTDataCSV;
    // Texts with no language id use their German caption when LanguageOffset is 0 and their
    // English caption otherwise.
    const bool german = LanguageOffset == 0;
    MakeLangLabel(c, "LblDataCSVFieldSep", 10, 12, 150, 534, "Field separator");
    CmbBoxDataCSVFieldSep = MakeItemCombo(c, "CmbBoxDataCSVFieldSep", 160, 10, 120,
                                          {"Semi-colon", "Space", "Tabulator", "Comma"});
    MakeLangLabel(c, "LblDataCSVDecSep", 300, 12, 100, 579, "Dec. separator");
    CmbBoxDataCSVDecSep = MakeItemCombo(c, "CmbBoxDataCSVDecSep", 400, 10, 60, {" .", " ,"});
    MakeLangLabel(c, "LblDataCSVDateFormat", 10, 42, 150, 576, "Date format");
    CmbBoxDataCSVDateFormat =
        MakeItemCombo(c, "CmbBoxDataCSVDateFormat", 160, 40, 170, captions(CSVDateFormats));
    EditDataCSVDateFormat = MakeLineEdit(c, "EditDataCSVDateFormat", 335, 40, 190, 64);
    MakeLangLabel(c, "LblDataCSVTimeFormat", 10, 72, 150, 578, "Time format");
    CmbBoxDataCSVTimeFormat =
        MakeItemCombo(c, "CmbBoxDataCSVTimeFormat", 160, 70, 170, captions(CSVTimeFormats));
    EditDataCSVTimeFormat = MakeLineEdit(c, "EditDataCSVTimeFormat", 335, 70, 190, 64);
    MakeLangCheckBox(c, "ChkBoxDataCSVTimeOwnColumn", 10, 98, 300, 2380, "Date/Time as separate fields");
    MakeLangLabel(c, "LblDataCSVOptColumn", 10, 127, 150, 0,
                  german ? QStringLiteral("Optionale erste Spalte")
                         : QStringLiteral("Optional first column"));
    CmbBoxDataCSVOptColumn =
        MakeItemCombo(c, "CmbBoxDataCSVOptColumn", 160, 125, 170, captions(CSVOptColumns));
    EditDataCSVOptColumn = MakeLineEdit(c, "EditDataCSVOptColumn", 335, 125, 190, 64);
    ChkBoxDataCSVOptColumnAsLast =
        MakeLangCheckBox(c, "ChkBoxDataCSVOptColumnAsLast", 160, 150, 200, 0,
                         german ? QStringLiteral("als letzte Spalte") : QStringLiteral("as last column"));
    MakeEditRow(c, "LblDataCSVErrorValue", 0,
                german ? QStringLiteral("Fehlerwert (leer = default [xx]) z.B.:  --- / NAN / ...")
                       : QStringLiteral("Error value (empty = default [xx]) e.g.:  --- / NAN / ..."),
                180, "EditDataCSVErrorValue", 10, 335, 100);
    ChkBoxDataCSVColHeader = MakeLangCheckBox(c, "ChkBoxDataCSVColHeader", 10, 210, 400, 0,
                                              german ? QStringLiteral("Kopfzeile ausgeben (CSV Column)")
                                                     : QStringLiteral("Enable Header line (CSV Column)"));
    ChkBoxDataCSVColHeaderChName =
        MakeLangCheckBox(c, "ChkBoxDataCSVColHeaderChName", 30, 235, 400, 0,
                         german ? QStringLiteral("Kanalnamen in der Kopfzeile ausgeben")
                                : QStringLiteral("Use channel name in header line"));
    MakeLangCheckBox(c, "ChkBoxDataCSVColValueQuotes", 10, 260, 400, 0,
                     german ? QStringLiteral("Messwerte in \"Anführungszeichen\" (CSV Column)")
                            : QStringLiteral("Values in \"Quotation marks\" (CSV Column)"));

    LangTranslateForm(this);
    // Composed captions, after the translation.
    lblConnection->setText(LangText(6804) + " IP");
    lblServer1->setText(LangText(6806) + " 1");
    lblServer2->setText(LangText(6806) + " 2  (" + LangText(2245) + ")");
    lblSMTPReceiver->setText(LangText(6738) + " (" + LangText(6851) + ")");
    // The data format items are added after the translation, so the translation pass does not
    // touch them.
    CmbBoxDataFormat->addItems(IPTDataFormatItems());

    FitIPPage(this, GrpBox, " IP ");
    Tabs->setCurrentWidget(TabSheetIPTGeneral);
    // shownTab_ holds the tab shown before a tab change, so the tab handler can check the tab that
    // is being left.
    shownTab_ = TabSheetIPTGeneral;

    // The optional connection and server combos get the Delete key filter, which clears their
    // choice.
    for (const char* name : {"CmbBoxConnection2", "CmbBoxServer2", "CmbBoxServer3", "CmbBoxServer4"})
        FindControl<QComboBox>(g, name)->installEventFilter(this);

    // The main window connects the page protocol when it shows the page.
    ConnectIPIndexRule(this, SpinEditIPTIndexNr, IPTransmissionIndexNrs, 8);
    // The server combos use currentIndexChanged, which also fires on changes made in code; for
    // that reason ShowMore blocks their signals while it fills them. The other combos use
    // activated, which fires only when the user picks an item.
    connect(CmbBoxServer1, &QComboBox::currentIndexChanged, this,
            [this] { CmbBoxServerChange(CmbBoxServer1); });
    connect(CmbBoxServer2, &QComboBox::currentIndexChanged, this,
            [this] { CmbBoxServerChange(CmbBoxServer2); });
    connect(CmbBoxDataFormat, &QComboBox::activated, this,
            [this] { CmbBoxDataFormatChange(CmbBoxDataFormat); });
    connect(CmbBoxDataCSVDateFormat, &QComboBox::activated, this,
            [this] { CmbBoxDataCSVDateFormatChange(CmbBoxDataCSVDateFormat); });
    connect(CmbBoxDataCSVTimeFormat, &QComboBox::activated, this,
            [this] { CmbBoxDataCSVTimeFormatChange(CmbBoxDataCSVTimeFormat); });
    connect(CmbBoxDataCSVOptColumn, &QComboBox::activated, this,
            [this] { CmbBoxDataCSVOptColumnChange(CmbBoxDataCSVOptColumn); });
    connect(ChkBoxDataCSVColHeader, &QCheckBox::clicked, this,
            [this] { ChkBoxDataCSVColHeaderClick(ChkBoxDataCSVColHeader); });
    connect(ButDataChanToSendAll, &QPushButton::clicked, this, [this] { ButDataChanToSendAllClick(); });
    connect(load, &QPushButton::clicked, this, [this] { ButDataCustomLoadClick(); });
    connect(ChkLstBoxDataChanToSend, &QListWidget::itemChanged, this,
            [this] { PageAnyParameterChange(ChkLstBoxDataChanToSend); });
    connect(ChkLstBoxDataChanToSendZMLxchID, &QListWidget::itemChanged, this,
            [this] { PageAnyParameterChange(ChkLstBoxDataChanToSendZMLxchID); });
    connect(MemoIPTDataCustom, &QPlainTextEdit::textChanged, this,
            [this] { PageAnyParameterChange(MemoIPTDataCustom); });
    connect(Tabs, &QTabWidget::currentChanged, this, [this] {
        // Leaving the custom tab with an empty code is allowed, with a warning.
        if (shownTab_ == TabSheetIPTDataCustom && CmbBoxDataFormat->currentIndex() == IPTFormatCustom &&
            MemoIPTDataCustom->toPlainText().isEmpty())
            MessageDlgLang("Custom-built code is empty!", mtWarning, mbOK, 0);
        // The check above needs the old tab, so shownTab_ is updated only afterwards, followed by
        // the help context of the new tab.
        shownTab_ = Tabs->currentWidget();
        PageSetHelpCtx(TabHelpCtx());
    });
}

bool TFrameSysIPT::eventFilter(QObject* watched, QEvent* event)
{
    // Delete on a watched combo clears its choice, checks the SMTP row again and marks the page
    // changed. The event is consumed. Every other event goes to the base class.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        if (auto* cb = qobject_cast<QComboBox*>(watched)) {
            cb->setCurrentIndex(-1);
            CmbBoxServerChange(cb);
            PageAnyParameterChange(cb);
            return true;
        }
    }
    return TFuncFrame::eventFilter(watched, event);
}

void TFrameSysIPT::CmbBoxServerChange(QObject*)
{
    // The receiver edit shows when server 1 is an SMTP server, or when server 2 is an SMTP server
    // past its " ---" row at index 0.
    const bool smtp = (CmbBoxServer1->currentIndex() >= 0 && isSMTPServer(CmbBoxServer1->currentText())) ||
                      (CmbBoxServer2->currentIndex() > 0 && isSMTPServer(CmbBoxServer2->currentText()));
    SetShownWithCaptions({EditSMTPReceiverAdrEmail}, smtp);
}

void TFrameSysIPT::CmbBoxDataFormatChange(QObject* sender)
{
    // Format 0 or 1 shows the INFO data box and forces compression off and hides it. Formats 4, 5
    // and 7 show the UUID combo. The custom format hides the channel lists and shows only its code
    // tab. Each of the custom, ZAV-ML and CSV tabs is shown only for its own formats.
    const int f = CmbBoxDataFormat->currentIndex();
    ChkBoxDataInfodata->setVisible(f == 0 || f == 1);
    const bool channels = f != IPTFormatCustom;
    SetShownWithCaptions({ChkLstBoxDataChanToSend, ButDataChanToSendAll}, channels);
    // The exchange-ID list is hidden first, so only the branch below can show it.
    ChkLstBoxDataChanToSendZMLxchID->setVisible(false);
    const bool uuid = f == 4 || f == 5 || f == 7;
    SetShownWithCaptions({CmbBoxUUIDIndexSN}, uuid);
    // With exchange IDs active, ZAV-ML swaps the plain list and its "all" button for the
    // exchange-ID list.
    if (channels && ZMLExchangeIDsActive) {
        const bool xch = f == IPTFormatZAVML;
        ButDataChanToSendAll->setVisible(!xch);
        ChkLstBoxDataChanToSend->setVisible(!xch);
        ChkLstBoxDataChanToSendZMLxchID->setVisible(xch);
    }
    SetTabShown(TabSheetIPTDataCustom, f == IPTFormatCustom);
    SetTabShown(TabSheetIPTDataXML, f == IPTFormatZAVML);
    SetTabShown(TabSheetIPTDataCSV, f == IPTFormatCSV || f == IPTFormatCSVColumn);
    if (f == 0 || f == 1)
        CmbBoxDataCompression->setCurrentIndex(0);
    SetShownWithCaptions({CmbBoxDataCompression}, f > 1);
    // A null sender, as sent from ShowMore, updates the controls without marking the page changed.
    if (sender)
        PageAnyParameterChange(sender);
}

void TFrameSysIPT::CmbBoxDataCSVDateFormatChange(QObject* sender)
{
    // The edit is enabled for the last row, and otherwise it takes the template of the chosen row.
    csvFormatChange(CmbBoxDataCSVDateFormat, EditDataCSVDateFormat, CSVDateFormats);
    if (sender)
        PageAnyParameterChange(sender);
}

void TFrameSysIPT::CmbBoxDataCSVTimeFormatChange(QObject* sender)
{
    csvFormatChange(CmbBoxDataCSVTimeFormat, EditDataCSVTimeFormat, CSVTimeFormats);
    if (sender)
        PageAnyParameterChange(sender);
}

void TFrameSysIPT::CmbBoxDataCSVOptColumnChange(QObject* sender)
{
    csvFormatChange(CmbBoxDataCSVOptColumn, EditDataCSVOptColumn, CSVOptColumns);
    // "As last column" can be set only when an optional column is chosen, that is, at an index
    // above 0.
    ChkBoxDataCSVOptColumnAsLast->setEnabled(CmbBoxDataCSVOptColumn->currentIndex() > 0);
    if (sender)
        PageAnyParameterChange(sender);
}

void TFrameSysIPT::ChkBoxDataCSVColHeaderClick(QObject* sender)
{
    // The channel-name header option is enabled only while the header line is enabled.
    ChkBoxDataCSVColHeaderChName->setEnabled(ChkBoxDataCSVColHeader->isChecked());
    if (sender)
        PageAnyParameterChange(sender);
}

void TFrameSysIPT::ButDataChanToSendAllClick()
{
    CheckAllListItems(ChkLstBoxDataChanToSend);
}

void TFrameSysIPT::ButDataCustomLoadClick()
{
    LoadCustomCodeFile(MemoIPTDataCustom);
}

// Help context of the current tab. The general and CSV tabs both use 241.
int TFrameSysIPT::TabHelpCtx() const
{
    const QWidget* t = Tabs->currentWidget();
    if (t == TabSheetIPTData)
        return 242;
    if (t == TabSheetIPTDataCustom)
        return 244;
    if (t == TabSheetIPTDataXML)
        return 243;
    return 241;
}

// ---- the IP transmission block on this page ----

void TSystemIPTFunc::ShowMore(TFuncFrame& page)
{
    // The page must be a TFrameSysIPT; the cast does not check this.
    auto& f = static_cast<TFrameSysIPT&>(page);
    ShowIPListRows(*this, f, f.EditIPTName, f.SpinEditIPTIndexNr);
    // Connection names are "\r\n"-separated lines, and empty lines are skipped. Both connection
    // combos get the same list.
    const QStringList connections = FromAnsi(IPConnectionNames).split("\r\n", Qt::SkipEmptyParts);
    for (QComboBox* c : {f.CmbBoxConnection1, f.CmbBoxConnection2}) {
        c->clear();
        c->addItems(connections);
    }
    selectByName(f.CmbBoxConnection1, IPConnectionNames, ConnectionName1, ConnectionInstanz1);
    selectByName(f.CmbBoxConnection2, IPConnectionNames, ConnectionName2, ConnectionInstanz2);
    {
        // Signals stay blocked while the server combos are filled, so CmbBoxServerChange does not
        // run before all values are set; it runs at the end of this method.
        const QSignalBlocker quiet1(f.CmbBoxServer1);
        const QSignalBlocker quiet2(f.CmbBoxServer2);
        QStringList servers;
        for (const QByteArray& line : SplitTextLines(IPServerNames))
            servers << FromAnsi(line);
        f.CmbBoxServer1->clear();
        f.CmbBoxServer1->addItems(servers);
        selectByName(f.CmbBoxServer1, IPServerNames, ServerName1, ServerInstanz1);
        f.CmbBoxServer2->clear();
        f.CmbBoxServer2->addItem(" ---");
        f.CmbBoxServer2->addItems(servers);
        // " ---" is instance 0, the servers follow from 1 on.
        selectByName(f.CmbBoxServer2, IPServerNames, ServerName2, ServerInstanz2, 1);
    }
    MarkShown({f.CmbBoxConnection1, f.CmbBoxConnection2, f.CmbBoxServer1, f.CmbBoxServer2});
    // The second server row shows in service mode, when a second server is stored, or when
    // mirroring is on.
    const bool second = ServiceMode || ServerInstanz2 > 0 || ServerMirroring == 1;
    SetShownWithCaptions({f.CmbBoxServer2, f.ChkBoxServersMirroring}, second);

    // A stored cycle the table lacks stays until its list is changed; no
    // level of the table is slower than the one before.
    FillCycleCombo(DataCycle, f.CmbBoxDataCycle, 28800, -1);
    // previous reads the field after FillCycleCombo, so a level that was moved up caps the next
    // level with its new value.
    int32_t previous = DataCycle;
    for (int k = 0; k < 5; ++k) {
        FillCycleCombo(DataCycleLimitLvl[size_t(k)], f.CmbBoxDataCycleLimitLvl[k], 7200, previous);
        previous = DataCycleLimitLvl[size_t(k)];
    }
    ShowTimeOfDay(f.DTPickerDataCycleOffset, DataCycleOffset);

    ShowTransmissionChannels(f.ChkLstBoxDataChanToSendZMLxchID, f.ChkLstBoxDataChanToSend, DataChanToSend,
                             DataChanToSendZMLxchID);
    // The stream box is visible only when DataStream is above 0.
    f.ChkBoxDataStream->setVisible(DataStream > 0);

    // Empty separators default to ";" and "." before their first byte is read.
    if (DataCSVFieldSep.isEmpty())
        DataCSVFieldSep = ";";
    if (DataCSVDecSep.isEmpty())
        DataCSVDecSep = ".";
    const char sep = DataCSVFieldSep[0];
    // Tab gives row 2, space row 1, comma row 3, and any other byte row 0, the semicolon.
    f.CmbBoxDataCSVFieldSep->setCurrentIndex(sep == '\t' ? 2 : sep == ' ' ? 1 : sep == ',' ? 3 : 0);
    f.CmbBoxDataCSVDecSep->setCurrentIndex(DataCSVDecSep[0] == ',' ? 1 : 0);
    // A separator none of the lists' stays until its list is changed.
    MarkShown({f.CmbBoxDataCSVFieldSep, f.CmbBoxDataCSVDecSep});
    f.CmbBoxDataCSVDateFormat->setCurrentIndex(DateFormatIndex(DataCSVDateFormat));
    // The handler writes the template of the chosen row into the edit, and SetEditBytes then puts
    // the stored format back. Calling them in the other order would replace a stored format with
    // the template.
    f.CmbBoxDataCSVDateFormatChange(nullptr);
    SetEditBytes(f.EditDataCSVDateFormat, DataCSVDateFormat);
    f.CmbBoxDataCSVTimeFormat->setCurrentIndex(TimeFormatIndex(DataCSVTimeFormat));
    f.CmbBoxDataCSVTimeFormatChange(nullptr);
    SetEditBytes(f.EditDataCSVTimeFormat, DataCSVTimeFormat);
    f.CmbBoxDataCSVOptColumn->setCurrentIndex(OptColumnIndex(DataCSVOptColumn));
    f.CmbBoxDataCSVOptColumnChange(nullptr);
    SetEditBytes(f.EditDataCSVOptColumn, DataCSVOptColumn);
    f.ChkBoxDataCSVColHeaderClick(nullptr);

    f.MemoIPTDataCustom->setPlainText(FromAnsi(DataCustomString));
    // Each ZAV-ML event box is checked only when its field is exactly 1.
    const std::pair<const char*, uint16_t> events[] = {
        {"ChkBoxDataXMLStationEvErrors", DataXMLStationEvErrors},
        {"ChkBoxDataXMLStationEvWarnings", DataXMLStationEvWarnings},
        {"ChkBoxDataXMLStationEvInfos", DataXMLStationEvInfos},
        {"ChkBoxDataXMLChanEvErrors", DataXMLChanEvErrors},
        {"ChkBoxDataXMLChanEvWarnings", DataXMLChanEvWarnings},
        {"ChkBoxDataXMLChanEvInfos", DataXMLChanEvInfos}};
    for (const auto& [name, on] : events)
        FindControl<QCheckBox>(&page, name)->setChecked(on == 1);

    // Visibility is set last, from the values now in the controls.
    f.CmbBoxServerChange(nullptr);
    f.CmbBoxDataFormatChange(nullptr);
}

void TSystemIPTFunc::TakeMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameSysIPT&>(page);
    // Takes the name and index number through the shared IP list helper, against the global
    // transmission name and index lists.
    TakeIPListRows(*this, f, f.EditIPTName, f.SpinEditIPTIndexNr, IPTransmissionNames, IPTransmissionIndexNrs,
                   true);

    TakeShownIPListChoice(f.CmbBoxConnection1, ConnectionInstanz1, ConnectionName1);
    TakeShownIPListChoice(f.CmbBoxConnection2, ConnectionInstanz2, ConnectionName2);
    TakeShownIPListChoice(f.CmbBoxServer1, ServerInstanz1, ServerName1);
    // Server 2 row 0 (" ---") gives instance 0 and an empty name, and row n gives instance n,
    // matching the offset of 1 used in ShowMore. A choice cleared by Delete (-1) also gives 0.
    if (!KeepsUnshownChoice(f.CmbBoxServer2)) {
        ServerInstanz2 = std::max(0, f.CmbBoxServer2->currentIndex());
        ServerName2 = ServerInstanz2 > 0 ? ToAnsi(f.CmbBoxServer2->currentText()) : QByteArray();
    }

    // Takes the table's seconds only if the user changed the combo and the index is inside the
    // table; otherwise the stored cycle, listed or not, is kept.
    auto cycleOf = [](const QComboBox* c, int32_t keep) {
        const int i = c->currentIndex();
        return ChangedSinceShown(c) && i >= 0 && i < int(IPTCycleTable.size())
                   ? IPTCycleTable[size_t(i)].Seconds
                   : keep;
    };
    DataCycle = cycleOf(f.CmbBoxDataCycle, DataCycle);
    for (int k = 0; k < 5; ++k)
        DataCycleLimitLvl[size_t(k)] = cycleOf(f.CmbBoxDataCycleLimitLvl[k], DataCycleLimitLvl[size_t(k)]);
    DataCycleOffset = ShownTimeOfDay(f.DTPickerDataCycleOffset, DataCycleOffset);
    // With a random offset, the offset stays below the cycle. For example, cycle 3600 and offset
    // 3600 give 3599. A cycle of 0 leaves the offset as it is.
    if (DataCycleRandomOffset == 1 && DataCycle > 0 && DataCycleOffset >= DataCycle)
        DataCycleOffset = DataCycle - 1;

    // The block's stored DataFormat field decides which channel list is read.
    TakeTransmissionChannels(f.ChkLstBoxDataChanToSendZMLxchID, f.ChkLstBoxDataChanToSend, DataFormat,
                             DataChanToSend, DataChanToSendZMLxchID);
    const int sep = f.CmbBoxDataCSVFieldSep->currentIndex();
    // Rows 1 to 3 map to space, tab and comma; row 0 or any other row gives ";".
    if (ChangedSinceShown(f.CmbBoxDataCSVFieldSep))
        DataCSVFieldSep = sep == 1 ? " " : sep == 2 ? "\t" : sep == 3 ? "," : ";";
    if (ChangedSinceShown(f.CmbBoxDataCSVDecSep))
        DataCSVDecSep = f.CmbBoxDataCSVDecSep->currentIndex() == 1 ? "," : ".";
    // The CSV format texts and the custom code are always taken from their edits, trimmed, whether
    // changed or not.
    DataCSVDateFormat = TrimBytes(EditBytes(f.EditDataCSVDateFormat));
    DataCSVTimeFormat = TrimBytes(EditBytes(f.EditDataCSVTimeFormat));
    DataCSVOptColumn = TrimBytes(EditBytes(f.EditDataCSVOptColumn));
    DataCustomString = TrimBytes(ToAnsi(f.MemoIPTDataCustom->toPlainText()));

    // Reads a named check box of the page as a number through CheckedValue.
    auto checked = [&page](const char* name) {
        return uint16_t(CheckedValue(FindControl<QCheckBox>(&page, name)));
    };
    DataXMLStationEvErrors = checked("ChkBoxDataXMLStationEvErrors");
    DataXMLStationEvWarnings = checked("ChkBoxDataXMLStationEvWarnings");
    DataXMLStationEvInfos = checked("ChkBoxDataXMLStationEvInfos");
    DataXMLChanEvErrors = checked("ChkBoxDataXMLChanEvErrors");
    // The channel warning and info values follow the channel error box, since their own boxes are
    // created hidden.
    DataXMLChanEvWarnings = DataXMLChanEvErrors;
    DataXMLChanEvInfos = DataXMLChanEvErrors;
}
