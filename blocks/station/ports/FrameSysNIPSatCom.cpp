/*
 * Builds and drives the settings page of the METEOSAT / GOES satellite transmission block, and
 * moves the block's values to and from it. The constructor lays out three tabs (general,
 * custom-built code, alarm) and wires each list to a rule. The satellite rule picks the
 * transmitters and baud rates on offer, the baud rules set the channel ranges, and the format rule
 * switches between custom-built code and the fixed formats. ShowMore fills the page and runs these
 * rules in a fixed order, then records what the page shows. TakeMore stores only what the user has
 * changed, so stored values the lists cannot show survive an untouched page.
 */
#include "blocks/station/ports/FrameSysNIPSatCom.h"

#include "blocks/station/shared/CycleList.h"
#include "blocks/station/shared/IPListPage.h"
#include "blocks/station/shared/SysKomLists.h"
#include "blocks/station/shared/TransmissionLists.h"
#include "common/ControlUtils.h"
#include "common/DialogService.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/CheckParams.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/StationServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>
#include <algorithm>

namespace {

// Satellite numbers, equal to the satellite list's indices because SatelliteItems fills that list
// in this order.
enum : int { SatMeteosat, SatGoes, SatInternational, SatMSG, SatGoesDcprs, SatTD16 };
// Transmitter numbers, used as indices into DeviceNames and stored as the block's device.
enum : int { DevJuv1200, DevJuv, DevAstrevo2, DevJuvG3, DevJuvM3, DevOrvanta3 };

// Must keep the order of the satellite enum: the list index is the satellite number.
const QStringList SatelliteItems{"METEOSAT",           "GOES",          "International", "MSG",
                                 "GOES DCPRS CS V2.0", "METEOSAT TD 16"};
// The transmitters' list names, by their stored number.
const char* const DeviceNames[] = {"ZAV Juv 1200", "ZAV Juv",    "ZAV Juv 1200 Astrevo2",
                                   "ZAV Juv G3",   "ZAV Juv M3", "Orvanta3 XMTR"};

// The transmitters a satellite system offers, in list order.
QList<int> satDevices(int satellite)
{
    // Any satellite number outside the six gives an empty list.
    switch (satellite) {
    case SatMeteosat:
    case SatGoes:
    case SatMSG:
        return {DevJuv1200, DevJuv};
    case SatInternational:
        return {DevJuv, DevJuvM3, DevOrvanta3};
    case SatGoesDcprs:
        return {DevAstrevo2, DevJuvG3, DevOrvanta3};
    case SatTD16:
        return {DevJuvM3, DevOrvanta3};
    default:
        return {};
    }
}

// The tree caption's name; transmission lists find satellite entries by it.
const char* const GroupCaption = " Satellite - METEOSAT / GOES ";

// Every caption gets a width of 200 before a row is fitted.
QLabel* label(QWidget* parent, const char* name, int x, int y, const QString& caption)
{
    return MakeLangLabel(parent, name, x, y, 200, 0, caption);
}

// The general tab's first column: its controls start where the longest
// caption ends and never reach the second column.
constexpr int CaptionGap = 6;
// The second column's captions are placed at this x in the constructor.
constexpr int SecondColumnX = 290;

// Moves a row's control right of its caption where the caption needs more
// room than the column gives.
void fitFirstColumnRow(QLabel* caption, QWidget* control)
{
    // Worked example: a caption at x 5 whose text needs 120 px, and a control at x 110 with width
    // 160. x becomes max(110, 5+120+6) = 131, the width becomes min(160, 290-6-131) = 153, and the
    // caption is cut to 131-6-5 = 120.
    const int x = std::max(control->x(), caption->x() + caption->sizeHint().width() + CaptionGap);
    control->setGeometry(x, control->y(), std::min(control->width(), SecondColumnX - CaptionGap - x),
                         control->height());
    caption->resize(x - CaptionGap - caption->x(), caption->height());
}

void setItems(QComboBox* c, const QStringList& items)
{
    // Blocked so that clearing and refilling send no change signals.
    const QSignalBlocker block(c);
    c->clear();
    c->addItems(items);
}

// The baud rate a list line shows, in bit/s.
int baudOf(const QComboBox* c)
{
    // The list texts carry a leading space for alignment, so " 100" gives 100; an empty text gives
    // 0.
    return c->currentText().trimmed().toInt();
}

// Enabled by the data format rule.
QPlainTextEdit* codeMemo(QWidget* parent, const char* name, int y, int h)
{
    // Without wrapping, each line of the code shows as one line.
    auto* m = MakeControl<QPlainTextEdit>(parent, name, 5, y, 570, h);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    m->setEnabled(false);
    return m;
}

// The options the boxes give: the Orvanta's XMTR digits (option 0 only with
// another one) and the logger's append options.
QByteArray xmtrOptions(const TFrameSysNIPSatCom& f)
{
    // Boxes 1 to 8 give the digits '1' to '8' in box order. For example, boxes 0, 2 and 5 give
    // "025", while box 0 alone gives "".
    QByteArray options;
    for (int i = 1; i < 9; ++i)
        if (f.ChkBoxSysKomQivonTV3XMTROpt[size_t(i)]->isChecked())
            options += char('0' + i);
    if (!options.isEmpty() && f.ChkBoxSysKomQivonTV3XMTROpt[0]->isChecked())
        options.prepend('0');
    return options;
}

QByteArray appendOptions(const TFrameSysNIPSatCom& f)
{
    QByteArray options;
    // The serial number box gives '0' and the UUID box gives '1', so both give "01".
    if (f.ChkBoxSysKomQivonKorvoOptSN->isChecked())
        options += '0';
    if (f.ChkBoxSysKomQivonKorvoOptUUID->isChecked())
        options += '1';
    return options;
}

// A value the page composes from its boxes is taken back only once the boxes
// give another one than when they were shown.
void takeComposed(const QByteArray& now, const QByteArray& shown, QByteArray& field)
{
    // Example: a stored "0" checks box 0 on show, yet the boxes compose "" both then and on take,
    // so the stored "0" is kept.
    if (now != shown)
        field = now;
}

void takeSpin(const QSpinBox* s, int32_t& field)
{
    // Relies on the MarkShown call in ShowMore; the value is stored only when ChangedSinceShown
    // reports a change to the box.
    if (ChangedSinceShown(s))
        field = s->value();
}

// The numbers of the channels that have a storing block, run together in
// tree order.
QByteArray SatStoredChannelNumbers()
{
    // Without a function tree the list is empty.
    QByteArray numbers;
    TTreeNodes* tree = FuncTreeItems;
    if (!tree)
        return numbers;
    QByteArray current;
    // Walks the tree in order. A channel node remembers its trimmed second string, and the first
    // store block after it adds that string once and clears it. A channel with two store blocks
    // therefore counts once, and a store block before any channel adds nothing.
    for (TTreeNode* n = tree->GetFirstNode(); n; n = n->GetNext()) {
        const TFuncObj* f = n->Data();
        if (!f)
            continue;
        if (f->TypNr == TypChannel) {
            current = TrimBytes(TBlockParams(const_cast<TFuncObj*>(f)).Str(2));
        } else if (f->TypNr == TypStore && !current.isEmpty()) {
            numbers += current;
            current.clear();
        }
    }
    return numbers;
}

} // namespace

