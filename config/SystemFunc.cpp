#include "config/SystemFunc.h"

#include "common/DeviceFamily.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "config/FuncFactory.h"
#include "config/FuncFrame.h"
#include "config/FuncTree.h"
#include "config/KanalFunc.h"
#include "config/StationServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimeZone>
#include <QTreeWidget>
#include <cmath>

TSystemPageHost* SystemPageHost = nullptr;
QGroupBox* SystemGroupBox = nullptr;
bool ZMLExchangeIDsActive = false;

namespace {

// The page keeps the identifier text on its tree while no exchange-ID tree
// of the main window shows it.
constexpr const char* KeptChannelsProperty = "ZMLxchIDChannels";

bool isRuv()
{
    return DeviceType27Flag && Subtype0271Flag;
}

template <class T> T* ctl(const char* name)
{
    return SystemGroupBox ? SystemGroupBox->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

QByteArray text(QLineEdit* e)
{
    return e ? e->text().toLatin1() : QByteArray();
}

void setText(QLineEdit* e, const QByteArray& s)
{
    if (e)
        e->setText(QString::fromLatin1(s));
}

void setVisible(QWidget* w, bool on)
{
    if (w)
        w->setVisible(on);
}

void setChecked(const char* name, bool on)
{
    if (auto* b = ctl<QCheckBox>(name))
        b->setChecked(on);
}

int32_t checked(const char* name)
{
    auto* b = ctl<QCheckBox>(name);
    return b && b->isChecked() ? 1 : 0;
}

// "0.0####" in the program's number format.
QByteArray coordText(double v)
{
    QByteArray s = FloatToStrDec(5, v);
    if (!s.contains(DecimalSeparator))
        s += DecimalSeparator + QByteArray("0");
    return s;
}

double coordFromText(const QByteArray& s, double limit)
{
    // A text that is no number (an emptied edit) is 0, i.e. no position;
    // only a value that is out of range is pulled to the limit.
    const double v = StrToFloatTolDef(LocaleDecimalSep(TrimBytes(s)), 0);
    if (std::isnan(v) || v > limit)
        return limit;
    return v < -limit ? -limit : v;
}

QString timeText(double seconds)
{
    const QDateTime base(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime t = seconds == -9999999 ? base : base.addSecs(qint64(seconds));
    return t.toString("dd.MM.yyyy hh:mm:ss");
}

QByteArray uuidPart(const QByteArray& all, int index)
{
    QByteArray rest = all;
    QByteArray part;
    for (int i = 0; i <= index; ++i)
        part = ExtractToken(rest, '\r');
    return part;
}

QByteArray deviceTypeXML()
{
    if (DeviceType27Flag)
        return "ZAV ZELVANE";
    if (DeviceType28Flag)
        return "ZAV " + DeviceFamilyName(false);
    return "ZAV BRIXOMAT";
}

void updateExchangeIDsActive(const TSystemFunc& f)
{
    ZMLExchangeIDsActive = DeviceType28Flag && (!f.ZMLxchIDChannels.isEmpty() || !f.ZMLxchIDSystem.isEmpty());
    if (auto* box = ctl<QCheckBox>("ChkBoxSysZAVML")) {
        const QSignalBlocker block(box);
        box->setChecked(ZMLExchangeIDsActive);
    }
    if (auto* pages = ctl<QTabWidget>("PageControlSystem"))
        if (auto* tab = ctl<QWidget>("TabSheetSystemZAVML"))
            pages->setTabVisible(pages->indexOf(tab), ZMLExchangeIDsActive);
}

} // namespace

void TSystemPageHost::BuildZMLxchIDTree(const QByteArray& channels)
{
    if (auto* tree = ctl<QTreeWidget>("TreeSysZMLxchID"))
        tree->setProperty(KeptChannelsProperty, channels);
}

void TSystemPageHost::RebuildZMLxchIDTree(QByteArray& channels)
{
    if (auto* tree = ctl<QTreeWidget>("TreeSysZMLxchID")) {
        const QVariant kept = tree->property(KeptChannelsProperty);
        if (kept.isValid())
            channels = kept.toByteArray();
    }
}

void TSystemPageHost::PasswordEditChange(QObject* sender)
{
    auto* pw = ctl<QLineEdit>("PasswordEdit");
    if (!pw)
        return;
    const QByteArray before = TrimBytes(text(pw)).left(8);
    QByteArray kept;
    for (char c : before) {
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))
            kept += c;
        else if (c >= 'a' && c <= 'z')
            kept += char(c - 'a' + 'A');
    }
    if (kept != text(pw)) {
        const QSignalBlocker block(pw);
        setText(pw, kept);
        pw->setCursorPosition(std::min<int>(int(before.size()), int(kept.size())));
    }
    if (sender)
        PageAnyParameterChange(sender);
}

