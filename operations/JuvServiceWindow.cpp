/*
 * A service dialog for a satellite transmitter on the logger's serial link. The status page
 * queries identity, clock, version and a status block and spreads them over named value labels;
 * two buttons reset the transmitter or run its self-test. The antenna page recomputes azimuth and
 * elevation on every input change, and a test page toggled by Ctrl+Alt+O checks the transmitter
 * and sends a test transmission. Every exchange goes through TransmitterCommand, which frames the
 * command, polls KomObj while pumping events and checks the answer. DisableButtons and
 * EnableButtons bracket each run by setting busy_, which the click handlers, reject and the
 * destructor consult, and Failed ends a run with a message.
 */
#include "operations/JuvServiceWindow.h"

#include "comm/KomObj.h"
#include "common/FileUtils.h"
#include "common/MessageDlg.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "operations/JuvProtocol.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

// Divides the one-second steps of the self-test wait; values below 1 count as 1.
int JuvTimeDivisor = 1;

namespace {

// The names key values_, and each caption is the name without its first three characters
// ("LblTemp" shows "Temp"). The 30 entries fill two column pairs of 15 rows.
const char* const StatusValueNames[] = {
    "LblTransmitterID", "LblDateTime",          "LblVersion",       "LblBattVolt",
    "LblTemp",          "LblBattVoltBefore",    "LblTempBefore",    "LblBattVoltDuring",
    "LblGPSLatitude",   "LblGPSLongitude",      "LblGPSAltitude",   "LblGPSDateTime",
    "LblGPSMissed",     "LblGPSMissedDateTime", "LblGPSHealth",     "LblGPSAntenna",
    "LblFailsafe",      "LblTransmitDuration",  "LblVSWR",          "LblCtrlFlags",
    "LblLastStartTime", "LblLastChannel",       "LblLastTypeCode",  "LblLastDataLength",
    "LblGoesFlags",     "LblLastResult",        "LblTransmitState", "LblSelfTestGPS",
    "LblSelfTestType",  "LblSelfTestErrors"};
// These labels stay hidden until a self-test is run.
const char* const SelfTestNames[] = {"LblSelfTestGPS", "LblSelfTestType", "LblSelfTestErrors"};

// Positions in degrees for combo items 1 to 4; item 0 is the empty entry for a hand-entered
// position.
const double SatellitePositions[] = {0, -75, -135, 57};

QPushButton* MakeButton(QWidget* parent, const char* name, const char* text)
{
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

QSpinBox* MakeSpin(QWidget* parent, const char* name, int low, int high, int value)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(low, high);
    s->setValue(value);
    return s;
}

QComboBox* MakeCombo(QWidget* parent, const char* name, const QStringList& items)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->addItems(items);
    return c;
}

QString Hex(quint32 value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

// "0.0##" in the user's number format.
QString Decimals3(double v)
{
    QByteArray t = QByteArray::number(v, 'f', 3);
    while (t.endsWith('0') && t.indexOf('.') < t.size() - 2)
        t.chop(1);
    return QString::fromLatin1(t.replace('.', DecimalSeparator));
}

QString OneDecimal(double v)
{
    return QString::fromLatin1(QByteArray::number(v, 'f', 1).replace('.', DecimalSeparator)) + u'°';
}

// The byte range is inclusive, so Chars(a, 10, 13) takes four bytes; a range past the end gives a
// shorter or empty text.
QString Chars(const QByteArray& a, int from, int to)
{
    return QString::fromLatin1(a.mid(from, to - from + 1));
}

// Starting from the parent's palette means a label set back to not red takes the parent's colour
// again.
void SetRed(QLabel* label, bool red)
{
    QPalette p = label->parentWidget()->palette();
    if (red)
        p.setColor(QPalette::WindowText, Qt::red);
    label->setPalette(p);
}

} // namespace

