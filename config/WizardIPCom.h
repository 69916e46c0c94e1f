#pragma once
// The IP set-up wizard as the main window opens it: a modeless window on
// one of its two paths. The wizard itself lives with the communication
// blocks, which install its creator here; without them there is none.
#include <QWidget>
#include <functional>

class TWizardIPComWindow : public QWidget
{
    Q_OBJECT
public:
    explicit TWizardIPComWindow(QWidget* owner);

    // Start the window on its path and show it.
    virtual void InitWizardConnectionDevice() = 0;
    virtual void InitWizardTransmissionServer() = 0;
};

// Creates the wizard window owned by the main window; empty while no
// library has installed one.
extern std::function<TWizardIPComWindow*(QWidget* owner)> CreateFrmWizardIPCom;
void ResetWizardIPComState();

// "Maximum number reached! (8 Devices)": the error a full list of
// communication blocks (kindText names the kind) refuses a new one with.
void ShowIPLimitReached(int limit, int kindText);
