/*
 * Reads a logger's device information when the window is shown and then runs the stored-data
 * read-out it is asked for. Over IP it fetches the station XML and the database range; over other
 * links it sends the DEVICE command and makes the block-protocol F0000 query. Either way it fills
 * the sensor check list, the title and the period pickers. Read collects the checked 4-character
 * ids and hands them to a TDataReadExchange, whose callbacks drive this window's bar, status line
 * and list; the ZAV-ML check box picks which road runs. Lock and Unlock bracket every exchange,
 * and only a clean read stores LastRead and moves the start picker.
 */
#include "data/DataReadWindow.h"

#include "app/FrmLP.h"
#include "comm/KomObj.h"
#include "comm/PhoneBook.h"
#include "common/ControlUtils.h"
#include "common/DateUtils.h"
#include "common/IniFile.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "common/XmlText.h"
#include "data/DataReadCore.h"
#include "data/KonfigDBTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <cmath>

namespace {

// 86399/86400 of a day; ToQTime turns it into 23:59:59, the end-of-day time the end picker is
// given.
constexpr double DayEnd = 0.999988425925926; // 23:59:59

// Builds a QDate from the year, month and day that DecodeDate gives for the value; the time
// fraction plays no part.
QDate ToQDate(double d)
{
    int y = 0, m = 0, day = 0;
    DecodeDate(d, y, m, day);
    return QDate(y, m, day);
}

// A day value with no time part; PickerValue adds the time of day to it as a fraction.
double FromQDate(const QDate& d)
{
    return EncodeDate(d.year(), d.month(), d.day());
}

// Whole seconds as a fraction of a day, e.g. 12:00:00 gives 43200/86400 = 0.5; milliseconds are
// dropped.
double TimeOfDay(const QTime& t)
{
    return (t.hour() * 3600 + t.minute() * 60 + t.second()) / 86400.0;
}

// The fraction is rounded to whole seconds, e.g. 0.25 gives 21600 s, 06:00:00; the modulo turns a
// fraction that rounds up to 86400 into 00:00:00.
QTime ToQTime(double dateTime)
{
    const double frac = dateTime - std::floor(dateTime);
    return QTime(0, 0).addSecs(int(std::lround(frac * 86400)) % 86400);
}

// "&#176;" and the named references of a unit text.
QByteArray DecodeReferences(const QByteArray& text)
{
    // Named references are decoded first; each remaining "&#N;" with N from 1 to 255 becomes that
    // Latin-1 character, e.g. "&#176;C" gives character 176 followed by "C". A missing ";", a
    // non-number or N outside that range leaves the "&" as plain text, and scanning goes on with
    // the next character.
    QString out;
    const QString in = QString::fromLatin1(XMLDecodeEntities(text));
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == u'&' && i + 2 < in.size() && in[i + 1] == u'#') {
            const qsizetype semi = in.indexOf(u';', i);
            bool ok = false;
            const uint code = semi > 0 ? in.mid(i + 2, semi - i - 2).toUInt(&ok) : 0;
            if (ok && code > 0 && code < 256) {
                out += QChar(code);
                i = semi;
                continue;
            }
        }
        out += in[i];
    }
    return out.toLatin1();
}

// Dereferences the global communication object without a check; code that may run without one
// tests KomObj first.
TKomObj& Kom()
{
    return *KomObj;
}

// The blockers keep the corrections below from firing this rule again. A moved date drags the
// other date along; if both fall on one day and start time is after end time, the time that was
// not edited follows. E.g. start 10:00, end edited to 08:00: start becomes 08:00. A date edit that
// makes the days equal moves the end time instead.
void OrderPeriod(QDateEdit* dateStart, QTimeEdit* timeStart, QDateEdit* dateEnd, QTimeEdit* timeEnd,
                 const QObject* changed)
{
    if (KomObj)
        Kom().RefreshModemVerbindungsTimer(-1);
    const QSignalBlocker b1(dateStart), b2(dateEnd), b3(timeStart), b4(timeEnd);
    if (changed == dateStart && dateStart->date() > dateEnd->date())
        dateEnd->setDate(dateStart->date());
    else if (changed == dateEnd && dateEnd->date() < dateStart->date())
        dateStart->setDate(dateEnd->date());
    if (dateStart->date() == dateEnd->date() && timeStart->time() > timeEnd->time()) {
        if (changed == timeEnd)
            timeStart->setTime(timeEnd->time());
        else
            timeEnd->setTime(timeStart->time());
    }
}

} // namespace

