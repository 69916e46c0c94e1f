/*
 * Builds the controls of the station group box and moves a TSystemFunc's fields to and from them.
 * BuildSystemGroupBox creates the tab control once and connects each control to a handler of
 * SystemPage(). ShowBox then fills the controls from the fields, and TakeBox reads them back,
 * writing the normalised text into the edits again. Every lookup is by object name under the
 * global SystemGroupBox, so the names used by BuildSystemGroupBox and by the ctl calls must match,
 * and SystemGroupBox must point at the built box before ShowBox or TakeBox run.
 * ZMLExchangeIDsActive is shared by updateExchangeIDsActive and the exchange check box handler.
 */
#include "config/SystemPage.h"

#include "common/ControlUtils.h"
#include "common/LangText.h"
#include "common/NumUtils.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "config/ConfigBin.h"
#include "config/FuncFrame.h"
#include "config/FuncTree.h"
#include "config/StationServices.h"
#include "config/SystemFunc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <cmath>

namespace {

// The first of the three flag rows of customer mode 1 on the Communication tab.
constexpr int FlagRowsTop = 220;

// Every caption of the page is 160 wide; callers that need a wider caption resize the returned
// label, as the threshold and mirroring rows do.
QLabel* label(QWidget* parent, const char* name, int x, int y, int textId, const QString& text)
{
    return MakeLangLabel(parent, name, x, y, 160, textId, text);
}

// A page of the tab control; textId > 0 lets the language switch re-title it.
QWidget* tab(QTabWidget* pages, const char* name, int textId, const QString& title)
{
    // The page is created without a parent; addTab reparents it to the tab widget, which then owns
    // it.
    auto* page = new QWidget;
    page->setObjectName(QString::fromLatin1(name));
    if (textId > 0)
        SetLangTag(page, textId);
    pages->addTab(page, title);
    return page;
}

} // namespace

