// The main window's side of the numbered operations: each window is shown
// modally, published while it is open, and the lock reaches the bubbler
// page and the voice announcer window.
#include "app/AppState.h"
#include "app/DataServices.h"
#include "app/FrmLP.h"
#include "app/OnlineServices.h"

#include <QAction>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

// Each operation number runs on its own, and the list is expected to hold exactly one window name
// per call, so 28 and 29 both open FrmDataReadStorage.
TEST(OperationWindows, EachOperationShowsItsWindow)
{
    TFrmLP w;
    const struct
    {
        int aktion;
        QByteArray window;
    } cases[] = {{1, "FrmDateTime"},         {16, "FrmObserve"},         {17, "FrmKomMom"},
                 {23, "FrmKomRUVVEKSDI12"},  {25, "FrmKomJuv1200"},      {27, "FrmKorvoDiagnosis"},
                 {28, "FrmDataReadStorage"}, {29, "FrmDataReadStorage"}, {30, "FrmKomDataRead"},
                 {31, "FrmKorvoDBDump"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.aktion);
        // OnlineWindowsShown is cleared before every call so that a name left by an earlier case
        // cannot pass or fail the current one.
        OnlineWindowsShown.clear();
        w.KomOperationWindow(c.aktion, false);
        EXPECT_EQ(OnlineWindowsShown, QByteArrayList{c.window});
    }
}

namespace {

// Notes what the main window set before showing and whether the window was
// published while it was open.
class TSeenJuv : public TFrmKomJuv1200
{
public:
    using TFrmKomJuv1200::TFrmKomJuv1200;
    // Instead of running a modal loop, exec records the state it finds and returns Rejected at
    // once, so KomOperationWindow goes on as if the user had closed the window.
    int exec() override
    {
        // The first value is USBTransparent as the main window left it before showing the window.
        // The second value is whether the global FrmKomJuv1200 points at this window while it is
        // open.
        Seen.append({USBTransparent, FrmKomJuv1200 == this});
        return Rejected;
    }
    // The record is static so that the test can still read it after KomOperationWindow has
    // returned.
    static inline QList<QPair<bool, bool>> Seen;
};

class TSeenStorage : public TFrmDataReadStorage
{
public:
    using TFrmDataReadStorage::TFrmDataReadStorage;
    int exec() override
    {
        // This works like TSeenJuv but records IsFendral, which tells operations 28 and 29 apart.
        Seen.append({IsFendral, FrmDataReadStorage == this});
        return Rejected;
    }
    static inline QList<QPair<bool, bool>> Seen;
};

// Moves its progress bar the way a transfer does while it is open.
class TProgressDataRead : public TFrmKomDataRead
{
public:
    using TFrmKomDataRead::TFrmKomDataRead;
    // The window shows itself first and then asks the main window to move the data progress bar.
    // Reading back its own ProgBarDaten shows whether the value reached this open window.
    int exec() override
    {
        show();
        Host->KomSetDataProgressBar(42);
        Position = ProgBarDaten->value();
        return Rejected;
    }
    // Host and Position are static because the capture-free factory lambda cannot hand them to the
    // window; the test sets Host before it installs the factory.
    static inline TKomWindow* Host = nullptr;
    // -1 means exec never ran or the bar was never read.
    static inline int Position = -1;
};

} // namespace

TEST(OperationWindows, WindowsGetTheirModeAndArePublishedWhileOpen)
{
    TFrmLP w;
    TSeenJuv::Seen.clear();
    TSeenStorage::Seen.clear();
    // The capture-free factory replaces the window the main window builds for the operation; owner
    // is the parent it passes in.
    CreateFrmKomJuv1200 = [](QWidget* owner) { return new TSeenJuv(owner); };
    CreateFrmDataReadStorage = [](QWidget* owner) { return new TSeenStorage(owner); };
    // Operation 25 is called with true and then with false; the recorded pairs show that the flag
    // becomes USBTransparent, giving true and then false.
    w.KomOperationWindow(25, true);
    w.KomOperationWindow(25, false);
    w.KomOperationWindow(28, false);
    w.KomOperationWindow(29, false);
    EXPECT_EQ(TSeenJuv::Seen, (QList<QPair<bool, bool>>{{true, true}, {false, true}}));
    EXPECT_EQ(TSeenStorage::Seen, (QList<QPair<bool, bool>>{{false, true}, {true, true}}));
    // Once exec returns, the window is no longer published: both globals are back to nullptr.
    EXPECT_EQ(FrmKomJuv1200, nullptr);
    EXPECT_EQ(FrmDataReadStorage, nullptr);
}