namespace {

// Steps of 0.1 V, computed in double and stored as single.
void stepModemThreshold(QObject* sender, double step)
{
    auto* f = dynamic_cast<TSystemFunc*>(CurrentFuncObj);
    if (!f)
        return;
    const double v = double(f->ModemThreshold);
    if (sender && ((step > 0 && v < 28.0) || (step < 0 && v > 5.0))) {
        f->ModemThreshold = float(v + step);
        PageAnyParameterChange(sender);
    }
    if (auto* l = ctl<QLabel>("LblSystemModemThresholdValue"))
        l->setText(QString::number(double(f->ModemThreshold), 'f', 1) + " V");
}

} // namespace

void TSystemPageHost::SpinButtonSystemModemThresholdUpClick(QObject* sender)
{
    stepModemThreshold(sender, 0.1);
}

void TSystemPageHost::SpinButtonSystemModemThresholdDownClick(QObject* sender)
{
    stepModemThreshold(sender, -0.1);
}

void TSystemPageHost::ChkBoxSysZAVMLClick(QObject* sender)
{
    if (sender)
        PageAnyParameterChange(sender);
    auto* box = ctl<QCheckBox>("ChkBoxSysZAVML");
    const bool on = box && box->isChecked();
    ZMLExchangeIDsActive = on;
    if (auto* pages = ctl<QTabWidget>("PageControlSystem"))
        if (auto* tab = ctl<QWidget>("TabSheetSystemZAVML"))
            pages->setTabVisible(pages->indexOf(tab), on);
}

TSystemPageHost& SystemPage()
{
    static TSystemPageHost defaults;
    return SystemPageHost ? *SystemPageHost : defaults;
}

const QStringList& SystemUTCList()
{
    static const QStringList items = {
        "-12:00", "-11:00", "-10:00", "-09:30", "-09:00", "-08:00", "-07:00", "-06:00", "-05:00", "-04:30",
        "-04:00", "-03:30", "-03:00", "-02:00", "-01:00", " 00:00", "+01:00", "+02:00", "+03:00", "+03:30",
        "+04:00", "+04:30", "+05:00", "+05:30", "+05:45", "+06:00", "+06:30", "+07:00", "+08:00", "+08:30",
        "+09:00", "+09:30", "+10:00", "+10:30", "+11:00", "+11:30", "+12:00", "+12:45", "+13:00", "+14:00"};
    return items;
}

QByteArray UTCLagToItem(int32_t minutes)
{
    const int64_t a = std::llabs(int64_t(minutes));
    const char sign = minutes > 0 ? '+' : (minutes < 0 ? '-' : ' ');
    return sign + IntToStrZero(int(a / 60), 2) + ":" + IntToStrZero(int(a % 60), 2);
}

int32_t UTCItemToLag(const QByteArray& item)
{
    bool ok = false;
    int h = item.mid(1, 2).toInt(&ok);
    if (!ok)
        h = 0;
    int m = item.mid(4, 2).toInt(&ok);
    if (!ok)
        m = 0;
    const int32_t v = h * 60 + m;
    return item.startsWith('-') ? -v : v;
}