// Each editor gets its own connection that names itself as the changed one, so OrderPeriod knows
// which side to keep; the editor is the connection's context. The time editors are told apart
// because qobject_cast to QDateEdit fails on them.
void KeepPeriodOrdered(QDateEdit* dateStart, QTimeEdit* timeStart, QDateEdit* dateEnd, QTimeEdit* timeEnd)
{
    for (QObject* changed : std::initializer_list<QObject*>{dateStart, timeStart, dateEnd, timeEnd}) {
        auto rule = [=] { OrderPeriod(dateStart, timeStart, dateEnd, timeEnd, changed); };
        if (auto* d = qobject_cast<QDateEdit*>(changed))
            QObject::connect(d, &QDateEdit::dateChanged, d, rule);
        else
            QObject::connect(static_cast<QTimeEdit*>(changed), &QTimeEdit::timeChanged, changed, rule);
    }
}

// Builds the controls in code inside the base's vertical layout: the sensor group goes in at the
// top, and the button row and status bar are appended below it.
TDataReadWindow::TDataReadWindow(QWidget* owner) : TFrmKomDataRead(owner)
{
    auto* column = qobject_cast<QVBoxLayout*>(layout());
    GrpBoxDataRead = new QGroupBox(this);
    GrpBoxDataRead->setObjectName("GrpBoxDataRead");
    auto* group = new QVBoxLayout(GrpBoxDataRead);
    CheckListBoxSensors = new QListWidget(GrpBoxDataRead);
    CheckListBoxSensors->setObjectName("CheckListBoxSensors");
    group->addWidget(CheckListBoxSensors);
    ButCheckAllSs = new QPushButton(GrpBoxDataRead);
    ButCheckAllSs->setObjectName("ButCheckAllSs");
    SetLangTag(ButCheckAllSs, 5012);
    group->addWidget(ButCheckAllSs);
    auto* range = new QHBoxLayout;
    LblVonBis = new QLabel(GrpBoxDataRead);
    LblVonBis->setObjectName("LblVonBis");
    SetLangTag(LblVonBis, 5573);
    LblStartDate = new QLabel(GrpBoxDataRead);
    LblStartDate->setObjectName("LblStartDate");
    LblEndDate = new QLabel(GrpBoxDataRead);
    LblEndDate->setObjectName("LblEndDate");
    range->addWidget(LblVonBis);
    range->addWidget(LblStartDate);
    range->addWidget(LblEndDate);
    group->addLayout(range);
    auto picker = [this, group](const char* dateName, const char* timeName, QDateEdit*& date,
                                QTimeEdit*& time) {
        auto* row = new QHBoxLayout;
        date = new QDateEdit(GrpBoxDataRead);
        date->setObjectName(dateName);
        date->setCalendarPopup(true);
        time = new QTimeEdit(GrpBoxDataRead);
        time->setObjectName(timeName);
        time->setDisplayFormat("HH:mm:ss");
        row->addWidget(date);
        row->addWidget(time);
        group->addLayout(row);
    };
    picker("DatePickerStart", "TimePickerStart", DatePickerStart, TimePickerStart);
    picker("DatePickerEnd", "TimePickerEnd", DatePickerEnd, TimePickerEnd);
    KeepPeriodOrdered(DatePickerStart, TimePickerStart, DatePickerEnd, TimePickerEnd);
    auto box = [this, group](const char* name, int textId) {
        auto* b = new QCheckBox(GrpBoxDataRead);
        b->setObjectName(name);
        SetLangTag(b, textId);
        group->addWidget(b);
        return b;
    };
    ChkBoxAllData = box("ChkBoxAllData", 5011);
    ChkBoxAllData->hide();
    ChkBoxAllINFO = box("ChkBoxAllINFO", 5011);
    ChkBoxZMLDataformat = box("ChkBoxZMLDataformat", 7900);
    ChkBoxZMLTransmitInfoData = box("ChkBoxZMLTransmitInfoData", 6067);
    column->insertWidget(0, GrpBoxDataRead);
    auto* buttons = new QHBoxLayout;
    auto button = [this, buttons](const char* name, int textId) {
        auto* b = new QPushButton(this);
        b->setObjectName(name);
        SetLangTag(b, textId);
        buttons->addWidget(b);
        return b;
    };
    ButRead = button("ButRead", 5704);
    ButDataManagement = button("ButDataManagement", 5300);
    ButEndeBreak = button("ButEndeBreak", 69);
    column->addLayout(buttons);
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName("StatusBar");
    StatusBar->setSizeGripEnabled(false);
    LblStatusLine = new QLabel(StatusBar);
    LblStatusLine->setObjectName("LblStatusLine");
    LblStatusLine->setWordWrap(true);
    StatusBar->addWidget(LblStatusLine, 1);
    column->addWidget(StatusBar);
    setMinimumSize(360, 500);
    // Enter starts no read-out and changes no check mark.
    SetEnterButton(this, nullptr);

    connect(ButRead, &QPushButton::clicked, this, &TDataReadWindow::ButReadClick);
    connect(ButEndeBreak, &QPushButton::clicked, this, &TDataReadWindow::ButEndeBreakClick);
    connect(ButDataManagement, &QPushButton::clicked, this, &TDataReadWindow::ButDataManagementClick);
    connect(ButCheckAllSs, &QPushButton::clicked, this, &TDataReadWindow::ButCheckAllSsClick);
    connect(ChkBoxZMLDataformat, &QCheckBox::clicked, this, &TDataReadWindow::ChkBoxZMLDataformatClick);
    // Every check or uncheck of a sensor refreshes the connection timer and re-decides whether
    // Read is enabled.
    connect(CheckListBoxSensors, &QListWidget::itemChanged, this, [this] {
        if (KomObj)
            Kom().RefreshModemVerbindungsTimer(-1);
        UpdateReadButton();
    });

    SetTexts();
    // The all-INFO choice is offered only in service mode.
    ChkBoxAllINFO->setVisible(ServiceMode);
    if (KomObj && Kom().ModemVerbindungAktiv)
        Kom().RefreshModemVerbindungsTimer(-1);
    // Starts false; ButDataManagementClick is the only place here that sets it.
    OpenDataManagementAfterRead = false;
}