TJuvServiceWindow::TJuvServiceWindow(QWidget* owner) : TFrmKomJuv1200(owner)
{
    setWindowTitle(QStringLiteral("ZAV Juv (Astrevo) Operation"));
    Pages = new QTabWidget(this);
    Pages->setObjectName("Pages");

    TabSheetStatus = new QWidget;
    TabSheetStatus->setObjectName("TabSheetStatus");
    auto* status = new QGridLayout(TabSheetStatus);
    int row = 0;
    for (const char* name : StatusValueNames) {
        auto* caption = new QLabel(QString::fromLatin1(name + 3), TabSheetStatus);
        auto* value = new QLabel(QStringLiteral("-"), TabSheetStatus);
        value->setObjectName(QString::fromLatin1(name));
        value->setTextFormat(Qt::PlainText);
        values_.insert(name, value);
        // Entries 0 to 14 go into columns 0 and 1 and entries 15 to 29 into columns 2 and 3; the
        // button row below them is row 15.
        status->addWidget(caption, row % 15, (row / 15) * 2);
        status->addWidget(value, row % 15, (row / 15) * 2 + 1);
        ++row;
    }
    // Only the value label is hidden; FillStatus still writes it.
    values_["LblGPSAntenna"]->setVisible(false);
    for (const char* name : SelfTestNames)
        values_[name]->setVisible(false);
    ButStatusRefresh = MakeButton(TabSheetStatus, "ButStatusRefresh", "Status Transmitter");
    ButReset = MakeButton(TabSheetStatus, "ButReset", "Reset Transmitter");
    ButResetSelfTest = MakeButton(TabSheetStatus, "ButResetSelfTest", "Reset and Self-Test Transmitter");
    ButGPStoAntenna = MakeButton(TabSheetStatus, "ButGPStoAntenna", "GPS => Antenna Alignment");
    // Enabled only once a status run has read a GPS position in the expected format.
    ButGPStoAntenna->setEnabled(false);
    auto* statusButtons = new QHBoxLayout;
    for (QPushButton* b : {ButStatusRefresh, ButReset, ButResetSelfTest, ButGPStoAntenna})
        statusButtons->addWidget(b);
    status->addLayout(statusButtons, 15, 0, 1, 4);

    TabSheetAntenna = new QWidget;
    TabSheetAntenna->setObjectName("TabSheetAntenna");
    auto* antenna = new QGridLayout(TabSheetAntenna);
    CmbBoxSatellite = MakeCombo(
        TabSheetAntenna, "CmbBoxSatellite",
        {QString(), QStringLiteral("METEOSAT      ( 0° )"), QStringLiteral("GOES EAST     ( -75° )     "),
         QStringLiteral("GOES WEST    ( -135° )"), QStringLiteral("METEOSAT EAST  ( 57° )")});
    SpinEditSatPos = MakeSpin(TabSheetAntenna, "SpinEditSatPos", -179, 180, 0);
    // The defaults are 24° south and 47° west, since index 1 of each side combo is South and West.
    SpinEditLatitude = MakeSpin(TabSheetAntenna, "SpinEditLatitude", 0, 90, 24);
    CmbBoxLatitude =
        MakeCombo(TabSheetAntenna, "CmbBoxLatitude", {QStringLiteral("North"), QStringLiteral("South")});
    CmbBoxLatitude->setCurrentIndex(1);
    SpinEditLongitude = MakeSpin(TabSheetAntenna, "SpinEditLongitude", 0, 180, 47);
    CmbBoxLongitude =
        MakeCombo(TabSheetAntenna, "CmbBoxLongitude", {QStringLiteral("East"), QStringLiteral("West")});
    CmbBoxLongitude->setCurrentIndex(1);
    // The altitude is entered in metres and passed on in kilometres.
    SpinEditAltitude = MakeSpin(TabSheetAntenna, "SpinEditAltitude", 0, 8000, 0);
    SpinEditVariance = MakeSpin(TabSheetAntenna, "SpinEditVariance", 0, 45, 0);
    CmbBoxVariance =
        MakeCombo(TabSheetAntenna, "CmbBoxVariance", {QStringLiteral("East"), QStringLiteral("West")});
    LblAntennaAzimuth_ = new QLabel(QStringLiteral("Antenna Azimuth"), TabSheetAntenna);
    LblAntennaAzimuth_->setObjectName("LblAntennaAzimuth_");
    LblAntennaElevation_ = new QLabel(QStringLiteral("Antenna Elevation"), TabSheetAntenna);
    LblAntennaElevation_->setObjectName("LblAntennaElevation_");
    LblAntennaAzimuth = new QLabel(QStringLiteral("---"), TabSheetAntenna);
    LblAntennaAzimuth->setObjectName("LblAntennaAzimuth");
    LblAntennaElevation = new QLabel(QStringLiteral("---"), TabSheetAntenna);
    LblAntennaElevation->setObjectName("LblAntennaElevation");
    antenna->addWidget(new QLabel(QStringLiteral("Satellite"), TabSheetAntenna), 0, 0);
    antenna->addWidget(CmbBoxSatellite, 0, 1);
    antenna->addWidget(SpinEditSatPos, 0, 2);
    antenna->addWidget(new QLabel(QStringLiteral("Latitude"), TabSheetAntenna), 1, 0);
    antenna->addWidget(SpinEditLatitude, 1, 1);
    antenna->addWidget(CmbBoxLatitude, 1, 2);
    antenna->addWidget(new QLabel(QStringLiteral("Longitude"), TabSheetAntenna), 2, 0);
    antenna->addWidget(SpinEditLongitude, 2, 1);
    antenna->addWidget(CmbBoxLongitude, 2, 2);
    antenna->addWidget(SpinEditAltitude, 3, 1);
    antenna->addWidget(SpinEditVariance, 4, 1);
    antenna->addWidget(CmbBoxVariance, 4, 2);
    antenna->addWidget(LblAntennaAzimuth_, 5, 0);
    antenna->addWidget(LblAntennaAzimuth, 5, 1);
    antenna->addWidget(LblAntennaElevation_, 6, 0);
    antenna->addWidget(LblAntennaElevation, 6, 1);
    // The altitude and the magnetic variance are service inputs.
    for (QWidget* w : std::initializer_list<QWidget*>{SpinEditAltitude, SpinEditVariance, CmbBoxVariance})
        w->setVisible(false);

    TabSheetTestTransmission = new QWidget;
    TabSheetTestTransmission->setObjectName("TabSheetTestTransmission");
    auto* test = new QGridLayout(TabSheetTestTransmission);
    CmbBoxTestSatellite = MakeCombo(TabSheetTestTransmission, "CmbBoxTestSatellite",
                                    {QStringLiteral("GOES 100bps"), QStringLiteral("GOES 300bps"),
                                     QStringLiteral("GOES 1200bps"), QStringLiteral("METEOSAT 100bps")});
    MaskEditTestMessageID = new QLineEdit(QStringLiteral("00000000"), TabSheetTestTransmission);
    MaskEditTestMessageID->setObjectName("MaskEditTestMessageID");
    MaskEditTestMessageID->setMaxLength(8);
    // The maximum is reset for the chosen satellite by CmbBoxTestSatelliteChange.
    SpinEditTestChannel = MakeSpin(TabSheetTestTransmission, "SpinEditTestChannel", 1, 266, 1);
    CmbBoxTestText = MakeCombo(TabSheetTestTransmission, "CmbBoxTestText",
                               {QStringLiteral("THIS IS A TEST TRANSMISSION BY ZAV JUV (ASTREVO)")});
    CmbBoxTestText->setEditable(true);
    CmbBoxTestText->lineEdit()->setMaxLength(999);
    ButTestCheckforTransmitterOK =
        MakeButton(TabSheetTestTransmission, "ButTestCheckforTransmitterOK", "Check Transmitter");
    ButTestSendTransmission =
        MakeButton(TabSheetTestTransmission, "ButTestSendTransmission", "Send Test Transmission");
    // Sending stays disabled until a check succeeds.
    ButTestSendTransmission->setEnabled(false);
    test->addWidget(new QLabel(QStringLiteral("Satellite"), TabSheetTestTransmission), 0, 0);
    test->addWidget(CmbBoxTestSatellite, 0, 1);
    test->addWidget(new QLabel(QStringLiteral("Platform ID"), TabSheetTestTransmission), 1, 0);
    test->addWidget(MaskEditTestMessageID, 1, 1);
    test->addWidget(new QLabel(QStringLiteral("Channel"), TabSheetTestTransmission), 2, 0);
    test->addWidget(SpinEditTestChannel, 2, 1);
    test->addWidget(CmbBoxTestText, 3, 0, 1, 2);
    test->addWidget(ButTestCheckforTransmitterOK, 4, 0);
    test->addWidget(ButTestSendTransmission, 4, 1);

    // The test page is not added here, so it has no parent until it is first toggled in.
    Pages->addTab(TabSheetStatus, QStringLiteral("Status / Reset / Self-Test"));
    Pages->addTab(TabSheetAntenna, QStringLiteral("Antenna Alignment"));

    ButEnde = MakeButton(this, "ButEnde", "Exit");
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName("StatusBar");
    StatusBar->setSizeGripEnabled(false);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(Pages);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(ButEnde);
    outer->addLayout(bottom);
    outer->addWidget(StatusBar);

    connect(ButStatusRefresh, &QPushButton::clicked, this, &TJuvServiceWindow::ButStatusRefreshClick);
    connect(ButReset, &QPushButton::clicked, this, &TJuvServiceWindow::ButResetClick);
    connect(ButResetSelfTest, &QPushButton::clicked, this, &TJuvServiceWindow::ButResetSelfTestClick);
    connect(ButGPStoAntenna, &QPushButton::clicked, this, &TJuvServiceWindow::ButGPStoAntennaClick);
    connect(ButEnde, &QPushButton::clicked, this, &QDialog::close);
    connect(CmbBoxSatellite, &QComboBox::currentIndexChanged, this,
            &TJuvServiceWindow::CmbBoxSatelliteChange);
    // Changing the position by hand selects the empty item; the blocker keeps
    // CmbBoxSatelliteChange from running, and that item would leave the position alone anyway.
    connect(SpinEditSatPos, &QSpinBox::valueChanged, this, [this] {
        const QSignalBlocker block(CmbBoxSatellite);
        CmbBoxSatellite->setCurrentIndex(0);
        CmbBoxAntennaInputChange();
    });
    for (QSpinBox* s : {SpinEditLatitude, SpinEditLongitude, SpinEditAltitude, SpinEditVariance})
        connect(s, &QSpinBox::valueChanged, this, &TJuvServiceWindow::CmbBoxAntennaInputChange);
    for (QComboBox* c : {CmbBoxLatitude, CmbBoxLongitude, CmbBoxVariance})
        connect(c, &QComboBox::currentIndexChanged, this, &TJuvServiceWindow::CmbBoxAntennaInputChange);
    connect(CmbBoxTestSatellite, &QComboBox::currentIndexChanged, this,
            &TJuvServiceWindow::CmbBoxTestSatelliteChange);
    connect(SpinEditTestChannel, &QSpinBox::editingFinished, this,
            &TJuvServiceWindow::CmbBoxTestSatelliteChange);
    connect(MaskEditTestMessageID, &QLineEdit::editingFinished, this,
            &TJuvServiceWindow::MaskEditTestMessageIDExit);
    connect(ButTestCheckforTransmitterOK, &QPushButton::clicked, this,
            &TJuvServiceWindow::ButTestCheckforTransmitterOKClick);
    connect(ButTestSendTransmission, &QPushButton::clicked, this,
            &TJuvServiceWindow::ButTestSendTransmissionClick);
    // Coming to the test page again disables sending, so a fresh check is needed.
    connect(Pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (Pages->widget(index) == TabSheetTestTransmission)
            ButTestSendTransmission->setEnabled(false);
    });

    // With busy_ still false, EnableButtons restores no cursor here.
    EnableButtons();
    ResetStatusLabels();
    CmbBoxAntennaInputChange();
    CmbBoxTestSatelliteChange();
    Pages->setCurrentWidget(TabSheetStatus);

    // The test texts come from a file in the program directory, found without regard to case.
    // Reading stops at the first empty line, and the built-in text is replaced only when at least
    // one line was read.
    const QString textFile = FindFileNoCase(ProgDir, QStringLiteral("ZAV JUV TEST TRANSMISSION TEXT.txt"));
    QFile file(textFile);
    if (!textFile.isEmpty() && file.open(QIODevice::ReadOnly)) {
        QStringList lines;
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().trimmed();
            if (line.isEmpty())
                break;
            lines.append(QString::fromLatin1(line));
        }
        if (!lines.isEmpty()) {
            CmbBoxTestText->clear();
            CmbBoxTestText->addItems(lines);
            CmbBoxTestText->setCurrentIndex(0);
        }
    }
}

