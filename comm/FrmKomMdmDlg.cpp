/*
 * Builds the dial dialog for an ISDN or AT-modem connection and moves values between its controls
 * and the global dial settings. The constructor lays out fixed-position widgets and wires the
 * signals. The first show the program itself triggers centres the dialog on its parent and loads
 * the settings through FormShow. The number and init combos keep a most-recently-used order,
 * applied on selection, on losing focus and before OK stores the lists. OK writes everything back
 * and cuts the lists to their limits; Cancel writes nothing.
 */
#include "comm/FrmKomMdmDlg.h"

#include "comm/FrmKomPhoneBook.h"
#include "comm/KomObj.h"
#include "common/LangText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>

// By default this points at the phone-book window's opener; replacing it changes what
// BitBtnPhoneBookClick opens.
TPhoneBookOpener* PhoneBookOpener = &PhoneBookWindowOpener();

namespace {

// These limits apply when OK stores the lists: at most 10 numbers and 5 init strings, with the
// extras dropped from the end, where the least recently used entries sit.
constexpr int MaxNumbers = 10;
constexpr int MaxInits = 5;

// "+" and the digits of a typed number.
QString CleanNumber(const QString& typed)
{
    QString clean;
    // Everything else is dropped, spaces and dashes included: " 030-123 4" becomes "0301234".
    for (QChar c : typed.trimmed())
        if (c == u'+' || (c >= u'0' && c <= u'9'))
            clean += c;
    return clean;
}

// Moves a picked entry to the top, or puts a typed text there (an equal
// entry goes).
void MostRecentlyUsed(QComboBox* box, bool cleanNumber)
{
    const int picked = box->currentIndex();
    // An entry counts as picked only while the edit text still equals it; an edited selection
    // falls through to the typed branch.
    if (picked >= 0 && box->itemText(picked) == box->currentText()) {
        const QString text = box->itemText(picked);
        box->removeItem(picked);
        box->insertItem(0, text);
    } else {
        // Example: typing "0049 30 1" when the list already holds "0049301" removes that entry and
        // puts "0049301" at the top once.
        const QString text = cleanNumber ? CleanNumber(box->currentText()) : box->currentText().trimmed();
        const int equal = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (equal >= 0)
            box->removeItem(equal);
        box->insertItem(0, text);
    }
    box->setCurrentIndex(0);
    // Setting the edit text after the index keeps it equal to item 0, so Typed reports false
    // afterwards.
    box->setEditText(box->itemText(0));
}

QByteArrayList Entries(const QComboBox* box)
{
    QByteArrayList list;
    for (int i = 0; i < box->count(); ++i)
        list.append(box->itemText(i).toLocal8Bit());
    return list;
}

// A typed text that was not taken into the list yet.
bool Typed(const QComboBox* box)
{
    return box->currentIndex() < 0 || box->itemText(box->currentIndex()) != box->currentText();
}

QLabel* MakeLabel(QWidget* parent, const char* name, int textId, const QRect& at)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    SetLangTag(l, textId);
    l->setGeometry(at);
    return l;
}

QComboBox* MakeEditableCombo(QWidget* parent, const char* name, const QRect& at)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    // With no completer and NoInsert, entries are added only through MostRecentlyUsed and never by
    // Qt on Enter.
    c->setCompleter(nullptr);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setGeometry(at);
    return c;
}

} // namespace

