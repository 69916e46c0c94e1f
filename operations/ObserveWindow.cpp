/*
 * An observer window that shows each channel's instantaneous value, with an edit field for a value
 * to store. A 100 ms timer counts MyAutoCounter down and starts a read when it reaches zero. On
 * the first read ButRefreshClick loads the configuration and builds the rows, over IP
 * (xmlconfig.xml) or by block protocol (F0005), and then reads the values. ButStoreClick checks
 * every entry and then sends it for each row. LockButtons and UpdateButtons bracket each
 * operation, and busy_ with the wait cursor marks that one is running.
 */
#include "operations/ObserveWindow.h"

#include "comm/KomObj.h"
#include "comm/PhoneBook.h"
#include "common/AnsiStrings.h"
#include "common/DateUtils.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "common/XmlText.h"
#include "operations/OP1Dialogue.h"
#include "operations/OP1Values.h"
#include "operations/OnlineTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Fixed window width; the rows widget is 30 narrower to leave room for the scroll bar.
constexpr int FixedWidth = 565;
constexpr int MaxHeight = 2000;
// Row i sits at y = 15 + 35 * i.
constexpr int RowPitch = 35;
// 40 ticks of 100 ms: four seconds between automatic reads.
constexpr int AutoReadTicks = 40;
const char* const NoConnection = "!!! No more connection !!!";

QPushButton* MakeButton(QWidget* parent, const char* name, int textId)
{
    auto* b = new QPushButton(LangText(textId), parent);
    b->setObjectName(QString::fromLatin1(name));
    SetLangTag(b, textId);
    b->setAutoDefault(false);
    return b;
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text = {})
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText); // logger texts, never markup
    return l;
}

} // namespace

TObserveWindow::TObserveWindow(QWidget* owner) : TFrmObserve(owner)
{
    SetLangTag(this, 6520);
    MyTimer = new QTimer(this);
    MyTimer->setObjectName("MyTimer");
    MyTimer->setInterval(100);

    PanelTop = new QFrame(this);
    PanelTop->setObjectName("PanelTop");
    LblMs = MakeLabel(PanelTop, QStringLiteral("LblMs"), QStringLiteral("-"));
    LblPower = MakeLabel(PanelTop, QStringLiteral("LblPower"), QStringLiteral("-"));
    LblDateTime = MakeLabel(PanelTop, QStringLiteral("LblDateTime"), QStringLiteral("-"));
    auto* top = new QHBoxLayout(PanelTop);
    top->addWidget(LblMs, 1);
    top->addWidget(LblPower);
    top->addWidget(LblDateTime);

    ScrollBoxSs = new QScrollArea(this);
    ScrollBoxSs->setObjectName("ScrollBoxSs");
    rows_ = new QWidget;
    rows_->setObjectName("ScrollBoxSsRows");
    rows_->resize(FixedWidth - 30, 20);
    ScrollBoxSs->setWidget(rows_);

    PanelBot = new QFrame(this);
    PanelBot->setObjectName("PanelBot");
    LblSsXch = MakeLabel(PanelBot, QStringLiteral("LblSsXch"));
    ButStore = MakeButton(PanelBot, "ButStore", 178);
    ButRefresh = MakeButton(PanelBot, "ButRefresh", 649);
    ChkBoxAutoRead = new QCheckBox(LangText(6528), PanelBot);
    ChkBoxAutoRead->setObjectName("ChkBoxAutoRead");
    SetLangTag(ChkBoxAutoRead, 6528);
    ButEnde = MakeButton(PanelBot, "ButEnde", 69);
    MyStatusBar = new QStatusBar(PanelBot);
    MyStatusBar->setObjectName("MyStatusBar");
    MyStatusBar->setSizeGripEnabled(false);
    auto* bottom = new QVBoxLayout(PanelBot);
    bottom->addWidget(LblSsXch);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButStore);
    buttons->addWidget(ButRefresh);
    buttons->addWidget(ChkBoxAutoRead);
    buttons->addStretch();
    buttons->addWidget(ButEnde);
    bottom->addLayout(buttons);
    bottom->addWidget(MyStatusBar);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(PanelTop);
    outer->addWidget(ScrollBoxSs, 1);
    outer->addWidget(PanelBot);
    setFixedWidth(FixedWidth);
    setMinimumHeight(350);
    setMaximumHeight(MaxHeight);
    resize(FixedWidth, 400);

    connect(MyTimer, &QTimer::timeout, this, &TObserveWindow::MyTimerTimer);
    connect(ChkBoxAutoRead, &QCheckBox::clicked, this, &TObserveWindow::ChkBoxAutoReadClick);
    connect(ButEnde, &QPushButton::clicked, this, &TObserveWindow::ButEndeClick);
    connect(ButRefresh, &QPushButton::clicked, this, &TObserveWindow::ButRefreshClick);
    connect(ButStore, &QPushButton::clicked, this, &TObserveWindow::ButStoreClick);

    LangTranslateForm(this);
    setWindowTitle(QStringLiteral("ZAV Data Logger Operating Program  -  ") + LangText(6520));
    LblSsXch->setText(QStringLiteral("#  ") + LangText(5364));
    LblSsXch->setVisible(false);
    UpdateButtons();
    // With the counter at 1, the first timer tick after showing reads at once.
    MyAutoCounter = 1;
}

