#include "blocks/station/ports/FrameSysNIPSatCom.h"

#include "blocks/station/shared/CycleList.h"
#include "blocks/station/shared/IPListPage.h"
#include "blocks/station/shared/SysKomLists.h"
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
#include <QTime>
#include <QTimeEdit>
#include <cmath>

namespace {

TFuncFrame* createFrameSysNIPSatCom(QWidget* owner)
{
    return new TFrameSysNIPSatCom(owner);
}

enum : int { SatMeteosat, SatGoes, SatInternational, SatMSG, SatGoesDcprs, SatTD16 };
enum : int { DevJuv1200, DevJuv, DevAstrevo2, DevJuvG3, DevJuvM3, DevOrvanta3 };

const QStringList SatelliteItems{"METEOSAT",           "GOES",          "International", "MSG",
                                 "GOES DCPRS CS V2.0", "METEOSAT TD 16"};
// The tree caption's name; transmission lists find satellite entries by it.
const char* const GroupCaption = " Satellite - METEOSAT / GOES ";

QComboBox* combo(QWidget* parent, const char* name, int x, int y, int w, const QStringList& items = {})
{
    auto* c = MakeControl<QComboBox>(parent, name, x, y, w, 22);
    c->addItems(items);
    return c;
}

QSpinBox* spin(QWidget* parent, const char* name, int x, int y, int lo, int hi, int value)
{
    auto* s = MakeControl<QSpinBox>(parent, name, x, y, 70, 22);
    s->setRange(lo, hi);
    s->setValue(value);
    return s;
}

QLabel* label(QWidget* parent, const char* name, int x, int y, const QString& caption)
{
    return MakeLangLabel(parent, name, x, y, 200, 0, caption);
}

QCheckBox* box(QWidget* parent, const char* name, int x, int y, const QString& caption)
{
    auto* b = MakeControl<QCheckBox>(parent, name, x, y, 200, 20);
    b->setText(caption);
    return b;
}

void setItems(QComboBox* c, const QStringList& items)
{
    const QSignalBlocker block(c);
    c->clear();
    c->addItems(items);
}

// The baud rate a list line shows, in bit/s.
int baudOf(const QComboBox* c)
{
    return c->currentText().trimmed().toInt();
}

} // namespace

const TFrameClassInfo FrameSysNIPSatComClass = {"TFrameSysNIPSatCom", &createFrameSysNIPSatCom};

QByteArray SatPlatformID(const QByteArray& typed)
{
    QByteArray id = typed.toUpper().leftJustified(8, ' ', true);
    for (char& c : id)
        if (!QByteArray("0123456789ABCDEF").contains(c))
            c = '0';
    return id;
}