// The Read caption is set explicitly for language offsets 0 and 10000; other offsets keep the
// translated text. The title names the link: the IP address, "USB", or the first phone number of a
// modem link.
void TDataReadWindow::SetTexts()
{
    LangTranslateForm(this);
    QString caption = LangText(5015);
    ButEndeBreak->setText(LangText(69));
    if (LanguageOffset == 0)
        ButRead->setText(QStringLiteral("Auslesen"));
    else if (LanguageOffset == 10000)
        ButRead->setText(QStringLiteral("Download data"));
    // The suffix is appended to the text the translation just gave the box.
    ChkBoxAllINFO->setText(ChkBoxAllINFO->text() + QStringLiteral(" INFO (F0012X)"));
    if (KomObj) {
        if (Kom().KomTypIPConnect)
            caption += QStringLiteral("  (") + QString::fromLatin1(Kom().PCIPAdrAktiv) + u')';
        else if (Kom().KomTypUSBConnect)
            caption += QStringLiteral("  (USB)");
        else if (Kom().KomTypModemxxx && !PCRufNr.isEmpty())
            caption += QStringLiteral("  (") + QString::fromLatin1(PCRufNr.front()) + u')';
    }
    setWindowTitle(caption);
    // The buttons' captions are longer in some languages than the designed
    // width leaves them.
    ensurePolished();
    // Grows to the layout's hint when translated captions need more room, but never below 360×500.
    setMinimumSize(QSize(360, 500).expandedTo(minimumSizeHint()));
}

// The dialog never opens when the device information could not be read; the caller gets Rejected.
int TDataReadWindow::exec()
{
    if (!FormShow())
        return Rejected;
    return TFrmKomDataRead::exec();
}

