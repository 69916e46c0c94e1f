/*
 * Reads a logger's stored and instantaneous values over the open connection and shows them in a
 * three-column table: channel label, instantaneous value, stored value. A refresh takes one of
 * three roads. IP connections use HTTP requests, device type 28 uses text commands, and every
 * other device uses the block protocol. Each road fills the shared Table and redraws the grid
 * after every step. DisableButtons and EnableButtons bracket a reading and keep busy_, the wait
 * cursor and the end button's Cancel role in step. A timer starts the first reading once the
 * window is shown and the line is open.
 */
#include "operations/KomMomWindow.h"

#include "app/FrmLP.h"
#include "comm/KomObj.h"
#include "comm/PhoneBook.h"
#include "common/DeviceFamily.h"
#include "common/DialogService.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "common/Win1252.h"
#include "operations/OP1Dialogue.h"
#include "operations/OP1Values.h"
#include "operations/SDITransp.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

// A global, so the service checkbox keeps its state from one window to the next. The constructor
// clears it outside service mode, so instantaneous values are then always read.
bool MomWithoutInstValues = false;

namespace {

constexpr int HelpContext = 109;
const char* const NoConnection = "!!! No more connection !!!";

// A reading that failed on the HTTP road, with the text to show.
struct TMomReadError
{
    QByteArray Text;
};

// Built as "A (B?)" from two language texts and shown for every failed reading on both the HTTP
// and block-protocol roads.
QString ReadFailedText()
{
    return LangText(5349) + QStringLiteral(" (") + LangText(5017) + QStringLiteral("?)");
}

// setAutoDefault(false) stops a focused button from becoming the dialog's default, so Enter does
// not press Refresh or End.
QPushButton* MakeButton(QWidget* parent, const char* name, int textId)
{
    auto* b = new QPushButton(LangText(textId), parent);
    b->setObjectName(QString::fromLatin1(name));
    SetLangTag(b, textId);
    b->setAutoDefault(false);
    return b;
}

} // namespace

TKomMomWindow::TKomMomWindow(QWidget* owner) : TFrmKomMom(owner)
{
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // FunctionTree stays empty without FrmLP; ChannelLabel then shows bare channel numbers.
    if (FrmLP)
        FunctionTree = FrmLP->Items();
    MyTimer = new QTimer(this);
    MyTimer->setObjectName("MyTimer");
    // Fires every 100 ms until MyTimerTimer finds an open connection and stops it, so the first
    // reading waits for the line.
    MyTimer->setInterval(100);
    MyTimer->setSingleShot(false);

    StrGrid = new QTableWidget(1, 3, this);
    StrGrid->setObjectName("StrGrid");
    StrGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StrGrid->verticalHeader()->hide();
    StrGrid->setColumnWidth(0, 247);
    StrGrid->setColumnWidth(1, 180);
    StrGrid->setColumnWidth(2, 178);
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName("StatusBar");
    StatusBar->setSizeGripEnabled(false);
    // The filter turns a mouse press on the status bar into StatusBarClick, which hands it to
    // KomObj's OP1TimeoutCmdInc10s.
    StatusBar->installEventFilter(this);

    PanelBut = new QWidget(this);
    PanelBut->setObjectName("PanelBut");
    ButRefresh = MakeButton(PanelBut, "ButRefresh", 649);
    ButEnde = MakeButton(PanelBut, "ButEnde", 69);
    ButServiceSaveToFile = MakeButton(PanelBut, "ButServiceSaveToFile", 7550);
    ChkBoxMOMohneInstValues = new QCheckBox(LangText(7551), PanelBut);
    ChkBoxMOMohneInstValues->setObjectName("ChkBoxMOMohneInstValues");
    SetLangTag(ChkBoxMOMohneInstValues, 7551);
    auto* buttons = new QHBoxLayout(PanelBut);
    buttons->addWidget(ButServiceSaveToFile);
    buttons->addWidget(ChkBoxMOMohneInstValues);
    buttons->addStretch();
    buttons->addWidget(ButRefresh);
    buttons->addWidget(ButEnde);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(StrGrid, 1);
    outer->addWidget(PanelBut);
    outer->addWidget(StatusBar);
    setFixedWidth(650);
    setMinimumHeight(300);
    setMaximumHeight(2000);
    resize(650, 400);

    connect(MyTimer, &QTimer::timeout, this, &TKomMomWindow::MyTimerTimer);
    connect(ButRefresh, &QPushButton::clicked, this, &TKomMomWindow::ButRefreshClick);
    connect(ButEnde, &QPushButton::clicked, this, &TKomMomWindow::ButEndeClick);
    connect(ButServiceSaveToFile, &QPushButton::clicked, this, &TKomMomWindow::ButServiceSaveToFileClick);

    UpdateGUI();
    setProperty("HelpContext", HelpContext);
    EnableButtons();
    // Outside service mode the save button and the checkbox are hidden and the global flag is
    // cleared.
    ButServiceSaveToFile->setVisible(ServiceMode);
    ChkBoxMOMohneInstValues->setVisible(ServiceMode);
    if (!ServiceMode)
        MomWithoutInstValues = false;
    ChkBoxMOMohneInstValues->setChecked(MomWithoutInstValues);
    ShowTable();
}

