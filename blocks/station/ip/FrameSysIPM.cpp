/*
 * Builds the maintenance block's page with a general tab, a basic authentication tab and a dynamic
 * DNS tab, and moves values between the block and the page. The constructor lays out and wires the
 * controls. ShowMore fills them from the block, then reruns the mode, time and enable handlers so
 * visibility matches the data; TakeMore writes the values back. The four activation windows are
 * start-time masks paired with duration spins. They are drawn into a 24-hour bar with the PC's and
 * the station's current times as lines. The dynamic DNS fields are split from one stored URL,
 * which is rebuilt only when one of them changed since it was shown.
 */
#include "blocks/station/ip/FrameSysIPM.h"

#include "blocks/station/ip/IPPageParts.h"
#include "blocks/station/ip/SystemIPDFunc.h"
#include "blocks/station/shared/IPListRows.h"
#include "comm/WaitPeriod.h"
#include "common/Base64.h"
#include "common/ControlUtils.h"
#include "common/DateUtils.h"
#include "common/LangText.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/StationServices.h"
#include "config/SystemFunc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeZone>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

TFuncFrame* createFrameSysIPM(QWidget* owner)
{
    return new TFrameSysIPM(owner);
}

// Trimmed bytes of an edit; TakeMore stores every text value through this.
QByteArray trimmed(const QLineEdit* e)
{
    return TrimBytes(EditBytes(e));
}

// Minutes of the day to a bar pixel, rounded: 720 minutes lands at half of IPMBarWidth.
int barX(int minutes)
{
    return int(std::lround(minutes * double(IPMBarWidth) / 1440.0));
}

void fillBar(QImage& img, int x0, int x1, const QColor& color)
{
    QPainter p(&img);
    p.fillRect(QRect(x0, 0, std::max(1, x1 - x0), IPMBarHeight), color);
}

void drawWindow(QImage& img, const TIPMBarWindow& w, const QColor& color)
{
    // A start at or past the bar's end is clamped to its last pixel, so it is still drawn.
    int x = barX(w.StartMinutes);
    if (x >= IPMBarWidth)
        x = IPMBarWidth - 1;
    const int end = x + barX(w.DurationMinutes);
    // A duration spin allows at most 1439 minutes, so the end stays below twice the width and one
    // wrap is enough. Example: start 23:00 (1380 min) for 120 minutes draws to the bar's end and
    // then over the first hour's pixels.
    if (end <= IPMBarWidth) {
        fillBar(img, x, end, color);
        return;
    }
    // Past midnight: on to the end of the day and again from its start.
    fillBar(img, x, IPMBarWidth, color);
    fillBar(img, 0, end - IPMBarWidth, color);
}

int timeLineX(int seconds)
{
    // The double modulo maps any value into 0..86399, negatives included: -60 becomes 86340.
    const int day = ((seconds % 86400) + 86400) % 86400;
    // 86399 seconds can round up to IPMBarWidth, so the line is clamped to the last pixel.
    return std::min(IPMBarWidth - 1, int(std::lround(day * double(IPMBarWidth) / 86400.0)));
}

} // namespace

const TFrameClassInfo FrameSysIPMClass = {"TFrameSysIPM", &createFrameSysIPM};

// Paints grey, then every enabled window in blue, then the focused window again in green so it
// shows over any overlap. The two time lines come last so windows never cover them: black for the
// PC, dark green for the station.
QImage DrawSchaltzeitenImage(const std::array<TIPMBarWindow, 4>& windows, int focused, int pcSeconds,
                             int stationSeconds)
{
    QImage img(IPMBarWidth, IPMBarHeight, QImage::Format_RGB32);
    img.fill(QColor(192, 192, 192));
    for (const TIPMBarWindow& w : windows)
        if (w.Enabled)
            drawWindow(img, w, QColor(0, 0, 255));
    // focusedWindow's -1 (no window control focused) fails this range test, so nothing turns
    // green.
    if (focused >= 0 && focused < 4 && windows[size_t(focused)].Enabled)
        drawWindow(img, windows[size_t(focused)], QColor(0, 255, 0));
    QPainter p(&img);
    p.setPen(QColor(0, 0, 0));
    const int pc = timeLineX(pcSeconds);
    p.drawLine(pc, 0, pc, IPMBarHeight - 1);
    p.setPen(QColor(0, 128, 0));
    const int st = timeLineX(stationSeconds);
    p.drawLine(st, 0, st, IPMBarHeight - 1);
    return img;
}