// The last chosen period is restored when both ends are set; otherwise the proposal runs from
// midnight seven days ago to 23:59:59 today. The device query then runs with every control locked,
// Cancel included, and an exception counts as failure.
bool TDataReadWindow::FormShow()
{
    if (DataReadPeriodStart > 0 && DataReadPeriodEnd > 0) {
        DatePickerStart->setDate(ToQDate(DataReadPeriodStart));
        TimePickerStart->setTime(ToQTime(DataReadPeriodStart));
        DatePickerEnd->setDate(ToQDate(DataReadPeriodEnd));
        TimePickerEnd->setTime(ToQTime(DataReadPeriodEnd));
    } else {
        const QDate today = QDate::currentDate();
        DatePickerEnd->setDate(today);
        TimePickerEnd->setTime(ToQTime(DayEnd));
        DatePickerStart->setDate(today.addDays(-7));
        TimePickerStart->setTime(QTime(0, 0));
    }
    Lock(false);
    bool ok = false;
    try {
        ok = KomObj && ReadDeviceInfo();
    } catch (const std::exception&) {
        ok = false;
    }
    Unlock();
    UpdateReadButton();
    ChkBoxZMLTransmitInfoData->setChecked(ZMLKomTransmitINFO);
    ChkBoxZMLDataformat->setEnabled(false);
    // Only KX1k loggers may use the ZAV-ML format. Over IP it is forced on and cannot be changed;
    // other links start from the saved choice. Any other logger is left on the block protocol with
    // the box disabled.
    if (IsMyKX1k) {
        if (Kom().KomTypIPConnect) {
            ChkBoxZMLDataformat->setChecked(true);
        } else {
            ChkBoxZMLDataformat->setChecked(ZMLKomDataFormat);
            ChkBoxZMLDataformat->setEnabled(true);
        }
    } else {
        ChkBoxZMLDataformat->setChecked(false);
    }
    // Re-applies the format's effect on the time pickers and the INFO box.
    ChkBoxZMLDataformatClick();
    if (!ok) {
        // deviceQueryFailed_ is set only where the IP device query has already shown its own
        // error, so the generic message is skipped then.
        if (!deviceQueryFailed_)
            MessageDlgLang(QStringLiteral("No device info available - Cancel!"), mtError, mbCancel, 0);
        return false;
    }
    const QByteArray model = Kom().LoggerNameByMsTyp();
    if (!model.isEmpty())
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + QString::fromLatin1(model));
    (ButRead->isEnabled() ? ButRead : ButEndeBreak)->setFocus();
    return true;
}

// Times are only enabled for ZAV-ML; the block-protocol road gets just the picker dates through
// KomPar. They stay disabled while reading_ is set.
void TDataReadWindow::ChkBoxZMLDataformatClick()
{
    const bool zml = ChkBoxZMLDataformat->isChecked();
    ChkBoxZMLTransmitInfoData->setVisible(zml);
    TimePickerStart->setEnabled(zml && !reading_);
    TimePickerEnd->setEnabled(zml && !reading_);
}

// A LastReadIni that is set takes precedence over the main window's ini file; null when neither is
// there.
TIniFile* TDataReadWindow::Ini() const
{
    if (LastReadIni)
        return LastReadIni;
    return FrmLP ? FrmLP->BrixIniFile.get() : nullptr;
}

double TDataReadWindow::LastReadDate() const
{
    TIniFile* ini = Ini();
    return ini ? ::LastReadDate(*ini, MsNr) : InvalidDateTime;
}

// The picker's day value plus its time fraction, e.g. a day D at 06:00:00 gives D + 0.25.
double TDataReadWindow::PickerValue(bool start) const
{
    return start ? FromQDate(DatePickerStart->date()) + TimeOfDay(TimePickerStart->time())
                 : FromQDate(DatePickerEnd->date()) + TimeOfDay(TimePickerEnd->time());
}

// With keepTime, a last read before the start date changes nothing. Otherwise start takes the
// last-read day, with its time only when that day is also the end date, else midnight. Without
// keepTime the start date only ever moves later, never earlier.
void TDataReadWindow::ApplyLastRead(bool keepTime)
{
    const double last = LastReadDate();
    if (last == InvalidDateTime)
        return;
    const QDate day = ToQDate(last);
    if (keepTime) {
        if (day < DatePickerStart->date())
            return;
        TimePickerStart->setTime(day == DatePickerEnd->date() ? ToQTime(last) : QTime(0, 0));
        DatePickerStart->setDate(day);
    } else if (day > DatePickerStart->date()) {
        DatePickerStart->setDate(day);
    }
}