TFrmKomMdmDlg::TFrmKomMdmDlg(QWidget* owner, const TKomObj& kom) : QDialog(owner)
{
    setObjectName("FrmKomMdmDlg");
    setModal(true);
    setFixedSize(330, 300);
    // Decides whether the dialog reads and writes the ISDN or the AT-modem extension and prefix
    // settings.
    isdn_ = kom.KomPar.Port.KomTyp == KomTypISDN;

    LblLineTyp1 = new QLabel(this);
    LblLineTyp1->setObjectName("LblLineTyp1");
    LblLineTyp1->setGeometry(10, 8, 310, 16);
    LblLineTyp2 = new QLabel(this);
    LblLineTyp2->setObjectName("LblLineTyp2");
    LblLineTyp2->setGeometry(10, 26, 310, 16);
    if (isdn_) {
        LblLineTyp1->setText(QString::fromLatin1(KomTypName(KomTypISDN)));
        LblLineTyp2->setText(QStringLiteral("CAPI, X.75, 30s"));
    } else {
        LblLineTyp1->setText(QString::fromLatin1(KomTypName(KomTypATModem)) + u' ');
        // Example: port 2 at 9600 shows "COM2:, 9600Bd,8N1, Tone, 100s".
        LblLineTyp2->setText(QStringLiteral("COM%1:, %2Bd,8N1, Tone, 100s")
                                 .arg(kom.KomPar.Port.ComNr)
                                 .arg(kom.KomPar.Port.Baudrate));
    }

    LblRufnr = MakeLabel(this, "LblRufnr", 435, QRect(10, 52, 120, 16));
    CmbBoxRufNr = MakeEditableCombo(this, "CmbBoxRufNr", QRect(10, 70, 250, 22));
    CmbBoxRufNr->setMaxVisibleItems(MaxNumbers);
    BitBtnPhoneBook = new QPushButton(QStringLiteral("..."), this);
    BitBtnPhoneBook->setObjectName("BitBtnPhoneBook");
    BitBtnPhoneBook->setGeometry(268, 69, 50, 24);
    BitBtnPhoneBook->setAutoDefault(false);

    ChkBoxNebenstelle = new QCheckBox(this);
    ChkBoxNebenstelle->setObjectName("ChkBoxNebenstelle");
    SetLangTag(ChkBoxNebenstelle, 6212);
    ChkBoxNebenstelle->setGeometry(10, 102, 130, 20);
    LblDialPrefix = MakeLabel(this, "LblDialPrefix", 5071, QRect(150, 104, 100, 16));
    EditDialPrefix = new QLineEdit(this);
    EditDialPrefix->setObjectName("EditDialPrefix");
    EditDialPrefix->setGeometry(258, 102, 60, 22);

    ChkBoxATMdmDefault = new QCheckBox(this);
    ChkBoxATMdmDefault->setObjectName("ChkBoxATMdmDefault");
    SetLangTag(ChkBoxATMdmDefault, 6210);
    ChkBoxATMdmDefault->setGeometry(10, 134, 300, 20);
    LblATMdmInit = MakeLabel(this, "LblATMdmInit", 5066, QRect(10, 160, 120, 16));
    CmbBoxATMdmInit = MakeEditableCombo(this, "CmbBoxATMdmInit", QRect(130, 158, 188, 22));
    LblATMdmFlowCtrl = MakeLabel(this, "LblATMdmFlowCtrl", 5061, QRect(10, 188, 120, 16));
    CmbBoxATMdmFlowCtrl = new QComboBox(this);
    CmbBoxATMdmFlowCtrl->setObjectName("CmbBoxATMdmFlowCtrl");
    CmbBoxATMdmFlowCtrl->addItems({QStringLiteral("NONE"), QStringLiteral("RTS/CTS")});
    CmbBoxATMdmFlowCtrl->setGeometry(130, 186, 120, 22);

    LblTimeout = MakeLabel(this, "LblTimeout", 6211, QRect(10, 222, 240, 16));
    SpinEditTimeout = new QSpinBox(this);
    SpinEditTimeout->setObjectName("SpinEditTimeout");
    // The spin box takes only 10 to 180; a stored timeout outside that range is clamped when
    // shown, and the clamped value is what OK writes.
    SpinEditTimeout->setRange(10, 180);
    SpinEditTimeout->setGeometry(258, 218, 60, 22);

    ButOK = new QPushButton(QStringLiteral("OK"), this);
    ButOK->setObjectName("ButOK");
    SetLangTag(ButOK, 46);
    ButOK->setGeometry(80, 262, 80, 26);
    ButOK->setAutoDefault(false);
    ButCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButCancel->setObjectName("ButCancel");
    SetLangTag(ButCancel, 47);
    ButCancel->setGeometry(170, 262, 80, 26);
    ButCancel->setAutoDefault(false);

    connect(CmbBoxRufNr, &QComboBox::activated, this, [this] { CmbBoxRufNrExit(); });
    connect(CmbBoxATMdmInit, &QComboBox::activated, this, [this] { CmbBoxATMdmInitExit(); });
    CmbBoxRufNr->installEventFilter(this);
    CmbBoxATMdmInit->installEventFilter(this);
    connect(ChkBoxNebenstelle, &QCheckBox::toggled, this, [this] { UpdateEnabling(); });
    connect(ChkBoxATMdmDefault, &QCheckBox::toggled, this, [this] { UpdateEnabling(); });
    connect(BitBtnPhoneBook, &QPushButton::clicked, this, [this] { BitBtnPhoneBookClick(); });
    connect(ButOK, &QPushButton::clicked, this, [this] { ButOKClick(); });
    connect(ButCancel, &QPushButton::clicked, this, [this] {
        DlgResult = false;
        reject();
    });

    LangTranslateForm(this);
    // DlgResult stays false until OK finds a non-empty first number.
    DlgResult = false;
}

void TFrmKomMdmDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Loading happens only on the first show that is not spontaneous, so a later re-show keeps
    // what the user has changed.
    if (!shown_ && !event->spontaneous()) {
        shown_ = true;
        if (parentWidget())
            move(parentWidget()->geometry().center() - rect().center());
        FormShow();
    }
}

void TFrmKomMdmDlg::FormShow()
{
    // The extension box and dial prefix come from the ISDN or the AT-modem settings, depending on
    // the connection type. The modem-default box can be changed only for AT modems.
    ChkBoxNebenstelle->setChecked(isdn_ ? CAPIPBX : ATMdmPBX);
    EditDialPrefix->setText(QString::fromLocal8Bit(isdn_ ? CAPIDialPrefix : ATMdmDialPrefix));
    ChkBoxATMdmDefault->setEnabled(!isdn_);

    CmbBoxRufNr->clear();
    for (const QByteArray& n : std::as_const(PCRufNr))
        CmbBoxRufNr->addItem(QString::fromLocal8Bit(n));
    // A pending number shows as typed text with no item selected, so OK takes it into the list
    // through the most-recently-used rule.
    if (!PCRufNrPending.isEmpty()) {
        CmbBoxRufNr->setCurrentIndex(-1);
        CmbBoxRufNr->setEditText(QString::fromLocal8Bit(PCRufNrPending));
    } else if (CmbBoxRufNr->count() > 0) {
        CmbBoxRufNr->setCurrentIndex(0);
    }

    ChkBoxATMdmDefault->setChecked(ATMdmDefault);
    CmbBoxATMdmInit->clear();
    for (const QByteArray& s : std::as_const(ATMdmInit))
        CmbBoxATMdmInit->addItem(QString::fromLocal8Bit(s));
    if (CmbBoxATMdmInit->count() > 0)
        CmbBoxATMdmInit->setCurrentIndex(0);
    // Any stored value other than 0 shows as RTS/CTS.
    CmbBoxATMdmFlowCtrl->setCurrentIndex(ATMdmFlowCtrl == 0 ? 0 : 1);
    SpinEditTimeout->setValue(PCOnlineTimeout);
    UpdateEnabling();
    CmbBoxRufNr->setFocus();
}

void TFrmKomMdmDlg::UpdateEnabling()
{
    const bool extension = ChkBoxNebenstelle->isChecked();
    LblDialPrefix->setEnabled(extension);
    EditDialPrefix->setEnabled(extension);
    // Own init strings can be edited only for an AT modem with the default unchecked. For ISDN the
    // box is disabled, so ownInit is false.
    const bool ownInit = ChkBoxATMdmDefault->isEnabled() && !ChkBoxATMdmDefault->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(LblATMdmInit), static_cast<QWidget*>(CmbBoxATMdmInit),
                       static_cast<QWidget*>(LblATMdmFlowCtrl), static_cast<QWidget*>(CmbBoxATMdmFlowCtrl)})
        w->setEnabled(ownInit);
    // With the default init, and always for ISDN, flow control is forced to RTS/CTS, and that is
    // what OK stores.
    if (!ownInit)
        CmbBoxATMdmFlowCtrl->setCurrentIndex(1);
}

