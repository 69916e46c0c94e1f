#pragma once
// The dial dialog: before a dial-up connection the user picks or types the
// number, the extension prefix, the modem initialisation, the flow control
// and how long an idle line is held. OK stores them in the dial settings of
// comm/KomObj.h.
#include <QByteArray>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TKomObj;

// Opens the phone book window modally on the given number and gives back
// the numbers the user picked there (empty: none). The phone book installs
// itself; tests install a fake.
class TPhoneBookOpener
{
public:
    virtual ~TPhoneBookOpener() = default;
    virtual void OpenPhoneBook(QWidget* owner, const QByteArray& SelectedNo, QByteArray& SelectedNo2Out,
                               QByteArray& SelectedNoOut) = 0;
    // In IP mode (the main window's address book): gives back the chosen IP
    // address (empty: none) and whether that station wants HTTPS.
    virtual void OpenPhoneBookIP(QWidget* owner, const QByteArray& SelectedNo, QByteArray& SelectedNoOut,
                                 bool& HTTPSOut)
    {
        Q_UNUSED(owner);
        Q_UNUSED(SelectedNo);
        SelectedNoOut.clear();
        HTTPSOut = false;
    }
};
// Non-owning; the phone-book window's opener unless replaced (tests);
// nullptr: the phone book button does nothing.
extern TPhoneBookOpener* PhoneBookOpener;

class TFrmKomMdmDlg : public QDialog
{
    Q_OBJECT
public:
    TFrmKomMdmDlg(QWidget* owner, const TKomObj& kom);

    bool DlgResult = false;

    QLabel* LblLineTyp1 = nullptr;
    QLabel* LblLineTyp2 = nullptr;
    QLabel* LblRufnr = nullptr;
    QComboBox* CmbBoxRufNr = nullptr;
    QPushButton* BitBtnPhoneBook = nullptr;
    QCheckBox* ChkBoxNebenstelle = nullptr;
    QLabel* LblDialPrefix = nullptr;
    QLineEdit* EditDialPrefix = nullptr;
    QCheckBox* ChkBoxATMdmDefault = nullptr;
    QLabel* LblATMdmInit = nullptr;
    QComboBox* CmbBoxATMdmInit = nullptr;
    QLabel* LblATMdmFlowCtrl = nullptr;
    QComboBox* CmbBoxATMdmFlowCtrl = nullptr;
    QLabel* LblTimeout = nullptr;
    QSpinBox* SpinEditTimeout = nullptr;
    QPushButton* ButOK = nullptr;
    QPushButton* ButCancel = nullptr;

    // Fills the controls from the settings; runs when the dialog is shown.
    void FormShow();
    // The number combo's most-recently-used rule (on select and on leaving it).
    void CmbBoxRufNrExit();
    void CmbBoxATMdmInitExit();
    void UpdateEnabling();
    void BitBtnPhoneBookClick();
    void ButOKClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isdn_ = false;
    bool shown_ = false;
};