TJuvServiceWindow::~TJuvServiceWindow()
{
    // The test page belongs to no parent until Ctrl+Alt+O first shows it.
    if (!TabSheetTestTransmission->parent())
        delete TabSheetTestTransmission;
    // A window destroyed during a run gives back the wait cursor that DisableButtons set.
    if (busy_)
        QApplication::restoreOverrideCursor();
}

QLabel* TJuvServiceWindow::Value(const char* name) const
{
    // Unknown names give nullptr.
    return values_.value(name);
}

void TJuvServiceWindow::UpdateGUI()
{
    // The title shows the link path, and a direct RS232 link also gets a wiring hint.
    setWindowTitle(
        QStringLiteral("ZAV Juv (Astrevo) Operation") +
        (USBTransparent ? QStringLiteral("  (USB -> Korvo - RS232)") : QStringLiteral("  (RS232 direct)")));
    if (!USBTransparent)
        MessageDlgLang(
            QStringLiteral("ZAV JUV 1200  /  ZAV JUV 1200 Astrevo2:\r\n"
                           "Make sure that connector pin 4 (CTS) of RS232 transmitter has high signal\r\n"
                           "e.g. connect power  or  bridge Brixomat relais control at V3-4.\r\n"),
            mtInformation, mbOK, 0);
}