void BuildSystemGroupBox(QGroupBox* box)
{
    // Returns on a null box, or when the box already holds the tab control, so building twice adds
    // no second set of controls or connections.
    if (!box || box->findChild<QTabWidget*>("PageControlSystem"))
        return;
    box->setTitle("System");
    auto* pages = MakeControl<QTabWidget>(box, "PageControlSystem", 8, 20, 580, 450);

    QWidget* general = tab(pages, "TabSheetSystemGeneral", 362, "General");
    label(general, "LblSysNr", 10, 12, 501, "Number");
    MakeLineEdit(general, "EditSysNr", 180, 10, 120, 10);
    label(general, "LblSysName", 10, 42, 500, "Name");
    MakeLineEdit(general, "EditSysName", 180, 40, 300, 40);
    label(general, "LblSysUTC", 10, 72, 845, "Timezone");
    // ShowBox selects an item by exact text match with UTCLagToItem, so the items of SystemUTCList
    // and that formatter must agree.
    auto* utc = MakeControl<QComboBox>(general, "CmbBoxSysUTC", 180, 70, 120, 22);
    utc->addItems(SystemUTCList());
    auto* dst = MakeControl<QCheckBox>(general, "ChkBoxSysDSTActive", 310, 71, 270, 20);
    dst->setText("Activate European DST");
    SetLangTag(dst, 5709);
    dst->hide();
    // The rows leave room for a caption broken onto two lines ("Dernière
    // modification des paramètres").
    label(general, "LblSysLastCfg", 10, 102, 7285, "Last configuration");
    MakeControl<QLabel>(general, "LblSysLastCfgWert", 180, 102, 200, 20);
    label(general, "LblSysLastPar", 10, 137, 7286, "Last parameter change");
    MakeControl<QLabel>(general, "LblSysLastParWert", 180, 137, 200, 20);
    label(general, "LblSysMACAdresse", 10, 172, 7287, "MAC address");
    MakeControl<QLabel>(general, "LblSysMACAdrWert", 180, 172, 200, 20);
    label(general, "LblSysVersion", 10, 207, 5008, "Version");
    MakeControl<QLabel>(general, "LblSysVersionWert", 180, 207, 400, 20);

    QWidget* kom = tab(pages, "TabSheetSystemCommunication", 72, "Communication");
    label(kom, "LblSystemGeraetAdresse", 10, 12, 436, "Address no.");
    auto* adr = MakeLineEdit(kom, "MaskEditSystemGeraetAdresse", 180, 10, 60, 4);
    // The mask allows at most four digits; TakeBox still passes the text through SanitizeStationID
    // with a length of 4.
    adr->setInputMask("0000");
    label(kom, "LblSystemPassword", 260, 12, 5712, "Password");
    auto* pw = MakeLineEdit(kom, "PasswordEdit", 340, 10, 100, 8);
    pw->setEchoMode(QLineEdit::Password);
    auto* eye = MakeControl<QToolButton>(kom, "EyeSpeedButton", 445, 10, 24, 22);
    eye->setText(QStringLiteral("\u25C9"));
    eye->setToolTip(QStringLiteral("Show password"));
    label(kom, "LblSysLatitude", 10, 42, 0, "Latitude");
    MakeLineEdit(kom, "EditSysLatitude", 180, 40, 90, 10);
    label(kom, "LblSysLongitude", 10, 67, 0, "Longitude");
    MakeLineEdit(kom, "EditSysLongitude", 180, 65, 90, 10);
    // Placed at y 52, between the latitude row (40) and the longitude row (65).
    MakeControl<QPushButton>(kom, "ButSysLatLongCalc", 280, 52, 24, 24)->setText("?");
    // The threshold's caption names the activation control it belongs to and
    // is too long for the label column: it heads the row of its value.
    label(kom, "LblSystemModemThreshold", 10, 92, 0, "Modem threshold")->resize(560, 20);
    // The threshold value sits one row below its caption, at 117; the caption above it spans the
    // full row.
    MakeControl<QLabel>(kom, "LblSystemModemThresholdValue", 180, 117, 60, 20);
    // A plain container holds both arrow buttons, so ShowBox can hide the pair with a single
    // setVisible call outside service mode.
    auto* spin = MakeControl<QWidget>(kom, "SpinButtonSystemModemThreshold", 245, 112, 20, 30);
    MakeControl<QToolButton>(spin, "SpinButtonSystemModemThresholdUp", 0, 0, 20, 15)
        ->setArrowType(Qt::UpArrow);
    MakeControl<QToolButton>(spin, "SpinButtonSystemModemThresholdDown", 0, 15, 20, 15)
        ->setArrowType(Qt::DownArrow);
    auto* usb = MakeControl<QComboBox>(kom, "CmbBoxSystemUSBHostDriveMode", 300, 115, 180, 22);
    usb->addItems({"USB Host full access", "USB Host download", "USB Host disabled"});
    MakeControl<QCheckBox>(kom, "ChkBoxSystemWebUIdeactivate", 10, 145, 300, 20)
        ->setText("Web interface off");
    auto* mirrorLbl = label(kom, "LblSystemMirroringTransmission", 10, 170, 6240,
                            "Backup transmission of firmware and/or configuration if changed locally");
    // Widened to 500 after creation, because label always gives a caption a width of 160.
    mirrorLbl->setGeometry(10, 170, 500, 20);
    MakeControl<QComboBox>(kom, "CmbBoxSystemMirroringTransmissionName", 10, 192, 200, 22);
    MakeControl<QComboBox>(kom, "CmbBoxSystemMirroringTransmissionType", 220, 192, 120, 22)
        ->addItems({"XML", "BIN", "XML + BIN"});
    // The three flag rows lie at 220, 245 and 270; ShowBox moves them to the same rows again when
    // customer mode 1 shows them.
    MakeLangCheckBox(kom, "ChkBoxSystemSendDataAfterConfigChange", 10, FlagRowsTop, 400, 7288,
                     "Send data after configuration change");
    MakeLangCheckBox(kom, "ChkBoxSystemMeasErrorEventLog", 10, FlagRowsTop + 25, 400, 7289,
                     "Measuring error event log");
    MakeLangCheckBox(kom, "ChkBoxSystemLimitSettingsInXMLData", 10, FlagRowsTop + 50, 400, 7290,
                     "Limit settings in XML data");
    static const char* uuidLabels[] = {"LblSystemUUID1", "LblSystemUUID2", "LblSystemUUID3"};
    static const char* uuidEdits[] = {"EditSystemUUID1", "EditSystemUUID2", "EditSystemUUID3"};
    // The UUID edits are at y 300, 325 and 350, with their labels 2 pixels lower. ShowBox fills
    // them from the '\r'-separated parts of UUIDStr.
    for (int i = 0; i < 3; ++i) {
        label(kom, uuidLabels[i], 10, 302 + 25 * i, 0, QString("UUID %1").arg(i + 1));
        MakeLineEdit(kom, uuidEdits[i], 180, 300 + 25 * i, 380, 64);
    }
    // Clicking this box shows or hides the Exchange - IDs tab through ChkBoxSysZAVMLClick.
    MakeControl<QCheckBox>(kom, "ChkBoxSysZAVML", 10, 380, 300, 20)->setText("Exchange - IDs  ( ZAV-ML )");

    QWidget* xch = tab(pages, "TabSheetSystemZAVML", 7291, "Exchange - IDs");
    label(xch, "LblSysZMLxchID", 10, 12, 0, "Device");
    MakeLineEdit(xch, "EditSysZMLxchID", 180, 10, 380, 64);
    label(xch, "LblSysZMLxchIDTree", 10, 42, 0, "Channels");
    auto* tree = MakeControl<QTreeWidget>(xch, "TreeSysZMLxchID", 10, 65, 550, 290);
    tree->setHeaderHidden(true);
    MakeLangButton(xch, "ButSysZMLxcdIDImport", 10, 362, 100, 179, "Import");
    MakeLangButton(xch, "ButSysZMLxcdIDExport", 120, 362, 100, 180, "Export");
    MakeLineEdit(xch, "EditXchIDReplaceFrom", 240, 362, 100, 64)->hide();
    MakeLineEdit(xch, "EditXchIDReplaceTo", 350, 362, 100, 64)->hide();
    MakeLangButton(xch, "ButXchIDReplace", 460, 362, 100, 7293, "Replace Text")->hide();

    ConnectPageProtocol(box);

    // The main window's handlers (through the page host).
    QObject::connect(pw, &QLineEdit::textEdited, box, [pw] { SystemPage().PasswordEditChange(pw); });
    QObject::connect(eye, &QToolButton::clicked, box, [] { SystemPage().EyeSpeedButtonClick(); });
    // The arrow buttons are children of the spin container, so they are looked up under it.
    auto* up = spin->findChild<QToolButton*>("SpinButtonSystemModemThresholdUp");
    auto* down = spin->findChild<QToolButton*>("SpinButtonSystemModemThresholdDown");
    // Each lambda passes its own control as the sender, and the host handlers count a non-null
    // sender as an edit. SystemPage() is resolved when the signal fires, so a host installed after
    // the build is still used. Using box as the context ends each connection when the box is
    // destroyed.
    QObject::connect(up, &QToolButton::clicked, box,
                     [up] { SystemPage().SpinButtonSystemModemThresholdUpClick(up); });
    QObject::connect(down, &QToolButton::clicked, box,
                     [down] { SystemPage().SpinButtonSystemModemThresholdDownClick(down); });
    auto* zavml = box->findChild<QCheckBox*>("ChkBoxSysZAVML");
    QObject::connect(zavml, &QCheckBox::clicked, box, [zavml] { SystemPage().ChkBoxSysZAVMLClick(zavml); });
    auto* calc = box->findChild<QPushButton*>("ButSysLatLongCalc");
    QObject::connect(calc, &QPushButton::clicked, box, [calc] { SystemPage().ButSysLatLongCalcClick(calc); });
    QObject::connect(pages, &QTabWidget::currentChanged, box,
                     [pages] { SystemPage().PageControlSystemChange(pages); });
}