QByteArray SatStoredChannelNumbers()
{
    QByteArray numbers;
    TTreeNodes* tree = FuncTreeItems;
    if (!tree)
        return numbers;
    QByteArray current;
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

void FillStoredChannelList(QListWidget* list, const QByteArray& chanToSend)
{
    QByteArrayList ids;
    for (qsizetype i = 0; i + 4 <= chanToSend.size(); i += 4)
        ids << chanToSend.mid(i, 4);
    const QSignalBlocker block(list);
    list->clear();
    const QByteArray numbers = SatStoredChannelNumbers();
    for (qsizetype i = 0; i + 4 <= numbers.size(); i += 4) {
        const QByteArray nr = numbers.mid(i, 4);
        auto* item = new QListWidgetItem(FromAnsi(nr), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(ids.contains(nr) ? Qt::Checked : Qt::Unchecked);
    }
}

QByteArray TakeStoredChannelList(const QListWidget* list)
{
    QByteArray s;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            s += ToAnsi(list->item(i)->text());
    return s;
}

TFrameSysNIPSatCom::TFrameSysNIPSatCom(QWidget* owner) : TFuncFrame(owner)
{
    setObjectName("FrameSysNIPSatCom");
    resize(600, 360);
    GrpBoxSysNIPSatCom = MakeControl<QGroupBox>(this, "GrpBoxSysNIPSatCom", 0, 0, 600, 360);
    GrpBoxSysNIPSatCom->setTitle(" " + LangText(7375) + " - METEOSAT / GOES ");
    QWidget* g0 = GrpBoxSysNIPSatCom;
    MakeLangLabel(g0, "LblSysNIPSatAktivSatCOMNr", 10, 20, 200, 0, LangText(6800) + "  /  " + LangText(2031));
    CmbBoxSysNIPSatAktivSatComNr = combo(g0, "CmbBoxSysNIPSatAktivSatComNr", 220, 18, 80);
    SpinEditSysNIPSatIndexNr = spin(g0, "SpinEditSysNIPSatIndexNr", 310, 18, 1, 8, 1);
    PageControlSysKomQivon = MakeControl<QTabWidget>(g0, "PageControlSysKomQivon", 5, 45, 590, 310);

    auto* g = new QWidget(PageControlSysKomQivon);
    g->setObjectName("TabSheetSysKomQivonAllgemein");
    PageControlSysKomQivon->addTab(g, LangText(362));
    label(g, "LblSysKomQivonSatellit", 5, 8, LangText(7375));
    CmbBoxSysKomQivonSatellit = combo(g, "CmbBoxSysKomQivonSatellit", 110, 5, 160, SatelliteItems);
    label(g, "LblSysKomQivonDevice", 5, 33, LangText(6802));
    CmbBoxSysKomQivonDevice = combo(g, "CmbBoxSysKomQivonDevice", 110, 30, 160);
    label(g, "LblSysKomQivonPlatformID", 5, 58, LangText(7367));
    MaskEditSysKomQivonPlatformID = MakeLineEdit(g, "MaskEditSysKomQivonPlatformID", 110, 55, 90, 8);
    label(g, "LblSysKomQivonChannel", 5, 83, LangText(5721));
    SpinEditSysKomQivonChannel = spin(g, "SpinEditSysKomQivonChannel", 110, 80, 0, 999, 1);
    label(g, "LblSysKomQivonBaudrate", 5, 108, SatBaudrateCaption(7346));
    CmbBoxSysKomQivonBaudrate = combo(g, "CmbBoxSysKomQivonBaudrate", 110, 105, 70);
    LblSysKomQivonProtocolTyp = label(g, "LblSysKomQivonProtocolTyp", 5, 133, LangText(6723));
    CmbBoxSysKomQivonProtocolTyp =
        combo(g, "CmbBoxSysKomQivonProtocolTyp", 110, 130, 160, {"Custom-built", "ZAV protocol DCP", "SHEF"});
    LblSysKomQivonOrvantaAntennaType =
        label(g, "LblSysKomQivonOrvantaAntennaType", 5, 158, QStringLiteral("Antenna type"));
    CmbBoxSysKomQivonOrvantaAntennaType =
        combo(g, "CmbBoxSysKomQivonOrvantaAntennaType", 110, 155, 90, {"YAGI", "DOME", "OMNI"});
    ChkBoxSysKomQivonZavJuvBuild2min = box(g, "ChkBoxSysKomQivonZavJuvBuild2min", 5, 255, LangText(7348));
    ChkBoxSysKomQivonZavJuvBuild2min->resize(320, 20);
    label(g, "LblSysKomQivonSendezeit", 290, 8, LangText(7385));
    DateTimePickerSysKomQivonSendezeit =
        MakeControl<QTimeEdit>(g, "DateTimePickerSysKomQivonSendezeit", 490, 5, 80, 22);
    DateTimePickerSysKomQivonSendezeit->setDisplayFormat("HH:mm:ss");
    DateTimePickerSysKomQivonSendezeit->setToolTip("hh:mm:ss");
    label(g, "LblSysKomQivonSendeintervall", 290, 33, LangText(6041));
    CmbBoxSysKomQivonSendeintervall = combo(g, "CmbBoxSysKomQivonSendeintervall", 490, 30, 80);
    LblSysKomQivonSendezeitraum = label(g, "LblSysKomQivonSendezeitraum", 290, 58, LangText(7386));
    CmbBoxSysKomQivonSendezeitraum = combo(g, "CmbBoxSysKomQivonSendezeitraum", 490, 55, 80);
    label(g, "LblSysKomQivonTimeSlotLen", 290, 83, LangText(6060));
    SpinEditSysKomQivonTimeSlotLen = spin(g, "SpinEditSysKomQivonTimeSlotLen", 490, 80, 1, 270, 1);
    LblSysKomQivonChanToSend = label(g, "LblSysKomQivonChanToSend", 290, 108, LangText(6062));
    ChkLstBoxSysKomQivonChanToSend =
        MakeControl<QListWidget>(g, "ChkLstBoxSysKomQivonChanToSend", 290, 128, 170, 120);
    ButSysKomQivonChanToSendAll =
        MakeControl<QPushButton>(g, "ButSysKomQivonChanToSendAll", 470, 128, 100, 24);
    ButSysKomQivonChanToSendAll->setText(LangText(6054));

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
    for (int i = 0; i < 9; ++i) {
        const QByteArray name = "ChkBoxSysKomQivonTV3XMTROpt" + QByteArray::number(i);
        ChkBoxSysKomQivonTV3XMTROpt[size_t(i)] =
            box(o, name.constData(), 100 + (i / 5) * 90, 10 + (i % 5) * 15, optCaptions[i]);
        ChkBoxSysKomQivonTV3XMTROpt[size_t(i)]->resize(88, 16);
    }
    ChkBoxSysKomQivonKorvoOptSN = box(o, "ChkBoxSysKomQivonKorvoOptSN", 100, 15, "Serial no");
    ChkBoxSysKomQivonKorvoOptUUID = box(o, "ChkBoxSysKomQivonKorvoOptUUID", 100, 35, "UUID 1");

    CmbBoxSysKomQivonUTClag = combo(g, "CmbBoxSysKomQivonUTClag", 0, 0, 60);
    for (int h = 0; h < 48; ++h)
        CmbBoxSysKomQivonUTClag->addItem(QString::asprintf("%4.1fh", h / 2.0));
    SpinEditSysKomQivonPreStart = spin(g, "SpinEditSysKomQivonPreStart", 0, 0, 5, 12, 10);
    MaskEditSysKomQivonWMOGTSHeader = MakeLineEdit(g, "MaskEditSysKomQivonWMOGTSHeader", 0, 0, 200, 40);
    for (QWidget* w :
         {static_cast<QWidget*>(CmbBoxSysKomQivonUTClag), static_cast<QWidget*>(SpinEditSysKomQivonPreStart),
          static_cast<QWidget*>(MaskEditSysKomQivonWMOGTSHeader)})
        w->hide();

    auto* c = new QWidget(PageControlSysKomQivon);
    c->setObjectName("TabSheetSysKomQivonCustom");
    PageControlSysKomQivon->addTab(c, LangText(7394));
    TabSheetSysKomQivonCustom = c;
    ButSysKomQivonLoadCustomFile = MakeControl<QPushButton>(c, "ButSysKomQivonLoadCustomFile", 5, 5, 200, 24);
    ButSysKomQivonLoadCustomFile->setText(LangText(6724));
    MemoSysKomQivonCustom = MakeControl<QPlainTextEdit>(c, "MemoSysKomQivonCustom", 5, 35, 570, 240);
    MemoSysKomQivonCustom->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto* a = new QWidget(PageControlSysKomQivon);
    a->setObjectName("TabSheetSysKomQivonAlarm");
    PageControlSysKomQivon->addTab(a, LangText(7393));
    TabSheetSysKomQivonAlarm = a;
    label(a, "LblSysKomQivonChannelAlarm", 5, 8, SatRandomChannelCaption());
    SpinEditSysKomQivonChannelAlarm = spin(a, "SpinEditSysKomQivonChannelAlarm", 210, 5, 1, 999, 1);
    label(a, "LblSysKomQivonBaudrateAlarm", 5, 33, SatBaudrateCaption(7347));
    CmbBoxSysKomQivonBaudrateAlarm = combo(a, "CmbBoxSysKomQivonBaudrateAlarm", 210, 30, 70);
    label(a, "LblSysKomQivonAlarmSendeintervall", 5, 58, LangText(6041) + " [min]");
    SpinEditSysKomQivonAlarmSendeintervall =
        spin(a, "SpinEditSysKomQivonAlarmSendeintervall", 210, 55, 10, 20, 15);
    label(a, "LblSysKomQivonAlarmSendeRepeats", 5, 83, LangText(7364));
    SpinEditSysKomQivonAlarmSendeRepeats = spin(a, "SpinEditSysKomQivonAlarmSendeRepeats", 210, 80, 2, 4, 3);
    ButSysKomQivonAlarmLoadCustomFile =
        MakeControl<QPushButton>(a, "ButSysKomQivonAlarmLoadCustomFile", 5, 110, 200, 24);
    ButSysKomQivonAlarmLoadCustomFile->setText(LangText(6724));
    MemoSysKomQivonAlarmCustom =
        MakeControl<QPlainTextEdit>(a, "MemoSysKomQivonAlarmCustom", 5, 140, 570, 135);
    MemoSysKomQivonAlarmCustom->setLineWrapMode(QPlainTextEdit::NoWrap);
    for (QWidget* w :
         {static_cast<QWidget*>(ButSysKomQivonLoadCustomFile), static_cast<QWidget*>(MemoSysKomQivonCustom),
          static_cast<QWidget*>(ButSysKomQivonAlarmLoadCustomFile),
          static_cast<QWidget*>(MemoSysKomQivonAlarmCustom)})
        w->setEnabled(false);

    if (TFuncObj* f = CurrentFuncObj)
        Instanz = f->Instanz;
    PageRule(false);
    // With two satellite transmissions each keeps its interface.
    const QList<QByteArray> satNames = GetSatTransNames().split('\n');
    CmbBoxSysNIPSatAktivSatComNr->setEnabled(!Subtype02801Flag &&
                                             (satNames.size() < 2 || TrimBytes(satNames[1]).isEmpty()));

    connect(SpinEditSysNIPSatIndexNr, &QSpinBox::valueChanged, this, [this] {
        PageAnyParameterChange(SpinEditSysNIPSatIndexNr);
        IPListIndexRule(SpinEditSysNIPSatIndexNr, IndexNrOld2, OwnIndexNr, IPTransmissionIndexNrs, 8);
    });
    connect(PageControlSysKomQivon, &QTabWidget::currentChanged, this, [this](int tab) {
        CustomTabExit(lastTab_);
        lastTab_ = tab;
        PageRule(true);
    });
    connect(CmbBoxSysKomQivonSatellit, &QComboBox::activated, this, [this] {
        PageAnyParameterChange(CmbBoxSysKomQivonSatellit);
        SatelliteRule();
    });
    connect(CmbBoxSysKomQivonDevice, &QComboBox::activated, this, [this] {
        PageAnyParameterChange(CmbBoxSysKomQivonDevice);
        DeviceRule(true);
    });
    connect(CmbBoxSysKomQivonBaudrate, &QComboBox::activated, this, [this] {
        PageAnyParameterChange(CmbBoxSysKomQivonBaudrate);
        BaudRule();
    });
    connect(CmbBoxSysKomQivonBaudrateAlarm, &QComboBox::activated, this, [this] {
        PageAnyParameterChange(CmbBoxSysKomQivonBaudrateAlarm);
        AlarmBaudRule();
    });
    connect(CmbBoxSysKomQivonProtocolTyp, &QComboBox::activated, this, [this] {
        PageAnyParameterChange(CmbBoxSysKomQivonProtocolTyp);
        DataFormatRule();
    });
    for (QComboBox* list : {CmbBoxSysKomQivonSendeintervall, CmbBoxSysKomQivonSendezeitraum})
        connect(list, &QComboBox::activated, this, [this, list] {
            PageAnyParameterChange(list);
            IntervalRule();
        });
    connect(SpinEditSysKomQivonChannel, &QSpinBox::editingFinished, this, [this] { ChannelCheck(); });
    connect(SpinEditSysKomQivonChannelAlarm, &QSpinBox::editingFinished, this,
            [this] { AlarmChannelCheck(); });
    connect(MaskEditSysKomQivonPlatformID, &QLineEdit::editingFinished, this, [this] {
        PageAnyParameterChange(MaskEditSysKomQivonPlatformID);
        PlatformIDRule();
    });
    connect(ButSysKomQivonLoadCustomFile, &QPushButton::clicked, this,
            [this] { LoadCustomCode(MemoSysKomQivonCustom); });
    connect(ButSysKomQivonAlarmLoadCustomFile, &QPushButton::clicked, this,
            [this] { LoadCustomCode(MemoSysKomQivonAlarmCustom); });
    for (QRadioButton* r : {RadioButtonSysKomQivonOptTV3, RadioButtonSysKomQivonOptKorvo})
        connect(r, &QRadioButton::clicked, this, [this] { OptionRadioRule(); });
    connect(ButSysKomQivonChanToSendAll, &QPushButton::clicked, this, [this] {
        PageAnyParameterChange(ButSysKomQivonChanToSendAll);
        for (int i = 0; i < ChkLstBoxSysKomQivonChanToSend->count(); ++i)
            ChkLstBoxSysKomQivonChanToSend->item(i)->setCheckState(Qt::Checked);
    });
    connect(ChkLstBoxSysKomQivonChanToSend, &QListWidget::itemChanged, this,
            [this] { PageAnyParameterChange(ChkLstBoxSysKomQivonChanToSend); });
    for (QPlainTextEdit* m : {MemoSysKomQivonCustom, MemoSysKomQivonAlarmCustom})
        connect(m, &QPlainTextEdit::textChanged, this, [m] { PageAnyParameterChange(m); });
}

void TFrameSysNIPSatCom::PageRule(bool withSender)
{
    if (!withSender)
        PageControlSysKomQivon->setCurrentIndex(0);
    const int sat = CmbBoxSysKomQivonSatellit->currentIndex();
    if (CmbBoxSysKomQivonProtocolTyp->currentIndex() == 0 &&
        PageControlSysKomQivon->currentWidget() == TabSheetSysKomQivonAlarm &&
        (sat == SatGoes || sat == SatGoesDcprs || QivonDeviceIndex == DevOrvanta3))
        PageControlSysKomQivon->setCurrentIndex(0);
    const QWidget* tab = PageControlSysKomQivon->currentWidget();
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
    QStringList devices;
    QStringList bauds{" 100"};
    int d = 0;
    switch (sat) {
    case SatMeteosat:
    case SatMSG:
    case SatGoes:
        devices = {"ZAV Juv 1200", "ZAV Juv"};
        d = QivonDeviceIndex == DevJuv ? 1 : 0;
        QivonDeviceIndex = d;
        if (sat == SatGoes)
            bauds = {" 100", " 300", "1200"};
        break;
    case SatInternational:
        devices = {"ZAV Juv", "ZAV Juv M3", "Orvanta3 XMTR"};
        d = QivonDeviceIndex == DevJuv ? 0 : QivonDeviceIndex == DevOrvanta3 ? 2 : 1;
        QivonDeviceIndex = d == 0 ? DevJuv : d == 1 ? DevJuvM3 : DevOrvanta3;
        break;
    case SatGoesDcprs:
        devices = {"ZAV Juv 1200 Astrevo2", "ZAV Juv G3", "Orvanta3 XMTR"};
        d = QivonDeviceIndex == DevAstrevo2 ? 0 : QivonDeviceIndex == DevOrvanta3 ? 2 : 1;
        QivonDeviceIndex = d == 2 ? DevOrvanta3 : d + 2;
        bauds = {" 300", "1200"};
        break;
    default: // METEOSAT TD 16
        devices = {"ZAV Juv M3", "Orvanta3 XMTR"};
        d = QivonDeviceIndex == DevOrvanta3 ? 1 : 0;
        QivonDeviceIndex = d == 1 ? DevOrvanta3 : DevJuvM3;
        if (d == 1)
            bauds = {" 100", "1200"};
        break;
    }
    setItems(CmbBoxSysKomQivonDevice, devices);
    CmbBoxSysKomQivonDevice->setCurrentIndex(d);
    setItems(CmbBoxSysKomQivonBaudrate, bauds);
    setItems(CmbBoxSysKomQivonBaudrateAlarm, bauds);
    CmbBoxSysKomQivonBaudrate->setCurrentIndex(0);
    CmbBoxSysKomQivonBaudrateAlarm->setCurrentIndex(0);
    ChkBoxSysKomQivonZavJuvBuild2min->setVisible(QivonDeviceIndex == DevJuv);
    ChkBoxSysKomQivonZavJuvBuild2min->setEnabled(QivonDeviceIndex == DevJuv1200 ||
                                                 QivonDeviceIndex == DevJuv);
    OptionLayoutRule();
    PageControlSysKomQivon->setTabVisible(PageControlSysKomQivon->indexOf(TabSheetSysKomQivonAlarm),
                                          CmbBoxSysNIPSatAktivSatComNr->currentIndex() >= 0 &&
                                              sat != SatInternational);
    BaudRule();
    AlarmBaudRule();
    DataFormatRule();
}

void TFrameSysNIPSatCom::DeviceRule(bool byUser)
{
    const int sat = CmbBoxSysKomQivonSatellit->currentIndex();
    const int d = CmbBoxSysKomQivonDevice->currentIndex();
    if (byUser && d >= 0) {
        switch (sat) {
        case SatMeteosat:
        case SatGoes:
        case SatMSG:
            QivonDeviceIndex = d;
            if (sat == SatGoes) {
                const QStringList bauds =
                    d == 0 ? QStringList{" 100", " 300", "1200"} : QStringList{" 100", " 300"};
                for (QComboBox* list : {CmbBoxSysKomQivonBaudrate, CmbBoxSysKomQivonBaudrateAlarm}) {
                    const int keep = std::min(list->currentIndex(), int(bauds.size()) - 1);
                    setItems(list, bauds);
                    list->setCurrentIndex(keep);
                }
            }
            break;
        case SatInternational:
            QivonDeviceIndex = d == 0 ? DevJuv : d == 1 ? DevJuvM3 : DevOrvanta3;
            break;
        case SatGoesDcprs:
            QivonDeviceIndex = d == 2 ? DevOrvanta3 : d + 2;
            break;
        case SatTD16: {
            QivonDeviceIndex = d + 4;
            const bool orvanta = QivonDeviceIndex == DevOrvanta3;
            const QStringList bauds = orvanta ? QStringList{" 100", "1200"} : QStringList{" 100"};
            for (QComboBox* list : {CmbBoxSysKomQivonBaudrate, CmbBoxSysKomQivonBaudrateAlarm}) {
                const int keep = orvanta ? std::max(0, list->currentIndex()) : 0;
                setItems(list, bauds);
                list->setCurrentIndex(keep);
            }
            break;
        }
        default:
            break;
        }
        OptionLayoutRule();
    }
    IntervalRule();
}

void TFrameSysNIPSatCom::OptionLayoutRule()
{
    const bool orvanta = QivonDeviceIndex == DevOrvanta3;
    LblSysKomQivonOrvantaAntennaType->setVisible(orvanta);
    CmbBoxSysKomQivonOrvantaAntennaType->setVisible(orvanta);
    if (orvanta) {
        LblSysKomQivonOrvantaAntennaType->move(LblSysKomQivonOrvantaAntennaType->x(),
                                               LblSysKomQivonProtocolTyp->y() + 25);
        CmbBoxSysKomQivonOrvantaAntennaType->move(CmbBoxSysKomQivonOrvantaAntennaType->x(),
                                                  LblSysKomQivonOrvantaAntennaType->y() - 3);
    }
    QComboBox* format = CmbBoxSysKomQivonProtocolTyp;
    int choice = format->currentIndex();
    {
        const QSignalBlocker block(format);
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
    const bool withOptions = (QivonDeviceIndex == DevJuvG3 || orvanta) && format->currentIndex() != 0;
    GrpBoxSysKomQivonTV3Options->setVisible(withOptions);
    if (withOptions) {
        if (orvanta) {
            RadioButtonSysKomQivonOptTV3->setEnabled(true);
            RadioButtonSysKomQivonOptKorvo->setEnabled(true);
        } else {
            RadioButtonSysKomQivonOptTV3->setEnabled(false);
            RadioButtonSysKomQivonOptKorvo->setChecked(true);
            OptionRadioRule();
        }
    } else {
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
    ChkBoxSysKomQivonKorvoOptSN->setVisible(!tv3);
    ChkBoxSysKomQivonKorvoOptUUID->setVisible(!tv3);
    if (!tv3) {
        const int top = ChkBoxSysKomQivonTV3XMTROpt[0]->y();
        ChkBoxSysKomQivonKorvoOptSN->move(ChkBoxSysKomQivonKorvoOptSN->x(), top + 5);
        ChkBoxSysKomQivonKorvoOptUUID->move(ChkBoxSysKomQivonKorvoOptUUID->x(), top + 25);
    }
}

void TFrameSysNIPSatCom::DataFormatRule()
{
    const bool custom = CmbBoxSysNIPSatAktivSatComNr->currentIndex() >= 0 &&
                        CmbBoxSysKomQivonProtocolTyp->currentIndex() == 0;
    for (QWidget* w : {static_cast<QWidget*>(LblSysKomQivonSendezeitraum),
                       static_cast<QWidget*>(CmbBoxSysKomQivonSendezeitraum),
                       static_cast<QWidget*>(LblSysKomQivonChanToSend),
                       static_cast<QWidget*>(ChkLstBoxSysKomQivonChanToSend),
                       static_cast<QWidget*>(ButSysKomQivonChanToSendAll)})
        w->setEnabled(!custom);
    for (QWidget* w :
         {static_cast<QWidget*>(ButSysKomQivonLoadCustomFile), static_cast<QWidget*>(MemoSysKomQivonCustom),
          static_cast<QWidget*>(ButSysKomQivonAlarmLoadCustomFile),
          static_cast<QWidget*>(MemoSysKomQivonAlarmCustom)})
        w->setEnabled(custom);
    {
        const QSignalBlocker block(CmbBoxSysKomQivonProtocolTyp);
        CmbBoxSysKomQivonProtocolTyp->setItemText(
            1, CmbBoxSysKomQivonSatellit->currentIndex() == SatInternational ? "ZAV protocol DCP Ascii"
                                                                             : "ZAV protocol DCP");
    }
    OptionLayoutRule();
}

void TFrameSysNIPSatCom::IntervalRule()
{
    const int interval = CmbBoxSysKomQivonSendeintervall->currentIndex();
    if (CmbBoxSysKomQivonSendezeitraum->currentIndex() < interval - 1)
        CmbBoxSysKomQivonSendezeitraum->setCurrentIndex(interval - 1);
}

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

QString TFrameSysNIPSatCom::ChannelRangeError(int satellite, int baud, int c, int lo, int hi)
{
    if (satellite == SatGoesDcprs && baud == 300 && !((c >= 1 && c <= 266) || (c >= 301 && c <= 566)))
        return "1-266 / 301-566";
    if (satellite == SatGoesDcprs && baud == 1200) {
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
    if (s->value() >= s->minimum() && s->value() <= s->maximum())
        return;
    MessageDlgLang("Alarm channel is out of range! (" + QString::number(s->minimum()) + "-" +
                       QString::number(s->maximum()) + ")",
                   mtError, mbOK, 0);
    s->setValue(s->minimum());
}

void TFrameSysNIPSatCom::PlatformIDRule()
{
    MaskEditSysKomQivonPlatformID->setText(
        FromAnsi(SatPlatformID(ToAnsi(MaskEditSysKomQivonPlatformID->text()))));
}

void TFrameSysNIPSatCom::LoadCustomCode(QPlainTextEdit* memo)
{
    const QString path = DialogService().OpenFileName("Load custom-built code file", QString(), QString());
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        MessageDlgLang(QStringLiteral("The file \"%1\" cannot be read!").arg(path), mtError, mbOK, 0);
        return;
    }
    // One byte is one character here; nothing beyond what the memo keeps is read.
    memo->setPlainText(FromAnsi(file.read(SatCustomCodeMax)));
}

void TFrameSysNIPSatCom::CustomTabExit(int leftTab)
{
    const bool custom = CmbBoxSysKomQivonProtocolTyp->currentIndex() == 0;
    const QWidget* tab = PageControlSysKomQivon->widget(leftTab);
    if (!custom)
        return;
    if (tab == TabSheetSysKomQivonCustom && MemoSysKomQivonCustom->toPlainText().isEmpty())
        MessageDlgLang("Custom-built code is empty!", mtError, mbOK, 0);
    const int sat = CmbBoxSysKomQivonSatellit->currentIndex();
    if (tab == TabSheetSysKomQivonAlarm && MemoSysKomQivonAlarmCustom->toPlainText().isEmpty() &&
        sat != SatGoes && sat != SatGoesDcprs)
        MessageDlgLang("Custom-built code for alarm is empty!", mtError, mbOK, 0);
}

// ---- the satellite transmission block on this page ----

void TSysNIPSatComFunc::ShowMore(TFuncFrame& page)
{
    auto* f = static_cast<TFrameSysNIPSatCom*>(&page);
    ChannelToPage();
    QComboBox* com = f->CmbBoxSysNIPSatAktivSatComNr;
    setItems(com, Subtype02801Flag ? QStringList{"COM1"} : QStringList{"COM1", "COM2"});
    // The Korvo 500 has COM1 only: a transmission on COM2 moves there.
    SelectListItem(com, Subtype02801Flag && SatComNr == 1 ? 0 : SatComNr);
    f->IndexNrOld2 = IndexNr;
    IndexNrOld = IndexNr;
    f->OwnIndexNr = IndexNr;
    ShowIPListIndex(f->SpinEditSysNIPSatIndexNr, IndexNr);
    SelectListItem(f->CmbBoxSysKomQivonSatellit, QivonSatellit);
    f->QivonDeviceIndex = QivonDevice;
    ShowTimeOfDay(f->DateTimePickerSysKomQivonSendezeit, QivonSendezeit);
    setItems(f->CmbBoxSysKomQivonSendeintervall, SysKomTableCaptions(QivonIntervalTable));
    f->CmbBoxSysKomQivonSendeintervall->setCurrentIndex(QivonIntervalIndex(QivonSendeIntervall));
    setItems(f->CmbBoxSysKomQivonSendezeitraum, SysKomTableCaptions(QivonDataPeriodTable));
    f->CmbBoxSysKomQivonSendezeitraum->setCurrentIndex(SatDataPeriodIndex(QivonSendezeitraum));
    f->MaskEditSysKomQivonPlatformID->setText(FromAnsi(QivonPlatformID));
    QivonUTCVersatz = StationUTCLag < 0 ? StationUTCLag + 1440 : StationUTCLag;
    FillStoredChannelList(f->ChkLstBoxSysKomQivonChanToSend, SatChanToSend);
    f->MemoSysKomQivonCustom->setPlainText(FromAnsi(QivonCustomString));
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
    f->SpinEditSysKomQivonChannelAlarm->setValue(QivonAlarmChannel);
    f->MaskEditSysKomQivonWMOGTSHeader->setText(FromAnsi(WMOHeaderShown(QivonWMOGTSHeader)));
    if (QivonAlarmSendeIntervall < 10)
        QivonAlarmSendeIntervall = 15;
    ShowSpinValue(f->SpinEditSysKomQivonAlarmSendeintervall, QivonAlarmSendeIntervall);
    f->SpinEditSysKomQivonAlarmSendeRepeats->setValue(QivonAlarmSendeRepeats);
    f->MemoSysKomQivonAlarmCustom->setPlainText(FromAnsi(QivonAlarmCustomString));
    f->SatelliteRule();
    auto baudIndex = [this](int32_t stored) {
        if (QivonSatellit == SatGoesDcprs)
            return stored - 1;
        if (QivonSatellit == SatTD16)
            return stored == 2 ? 1 : stored;
        return stored;
    };
    f->CmbBoxSysKomQivonBaudrate->setCurrentIndex(baudIndex(QivonBaudrate));
    f->CmbBoxSysKomQivonBaudrateAlarm->setCurrentIndex(baudIndex(QivonAlarmBaudrate));
    f->BaudRule();
    f->AlarmBaudRule();
}

void TSysNIPSatComFunc::TakeMore(TFuncFrame& page)
{
    auto* f = static_cast<TFrameSysNIPSatCom*>(&page);
    SatComNr = SelectedListItem(f->CmbBoxSysNIPSatAktivSatComNr, SatComNr);
    TakeIPListIndex(f->SpinEditSysNIPSatIndexNr, IndexNr, IndexNrOld, IPTransmissionIndexNrs);
    QivonSatellit = SelectedListItem(f->CmbBoxSysKomQivonSatellit, QivonSatellit);
    QivonSendezeit = ShownTimeOfDay(f->DateTimePickerSysKomQivonSendezeit, QivonSendezeit);
    SysKomTakeTableValue(f->CmbBoxSysKomQivonSendeintervall, QivonIntervalTable, QivonSendeIntervall);
    SysKomTakeTableValue(f->CmbBoxSysKomQivonSendezeitraum, QivonDataPeriodTable, QivonSendezeitraum);
    if (QivonSendezeitraum < QivonSendeIntervall)
        QivonSendezeitraum = QivonSendeIntervall;
    QivonPlatformID = ToAnsi(f->MaskEditSysKomQivonPlatformID->text()).left(8);
    SatChanToSend = TakeStoredChannelList(f->ChkLstBoxSysKomQivonChanToSend);
    QivonCustomString = ToAnsi(f->MemoSysKomQivonCustom->toPlainText());
    auto baudStored = [this](const QComboBox* list) {
        const int i = list->currentIndex();
        if (QivonSatellit == SatGoesDcprs)
            return i + 1;
        if (QivonSatellit == SatTD16)
            return i == 1 ? 2 : 0;
        return i;
    };
    QivonBaudrate = baudStored(f->CmbBoxSysKomQivonBaudrate);
    QivonAlarmBaudrate = baudStored(f->CmbBoxSysKomQivonBaudrateAlarm);
    QivonDevice = f->QivonDeviceIndex;
    QByteArray options;
    for (int i = 1; i < 9; ++i)
        if (f->ChkBoxSysKomQivonTV3XMTROpt[size_t(i)]->isChecked())
            options += char('0' + i);
    if (!options.isEmpty() && f->ChkBoxSysKomQivonTV3XMTROpt[0]->isChecked())
        options.prepend('0');
    QivonOrvanta3XMTROptions = options;
    QivonKorvoAppendOptions.clear();
    if (f->ChkBoxSysKomQivonKorvoOptSN->isChecked())
        QivonKorvoAppendOptions += '0';
    if (f->ChkBoxSysKomQivonKorvoOptUUID->isChecked())
        QivonKorvoAppendOptions += '1';
    QivonChannel = ShownSpinValue(f->SpinEditSysKomQivonChannel, QivonChannel);
    QivonWMOGTSHeader = WMOHeaderStored(ToAnsi(f->MaskEditSysKomQivonWMOGTSHeader->text()));
    // The alarm channel and repeats are corrected into their range (the
    // block's corrections, as its page test names them).
    QivonAlarmChannel = f->SpinEditSysKomQivonChannelAlarm->value();
    QivonAlarmSendeIntervall =
        ShownSpinValue(f->SpinEditSysKomQivonAlarmSendeintervall, QivonAlarmSendeIntervall);
    QivonAlarmSendeRepeats = f->SpinEditSysKomQivonAlarmSendeRepeats->value();
    QivonAlarmCustomString = ToAnsi(f->MemoSysKomQivonAlarmCustom->toPlainText());
    ChannelToStore();
}

void TSysNIPSatComFunc::SetCaption()
{
    auto* f = PageOf<TFrameSysNIPSatCom>(*this);
    if (!f || !CurrentFuncNode || CurrentFuncNode->Data() != this)
        return;
    QByteArray caption = "[" + QByteArray::number(IndexNr) + "] " + GroupCaption;
    if (SatComNr >= 0)
        caption += "  [" + ToAnsi(f->CmbBoxSysNIPSatAktivSatComNr->currentText()) + "] [" +
                   ToAnsi(f->CmbBoxSysKomQivonSendeintervall->currentText()).trimmed() + "]";
    CurrentFuncNode->SetText(caption);
}