// Resets the list, bar, labels, station number and logger flags before asking. MsTypNr stays 25
// unless the link is IP or the DEVICE answer starts "027" or "028"; "RA500" in the answer marks
// the sub-type. Status panels are cleared before and after.
bool TDataReadWindow::ReadDeviceInfo()
{
    TKomObj& kom = Kom();
    if (!kom.VerbindungIsOpen) {
        ShowStatusLine(QStringLiteral("!!! No more connection !!!"));
        QApplication::beep();
        return false;
    }
    CheckListBoxSensors->clear();
    ProgBarDaten->setValue(0);
    LblStartDate->clear();
    LblEndDate->clear();
    kom.WakeupKorvoatCTS();
    kom.RefreshModemVerbindungsTimer(-1);
    kom.OP1AbbruchFlag = false;
    kom.WriteStatusBarText({}, 1);
    kom.WriteStatusBarText({}, 2);
    MsNr.clear();
    IsMyZelvane = IsMyKX1k = IsMyKX0k5 = false;
    kom.KomPar.MsTypNr = 25;
    kom.KomPar.MsTypNrSub = 0;
    bool ok = false;
    if (kom.KomTypIPConnect) {
        IsMyKX1k = true;
        kom.KomPar.MsTypNr = 28;
        QByteArray answer;
        // The cldevice page must answer before station data is read; its failure marks
        // deviceQueryFailed_ so FormShow adds no second message.
        if (!kom.HTTPPortGet("terminal.html?command=cldevice", answer, 10)) {
            MessageDlgLang(QStringLiteral("Error! Response: ") + QString::fromLatin1(answer), mtError, mbOK,
                           0);
            deviceQueryFailed_ = true;
            return false;
        }
        ok = ReadDeviceInfoIP();
    } else {
        // A failed DEVICE command is reported, but the block-protocol query below still runs with
        // type 25.
        if (!kom.BrixCommand("DEVICE", -1, -1, true, true, {}, 0)) {
            MessageDlgLang(LangText(6401) + QStringLiteral("\r\nError! Response: ") +
                               QString::fromLatin1(kom.BrixCommandErg),
                           mtError, mbOK, 0);
        } else if (kom.BrixCommandErg.startsWith("027")) {
            IsMyZelvane = true;
            kom.KomPar.MsTypNr = 27;
        } else if (kom.BrixCommandErg.startsWith("028")) {
            IsMyKX1k = true;
            kom.KomPar.MsTypNr = 28;
            if (kom.BrixCommandErg.contains("RA500")) {
                IsMyKX0k5 = true;
                kom.KomPar.MsTypNrSub = 1;
            }
        }
        ok = ReadDeviceInfoOP1();
    }
    kom.WriteStatusBarText({}, 1);
    kom.WriteStatusBarText({}, 2);
    kom.RefreshModemVerbindungsTimer(-1);
    return ok;
}

