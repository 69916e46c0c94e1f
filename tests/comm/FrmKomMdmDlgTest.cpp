// The dial dialog: enabling rules, number cleaning, the most-recently-used
// lists and what OK stores.
#include "comm/FrmKomMdmDlg.h"
#include "comm/KomObj.h"
#include "common/ProgramState.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Sets up an AT modem on COM3 at 19200 baud, which the line label shows as "COM3:, 19200Bd,8N1,
// Tone, 100s".
class DialDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kom.KomPar.Port.KomTyp = KomTypATModem;
        kom.KomPar.Port.ComNr = 3;
        kom.KomPar.Port.Baudrate = 19200;
    }

    // FormShow fills the controls from the globals without showing the window.
    std::unique_ptr<TFrmKomMdmDlg> Open()
    {
        auto dlg = std::make_unique<TFrmKomMdmDlg>(nullptr, kom);
        dlg->FormShow();
        return dlg;
    }
    static void Type(QComboBox* box, const QString& text)
    {
        // Clearing the selection first makes the edit text stand alone, as if typed, rather than
        // edit a listed item.
        box->setCurrentIndex(-1);
        box->setEditText(text);
    }

    TKomObj kom;
};

// Records the number passed to it and hands back the preset No2 and No.
class FakePhoneBook : public TPhoneBookOpener
{
public:
    QByteArray Given, No2, No;
    void OpenPhoneBook(QWidget*, const QByteArray& selectedNo, QByteArray& no2, QByteArray& no) override
    {
        Given = selectedNo;
        no2 = No2;
        no = No;
    }
};

} // namespace

TEST_F(DialDialogTest, TypedNumbersAreCleanedAndListedFirst)
{
    PCRufNr = {"111", "222", "333"};
    auto dlg = Open();
    EXPECT_EQ(dlg->LblLineTyp2->text(), "COM3:, 19200Bd,8N1, Tone, 100s");
    EXPECT_EQ(dlg->CmbBoxRufNr->currentText(), "111");

    // " +12 (3) 456-78 " is cleaned to "+12345678". Trace: 111,222,333 becomes
    // +12345678,111,222,333; picking 333 gives 333,+12345678,111,222; OK with 222 gives
    // 222,333,+12345678,111.
    Type(dlg->CmbBoxRufNr, " +12 (3) 456-78 ");
    dlg->CmbBoxRufNrExit();
    dlg->CmbBoxRufNr->setCurrentIndex(3); // "333"
    dlg->CmbBoxRufNrExit();
    Type(dlg->CmbBoxRufNr, "222");
    dlg->ButOKClick();
    EXPECT_TRUE(dlg->DlgResult);
    EXPECT_EQ(PCRufNr, (QByteArrayList{"222", "333", "+12345678", "111"}));
}

TEST_F(DialDialogTest, EleventhNumberPushesTheOldestOut)
{
    // Fills the list with ten numbers, 11 to 110.
    for (int i = 1; i <= 10; ++i)
        PCRufNr.append(QByteArray::number(i * 11));
    auto dlg = Open();
    Type(dlg->CmbBoxRufNr, "999");
    dlg->ButOKClick();
    ASSERT_EQ(PCRufNr.size(), 10);
    EXPECT_EQ(PCRufNr.first(), "999");
    // The list keeps at most ten entries, so adding 999 in front drops 110 from the end.
    EXPECT_EQ(PCRufNr.last(), "99"); // 110 went
}

