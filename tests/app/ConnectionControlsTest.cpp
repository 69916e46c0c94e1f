/*
 * These tests check the connection controls of the base main window. For each connection type they
 * cover the port it remembers, the fixed rate and disabled port of adapter types, showing the IP
 * address in place of the port, the address history and address book, the window's resize limits,
 * and the IrDA-Plon adapter search. Open sets the device family number and flags, then builds and
 * shows the window. ChooseType replays a user's pick by setting the index and calling the click
 * handler and then the change handler. The fakes stand in for the phone book and the FTDI bus
 * through the global pointers PhoneBookOpener and FtdiBus. A separate test checks the password eye
 * button on the station page.
 */
#include "app/FrmLPBase.h"
#include "comm/FrmKomMdmDlg.h"
#include "comm/IrDAPlon.h"
#include "comm/KomObj.h"
#include "common/DeviceFamily.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "config/SystemFunc.h"
#include "config/SystemPage.h"
#include "platform/SerialPortMap.h"
#include "support/PtyPair.h"
#include "support/QueuedDialogService.h"
#include "support/SimPeer.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

class ConnectionControls : public ::testing::Test
{
protected:
    // The family number and its flags are set before the window is created, so its construction
    // and SetDeviceGUI both see the chosen family.
    void Open(const QByteArray& family)
    {
        SelDeviceNo = family;
        SetFamilyFlagsFromSelDeviceNo(family);
        w = std::make_unique<TFrmLPBase>();
        w->SetDeviceGUI(true);
        w->show();
    }
    // The user picks a connection type.
    void ChooseType(int index)
    {
        // The index is set first, then the click and change handlers run in that order, as a
        // user's choice would trigger them.
        w->CmbBoxPCKomTyp->setCurrentIndex(index);
        w->CmbBoxPCKomTypClick();
        w->CmbBoxPCKomTypChange(w->CmbBoxPCKomTyp);
    }
    bool BiosEnabled() const
    {
        return qobject_cast<QAction*>(w->Control("MnuProgramDownloadBIOS"))->isEnabled();
    }

    std::unique_ptr<TFrmLPBase> w;
    TQueuedDialogService dialogs;
};

// Records the number passed to the IP address book and answers with Address and the Https flag.
// The non-IP book does nothing.
class FakePhoneBook final : public TPhoneBookOpener
{
public:
    QByteArray Given, Address;
    bool Https = false;
    void OpenPhoneBook(QWidget*, const QByteArray&, QByteArray&, QByteArray&) override {}
    void OpenPhoneBookIP(QWidget*, const QByteArray& selectedNo, QByteArray& out, bool& https) override
    {
        Given = selectedNo;
        out = Address;
        https = Https;
    }
};

// Open always succeeds, and Devices returns whatever the test puts in List.
class FakeFtdiBus final : public TFtdiBus
{
public:
    QList<TFtdiDevice> List;
    bool Open() override { return true; }
    QList<TFtdiDevice> Devices() override { return List; }
};

} // namespace

TEST_F(ConnectionControls, EachTypeRemembersItsPortOnceTheSlotsAreSplit)
{
    Open("025");
    // With PCPortGroup set to 1 to start, choosing type 0 on COM3 gives 0x03030303: the value 3
    // (index 2 plus one) in each of the four bytes.
    PCPortGroup = 1;
    w->CmbBoxPCComNr->setCurrentIndex(2); // COM3
    ChooseType(0);
    EXPECT_EQ(PCPortGroup, 0x03030303);

    ChooseType(5); // the modem on the same port until it has its own
    EXPECT_EQ(w->CmbBoxPCComNr->currentIndex(), 2);
    EXPECT_TRUE(w->CmbBoxPCBaudrate->isEnabled());
    w->CmbBoxPCComNr->setCurrentIndex(4); // COM5, used by a link of the modem type
    // The modem type is given COM5 of its own, so switching types afterwards shows each type's own
    // port.
    RememberPCPort(5, false, 5);

    ChooseType(0);
    EXPECT_EQ(w->CmbBoxPCComNr->currentIndex(), 2);
    ChooseType(5);
    EXPECT_EQ(w->CmbBoxPCComNr->currentIndex(), 4);
    // Types without a slot keep the port shown.
    ChooseType(4);
    EXPECT_EQ(w->CmbBoxPCComNr->currentIndex(), 4);
}

