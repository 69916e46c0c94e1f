#pragma once
// The modem terminal window: reaches the GSM modem inside or beside a Korvo
// logger through the logger's transparent mode, optionally switching the
// modem's power through a relay output first. It checks and sets up the
// modem with AT commands, a test SMS and the SIM's PIN or PUK.
#include "comm/FrmTerminal.h"

class QLabel;
class QPushButton;
class QSpinBox;

// Forgets the window's history and remembered choices.
void ResetTerminalMdmState();
// The port (1..3) and baud position (in the window's list, 1200 first) the
// window opens with next; the interface page presets them.
void PresetTerminalMdm(int comNr, int baudIndex);
int TerminalMdmComNr();
int TerminalMdmBaudIndex();

class TFrmTerminalMdm : public TFrmTerminal
{
    Q_OBJECT
public:
    TFrmTerminalMdm(QWidget* owner, TKomObj& kom);

    QComboBox* CmbBoxComNr = nullptr;
    QLabel* LblBaudrate = nullptr;
    QComboBox* CmbBoxBaudrate = nullptr;
    QLabel* LblRelais = nullptr;
    QComboBox* CmbBoxRelais = nullptr;
    QLabel* Label1 = nullptr;
    QSpinBox* SpinEditRelaisTime = nullptr;
    QPushButton* ButConnect = nullptr;
    QLabel* LblPIN = nullptr;
    QLineEdit* EditPIN = nullptr;
    QPushButton* ButSetPIN = nullptr;
    QPushButton* ButUnlockPIN = nullptr;
    QLabel* LblPUK = nullptr;
    QLineEdit* EditPUK = nullptr;
    QPushButton* ButSetPUK = nullptr;
    QLineEdit* SMSNrEdit = nullptr;
    QPushButton* SendSMSButton = nullptr;

    bool TranspMode = false;
    QByteArray DeviceResponse;
    bool TimerExecution = false;

    void FormActivate() override;
    void CmbBoxComNrChange();
    void ApplyEnabling();
    // Sends the command as a line and collects the answer until the
    // expected text came; empty when it never did.
    QByteArray CommandExchange(const QByteArray& command, const QByteArray& expected, int tries,
                               int timeoutMs);
    void ButConnectClick();
    void ButSetPINClick();
    void ButSetPUKClick();
    void ButUnlockPINClick();
    void SendSMSButtonClick();

protected:
    QByteArrayList& History() override;
    int& RememberedCmdIndex() override;
    void FillCommandList() override;
    void ChooseEntry(const QByteArray& entry) override;
    bool CanClose() override;
    void FormClose() override;

private:
    int ChosenRelay() const;
    void Connect();
    void Disconnect();
    // The digits of a PIN or PUK edit, cut to n and written back.
    QByteArray TakeDigits(QLineEdit* edit, int n);
    // Shows "<what> is not correct!" for fewer than `least` digits.
    bool Refused(const QByteArray& digits, int least, const char* what);
    // A SIM command; the memo gets `failure` when the modem did not say "OK".
    void SimCommand(const QByteArray& command, const QByteArray& failure);
    void Memo(const QByteArray& line);
    // A button's work runs one at a time: its waits let other clicks through.
    bool busy_ = false;
};