TSystemFunc::TSystemFunc()
{
    TypNr = 1;
    GrpBox = SystemGroupBox;
    HelpCtx = 300;
    TaskID = 0;
    if (DeviceType27Flag) {
        TypText = Subtype0271Flag ? "Ruv" : "Zelvane";
        Name = Subtype0271Flag ? "Ruv_1" : "ZELVANE_1";
    } else if (DeviceType28Flag) {
        TypText = Subtype02801Flag ? "Korvo 500" : "Korvo 1000";
        Name = Subtype02801Flag ? "Korvo500_1" : "Korvo1000_1";
    } else {
        TypText = "Brixomat";
        Name = "BRIXOMAT_1";
    }
    StationUTCLag = 0;
}

void TSystemFunc::DispParams()
{
    if (!SystemGroupBox)
        return;
    TSystemPageHost& host = SystemPage();
    PageSaveParamsChanged();

    setText(ctl<QLineEdit>("EditSysNr"), Nr);
    if (auto* e = ctl<QLineEdit>("EditSysNr"))
        e->setEnabled(!(DeviceType28Flag && !host.Jx3netStationID().isEmpty()));
    setText(ctl<QLineEdit>("EditSysName"), Name);
    if (auto* utc = ctl<QComboBox>("CmbBoxSysUTC"))
        utc->setCurrentIndex(utc->findText(QString::fromLatin1(UTCLagToItem(UTCLag)), Qt::MatchExactly));
    setChecked("ChkBoxSysDSTActive", DSTActive == 1);
    setText(ctl<QLineEdit>("MaskEditSystemGeraetAdresse"), GeraetAdresseKX1k);
    setText(ctl<QLineEdit>("PasswordEdit"), BedienCodeKX1k);
    setText(ctl<QLineEdit>("EditSysLatitude"), coordText(Latitude));
    setText(ctl<QLineEdit>("EditSysLongitude"), coordText(Longitude));
    if (auto* l = ctl<QLabel>("LblSysLastCfgWert"))
        l->setText(timeText(host.ZeitLastConfig()));
    if (auto* l = ctl<QLabel>("LblSysLastParWert"))
        l->setText(timeText(host.ZeitLastParam()));

    // On the other families the General tab ends after the version lines.
    if (auto* mac = ctl<QLabel>("LblSysMACAdresse"))
        SystemGroupBox->resize(SystemGroupBox->width(), mac->y() + (DeviceType28Flag ? 190 : 55));
    setVisible(ctl<QLabel>("LblSysMACAdresse"), DeviceType28Flag);
    setVisible(ctl<QLabel>("LblSysMACAdrWert"), DeviceType28Flag);
    auto* pages = ctl<QTabWidget>("PageControlSystem");
    if (pages)
        if (auto* tab = ctl<QWidget>("TabSheetSystemCommunication"))
            pages->setTabVisible(pages->indexOf(tab), DeviceType28Flag);

    if (auto* l = ctl<QLabel>("LblSystemModemThresholdValue"))
        l->setText(QString::number(double(ModemThreshold), 'f', 1) + " V");
    setVisible(ctl<QWidget>("SpinButtonSystemModemThreshold"), ServiceMode);
    if (auto* usb = ctl<QComboBox>("CmbBoxSystemUSBHostDriveMode"))
        usb->setCurrentIndex(USBHostDriveMode);

    if (auto* names = ctl<QComboBox>("CmbBoxSystemMirroringTransmissionName")) {
        names->clear();
        names->addItem("---");
        const QList<QByteArray> list = SplitTextLines(IPTransmissionNameList);
        for (const QByteArray& n : list)
            names->addItem(QString::fromLatin1(n));
        int idx = MirroringTransmissionInstanzNr;
        if (!MirroringTransmissionName.isEmpty()) {
            idx = 0;
            for (int i = 0; i < list.size(); ++i)
                if (AnsiUpperCase(list[i]) == AnsiUpperCase(MirroringTransmissionName)) {
                    idx = i + 1;
                    break;
                }
        }
        names->setCurrentIndex(idx < names->count() ? idx : -1);
    }
    if (auto* type = ctl<QComboBox>("CmbBoxSystemMirroringTransmissionType")) {
        type->setCurrentIndex(MirroringTransmissionType);
        type->setEnabled(MirroringTransmissionType != 1);
    }

    setChecked("ChkBoxSystemWebUIdeactivate", WebUIdeactivate == 1);
    const bool customer1 = host.CustomerMode() == 1;
    static const char* flags[] = {"ChkBoxSystemSendDataAfterConfigChange", "ChkBoxSystemMeasErrorEventLog",
                                  "ChkBoxSystemLimitSettingsInXMLData"};
    const int32_t flagValues[] = {SendDataAfterConfigChange, MeasErrorEventLog, LimitSettingsInXMLData};
    for (int i = 0; i < 3; ++i) {
        auto* b = ctl<QCheckBox>(flags[i]);
        setVisible(b, customer1);
        if (b && customer1) {
            b->move(b->x(), 200 + 25 * i);
            b->setChecked(flagValues[i] == 1);
        }
    }
    for (int i = 1; i <= 3; ++i) {
        const QByteArray n = QByteArray::number(i);
        setVisible(ctl<QLabel>(("LblSystemUUID" + n).constData()), !customer1);
        auto* e = ctl<QLineEdit>(("EditSystemUUID" + n).constData());
        setVisible(e, !customer1);
        if (!customer1)
            setText(e, uuidPart(UUIDStr, i - 1));
    }

    updateExchangeIDsActive(*this);
    setText(ctl<QLineEdit>("EditSysZMLxchID"), ZMLxchIDSystem);
    host.BuildZMLxchIDTree(ZMLxchIDChannels);
    if (pages)
        pages->setCurrentIndex(0);

    PageRestoreParamsChanged(false);
}