TEST_F(ConnectionControls, AdapterTypesRunAtFixedRate)
{
    struct Case
    {
        const char* family;
        int type;
        int baud;
        bool portEnabled;
    } cases[] = {
        {"025", 4, 5, true},  // built-in IrDA on Brixomat
        {"027", 4, 4, true},  // built-in IrDA on Zelvane
        {"025", 3, 5, true},  // Trevit adapter
        {"027", 6, 4, false}, // ISDN: no port
        {"02800", 2, 4, false},
    };
    // In every case the rate is fixed at 19200 and its box is disabled. The expected index differs
    // by family: 5 for 025 and 4 for the others. Type 0 re-enables both boxes.
    for (const Case& c : cases) {
        Open(c.family);
        w->CmbBoxPCBaudrate->setCurrentIndex(1);
        ChooseType(c.type);
        EXPECT_FALSE(w->CmbBoxPCBaudrate->isEnabled()) << c.family << " " << c.type;
        EXPECT_EQ(w->CmbBoxPCBaudrate->currentIndex(), c.baud) << c.family << " " << c.type;
        EXPECT_EQ(w->CmbBoxPCBaudrate->currentText(), "19200");
        EXPECT_EQ(w->CmbBoxPCComNr->isEnabled(), c.portEnabled) << c.family << " " << c.type;
        ChooseType(0);
        EXPECT_TRUE(w->CmbBoxPCBaudrate->isEnabled());
        EXPECT_TRUE(w->CmbBoxPCComNr->isEnabled());
    }
}

TEST_F(ConnectionControls, IPTypesShowTheAddressInsteadOfThePort)
{
    Open("02800");
    // Type 4 on this family hides the port, the rate, the address and the address book, and
    // disables the BIOS download.
    ChooseType(4); // USB
    EXPECT_TRUE(w->CmbBoxPCComNr->isHidden());
    EXPECT_TRUE(w->CmbBoxPCBaudrate->isHidden());
    EXPECT_TRUE(w->CmbBoxPCIPAdr->isHidden());
    EXPECT_TRUE(w->BitBtnIPAdrBook->isHidden());
    EXPECT_FALSE(BiosEnabled());
    for (int type : {3, 5}) {
        ChooseType(type);
        EXPECT_FALSE(w->CmbBoxPCIPAdr->isHidden());
        EXPECT_FALSE(w->BitBtnIPAdrBook->isHidden());
        EXPECT_TRUE(w->CmbBoxPCComNr->isHidden());
    }
    ChooseType(0);
    EXPECT_TRUE(w->CmbBoxPCIPAdr->isHidden());
    EXPECT_FALSE(w->CmbBoxPCComNr->isHidden());
    EXPECT_TRUE(BiosEnabled());
    // Type 1 disables the BIOS download but leaves the rate box enabled.
    ChooseType(1); // no firmware over a dial-up line
    EXPECT_FALSE(BiosEnabled());
    EXPECT_TRUE(w->CmbBoxPCBaudrate->isEnabled());
}

TEST_F(ConnectionControls, AddressesKeepTheLatestFirstOnce)
{
    Open("02800");
    ChooseType(3);
    QComboBox* box = w->CmbBoxPCIPAdr;
    box->clear();
    box->addItems({"10.0.0.1", "10.0.0.5", "logger.example"});
    // Typed, blanks around it, already listed.
    box->setEditText("  10.0.0.5 ");
    w->CmbBoxPCIPAdrSelect();
    ASSERT_EQ(box->count(), 3);
    EXPECT_EQ(box->itemText(0), "10.0.0.5");
    EXPECT_EQ(box->itemText(1), "10.0.0.1");
    EXPECT_EQ(box->currentText(), "10.0.0.5");
    // Chosen from the list.
    box->setCurrentIndex(2);
    w->CmbBoxPCIPAdrSelect();
    EXPECT_EQ(box->itemText(0), "logger.example");
    EXPECT_EQ(box->count(), 3);
    EXPECT_EQ(box->currentIndex(), 0);

    // The address book gives an HTTPS station.
    FakePhoneBook book;
    book.Address = "192.168.7.9";
    book.Https = true;
    PhoneBookOpener = &book;
    // The book gets the current address. A new address is put in front, adding a fourth entry, and
    // the Https answer switches the type to index 5.
    w->BitBtnIPAdrBookClick();
    EXPECT_EQ(book.Given, "logger.example");
    EXPECT_EQ(box->itemText(0), "192.168.7.9");
    EXPECT_EQ(box->count(), 4);
    EXPECT_EQ(w->CmbBoxPCKomTyp->currentIndex(), 5);
    // Nothing chosen there changes nothing.
    book.Address.clear();
    w->BitBtnIPAdrBookClick();
    EXPECT_EQ(box->count(), 4);
    EXPECT_EQ(w->CmbBoxPCKomTyp->currentIndex(), 5);
}