void TJuvServiceWindow::showEvent(QShowEvent* event)
{
    TFrmKomJuv1200::showEvent(event);
    // UpdateGUI runs on the first show only, so the hint does not reappear each time the window is
    // shown.
    if (!shownOnce_) {
        shownOnce_ = true;
        UpdateGUI();
    }
}

void TJuvServiceWindow::keyPressEvent(QKeyEvent* event)
{
    // Only exactly Ctrl+Alt+O toggles the page; with Shift added the key goes to the base class.
    if (event->key() == Qt::Key_O && event->modifiers() == (Qt::ControlModifier | Qt::AltModifier)) {
        ToggleTestPage();
        return;
    }
    TFrmKomJuv1200::keyPressEvent(event);
}

void TJuvServiceWindow::reject()
{
    // Not while an exchange runs: its answer would arrive at a closed window.
    if (!busy_)
        TFrmKomJuv1200::reject();
}

void TJuvServiceWindow::ToggleTestPage()
{
    const int index = Pages->indexOf(TabSheetTestTransmission);
    // removeTab only hides the page; it is neither deleted nor reparented, so it can be added
    // again.
    if (index >= 0)
        Pages->removeTab(index);
    else
        Pages->addTab(TabSheetTestTransmission, QStringLiteral("Test Transmission"));
}

void TJuvServiceWindow::DisableButtons()
{
    // Only these four buttons are locked; the other buttons' state is set by each handler.
    for (QPushButton* b : {ButStatusRefresh, ButReset, ButResetSelfTest, ButEnde})
        b->setEnabled(false);
    StatusBar->showMessage(QStringLiteral("Execute..."));
    // The override cursor is pushed only on the first call of a run, so a single restore in
    // EnableButtons balances it.
    if (!busy_)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    busy_ = true;
}

void TJuvServiceWindow::EnableButtons()
{
    for (QPushButton* b : {ButStatusRefresh, ButReset, ButResetSelfTest, ButEnde})
        b->setEnabled(true);
    StatusBar->clearMessage();
    if (busy_)
        QApplication::restoreOverrideCursor();
    busy_ = false;
}

QByteArray TJuvServiceWindow::TransmitterExchange(const QByteArray& frame, int waitMs, int tries)
{
    QByteArray answer;
    // Without an open, live link nothing is sent and the empty answer reads as "No response!".
    if (!KomObj || !KomObj->VerbindungIsOpen || KomObj->LinkLost())
        return answer;
    // Each try writes the frame, waits 200 ms, then polls in 200 ms steps for at most waitMs/200
    // rounds. Polling stops early once EOT appears among the last three bytes. With waitMs 1000 a
    // try lasts up to about 1.2 s.
    for (int t = 0; t < tries && !KomObj->LinkLost(); ++t) {
        KomObj->ComStrWritePreFlush(frame);
        answer.clear();
        platform::ProcessMessagesSleep(200);
        for (int round = 0; round < waitMs / 200 && !KomObj->LinkLost(); ++round) {
            platform::ProcessMessagesSleep(200);
            answer += KomObj->ComStrRead();
            if (answer.right(3).contains(JuvEOT))
                break;
        }
        // The sent frame and the answer are shown in hex, so the last exchange stays visible.
        StatusBar->showMessage(QString::fromLatin1(frame.toHex(' ').toUpper()) + QStringLiteral("  -  ") +
                               QString::fromLatin1(answer.toHex(' ').toUpper()));
        // Another try follows only when no EOT arrived at all.
        if (answer.contains(JuvEOT))
            break;
    }
    return answer;
}

QByteArray TJuvServiceWindow::TransmitterCommand(const QByteArray& command, int waitMs, int tries)
{
    ErrorText.clear();
    const QByteArray raw = TransmitterExchange(JuvFrame(command), waitMs, tries);
    // The first command byte is the type the answer must echo, so the command must not be empty.
    const quint8 type = quint8(command.at(0));
    const QByteArray answer = JuvCheckAnswer(raw, type, ErrorText);
    // An empty answer caused by a lost link ends without a message box of its own when
    // KomObj->ReportLinkLost() returns true.
    if (raw.isEmpty() && KomObj && KomObj->ReportLinkLost())
        return {};
    if (!ErrorText.isEmpty()) {
        MessageDlgLang(QStringLiteral("Error in command ") + Hex(type, 2) + QStringLiteral("h:") +
                           QString::fromLatin1(ErrorText),
                       mtError, mbOK, 0);
        return {};
    }
    return answer;
}