TKomMomWindow::~TKomMomWindow()
{
    // Restores the cursor only when a reading left it overridden, keeping the override stack
    // balanced.
    if (busy_)
        QApplication::restoreOverrideCursor();
}

void TKomMomWindow::UpdateGUI()
{
    LangTranslateForm(this);
    SetCaption(LangText(5017));
    StrGrid->setHorizontalHeaderLabels({LangText(532), LangText(5572), LangText(5571)});
}

void TKomMomWindow::SetCaption(const QString& tail)
{
    setWindowTitle(FromAnsi(DeviceFamilyName(false)) + QStringLiteral(" - ") + tail);
}

void TKomMomWindow::showEvent(QShowEvent* event)
{
    TFrmKomMom::showEvent(event);
    // The first reading runs once the window is up.
    MyTimer->start();
}

void TKomMomWindow::done(int result)
{
    // Stopped so no reading can start after the dialog has ended.
    MyTimer->stop();
    TFrmKomMom::done(result);
}

void TKomMomWindow::reject()
{
    // Escape acts as the end button: a running block-protocol command is
    // cancelled, the window stays until the reading has ended.
    if (busy_)
        ButEndeClick();
    else
        TFrmKomMom::reject();
}

bool TKomMomWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == StatusBar && event->type() == QEvent::MouseButtonPress)
        StatusBarClick();
    return TFrmKomMom::eventFilter(watched, event);
}

void TKomMomWindow::ShowTable()
{
    // The row count follows Table, so rows left from a longer earlier table go away. Existing
    // items are reused and only missing ones are created.
    StrGrid->setRowCount(int(Table.Rows.size()));
    for (int r = 0; r < Table.Rows.size(); ++r)
        for (int c = 0; c < 3; ++c) {
            auto* item = StrGrid->item(r, c);
            if (!item) {
                item = new QTableWidgetItem;
                StrGrid->setItem(r, c, item);
            }
            item->setText(FromAnsi(Table.Rows[r][c]));
        }
    // repaint draws at once, so each step of a reading shows while the reading still runs inside
    // the click handler.
    StrGrid->repaint();
}

void TKomMomWindow::DisableButtons()
{
    ButRefresh->setEnabled(false);
    ButServiceSaveToFile->setEnabled(false);
    ChkBoxMOMohneInstValues->setEnabled(false);
    // The end button stays enabled under its new text and acts as Cancel while busy_ is set.
    ButEnde->setText(LangText(90));
    StatusBar->showMessage(LangText(5704) + QStringLiteral("..."));
    // Pushes the wait cursor only on the first call, so a second call, as ButRefreshClick then
    // ReadIP can make, still needs just one restore in EnableButtons.
    if (!busy_)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    busy_ = true;
}

void TKomMomWindow::EnableButtons()
{
    ButRefresh->setEnabled(true);
    ButServiceSaveToFile->setEnabled(true);
    ChkBoxMOMohneInstValues->setEnabled(true);
    ButEnde->setText(LangText(69));
    ButEnde->setEnabled(true);
    StatusBar->clearMessage();
    if (busy_)
        QApplication::restoreOverrideCursor();
    busy_ = false;
}

void TKomMomWindow::MyTimerTimer()
{
    // An interval of 0 also keeps the timer idle; once the line is open the timer is stopped
    // before anything else, so it fires only once.
    if (!KomObj || !KomObj->VerbindungIsOpen || MyTimer->interval() == 0)
        return;
    MyTimer->stop();
    if (ServiceMode)
        MessageDlgLang(QStringLiteral("Service Mode! Click now \"Refresh\"."), mtInformation, mbOK, 0);
    else
        ButRefreshClick();
}

void TKomMomWindow::ButEndeClick()
{
    // When no reading runs, the button simply closes the window.
    if (!busy_) {
        close();
        return;
    }
    // Cancel ends the running wait on every road: the block protocol's and
    // the text commands' waits look at the flag, an HTTP request is aborted.
    if (KomObj) {
        KomObj->OP1AbbruchFlag = true;
        KomObj->HTTPPort_Cancel();
    }
}

