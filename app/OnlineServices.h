#pragma once
// What the main window uses of the online windows: the bubbler logger's
// basic-operation page that replaces the function tree, the manual-input
// page, and the caption of the manual-input menu item. The windows
// themselves live with the online operations and install their page here.
#include "app/FrmRUVGFormel.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QDateTime>
#include <QDialog>
#include <QFrame>
#include <functional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTimeEdit;
class QTimeZone;

// The bubbler basic-operation page shown in place of the function tree.
// The plain page carries the controls the main window locks and fills.
class TFrameRUVBasicOp : public QFrame
{
    Q_OBJECT
public:
    explicit TFrameRUVBasicOp(QWidget* owner);
    ~TFrameRUVBasicOp() override;

    virtual void OpBasicClear() {}
    virtual void BasicOpRead() {}
    virtual bool BasicOpWrite() { return true; }
    virtual void UpdateGUI() {}
    // Sets the bubbler level to the value entered on the page after a
    // configuration write; leaves "RUVPROG2" in SDIWertAenderungStr when it
    // changed the scaling block.
    virtual void BasicOpWriteWertaenderung() {}

    QFrame* PanelBasicOp = nullptr;
    QPushButton* ButCommunication = nullptr;
    QPushButton* ButAlarmmanagement = nullptr;
    QPushButton* ButLimit = nullptr;
    QPushButton* ButObserver = nullptr;
    QPushButton* ButCBS = nullptr;
    QPushButton* ButSetDT = nullptr;
    QPushButton* ButReadMom = nullptr;
    QCheckBox* ChkBoxWertNeuDruck = nullptr;
    QLabel* LblSysDTZeit = nullptr;
    QLabel* LblSeriennummer = nullptr;
    QLabel* LblLastKonfig = nullptr;
    QLabel* LblLastKonfigDT = nullptr;
    QLabel* LblLastParam = nullptr;
    QLabel* LblLastParamDT = nullptr;
    QByteArray SDIWertAenderungStr;
    // What the level setting after programming set ("Water level  1.50 m"),
    // for the confirmation once the logger has it; empty when none was set.
    QString LevelSetText;

    // The panel and the buttons the main window's lock disables.
    void SetControlsEnabled(bool on);
};

// The page while it is shown, else nullptr.
extern TFrameRUVBasicOp* FrameRUVBasicOp;
// Creates the page on the main window (replaced by the online operations).
extern std::function<TFrameRUVBasicOp*(QWidget* owner)> CreateFrameRUVBasicOp;

// The manual-input page the main window shows while the manual-input
// operation runs.
class TFrameManualInput : public QFrame
{
    Q_OBJECT
public:
    explicit TFrameManualInput(QWidget* owner);
    ~TFrameManualInput() override;

    // Sends the entered manual values over the open link.
    virtual void ManualInput_SendData() {}

    bool SetDTEditing = false; // the user edits the date or time
    // Date and time of the values: the page makes them, the main window's
    // clock sets them through SetPickers.
    QDateEdit* DateTimePickerDate = nullptr;
    QTimeEdit* DateTimePickerTime = nullptr;
    // Sets both pickers as the program, not as an edit of the user's.
    void SetPickers(const QDateTime& at);
};

// The manual-input page while the manual-input operation shows it, else nullptr.
extern TFrameManualInput* FrameManualInput;
extern std::function<TFrameManualInput*(QWidget* owner)> CreateFrameManualInput;

// ---- the modal windows of the numbered operations ----
// Each is created with the main window as owner, kept in its global while it
// is shown on the open link and freed afterwards. The plain forms only note
// that they were shown; the online operations install the real windows
// through the creators.
class TOnlineOpWindow : public QDialog
{
    Q_OBJECT
public:
    TOnlineOpWindow(QWidget* owner, const char* name);
    // A plain form notes its name in OnlineWindowsShown and closes at once;
    // the real windows run modally.
    int exec() override;
    void SetPlain() { plain_ = true; }

private:
    bool plain_ = false;
};
// Names of the plain windows shown, in order.
extern QByteArrayList OnlineWindowsShown;