TEST(OperationWindows, DataProgressReachesTheOpenReadOutWindowOnly)
{
    TFrmLP w;
    w.KomSetDataProgressBar(10); // no window: nothing to move
    TProgressDataRead::Host = &w;
    TProgressDataRead::Position = -1;
    CreateFrmKomDataRead = [](QWidget* owner) { return new TProgressDataRead(owner); };
    // Position becomes 42 only if KomSetDataProgressBar forwarded the value to the window that was
    // open during exec.
    w.KomOperationWindow(30, false);
    EXPECT_EQ(TProgressDataRead::Position, 42);
    EXPECT_EQ(FrmKomDataRead, nullptr);
}

TEST(OperationWindows, LockReachesTheBubblerPageAndTheVoiceWindow)
{
    TFrmLP w;
    AdvancedOp = 1;
    w.ButOpModeClick(nullptr); // the basic-operation page replaces the tree
    ASSERT_NE(FrameRUVBasicOp, nullptr);
    TFrmVoiceMain voice(&w);
    FrmVoiceMain = &voice;
    // The action gets only its object name, so disabling it shows that the lock finds the voice
    // window's entry by that name.
    auto* device = new QAction(&voice);
    device->setObjectName("MnuVDevice");

    w.DisableForm();
    EXPECT_FALSE(device->isEnabled());
    EXPECT_FALSE(FrameRUVBasicOp->PanelBasicOp->isEnabled());
    EXPECT_FALSE(FrameRUVBasicOp->ButReadMom->isEnabled());
    // The page stays shown while it is locked; only its controls are disabled.
    EXPECT_TRUE(w.KomBasicOpShown());
    w.EnableForm();
    EXPECT_TRUE(device->isEnabled());
    EXPECT_TRUE(FrameRUVBasicOp->PanelBasicOp->isEnabled());
    EXPECT_TRUE(FrameRUVBasicOp->ButSetDT->isEnabled());
    // voice is destroyed at the end of this scope, so the global must not keep pointing at it.
    FrmVoiceMain = nullptr;
}

TEST(OperationWindows, ManualValuesAndBubblerRequestsGoToTheInstalledParts)
{
    TFrmLP w;
    struct TSending : TFrameManualInput
    {
        using TFrameManualInput::TFrameManualInput;
        void ManualInput_SendData() override { ++Sent; }
        int Sent = 0;
    };
    w.KomManualInputSendData(); // no page: nothing happens
    auto* page = new TSending(&w);
    FrameManualInput = page;
    w.KomManualInputSendData();
    EXPECT_EQ(page->Sent, 1);

    struct TBubbler : TBubblerOperations
    {
        QByteArray BasicOpOP1Command(const QByteArray& c) override { return "OP1:" + c; }
        QByteArray SDITranspRequest(const QByteArray& c) override { return "SDI:" + c; }
        void ResetBubblerParams() override { ++Resets; }
        int Resets = 0;
    } bubbler;
    // While no BubblerOperations object is installed, the request gives an empty QByteArray.
    EXPECT_EQ(w.KomSDITranspRequest("0M!"), QByteArray());
    BubblerOperations = &bubbler;
    EXPECT_EQ(w.KomBasicOpOP1Command("F0017"), "OP1:F0017");
    EXPECT_EQ(w.KomSDITranspRequest("0M!"), "SDI:0M!");
    // The free function forwards to the installed object, which counts one reset.
    ResetBubblerParams();
    EXPECT_EQ(bubbler.Resets, 1);
    // bubbler is a local, so the global is cleared before it goes out of scope.
    BubblerOperations = nullptr;
}