void TKomMomWindow::StatusBarClick()
{
    if (KomObj)
        KomObj->OP1TimeoutCmdInc10s();
}

QByteArray TKomMomWindow::ChannelLabel(const QByteArray& station, const QByteArray& channel) const
{
    const QByteArray name = ChannelNameFromTree(FunctionTree, station, channel);
    // With a tree name, channel "0010" and name "Level" give "0010 / Level"; with no name the
    // label is the bare channel.
    return name.isEmpty() ? channel : channel + " / " + name;
}

void TKomMomWindow::ButRefreshClick()
{
    // Guards against a second click reaching this handler while a reading is still running.
    if (busy_)
        return;
    if (!KomObj || !KomObj->VerbindungIsOpen) {
        StatusBar->showMessage(QString::fromLatin1(NoConnection));
        QApplication::beep();
        return;
    }
    // The checkbox is read once per reading, so changing it during a reading has no effect until
    // the next one.
    MomWithoutInstValues = ChkBoxMOMohneInstValues->isChecked();
    KomObj->OP1AbbruchFlag = false;
    if (KomObj->KomTypIPConnect) {
        ReadIP();
    } else {
        // Locked from the first exchange on: the bubbler sensor's measuring
        // time is asked before the values.
        DisableButtons();
        const int m = MeasuringSeconds();
        // Short measuring times pass 0; longer ones pass the measuring time plus 20 s, so 115 s
        // gives 135.
        KomObj->RefreshModemVerbindungsTimer(m <= 45 ? 0 : m + 20);
        // Nothing is read after a Cancel while the sensor was asked.
        if (!KomObj->ExchangeAborted()) {
            try {
                if (DeviceType28Flag)
                    ReadTextCommands(m);
                else
                    ReadBlockProtocol(m);
            } catch (...) {
            }
        }
        EnableButtons();
        // The line is gone: said once, and the operation ends.
        if (KomObj && KomObj->ReportLinkLost()) {
            KomObj->OP1AbbruchFlag = false;
            close();
            return;
        }
    }
    if (KomObj) {
        // A Cancel ends this reading only; the next one starts afresh.
        KomObj->OP1AbbruchFlag = false;
        KomObj->RefreshModemVerbindungsTimer(0);
    }
}

int TKomMomWindow::MeasuringSeconds()
{
    const TKomObj& kom = *KomObj;
    // Only subtype 0271, given by the flag or by type 27 with subtype 1, asks the sensor; every
    // other device uses 115 s.
    if (!Subtype0271Flag && !(kom.KomPar.MsTypNr == 27 && kom.KomPar.MsTypNrSub == 1))
        return 115;
    const int seconds = ParseSDIInt(SDITranspRequest(*KomObj, "OXM"));
    // An answer that holds no number falls back to 300 s.
    return seconds != SDINoNumber ? seconds : 300;
}

void TKomMomWindow::ReadIP()
{
    TKomObj& kom = *KomObj;
    DisableButtons();
    Table.ClearValues();
    // Keeps only the first row, so no values from an earlier reading stay on screen while the
    // request runs.
    Table.Rows.resize(1);
    ShowTable();
    QByteArray answer;
    try {
        // The stored values get a limit of 30 while the instantaneous values below get 600, in the
        // same units of HTTPPortGet.
        if (!kom.HTTPPortGet("lastvalues.xml", answer, 30))
            throw TMomReadError{"Error! Response: " + answer};
        const TMomStation station = ParseLastValuesXML(answer, Table);
        SetCaption(LangText(5017) + QStringLiteral(":  ") + FromAnsi(station.Id) + QStringLiteral(" / ") +
                   FromAnsi(station.Name));
        // The station's ID and name from the answer update the phone book entry for this
        // connection.
        PhoneBookUpdateAfterConnect(station.Id, station.Name, true, {}, false);
        ShowTable();
        if (!MomWithoutInstValues && !kom.ExchangeAborted()) {
            if (!kom.HTTPPortGet("getinstvalues.html", answer, 600))
                throw TMomReadError{"Error! Response: " + answer};
            ParseInstValuesXML(answer, Table);
            ShowTable();
        }
    } catch (const TMomReadError& e) {
        ShowTable();
        // A cancelled request is no failure of the logger.
        if (!kom.ExchangeAborted())
            DialogService().ShowMessage(ReadFailedText() + QStringLiteral("\r\n") + FromAnsi(e.Text));
    }
    EnableButtons();
}