TObserveWindow::~TObserveWindow()
{
    SetBusyCursor(false);
}

void TObserveWindow::SetBusyCursor(bool on)
{
    // The override cursor is pushed only once per busy stretch, so each push gets exactly one
    // restore.
    if (on && !busy_)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (!on && busy_)
        QApplication::restoreOverrideCursor();
    busy_ = on;
}

void TObserveWindow::showEvent(QShowEvent* event)
{
    TFrmObserve::showEvent(event);
    MyTimer->start();
}

void TObserveWindow::done(int result)
{
    // The timer stops before closing, so no read starts in a closing window.
    MyTimer->stop();
    TFrmObserve::done(result);
}

void TObserveWindow::reject()
{
    // While an operation runs, closing acts like the end button and only requests a cancel.
    if (busy_)
        ButEndeClick();
    else
        TFrmObserve::reject();
}

bool TObserveWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving an edit field checks that row's entry.
    if (event->type() == QEvent::FocusOut)
        for (int i = 0; i < int(ObsArray.size()); ++i)
            if (ObsArray[i].EditValue == watched)
                ObsEditExit(i);
    return TFrmObserve::eventFilter(watched, event);
}

bool TObserveWindow::IsIP() const
{
    return KomObj && KomObj->KomTypIPConnect;
}

void TObserveWindow::MyTimerTimer()
{
    if (!KomObj || !KomObj->VerbindungIsOpen || busy_)
        return;
    // Zero switches the counting off; otherwise the read starts when the counter steps from 1 to
    // 0.
    if (MyAutoCounter > 0 && --MyAutoCounter == 0)
        ButRefreshClick();
}

void TObserveWindow::ChkBoxAutoReadClick()
{
    // Five ticks: the first automatic read starts half a second after checking the box.
    MyAutoCounter = ChkBoxAutoRead->isChecked() && ButRefresh->isEnabled() ? 5 : 0;
}

void TObserveWindow::ButEndeClick()
{
    // During a protocol dialogue the button only sets the cancel flag. The window closes only when
    // no operation runs.
    if (KomObj && KomObj->VerbindungIsOpen && KomObj->ProtokollIsOpen)
        KomObj->OP1AbbruchFlag = true;
    else if (!busy_)
        close();
}

void TObserveWindow::LockButtons()
{
    ButEnde->setEnabled(false);
    ButRefresh->setEnabled(false);
    ButStore->setEnabled(false);
    SetBusyCursor(true);
}

void TObserveWindow::UpdateButtons()
{
    ButEnde->setEnabled(true);
    ButRefresh->setEnabled(true);
    bool entered = false;
    for (const TObsChannel& row : ObsArray)
        entered = entered || !row.EditValue->text().trimmed().isEmpty();
    ButStore->setVisible(entered);
    ButStore->setEnabled(entered);
    // An entry waiting to be stored switches automatic reading off and locks the checkbox.
    if (entered)
        ChkBoxAutoRead->setChecked(false);
    ChkBoxAutoRead->setEnabled(!entered);
    SetBusyCursor(false);
}