QString SchaltzeitenBarHint(int x)
{
    // Inverse of timeLineX with x clamped onto the bar: the middle pixel gives 43200 seconds.
    const int seconds = std::clamp(x, 0, IPMBarWidth - 1) * 86400 / IPMBarWidth;
    return LongTimeOfDayText(seconds);
}

TFrameSysIPM::TFrameSysIPM(QWidget* owner)
    : TIPTabPage(owner, "FrameSysIPM", "GrpBoxSysIPM", "PageControlSysIPM", 620, 420)
{
    TabSheetIPMGeneral = MakeTabSheet(Tabs, "TabSheetIPMGeneral", 362, LangText(362));
    QWidget* g = TabSheetIPMGeneral;
    EditIPMName = MakeEditRow(g, "LblIPMName", 500, "Name", 10, "EditIPMName", 40, 165);
    MakeLangLabel(g, "LblIPMIndexNr", 475, 12, 50, 2031, "Index");
    SpinEditIPMIndexNr = MakeRangeSpin(g, "SpinEditIPMIndexNr", 530, 10, 1, 8);
    SetSteppedOnly(SpinEditIPMIndexNr);
    CmbBoxDeviceName = MakeComboRow(g, "LblDeviceName", 6802, "Device", 40, "CmbBoxDeviceName", 300, {}, 165);
    CmbBoxConnectMode =
        MakeComboRow(g, "LblConnectMode", 5009, "Mode", 70, "CmbBoxConnectMode", 300, {}, 165);

    PanelTransmission = MakeControl<QWidget>(g, "PanelTransmission", 0, 98, 590, 30);
    CmbBoxTransmissionName = MakeComboRow(PanelTransmission, "LblTransmissionName", 6808, "Transmission", 2,
                                          "CmbBoxTransmissionName", 300, {}, 165);
    // Only one of the two panels shows at a time, in the same place.
    PanelConnection = MakeControl<QWidget>(g, "PanelConnection", 0, 98, 590, 30);
    CmbBoxConnectionName = MakeComboRow(PanelConnection, "LblConnectionName", 6804, "Connection", 2,
                                        "CmbBoxConnectionName", 200, {}, 165);
    QLabel* lblServerport = MakeLangLabel(PanelConnection, "LblServerport", 375, 4, 120, 5053, "Port");
    EditServerport = MakeLineEdit(PanelConnection, "EditServerport", 500, 2, 60, 5);

    ChkBoxAcceptUnkonwnCaller =
        MakeLangCheckBox(g, "ChkBoxAcceptUnkonwnCaller", 10, 132, 400, 7341, "Accept unknown caller");
    // Two rows of two edits, numbered row by row through k = 2*i + j, so row 0 holds entries 1 and
    // 2.
    for (int i = 0; i < 2; ++i) {
        const int y = 160 + 27 * i;
        LblRufNrIPAdrAccept[size_t(i)] =
            MakeLangLabel(g, i == 0 ? "LblRufNrIPAdrAccept1" : "LblRufNrIPAdrAccept2", 10, y + 2, 150, 6896,
                          "Accepted dial no.");
        for (int j = 0; j < 2; ++j) {
            const int k = 2 * i + j;
            const QByteArray name = "EditRufNrIPAdrAccept" + QByteArray::number(k + 1);
            EditRufNrIPAdrAccept[size_t(k)] = MakeLineEdit(g, name.constData(), 165 + 160 * j, y, 150, 20);
        }
    }
    for (int i = 0; i < 2; ++i) {
        const int y = 220 + 27 * i;
        LblSchaltzeit[size_t(i)] = MakeLangLabel(g, i == 0 ? "LblSchaltzeit1" : "LblSchaltzeit2", 10, y + 2,
                                                 150, 6894, "Activation time");
        for (int j = 0; j < 2; ++j) {
            const int k = 2 * i + j;
            const QByteArray n = QByteArray::number(k + 1);
            QLineEdit* e = MakeLineEdit(g, ("MaskEditSchaltzeit" + n).constData(), 165 + 160 * j, y, 60, 5);
            // Each '9' requires a digit, but the text can still hold blanks while typing;
            // MaskEditSchaltzeitChange rejects those.
            e->setInputMask("99:99");
            MaskEditSchaltzeit[size_t(k)] = e;
            SpinEditSchaltdauer[size_t(k)] =
                MakeRangeSpin(g, ("SpinEditSchaltdauer" + n).constData(), 230 + 160 * j, y, 1, 1439);
            // 60 minutes stands until ShowMore shows the block's durations.
            SpinEditSchaltdauer[size_t(k)]->setValue(60);
        }
    }
    ImageSchaltzeiten = MakeControl<QLabel>(g, "ImageSchaltzeiten", 10, 280, IPMBarWidth, IPMBarHeight);
    // Mouse tracking delivers move events without a pressed button, which eventFilter uses for the
    // time tooltip.
    ImageSchaltzeiten->setMouseTracking(true);
    ImageSchaltzeiten->installEventFilter(this);
    LblSSLTLSMode = MakeLangLabel(g, "LblSSLTLSMode", 10, 302, 400, 0, "SSL / TLS");
    CmbBoxSSLTLSMode = MakeItemCombo(g, "CmbBoxSSLTLSMode", 165, 322, 120,
                                     {"  ---", "SSL 3.0", "TLS 1.0", "TLS 1.1", "TLS 1.2"});

    TabSheetIPMBasicAuth = MakeTabSheet(Tabs, "TabSheetIPMBasicAuth", 6824, "Basic Authentication");
    QWidget* b = TabSheetIPMBasicAuth;
    ChkBoxBasicAuthentication =
        MakeLangCheckBox(b, "ChkBoxBasicAuthentication", 10, 10, 300, 6824, "Basic Authentication");
    EditBasicAuthUserName =
        MakeEditRow(b, "LblBasicAuthUserName", 6728, "User name", 40, "EditBasicAuthUserName", 20, 165, 200);
    EditBasicAuthPassword =
        MakeEditRow(b, "LblBasicAuthPassword", 5712, "Password", 70, "EditBasicAuthPassword", 20, 165, 200);

    TabSheetIPMDynDNS = MakeTabSheet(Tabs, "TabSheetIPMDynDNS", 6827, "Dynamic DNS");
    QWidget* d = TabSheetIPMDynDNS;
    ChkBoxDynDNS = MakeLangCheckBox(d, "ChkBoxDynDNS", 10, 10, 300, 6827, "Dynamic DNS");
    EditDynDNSServerPath =
        MakeEditRow(d, "LblDynDNSServerPath", 6732, "Server path", 40, "EditDynDNSServerPath", 80, 165, 400);
    EditDynDNSHostName =
        MakeEditRow(d, "LblDynDNSHostName", 7358, "Host name", 70, "EditDynDNSHostName", 40, 165);
    EditDynDNSUserName =
        MakeEditRow(d, "LblDynDNSUserName", 6728, "User name", 100, "EditDynDNSUserName", 20, 165, 200);
    EditDynDNSPassword =
        MakeEditRow(d, "LblDynDNSPassword", 5712, "Password", 130, "EditDynDNSPassword", 20, 165, 200);

    MaskPasswordsOnEntry(this, {EditBasicAuthPassword, EditDynDNSPassword});
    LangTranslateForm(this);

    // Composed captions, after the translation.
    CmbBoxConnectMode->addItems(
        {LangText(6891), LangTextSubst1(6892, "RING"), LangTextSubst1(6892, "RING/SMS"), LangText(6893)});
    LblRufNrIPAdrAccept[0]->setText(LangText(6896) + "  1 / 2");
    LblRufNrIPAdrAccept[1]->setText(LangText(6896) + "  3 / 4");
    lblServerport->setText(LangText(5053) + " (" + LangText(6806) + ")");
    QString duration = LangText(5174);
    // The duration caption is cut at its first parenthesis and given " [min]", e.g. "Duration (x)"
    // becomes "Duration [min]".
    if (const int paren = duration.indexOf('('); paren >= 0)
        duration = duration.left(paren);
    const QString activation = LangText(6894) + "  /  " + duration.trimmed() + " [min]";
    LblSchaltzeit[0]->setText(activation + "  1 / 2");
    LblSchaltzeit[1]->setText(activation + "  3 / 4");

    FitIPPage(this, GrpBox);
    Tabs->setCurrentWidget(TabSheetIPMGeneral);
    // Within this page, the basic authentication tab is hidden here and never shown again.
    SetTabShown(TabSheetIPMBasicAuth, false);

    connect(CmbBoxConnectMode, &QComboBox::currentIndexChanged, this, [this] { CmbBoxConnectModeChange(); });
    connect(CmbBoxSSLTLSMode, &QComboBox::currentIndexChanged, this, [this] { CmbBoxSSLTLSModeChange(); });
    ConnectIPIndexRule(this, SpinEditIPMIndexNr, IPMaintenanceIndexNrs, 8);
    // A time edit's text change revalidates its window, while a duration change only redraws. Both
    // get the filter so focus changes repaint the focused window.
    for (int k = 0; k < 4; ++k) {
        connect(MaskEditSchaltzeit[size_t(k)], &QLineEdit::textChanged, this,
                [this, k] { MaskEditSchaltzeitChange(k); });
        connect(SpinEditSchaltdauer[size_t(k)], &QSpinBox::valueChanged, this,
                [this] { DrawSchaltzeitenImage(); });
        MaskEditSchaltzeit[size_t(k)]->installEventFilter(this);
        SpinEditSchaltdauer[size_t(k)]->installEventFilter(this);
    }
    connect(ChkBoxBasicAuthentication, &QCheckBox::toggled, this, [this] { EnableBasicAuthControls(); });
    connect(ChkBoxDynDNS, &QCheckBox::toggled, this, [this] { EnableDynDNSControls(); });
    // Every tab switch sets the same help context, whichever tab is shown.
    connect(Tabs, &QTabWidget::currentChanged, this, [] { PageSetHelpCtx(261); });
    connect(EditIPMName, &QLineEdit::editingFinished, this, [this] { PageGrpBoxExit(EditIPMName); });
}

