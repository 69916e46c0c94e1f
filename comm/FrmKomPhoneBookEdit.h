/*
 * Declares the dialog that edits one phone-book record, held in PBRec: it has edits for name,
 * numbers, IP address and note, an HTTPS check box, and a password edit with an eye button. The
 * ipMode flag given to the constructor is kept in ipMode_, and showEvent is overridden so work can
 * happen when the dialog is shown.
 */
#pragma once
// The small dialog that edits one phone-book entry.
#include "comm/PhoneBook.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class TFrmKomPhoneBookEdit : public QDialog
{
    Q_OBJECT
public:
    // ipMode: the phone-book window was opened for an IP address.
    TFrmKomPhoneBookEdit(QWidget* owner, bool ipMode);

    // The record this dialog works on; it is a public member, so the caller can read it once the
    // dialog closes.
    TPhoneBookRec PBRec;

    QGroupBox* GrpBoxPhoneBookEdit = nullptr;
    QLabel* LblMsName = nullptr;
    QLineEdit* EditMsName = nullptr;
    QLabel* LblMsNr = nullptr;
    QLineEdit* EditMsNr = nullptr;
    QLabel* LblNr1 = nullptr;
    QLineEdit* EditNr1 = nullptr;
    QLabel* LblNr2 = nullptr;
    QLineEdit* EditNr2 = nullptr;
    QLabel* LblIPAdr = nullptr;
    QLineEdit* EditIPAdr = nullptr;
    QCheckBox* HTTPSCheckBox = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* PasswordEdit = nullptr;
    QToolButton* SpdButOptionsPasswordEye = nullptr;
    QLabel* LblNotiz = nullptr;
    QLineEdit* EditNotiz = nullptr;
    QPushButton* ButOK = nullptr;

    void SpdButOptionsPasswordEyeClick();
    void ButOKClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The constructor's ipMode argument, kept for the rest of the dialog's lifetime.
    bool ipMode_;
};