void TObserveWindow::AddChannelRow(const TObsChannelConfig& c)
{
    const int i = int(ObsArray.size());
    const QString n = QString::number(i);
    TObsChannel row;
    row.Nr = c.Nr;
    row.LblNrName = MakeLabel(rows_, QStringLiteral("LblNrName") + n, FromAnsi(c.Name));
    // Row 2 puts its label at y = 85 and its edit field at y = 82.
    row.LblNrName->setGeometry(20, 15 + RowPitch * i, 285, 20);
    row.LblValueChanges = MakeLabel(rows_, QStringLiteral("LblValueChanges") + n,
                                    c.ValueChanges ? QStringLiteral("#") : QString());
    row.LblValueChanges->setGeometry(310, 15 + RowPitch * i, 10, 20);
    row.EditValue = new QLineEdit(rows_);
    row.EditValue->setObjectName(QStringLiteral("EditValue") + n);
    row.EditValue->setGeometry(320, 12 + RowPitch * i, 80, 24);
    row.EditValue->setMaxLength(7);
    QFont editFont = row.EditValue->font();
    editFont.setPointSize(10);
    editFont.setBold(true);
    row.EditValue->setFont(editFont);
    // Only observable channels get a visible edit field.
    row.EditValue->setVisible(c.Observable);
    row.EditValue->installEventFilter(this);
    connect(row.EditValue, &QLineEdit::textEdited, this, &TObserveWindow::ObsEditChange);
    row.LblMomValue = MakeLabel(rows_, QStringLiteral("LblMomValue") + n, QStringLiteral("-"));
    QFont valueFont = row.LblMomValue->font();
    valueFont.setPointSize(11);
    valueFont.setBold(true);
    row.LblMomValue->setFont(valueFont);
    row.LblMomValue->setGeometry(410, 15 + RowPitch * i, 60, 20);
    row.LblDim = MakeLabel(rows_, QStringLiteral("LblDim") + n, FromAnsi(c.Dim));
    row.LblDim->setGeometry(470, 15 + RowPitch * i, 60, 20);
    row.NoMomValue = c.NoMomValue;
    row.ValueChanges = c.ValueChanges;
    row.IsUnipolar = c.IsUnipolar;
    row.KommaPos = c.KommaPos;
    // Children added to a widget already on screen stay hidden until shown.
    for (QWidget* w :
         std::initializer_list<QWidget*>{row.LblNrName, row.LblValueChanges, row.LblMomValue, row.LblDim})
        w->show();
    ObsArray.push_back(row);
    // The rows widget grows one pitch per row, so the scroll area covers all rows.
    rows_->resize(rows_->width(), 15 + RowPitch * (i + 1));
    // From the seventh row on, the window grows one pitch per row, up to MaxHeight.
    if (i >= 6)
        resize(width(), std::min(height() + RowPitch, MaxHeight));
}

void TObserveWindow::ShowConfig(const TObsConfig& config)
{
    LblMs->setText(FromAnsi(config.LblMs));
    LblPower->setText(FromAnsi(config.LblPower));
    bool anyChange = false;
    for (const TObsChannelConfig& c : config.Channels) {
        AddChannelRow(c);
        anyChange = anyChange || c.ValueChanges;
        // Repainted per row, so rows appear while they are built.
        repaint();
    }
    resize(width(), std::min(height() + 5, MaxHeight));
    LblSsXch->setVisible(anyChange);
}

QByteArray TObserveWindow::Placeholder(const TObsChannel& row) const
{
    // KommaPos 2 gives "*.**"; 0 gives "*.", and values above 5 give five stars.
    return "*." + QByteArray("*****").left(std::clamp(row.KommaPos, 0, 5));
}

void TObserveWindow::ButRefreshClick()
{
    if (busy_)
        return;
    if (!KomObj || !KomObj->VerbindungIsOpen) {
        MyStatusBar->showMessage(QString::fromLatin1(NoConnection));
        QApplication::beep();
        return;
    }
    KomObj->RefreshModemVerbindungsTimer(0);
    LockButtons();
    // The time is reset, so a failed read shows no old time.
    LblDateTime->setText(QStringLiteral("-"));
    if (IsIP())
        ReadIP();
    else
        ReadBlockProtocol();
    UpdateButtons();
    // The line is gone: said once, and the operation ends.
    if (KomObj && KomObj->ReportLinkLost()) {
        close();
        return;
    }
    // The next automatic read comes four seconds after this one ends.
    if (ChkBoxAutoRead->isChecked())
        MyAutoCounter = AutoReadTicks;
}