bool TFrameSysIPM::eventFilter(QObject* watched, QEvent* event)
{
    // Each mouse move over the bar updates the tooltip to the time under the cursor.
    if (watched == ImageSchaltzeiten && event->type() == QEvent::MouseMove) {
        const int x = static_cast<QMouseEvent*>(event)->position().toPoint().x();
        ImageSchaltzeiten->setToolTip(SchaltzeitenBarHint(x));
    } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        for (int k = 0; k < 4; ++k)
            if (watched == MaskEditSchaltzeit[size_t(k)] || watched == SpinEditSchaltdauer[size_t(k)]) {
                if (event->type() == QEvent::FocusIn) {
                    if (watched == MaskEditSchaltzeit[size_t(k)])
                        MaskEditSchaltzeitChange(k);
                    PageAnyParameterChange(watched);
                }
                DrawSchaltzeitenImage();
            }
    }
    return TFuncFrame::eventFilter(watched, event);
}

// Returns the first window whose time edit or duration spin has focus, or -1 when none has.
int TFrameSysIPM::focusedWindow() const
{
    for (int k = 0; k < 4; ++k)
        if (MaskEditSchaltzeit[size_t(k)]->hasFocus() || SpinEditSchaltdauer[size_t(k)]->hasFocus())
            return k;
    return -1;
}