// Registers the page's class name with a factory that creates it as a station page.
const TFrameClassInfo FrameSysNIPSatComClass = {"TFrameSysNIPSatCom", &NewStationPage<TFrameSysNIPSatCom>};

QByteArray SatPlatformID(const QByteArray& typed)
{
    // Upper-cases the text, then pads it with spaces or cuts it to exactly 8 bytes.
    QByteArray id = typed.toUpper().leftJustified(8, ' ', true);
    // Any byte that is not a hex digit, padding included, becomes '0'. For example, "ab12x" gives
    // "AB12X   " and then "AB120000".
    for (char& c : id)
        if (!QByteArray("0123456789ABCDEF").contains(c))
            c = '0';
    return id;
}

void FillStoredChannelList(QListWidget* list, const QByteArray& chanToSend)
{
    QByteArrayList ids;
    // The stored channels are 4-byte numbers run together; a shorter tail is ignored.
    for (qsizetype i = 0; i + 4 <= chanToSend.size(); i += 4)
        ids << chanToSend.mid(i, 4);
    // Blocked so that building and checking the items does not count as a user change.
    const QSignalBlocker block(list);
    list->clear();
    const QByteArray numbers = SatStoredChannelNumbers();
    // Lists only the channels that have a storing block. A stored number without one is not
    // listed, and each listed channel is checked if it was stored.
    for (qsizetype i = 0; i + 4 <= numbers.size(); i += 4) {
        const QByteArray nr = numbers.mid(i, 4);
        auto* item = new QListWidgetItem(FromAnsi(nr), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(ids.contains(nr) ? Qt::Checked : Qt::Unchecked);
    }
    // Records the list as shown, so later checking can be compared against it.
    MarkShown({list});
}

void ConnectStoredChannelList(QListWidget* list, QPushButton* all)
{
    // The list's own signals stay connected here, so checking all items also reports each item's
    // change.
    QObject::connect(all, &QPushButton::clicked, list, [list, all] {
        PageAnyParameterChange(all);
        CheckAllListItems(list);
    });
    QObject::connect(list, &QListWidget::itemChanged, list, [list] { PageAnyParameterChange(list); });
}

TFrameSysNIPSatCom::TFrameSysNIPSatCom(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameSysNIPSatCom");
    resize(600, 360);
    auto* g0 = MakeControl<QGroupBox>(this, "GrpBoxSysNIPSatCom", 0, 0, 600, 360);
    // The group title uses the same text as GroupCaption, with the satellite word in the user's
    // language.
    g0->setTitle(" " + LangText(7375) + " - METEOSAT / GOES ");
    MakeLangLabel(g0, "LblSysNIPSatAktivSatCOMNr", 10, 20, 200, 0, LangText(6800) + "  /  " + LangText(2031));
    // Filled by ShowMore with one or two COM ports.
    CmbBoxSysNIPSatAktivSatComNr = MakeDropDown(g0, "CmbBoxSysNIPSatAktivSatComNr", 220, 18, 80, {});
    // The transmission index runs from 1 to 8, the same 8 that IPListIndexRule receives.
    SpinEditSysNIPSatIndexNr = MakeSpinBox(g0, "SpinEditSysNIPSatIndexNr", 310, 18, 1, 8, 1);
    // Tab order matters to the rules: index 0 is the general tab, to which PageRule falls back.
    PageControlSysKomQivon = MakeControl<QTabWidget>(g0, "PageControlSysKomQivon", 5, 45, 590, 310);

    QWidget* g = MakeTabSheet(PageControlSysKomQivon, "TabSheetSysKomQivonAllgemein", 0, LangText(362));
    label(g, "LblSysKomQivonSatellit", 5, 8, LangText(7375));
    CmbBoxSysKomQivonSatellit = MakeDropDown(g, "CmbBoxSysKomQivonSatellit", 110, 5, 160, SatelliteItems);
    label(g, "LblSysKomQivonDevice", 5, 33, LangText(6802));
    CmbBoxSysKomQivonDevice = MakeDropDown(g, "CmbBoxSysKomQivonDevice", 110, 30, 160, {});
    label(g, "LblSysKomQivonPlatformID", 5, 58, LangText(7367));
    MaskEditSysKomQivonPlatformID = MakeLineEdit(g, "MaskEditSysKomQivonPlatformID", 110, 55, 90, 8);
    label(g, "LblSysKomQivonChannel", 5, 83, LangText(5721));
    SpinEditSysKomQivonChannel = MakeSpinBox(g, "SpinEditSysKomQivonChannel", 110, 80, 0, 999, 1);
    label(g, "LblSysKomQivonBaudrate", 5, 108, SatBaudrateCaption(7346));
    CmbBoxSysKomQivonBaudrate = MakeDropDown(g, "CmbBoxSysKomQivonBaudrate", 110, 105, 70, {});
    LblSysKomQivonProtocolTyp = label(g, "LblSysKomQivonProtocolTyp", 5, 133, LangText(6723));
    CmbBoxSysKomQivonProtocolTyp = MakeDropDown(g, "CmbBoxSysKomQivonProtocolTyp", 110, 130, 160,
                                                {"Custom-built", "ZAV protocol DCP", "SHEF"});
    LblSysKomQivonOrvantaAntennaType = label(g, "LblSysKomQivonOrvantaAntennaType", 5, 158, "Antenna type");
    CmbBoxSysKomQivonOrvantaAntennaType =
        MakeDropDown(g, "CmbBoxSysKomQivonOrvantaAntennaType", 110, 155, 90, {"YAGI", "DOME", "OMNI"});
    // Runs once all seven first-column rows exist. For each row it finds the caption "Lbl" plus
    // the key, then fits every other direct child whose name ends in that key.
    for (const char* row :
         {"Satellit", "Device", "PlatformID", "Channel", "Baudrate", "ProtocolTyp", "OrvantaAntennaType"}) {
        const QByteArray key = QByteArray("SysKomQivon") + row;
        auto* caption = g->findChild<QLabel*>("Lbl" + key, Qt::FindDirectChildrenOnly);
        for (QWidget* w : g->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w != caption && w->objectName().endsWith(QLatin1String(key)))
                fitFirstColumnRow(caption, w);
    }
    // SatelliteRule decides whether this box is shown.
    ChkBoxSysKomQivonZavJuvBuild2min =
        MakeLangCheckBox(g, "ChkBoxSysKomQivonZavJuvBuild2min", 5, 255, 320, 0, LangText(7348));
    label(g, "LblSysKomQivonSendezeit", 290, 8, LangText(7385));
    DateTimePickerSysKomQivonSendezeit = MakeTimeOfDayPicker(g, "DateTimePickerSysKomQivonSendezeit", 490, 5);
    DateTimePickerSysKomQivonSendezeit->setToolTip("hh:mm:ss");
    label(g, "LblSysKomQivonSendeintervall", 290, 33, LangText(6041));
    CmbBoxSysKomQivonSendeintervall = MakeDropDown(g, "CmbBoxSysKomQivonSendeintervall", 490, 30, 80,
                                                   SysKomTableCaptions(QivonIntervalTable));
    LblSysKomQivonSendezeitraum = label(g, "LblSysKomQivonSendezeitraum", 290, 58, LangText(7386));
    CmbBoxSysKomQivonSendezeitraum = MakeDropDown(g, "CmbBoxSysKomQivonSendezeitraum", 490, 55, 80,
                                                  SysKomTableCaptions(QivonDataPeriodTable));
    label(g, "LblSysKomQivonTimeSlotLen", 290, 83, LangText(6060));
    MakeSpinBox(g, "SpinEditSysKomQivonTimeSlotLen", 490, 80, 1, 270, 1);
    LblSysKomQivonChanToSend = label(g, "LblSysKomQivonChanToSend", 290, 108, LangText(6062));
    // FillStoredChannelList fills this list with checkable items.
    ChkLstBoxSysKomQivonChanToSend =
        MakeControl<QListWidget>(g, "ChkLstBoxSysKomQivonChanToSend", 290, 128, 170, 120);
    ButSysKomQivonChanToSendAll =
        MakeLangButton(g, "ButSysKomQivonChanToSendAll", 470, 128, 100, 0, LangText(6054));

    // The group is shown only for the transmitters with options and a fixed data format (see
    // OptionLayoutRule).
    GrpBoxSysKomQivonTV3Options = MakeControl<QGroupBox>(g, "GrpBoxSysKomQivonTV3Options", 5, 180, 280, 90);
    GrpBoxSysKomQivonTV3Options->setTitle(" Append Options ");
    QWidget* o = GrpBoxSysKomQivonTV3Options;
    RadioButtonSysKomQivonOptTV3 =
        MakeControl<QRadioButton>(o, "RadioButtonSysKomQivonOptTV3", 5, 15, 90, 20);
    RadioButtonSysKomQivonOptTV3->setText("Orvanta 3");
    RadioButtonSysKomQivonOptKorvo =
        MakeControl<QRadioButton>(o, "RadioButtonSysKomQivonOptKorvo", 5, 40, 90, 20);
    RadioButtonSysKomQivonOptKorvo->setText("Korvo");
    static const char* const optCaptions[9] = {"Use SHEF codes",   "Battery voltage", "Lat/Long",
                                               "Tx fwd/ref power", "Station name",    "Temp during last tx",
                                               "Tx time",          "Serial no",       "Tx count"};
    // Two columns of five: box i sits at x 100 + (i/5)*90 and y 10 + (i%5)*15. For example, box 7
    // sits at x 190, y 40.
    for (int i = 0; i < 9; ++i) {
        const QByteArray name = "ChkBoxSysKomQivonTV3XMTROpt" + QByteArray::number(i);
        ChkBoxSysKomQivonTV3XMTROpt[size_t(i)] =
            MakeControl<QCheckBox>(o, name.constData(), 100 + (i / 5) * 90, 10 + (i % 5) * 15, 88, 16);
        ChkBoxSysKomQivonTV3XMTROpt[size_t(i)]->setText(optCaptions[i]);
    }
    // These share the group's area with the XMTR boxes; OptionRadioRule shows only one of the two
    // sets.
    ChkBoxSysKomQivonKorvoOptSN =
        MakeLangCheckBox(o, "ChkBoxSysKomQivonKorvoOptSN", 100, 15, 200, 0, "Serial no");
    ChkBoxSysKomQivonKorvoOptUUID =
        MakeLangCheckBox(o, "ChkBoxSysKomQivonKorvoOptUUID", 100, 35, 200, 0, "UUID 1");

    // Never shown; they carry their values through.
    auto* utcLag = MakeDropDown(g, "CmbBoxSysKomQivonUTClag", 0, 0, 60, {});
    // 48 half-hour steps from " 0.0h" to "23.5h".
    for (int h = 0; h < 48; ++h)
        utcLag->addItem(QString::asprintf("%4.1fh", h / 2.0));
    MaskEditSysKomQivonWMOGTSHeader = MakeLineEdit(g, "MaskEditSysKomQivonWMOGTSHeader", 0, 0, 200, 40);
    SetShown({utcLag, MakeSpinBox(g, "SpinEditSysKomQivonPreStart", 0, 0, 5, 12, 10),
              MaskEditSysKomQivonWMOGTSHeader},
             false);

    QWidget* c = TabSheetSysKomQivonCustom =
        MakeTabSheet(PageControlSysKomQivon, "TabSheetSysKomQivonCustom", 0, LangText(7394));
    ButSysKomQivonLoadCustomFile =
        MakeLangButton(c, "ButSysKomQivonLoadCustomFile", 5, 5, 200, 0, LangText(6724));
    MemoSysKomQivonCustom = codeMemo(c, "MemoSysKomQivonCustom", 35, 240);

    QWidget* a = TabSheetSysKomQivonAlarm =
        MakeTabSheet(PageControlSysKomQivon, "TabSheetSysKomQivonAlarm", 0, LangText(7393));
    label(a, "LblSysKomQivonChannelAlarm", 5, 8, SatRandomChannelCaption());
    SpinEditSysKomQivonChannelAlarm = MakeSpinBox(a, "SpinEditSysKomQivonChannelAlarm", 210, 5, 1, 999, 1);
    label(a, "LblSysKomQivonBaudrateAlarm", 5, 33, SatBaudrateCaption(7347));
    CmbBoxSysKomQivonBaudrateAlarm = MakeDropDown(a, "CmbBoxSysKomQivonBaudrateAlarm", 210, 30, 70, {});
    label(a, "LblSysKomQivonAlarmSendeintervall", 5, 58, LangText(6041) + " [min]");
    SpinEditSysKomQivonAlarmSendeintervall =
        MakeSpinBox(a, "SpinEditSysKomQivonAlarmSendeintervall", 210, 55, 10, 20, 15);
    label(a, "LblSysKomQivonAlarmSendeRepeats", 5, 83, LangText(7364));
    SpinEditSysKomQivonAlarmSendeRepeats =
        MakeSpinBox(a, "SpinEditSysKomQivonAlarmSendeRepeats", 210, 80, 2, 4, 3);
    ButSysKomQivonAlarmLoadCustomFile =
        MakeLangButton(a, "ButSysKomQivonAlarmLoadCustomFile", 5, 110, 200, 0, LangText(6724));
    MemoSysKomQivonAlarmCustom = codeMemo(a, "MemoSysKomQivonAlarmCustom", 140, 135);
    // DataFormatRule enables these only for the custom-built format.
    SetEnabled({ButSysKomQivonLoadCustomFile, ButSysKomQivonAlarmLoadCustomFile}, false);

    // Opens on the general tab and sets its help number.
    PageRule(false);
    // With two satellite transmissions each keeps its interface.
    const QList<QByteArray> satNames = GetSatTransNames().split('\n');
    // Enabled only when Subtype02801Flag is off and the second name from GetSatTransNames is
    // missing or blank.
    CmbBoxSysNIPSatAktivSatComNr->setEnabled(!Subtype02801Flag &&
                                             (satNames.size() < 2 || TrimBytes(satNames[1]).isEmpty()));

    ConnectRule(SpinEditSysNIPSatIndexNr, &QSpinBox::valueChanged, [this] {
        IPListIndexRule(SpinEditSysNIPSatIndexNr, IndexNrOld2, OwnIndexNr, IPTransmissionIndexNrs, 8);
    });
    // The tab being left is checked first, using lastTab_ before it is overwritten; then the help
    // number follows the new tab.
    connect(PageControlSysKomQivon, &QTabWidget::currentChanged, this, [this](int tab) {
        CustomTabExit(lastTab_);
        lastTab_ = tab;
        PageRule(true);
    });
    // QComboBox::activated comes only from the user, so the index changes made in ShowMore do not
    // fire these rules; ShowMore calls them itself.
    ConnectRule(CmbBoxSysKomQivonSatellit, &QComboBox::activated, [this] { SatelliteRule(); });
    ConnectRule(CmbBoxSysKomQivonDevice, &QComboBox::activated, [this] { DeviceRule(true); });
    ConnectRule(CmbBoxSysKomQivonBaudrate, &QComboBox::activated, [this] { BaudRule(); });
    ConnectRule(CmbBoxSysKomQivonBaudrateAlarm, &QComboBox::activated, [this] { AlarmBaudRule(); });
    ConnectRule(CmbBoxSysKomQivonProtocolTyp, &QComboBox::activated, [this] { DataFormatRule(); });
    for (QComboBox* list : {CmbBoxSysKomQivonSendeintervall, CmbBoxSysKomQivonSendezeitraum})
        ConnectRule(list, &QComboBox::activated, [this] { IntervalRule(); });
    // editingFinished checks a typed channel once, not after each digit.
    connect(SpinEditSysKomQivonChannel, &QSpinBox::editingFinished, this, [this] { ChannelCheck(); });
    connect(SpinEditSysKomQivonChannelAlarm, &QSpinBox::editingFinished, this,
            [this] { AlarmChannelCheck(); });
    ConnectRule(MaskEditSysKomQivonPlatformID, &QLineEdit::editingFinished, [this] { PlatformIDRule(); });
    connect(ButSysKomQivonLoadCustomFile, &QPushButton::clicked, this,
            [this] { LoadCustomCode(MemoSysKomQivonCustom); });
    connect(ButSysKomQivonAlarmLoadCustomFile, &QPushButton::clicked, this,
            [this] { LoadCustomCode(MemoSysKomQivonAlarmCustom); });
    for (QRadioButton* r : {RadioButtonSysKomQivonOptTV3, RadioButtonSysKomQivonOptKorvo})
        connect(r, &QRadioButton::clicked, this, [this] { OptionRadioRule(); });
    ConnectStoredChannelList(ChkLstBoxSysKomQivonChanToSend, ButSysKomQivonChanToSendAll);
    for (QPlainTextEdit* m : {MemoSysKomQivonCustom, MemoSysKomQivonAlarmCustom})
        connect(m, &QPlainTextEdit::textChanged, this, [m] { PageAnyParameterChange(m); });
}

// Passing false returns to the general tab, as on construction.
void TFrameSysNIPSatCom::PageRule(bool withSender)
{
    if (!withSender)
        PageControlSysKomQivon->setCurrentIndex(0);
    const int sat = CmbBoxSysKomQivonSatellit->currentIndex();
    // The alarm tab is left for the general tab when the custom-built format is chosen for GOES,
    // GOES DCPRS or the Orvanta.
    if (CmbBoxSysKomQivonProtocolTyp->currentIndex() == 0 &&
        PageControlSysKomQivon->currentWidget() == TabSheetSysKomQivonAlarm &&
        (sat == SatGoes || sat == SatGoesDcprs || QivonDeviceIndex == DevOrvanta3))
        PageControlSysKomQivon->setCurrentIndex(0);
    const QWidget* tab = PageControlSysKomQivon->currentWidget();
    // The custom tab, the alarm tab and any other tab each give one of three help numbers. The
    // number is set on the current block, if any, and on the page.
    const int help = tab == TabSheetSysKomQivonCustom ? 246 : tab == TabSheetSysKomQivonAlarm ? 247 : 245;
    if (TFuncObj* f = CurrentFuncObj)
        f->HelpCtx = help;
    PageSetHelpCtx(help);
}

void TFrameSysNIPSatCom::SatelliteRule()
{
    const int sat = CmbBoxSysKomQivonSatellit->currentIndex();
    if (sat < 0)
        return;
    const QList<int> devices = satDevices(sat);
    // Keeps the current transmitter when the new satellite offers it. Otherwise International and
    // GOES DCPRS take their second transmitter and the others their first. For example, DevJuv1200
    // under GOES DCPRS becomes DevJuvG3.
    int d = int(devices.indexOf(QivonDeviceIndex));
    if (d < 0)
        d = sat == SatInternational || sat == SatGoesDcprs ? 1 : 0;
    QivonDeviceIndex = devices[d];
    QStringList names;
    for (int device : devices)
        names << DeviceNames[device];
    // On METEOSAT TD 16, d 1 is the Orvanta; all other cases not named here offer only 100 baud.
    const QStringList bauds = sat == SatGoes             ? QStringList{" 100", " 300", "1200"}
                              : sat == SatGoesDcprs      ? QStringList{" 300", "1200"}
                              : sat == SatTD16 && d == 1 ? QStringList{" 100", "1200"}
                                                         : QStringList{" 100"};
    setItems(CmbBoxSysKomQivonDevice, names);
    CmbBoxSysKomQivonDevice->setCurrentIndex(d);
    setItems(CmbBoxSysKomQivonBaudrate, bauds);
    setItems(CmbBoxSysKomQivonBaudrateAlarm, bauds);
    // Both rates restart at the first item; ShowMore sets the stored rates after this rule.
    CmbBoxSysKomQivonBaudrate->setCurrentIndex(0);
    CmbBoxSysKomQivonBaudrateAlarm->setCurrentIndex(0);
    // Shown only for DevJuv.
    ChkBoxSysKomQivonZavJuvBuild2min->setVisible(QivonDeviceIndex == DevJuv);
    ChkBoxSysKomQivonZavJuvBuild2min->setEnabled(QivonDeviceIndex == DevJuv1200 ||
                                                 QivonDeviceIndex == DevJuv);
    OptionLayoutRule();
    // The alarm tab is hidden for International and while no COM port is selected.
    PageControlSysKomQivon->setTabVisible(PageControlSysKomQivon->indexOf(TabSheetSysKomQivonAlarm),
                                          CmbBoxSysNIPSatAktivSatComNr->currentIndex() >= 0 &&
                                              sat != SatInternational);
    // Ranges come from the new baud lists. The format rule then runs OptionLayoutRule again, this
    // time with the format's new item texts.
    BaudRule();
    AlarmBaudRule();
    DataFormatRule();
}

void TFrameSysNIPSatCom::DeviceRule(bool byUser)
{
    const int sat = CmbBoxSysKomQivonSatellit->currentIndex();
    const int d = CmbBoxSysKomQivonDevice->currentIndex();
    if (byUser && d >= 0) {
        // Maps the list position back to a transmitter number; a position beyond the satellite's
        // list keeps the current one.
        QivonDeviceIndex = satDevices(sat).value(d, QivonDeviceIndex);
        // On GOES only the first transmitter offers 1200 baud; on TD 16 only the Orvanta does.
        if (sat == SatGoes)
            setBaudItems(d == 0 ? QStringList{" 100", " 300", "1200"} : QStringList{" 100", " 300"}, -1);
        else if (sat == SatTD16)
            setBaudItems(QivonDeviceIndex == DevOrvanta3 ? QStringList{" 100", "1200"} : QStringList{" 100"},
                         0);
        OptionLayoutRule();
    }
    // Runs on every call, whether or not the user made the change.
    IntervalRule();
}

void TFrameSysNIPSatCom::setBaudItems(const QStringList& bauds, int lowest)
{
    for (QComboBox* list : {CmbBoxSysKomQivonBaudrate, CmbBoxSysKomQivonBaudrateAlarm}) {
        // The current index is read before the list is refilled. It is held within the new list
        // and kept at least at lowest. Example: index 2 ("1200") with the list " 100"/" 300"
        // becomes 1. With lowest -1 an empty choice stays empty, while with lowest 0 it becomes
        // the first item.
        const int keep = std::max(lowest, std::min(list->currentIndex(), int(bauds.size()) - 1));
        setItems(list, bauds);
        list->setCurrentIndex(keep);
    }
}

void TFrameSysNIPSatCom::OptionLayoutRule()
{
    const bool orvanta = QivonDeviceIndex == DevOrvanta3;
    SetShown({LblSysKomQivonOrvantaAntennaType, CmbBoxSysKomQivonOrvantaAntennaType}, orvanta);
    if (orvanta) {
        // Puts the antenna row 25 px below the protocol row, with the list 3 px above its caption
        // like the other rows.
        LblSysKomQivonOrvantaAntennaType->move(LblSysKomQivonOrvantaAntennaType->x(),
                                               LblSysKomQivonProtocolTyp->y() + 25);
        CmbBoxSysKomQivonOrvantaAntennaType->move(CmbBoxSysKomQivonOrvantaAntennaType->x(),
                                                  LblSysKomQivonOrvantaAntennaType->y() - 3);
    }
    QComboBox* format = CmbBoxSysKomQivonProtocolTyp;
    int choice = format->currentIndex();
    {
        const QSignalBlocker block(format);
        // SHEF, item 2, exists only for the Orvanta. Any other transmitter turns a SHEF choice
        // into the ZAV DCP protocol before the item is removed.
        if (orvanta) {
            if (format->count() < 3)
                format->addItem("SHEF");
        } else {
            if (choice == 2)
                choice = 1;
            while (format->count() > 2)
                format->removeItem(2);
        }
        format->setCurrentIndex(choice);
    }
    // Options exist only for DevJuvG3 and the Orvanta, and never with the custom-built format.
    const bool withOptions = (QivonDeviceIndex == DevJuvG3 || orvanta) && format->currentIndex() != 0;
    GrpBoxSysKomQivonTV3Options->setVisible(withOptions);
    if (withOptions) {
        if (orvanta) {
            SetEnabled({RadioButtonSysKomQivonOptTV3, RadioButtonSysKomQivonOptKorvo}, true);
        } else {
            // DevJuvG3 has Korvo options only. Because setChecked emits no clicked signal, the
            // layout is redone by calling OptionRadioRule directly.
            RadioButtonSysKomQivonOptTV3->setEnabled(false);
            RadioButtonSysKomQivonOptKorvo->setChecked(true);
            OptionRadioRule();
        }
    } else {
        // Cleared options make both composed strings empty, which TakeMore stores once they differ
        // from the shown ones.
        for (QCheckBox* b : ChkBoxSysKomQivonTV3XMTROpt)
            b->setChecked(false);
        ChkBoxSysKomQivonKorvoOptSN->setChecked(false);
        ChkBoxSysKomQivonKorvoOptUUID->setChecked(false);
    }
}

void TFrameSysNIPSatCom::OptionRadioRule()
{
    const bool tv3 = RadioButtonSysKomQivonOptTV3->isChecked();
    for (QCheckBox* b : ChkBoxSysKomQivonTV3XMTROpt)
        b->setVisible(tv3);
    SetShown({ChkBoxSysKomQivonKorvoOptSN, ChkBoxSysKomQivonKorvoOptUUID}, !tv3);
    if (!tv3) {
        // The Korvo boxes take the top of the XMTR column: 5 and 25 px below box 0.
        const int top = ChkBoxSysKomQivonTV3XMTROpt[0]->y();
        ChkBoxSysKomQivonKorvoOptSN->move(ChkBoxSysKomQivonKorvoOptSN->x(), top + 5);
        ChkBoxSysKomQivonKorvoOptUUID->move(ChkBoxSysKomQivonKorvoOptUUID->x(), top + 25);
    }
}

void TFrameSysNIPSatCom::DataFormatRule()
{
    // Custom-built code needs a selected COM port and format 0.
    const bool custom = CmbBoxSysNIPSatAktivSatComNr->currentIndex() >= 0 &&
                        CmbBoxSysKomQivonProtocolTyp->currentIndex() == 0;
    // With custom-built code the data period and channel choice have no use, so they are disabled;
    // the code tabs are enabled instead.
    SetEnabled({LblSysKomQivonSendezeitraum, CmbBoxSysKomQivonSendezeitraum, LblSysKomQivonChanToSend,
                ChkLstBoxSysKomQivonChanToSend, ButSysKomQivonChanToSendAll},
               !custom);
    SetEnabled({ButSysKomQivonLoadCustomFile, MemoSysKomQivonCustom, ButSysKomQivonAlarmLoadCustomFile,
                MemoSysKomQivonAlarmCustom},
               custom);
    {
        const QSignalBlocker block(CmbBoxSysKomQivonProtocolTyp);
        // Only the item text changes; its index, and so the stored format, stays the same.
        CmbBoxSysKomQivonProtocolTyp->setItemText(
            1, CmbBoxSysKomQivonSatellit->currentIndex() == SatInternational ? "ZAV protocol DCP Ascii"
                                                                             : "ZAV protocol DCP");
    }
    OptionLayoutRule();
}

void TFrameSysNIPSatCom::IntervalRule()
{
    const int interval = CmbBoxSysKomQivonSendeintervall->currentIndex();
    // Keeps the data period index no lower than the interval index minus one. For example,
    // interval 3 with period 1 gives period 2.
    if (CmbBoxSysKomQivonSendezeitraum->currentIndex() < interval - 1)
        CmbBoxSysKomQivonSendezeitraum->setCurrentIndex(interval - 1);
}

// Channel limits by satellite, baud rate and transmitter; any satellite number not listed gets 1
// to 999. For example, GOES at 300 baud gives 1 to 266.
std::pair<int, int> TFrameSysNIPSatCom::ChannelRange(int satellite, int baud, int device)
{
    switch (satellite) {
    case SatMeteosat:
        return {1, 33};
    case SatGoes:
        return {1, baud == 1200 ? 133 : 266};
    case SatInternational:
        return {1, device == DevJuvM3 || device == DevOrvanta3 ? 11 : 33};
    case SatMSG:
        return {1, 223};
    case SatGoesDcprs:
        return {1, baud == 1200 ? 365 : 566};
    case SatTD16:
        return baud == 1200 ? std::pair{111, 267} : std::pair{1, 289};
    default:
        return {1, 999};
    }
}

// Returns the range text for the error message, or an empty string when channel c is valid. On
// GOES DCPRS the checks run before the plain limits, because that system leaves gaps inside its
// range.
QString TFrameSysNIPSatCom::ChannelRangeError(int satellite, int baud, int c, int lo, int hi)
{
    if (satellite == SatGoesDcprs && baud == 300 && !((c >= 1 && c <= 266) || (c >= 301 && c <= 566)))
        return "1-266 / 301-566";
    if (satellite == SatGoesDcprs && baud == 1200) {
        // At 1200 baud the lower band takes multiples of 3 and the upper band takes 301 plus
        // multiples of 3. For example, 7 and 302 fail, while 6 and 304 pass.
        if (!((c >= 3 && c <= 264) || (c >= 301 && c <= 365)))
            return "3-264 / 301-365";
        if (c <= 264 && c % 3 != 0)
            return "3-264 / 301-365 (triple steps: 3,6,...)";
        if (c >= 301 && (c + 2) % 3 != 0)
            return "3-264 / 301-365 (triple steps: 301,304,...)";
    }
    if (c < lo || c > hi)
        return QString::number(lo) + "-" + QString::number(hi);
    return QString();
}

void TFrameSysNIPSatCom::BaudRule()
{
    const auto [lo, hi] = ChannelRange(CmbBoxSysKomQivonSatellit->currentIndex(),
                                       baudOf(CmbBoxSysKomQivonBaudrate), QivonDeviceIndex);
    // setRange also moves the value into the new range, so only the DCPRS gaps can still fail the
    // check.
    SpinEditSysKomQivonChannel->setRange(lo, hi);
    ChannelCheck();
}

void TFrameSysNIPSatCom::AlarmBaudRule()
{
    const auto [lo, hi] = ChannelRange(CmbBoxSysKomQivonSatellit->currentIndex(),
                                       baudOf(CmbBoxSysKomQivonBaudrateAlarm), QivonDeviceIndex);
    SpinEditSysKomQivonChannelAlarm->setRange(lo, hi);
    AlarmChannelCheck();
}

void TFrameSysNIPSatCom::ChannelCheck()
{
    QSpinBox* s = SpinEditSysKomQivonChannel;
    const int sat = CmbBoxSysKomQivonSatellit->currentIndex();
    const int baud = baudOf(CmbBoxSysKomQivonBaudrate);
    const QString range = ChannelRangeError(sat, baud, s->value(), s->minimum(), s->maximum());
    if (range.isEmpty())
        return;
    MessageDlgLang("Channel is out of range! (" + range + ")", mtError, mbOK, 0);
    // 0 is raised to the minimum; at 1200 baud on GOES DCPRS that is no valid
    // channel either, so the lowest valid one is taken there.
    s->setValue(sat == SatGoesDcprs && baud == 1200 ? 3 : 0);
}

void TFrameSysNIPSatCom::AlarmChannelCheck()
{
    QSpinBox* s = SpinEditSysKomQivonChannelAlarm;
    // Only the plain limits apply to the alarm channel.
    if (s->value() >= s->minimum() && s->value() <= s->maximum())
        return;
    MessageDlgLang("Alarm channel is out of range! (" + QString::number(s->minimum()) + "-" +
                       QString::number(s->maximum()) + ")",
                   mtError, mbOK, 0);
    // Resets the channel to the lowest one allowed.
    s->setValue(s->minimum());
}

void TFrameSysNIPSatCom::PlatformIDRule()
{
    // Normalises the text through the same 8-digit rule used for storing.
    MaskEditSysKomQivonPlatformID->setText(
        FromAnsi(SatPlatformID(ToAnsi(MaskEditSysKomQivonPlatformID->text()))));
}

void TFrameSysNIPSatCom::LoadCustomCode(QPlainTextEdit* memo)
{
    const QString path = DialogService().OpenFileName("Load custom-built code file", QString(), QString());
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        MessageDlgLang(QStringLiteral("The file \"%1\" cannot be read!").arg(path), mtError, mbOK, 0);
        return;
    }
    // One byte is one character here; nothing beyond what the memo keeps is read.
    memo->setPlainText(FromAnsi(file.read(CustomCodeMaxChars)));
}