// The station number comes from the stationId attribute and is required; channels fill the list as
// "id / name [unit]", whose first 4 characters ButReadClick takes as the sensor id. The database
// range then sets the pickers and labels.
bool TDataReadWindow::ReadDeviceInfoIP()
{
    TKomObj& kom = Kom();
    QByteArray answer;
    if (!kom.HTTPPortGet("lastvalues.xml", answer, 30))
        return false;
    QByteArray content;
    TAnsiStringList attrs;
    XMLGetTag("StationData", answer, false, content, &attrs);
    const QByteArray id = attrs.Values("stationId");
    if (id.isEmpty())
        return false;
    // The number names files and an ini section: only name characters.
    MsNr = SanitizeStationID(id, 10);
    kom.KomPar.MsNrGelesen = MsNr;
    MsName = attrs.Values("name");
    GrpBoxDataRead->setTitle(QString::fromLatin1(" " + MsNr + " / " + MsName + " "));
    QByteArray channels = answer;
    // Each pass takes the next ChannelData tag from the copy; a pass that finds neither attributes
    // nor content ends the loop.
    for (;;) {
        QByteArray channel;
        TAnsiStringList a;
        XMLExtractTag("ChannelData", channels, false, channel, &a);
        if (a.Count() == 0 && channel.isEmpty())
            break;
        const QByteArray cid = SanitizeStationID(a.Values("channelId"), 4);
        // Channel 0000 is left out of the list.
        if (cid == "0000")
            continue;
        QByteArray line = cid + " / " + a.Values("name");
        const QByteArray unit = DecodeReferences(a.Values("unit"));
        if (!unit.isEmpty())
            line += " [" + unit + "]";
        auto* item = new QListWidgetItem(QString::fromLatin1(line), CheckListBoxSensors);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    if (!kom.HTTPPortGet("terminal.html?command=clgetdbrange", answer, 10))
        return false;
    // Times start at whole days; the range below overrides them only where it gives a valid time.
    TimePickerStart->setTime(QTime(0, 0));
    TimePickerEnd->setTime(ToQTime(DayEnd));
    // Fixed offsets after each key: "DB Start:" plus a blank is 10 characters, so the 8-character
    // date starts at +10 and the time after one more blank at +19; "DB End:" gives +8 and +17. A
    // missing key or a too-short answer gives an empty field, and put then leaves that picker as
    // it is.
    auto field = [&answer](const char* key, int offset) -> QByteArray {
        const qsizetype at = answer.indexOf(key);
        if (at < 0 || at + offset + 8 > answer.size())
            return {};
        return answer.mid(at + offset, 8);
    };
    const QByteArray startDate = field("DB Start:", 10), startTime = field("DB Start:", 19);
    const QByteArray endDate = field("DB End:", 8), endTime = field("DB End:", 17);
    auto put = [](const QByteArray& date, const QByteArray& time, QDateEdit* datePicker,
                  QTimeEdit* timePicker) {
        const double d = date.isEmpty() ? InvalidDateTime : DateStrToDate(date);
        if (d != InvalidDateTime)
            datePicker->setDate(ToQDate(d));
        if (!time.isEmpty() && IsValidTimeStr(time))
            timePicker->setTime(ToQTime(TimeStrToSec(time) / 86400.0));
    };
    put(startDate, startTime, DatePickerStart, TimePickerStart);
    put(endDate, endTime, DatePickerEnd, TimePickerEnd);
    LblStartDate->setText(QString::fromLatin1(startDate));
    LblEndDate->setText(QString::fromLatin1(endDate + " " + endTime));
    // Runs after the range so a later last read can move the start forward.
    ApplyLastRead(true);
    // Only a 10-character station number counts as success and updates the phone book.
    if (MsNr.size() != 10)
        return false;
    PhoneBookUpdateAfterConnect(MsNr, MsName, true, {}, kom.KomTypIPConHTTPS);
    return true;
}

// Opens the protocol and greets the logger, with IrDA using "S" and its own timing; the answer
// must start with "*". F0000 then gives the sensor list in 4-character ids, the station number and
// the K25/K26 dates.
bool TDataReadWindow::ReadDeviceInfoOP1()
{
    TKomObj& kom = Kom();
    kom.ProtokollIsOpen = true;
    kom.OP1AbbruchFlag = false;
    const bool irda = kom.KomTypIrDAxxx;
    const QByteArray hello =
        kom.OP1Kommando(irda ? "S" : "S0001", "*", {}, irda ? 10 : -1, irda ? 800 : 0, nullptr);
    bool ok = false;
    if (hello.startsWith('*')) {
        kom.OP1Kommando("F0000", "K23", {}, -1, 0, nullptr);
        kom.OP1AbbruchFlag = false;
        kom.OP1Kommando("A", "*", {}, 2, 0, nullptr);
        const QByteArray f0000 = kom.KomPar.OP1.F0000Str;
        if (!f0000.isEmpty()) {
            QByteArray list;
            kom.OP1SetSsList(f0000, list);
            for (qsizetype i = 0; i + 4 <= list.size(); i += 4) {
                auto* item = new QListWidgetItem(QString::fromLatin1(list.mid(i, 4)), CheckListBoxSensors);
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Unchecked);
            }
            const QByteArray nr = kom.OP1GetMsNr(f0000);
            MsNr = nr.isEmpty() ? QByteArray() : SanitizeStationID(nr, 10);
            kom.KomPar.MsNrGelesen = MsNr;
            GrpBoxDataRead->setTitle(QString::fromLatin1(" " + MsNr + " "));
            TimePickerStart->setTime(QTime(0, 0));
            TimePickerEnd->setTime(ToQTime(DayEnd));
            // The 8 characters that start 4 after the key; a key closer than 12 characters to the
            // end gives nothing.
            auto item = [&f0000](const char* key) -> QByteArray {
                const qsizetype at = f0000.indexOf(key);
                return at < 0 || at + 12 > f0000.size() ? QByteArray() : f0000.mid(at + 4, 8);
            };
            const QByteArray start = item("K25");
            const double startDay = start.isEmpty() ? InvalidDateTime : DateStrToDate(start);
            // The end date is applied only when the start date was valid.
            if (startDay != InvalidDateTime) {
                DatePickerStart->setDate(ToQDate(startDay));
                LblStartDate->setText(QString::fromLatin1(start));
                const QByteArray end = item("K26");
                const double endDay = end.isEmpty() ? InvalidDateTime : DateStrToDate(end);
                if (endDay != InvalidDateTime) {
                    DatePickerEnd->setDate(ToQDate(endDay));
                    LblEndDate->setText(QString::fromLatin1(end));
                }
            }
            ApplyLastRead(false);
        }
        // The name defaults to the number; a stored name is added to the group title.
        MsName = MsNr;
        if (MsNr.size() == 10) {
            const QByteArray name = StoredStationName(MsNr);
            if (!name.isEmpty()) {
                MsName = name;
                GrpBoxDataRead->setTitle(GrpBoxDataRead->title() +
                                         QString::fromLatin1("  ( " + name + " ) "));
            }
            ok = true;
            if (kom.KomTypModemxxx)
                PhoneBookUpdateAfterConnect(MsNr, MsName, false, {}, false);
        }
        // Checking the first sensor fires itemChanged, so Read becomes enabled.
        if (CheckListBoxSensors->count() > 0)
            CheckListBoxSensors->item(0)->setCheckState(Qt::Checked);
    }
    return ok;
}