void TSystemFunc::ReDispParams()
{
    if (SystemGroupBox && ctl<QLineEdit>("EditSysNr")) {
        QByteArray nr = SanitizeStationID(text(ctl<QLineEdit>("EditSysNr")), 10);
        if (nr == "0000000000")
            nr = "0000000001";
        Nr = nr;
        setText(ctl<QLineEdit>("EditSysNr"), Nr);
        Name = RemoveInvalidFileChars(TrimBytes(text(ctl<QLineEdit>("EditSysName"))));
        setText(ctl<QLineEdit>("EditSysName"), Name);
        // An offset that is not in the list keeps its value.
        if (auto* utc = ctl<QComboBox>("CmbBoxSysUTC"); utc && utc->currentIndex() >= 0)
            UTCLag = UTCItemToLag(utc->currentText().toLatin1());
        StationUTCLag = UTCLag;
        DSTActive = checked("ChkBoxSysDSTActive");
        if (auto* adr = ctl<QLineEdit>("MaskEditSystemGeraetAdresse")) {
            GeraetAdresseKX1k = SanitizeStationID(text(adr), 4);
            setText(adr, GeraetAdresseKX1k);
        }
        if (auto* pw = ctl<QLineEdit>("PasswordEdit")) {
            const QByteArray t = TrimBytes(text(pw));
            BedienCodeKX1k = t.isEmpty() ? QByteArray() : AnsiUpperCase(SanitizeStationID(t, int(t.size())));
            setText(pw, BedienCodeKX1k);
        }
        Longitude = coordFromText(text(ctl<QLineEdit>("EditSysLongitude")), 180.0);
        Latitude = coordFromText(text(ctl<QLineEdit>("EditSysLatitude")), 90.0);
        setText(ctl<QLineEdit>("EditSysLongitude"), coordText(Longitude));
        setText(ctl<QLineEdit>("EditSysLatitude"), coordText(Latitude));
        if (auto* names = ctl<QComboBox>("CmbBoxSystemMirroringTransmissionName");
            names && names->currentIndex() >= 0) {
            MirroringTransmissionInstanzNr = names->currentIndex();
            MirroringTransmissionName = names->currentText().toLatin1();
        }
        if (auto* type = ctl<QComboBox>("CmbBoxSystemMirroringTransmissionType");
            type && type->currentIndex() >= 0)
            MirroringTransmissionType = type->currentIndex();
        WebUIdeactivate = checked("ChkBoxSystemWebUIdeactivate");
        SendDataAfterConfigChange = checked("ChkBoxSystemSendDataAfterConfigChange");
        MeasErrorEventLog = checked("ChkBoxSystemMeasErrorEventLog");
        LimitSettingsInXMLData = checked("ChkBoxSystemLimitSettingsInXMLData");
        if (auto* usb = ctl<QComboBox>("CmbBoxSystemUSBHostDriveMode"); usb && usb->currentIndex() >= 0)
            USBHostDriveMode = usb->currentIndex();
        UUIDStr.clear();
        for (int i = 1; i <= 3; ++i)
            UUIDStr +=
                TrimBytes(text(ctl<QLineEdit>(("EditSystemUUID" + QByteArray::number(i)).constData()))) +
                '\r';
        ZMLxchIDSystem = FileNameSafeStr(text(ctl<QLineEdit>("EditSysZMLxchID")), 64);
        setText(ctl<QLineEdit>("EditSysZMLxchID"), ZMLxchIDSystem);
        if (checked("ChkBoxSysZAVML")) {
            SystemPage().RebuildZMLxchIDTree(ZMLxchIDChannels);
        } else {
            ZMLxchIDSystem.clear();
            ZMLxchIDChannels.clear();
        }
        updateExchangeIDsActive(*this);
    }
    if (CurrentFuncNode)
        CurrentFuncNode->SetText(TypText + ": " + Nr + " / " + Name);
}