// Logger clock (operation 1).
class TFrmDateTime : public TOnlineOpWindow
{
    Q_OBJECT
public:
    explicit TFrmDateTime(QWidget* owner) : TOnlineOpWindow(owner, "FrmDateTime") {}
};
// Observer entries (operation 16).
class TFrmObserve : public TOnlineOpWindow
{
    Q_OBJECT
public:
    explicit TFrmObserve(QWidget* owner) : TOnlineOpWindow(owner, "FrmObserve") {}
};
// Last stored and instantaneous values (operation 17).
class TFrmKomMom : public TOnlineOpWindow
{
    Q_OBJECT
public:
    explicit TFrmKomMom(QWidget* owner) : TOnlineOpWindow(owner, "FrmKomMom") {}
};
// Bubbler sensor service through SDI-12 transparent mode (operation 23).
class TFrmKomRUVVEKSDI12 : public TOnlineOpWindow
{
    Q_OBJECT
public:
    explicit TFrmKomRUVVEKSDI12(QWidget* owner) : TOnlineOpWindow(owner, "FrmKomRUVVEKSDI12") {}
};
// Satellite transmitter service (operation 25).
class TFrmKomJuv1200 : public TOnlineOpWindow
{
    Q_OBJECT
public:
    explicit TFrmKomJuv1200(QWidget* owner) : TOnlineOpWindow(owner, "FrmKomJuv1200") {}
    // The logger is reached over USB with its transparent mode already open.
    bool USBTransparent = false;
};
// Diagnosis of the IP logger (operation 27).
class TFrmKorvoDiagnosis : public TOnlineOpWindow
{
    Q_OBJECT
public:
    explicit TFrmKorvoDiagnosis(QWidget* owner) : TOnlineOpWindow(owner, "FrmKorvoDiagnosis") {}
};
// Database dump of the IP logger (operation 31).
class TFrmKorvoDBDump : public TOnlineOpWindow
{
    Q_OBJECT
public:
    explicit TFrmKorvoDBDump(QWidget* owner) : TOnlineOpWindow(owner, "FrmKorvoDBDump") {}
};

// The plain creators of the windows and pages that stand in here.
template <class W> W* CreatePlain(QWidget* owner)
{
    return new W(owner);
}
template <class W> W* CreatePlainOnlineWindow(QWidget* owner)
{
    W* window = new W(owner);
    window->SetPlain();
    return window;
}

extern TFrmDateTime* FrmDateTime;
extern TFrmObserve* FrmObserve;
extern TFrmKomMom* FrmKomMom;
extern TFrmKomRUVVEKSDI12* FrmKomRUVVEKSDI12;
extern TFrmKomJuv1200* FrmKomJuv1200;
extern TFrmKorvoDiagnosis* FrmKorvoDiagnosis;
extern TFrmKorvoDBDump* FrmKorvoDBDump;
extern std::function<TFrmDateTime*(QWidget* owner)> CreateFrmDateTime;
extern std::function<TFrmObserve*(QWidget* owner)> CreateFrmObserve;
extern std::function<TFrmKomMom*(QWidget* owner)> CreateFrmKomMom;
extern std::function<TFrmKomRUVVEKSDI12*(QWidget* owner)> CreateFrmKomRUVVEKSDI12;
extern std::function<TFrmKomJuv1200*(QWidget* owner)> CreateFrmKomJuv1200;
extern std::function<TFrmKorvoDiagnosis*(QWidget* owner)> CreateFrmKorvoDiagnosis;
extern std::function<TFrmKorvoDBDump*(QWidget* owner)> CreateFrmKorvoDBDump;

// Creates the gravity calculator (app/FrmRUVGFormel.h) for the bubbler
// dialogs and the baro page; tests put a stand-in here.
extern std::function<TFrmRUVGFormel*(QWidget* owner)> CreateFrmRUVGFormel;

// The bubbler's logger exchanges, provided by the online operations, which
// install theirs here; without them the requests answer nothing.
class TBubblerOperations
{
public:
    virtual ~TBubblerOperations() = default;
    // One block-protocol command as a complete exchange; the answer.
    virtual QByteArray BasicOpOP1Command(const QByteArray& command) = 0;
    // One SDI-12 request through the logger's transparent mode; empty on failure.
    virtual QByteArray SDITranspRequest(const QByteArray& command) = 0;
    // Puts the bubbler parameters the operations keep back to their defaults.
    virtual void ResetBubblerParams() = 0;
};
extern TBubblerOperations* BubblerOperations;

QByteArray BasicOpOP1Command(const QByteArray& command);
QByteArray SDITranspRequest(const QByteArray& command);
void ResetBubblerParams();

// Forgets the pages and windows and puts the plain creators back (used by tests).
void ResetOnlineServices();

// False when "MANUALSENSOR.INI" is missing in the data folder; otherwise
// true and caption := value CAPTION of section GENERAL.
bool ReadManualSensorCaption(QByteArray& caption);
// "MANUALSENSOR.INI" in the data folder, its name matched without regard
// to case; the upper-case name there when no such file exists.
QString ManualSensorPath();

// The daylight-saving correction in minutes at that time: the zone's
// daylight bias while daylight time is in force (negative, such as -60),
// else 0.
int DaylightCorrectionMinutes(const QTimeZone& zone, const QDateTime& at);

// The voice announcer window while it is open, else nullptr. It shows the
// main window's status panels 0 to 2 in its own status bar; the online
// windows derive the window from this class.
class TFrmVoiceMain : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmVoiceMain(QWidget* owner);
    ~TFrmVoiceMain() override;

    virtual void SetStatusPanelText(int panel, const QByteArray& text);
    QByteArray StatusPanelText(int panel) const;

private:
    QByteArray panels_[3];
};
extern TFrmVoiceMain* FrmVoiceMain;
// Creates the voice announcer window (replaced by the online operations).
extern std::function<TFrmVoiceMain*(QWidget* owner)> CreateFrmVoiceMain;