// Read is enabled only with at least one checked sensor and no read running.
void TDataReadWindow::UpdateReadButton()
{
    bool any = false;
    for (int i = 0; i < CheckListBoxSensors->count(); ++i)
        any = any || CheckListBoxSensors->item(i)->checkState() == Qt::Checked;
    ButRead->setEnabled(any && !reading_);
}

void TDataReadWindow::ButCheckAllSsClick()
{
    if (KomObj)
        Kom().RefreshModemVerbindungsTimer(-1);
    // All checked toggles to all unchecked, anything else to all checked; an empty list does
    // nothing.
    bool all = CheckListBoxSensors->count() > 0;
    for (int i = 0; i < CheckListBoxSensors->count(); ++i)
        all = all && CheckListBoxSensors->item(i)->checkState() == Qt::Checked;
    for (int i = 0; i < CheckListBoxSensors->count(); ++i)
        CheckListBoxSensors->item(i)->setCheckState(all ? Qt::Unchecked : Qt::Checked);
    UpdateReadButton();
}

void TDataReadWindow::ButDataManagementClick()
{
    OpenDataManagementAfterRead = true;
    close();
}

// While reading, this is Cancel: it only raises OP1AbbruchFlag on the communication object, and
// the running read goes on until the exchange notices it.
void TDataReadWindow::ButEndeBreakClick()
{
    if (!reading_) {
        close();
        return;
    }
    Kom().RefreshModemVerbindungsTimer(-1);
    Kom().OP1AbbruchFlag = true;
}

// The two ZAV-ML boxes' own enabled states are kept so Unlock can restore them exactly. Without
// withCancel the close button is disabled too, as during the device query.
void TDataReadWindow::Lock(bool withCancel)
{
    reading_ = true;
    chkZMLEnabled_ = ChkBoxZMLDataformat->isEnabled();
    chkInfoEnabled_ = ChkBoxZMLTransmitInfoData->isEnabled();
    for (QWidget* w :
         std::initializer_list<QWidget*>{GrpBoxDataRead, ButRead, ButDataManagement, ButCheckAllSs})
        w->setEnabled(false);
    ButEndeBreak->setEnabled(withCancel);
    ButEndeBreak->setText(LangText(withCancel ? 90 : 69));
}

// Read is left to UpdateReadButton, and the format handler re-enables the time pickers now that
// reading_ is false.
void TDataReadWindow::Unlock()
{
    reading_ = false;
    for (QWidget* w : std::initializer_list<QWidget*>{GrpBoxDataRead, ButDataManagement, ButCheckAllSs})
        w->setEnabled(true);
    ChkBoxZMLDataformat->setEnabled(chkZMLEnabled_);
    ChkBoxZMLTransmitInfoData->setEnabled(chkInfoEnabled_);
    ButEndeBreak->setEnabled(true);
    ButEndeBreak->setText(LangText(69));
    ChkBoxZMLDataformatClick();
    UpdateReadButton();
}

// A zero-width space after each separator lets the word-wrapped label break long requests, e.g.
// "a/b" becomes "a/" + U+200B + "b"; the tooltip keeps the text unchanged.
void TDataReadWindow::ShowStatusLine(const QString& text)
{
    // A request or path has no blanks: it may break after its separators.
    static const QRegularExpression separators(QStringLiteral("([/&?=_])"));
    QString shown = text;
    shown.replace(separators, QStringLiteral("\\1") + QChar(0x200B));
    LblStatusLine->setText(shown);
    LblStatusLine->setToolTip(text);
}

