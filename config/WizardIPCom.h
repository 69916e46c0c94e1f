#pragma once
// The IP set-up wizard as the main window opens it: a modeless window on
// one of its two paths. The wizard itself lives with the communication
// blocks, which install its creator here.
#include <QWidget>
#include <functional>

class TFrmWizardIPCom : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmWizardIPCom(QWidget* owner);

    virtual void InitWizardConnectionDevice() { Path = 1; }
    virtual void InitWizardTransmissionServer() { Path = 2; }

    // 1 connection and device, 2 transmission and server, 0 not started.
    int Path = 0;
};

// Creates the wizard window owned by the main window.
extern std::function<TFrmWizardIPCom*(QWidget* owner)> CreateFrmWizardIPCom;
void ResetWizardIPComState();