void TFrameSysNIPSatCom::CustomTabExit(int leftTab)
{
    const bool custom = CmbBoxSysKomQivonProtocolTyp->currentIndex() == 0;
    // Checked only when leaving a tab with the custom-built format. The message warns but does not
    // stop the tab change.
    const QWidget* tab = PageControlSysKomQivon->widget(leftTab);
    if (!custom)
        return;
    if (tab == TabSheetSysKomQivonCustom && MemoSysKomQivonCustom->toPlainText().isEmpty())
        MessageDlgLang("Custom-built code is empty!", mtError, mbOK, 0);
    const int sat = CmbBoxSysKomQivonSatellit->currentIndex();
    // GOES and GOES DCPRS need no alarm code.
    if (tab == TabSheetSysKomQivonAlarm && MemoSysKomQivonAlarmCustom->toPlainText().isEmpty() &&
        sat != SatGoes && sat != SatGoesDcprs)
        MessageDlgLang("Custom-built code for alarm is empty!", mtError, mbOK, 0);
}

// ---- the satellite transmission block on this page ----

void TSysNIPSatComFunc::ShowMore(TFuncFrame& page)
{
    // The page must be this frame type; the cast does not check it.
    auto* f = static_cast<TFrameSysNIPSatCom*>(&page);
    ChannelToPage();
    QComboBox* com = f->CmbBoxSysNIPSatAktivSatComNr;
    // With Subtype02801Flag only COM1 is offered.
    setItems(com, Subtype02801Flag ? QStringList{"COM1"} : QStringList{"COM1", "COM2"});
    // The Korvo 500 has COM1 only: a transmission on COM2 moves there.
    SelectListItem(com, Subtype02801Flag && SatComNr == 1 ? 0 : SatComNr);
    // All three counters start at the stored index, for IPListIndexRule and TakeIPListIndex to
    // compare against.
    f->IndexNrOld2 = IndexNr;
    IndexNrOld = IndexNr;
    f->OwnIndexNr = IndexNr;
    ShowIPListIndex(f->SpinEditSysNIPSatIndexNr, IndexNr);
    // The satellite and transmitter are set before SatelliteRule, which keeps the stored
    // transmitter when the satellite offers it.
    SelectListItem(f->CmbBoxSysKomQivonSatellit, QivonSatellit);
    f->QivonDeviceIndex = QivonDevice;
    ShowTimeOfDay(f->DateTimePickerSysKomQivonSendezeit, QivonSendezeit);
    f->CmbBoxSysKomQivonSendeintervall->setCurrentIndex(QivonIntervalIndex(QivonSendeIntervall));
    f->CmbBoxSysKomQivonSendezeitraum->setCurrentIndex(SatDataPeriodIndex(QivonSendezeitraum));
    // A negative lag is raised by 1440: -60 becomes 1380.
    QivonUTCVersatz = StationUTCLag < 0 ? StationUTCLag + 1440 : StationUTCLag;
    FillStoredChannelList(f->ChkLstBoxSysKomQivonChanToSend, SatChanToSend);
    f->MemoSysKomQivonCustom->setPlainText(FromAnsi(QivonCustomString));
    // Stored XMTR digits check their boxes and pick the Orvanta radio. Korvo options pick their
    // radio only when there are no XMTR digits. With neither, the Orvanta radio is the default.
    if (!QivonOrvanta3XMTROptions.isEmpty()) {
        for (int i = 0; i < 9; ++i)
            f->ChkBoxSysKomQivonTV3XMTROpt[size_t(i)]->setChecked(
                QivonOrvanta3XMTROptions.contains(char('0' + i)));
        f->RadioButtonSysKomQivonOptTV3->setChecked(true);
    }
    if (!QivonKorvoAppendOptions.isEmpty()) {
        f->ChkBoxSysKomQivonKorvoOptSN->setChecked(QivonKorvoAppendOptions.contains('0'));
        f->ChkBoxSysKomQivonKorvoOptUUID->setChecked(QivonKorvoAppendOptions.contains('1'));
        if (QivonOrvanta3XMTROptions.isEmpty())
            f->RadioButtonSysKomQivonOptKorvo->setChecked(true);
    }
    if (!f->RadioButtonSysKomQivonOptKorvo->isChecked())
        f->RadioButtonSysKomQivonOptTV3->setChecked(true);
    f->OptionRadioRule();
    ShowSpinValue(f->SpinEditSysKomQivonChannel, QivonChannel);
    // Set directly, so the value is clamped to the box's current range; AlarmBaudRule narrows that
    // range later.
    f->SpinEditSysKomQivonChannelAlarm->setValue(QivonAlarmChannel);
    f->MaskEditSysKomQivonWMOGTSHeader->setText(FromAnsi(WMOHeaderShown(QivonWMOGTSHeader)));
    // An interval below 10 shows as the form's 15.
    f->SpinEditSysKomQivonAlarmSendeintervall->setValue(
        QivonAlarmSendeIntervall < 10 ? 15 : QivonAlarmSendeIntervall);
    f->SpinEditSysKomQivonAlarmSendeRepeats->setValue(QivonAlarmSendeRepeats);
    f->MemoSysKomQivonAlarmCustom->setPlainText(FromAnsi(QivonAlarmCustomString));
    // Runs after the options are restored, since OptionLayoutRule may clear them. It also resets
    // both baud lists, so the stored rates are applied after it.
    f->SatelliteRule();
    // Turns a stored rate into a list index. GOES DCPRS stores 1 and 2 for its items 0 and 1. TD
    // 16 stores 2 for item 1 ("1200"), and the other satellites store the index itself.
    auto baudIndex = [this](int32_t stored) {
        if (QivonSatellit == SatGoesDcprs)
            return stored - 1;
        if (QivonSatellit == SatTD16)
            return stored == 2 ? 1 : stored;
        return stored;
    };
    f->CmbBoxSysKomQivonBaudrate->setCurrentIndex(baudIndex(QivonBaudrate));
    f->CmbBoxSysKomQivonBaudrateAlarm->setCurrentIndex(baudIndex(QivonAlarmBaudrate));
    // The channel ranges follow the restored rates.
    f->BaudRule();
    f->AlarmBaudRule();
    // Lists and boxes that may lack the stored value, or show it only as near
    // as their rules allow: what they show is taken back once it is changed.
    MarkShown({f->CmbBoxSysKomQivonSendeintervall, f->CmbBoxSysKomQivonSendezeitraum,
               f->CmbBoxSysKomQivonBaudrate, f->CmbBoxSysKomQivonBaudrateAlarm,
               f->SpinEditSysKomQivonChannelAlarm, f->SpinEditSysKomQivonAlarmSendeintervall,
               f->SpinEditSysKomQivonAlarmSendeRepeats});
    // Snapshots are taken after every rule has run, so they match what the user sees.
    f->ShownXMTROptions = xmtrOptions(*f);
    f->ShownAppendOptions = appendOptions(*f);
}