void TKomMomWindow::ReadTextCommands(int measuringSeconds)
{
    TKomObj& kom = *KomObj;
    Table.ClearValues();
    ShowTable();
    // Both text commands wait for "DONE\r\n". MOMVALUES waits the measuring time plus 5 s, so 115
    // s gives 120000 ms.
    kom.BrixCommand("LASTVALUES", 1, 30000, true, true, "DONE\r\n", 3);
    Table.Rows.resize(1);
    ParseLastValuesXML(kom.BrixCommandErg, Table);
    ShowTable();
    // Stops after the stored values when the checkbox asks for that, when the line has dropped or
    // when Cancel was pressed.
    if (MomWithoutInstValues || !kom.VerbindungIsOpen || kom.ExchangeAborted())
        return;
    kom.BrixCommand("MOMVALUES", 1, measuringSeconds * 1000 + 5000, true, true, "DONE\r\n", 3);
    ParseInstValuesXML(kom.BrixCommandErg, Table);
    ShowTable();
}

void TKomMomWindow::ReadBlockProtocol(int measuringSeconds)
{
    TKomObj& kom = *KomObj;
    TOP1Dialogue dialogue(kom, true);
    if (!dialogue.IsOpen()) {
        dialogue.Drop();
        QCoreApplication::processEvents();
        if (kom.LinkLost())
            return; // named once after the read
        MessageDlgLang(LangTextSubst1(5342, FromAnsi(DeviceFamilyName(false))) + QStringLiteral(" (") +
                           LangText(5712) + QStringLiteral("?)"),
                       mtError, mbOK, 0);
        return;
    }
    dialogue.Command("F0000", "K23", -1, -1);
    // Without a known model name, the caption carries only the language text.
    const QByteArray model = kom.LoggerNameByMsTyp();
    QString caption =
        model.isEmpty() ? LangText(5017) : FromAnsi(model) + QStringLiteral(" - ") + LangText(5017);

    // The station number is taken from the stored-values answer, so the caption and the channel
    // labels both depend on it.
    const QByteArray stored = dialogue.Command("F0029G0000", "K23", 5000, 1);
    const QByteArray station = kom.OP1GetMsNr(stored);
    caption += QStringLiteral(":  ") + FromAnsi(station);
    setWindowTitle(caption);
    const QList<TOP1Value> storedValues = DecodeOP1Values(stored, false, OP1ValueStyle::StyleValues);
    if (!storedValues.isEmpty()) {
        // Table is rebuilt only when stored values decode; the rows are filled from index 1 on,
        // with the stored value in column 2.
        Table.Reset();
        int r = 1;
        for (const TOP1Value& v : storedValues) {
            TMomRow& row = Table.Row(r++);
            row[0] = ChannelLabel(station, v.Channel);
            row[2] = MomValueCell(v.Text, v.TimeStamp);
        }
        ShowTable();
    }
    if (kom.ModemVerbindungAktiv)
        PhoneBookUpdateAfterConnect(station, station, false, {}, false);

    if (!MomWithoutInstValues) {
        const QByteArray inst =
            dialogue.Command("F0017G0000", "K23", measuringSeconds * 1000 + 5000, 1, StatusBar);
        for (const TOP1Value& v : DecodeOP1Values(inst, true, OP1ValueStyle::StyleValues)) {
            // Instantaneous values go to their channel's row in column 1, and that row gets a
            // label only when it has none yet.
            TMomRow& row = Table.Row(Table.RowForChannel(v.Channel));
            if (row[0].trimmed().isEmpty())
                row[0] = ChannelLabel(station, v.Channel);
            row[1] = MomValueCell(v.Text, v.TimeStamp);
        }
        ShowTable();
    }

    const TOP1DialogueEnd end = dialogue.Close();
    // A failed reading is reported only when the protocol never opened and the user did not
    // cancel.
    if (!end.Cancelled && !end.ProtokollWasOpen)
        DialogService().ShowMessage(ReadFailedText());
}

void TKomMomWindow::ButServiceSaveToFileClick()
{
    // The header repeats the grid's column texts, so the copied block lines up with the visible
    // table.
    const TMomRow header{ToAnsi(LangText(532)), ToAnsi(LangText(5572)), ToAnsi(LangText(5571))};
    QApplication::clipboard()->setText(FromAnsi(MomTableClipboardText(header, Table)));
    MessageDlgLang(QStringLiteral("Copied to clipboard! (Formatted for EXCEL)"), mtInformation, mbOK, 0);
}