// Failed always returns false, so a handler can end with "return Failed(...)" or pass the result
// on.
bool TJuvServiceWindow::Failed(const char* text)
{
    // A lost line was said already; nothing more can be done here.
    if (KomObj && KomObj->LinkLost()) {
        EnableButtons();
        close();
        return false;
    }
    MessageDlgLang(QString::fromLatin1(text), mtError, mbCancel, 0);
    EnableButtons();
    return false;
}

void TJuvServiceWindow::ResetStatusLabels()
{
    for (auto it = values_.begin(); it != values_.end(); ++it) {
        it.value()->setText(QStringLiteral("-"));
        SetRed(it.value(), false);
    }
}

// The answer's byte 2 is the transmitter status, and 0 means ready. Ignored accepts any answer,
// and an answer shorter than 3 bytes is taken as ready. NotOk reports a plain failure, while Shown
// adds the status byte in hex.
bool TJuvServiceWindow::QueryOk(TQueryStatus status)
{
    const QByteArray a = TransmitterCommand(QByteArray(1, 0x18), 1000);
    if (a.isEmpty())
        return Failed("Query Command NOT successful!");
    if (status == TQueryStatus::Ignored || a.size() < 3 || a.at(2) == 0)
        return true;
    if (status == TQueryStatus::NotOk)
        return Failed("Transmitter status is not OK! ");
    MessageDlgLang(QStringLiteral("Query Command NOT successful! Status: ") + Hex(quint8(a.at(2)), 2) + u'h',
                   mtError, mbCancel, 0);
    EnableButtons();
    return false;
}

QByteArray TJuvServiceWindow::ReadTransmitterId()
{
    const QByteArray a = TransmitterCommand(QByteArray("\x10\x00", 2), 1000);
    if (a.isEmpty())
        return {};
    return a;
}

void TJuvServiceWindow::ButStatusRefreshClick()
{
    // The exchanges pump events: a second click waits for the first.
    if (busy_)
        return;
    // The labels are cleared first, so a run that stops early leaves "-" in every value it did not
    // reach.
    ResetStatusLabels();
    DisableButtons();
    ButGPStoAntenna->setEnabled(false);
    if (!QueryOk(TQueryStatus::Shown))
        return;
    QByteArray a = ReadTransmitterId();
    if (a.isEmpty()) {
        Failed("Transmitter ID Command NOT successful!");
        return;
    }
    // The ID is bytes 3 to 6, big-endian, as 8 hex digits.
    values_["LblTransmitterID"]->setText(Hex(JuvNumber(a, 3, 4), 8));

    a = TransmitterCommand(QByteArray(1, 0x14), 1000);
    if (a.isEmpty()) {
        Failed("Transmitter Time-of-Day Command NOT successful!");
        return;
    }
    // A status of 10 means the clock is not loaded; otherwise the time is read from byte 4.
    values_["LblDateTime"]->setText(
        a.size() > 2 && a.at(2) == 10 ? QStringLiteral("Clock not loaded yet (GPS)") : JuvDateTimeText(a, 4));

    a = TransmitterCommand(QByteArray(1, 0x1D), 1000);
    if (a.isEmpty()) {
        Failed("Version Information Command NOT successful!");
        return;
    }
    values_["LblVersion"]->setText(Chars(a, 10, 13) + QStringLiteral("  (Build ") + Chars(a, 35, 44) + u' ' +
                                   Chars(a, 19, 26) + u')');
    const QString model = Chars(a, 51, 60).trimmed();
    bool thirdGeneration = false;
    if (!model.isEmpty()) {
        QLabel* id = values_["LblTransmitterID"];
        id->setText(id->text() + QStringLiteral("       (") + model + u')');
        // A model name containing "EVO-3" (any case) switches on the extended decode in
        // FillStatus.
        thirdGeneration = model.toUpper().contains(QStringLiteral("EVO-3"));
    }

    a = TransmitterCommand(QByteArray("\x74\x00\x00\x00\x00\x5E", 6), 1000);
    // Fewer than 60 bytes, including an empty answer after an error, count as failure.
    if (a.size() < 60) {
        Failed("Status Command NOT successful!");
        return;
    }
    FillStatus(a, thirdGeneration);

    const QString lat = values_["LblGPSLatitude"]->text();
    const QString lon = values_["LblGPSLongitude"]->text();
    // The position is taken back from the label texts: "4807.12345   N" gives 48 + 7.12345/60 ≈
    // 48.119. Anything not ending in N or E is taken as south or west, and "01131.00000   E" gives
    // ≈ 11.517.
    if (lat.size() >= 10 && lon.size() >= 10 && lat.at(4) == u'.' && lon.at(5) == u'.') {
        GPSLatitude = lat.left(2).toInt() + StrToFloatTol(lat.mid(2, 8).toLatin1()) / 60;
        if (!lat.endsWith(u'N'))
            GPSLatitude = -GPSLatitude;
        GPSLongitude = lon.left(3).toInt() + StrToFloatTol(lon.mid(3, 7).toLatin1()) / 60;
        if (!lon.endsWith(u'E'))
            GPSLongitude = -GPSLongitude;
        ButGPStoAntenna->setEnabled(true);
    }
    EnableButtons();
}

