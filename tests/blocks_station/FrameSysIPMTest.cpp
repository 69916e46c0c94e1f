// The maintenance window page offscreen: a new window, the activation-time
// rule, the connect-mode rules, the devices offered, the dynamic-DNS URL and
// the day bar.
#include "blocks/station/ip/FrameSysIPM.h"
#include "blocks/station/ip/SystemIPDFunc.h"
#include "common/ProgramState.h"
#include "config/FuncTree.h"
#include "config/StationServices.h"
#include "support/ParamCapture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Fixture that points the global function tree at its own tree, fills the global name lists with
// "\r\n"-ended entries and shows one maintenance-window block on a fresh page.
class FrameSysIPMTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FuncTreeItems = &tree;
        // Three IP devices with DeviceTyp 0, 1 and 3. Each is added to the tree and its name
        // appended to IPDeviceNames, so the page can pick its devices by type.
        const struct
        {
            const char* name;
            int typ;
        } devices[] = {{"Ethernet", 0}, {"GSM", 1}, {"Hayes", 3}};
        for (const auto& d : devices) {
            auto dev = std::make_unique<TSystemIPDFunc>();
            dev->Name = d.name;
            dev->DeviceTyp = d.typ;
            tree.AddObject(nullptr, d.name, std::move(dev));
            IPDeviceNames += QByteArray(d.name) + "\r\n";
        }
        IPConnectionNames = "LAN\r\n";
        IPTransmissionNames = "Data\r\n";
        IPMaintenanceNames = "Maintenance window A\r\n";
        IPMaintenanceIndexNrs = "1\r\n";
        // The name lists are set before show(), since DispParams fills the page's name and index
        // from them.
        show();
    }
    // Frame is cleared before the page is destroyed, so the block never points at a deleted page.
    // The global tree pointer is cleared before the tree it points at is emptied.
    void TearDown() override
    {
        block.Frame = nullptr;
        page.reset();
        FuncTreeItems = nullptr;
        tree.Clear();
    }
    // Assigning page destroys the previous one, so Frame is nulled first. DispParams then writes
    // the block's values into the new page.
    void show()
    {
        block.Frame = nullptr;
        page = std::make_unique<TFrameSysIPM>();
        block.Frame = page.get();
        block.DispParams();
    }
    // Takes the page's values back into the block with ReDispParams, then shows them on a fresh
    // page, as leaving and reopening the page would.
    void leave()
    {
        block.ReDispParams();
        show();
    }
    // Asks the tab widget whether the tab holding the given page is visible.
    bool tabShown(QWidget* tab) const
    {
        return page->Tabs->isTabVisible(page->Tabs->indexOf(tab));
    }

    TTreeNodes tree;
    TSystemIPMFunc block;
    std::unique_ptr<TFrameSysIPM> page;
};

TEST_F(FrameSysIPMTest, ANewWindow)
{
    EXPECT_EQ(page->EditIPMName->text(), "Maintenance window A");
    EXPECT_EQ(page->SpinEditIPMIndexNr->value(), 1);
    EXPECT_EQ(page->CmbBoxConnectMode->currentIndex(), 0);
    EXPECT_EQ(page->CmbBoxConnectMode->itemText(1), "Connect to server on RING");
    // Each of the four activation times starts at the unset text "29:59". Its duration spin is
    // disabled but already holds 60.
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(page->MaskEditSchaltzeit[size_t(k)]->text(), "29:59");
        EXPECT_FALSE(page->SpinEditSchaltdauer[size_t(k)]->isEnabled());
        EXPECT_EQ(page->SpinEditSchaltdauer[size_t(k)]->value(), 60);
    }
    EXPECT_EQ(page->EditServerport->text(), "80");
    EXPECT_FALSE(page->ChkBoxDynDNS->isChecked());
    EXPECT_EQ(page->EditDynDNSHostName->text(), "");
    EXPECT_FALSE(tabShown(page->TabSheetIPMBasicAuth));
    // Only devices that are not LAN devices are offered.
    QStringList offered;
    // Ethernet, the type-0 device, is absent; GSM and Hayes keep their order.
    for (int i = 0; i < page->CmbBoxDeviceName->count(); ++i)
        offered << page->CmbBoxDeviceName->itemText(i);
    EXPECT_EQ(offered, (QStringList{"GSM", "Hayes"}));
}