void TFrameSysIPM::CmbBoxConnectModeChange()
{
    const int mode = CmbBoxConnectMode->currentIndex();
    // Example: IPMAcceptIPConnections shows the connection panel, the DNS tab and the SSL row, and
    // empties and disables the device combo. The ring modes show the transmission panel and the
    // unknown-caller box; other modes show neither panel.
    const bool viaTransmission = mode == IPMConnectOnRing || mode == IPMConnectOnRingSMS;
    const bool acceptIP = mode == IPMAcceptIPConnections;
    ChkBoxAcceptUnkonwnCaller->setVisible(viaTransmission);
    PanelTransmission->setVisible(viaTransmission);
    PanelConnection->setVisible(acceptIP);
    SetTabShown(TabSheetIPMDynDNS, acceptIP);
    SetShown({LblSSLTLSMode, CmbBoxSSLTLSMode}, acceptIP);
    SetEnabledWithCaptions({CmbBoxDeviceName}, !acceptIP);
    if (acceptIP) {
        CmbBoxDeviceName->clear();
    } else if (CmbBoxDeviceName->count() == 0) {
        FillDevicenamesWithNonLANDevices();
        CmbBoxDeviceName->setCurrentIndex(CmbBoxDeviceName->count() > 0 ? 0 : -1);
    }
    for (QLabel* l : LblRufNrIPAdrAccept)
        l->setVisible(!acceptIP);
    for (QLineEdit* e : EditRufNrIPAdrAccept)
        e->setVisible(!acceptIP);
    LblRufNrIPAdrAccept[0]->setText(LangText(6896) + "  1 / 2");
    LblRufNrIPAdrAccept[1]->setText(LangText(6896) + "  3 / 4");
}

