#pragma once
// What the main window uses of the online windows: the bubbler logger's
// basic-operation page that replaces the function tree, the manual-input
// page, and the caption of the manual-input menu item. The windows
// themselves live with the online operations and install their page here.
#include <QByteArray>
#include <QDialog>
#include <QFrame>
#include <functional>

// The bubbler basic-operation page shown in place of the function tree.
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
};

// The page while it is shown, else nullptr.
extern TFrameRUVBasicOp* FrameRUVBasicOp;
// Creates the page on the main window (replaced by the online operations).
extern std::function<TFrameRUVBasicOp*(QWidget* owner)> CreateFrameRUVBasicOp;

// The manual-input page while the manual-input operation shows it, else nullptr.
extern QWidget* FrameManualInput;

// Puts the bubbler parameters back to their defaults (Read, New configuration).
void ResetBubblerParams();

// Forgets the pages and windows and puts the plain page's creator back (used by tests).
void ResetOnlineServices();

// False when "MANUALSENSOR.INI" is missing in the data folder; otherwise
// true and caption := value CAPTION of section GENERAL.
bool ReadManualSensorCaption(QByteArray& caption);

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