void TFrmKomMdmDlg::CmbBoxRufNrExit()
{
    MostRecentlyUsed(CmbBoxRufNr, true);
    // Once the number has gone through the rule, the pending number is used up, so a later
    // FormShow no longer shows it as typed text.
    PCRufNrPending.clear();
}

void TFrmKomMdmDlg::CmbBoxATMdmInitExit()
{
    MostRecentlyUsed(CmbBoxATMdmInit, false);
}

bool TFrmKomMdmDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Opening the drop-down list does not count as leaving the combo.
    if (event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        if (watched == CmbBoxRufNr)
            CmbBoxRufNrExit();
        else if (watched == CmbBoxATMdmInit)
            CmbBoxATMdmInitExit();
    } else if (watched == CmbBoxRufNr && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter in the number combo both takes the number and acts as OK; returning true keeps the
        // combo from handling the key as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            CmbBoxRufNrExit();
            ButOKClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmKomMdmDlg::BitBtnPhoneBookClick()
{
    if (!PhoneBookOpener)
        return;
    QByteArray selectedNo2, selectedNo;
    PhoneBookOpener->OpenPhoneBook(this, CmbBoxRufNr->currentText().toLocal8Bit(), selectedNo2, selectedNo);
    // When PCRufNrListClrByPBSel is set, a pick from the phone book replaces the whole history
    // instead of adding to it.
    if (PCRufNrListClrByPBSel && (!selectedNo2.isEmpty() || !selectedNo.isEmpty()))
        CmbBoxRufNr->clear();
    // Number 2 goes in first and number 1 second, so number 1 ends up at the top of the list.
    for (const QByteArray& n : {selectedNo2, selectedNo}) {
        if (n.isEmpty())
            continue;
        CmbBoxRufNr->setCurrentIndex(-1);
        CmbBoxRufNr->setEditText(QString::fromLocal8Bit(n));
        CmbBoxRufNrExit();
    }
}

void TFrmKomMdmDlg::ButOKClick()
{
    // A text still being typed counts as left.
    if (Typed(CmbBoxRufNr) && !CmbBoxRufNr->currentText().isEmpty())
        CmbBoxRufNrExit();
    if (Typed(CmbBoxATMdmInit) && !CmbBoxATMdmInit->currentText().isEmpty())
        CmbBoxATMdmInitExit();

    PCRufNr = Entries(CmbBoxRufNr);
    // An empty top entry, such as a cleared number, is dropped and DlgResult stays false; the
    // other entries are still stored.
    if (PCRufNr.isEmpty() || PCRufNr.first().trimmed().isEmpty()) {
        if (!PCRufNr.isEmpty())
            PCRufNr.removeFirst();
        DlgResult = false;
    } else {
        DlgResult = true;
    }
    while (PCRufNr.size() > MaxNumbers)
        PCRufNr.removeLast();

    const QByteArray prefix = EditDialPrefix->text().trimmed().toLocal8Bit();
    if (isdn_) {
        CAPIPBX = ChkBoxNebenstelle->isChecked();
        CAPIDialPrefix = prefix;
    } else {
        ATMdmPBX = ChkBoxNebenstelle->isChecked();
        ATMdmDialPrefix = prefix;
    }

    ATMdmDefault = ChkBoxATMdmDefault->isChecked();
    ATMdmInit = Entries(CmbBoxATMdmInit);
    if (!ATMdmInit.isEmpty()) {
        QByteArray& first = ATMdmInit.first();
        // Spaces are removed only from the top init string, the one in use; older entries keep
        // their form.
        first.replace(" ", "");
    }
    while (ATMdmInit.size() > MaxInits)
        ATMdmInit.removeLast();
    ATMdmFlowCtrl = CmbBoxATMdmFlowCtrl->currentIndex() == 0 ? 0 : 1;
    PCOnlineTimeout = SpinEditTimeout->value();
    // accept() runs even when DlgResult is false, so callers must check DlgResult rather than the
    // exec result.
    accept();
}