void TFrameSysIPM::CmbBoxSSLTLSModeChange()
{
    // Only item 1, SSL 3.0, adds the warning to the caption.
    LblSSLTLSMode->setText(CmbBoxSSLTLSMode->currentIndex() == 1
                               ? QStringLiteral("SSL / TLS   (SSL 3.0 is considered as insecure!)")
                               : QStringLiteral("SSL / TLS"));
}

void TFrameSysIPM::MaskEditSchaltzeitChange(int k)
{
    QLineEdit* e = MaskEditSchaltzeit[size_t(k)];
    const QString t = e->text();
    bool hourOk = false;
    bool minuteOk = false;
    // Hours come from characters 0-1 and minutes from 3-4. "24:00" fails the hour range, and "7
    // :30" fails the two-character test after trimming.
    const int hour = t.mid(0, 2).toInt(&hourOk);
    const int minute = t.mid(3, 2).toInt(&minuteOk);
    const bool valid = hourOk && minuteOk && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 &&
                       t.mid(0, 2).trimmed().size() == 2 && t.mid(3, 2).trimmed().size() == 2;
    // Invalid text becomes "29:59". Signals are blocked so textChanged does not re-enter this
    // handler. The comparison skips rewriting text that is already the placeholder.
    if (!valid && t != QLatin1String("29:59")) {
        const QSignalBlocker quiet(e);
        e->setText("29:59");
    }
    // A disabled duration spin marks the window as off: DrawSchaltzeitenImage reads isEnabled as
    // the window's Enabled flag.
    SpinEditSchaltdauer[size_t(k)]->setEnabled(valid);
    DrawSchaltzeitenImage();
}

void TFrameSysIPM::FillDevicenamesWithNonLANDevices()
{
    CmbBoxDeviceName->clear();
    TTreeNodes* tree = FuncTreeItems;
    // Walks every tree node in order and lists the name of each TSystemIPDFunc whose DeviceTyp is
    // not IPDeviceLAN; ShowMore matches the stored device name against this list.
    for (TTreeNode* n = tree ? tree->GetFirstNode() : nullptr; n; n = n->GetNext()) {
        const TFuncObj* f = n->Data();
        if (const auto* d = dynamic_cast<const TSystemIPDFunc*>(f); d && d->DeviceTyp != IPDeviceLAN)
            CmbBoxDeviceName->addItem(FromAnsi(d->Name));
    }
}

void TFrameSysIPM::DrawSchaltzeitenImage()
{
    std::array<TIPMBarWindow, 4> windows;
    for (int k = 0; k < 4; ++k) {
        TIPMBarWindow& w = windows[size_t(k)];
        w.Enabled = SpinEditSchaltdauer[size_t(k)]->isEnabled();
        w.StartMinutes = HourMinStrToMinutes(ToAnsi(MaskEditSchaltzeit[size_t(k)]->text()));
        w.DurationMinutes = SpinEditSchaltdauer[size_t(k)]->value();
    }
    const QDateTime now = QDateTime::currentDateTime();
    const int pc = now.time().msecsSinceStartOfDay() / 1000;
    // Station time is UTC plus StationUTCLag minutes: at 10:00 UTC with a lag of 60 the line sits
    // at 39600 seconds.
    const QDateTime station = now.toUTC().addSecs(qint64(StationUTCLag) * 60);
    const int st = station.time().msecsSinceStartOfDay() / 1000;
    ImageSchaltzeiten->setPixmap(
        QPixmap::fromImage(::DrawSchaltzeitenImage(windows, focusedWindow(), pc, st)));
}

namespace {

// True when any of the controls changed since MarkShown last recorded them.
bool anyChangedSinceShown(std::initializer_list<const QWidget*> controls)
{
    return std::any_of(controls.begin(), controls.end(),
                       [](const QWidget* w) { return ChangedSinceShown(w); });
}

} // namespace

void TFrameSysIPM::MarkDynDNSShown()
{
    // Sets the baseline that TakeMore's change test compares the DNS controls against.
    MarkShown(
        {ChkBoxDynDNS, EditDynDNSServerPath, EditDynDNSHostName, EditDynDNSUserName, EditDynDNSPassword});
}