TEST_F(FrameSysIPMTest, AnInvalidActivationTimeIsUnset)
{
    // Each row types into slot 1. An hour of 24, minutes of 60 or a text that doesn't parse fall
    // back to "29:59" and disable the duration. 00:00 through 23:59 are kept and enable it.
    const struct
    {
        const char* typed;
        const char* shown;
        bool durationOn;
    } rows[] = {
        {"24:00", "29:59", false}, {"12:60", "29:59", false}, {"12:30", "12:30", true},
        {"00:00", "00:00", true},  {"23:59", "23:59", true},  {"1", "29:59", false},
    };
    // The rows run in order on the same edit, so slot 1 ends on the "1" row, unset again.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.typed);
        page->MaskEditSchaltzeit[1]->setText(r.typed);
        EXPECT_EQ(page->MaskEditSchaltzeit[1]->text(), r.shown);
        EXPECT_EQ(page->SpinEditSchaltdauer[1]->isEnabled(), r.durationOn);
    }
    page->MaskEditSchaltzeit[0]->setText("23:00");
    page->SpinEditSchaltdauer[0]->setValue(120);
    leave();
    // Times are stored in seconds: 23:00 gives 23*3600 = 82800, and the unset "29:59" gives
    // 29*3600 + 59*60 = 107940. Durations are stored in seconds too: 120 minutes give 7200, and
    // the default 60 gives 3600.
    EXPECT_EQ(block.Schaltzeit, (std::array<int32_t, 4>{82800, 107940, 107940, 107940}));
    EXPECT_EQ(block.Schaltdauer, (std::array<int32_t, 4>{7200, 3600, 3600, 3600}));
}

TEST_F(FrameSysIPMTest, TheConnectModeDecidesWhatIsShown)
{
    // Modes 1 and 2 show the transmission panel and the accept-unknown-caller box. Mode 3 shows
    // the connection panel, the SSL mode combo and the DynDNS tab. Every mode except 3 shows the
    // accept list.
    const struct
    {
        int mode;
        bool transmission, connection, dynDNS, acceptList;
    } rows[] = {
        {0, false, false, false, true},
        {1, true, false, false, true},
        {2, true, false, false, true},
        {3, false, true, true, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.mode);
        page->CmbBoxConnectMode->setCurrentIndex(r.mode);
        EXPECT_EQ(page->PanelTransmission->isVisibleTo(page.get()), r.transmission);
        EXPECT_EQ(page->ChkBoxAcceptUnkonwnCaller->isVisibleTo(page.get()), r.transmission);
        EXPECT_EQ(page->PanelConnection->isVisibleTo(page.get()), r.connection);
        EXPECT_EQ(page->CmbBoxSSLTLSMode->isVisibleTo(page.get()), r.connection);
        EXPECT_EQ(tabShown(page->TabSheetIPMDynDNS), r.dynDNS);
        EXPECT_EQ(page->EditRufNrIPAdrAccept[3]->isVisibleTo(page.get()), r.acceptList);
        // In mode 3 the device combo is disabled and emptied; otherwise it offers the two
        // non-Ethernet devices.
        EXPECT_EQ(page->CmbBoxDeviceName->isEnabled(), !r.connection);
        EXPECT_EQ(page->CmbBoxDeviceName->count(), r.connection ? 0 : 2);
        EXPECT_FALSE(tabShown(page->TabSheetIPMBasicAuth));
    }
    // SSL mode 1 adds a warning to the label; mode 4 shows the plain label.
    page->CmbBoxSSLTLSMode->setCurrentIndex(1);
    EXPECT_EQ(page->LblSSLTLSMode->text(), "SSL / TLS   (SSL 3.0 is considered as insecure!)");
    page->CmbBoxSSLTLSMode->setCurrentIndex(4);
    EXPECT_EQ(page->LblSSLTLSMode->text(), "SSL / TLS");
}

