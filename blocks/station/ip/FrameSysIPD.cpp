/*
 * Builds the IP device settings page with a general tab, a GSM-SMS tab and a modem settings tab,
 * keeps its controls consistent with the chosen device kind, and moves values between the page and
 * a TSystemIPDFunc block. ShowMore fills the controls with signals held back, then runs
 * CmbBoxDeviceTypChange and CmbBoxMdmGsmRoamingChange with a null sender so that visibility and
 * enabling follow without reporting a change; TakeMore reads the controls back. Each modem
 * action's commands and responses are stored as one CR-separated string and split across two memos
 * on the page. The block's DeviceTypOld, set in ShowMore, is read by the page's kind rules and by
 * TakeMore to decide when the COM3 interface is added or removed.
 */
#include "blocks/station/ip/FrameSysIPD.h"

#include "blocks/station/ip/IPPageParts.h"
#include "blocks/station/shared/IPListRows.h"
#include "blocks/station/shared/SimPIN.h"
#include "blocks/station/shared/SysKomSideFiles.h"
#include "common/ControlUtils.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"
#include "config/FuncTree.h"
#include "config/FuncTypes.h"
#include "config/StationServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>

namespace {

// Creates the page for the class info FrameSysIPDClass.
TFuncFrame* createFrameSysIPD(QWidget* owner)
{
    return new TFrameSysIPD(owner);
}

// The textChanged handler on each modem memo cuts the memo back to this many characters.
constexpr int MemoMaxLength = 255;
// This is the index after the three fixed items "---", "N 1-2" and "N 3-4"; the item exists only
// while the kind is the internal modem.
constexpr int GsmIntItem = 3; // the activation item of the internal modem

QByteArray trimmed(const QLineEdit* e)
{
    return TrimBytes(EditBytes(e));
}

// The memo has no line wrap, so each typed line stays one line, which matches memoLines splitting
// on line breaks.
QPlainTextEdit* makeMemo(QWidget* parent, const char* name, int x, int y)
{
    auto* m = MakeControl<QPlainTextEdit>(parent, name, x, y, 250, 60);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    return m;
}

// The lines of a memo as typed; a line break at the end opens no line.
QList<QByteArray> memoLines(const QPlainTextEdit* m)
{
    // Example: "AT\nOK\n" splits into "AT", "OK" and "", and the trailing empty entry is dropped,
    // giving two lines; an empty memo yields a single empty entry, which is also dropped, giving
    // no lines.
    QList<QByteArray> lines = ToAnsi(m->toPlainText()).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void setMemoLines(QPlainTextEdit* m, const QList<QByteArray>& lines)
{
    m->setPlainText(FromAnsi(lines.join('\n')));
}

// "c1 CR r1 CR c2 CR ..." into the command and the response memo.
void showPairs(const QByteArray& pairs, QPlainTextEdit* cmd, QPlainTextEdit* rsp)
{
    // Example: "ATZ\rOK\rATD\r" gives ATZ, OK and ATD once the trailing empty entry is dropped;
    // ATZ and ATD at even positions go to the command memo, and OK at an odd position goes to the
    // response memo.
    QList<QByteArray> lines = pairs.split('\r');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QList<QByteArray> c, r;
    for (int i = 0; i < lines.size(); ++i)
        (i % 2 == 0 ? c : r).append(lines[i]);
    setMemoLines(cmd, c);
    setMemoLines(rsp, r);
}

// Each command with its response, each line ended by CR. A command without
// response before the last gets an empty response line: the lines would
// otherwise shift between the memos when shown again.
QByteArray takePairs(const QPlainTextEdit* cmd, const QPlainTextEdit* rsp)
{
    // Example: commands A, B, C and the single response a give "A\ra\rB\r\rC\r". B gets an empty
    // response line because C follows, while C gets none because it is last. Responses beyond the
    // number of commands are dropped. showPairs turns this back into commands A, B, C and
    // responses a and an empty line.
    const QList<QByteArray> c = memoLines(cmd);
    const QList<QByteArray> r = memoLines(rsp);
    QByteArray s;
    for (int k = 0; k < c.size(); ++k) {
        s += TrimBytes(c[k]) + '\r';
        if (k < r.size())
            s += TrimBytes(r[k]) + '\r';
        else if (k + 1 < c.size())
            s += '\r';
    }
    return s;
}

// s upper-cased, cut to n and padded with "0" to at least min characters.
QByteArray pduString(const QLineEdit* e, int n, int min)
{
    // Example with n 20 and min 6: "ab1" becomes "AB1000", and a 25-character entry keeps its
    // first 20 characters.
    QByteArray s = AnsiUpperCase(trimmed(e)).left(n);
    if (s.size() < min)
        s += QByteArray(min - s.size(), '0');
    return s;
}

} // namespace

// Pairs the page's class name with its factory.
const TFrameClassInfo FrameSysIPDClass = {"TFrameSysIPD", &createFrameSysIPD};

TFrameSysIPD::TFrameSysIPD(QWidget* owner)
    : TIPTabPage(owner, "FrameSysIPD", "GrpBoxSysIPD", "PageControlSysIPD", 560, 400)
{
    // General
    TabSheetIPDGeneral = MakeTabSheet(Tabs, "TabSheetIPDGeneral", 362, LangText(362));
    QWidget* g = TabSheetIPDGeneral;
    EditIPDName = MakeEditRow(g, "LblIPDName", 500, "Name", 10, "EditIPDName", 40);
    SpinEditIPDIndexNr = MakeSpinRow(g, "LblIPDIndexNr", 2031, "Index", 40, "SpinEditIPDIndexNr", 1, 8);
    CmbBoxDeviceTyp = MakeComboRow(g, "LblDeviceTyp", 6802, "Device", 70, "CmbBoxDeviceTyp", 300);
    CmbBoxInterface = MakeComboRow(g, "LblInterface", 6801, "Interface", 100, "CmbBoxInterface", 300);
    CmbBoxCtrlKlemme = MakeComboRow(g, "LblCtrlKlemme", 7342, "Activation", 130, "CmbBoxCtrlKlemme", 120,
                                    {"---", "N 1-2", "N 3-4"});
    SpinEditCtrlLagTime =
        MakeSpinRow(g, "LblCtrlLagTime", 5955, "Lag time [s]", 160, "SpinEditCtrlLagTime", 0, 199);
    QLabel* lblMyRufNr = nullptr;
    // Text id 0 and an empty caption are passed; the label is kept in lblMyRufNr so its caption
    // can be composed after translation.
    EditMdmMyRufNr = MakeEditRow(g, "LblMdmMyRufNr", 0, "", 190, "EditMdmMyRufNr", 40, 200, 300, &lblMyRufNr);
    ChkBoxMdmSettingsAktiv =
        MakeLangCheckBox(g, "ChkBoxMdmSettingsAktiv", 10, 222, 400, 7362, "Modem settings");

    // GSM - SMS
    TabSheetIPDGsm = AddPageTab(Tabs, "TabSheetIPDGsm", "GSM - SMS");
    QWidget* m = TabSheetIPDGsm;
    EditMdmGsmEmailNo = MakeEditRow(m, "LblMdmGsmEmailNo", 0, "E-mail number", 10, "EditMdmGsmEmailNo", 40);
    EditMdmGsmFaxNo = MakeEditRow(m, "LblMdmGsmFaxNo", 0, "Fax prefix", 35, "EditMdmGsmFaxNo", 40);
    EditMdmGsmSimPIN = MakeEditRow(m, "LblMdmGsmSimPIN", 0, "SIM PIN", 60, "EditMdmGsmSimPIN", 4, 200, 60);
    // The guard wraps the PIN edit. ShowMore and TakeMore show the stored PIN through it, and each
    // typed change is passed to its TakeEntry.
    SimPINGuard = new TSimPINGuard(EditMdmGsmSimPIN);
    CmbBoxMdmGsmRoaming = MakeComboRow(m, "LblMdmGsmRoaming", 7373, "Roaming", 85, "CmbBoxMdmGsmRoaming", 120,
                                       {"ON", "OFF", "manually"});
    EditMdmGsmOperatorCode = MakeEditRow(m, "LblMdmGsmOperatorCode", 0, "Operator code", 112,
                                         "EditMdmGsmOperatorCode", 6, 200, 80);
    // The list stays empty until the GSM tab is first shown.
    ListBoxOperatorCodes = MakeControl<QListWidget>(m, "ListBoxOperatorCodes", 200, 137, 320, 110);
    EditMdmGsmSmsPduStr1 =
        MakeEditRow(m, "LblMdmGsmSmsPduStr1", 0, "PDU string 1", 255, "EditMdmGsmSmsPduStr1", 20, 200, 160);
    EditMdmGsmSmsPduStr2 =
        MakeEditRow(m, "LblMdmGsmSmsPduStr2", 0, "PDU string 2", 280, "EditMdmGsmSmsPduStr2", 6, 200, 60);

    // Modem settings
    TabSheetIPDModem = AddPageTab(Tabs, "TabSheetIPDModem", "Modem settings");
    QWidget* d = TabSheetIPDModem;
    CmbBoxMdmPreset = MakeComboRow(d, "LblMdmPreset", 7368, "Preset", 10, "CmbBoxMdmPreset", 250, {}, 135);
    SpinEditMdmRetries =
        MakeSpinRow(d, "LblMdmRetries", 6874, "Retries", 40, "SpinEditMdmRetries", 0, 5, 135);
    QLabel* lblCmdTimeout = MakeLangLabel(d, "LblMdmCmdTimeout", 210, 42, 150, 6823, "Command timeout  [s]");
    SpinEditMdmCmdTimeout = MakeRangeSpin(d, "SpinEditMdmCmdTimeout", 365, 40, 1, 99);
    ChkBoxMdmDTRCtrl = MakeLangCheckBox(d, "ChkBoxMdmDTRCtrl", 10, 70, 200, 0, "DTR");
    ChkBoxMdmRTSCTSFlowCtrl = MakeLangCheckBox(d, "ChkBoxMdmRTSCTSFlowCtrl", 210, 70, 250, 0, "RTS/CTS");
    QLabel* lblCommand = MakeLangLabel(d, "LblMdmCommand", 10, 95, 250, 2450, "Command");
    MakeLangLabel(d, "LblMdmResponse", 270, 95, 250, 7372, "Response");
    // ModemMemos receives command then response for each row, so indexes 0/1 are init-connect, 2/3
    // disconnect and 4/5 reset. ShowMore, TakeMore and CmbBoxMdmPresetChange rely on this order.
    const struct
    {
        const char* Kind;
        int TextId;
        const char* Caption;
    } memoRows[] = {{"InitConnect", 0, "Initialize && Connect"},
                    {"Disconnect", 6692, "Disconnect"},
                    {"Reset", 5067, "Test / Reset"}};
    for (int i = 0; i < 3; ++i) {
        const QByteArray kind = memoRows[i].Kind;
        // Rows are 85 px apart at y 115, 200 and 285, and each row's memos sit 20 px below its
        // label.
        const int y = 115 + 85 * i;
        MakeLangLabel(d, ("LblMdm" + kind).constData(), 10, y, 500, memoRows[i].TextId, memoRows[i].Caption);
        ModemMemos[size_t(2 * i)] = makeMemo(d, ("MemoMdm" + kind + "Cmd").constData(), 10, y + 20);
        ModemMemos[size_t(2 * i + 1)] = makeMemo(d, ("MemoMdm" + kind + "Rsp").constData(), 270, y + 20);
    }

    MaskPasswordsOnEntry(this, {EditMdmGsmSimPIN});

    LangTranslateForm(this);
    // Composed captions, after the translation.
    for (const QString& kind : {LangText(6845), LangText(6846), LangText(6847), LangText(6848),
                                LangText(6849), QStringLiteral("Tetra Radio")})
        CmbBoxDeviceTyp->addItem(kind);
    lblMyRufNr->setText(LangText(435) + " (" + LangText(131) + ")");
    ChkBoxMdmSettingsAktiv->setText(ChkBoxMdmSettingsAktiv->text() + " (" + LangText(6450) + ")");
    {
        // The position is searched in an upper-cased copy so that any case matches, and the six
        // characters are then removed from the translated text.
        QString t = LangText(6823);
        const qsizetype at = t.toUpper().indexOf(QLatin1String("HAYES "));
        if (at >= 0)
            t.remove(at, 6);
        lblCmdTimeout->setText(t);
    }
    ChkBoxMdmDTRCtrl->setText("DTR " + LangText(5062));
    ChkBoxMdmRTSCTSFlowCtrl->setText("RTS/CTS " + LangText(5061));
    FindControl<QLabel>(d, "LblMdmInitConnect")->setText(LangText(5066) + " && " + LangText(6694));
    // Only the first word of text 5068 is used; leading blanks are skipped.
    lblCommand->setText(LangText(5068).section(' ', 0, 0, QString::SectionSkipEmpty));

    FitIPPage(this, GrpBox);
    Tabs->setCurrentWidget(TabSheetIPDGeneral);
    // shownTab_ holds the tab last accepted. PageControlSysIPDChanging reads it to learn which tab
    // is being left.
    shownTab_ = TabSheetIPDGeneral;
    // The PDU string edits and their captions are shown only in service mode.
    SetShownWithCaptions({EditMdmGsmSmsPduStr1, EditMdmGsmSmsPduStr2}, ServiceMode);

    // currentIndexChanged also fires on changes made in code, so the places that set this index
    // themselves hold its signals back. The interface combo uses activated, which reacts only to a
    // user's choice.
    connect(CmbBoxDeviceTyp, &QComboBox::currentIndexChanged, this,
            [this] { CmbBoxDeviceTypChange(CmbBoxDeviceTyp); });
    connect(CmbBoxInterface, &QComboBox::activated, this, [this] { CmbBoxInterfaceChange(CmbBoxInterface); });
    connect(CmbBoxCtrlKlemme, &QComboBox::currentIndexChanged, this,
            [this] { CmbBoxCtrlKlemmeChange(CmbBoxCtrlKlemme); });
    ConnectIPIndexRule(this, SpinEditIPDIndexNr, IPDeviceIndexNrs, 8);
    connect(ChkBoxMdmSettingsAktiv, &QCheckBox::toggled, this,
            [this] { ChkBoxMdmSettingsAktivClick(ChkBoxMdmSettingsAktiv); });
    connect(CmbBoxMdmGsmRoaming, &QComboBox::currentIndexChanged, this,
            [this] { CmbBoxMdmGsmRoamingChange(CmbBoxMdmGsmRoaming); });
    connect(EditMdmGsmSimPIN, &QLineEdit::textEdited, this, [this] { EditMdmGsmSimPINChange(); });
    connect(EditMdmGsmOperatorCode, &QLineEdit::editingFinished, this,
            [this] { EditMdmGsmOperatorCodeExit(); });
    connect(ListBoxOperatorCodes, &QListWidget::itemClicked, this, [this] { ListBoxOperatorCodesClick(); });
    connect(CmbBoxMdmPreset, &QComboBox::activated, this, [this] { CmbBoxMdmPresetChange(); });
    for (QPlainTextEdit* memo : ModemMemos)
        connect(memo, &QPlainTextEdit::textChanged, this, [memo] {
            // A memo holds at most MemoMaxLength characters.
            if (memo->toPlainText().size() > MemoMaxLength) {
                // Signals are held back while cutting, so the rewrite does not run this handler
                // again.
                const QSignalBlocker quiet(memo);
                memo->setPlainText(memo->toPlainText().left(MemoMaxLength));
                memo->moveCursor(QTextCursor::End);
            }
        });
    // Entering a modem setting clears the preset choice.
    for (QWidget* w : std::initializer_list<QWidget*>{SpinEditMdmRetries, SpinEditMdmCmdTimeout,
                                                      ChkBoxMdmDTRCtrl, ChkBoxMdmRTSCTSFlowCtrl})
        w->installEventFilter(this);
    for (QPlainTextEdit* m : ModemMemos)
        m->installEventFilter(this);
    connect(EditIPDName, &QLineEdit::editingFinished, this, [this] { PageGrpBoxExit(EditIPDName); });
    // currentChanged fires after the switch. When leaving is refused, PageControlSysIPDChanging
    // has already moved back to the modem tab, so shownTab_ and the help context stay as they
    // were.
    connect(Tabs, &QTabWidget::currentChanged, this, [this] {
        if (!PageControlSysIPDChanging())
            return;
        shownTab_ = Tabs->currentWidget();
        if (shownTab_ == TabSheetIPDGsm)
            TabSheetIPDGsmShow();
        else if (shownTab_ == TabSheetIPDModem)
            TabSheetIPDModemEnter();
        PageSetHelpCtx(TabHelpCtx());
    });
}

bool TFrameSysIPD::eventFilter(QObject* watched, QEvent* event)
{
    // Every FocusIn on a filtered control is treated as entering a modem setting; the event then
    // still goes to TFuncFrame's handling.
    if (event->type() == QEvent::FocusIn)
        ModemSettingEnter(watched);
    return TFuncFrame::eventFilter(watched, event);
}

int TFrameSysIPD::interfaceCOM3Item() const
{
    // Gives -1 while the COM3 name is not in the list.
    return CmbBoxInterface->findText(QString::fromLatin1(IPInterfaceCOM3Name));
}

// A LAN device belongs on the Ethernet interface (position 2), every other
// kind on a serial one.
void TFrameSysIPD::interfaceFollowsKind(int kind)
{
    // Example: a LAN kind with interface 1 and at least three items moves to item 2, while a
    // serial kind standing on item 2 moves to item 0. The interface combo's signals are held back
    // meanwhile.
    const int pos = CmbBoxInterface->currentIndex();
    const QSignalBlocker quiet(CmbBoxInterface);
    if (kind == IPDeviceLAN && (pos == 0 || pos == 1) && CmbBoxInterface->count() > 2)
        CmbBoxInterface->setCurrentIndex(2);
    else if (kind != IPDeviceLAN && pos == 2)
        CmbBoxInterface->setCurrentIndex(0);
}

void TFrameSysIPD::CmbBoxDeviceTypChange(QObject* sender)
{
    // The kind is corrected first, written back quietly if it changed, and then the dependent
    // controls follow it in the numbered steps.
    int kind = CmbBoxDeviceTyp->currentIndex();
    // 1. The small model has no LAN device.
    if (Subtype02801Flag && kind == IPDeviceLAN)
        kind = IPDeviceModemExternal;
    // 4. There is one internal modem.
    if (kind == IPDeviceModemInternal && IPInterfaceNamesHoldCOM3() &&
        !(Block && Block->DeviceTypOld == IPDeviceModemInternal))
        kind = IPDeviceModemExternal;
    if (kind != CmbBoxDeviceTyp->currentIndex()) {
        const QSignalBlocker quiet(CmbBoxDeviceTyp);
        CmbBoxDeviceTyp->setCurrentIndex(kind);
    }
    // 2.
    if (!Subtype02801Flag)
        interfaceFollowsKind(kind);
    // 3.
    SetTabShown(TabSheetIPDGsm, kind == IPDeviceModemExternal || kind == IPDeviceModemInternal);
    const bool dialNr =
        kind == IPDeviceModemExternal || kind == IPDeviceModemInternal || kind == IPDeviceHayes;
    SetShownWithCaptions({EditMdmMyRufNr}, dialNr);
    {
        const QSignalBlocker quietInterface(CmbBoxInterface);
        const QSignalBlocker quietKlemme(CmbBoxCtrlKlemme);
        // For the internal modem, COM3 is appended if missing and selected, the "GSM int." item is
        // appended if missing and chosen, and the lag time is raised to at least 10 s.
        if (kind == IPDeviceModemInternal) {
            // 5.
            if (interfaceCOM3Item() < 0)
                CmbBoxInterface->addItem(QString::fromLatin1(IPInterfaceCOM3Name));
            CmbBoxInterface->setCurrentIndex(interfaceCOM3Item());
            if (CmbBoxCtrlKlemme->count() <= GsmIntItem)
                CmbBoxCtrlKlemme->addItem("GSM int.");
            CmbBoxCtrlKlemme->setCurrentIndex(GsmIntItem);
            if (SpinEditCtrlLagTime->value() < 10)
                SpinEditCtrlLagTime->setValue(10);
        } else {
            // 6.
            const int com3 = interfaceCOM3Item();
            if (com3 >= 0) {
                const int pos = CmbBoxInterface->currentIndex();
                CmbBoxInterface->removeItem(com3);
                CmbBoxInterface->setCurrentIndex(pos >= 0 && pos < com3 ? pos : 0);
            }
            // An activation beyond the three fixed items falls back to "---" before the extra
            // items are removed.
            if (CmbBoxCtrlKlemme->currentIndex() > 2)
                CmbBoxCtrlKlemme->setCurrentIndex(0);
            while (CmbBoxCtrlKlemme->count() > 3)
                CmbBoxCtrlKlemme->removeItem(CmbBoxCtrlKlemme->count() - 1);
        }
    }
    // 7.
    SetEnabledWithCaptions({CmbBoxInterface, CmbBoxCtrlKlemme}, kind != IPDeviceModemInternal);
    // The null sender recomputes the lag time's enabling without reporting a change.
    CmbBoxCtrlKlemmeChange(nullptr);
    // 8.
    bool offered = kind == IPDeviceTetra;
    if (kind == IPDeviceModemExternal || kind == IPDeviceHayes || kind == IPDeviceUnspecific)
        offered = ServiceMode || PageCustomerMode() == 1;
    ChkBoxMdmSettingsAktiv->setVisible(offered);
    if (!offered)
        ChkBoxMdmSettingsAktiv->setChecked(false);
    ChkBoxMdmSettingsAktivClick(nullptr);
    // Only a real sender reports a change; ShowMore passes nullptr.
    if (sender)
        PageAnyParameterChange(sender);
}

void TFrameSysIPD::CmbBoxInterfaceChange(QObject* sender)
{
    // A user's interface choice is corrected to match the current kind.
    interfaceFollowsKind(CmbBoxDeviceTyp->currentIndex());
    if (sender)
        PageAnyParameterChange(sender);
}

void TFrameSysIPD::CmbBoxCtrlKlemmeChange(QObject*)
{
    // For the internal modem the activation combo is disabled but fixed to "GSM int.", so that
    // kind enables the lag time on its own.
    const bool lag = (CmbBoxCtrlKlemme->isEnabled() && CmbBoxCtrlKlemme->currentIndex() > 0) ||
                     CmbBoxDeviceTyp->currentIndex() == IPDeviceModemInternal;
    SetEnabledWithCaptions({SpinEditCtrlLagTime}, lag);
}

void TFrameSysIPD::ChkBoxMdmSettingsAktivClick(QObject*)
{
    SetTabShown(TabSheetIPDModem, ChkBoxMdmSettingsAktiv->isChecked());
}

// Only the third roaming choice, "manually", enables the operator code edit and its list.
void TFrameSysIPD::CmbBoxMdmGsmRoamingChange(QObject*)
{
    SetEnabledWithCaptions({EditMdmGsmOperatorCode, ListBoxOperatorCodes},
                           CmbBoxMdmGsmRoaming->currentIndex() == 2);
}

void TFrameSysIPD::EditMdmGsmSimPINChange()
{
    SimPINGuard->TakeEntry();
}

void TFrameSysIPD::EditMdmGsmOperatorCodeExit()
{
    // The edit is rewritten, and a change reported, only when DigitsOnly with limit 6 alters the
    // text.
    const QByteArray code = EditBytes(EditMdmGsmOperatorCode);
    const QByteArray digits = DigitsOnly(code, 6);
    if (digits == code)
        return;
    SetEditBytes(EditMdmGsmOperatorCode, digits);
    PageAnyParameterChange(EditMdmGsmOperatorCode);
}

void TFrameSysIPD::ListBoxOperatorCodesClick()
{
    const QListWidgetItem* item = ListBoxOperatorCodes->currentItem();
    if (!item)
        return;
    // The clicked line's operator code is normalised by EditMdmGsmOperatorCodeExit, and a change
    // is reported even when that handler reports none.
    SetEditBytes(EditMdmGsmOperatorCode, OperatorCodeOfLine(ToAnsi(item->text())));
    EditMdmGsmOperatorCodeExit();
    PageAnyParameterChange(EditMdmGsmOperatorCode);
    EditMdmGsmOperatorCode->setFocus();
}

void TFrameSysIPD::TabSheetIPDGsmShow()
{
    // Lines are loaded from ProgDir once, on the first showing.
    if (ListBoxOperatorCodes->count() == 0)
        for (const QByteArray& line : OperatorCodeLines(ProgDir))
            ListBoxOperatorCodes->addItem(FromAnsi(line));
    const QByteArray code = TrimBytes(EditBytes(EditMdmGsmOperatorCode));
    if (code.isEmpty())
        return;
    QByteArrayList lines;
    for (int i = 0; i < ListBoxOperatorCodes->count(); ++i)
        lines.append(ToAnsi(ListBoxOperatorCodes->item(i)->text()));
    // The line matching the current code is selected; when none matches, the selection stays as it
    // was.
    const int row = OperatorCodeLineIndex(lines, code);
    if (row >= 0)
        ListBoxOperatorCodes->setCurrentRow(row);
}

void TFrameSysIPD::TabSheetIPDModemEnter()
{
    // Presets are reloaded each time the tab is entered. The combo's signals are held back, so
    // clearing it does not run CmbBoxMdmPresetChange.
    const QSignalBlocker quiet(CmbBoxMdmPreset);
    CmbBoxMdmPreset->clear();
    const std::optional<QByteArrayList> names = ModemPresetNames(DataDir);
    // The combo is disabled when ModemPresetNames returns no value.
    SetEnabledWithCaptions({CmbBoxMdmPreset}, names.has_value());
    if (names)
        for (const QByteArray& name : *names)
            CmbBoxMdmPreset->addItem(FromAnsi(name));
    // No preset is left selected, so a preset is applied only when the user picks one.
    CmbBoxMdmPreset->setCurrentIndex(-1);
}

void TFrameSysIPD::CmbBoxMdmPresetChange()
{
    if (CmbBoxMdmPreset->currentIndex() < 0)
        return;
    const TModemSettingsPreset p = ModemSettingsPreset(DataDir, ToAnsi(CmbBoxMdmPreset->currentText()));
    SpinEditMdmRetries->setValue(p.Retries);
    SpinEditMdmCmdTimeout->setValue(p.CommandTimeout);
    ChkBoxMdmDTRCtrl->setChecked(p.DTRControl);
    ChkBoxMdmRTSCTSFlowCtrl->setChecked(p.RTSCTSFlowControl);
    const QByteArray* texts[6] = {&p.InitConnectCommand, &p.InitConnectResponse, &p.DisconnectCommand,
                                  &p.DisconnectResponse, &p.ResetCommand,        &p.ResetResponse};
    const auto memos = ModemMemos;
    for (int i = 0; i < 6; ++i) {
        QByteArray t = *texts[i];
        // Stored texts separate lines with CRLF and are turned into LF for the memos; the memos'
        // textChanged handler then applies the MemoMaxLength cut.
        memos[i]->setPlainText(FromAnsi(t.replace("\r\n", "\n")));
    }
}

void TFrameSysIPD::ModemSettingEnter(QObject* sender)
{
    {
        // The preset is cleared quietly, and the change is reported for the control entered
        // instead.
        const QSignalBlocker quiet(CmbBoxMdmPreset);
        CmbBoxMdmPreset->setCurrentIndex(-1);
    }
    PageAnyParameterChange(sender);
}

bool TFrameSysIPD::ModemMemosComplete()
{
    bool allEmpty = true;
    bool anyShort = false;
    for (QPlainTextEdit* memo : ModemMemos) {
        // Each memo is trimmed in place, with its signals held back while it is rewritten.
        const QByteArray t = TrimBytes(ToAnsi(memo->toPlainText()));
        if (t != ToAnsi(memo->toPlainText())) {
            const QSignalBlocker quiet(memo);
            memo->setPlainText(FromAnsi(t));
        }
        allEmpty = allEmpty && t.isEmpty();
        anyShort = anyShort || t.size() < 2;
    }
    // All six memos empty counts as complete and unchecks the modem settings box, which hides the
    // modem tab through its toggled handler.
    if (allEmpty) {
        ChkBoxMdmSettingsAktiv->setChecked(false);
        return true;
    }
    // Otherwise the memos are complete only if each holds at least two characters after trimming;
    // a single memo holding "X" gives false.
    return !anyShort;
}

int TFrameSysIPD::TabHelpCtx() const
{
    // The GSM tab uses help context 212, and every other tab uses 211.
    return Tabs->currentWidget() == TabSheetIPDGsm ? 212 : 211;
}

bool TFrameSysIPD::PageControlSysIPDChanging()
{
    // Only leaving the modem tab for another tab is checked.
    if (shownTab_ != TabSheetIPDModem || Tabs->currentWidget() == TabSheetIPDModem)
        return true;
    if (ModemMemosComplete())
        return true;
    {
        // Moving back happens with the tab widget's signals held back, so currentChanged does not
        // run again.
        const QSignalBlocker quiet(Tabs);
        Tabs->setCurrentWidget(TabSheetIPDModem);
    }
    MessageDlgLang("At least one Modem settings field is empty!", mtError, mbOK, 0);
    return false;
}

// ---- the device block on this page ----

void TSystemIPDFunc::ShowMore(TFuncFrame& page)
{
    // The page must be a TFrameSysIPD; the cast is not checked.
    auto& f = static_cast<TFrameSysIPD&>(page);
    ShowIPListRows(*this, f, f.EditIPDName, f.SpinEditIPDIndexNr);
    // DeviceTypOld is set before CmbBoxDeviceTypChange runs, so its internal-modem rule lets this
    // block keep the kind.
    DeviceTypOld = DeviceTyp;
    {
        // The kind is selected quietly; its handler runs once at the end with a null sender.
        const QSignalBlocker quietKind(f.CmbBoxDeviceTyp);
        SelectListItem(f.CmbBoxDeviceTyp, DeviceTyp);
    }
    ShowIPListChoice(f.CmbBoxInterface, IPInterfaceNames, InterfaceName, InterfaceInstanz);
    SetEditBytes(f.EditMdmMyRufNr, MdmMyRufNr);
    SetEditBytes(f.EditMdmGsmEmailNo, MdmGsmEmailNo);
    SetEditBytes(f.EditMdmGsmFaxNo, MdmGsmFaxNo);
    // The stored PIN is shown through the guard and then masked.
    f.SimPINGuard->Show(MdmGsmSimPIN);
    EditPasswordMask(f.EditMdmGsmSimPIN);
    SetEditBytes(f.EditMdmGsmSmsPduStr1, MdmGsmSmsPduStr1);
    SetEditBytes(f.EditMdmGsmSmsPduStr2, MdmGsmSmsPduStr2);
    ShowFlag(f.ChkBoxMdmSettingsAktiv, MdmSettingsAktiv);
    const auto memos = f.ModemMemos;
    showPairs(MdmInitConnect, memos[0], memos[1]);
    showPairs(MdmDisconnect, memos[2], memos[3]);
    showPairs(MdmReset, memos[4], memos[5]);

    // This runs after all the values are shown, so the kind rules act on the block's own interface
    // and activation.
    f.CmbBoxDeviceTypChange(nullptr);
    f.CmbBoxMdmGsmRoamingChange(nullptr);
    // Taken back once edited: a stored string the page would pad stays.
    MarkShown({f.EditMdmGsmSmsPduStr1, f.EditMdmGsmSmsPduStr2});
}

void TSystemIPDFunc::TakeMore(TFuncFrame& page)
{
    auto& f = static_cast<TFrameSysIPD&>(page);
    // Shown on a page without the modem settings check box (outside service
    // mode), the stored choice stays as long as the kind does.
    const int kind = SelectedListItem(f.CmbBoxDeviceTyp, DeviceTyp);
    // isVisibleTo tests visibility relative to the general tab, so the result holds even while
    // another tab is on screen.
    const bool keepModemSettings =
        !f.ChkBoxMdmSettingsAktiv->isVisibleTo(f.TabSheetIPDGeneral) && kind == DeviceTypOld &&
        (kind == IPDeviceModemExternal || kind == IPDeviceHayes || kind == IPDeviceUnspecific);
    // Trimming the memos, and perhaps unchecking the modem settings box, happens before the flag
    // is read.
    f.ModemMemosComplete();
    TakeIPListRows(*this, f, f.EditIPDName, f.SpinEditIPDIndexNr, IPDeviceNames, IPDeviceIndexNrs, true);

    DeviceTyp = kind;
    // The COM3 interface is removed when the block leaves the internal modem kind, and added when
    // it becomes that kind while none is listed.
    if (DeviceTypOld == IPDeviceModemInternal && DeviceTyp != IPDeviceModemInternal)
        DeleteIPInterfaceCOM3();
    if (DeviceTyp == IPDeviceModemInternal && DeviceTypOld != IPDeviceModemInternal &&
        !IPInterfaceNamesHoldCOM3())
        AddIPInterfaceCOM3();
    // Example: a LAN device with index 3 gives "eth3", and any other kind gives "ppp3"; the name
    // is cut to 10 characters.
    NameIntern = ((DeviceTyp == IPDeviceLAN ? "eth" : "ppp") + QByteArray::number(IndexNr)).left(10);

    TakeShownIPListChoice(f.CmbBoxInterface, InterfaceInstanz, InterfaceName);

    MdmMyRufNr = AnsiUpperCase(trimmed(f.EditMdmMyRufNr).left(40));
    // MdmGsmSmsNo has no edit on this page; only its stored value is trimmed and upper-cased.
    MdmGsmSmsNo = AnsiUpperCase(TrimBytes(MdmGsmSmsNo));
    MdmGsmEmailNo = AnsiUpperCase(trimmed(f.EditMdmGsmEmailNo));
    MdmGsmFaxNo = AnsiUpperCase(trimmed(f.EditMdmGsmFaxNo));
    // The edit is rewritten with the number as stored: trimmed, cut to 40 and upper-cased.
    SetEditBytes(f.EditMdmMyRufNr, MdmMyRufNr);

    // StoredSimPIN decides the stored PIN from the edit and the previous PIN, and the result is
    // shown masked again.
    MdmGsmSimPIN = StoredSimPIN(EditBytes(f.EditMdmGsmSimPIN), MdmGsmSimPIN);
    f.SimPINGuard->Show(MdmGsmSimPIN);
    EditPasswordMask(f.EditMdmGsmSimPIN);

    // PDU strings are taken only when edited since they were shown. String 1 is cut to 20 and
    // padded to 6 characters, and string 2 is made exactly 6.
    if (ChangedSinceShown(f.EditMdmGsmSmsPduStr1)) {
        MdmGsmSmsPduStr1 = pduString(f.EditMdmGsmSmsPduStr1, 20, 6);
        SetEditBytes(f.EditMdmGsmSmsPduStr1, MdmGsmSmsPduStr1);
    }
    if (ChangedSinceShown(f.EditMdmGsmSmsPduStr2)) {
        MdmGsmSmsPduStr2 = pduString(f.EditMdmGsmSmsPduStr2, 6, 6);
        SetEditBytes(f.EditMdmGsmSmsPduStr2, MdmGsmSmsPduStr2);
    }

    if (!keepModemSettings)
        MdmSettingsAktiv = ShownFlag(f.ChkBoxMdmSettingsAktiv, MdmSettingsAktiv);
    // Taken back always: each line ends with CR again, which reading trims.
    const auto memos = f.ModemMemos;
    MdmInitConnect = takePairs(memos[0], memos[1]);
    MdmDisconnect = takePairs(memos[2], memos[3]);
    MdmReset = takePairs(memos[4], memos[5]);
    // The edits are marked again, so the next take compares against the values just written.
    MarkShown({f.EditMdmGsmSmsPduStr1, f.EditMdmGsmSmsPduStr2});
}