// ---- the station block on this box: controls found by name ----

namespace {

// The page keeps the identifier text on its tree while no exchange-ID tree
// of the main window shows it.
constexpr const char* KeptChannelsProperty = "ZMLxchIDChannels";

// Lookups always start at SystemGroupBox, never at the box passed to ShowBox or TakeBox, which is
// why those methods leave their parameter unnamed.
template <class T> T* ctl(const char* name)
{
    return FindControl<T>(SystemGroupBox, name);
}

QByteArray text(QLineEdit* e)
{
    // A missing edit reads as an empty text.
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

int32_t checked(const char* name)
{
    auto* b = ctl<QCheckBox>(name);
    // A missing check box counts as unchecked.
    return b && b->isChecked() ? 1 : 0;
}

// "0.0####" in the program's number format.
QByteArray coordText(double v)
{
    // If the formatted text has no separator, a separator and a 0 are added: with '.' as the
    // separator, a whole 12 becomes 12.0.
    QByteArray s = FloatToStrDec(5, v);
    if (!s.contains(DecimalSeparator))
        s += DecimalSeparator + QByteArray("0");
    return s;
}

// The limit works in both directions. With a limit of 90, 95 becomes 90; with a limit of 180, -200
// becomes -180; an empty text becomes 0 through the default.
double coordFromText(const QByteArray& s, double limit)
{
    // A text that is no number (an emptied edit) is 0, i.e. no position;
    // only a value that is out of range is pulled to the limit.
    const double v = StrToFloatTolDef(LocaleDecimalSep(TrimBytes(s)), 0);
    // NaN compares false with everything, so it has to be tested explicitly; it is mapped to the
    // positive limit.
    if (std::isnan(v) || v > limit)
        return limit;
    return v < -limit ? -limit : v;
}

void updateExchangeIDsActive(const TSystemFunc& f)
{
    // The identifiers count as active only on the IP family (DeviceType28Flag), and only when the
    // device text or the channel text is non-empty.
    ZMLExchangeIDsActive = DeviceType28Flag && (!f.ZMLxchIDChannels.isEmpty() || !f.ZMLxchIDSystem.isEmpty());
    if (auto* box = ctl<QCheckBox>("ChkBoxSysZAVML")) {
        // The signals are blocked, so setting the check state from the data emits none of the
        // box's signals.
        const QSignalBlocker block(box);
        box->setChecked(ZMLExchangeIDsActive);
    }
    // The tab is hidden rather than removed, so indexOf keeps finding it and a later call can show
    // it again.
    if (auto* pages = ctl<QTabWidget>("PageControlSystem"))
        if (auto* tab = ctl<QWidget>("TabSheetSystemZAVML"))
            pages->setTabVisible(pages->indexOf(tab), ZMLExchangeIDsActive);
}

} // namespace

// This default keeps the channel text as a dynamic property on the tree; it builds no tree items.
void TSystemPageHost::BuildZMLxchIDTree(const QByteArray& channels)
{
    if (auto* tree = ctl<QTreeWidget>("TreeSysZMLxchID"))
        tree->setProperty(KeptChannelsProperty, channels);
}

// The text is replaced only when the property was set by BuildZMLxchIDTree; otherwise channels
// keeps its value.
void TSystemPageHost::RebuildZMLxchIDTree(QByteArray& channels)
{
    if (auto* tree = ctl<QTreeWidget>("TreeSysZMLxchID")) {
        const QVariant kept = tree->property(KeptChannelsProperty);
        if (kept.isValid())
            channels = kept.toByteArray();
    }
}

void TSystemPageHost::EyeSpeedButtonClick()
{
    if (auto* pw = ctl<QLineEdit>("PasswordEdit"))
        pw->setEchoMode(pw->echoMode() == QLineEdit::Password ? QLineEdit::Normal : QLineEdit::Password);
}

// Trims the text, keeps at most 8 characters, keeps digits and upper-case letters, upper-cases
// lower-case letters and drops everything else. For example, " ab-12" becomes "AB12".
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
    // The edit is rewritten only when filtering changed its text, with its signals blocked during
    // setText.
    if (kept != text(pw)) {
        const QSignalBlocker block(pw);
        setText(pw, kept);
        // Filtering never lengthens the text, so this places the cursor at the end of the filtered
        // text.
        pw->setCursorPosition(std::min<int>(int(before.size()), int(kept.size())));
    }
    // With a null sender the password is only filtered, and no edit is recorded.
    if (sender)
        PageAnyParameterChange(sender);
}