TEST_F(DialDialogTest, EmptyNumberGivesNoConnection)
{
    const struct
    {
        const char* name;
        QByteArrayList before;
        QByteArrayList after;
    } cases[] = {
        {"empty list", {}, {}},
        {"blank typed over a list", {"555"}, {"555"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PCRufNr = c.before;
        auto dlg = Open();
        // A blank entry gives DlgResult false and leaves the list as it was, whether it was empty
        // or not.
        Type(dlg->CmbBoxRufNr, "  ");
        dlg->CmbBoxRufNrExit();
        dlg->ButOKClick();
        EXPECT_FALSE(dlg->DlgResult);
        EXPECT_EQ(PCRufNr, c.after);
    }
}

TEST_F(DialDialogTest, EnablingRulesAndStoredModemSettings)
{
    ATMdmDefault = false;
    ATMdmFlowCtrl = 0;
    ATMdmInit = {"ATE0", "ATZ"};
    PCRufNr = {"1"};
    auto dlg = Open();
    EXPECT_FALSE(dlg->EditDialPrefix->isEnabled());
    dlg->ChkBoxNebenstelle->setChecked(true);
    EXPECT_TRUE(dlg->EditDialPrefix->isEnabled());
    EXPECT_TRUE(dlg->CmbBoxATMdmInit->isEnabled());
    EXPECT_EQ(dlg->CmbBoxATMdmFlowCtrl->currentText(), "NONE");

    // The prefix is trimmed to "9W", and "AT &F E0" is stored as "AT&FE0" at the front of the init
    // list.
    dlg->EditDialPrefix->setText(" 9W ");
    Type(dlg->CmbBoxATMdmInit, "AT &F E0");
    dlg->CmbBoxATMdmInitExit();
    dlg->SpinEditTimeout->setValue(120);
    dlg->ButOKClick();
    EXPECT_TRUE(ATMdmPBX);
    EXPECT_EQ(ATMdmDialPrefix, "9W");
    EXPECT_EQ(ATMdmInit, (QByteArrayList{"AT&FE0", "ATE0", "ATZ"}));
    EXPECT_EQ(ATMdmFlowCtrl, 0);
    EXPECT_EQ(PCOnlineTimeout, 120);

    // The default modem needs no initialisation of its own: RTS/CTS.
    auto again = Open();
    // Checking the default box disables the init combo and shows RTS/CTS flow control.
    again->ChkBoxATMdmDefault->setChecked(true);
    EXPECT_FALSE(again->CmbBoxATMdmInit->isEnabled());
    EXPECT_EQ(again->CmbBoxATMdmFlowCtrl->currentText(), "RTS/CTS");
}

TEST_F(DialDialogTest, IsdnStoresItsOwnPrefixAndRtsCts)
{
    kom.KomPar.Port.KomTyp = KomTypISDN;
    ATMdmDefault = false;
    ATMdmFlowCtrl = 0;
    PCRufNr = {"0301234"};
    auto dlg = Open();
    EXPECT_EQ(dlg->LblLineTyp1->text(), "ISDN CAPI 2.0");
    EXPECT_EQ(dlg->LblLineTyp2->text(), "CAPI, X.75, 30s");
    // ISDN disables every AT modem control; OK stores its own PBX flag and prefix and sets
    // ATMdmFlowCtrl to 1.
    EXPECT_FALSE(dlg->ChkBoxATMdmDefault->isEnabled());
    EXPECT_FALSE(dlg->CmbBoxATMdmInit->isEnabled());
    EXPECT_FALSE(dlg->CmbBoxATMdmFlowCtrl->isEnabled());
    dlg->ChkBoxNebenstelle->setChecked(true);
    dlg->EditDialPrefix->setText("00");
    dlg->ButOKClick();
    EXPECT_TRUE(dlg->DlgResult);
    EXPECT_EQ(ATMdmFlowCtrl, 1);
    EXPECT_TRUE(CAPIPBX);
    EXPECT_EQ(CAPIDialPrefix, "00");
    EXPECT_FALSE(ATMdmPBX);
    EXPECT_EQ(ATMdmDialPrefix, "0W");
}

TEST_F(DialDialogTest, PendingNumberAndPhoneBook)
{
    PCRufNr = {"111", "222"};
    PCRufNrPending = "0049 30 1";
    auto dlg = Open();
    // A pending number takes precedence over the list, and leaving the combo clears
    // PCRufNrPending.
    EXPECT_EQ(dlg->CmbBoxRufNr->currentText(), "0049 30 1");
    dlg->CmbBoxRufNrExit();
    EXPECT_TRUE(PCRufNrPending.isEmpty());

    FakePhoneBook book;
    book.No2 = "777";
    book.No = "888";
    PhoneBookOpener = &book;
    PCRufNrListClrByPBSel = true;
    dlg->BitBtnPhoneBookClick();
    // The phone book is given the cleaned number, "0049301".
    EXPECT_EQ(book.Given, "0049301");
    dlg->ButOKClick();
    // With PCRufNrListClrByPBSel set, the list is replaced by the two numbers picked from the
    // book, No first.
    EXPECT_EQ(PCRufNr, (QByteArrayList{"888", "777"}));
}

TEST_F(DialDialogTest, EnterInTheNumberTakesItAndDials)
{
    PCRufNr = {"111"};
    auto dlg = Open();
    dlg->show();
    Type(dlg->CmbBoxRufNr, "");
    QTest::keyClicks(dlg->CmbBoxRufNr->lineEdit(), "0 30/55");
    // Return in the number edit takes the cleaned "03055" and accepts the dialog.
    QTest::keyClick(dlg->CmbBoxRufNr->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(dlg->DlgResult);
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(PCRufNr, (QByteArrayList{"03055", "111"}));
}