void TJuvServiceWindow::FillStatus(const QByteArray& a, bool thirdGeneration)
{
    auto set = [this](const char* name, const QString& text) { values_[name]->setText(text); };
    // Bytes past the end read as 0, as JuvNumber's do, so a short answer gives zeros rather than a
    // crash.
    auto byte = [&a](int at) { return at < a.size() ? quint8(a.at(at)) : 0; };
    set("LblBattVolt", Decimals3(JuvNumber(a, 3, 2) / 1000.0));
    set("LblTemp", QString::number(byte(5)));
    set("LblBattVoltBefore", Decimals3(JuvNumber(a, 6, 2) / 1000.0));
    set("LblTempBefore", QString::number(byte(8)));
    set("LblBattVoltDuring", Decimals3(JuvNumber(a, 9, 2) / 1000.0));
    set("LblGPSLatitude", Chars(a, 11, 20) + QStringLiteral("   ") + Chars(a, 21, 21));
    set("LblGPSLongitude", Chars(a, 22, 31) + QStringLiteral("   ") + Chars(a, 33, 33));
    set("LblGPSAltitude", Chars(a, 34, 39));
    set("LblGPSDateTime", JuvDateTimeText(a, 40));
    set("LblGPSMissed", QString::number(byte(46)));
    set("LblGPSMissedDateTime", JuvDateTimeText(a, 47));
    static const QMap<int, const char*> health = {
        {0, "Have valid GPS position fix"},         {1, "No fix, no GPS satellites in view"},
        {8, "No fix, 0 useable GPS sats in view"},  {9, "No fix, 1 useable GPS sats in view"},
        {10, "No fix, 2 useable GPS sats in view"}, {11, "No fix, 3 useable GPS sats in view"}};
    set("LblGPSHealth", QString::fromLatin1(health.value(byte(53), "Unknown status")));
    set("LblGPSAntenna", byte(54) == 0      ? QStringLiteral("Antenna ok")
                         : byte(54) == 0x30 ? QStringLiteral("Antenna is shorted")
                                            : QStringLiteral("Unknown status"));
    const bool tripped = byte(55) == 1;
    set("LblFailsafe", tripped ? QStringLiteral("Transmitter failsafe has tripped") : QStringLiteral("No"));
    SetRed(values_["LblFailsafe"], tripped);
    set("LblTransmitDuration", QString::number(JuvNumber(a, 56, 4)));
    if (a.size() >= 74) {
        // With byte 72 = 100 and byte 73 = 4, r = 0.2 and the VSWR is 1.5. A byte 72 of 0 gives
        // NaN, and equal bytes give r = 1 and an infinite VSWR; both show "?".
        const double r = byte(72) == 0 ? NAN : std::sqrt(double(byte(73)) / byte(72));
        const double vswr = (1 + r) / (1 - r);
        set("LblVSWR", std::isfinite(vswr) ? Decimals3(vswr) : QStringLiteral("?"));
    }
    if (!thirdGeneration)
        return;
    // Third-generation units replace that value with byte 74 plus byte 75 / 256, e.g. 1 and 128
    // give 1.5.
    if (a.size() >= 76)
        set("LblVSWR", Decimals3(byte(74) + byte(75) / 256.0));
    // The remaining fields need at least 97 bytes; a shorter answer leaves their "-".
    if (a.size() < 97)
        return;
    set("LblCtrlFlags", Hex(byte(80), 2));
    set("LblLastStartTime", JuvDateTimeText(a, 82));
    set("LblLastChannel", QString::number(JuvNumber(a, 89, 2)));
    set("LblLastTypeCode", QString::number(byte(91)));
    set("LblLastDataLength", QString::number(JuvNumber(a, 92, 2)));
    set("LblGoesFlags", Hex(byte(94), 2));
    static const char* const results[] = {"Transmitted ok", "Transmit Aborted, Battery Voltage Too Low",
                                          "Transmit Aborted, PLL Lock Failure",
                                          "Transmit Aborted, Flash is Corrupt"};
    set("LblLastResult", byte(95) < 4 ? QString::fromLatin1(results[byte(95)])
                                      : QStringLiteral("Unknown status (%1)").arg(byte(95)));
    static const char* const states[] = {"Idle", "Transmit in Progress",
                                         "Post-transmit Failsafe Wait in Progress"};
    set("LblTransmitState",
        byte(96) < 3 ? QString::fromLatin1(states[byte(96)]) : QStringLiteral("Unknown state"));
}

void TJuvServiceWindow::ButGPStoAntennaClick()
{
    {
        // The blockers stop four recomputations, so the one explicit call at the end uses all new
        // values. Degrees are rounded to whole numbers: 48.119 gives 48, and −11.517 gives 12
        // West.
        const QSignalBlocker a(SpinEditLatitude), b(CmbBoxLatitude), c(SpinEditLongitude), d(CmbBoxLongitude);
        SpinEditLatitude->setValue(int(std::lround(std::fabs(GPSLatitude))));
        CmbBoxLatitude->setCurrentIndex(GPSLatitude < 0 ? 1 : 0);
        SpinEditLongitude->setValue(int(std::lround(std::fabs(GPSLongitude))));
        CmbBoxLongitude->setCurrentIndex(GPSLongitude < 0 ? 1 : 0);
    }
    Pages->setCurrentWidget(TabSheetAntenna);
    CmbBoxSatellite->setFocus();
    CmbBoxAntennaInputChange();
}

void TJuvServiceWindow::ButResetClick()
{
    if (busy_)
        return;
    DisableButtons();
    // The reset goes ahead whatever status the query reports; success needs a status byte of 0 in
    // the reset answer.
    if (!QueryOk(TQueryStatus::Ignored))
        return;
    const QByteArray a = TransmitterCommand(QByteArray("\x76\x00", 2), 1000);
    if (a.isEmpty() || a.size() < 3 || a.at(2) != 0) {
        Failed("Reset Transmitter Command NOT successful!");
        return;
    }
    MessageDlgLang(QStringLiteral("Reset Transmitter Command successful!"), mtInformation, mbOK, 0);
    EnableButtons();
}