void TDataReadWindow::ButReadClick()
{
    TKomObj& kom = Kom();
    // After a lost line the logger may be back: this attempt opens the line anew.
    if (!kom.ReopenLostLink())
        return;
    kom.WakeupKorvoatCTS();
    kom.RefreshModemVerbindungsTimer(-1);
    kom.OP1AbbruchFlag = false;
    // Reset so a value left from an earlier read is never stored as LastRead.
    EndDatumGelesen = InvalidDateTime;
    Lock(true);
    kom.KomPar.AlleDaten = false;
    kom.KomPar.StartDatum = FromQDate(DatePickerStart->date());
    kom.KomPar.EndDatum = FromQDate(DatePickerEnd->date());
    QByteArrayList sensors;
    QByteArray doList;
    for (int i = 0; i < CheckListBoxSensors->count(); ++i) {
        QListWidgetItem* item = CheckListBoxSensors->item(i);
        if (item->checkState() != Qt::Checked)
            continue;
        // The id is the item's first 4 characters, trimmed and left-padded with "0": "0012 / Temp"
        // gives "0012", "12" gives "0012".
        const QByteArray s = item->text().toLatin1().left(4).trimmed().rightJustified(4, '0');
        sensors.append(s);
        doList += s;
    }
    // The ids concatenated, e.g. "00120013" for two sensors.
    kom.KomPar.SSDoList = doList;
    kom.AllesINFO = ChkBoxAllINFO->isChecked();
    ZMLKomDataFormat = ChkBoxZMLDataformat->isChecked();
    ZMLKomTransmitINFO = ChkBoxZMLTransmitInfoData->isChecked();
    // The full date-time period is kept as the next proposal FormShow restores.
    const double from = PickerValue(true), to = PickerValue(false);
    DataReadPeriodStart = from;
    DataReadPeriodEnd = to;

    TDataReadExchange read(kom);
    read.WaitDivisor = WaitDivisor;
    read.Progress = [this](int p) { ProgBarDaten->setValue(p); };
    read.Status = [&kom](const QByteArray& text, int panel) { kom.WriteStatusBarText(text, panel); };
    read.WindowStatus = [this](const QByteArray& text) { ShowStatusLine(QString::fromLatin1(text)); };
    read.Select = [this](const QByteArray& entry) {
        CheckListBoxSensors->setCurrentItem(nullptr);
        for (int i = 0; i < CheckListBoxSensors->count(); ++i)
            if (!entry.isEmpty() && CheckListBoxSensors->item(i)->text().toLatin1().startsWith(entry))
                CheckListBoxSensors->setCurrentRow(i);
    };
    bool clean = false;
    if (!ChkBoxZMLDataformat->isChecked()) {
        double first = 0, last = 0;
        clean = read.ReadDataOP1(MsNr, sensors, EndDatumGelesen, first, last) && !read.Aborted;
    } else {
        // INFO is appended after the sensors only when it was asked for and a sensor is checked.
        if (ChkBoxZMLTransmitInfoData->isChecked() && !sensors.isEmpty())
            sensors.append("INFO");
        const QString caption = LangText(5015);
        clean =
            read.ReadDataZML(MsNr, sensors, from, to, EndDatumGelesen, caption).isEmpty() && !read.Aborted;
    }
    Unlock();
    ShowStatusLine({});
    kom.WriteStatusBarText({}, 1);
    kom.WriteStatusBarText({}, 2);
    // Only a read without error or abort moves LastRead: the next proposal
    // never skips data not read.
    if (clean && EndDatumGelesen > 0) {
        if (TIniFile* ini = Ini())
            StoreLastRead(*ini, MsNr, EndDatumGelesen);
        // The blockers keep OrderPeriod from firing, so the end date is corrected by hand. Start
        // goes to midnight of the day the read ended, so that day is read again next time.
        const QSignalBlocker b1(DatePickerStart), b2(DatePickerEnd), b3(TimePickerStart);
        DatePickerStart->setDate(ToQDate(EndDatumGelesen));
        TimePickerStart->setTime(QTime(0, 0));
        if (DatePickerEnd->date() < DatePickerStart->date())
            DatePickerEnd->setDate(DatePickerStart->date());
    }
}