void TFrameSysIPM::EnableBasicAuthControls()
{
    const bool on = ChkBoxBasicAuthentication->isChecked();
    // Every child of the tab except the checkbox follows it, labels included.
    for (QWidget* w : TabSheetIPMBasicAuth->findChildren<QWidget*>())
        if (w != ChkBoxBasicAuthentication)
            w->setEnabled(on);
}

void TFrameSysIPM::EnableDynDNSControls()
{
    const bool on = ChkBoxDynDNS->isChecked();
    for (QWidget* w : TabSheetIPMDynDNS->findChildren<QWidget*>())
        if (w != ChkBoxDynDNS)
            w->setEnabled(on);
}

// ---- the maintenance window block on this page ----

void TSystemIPMFunc::ShowMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameSysIPM&>(page);
    // A default name is the type text plus a letter for the index, clamped to 1..26: index 3 gives
    // "C".
    if (Name.isEmpty())
        Name = TypText + " " + char('A' + std::clamp(IndexNr, 1, 26) - 1);
    ShowIPListRows(*this, f, f.EditIPMName, f.SpinEditIPMIndexNr);

    if (DeviceName.isEmpty())
        DeviceName = GetTextLine(IPDeviceNames, DeviceInstanz - 1);
    {
        // Signals stay blocked while the combo is refilled and selected, so no handler runs
        // mid-fill.
        const QSignalBlocker quiet(f.CmbBoxDeviceName);
        f.FillDevicenamesWithNonLANDevices();
        int found = -1;
        // The match ignores case. No match leaves index -1, so no device is selected.
        for (int i = 0; i < f.CmbBoxDeviceName->count() && found < 0; ++i)
            if (AnsiUpperCase(ToAnsi(f.CmbBoxDeviceName->itemText(i))) == AnsiUpperCase(DeviceName))
                found = i;
        f.CmbBoxDeviceName->setCurrentIndex(found);
    }
    {
        // Blocked so the mode handler waits until all values are in; it runs explicitly further
        // down.
        const QSignalBlocker quiet(f.CmbBoxConnectMode);
        SelectListItem(f.CmbBoxConnectMode, ConnectMode);
    }
    ShowIPListChoice(f.CmbBoxTransmissionName, IPTransmissionNames, TransmissionName, TransmissionInstanz);
    ShowIPListChoice(f.CmbBoxConnectionName, IPConnectionNames, ConnectionName, ConnectionInstanz);

    f.EditServerport->setText(QString::number(Serverport));
    const QList<QByteArray> accept = SplitTextLines(RufNrIPAdrAcceptListe);
    // At most four lines are used; edits without a line keep their text.
    for (int k = 0; k < 4 && k < accept.size(); ++k)
        SetEditBytes(f.EditRufNrIPAdrAccept[size_t(k)], TrimBytes(accept[k]));
    for (int k = 0; k < 4; ++k) {
        {
            const QSignalBlocker quiet(f.MaskEditSchaltzeit[size_t(k)]);
            // The stored seconds are divided by 60 for the hh:mm mask; TakeMore reverses this with
            // HourMinStrToMinutes times 60.
            f.MaskEditSchaltzeit[size_t(k)]->setText(FromAnsi(SecToMinSecStr(Schaltzeit[size_t(k)] / 60)));
        }
        const QSignalBlocker quiet(f.SpinEditSchaltdauer[size_t(k)]);
        ShowSpinValue(f.SpinEditSchaltdauer[size_t(k)], Schaltdauer[size_t(k)], 60);
    }

    // The stored value is Base64 of "user:password" split at the first colon, so a password may
    // contain colons. Without a colon the whole text is the user name and the password is empty.
    const QByteArray userPass = Base64DecodeStr(BasicAuthUserPass[0]);
    const int colon = userPass.indexOf(':');
    SetEditBytes(f.EditBasicAuthUserName, colon < 0 ? userPass : userPass.left(colon));
    SetEditBytes(f.EditBasicAuthPassword, colon < 0 ? QByteArray() : userPass.mid(colon + 1));

    f.CmbBoxSSLTLSModeChange();
    const QByteArray url = DynDNSServerAdresse.mid(5);
    SetEditBytes(f.EditDynDNSServerPath, URLDecode(ExtractBetween(url, "@", "?")));
    SetEditBytes(f.EditDynDNSHostName, URLDecode(ExtractBetween(url, "=", {})));
    SetEditBytes(f.EditDynDNSUserName, URLDecode(ExtractBetween(url, "//", ":")));
    SetEditBytes(f.EditDynDNSPassword, URLDecode(ExtractBetween(url, ":", "@")));
    EditPasswordMask(f.EditDynDNSPassword);
    EditPasswordMask(f.EditBasicAuthPassword);

    // The handlers run after all values are in, so visibility, time validity, the bar and the
    // enabled states match the shown data.
    f.CmbBoxConnectModeChange();
    for (int k = 0; k < 4; ++k)
        f.MaskEditSchaltzeitChange(k);
    f.EnableBasicAuthControls();
    f.EnableDynDNSControls();
    // The update URL is taken once edited: a stored one the edits cannot
    // split stays as it is.
    f.MarkDynDNSShown();
}