void TSystemFunc::WriteParams()
{
    WriteParam(2, 10, ParamVariant::fromString(Nr));
    WriteParam(3, 10, ParamVariant::fromString(PadRightCut(Name, 40, ' ')));
    WriteParam(4, 3, ParamVariant::fromInt32(LanguageOffset / 10000));
    WriteParam(5, 2, ParamVariant::fromInt32(UTCLag));
    WriteParam(6, 2, ParamVariant::fromInt32(DSTActive));
    if (isRuv())
        WriteParam(7, 20, ParamVariant::fromString(RuvDisplayBanner));
    if (!DeviceType28Flag)
        return;
    WriteParam(7, 20, ParamVariant::fromString(QByteArray()));
    WriteParam(8, 20, ParamVariant::fromString(BedienCodeKX1k));
    WriteParam(9, 10, ParamVariant::fromString(GeraetAdresseKX1k));
    WriteParam(10, 3, ParamVariant::fromInt32(MirroringTransmissionInstanzNr));
    WriteParam(11, 3, ParamVariant::fromInt32(SendDataAfterConfigChange));
    WriteParam(12, 3, ParamVariant::fromInt32(MeasErrorEventLog));
    WriteParam(13, 3, ParamVariant::fromInt32(LimitSettingsInXMLData));
    WriteParam(14, 3, ParamVariant::fromInt32(SystemPage().CustomerMode()));
    WriteParam(15, 20, ParamVariant::fromString(ZMLxchIDSystem));
    WriteParam(16, 20, ParamVariant::fromString(ZMLxchIDChannels));
    WriteParam(17, 3, ParamVariant::fromInt32(MirroringTransmissionType));
    WriteParam(18, 6, ParamVariant::fromSingle(ModemThreshold));
    WriteParam(19, 3, ParamVariant::fromInt32(USBHostDriveMode));
    WriteParam(20, 20,
               ParamVariant::fromString(FloatToStrDec(5, Longitude) + "/" + FloatToStrDec(5, Latitude)));
    WriteParam(21, 20, ParamVariant::fromString(UUIDStr));
    WriteParam(22, 3, ParamVariant::fromInt32(WebUIdeactivate));
}