void TObserveWindow::ReadIP()
{
    TKomObj& kom = *KomObj;
    // The configuration is read only while no rows exist, so the rows are built once per window.
    if (ObsArray.empty()) {
        if (kom.BrixCommand("xmlconfig.xml", 1, 120, false, true, "DONE\r\n", 1) &&
            !kom.BrixCommandErg.isEmpty()) {
            TObsConfig config;
            ParseObserverConfigXML(kom.BrixCommandErg, config);
            ShowConfig(config);
            kom.BrixCommand("terminal.html?command=clsetobserver&mode=100", 1, -1, false, true, "DONE\r\n",
                            1);
            PhoneBookUpdateAfterConnect(config.StationNr, config.StationName, true, {}, false);
        }
        // A failed command has shown its own message.
    }
    if (kom.Window)
        kom.Window->SetKomStatusText(0, {});
    for (TObsChannel& row : ObsArray)
        row.LblMomValue->clear();
    repaint();
    // The end button stays off during the value read; UpdateButtons turns it back on.
    ButEnde->setEnabled(false);

    QByteArray answer;
    if (!kom.HTTPPortGet("getinstvalues.html", answer, 600)) {
        MessageDlgLang(LangText(5349) + QStringLiteral(" (") + LangText(5017) + QStringLiteral("?)\r\n") +
                           QStringLiteral("Error! Response: ") + FromAnsi(answer),
                       mtError, mbOK, 0);
        return;
    }
    // Same extraction loop as the values table, but rows are matched by exact channelId.
    for (;;) {
        QByteArray content;
        TAnsiStringList attrs;
        const qsizetype before = answer.size();
        XMLExtractTag("ChannelData", answer, false, content, &attrs);
        if (answer.size() == before)
            break;
        const QByteArray channel = attrs.Values("channelId");
        auto row = std::find_if(ObsArray.begin(), ObsArray.end(),
                                [&](const TObsChannel& r) { return r.Nr == channel; });
        // Channels without a row are skipped.
        if (row == ObsArray.end())
            continue;
        QByteArray value;
        TAnsiStringList valueAttrs;
        XMLGetTag("VInst", content, false, value, &valueAttrs);
        bool ok = false;
        int code = valueAttrs.Values("errorcode").trimmed().toInt(&ok);
        if (!ok)
            code = -1;
        QByteArray text;
        // Order of the cases: placeholder for rows without an instantaneous value, then "-?-" for
        // an empty value, then the error text, then the value itself.
        if (row->NoMomValue)
            text = Placeholder(*row);
        else if (value.isEmpty())
            text = "-?-";
        else if (value == "0" && code > 0)
            text = OP1ErrorText(code);
        else
            text = value;
        row->LblMomValue->setText(FromAnsi(text));
        // The time label ends up with the last matched channel's time.
        LblDateTime->setText(DateTimeText(ISOStrToDateTime(valueAttrs.Values("t"))));
    }
}

void TObserveWindow::ReadBlockProtocol()
{
    TKomObj& kom = *KomObj;
    try {
        // The dialogue's destructor closes it when an exception leaves early. The catch lets the
        // refresh still reach UpdateButtons.
        TOP1Dialogue dialogue(kom);
        if (!dialogue.IsOpen()) {
            // A lost line is named once, after the read.
            if (!kom.LinkLost())
                MessageDlgLang(QStringLiteral("Communication failed!"), mtWarning, mbOK, 0);
        } else {
            if (ObsArray.empty()) {
                const QByteArray answer = dialogue.Command("F0005", "K23", 4000, 2);
                TObsConfig config;
                const bool station = !answer.isEmpty() && ParseObserverConfigOP1(answer, config);
                // The rows are built from any answer. The follow-up command and the phone book
                // update run only when the answer parsed as a station.
                if (!answer.isEmpty())
                    ShowConfig(config);
                if (station) {
                    dialogue.Command("F0015P100", "*", 4000, 2);
                    // Set again, so that command's outcome does not change what the dialogue's
                    // closing records.
                    kom.ProtokollIsOpen = true;
                    if (kom.ModemVerbindungAktiv)
                        PhoneBookUpdateAfterConnect(config.StationNr, config.StationName, false, {}, false);
                }
            }
            for (TObsChannel& row : ObsArray) {
                if (row.NoMomValue) {
                    row.LblMomValue->setText(FromAnsi(Placeholder(row)));
                    continue;
                }
                row.LblMomValue->setText(QStringLiteral("-"));
                // One try with a 60 s time-out; the status bar shows the countdown.
                const QByteArray answer = dialogue.Command("F0017G" + row.Nr, "K23", 60000, 1, MyStatusBar);
                QByteArray text = "-?-";
                if (!answer.isEmpty()) {
                    // true: the time stamp is the answer's own K24 time.
                    const TOP1Value v = DecodeOP1Value(answer, true, OP1ValueStyle::StyleObserver);
                    text = v.Text;
                    LblDateTime->setText(DateTimeText(v.TimeStamp));
                }
                row.LblMomValue->setText(FromAnsi(text));
                MyStatusBar->clearMessage();
            }
        }
        dialogue.Close();
    } catch (...) {
    }
}

bool TObserveWindow::ValidateEntry(int i)
{
    TObsChannel& row = ObsArray[i];
    const TObsEntryCheck check =
        ValidateObserverEntry(ToAnsi(row.EditValue->text()), row.KommaPos, row.IsUnipolar);
    if (!check.Message.isEmpty())
        MessageDlgLang(check.Message, mtWarning, mbOK, 0);
    // The checked text is written back even when the entry is refused.
    row.EditValue->setText(FromAnsi(check.Text));
    if (!check.Valid)
        row.EditValue->setFocus();
    UpdateButtons();
    return check.Valid;
}