void TJuvServiceWindow::ButResetSelfTestClick()
{
    if (busy_)
        return;
    // The self-test labels are shown and cleared before any exchange, so a failed run leaves them
    // at "-".
    for (const char* name : SelfTestNames) {
        values_[name]->setVisible(true);
        values_[name]->setText(QStringLiteral("-"));
        SetRed(values_[name], false);
    }
    DisableButtons();
    if (!QueryOk(TQueryStatus::Ignored))
        return;
    QByteArray a = TransmitterCommand(QByteArray(1, 0x78), 1000);
    if (a.size() < 3 || a.at(2) != 0) {
        Failed("Reset Transmitter Command NOT successful!");
        return;
    }
    // The countdown shows 15 down to 0, 16 steps of 1000/JuvTimeDivisor ms each, while events keep
    // being handled.
    for (int n = 15; n >= 0; --n) {
        StatusBar->showMessage(QStringLiteral("Waiting for Transmitter Self-Test finishing...  %1s").arg(n));
        platform::ProcessMessagesSleep(1000 / qMax(1, JuvTimeDivisor));
    }
    // The result request waits up to 5000 ms and needs at least 11 bytes, because byte 9 (GPS) and
    // byte 10 (type) are read.
    a = TransmitterCommand(QByteArray(1, 0x77), 5000);
    if (a.size() < 11 || a.at(2) != 0) {
        Failed("Self-Test Result Command NOT successful!");
        return;
    }
    values_["LblSelfTestGPS"]->setText(a.at(9) == 1 ? QStringLiteral("GPS receiver enabled")
                                                    : QStringLiteral("GPS receiver disabled"));
    static const QMap<int, const char*> types = {{0x11, "Astrevo GOES 100 BPS and 300 BPS"},
                                                 {0x12, "Astrevo GOES 100, 300 and 1200 BPS"},
                                                 {0x20, "Astrevo-3 GOES V2.0 300, 1200 BPS"},
                                                 {0x21, "Astrevo-3 METEOSAT SRDCP 100 BPS"}};
    values_["LblSelfTestType"]->setText(
        QString::fromLatin1(types.value(quint8(a.at(10)), "Transmitter Type unknown")));
    static const struct
    {
        int Byte, Bit;
        const char* Text;
    } flags[] = {{3, 0x04, "Battery Voltage < 10.0 Volts"},
                 {3, 0x08, "Software Boot Code Flash CRC Error"},
                 {3, 0x10, "RS232 Software Flash CRC Error"},
                 {3, 0x20, "Temperature Sensor Test Failure"},
                 {3, 0x40, "TCXO DAC Test Failure"},
                 {4, 0x01, "HSB Software Flash CRC Error"},
                 {4, 0x02, "RF PLL Lock Failure"},
                 {4, 0x10, "Manufacturing Data Flash CRC Error"}};
    QString errors;
    // Each set bit adds its text on its own line; with no bit set the label says so and stays
    // black.
    for (const auto& f : flags)
        if (quint8(a.at(f.Byte)) & f.Bit)
            errors += QString::fromLatin1(f.Text) + QStringLiteral("\r\n");
    QLabel* label = values_["LblSelfTestErrors"];
    label->setText(errors.isEmpty() ? QStringLiteral("No errors in Self-Test Status Flags") : errors);
    SetRed(label, !errors.isEmpty());
    EnableButtons();
}

void TJuvServiceWindow::CmbBoxTestSatelliteChange()
{
    const int satellite = CmbBoxTestSatellite->currentIndex();
    // The maximum is set before the value is limited, and an index of −1 leaves both alone.
    // Example: satellite 0 and channel 203 give 202.
    static const int maximum[] = {266, 266, 566, 267};
    if (satellite >= 0 && satellite <= 3)
        SpinEditTestChannel->setMaximum(maximum[satellite]);
    SpinEditTestChannel->setValue(JuvLimitTestChannel(satellite, SpinEditTestChannel->value()));
}

void TJuvServiceWindow::MaskEditTestMessageIDExit()
{
    MaskEditTestMessageID->setText(JuvPlatformIdText(MaskEditTestMessageID->text()));
}

void TJuvServiceWindow::ButTestCheckforTransmitterOKClick()
{
    if (busy_)
        return;
    ButTestSendTransmission->setEnabled(false);
    DisableButtons();
    // A status other than 0 stops the check, unlike the reset buttons.
    if (!QueryOk(TQueryStatus::NotOk))
        return;
    QByteArray a = ReadTransmitterId();
    if (a.size() < 3 || a.at(2) != 0) {
        Failed("Transmitter ID Command NOT successful!");
        return;
    }
    const QString id = Hex(JuvNumber(a, 3, 4), 8);
    // An all-F ID is not copied into the field, so the entered platform ID is kept.
    if (id != QStringLiteral("FFFFFFFF"))
        MaskEditTestMessageID->setText(id);
    a = TransmitterCommand(QByteArray(1, 0x14), 1000);
    if (a.isEmpty()) {
        Failed("Transmitter Time-of-Day Command NOT successful!");
        return;
    }
    if (a.size() > 2 && a.at(2) == 10) {
        Failed("Clock not loaded yet! (GPS)");
        return;
    }
    EnableButtons();
    ButTestSendTransmission->setEnabled(true);
}

