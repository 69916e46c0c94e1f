/*
 * Edits one phone-book entry in a modal dialog. The caller puts the entry in PBRec before showing
 * it, and showEvent copies PBRec into the edit fields. OK builds a new record from the fields and
 * checks it. If the check fails, an error is shown and the dialog stays open. If it passes, the
 * record is stored back in PBRec and the dialog is accepted, so the caller reads the result from
 * PBRec afterwards.
 */
#include "comm/FrmKomPhoneBookEdit.h"

#include "comm/FrmOptions.h"
#include "common/ControlUtils.h"
#include "common/IPAddress.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {
QByteArray Entered(const QLineEdit* edit)
{
    // The field text is converted with ToAnsi, cleaned by PhoneBookCleanText and then trimmed, so
    // the stored bytes never keep leading or trailing blanks.
    return TrimBytes(PhoneBookCleanText(ToAnsi(edit->text())));
}
} // namespace

TFrmKomPhoneBookEdit::TFrmKomPhoneBookEdit(QWidget* owner, bool ipMode) : QDialog(owner), ipMode_(ipMode)
{
    setObjectName("FrmKomPhoneBookEdit");
    setModal(true);
    setFixedSize(420, 330);

    GrpBoxPhoneBookEdit = MakeControl<QGroupBox>(this, "GrpBoxPhoneBookEdit", 8, 4, 404, 280);
    QWidget* g = GrpBoxPhoneBookEdit;
    LblMsName = MakeLangLabel(g, "LblMsName", 10, 20, 120, 177, QStringLiteral("Name"));
    EditMsName = MakeLineEdit(g, "EditMsName", 140, 18, 254, 40);
    LblMsNr = MakeLangLabel(g, "LblMsNr", 10, 50, 120, 141, QStringLiteral("Number"));
    EditMsNr = MakeLineEdit(g, "EditMsNr", 140, 48, 100, 10);
    LblNr1 = MakeLangLabel(g, "LblNr1", 10, 80, 120, 435, QStringLiteral("Dial no."));
    EditNr1 = MakeLineEdit(g, "EditNr1", 140, 78, 254, 50);
    LblNr2 = MakeLangLabel(g, "LblNr2", 10, 110, 120, 435, QStringLiteral("Dial no."));
    EditNr2 = MakeLineEdit(g, "EditNr2", 140, 108, 254, 50);
    LblIPAdr = MakeLangLabel(g, "LblIPAdr", 10, 140, 120, 890, QStringLiteral("IP address"));
    EditIPAdr = MakeLineEdit(g, "EditIPAdr", 140, 138, 180, 40);
    HTTPSCheckBox = MakeControl<QCheckBox>(g, "HTTPSCheckBox", 330, 140, 70, 20);
    HTTPSCheckBox->setText(QStringLiteral("HTTPS"));
    Label1 = MakeLangLabel(g, "Label1", 10, 170, 120, 0, QStringLiteral("Password"));
    PasswordEdit = MakeLoggerPasswordEdit(g, 140, 168, SpdButOptionsPasswordEye);
    LblNotiz = MakeLangLabel(g, "LblNotiz", 10, 200, 120, 329, QStringLiteral("Note"));
    EditNotiz = MakeLineEdit(g, "EditNotiz", 140, 198, 254, 999);
    ButOK = MakeControl<QPushButton>(this, "ButOK", 330, 294, 80, 28);
    SetLangTag(ButOK, 46);
    ButOK->setText(QStringLiteral("OK"));
    ButOK->setDefault(true);

    LangTranslateForm(this);
    // This runs after LangTranslateForm, because the translation would overwrite the text. Both
    // labels share language tag 435, and the appended " 2" tells them apart.
    LblNr2->setText(LblNr2->text() + QStringLiteral(" 2"));

    connect(PasswordEdit, &QLineEdit::textChanged, this, [this] { LoggerPasswordEditFilter(PasswordEdit); });
    connect(SpdButOptionsPasswordEye, &QToolButton::clicked, this,
            [this] { SpdButOptionsPasswordEyeClick(); });
    connect(ButOK, &QPushButton::clicked, this, [this] { ButOKClick(); });
}

void TFrmKomPhoneBookEdit::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // PBRec is copied into the fields on every show, so the fields always start from the caller's
    // entry.
    EditMsName->setText(FromAnsi(PBRec.MsName));
    EditMsNr->setText(FromAnsi(PBRec.MsNr));
    EditNr1->setText(FromAnsi(PBRec.Nr1));
    EditNr2->setText(FromAnsi(PBRec.Nr2));
    EditIPAdr->setText(FromAnsi(PBRec.IPAdr));
    HTTPSCheckBox->setChecked(PBRec.HTTPS);
    PasswordEdit->setText(FromAnsi(PBRec.Password));
    EditNotiz->setText(FromAnsi(PBRec.Notiz));
    // A new entry with an empty station number starts at the number field. Otherwise focus goes to
    // the IP address in IP mode, or to the first dial number.
    if (PBRec.MsNr.isEmpty())
        EditMsNr->setFocus();
    else
        (ipMode_ ? EditIPAdr : EditNr1)->setFocus();
}

void TFrmKomPhoneBookEdit::SpdButOptionsPasswordEyeClick()
{
    TogglePasswordEcho(PasswordEdit);
}

void TFrmKomPhoneBookEdit::ButOKClick()
{
    TPhoneBookRec rec;
    rec.MsName = Entered(EditMsName);
    // The station number is sanitized with a limit of 10, the same as the edit's maximum length.
    rec.MsNr = SanitizeStationID(Entered(EditMsNr), 10);
    rec.Nr1 = Entered(EditNr1);
    rec.Nr2 = Entered(EditNr2);
    rec.IPAdr = Entered(EditIPAdr);
    rec.HTTPS = HTTPSCheckBox->isChecked();
    rec.Password = Entered(PasswordEdit);
    rec.Notiz = Entered(EditNotiz);
    // What the phone book cannot use is refused here; the dialog stays open.
    if (!ValidIPAdrOrName(rec.IPAdr)) {
        MessageDlgLang(LangTextSubst2(7201, PhoneBookEntryName(rec), FromAnsi(rec.IPAdr)), mtError, mbOK, 0);
        EditIPAdr->setFocus();
        return;
    }
    if (!PhoneBookPasswordStorable(rec.Password)) {
        MessageDlgLang(LangTextSubst1(7200, PhoneBookEntryName(rec)), mtError, mbOK, 0);
        // The refused password is replaced by the one stored in PBRec.
        PasswordEdit->setText(FromAnsi(PBRec.Password));
        PasswordEdit->setFocus();
        return;
    }
    // PBRec changes only here, after both checks have passed.
    PBRec = rec;
    accept();
}