void TObserveWindow::ObsEditExit(int row)
{
    // During a running operation entries are not checked here; ButStoreClick checks them itself.
    if (!busy_)
        ValidateEntry(row);
}

void TObserveWindow::ObsEditChange()
{
    if (KomObj)
        KomObj->RefreshModemVerbindungsTimer(0);
    UpdateButtons();
    // An entry waiting to be stored stops the automatic reading.
    if (!ButStore->isHidden())
        MyAutoCounter = 0;
}

void TObserveWindow::ButStoreClick()
{
    if (KomObj)
        KomObj->RefreshModemVerbindungsTimer(0);
    LockButtons();
    for (int i = 0; i < int(ObsArray.size()); ++i) {
        // The first refused entry stops the store before anything is sent.
        if (!ValidateEntry(i)) {
            MessageDlgLang(LangText(6524), mtWarning, mbOK, 0);
            UpdateButtons();
            return;
        }
    }
    bool any = false;
    for (const TObsChannel& row : ObsArray)
        any = any || !row.EditValue->text().trimmed().isEmpty();
    if (!any) {
        MessageDlgLang(LangText(6525), mtInformation, mbOK, 0);
        UpdateButtons();
        return;
    }
    // Without a connection nothing is sent and the entries stay.
    if (!KomObj || !KomObj->VerbindungIsOpen) {
        UpdateButtons();
        return;
    }
    // Locked again, because ValidateEntry's UpdateButtons unlocked the buttons.
    LockButtons();
    const bool ip = IsIP();
    // Exceptions are swallowed so the buttons are restored below.
    try {
        if (ip) {
            for (int i = 0; i < int(ObsArray.size()); ++i)
                SendObservedValue(i);
        } else {
            StoreBlockProtocol();
        }
    } catch (...) {
    }
    UpdateButtons();
    // After a block-protocol store a read shows the new values; after an IP store there is none.
    if (!ip)
        ButRefreshClick();
}

void TObserveWindow::StoreBlockProtocol()
{
    TOP1Dialogue dialogue(*KomObj);
    if (!dialogue.IsOpen()) {
        // The logger never answered the wake-up, so no "A" is sent.
        dialogue.Drop();
        MessageDlgLang(QStringLiteral("Communication failed!"), mtWarning, mbOK, 0);
        return;
    }
    // Every row is sent inside one dialogue; rows without an entry return early.
    for (int i = 0; i < int(ObsArray.size()); ++i)
        SendObservedValue(i);
    dialogue.Close();
}

void TObserveWindow::SendObservedValue(int i)
{
    TObsChannel& row = ObsArray[i];
    const QByteArray entered = ToAnsi(row.EditValue->text()).trimmed();
    if (entered.isEmpty())
        return;
    TKomObj& kom = *KomObj;
    const QByteArray channel = SanitizeStationID(row.Nr, 4);
    // Channels marked as value-changing use mode 001, the others 101.
    const QByteArray mode = row.ValueChanges ? "001" : "101";
    row.LblNrName->setEnabled(false);
    QPalette palette = row.LblNrName->palette();
    // Black while sending; a failure turns the label red until the next send.
    palette.setColor(QPalette::WindowText, Qt::black);
    row.LblNrName->setPalette(palette);
    row.LblNrName->repaint();

    bool success = false;
    if (kom.KomTypIPConnect) {
        success = kom.BrixCommand("terminal.html?command=clsetobserver&mode=" + mode +
                                      "&value=" + ObserverValueIP(entered) + "&channel=" + channel,
                                  1, -1, false, true, "done", 1);
    } else {
        // The store counts as done when the answer contains '*'.
        success = kom.OP1Kommando("F0016G" + channel + "P" + mode + "W" + ObserverValueOP1(entered), "*", {},
                                  2, 4000, nullptr)
                      .contains('*');
    }
    if (success) {
        row.EditValue->clear();
    } else {
        MessageDlgLang(FromAnsi(entered) + QStringLiteral("  ") + LangText(6523), mtError, mbOK, 0);
        kom.ProtokollIsOpen = true; // the remaining rows are still sent
        palette.setColor(QPalette::WindowText, Qt::red);
        row.LblNrName->setPalette(palette);
    }
    row.LblNrName->setEnabled(true);
    // Once a value is sent, the next read shows the channel's value instead of the placeholder.
    row.NoMomValue = false;
}