void TSystemIPMFunc::TakeMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameSysIPM&>(page);
    TakeIPListRows(*this, f, f.EditIPMName, f.SpinEditIPMIndexNr, IPMaintenanceNames, IPMaintenanceIndexNrs);
    ConnectMode = SelectedListItem(f.CmbBoxConnectMode, ConnectMode);
    const int device = f.CmbBoxDeviceName->currentIndex();
    // A device name is kept only with a selection and outside the accept-IP mode; otherwise it is
    // cleared.
    DeviceName = device >= 0 && ConnectMode != IPMAcceptIPConnections
                     ? ToAnsi(f.CmbBoxDeviceName->currentText())
                     : QByteArray();
    // With no selection the stored instance and name stay as they were; the instance is the combo
    // index plus one.
    if (const int t = f.CmbBoxTransmissionName->currentIndex(); t >= 0) {
        TransmissionInstanz = t + 1;
        TransmissionName = ToAnsi(f.CmbBoxTransmissionName->currentText());
    }
    if (const int c = f.CmbBoxConnectionName->currentIndex(); c >= 0) {
        ConnectionInstanz = c + 1;
        ConnectionName = ToAnsi(f.CmbBoxConnectionName->currentText());
    }
    int port = 0;
    EditPortNrCheck(f.EditServerport, port, 80);
    Serverport = port;
    // Always four padded lines: this gives back what reading the list trims.
    RufNrIPAdrAcceptListe.clear();
    for (QLineEdit* e : f.EditRufNrIPAdrAccept)
        RufNrIPAdrAcceptListe += PadRightCut(trimmed(e), 20, ' ') + "\r\n";
    for (int k = 0; k < 4; ++k) {
        // Minutes become seconds, the unit ShowMore divides back.
        Schaltzeit[size_t(k)] = HourMinStrToMinutes(ToAnsi(f.MaskEditSchaltzeit[size_t(k)]->text())) * 60;
        Schaltdauer[size_t(k)] = ShownSpinValue(f.SpinEditSchaltdauer[size_t(k)], Schaltdauer[size_t(k)], 60);
    }
    // Rewritten on every take: two empty edits store the Base64 of ":" alone.
    BasicAuthUserPass[0] =
        Base64EncodeStr(trimmed(f.EditBasicAuthUserName) + ":" + trimmed(f.EditBasicAuthPassword));
    if (anyChangedSinceShown({f.ChkBoxDynDNS, f.EditDynDNSServerPath, f.EditDynDNSHostName,
                              f.EditDynDNSUserName, f.EditDynDNSPassword})) {
        // The block's DynDNS value, not the checkbox, decides whether an empty path gets the
        // default host with "/nic/update". The default is written into the edit before the URL is
        // built from it.
        if (DynDNS == 1 && trimmed(f.EditDynDNSServerPath).isEmpty())
            SetEditBytes(f.EditDynDNSServerPath, QByteArray(IPMDefaultDynDNSHost) + "/nic/update");
        DynDNSServerAdresse = "http://" + URLEncode(trimmed(f.EditDynDNSUserName)) + ":" +
                              URLEncode(trimmed(f.EditDynDNSPassword)) + "@" +
                              URLEncode(trimmed(f.EditDynDNSServerPath)) +
                              "?hostname=" + URLEncode(trimmed(f.EditDynDNSHostName));
    }
    // A new baseline after each take, so the next take only rebuilds the URL if the controls
    // change again.
    f.MarkDynDNSShown();
}