TEST_F(ConnectionControls, BasicOperationPageRefusesEveryResize)
{
    Open("025");
    w->resize(1200, 800);
    EXPECT_EQ(w->size(), QSize(1200, 800));
    // The least size is the designed 903 x 665, wider where the controls'
    // texts in the font shown need it (the connection lists, the palette).
    const QSize least = w->minimumSize();
    EXPECT_GE(least.width(), 903);
    EXPECT_EQ(least.height(), 665);
    int width = 500, height = 20000;
    // A request of 500 by 20000 is clamped to the least width and to a height of 10000, and the
    // call returns true.
    EXPECT_TRUE(w->FormCanResize(width, height));
    EXPECT_EQ(width, least.width());
    EXPECT_EQ(height, 10000);
    w->resize(400, 300);
    EXPECT_EQ(w->size(), least);

    dialogs.MessageAnswers.enqueue(mrOk); // release warning
    w->resize(1000, 700);
    // After the release warning is answered, AdvancedOp is 0. From then on every resize is refused
    // and FormCanResize returns false.
    w->MnuZelvaneRUVClick();
    ASSERT_EQ(AdvancedOp, 0);
    // The window keeps the size it had; no resize takes.
    EXPECT_EQ(w->size(), QSize(1000, 700));
    w->resize(1200, 800);
    EXPECT_EQ(w->size(), QSize(1000, 700));
    width = 1200;
    height = 800;
    EXPECT_FALSE(w->FormCanResize(width, height));
}

TEST_F(ConnectionControls, AdapterSearchOnTheIrDAPlonType)
{
    Open("025");
    // Auto-fill is turned off so the port map holds only the slot set below. With an empty FTDI
    // list the search fails, reports once and disables the port box.
    platform::SerialPortMap::Instance().SetAutoFill(false);
    FakeFtdiBus bus;
    FtdiBus = &bus;
    dialogs.MessageAnswers.enqueue(mrOk);
    ChooseType(2);
    EXPECT_EQ(IrDAPlonComNr, -1);
    ASSERT_EQ(dialogs.Messages.size(), 1);
    EXPECT_EQ(dialogs.Messages[0].Text, "ZAV IrDA-Plon not found!");
    EXPECT_FALSE(w->CmbBoxPCComNr->isEnabled());

    PtyPair pty;
    TSimLogger adapter(pty);
    adapter.RawScript["CK/DEVICE/"] = SimAnswer("ZAV IrDA-Plon V2\r\n");
    adapter.RawScript["CK/SN/"] = SimAnswer("CK/SN/PLON0042\r\n");
    adapter.Start();
    platform::SerialPortMap::Instance().SetDevicePath(7, pty.slavePath());
    // The FTDI entry and map slot 7 both point at the pseudo terminal where the simulated adapter
    // answers the device and serial-number requests. Slot 7 shows as combo index 6.
    bus.List.append({0, 0x04036001, "ZV00A1B2", "FT232R USB UART", pty.slavePath()});
    // Found through the link's own request as well.
    w->KomConnectionTypeClick();
    EXPECT_EQ(IrDAPlonComNr, 7);
    EXPECT_EQ(w->CmbBoxPCComNr->currentIndex(), 6);
    // Still one message: the successful search reports nothing.
    EXPECT_EQ(dialogs.Messages.size(), 1);
}

TEST(StationPage, EyeButtonShowsAndHidesThePassword)
{
    QGroupBox box;
    BuildSystemGroupBox(&box);
    // The global points at the local box while the test runs and is reset at the end, so it never
    // refers to a destroyed box.
    SystemGroupBox = &box;
    auto* pw = box.findChild<QLineEdit*>("PasswordEdit");
    auto* eye = box.findChild<QToolButton*>("EyeSpeedButton");
    ASSERT_NE(pw, nullptr);
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(pw->echoMode(), QLineEdit::Password);
    eye->click();
    EXPECT_EQ(pw->echoMode(), QLineEdit::Normal);
    eye->click();
    EXPECT_EQ(pw->echoMode(), QLineEdit::Password);
    SystemGroupBox = nullptr;
}