namespace {

// Steps of 0.1 V, computed in double and stored as single.
void stepModemThreshold(QObject* sender, double step)
{
    // Works on the current block rather than on the box; when that block is not a station block,
    // nothing happens, not even the label update.
    auto* f = dynamic_cast<TSystemFunc*>(CurrentFuncObj);
    if (!f)
        return;
    const double v = double(f->ModemThreshold);
    // The bound is checked before stepping, so a step up is taken only from below 28.0 and a step
    // down only from above 5.0. For example, 10.5 + 0.1 is stored as the float 10.6 and shown as
    // "10.6 V".
    if (sender && ((step > 0 && v < 28.0) || (step < 0 && v > 5.0))) {
        f->ModemThreshold = float(v + step);
        PageAnyParameterChange(sender);
    }
    // The label is refreshed even when no step was taken, so a call with a null sender only
    // redisplays the value.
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

// The edit is recorded first. Unlike updateExchangeIDsActive, the global flag and the tab follow
// only the box's state here, regardless of the family or the data.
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

void TSystemFunc::ShowBox(QGroupBox&)
{
    TSystemPageHost& host = SystemPage();

    setText(ctl<QLineEdit>("EditSysNr"), Nr);
    if (auto* e = ctl<QLineEdit>("EditSysNr"))
        e->setEnabled(!(DeviceType28Flag && !host.Jx3netStationID().isEmpty()));
    setText(ctl<QLineEdit>("EditSysName"), Name);
    if (auto* utc = ctl<QComboBox>("CmbBoxSysUTC"))
        utc->setCurrentIndex(utc->findText(QString::fromLatin1(UTCLagToItem(UTCLag)), Qt::MatchExactly));
    setText(ctl<QLineEdit>("MaskEditSystemGeraetAdresse"), GeraetAdresseKX1k);
    setText(ctl<QLineEdit>("PasswordEdit"), BedienCodeKX1k);
    setText(ctl<QLineEdit>("EditSysLatitude"), coordText(Latitude));
    setText(ctl<QLineEdit>("EditSysLongitude"), coordText(Longitude));
    if (auto* l = ctl<QLabel>("LblSysLastCfgWert"))
        l->setText(ConfigBinTimeText(host.ZeitLastConfig()));
    if (auto* l = ctl<QLabel>("LblSysLastParWert"))
        l->setText(ConfigBinTimeText(host.ZeitLastParam()));

    // The MAC address row appears only on the IP family.
    setVisible(ctl<QLabel>("LblSysMACAdresse"), DeviceType28Flag);
    setVisible(ctl<QLabel>("LblSysMACAdrWert"), DeviceType28Flag);
    auto* pages = ctl<QTabWidget>("PageControlSystem");
    if (pages) {
        if (auto* tab = ctl<QWidget>("TabSheetSystemCommunication"))
            pages->setTabVisible(pages->indexOf(tab), DeviceType28Flag);
        // On the other families the General tab ends after the version line;
        // the IP family's tabs are as high as their lowest control.
        int last = 0;
        // Finds the lowest bottom edge among the direct children of the tabs. The first tab is
        // always counted; the other tabs only when visible.
        for (int i = 0; i < pages->count(); ++i) {
            if (i > 0 && !pages->isTabVisible(i))
                continue;
            // isHidden is tested instead of isVisible, because on a tab that is not shown
            // isVisible is false for every control.
            for (QWidget* c : pages->widget(i)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (!c->isHidden())
                    last = std::max(last, c->y() + c->height());
        }
        // On the other families the height is measured only down to the version label, so last is
        // 207 + 20 = 227.
        if (!DeviceType28Flag)
            if (auto* version = ctl<QLabel>("LblSysVersionWert"))
                last = version->y() + version->height();
        // For example, with last 227 and a tab bar hint of 25, the tab control becomes 264 high
        // and the group box 20 + 264 + 8 = 292.
        pages->resize(pages->width(), pages->tabBar()->sizeHint().height() + last + 12);
        SystemGroupBox->resize(SystemGroupBox->width(), pages->y() + pages->height() + 8);
    }

    if (auto* l = ctl<QLabel>("LblSystemModemThresholdValue"))
        l->setText(QString::number(double(ModemThreshold), 'f', 1) + " V");
    // The spin buttons appear only in service mode; otherwise the threshold is shown but cannot be
    // changed here.
    setVisible(ctl<QWidget>("SpinButtonSystemModemThreshold"), ServiceMode);

    // Index 0 is "---" and transmission n of IPTransmissionNames is at index n; the combo is
    // refilled on every show.
    if (auto* names = ctl<QComboBox>("CmbBoxSystemMirroringTransmissionName")) {
        names->clear();
        names->addItem("---");
        const QList<QByteArray> list = SplitTextLines(IPTransmissionNames);
        for (const QByteArray& n : list)
            names->addItem(QString::fromLatin1(n));
        int idx = MirroringTransmissionInstanzNr;
        // A stored name takes precedence over the instance number and is matched ignoring case.
        // With the list {"A","B"}, the name "b" gives 2; a name with no match gives 0 ("---").
        if (!MirroringTransmissionName.isEmpty()) {
            idx = 0;
            for (int i = 0; i < list.size(); ++i)
                if (AnsiUpperCase(list[i]) == AnsiUpperCase(MirroringTransmissionName)) {
                    idx = i + 1;
                    break;
                }
        }
        // An out-of-range number selects nothing; TakeBox then leaves both mirroring fields
        // unchanged.
        names->setCurrentIndex(idx < names->count() ? idx : -1);
    }
    if (auto* type = ctl<QComboBox>("CmbBoxSystemMirroringTransmissionType"))
        type->setEnabled(MirroringTransmissionType != 1);

    // The three flags are the first customer's; hidden they keep their values.
    const bool customer1 = host.CustomerMode() == 1;
    static const char* flags[] = {"ChkBoxSystemSendDataAfterConfigChange", "ChkBoxSystemMeasErrorEventLog",
                                  "ChkBoxSystemLimitSettingsInXMLData"};
    for (int i = 0; i < 3; ++i) {
        auto* b = ctl<QCheckBox>(flags[i]);
        setVisible(b, customer1);
        // Only visible flags are moved back onto their rows.
        if (b && customer1)
            b->move(b->x(), FlagRowsTop + 25 * i);
    }
    // The UUID rows appear only outside customer mode 1, and only then are they refilled; hidden,
    // they keep their earlier text.
    for (int i = 1; i <= 3; ++i) {
        const QByteArray n = QByteArray::number(i);
        setVisible(ctl<QLabel>(("LblSystemUUID" + n).constData()), !customer1);
        auto* e = ctl<QLineEdit>(("EditSystemUUID" + n).constData());
        setVisible(e, !customer1);
        if (!customer1)
            setText(e, TokenAt(UUIDStr, i - 1, '\r'));
    }

    // Sets the flag, the check box and the tab before the exchange edit and the tree are filled.
    updateExchangeIDsActive(*this);
    setText(ctl<QLineEdit>("EditSysZMLxchID"), ZMLxchIDSystem);
    host.BuildZMLxchIDTree(ZMLxchIDChannels);
    // Every show opens the General tab.
    if (pages)
        pages->setCurrentIndex(0);
}

void TSystemFunc::TakeBox(QGroupBox&)
{
    // Nothing is read unless the number edit exists, that is, unless the box has been built.
    if (ctl<QLineEdit>("EditSysNr")) {
        QByteArray nr = SanitizeStationID(text(ctl<QLineEdit>("EditSysNr")), 10);
        // A number made only of zeros is replaced by 0000000001.
        if (nr == "0000000000")
            nr = "0000000001";
        Nr = nr;
        setText(ctl<QLineEdit>("EditSysNr"), Nr);
        Name = RemoveInvalidFileChars(TrimBytes(text(ctl<QLineEdit>("EditSysName"))));
        setText(ctl<QLineEdit>("EditSysName"), Name);
        // An offset that is not in the list keeps its value.
        if (auto* utc = ctl<QComboBox>("CmbBoxSysUTC"); utc && utc->currentIndex() >= 0)
            UTCLag = UTCItemToLag(utc->currentText().toLatin1());
        // The global offset is updated even when the combo has no selection and UTCLag kept its
        // value.
        StationUTCLag = UTCLag;
        if (auto* adr = ctl<QLineEdit>("MaskEditSystemGeraetAdresse")) {
            GeraetAdresseKX1k = SanitizeStationID(text(adr), 4);
            setText(adr, GeraetAdresseKX1k);
        }
        if (auto* pw = ctl<QLineEdit>("PasswordEdit")) {
            const QByteArray t = TrimBytes(text(pw));
            // An empty password stays empty; any other password is sanitised to its own length and
            // upper-cased.
            BedienCodeKX1k = t.isEmpty() ? QByteArray() : AnsiUpperCase(SanitizeStationID(t, int(t.size())));
            setText(pw, BedienCodeKX1k);
        }
        Longitude = coordFromText(text(ctl<QLineEdit>("EditSysLongitude")), 180.0);
        Latitude = coordFromText(text(ctl<QLineEdit>("EditSysLatitude")), 90.0);
        setText(ctl<QLineEdit>("EditSysLongitude"), coordText(Longitude));
        setText(ctl<QLineEdit>("EditSysLatitude"), coordText(Latitude));
        // A selected "---" stores instance 0 and the name "---". The next ShowBox finds no list
        // entry with that name and shows "---" again.
        if (auto* names = ctl<QComboBox>("CmbBoxSystemMirroringTransmissionName");
            names && names->currentIndex() >= 0) {
            MirroringTransmissionInstanzNr = names->currentIndex();
            MirroringTransmissionName = names->currentText().toLatin1();
        }
        // Each trimmed UUID is followed by '\r', hidden edits included. For example, "a", "" and
        // "c" give "a\r\rc\r".
        UUIDStr.clear();
        for (int i = 1; i <= 3; ++i)
            UUIDStr +=
                TrimBytes(text(ctl<QLineEdit>(("EditSystemUUID" + QByteArray::number(i)).constData()))) +
                '\r';
        ZMLxchIDSystem = FileNameSafeStr(text(ctl<QLineEdit>("EditSysZMLxchID")), 64);
        setText(ctl<QLineEdit>("EditSysZMLxchID"), ZMLxchIDSystem);
        // Only a checked box keeps the identifiers, taking the channel text from the host;
        // unchecked, both the device text and the channel text are cleared.
        if (checked("ChkBoxSysZAVML")) {
            SystemPage().RebuildZMLxchIDTree(ZMLxchIDChannels);
        } else {
            ZMLxchIDSystem.clear();
            ZMLxchIDChannels.clear();
        }
        // Recomputes the flag from the values just taken and updates the check box and the tab to
        // match.
        updateExchangeIDsActive(*this);
    }
}

void TSystemFunc::SetCaption()
{
    // The caption, for example "TypText: 0000000001 / Name", is set only when there is a current
    // tree node.
    if (CurrentFuncNode)
        CurrentFuncNode->SetText(TypText + ": " + Nr + " / " + Name);
}