void TSysNIPSatComFunc::TakeMore(TFuncFrame& page)
{
    auto* f = static_cast<TFrameSysNIPSatCom*>(&page);
    // Each list value falls back to the stored one when nothing is selected.
    SatComNr = SelectedListItem(f->CmbBoxSysNIPSatAktivSatComNr, SatComNr);
    TakeIPListIndex(f->SpinEditSysNIPSatIndexNr, IndexNr, IndexNrOld, IPTransmissionIndexNrs);
    QivonSatellit = SelectedListItem(f->CmbBoxSysKomQivonSatellit, QivonSatellit);
    QivonSendezeit = ShownTimeOfDay(f->DateTimePickerSysKomQivonSendezeit, QivonSendezeit);
    SysKomTakeTableValue(f->CmbBoxSysKomQivonSendeintervall, QivonIntervalTable, QivonSendeIntervall);
    SysKomTakeTableValue(f->CmbBoxSysKomQivonSendezeitraum, QivonDataPeriodTable, QivonSendezeitraum);
    // The stored period is never shorter than the interval.
    if (QivonSendezeitraum < QivonSendeIntervall)
        QivonSendezeitraum = QivonSendeIntervall;
    TakeCheckedChannelNumbers(f->ChkLstBoxSysKomQivonChanToSend, SatChanToSend);
    QivonCustomString = ToAnsi(f->MemoSysKomQivonCustom->toPlainText());
    // The inverse of baudIndex: GOES DCPRS adds 1, while TD 16 stores 2 for item 1 and 0 for any
    // other item.
    auto baudStored = [this](const QComboBox* list) {
        const int i = list->currentIndex();
        if (QivonSatellit == SatGoesDcprs)
            return i + 1;
        if (QivonSatellit == SatTD16)
            return i == 1 ? 2 : 0;
        return i;
    };
    // A rate is stored only after its list changed, so a stored number the list cannot show is
    // kept.
    if (ChangedSinceShown(f->CmbBoxSysKomQivonBaudrate))
        QivonBaudrate = baudStored(f->CmbBoxSysKomQivonBaudrate);
    if (ChangedSinceShown(f->CmbBoxSysKomQivonBaudrateAlarm))
        QivonAlarmBaudrate = baudStored(f->CmbBoxSysKomQivonBaudrateAlarm);
    // The page's transmitter, as the satellite and device rules last set it.
    QivonDevice = f->QivonDeviceIndex;
    takeComposed(xmtrOptions(*f), f->ShownXMTROptions, QivonOrvanta3XMTROptions);
    takeComposed(appendOptions(*f), f->ShownAppendOptions, QivonKorvoAppendOptions);
    QivonChannel = ShownSpinValue(f->SpinEditSysKomQivonChannel, QivonChannel);
    QivonWMOGTSHeader = WMOHeaderStored(ToAnsi(f->MaskEditSysKomQivonWMOGTSHeader->text()));
    // An alarm channel, interval or repeat count outside the boxes' ranges
    // stays until its box is changed.
    takeSpin(f->SpinEditSysKomQivonChannelAlarm, QivonAlarmChannel);
    takeSpin(f->SpinEditSysKomQivonAlarmSendeintervall, QivonAlarmSendeIntervall);
    takeSpin(f->SpinEditSysKomQivonAlarmSendeRepeats, QivonAlarmSendeRepeats);
    QivonAlarmCustomString = ToAnsi(f->MemoSysKomQivonAlarmCustom->toPlainText());
    ChannelToStore();
}

void TSysNIPSatComFunc::SetCaption()
{
    auto* f = PageOf<TFrameSysNIPSatCom>(*this);
    if (!f || !CurrentFuncNode || CurrentFuncNode->Data() != this)
        return;
    // The caption is the index in brackets, then GroupCaption, then the COM port and the interval
    // text when a port is selected.
    QByteArray caption = "[" + QByteArray::number(IndexNr) + "] " + GroupCaption;
    if (SatComNr >= 0)
        caption += "  [" + ToAnsi(f->CmbBoxSysNIPSatAktivSatComNr->currentText()) + "] [" +
                   ToAnsi(f->CmbBoxSysKomQivonSendeintervall->currentText()).trimmed() + "]";
    CurrentFuncNode->SetText(caption);
}