void TSystemFunc::ReadParams()
{
    const ParamVariant& v = ReadParamVariant;
    switch (ReadParamNr) {
    case 2:
        Nr = SanitizeStationID(v.toString(), 10);
        return;
    case 3:
        Name = TrimBytes(v.toString());
        return;
    case 5:
        UTCLag = v.toInt32();
        StationUTCLag = UTCLag;
        return;
    case 6:
        DSTActive = v.toInt32();
        return;
    default:
        break;
    }
    if (!DeviceType28Flag)
        return;
    switch (ReadParamNr) {
    case 8:
        BedienCodeKX1k = TrimBytes(v.toString());
        break;
    case 9:
        GeraetAdresseKX1k = SanitizeStationID(v.toString(), 4);
        break;
    case 10:
        MirroringTransmissionInstanzNr = v.toInt32();
        break;
    case 11:
        SendDataAfterConfigChange = v.toInt32();
        break;
    case 12:
        MeasErrorEventLog = v.toInt32();
        break;
    case 13:
        LimitSettingsInXMLData = v.toInt32();
        break;
    case 15:
        ZMLxchIDSystem = TrimBytes(v.toString());
        break;
    case 16:
        ZMLxchIDChannels = TrimBytes(v.toString());
        break;
    case 17:
        MirroringTransmissionType = v.toInt32();
        break;
    case 18:
        ModemThreshold = float(v.toDouble());
        break;
    case 19:
        USBHostDriveMode = v.toInt32();
        break;
    case 20: {
        QByteArray rest = v.toString();
        const QByteArray lon = ExtractToken(rest, '/');
        Longitude = StrToFloatTolDef(LocaleDecimalSep(lon), 0);
        Latitude = StrToFloatTolDef(LocaleDecimalSep(rest), 0);
        break;
    }
    case 21:
        // Written with its terminating 0 byte, which comes back as the last
        // character; without dropping it the text would grow by one 0 byte
        // each time a configuration is read and written again.
        UUIDStr = v.toString();
        if (UUIDStr.endsWith('\0'))
            UUIDStr.chop(1);
        break;
    case 22:
        WebUIdeactivate = v.toInt32();
        break;
    default:
        break;
    }
}

QByteArray TSystemFunc::XMLPrintParams()
{
    QByteArray s;
    XMLExchangeIDChannels.clear();
    const QByteArray utc = UTCLagToItem(UTCLag);
    ParamPrintLine(s, 0, "DEVICETYPE", 0, QByteArray(), deviceTypeXML(), TypText);
    ParamPrintLine(s, 0, "STATIONID", 2, Nr, Nr, 501);
    ParamPrintLine(s, 0, "STATIONNAME", 2, Name, Name, 500);
    ParamPrintLine(s, 0, "STATIONUTC", 2, "UTC/GMT " + utc, utc, 845);
    ParamPrintLine(s, 1, "", 2, ParamVariant::fromBool(DSTActive == 1), ParamVariant(), 5709);
    if (!DeviceType28Flag)
        return s;
    if (Longitude != 0 && Latitude != 0) {
        auto coord = [](double v) {
            QByteArray t = FloatToStrDec(5, v);
            const qsizetype p = t.indexOf(',');
            if (p >= 0)
                t[p] = '.';
            return t;
        };
        ParamPrintLine(s, 2, "COORDINATEX", 0, ParamVariant(), coord(Longitude), ParamVariant());
        ParamPrintLine(s, 2, "COORDINATEY", 0, ParamVariant(), coord(Latitude), ParamVariant());
    }
    if (!ZMLxchIDSystem.isEmpty()) {
        ParamPrintLine(s, 2, "STATIONEXCHANGEID", 2, ParamVariant(), ZMLxchIDSystem, ParamVariant());
        XMLExchangeIDChannels = ZMLxchIDChannels;
    }
    return s;
}

void RegisterStationChannelFuncCreators()
{
    RegisterFuncCreator(1, false, [](int) { return std::make_unique<TSystemFunc>(); });
    RegisterFuncCreator(16, false, [](int) { return std::make_unique<TKanalFunc>(); });
}