void TJuvServiceWindow::ButTestSendTransmissionClick()
{
    if (busy_)
        return;
    DisableButtons();
    // Every transmission needs a new check first.
    ButTestSendTransmission->setEnabled(false);
    if (!QueryOk(TQueryStatus::NotOk))
        return;
    QByteArray a = ReadTransmitterId();
    if (a.size() < 3 || a.at(2) != 0) {
        Failed("Transmitter ID Command NOT successful!");
        return;
    }
    // The field is normalised first, so the comparison and the hex parse below see only upper-case
    // hex digits.
    MaskEditTestMessageIDExit();
    const QString wanted = MaskEditTestMessageID->text();
    if (Hex(JuvNumber(a, 3, 4), 8) != wanted &&
        MessageDlgLang(QStringLiteral("Setup new Transmitter Platform ID (") + wanted +
                           QStringLiteral(")? (not EEPROM)"),
                       mtConfirmation, mbYes | mbCancel, 0) == mrYes) {
        // The ID is split big-endian: "1A2B3C4D" becomes 1A 2B 3C 4D. The new ID counts only when
        // reading it back gives the same four bytes.
        const quint32 id = wanted.toUInt(nullptr, 16);
        QByteArray bytes(4, '\0');
        for (int i = 0; i < 4; ++i)
            bytes[i] = char(id >> (24 - 8 * i));
        a = TransmitterCommand(QByteArray("\x11\x00", 2) + bytes, 1000);
        bool ok = a.size() >= 3 && a.at(2) == 0;
        if (ok) {
            a = ReadTransmitterId();
            ok = a.mid(3, 4) == bytes;
        }
        if (!ok) {
            Failed("Setup Transmitter ID NOT successful!");
            return;
        }
    }
    a = TransmitterCommand(QByteArray(1, 0x14), 1000);
    if (a.isEmpty()) {
        Failed("Transmitter Time-of-Day Command NOT successful!");
        return;
    }
    // At least 10 bytes are needed, because hour, minute and second sit at bytes 7 to 9.
    if (a.size() < 10 || a.at(2) == 10) {
        Failed("Clock not loaded yet! (GPS)");
        return;
    }
    // The start is the transmitter's time plus 10 s, wrapped at midnight: 23:59:55 gives 86405 %
    // 86400 = 5, i.e. 00:00:05.
    const int start = (quint8(a.at(7)) * 3600 + quint8(a.at(8)) * 60 + quint8(a.at(9)) + 10) % 86400;
    const QByteArray command = JuvTestTransmissionCommand(
        start / 3600, start / 60 % 60, start % 60, SpinEditTestChannel->value(),
        CmbBoxTestText->currentText().trimmed().toLatin1(), CmbBoxTestSatellite->currentIndex());
    a = TransmitterCommand(command, 3000);
    // An answer shorter than 3 bytes, including an empty one, is reported with error code −1.
    if (a.size() < 3 || a.at(2) != 0) {
        MessageDlgLang(QStringLiteral("Test Transmission NOT successful!  Error code: ") +
                           QString::number(a.size() < 3 ? -1 : int(quint8(a.at(2)))),
                       mtError, mbCancel, 0);
    } else {
        MessageDlgLang(QStringLiteral("Test Transmission will be started in about 10 seconds!\r\n"
                                      "Wait at least 60 seconds to start the next transmission! "
                                      "(Failsafe requirement)"),
                       mtInformation, mbOK, 0);
    }
    EnableButtons();
}

void TJuvServiceWindow::CmbBoxSatelliteChange()
{
    const int item = CmbBoxSatellite->currentIndex();
    // Item 0 (hand-entered position) or no selection keeps the current position.
    if (item < 1 || item > 4)
        return;
    {
        // The blocker keeps the position spin box's handler from switching the combo back to the
        // empty item.
        const QSignalBlocker block(SpinEditSatPos);
        SpinEditSatPos->setValue(int(SatellitePositions[item - 1]));
    }
    CmbBoxAntennaInputChange();
}

void TJuvServiceWindow::CmbBoxAntennaInputChange()
{
    const double sat = SpinEditSatPos->value();
    // Index 1 of the side combos means south or west, which makes the value negative.
    const double lat = SpinEditLatitude->value() * (CmbBoxLatitude->currentIndex() == 1 ? -1 : 1);
    const double lon = SpinEditLongitude->value() * (CmbBoxLongitude->currentIndex() == 1 ? -1 : 1);
    const TJuvAntenna r = JuvAntennaAlignment(sat, lat, lon);
    if (r.Elevation == 0) {
        LblAntennaAzimuth->setText(QStringLiteral("---"));
        LblAntennaElevation->setText(QStringLiteral("---"));
        SetRed(LblAntennaElevation, false);
    } else {
        LblAntennaAzimuth->setText(OneDecimal(r.Azimuth));
        LblAntennaElevation->setText(OneDecimal(r.Elevation));
        // Elevations below 5° are shown in red.
        SetRed(LblAntennaElevation, r.Elevation < 5);
    }
    // Outside service mode the captions are set back to their texts. In service mode the caption
    // labels show the service computation's azimuth and elevation instead.
    if (!ServiceMode) {
        LblAntennaAzimuth_->setText(QStringLiteral("Antenna Azimuth"));
        LblAntennaElevation_->setText(QStringLiteral("Antenna Elevation"));
        return;
    }
    const double variance = SpinEditVariance->value() * (CmbBoxVariance->currentIndex() == 1 ? -1 : 1);
    const TJuvAntenna s =
        JuvAntennaServiceAlignment(sat, lat, lon, SpinEditAltitude->value() / 1000.0, variance);
    LblAntennaAzimuth_->setText(OneDecimal(s.Azimuth));
    LblAntennaElevation_->setText(OneDecimal(s.Elevation));
}