// In mode 3 the accept list is hidden, but its lines stay and are written;
// the device reference goes.
TEST_F(FrameSysIPMTest, AcceptingIPConnectionsKeepsTheAcceptList)
{
    // Two entries, each padded with spaces to 20 characters and ended by "\r\n".
    block.RufNrIPAdrAcceptListe = "+49301234           \r\n10.0.0.9            \r\n";
    block.DeviceName = "GSM";
    show();
    EXPECT_EQ(page->CmbBoxDeviceName->currentText(), "GSM");
    page->CmbBoxConnectMode->setCurrentIndex(IPMAcceptIPConnections);
    // The block reads the current page, with no new page shown afterwards.
    block.ReDispParams();
    EXPECT_EQ(block.ConnectMode, IPMAcceptIPConnections);
    EXPECT_EQ(block.DeviceName, "");
    // The connection taken is the only one listed, LAN.
    EXPECT_EQ(block.ConnectionName, "LAN");
    // The list comes back as four 20-character lines: the two stored ones and two blank ones.
    // Param 8 of the written parameters carries it unchanged.
    EXPECT_EQ(block.RufNrIPAdrAcceptListe, "+49301234           \r\n10.0.0.9            \r\n" +
                                               QByteArray(20, ' ') + "\r\n" + QByteArray(20, ' ') + "\r\n");
    const std::vector<TCapturedParam> w = CaptureWriteParams(block);
    EXPECT_EQ(FindCapturedParam(w, 8)->Value.toString(), block.RufNrIPAdrAcceptListe);
    // In this mode the caption joins the index, the name and the connection name.
    EXPECT_EQ(block.Caption(), "[1]  Maintenance window A  [LAN]");
}

TEST_F(FrameSysIPMTest, TheDynamicDNSUrlIsEncodedAndShownDecoded)
{
    // DynDNS settings belong to mode 3, where their tab is shown.
    page->CmbBoxConnectMode->setCurrentIndex(IPMAcceptIPConnections);
    page->ChkBoxDynDNS->setChecked(true);
    page->EditDynDNSUserName->setText("me@home:1");
    page->EditDynDNSPassword->setText("pw");
    page->EditDynDNSHostName->setText("logger.example");
    leave();
    EXPECT_EQ(block.DynDNS, 1);
    // The user name's '@' and ':' are percent-encoded as %40 and %3A, so they cannot be read as
    // the URL's own separators. The password follows unencoded, then the default server path and
    // the host name as a query.
    EXPECT_EQ(block.DynDNSServerAdresse,
              "http://me%40home%3A1:pw@members.dyndns.org/nic/update?hostname=logger.example");
    // Reopened, the page splits the stored URL back up and shows the user name decoded.
    EXPECT_EQ(page->EditDynDNSUserName->text(), "me@home:1");
    EXPECT_EQ(page->EditDynDNSServerPath->text(), "members.dyndns.org/nic/update");
    EXPECT_EQ(page->EditDynDNSHostName->text(), "logger.example");
    EXPECT_TRUE(page->EditDynDNSUserName->isEnabled());
    EXPECT_EQ(page->EditDynDNSPassword->echoMode(), QLineEdit::Password);
}

TEST(SchaltzeitenBar, AWindowPastMidnightIsDrawnAtBothEnds)
{
    const QColor blue(0, 0, 255);
    std::array<TIPMBarWindow, 4> windows{};
    // The bar is 576 pixels for 24 hours, 24 pixels per hour, so a minute is 0.4 pixels. Window 0
    // starts at 1380 minutes (pixel 552) and lasts 120 minutes. It fills 552 to 575, and the part
    // past midnight wraps to pixels 0 to 23. Window 1, at 600 minutes (pixel 240), is disabled.
    windows[0] = {true, 23 * 60, 120};
    windows[1] = {false, 600, 60};
    // Time lines kept out of the way, at 12:00.
    const QImage img = DrawSchaltzeitenImage(windows, -1, 43200, 43200);
    // 43200 seconds is 720 minutes, pixel 288. A focus index of -1 highlights no window.
    ASSERT_EQ(img.size(), QSize(576, 9));
    auto colorAt = [&img](int x) { return img.pixelColor(x, 4); };
    EXPECT_EQ(colorAt(551), QColor(192, 192, 192));
    EXPECT_EQ(colorAt(552), blue);
    EXPECT_EQ(colorAt(575), blue);
    EXPECT_EQ(colorAt(0), blue);
    EXPECT_EQ(colorAt(23), blue);
    EXPECT_EQ(colorAt(24), QColor(192, 192, 192));
    EXPECT_EQ(colorAt(240), QColor(192, 192, 192)); // disabled window
    EXPECT_EQ(colorAt(288), QColor(0, 128, 0));     // the station's line over the PC's
    // Focusing window 0 draws it in bright green instead of blue.
    const QImage focused = DrawSchaltzeitenImage(windows, 0, 43200, 43200);
    EXPECT_EQ(focused.pixelColor(560, 4), QColor(0, 255, 0));
}

} // namespace
