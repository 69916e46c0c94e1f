#pragma once
// Settings page of the maintenance window block: how the logger is reached
// (the connect mode decides which references and lists are shown), its four
// daily activation windows drawn as a bar over the day, the TLS mode and the
// dynamic-DNS update. The basic-authentication tab is never shown: its entry
// follows the station password.
#include "blocks/station/ip/IPPageParts.h"
#include "blocks/station/ip/SystemIPMFunc.h"

#include <QImage>
#include <array>

// One activation window as the bar draws it; only enabled windows are drawn.
struct TIPMBarWindow
{
    bool Enabled = false;
    int StartMinutes = 0;
    int DurationMinutes = 0;
};
inline constexpr int IPMBarWidth = 576;
inline constexpr int IPMBarHeight = 9;
// The day bar: the windows blue, the focused one (0..3, else none) lime, and
// the lines of the PC's and the station's time of day (seconds after midnight).
QImage DrawSchaltzeitenImage(const std::array<TIPMBarWindow, 4>& windows, int focused, int pcSeconds,
                             int stationSeconds);
// The time of day a pixel of the bar stands for, in the user's locale.
QString SchaltzeitenBarHint(int x);

class TFrameSysIPM : public TIPTabPage
{
    Q_OBJECT
public:
    explicit TFrameSysIPM(QWidget* owner = nullptr);

    TSystemIPMFunc* Block = nullptr;

    QWidget* TabSheetIPMGeneral = nullptr;
    QWidget* TabSheetIPMBasicAuth = nullptr;
    QWidget* TabSheetIPMDynDNS = nullptr;

    QLineEdit* EditIPMName = nullptr;
    QSpinBox* SpinEditIPMIndexNr = nullptr;
    QComboBox* CmbBoxDeviceName = nullptr;
    QComboBox* CmbBoxConnectMode = nullptr;
    QWidget* PanelTransmission = nullptr;
    QComboBox* CmbBoxTransmissionName = nullptr;
    QWidget* PanelConnection = nullptr;
    QComboBox* CmbBoxConnectionName = nullptr;
    QLineEdit* EditServerport = nullptr;
    QCheckBox* ChkBoxAcceptUnkonwnCaller = nullptr;
    std::array<QLabel*, 2> LblRufNrIPAdrAccept{};
    std::array<QLineEdit*, 4> EditRufNrIPAdrAccept{};
    std::array<QLabel*, 2> LblSchaltzeit{};
    std::array<QLineEdit*, 4> MaskEditSchaltzeit{};
    std::array<QSpinBox*, 4> SpinEditSchaltdauer{};
    QLabel* ImageSchaltzeiten = nullptr;
    QLabel* LblSSLTLSMode = nullptr;
    QComboBox* CmbBoxSSLTLSMode = nullptr;

    QCheckBox* ChkBoxBasicAuthentication = nullptr;
    QLineEdit* EditBasicAuthUserName = nullptr;
    QLineEdit* EditBasicAuthPassword = nullptr;

    QCheckBox* ChkBoxDynDNS = nullptr;
    QLineEdit* EditDynDNSServerPath = nullptr;
    QLineEdit* EditDynDNSHostName = nullptr;
    QLineEdit* EditDynDNSUserName = nullptr;
    QLineEdit* EditDynDNSPassword = nullptr;

    void CmbBoxConnectModeChange();
    void CmbBoxSSLTLSModeChange();
    // Activation time k (0..3): an hour below 24 and minutes below 60 enable
    // its duration; anything else is unset ("29:59").
    void MaskEditSchaltzeitChange(int k);
    void FillDevicenamesWithNonLANDevices();
    void DrawSchaltzeitenImage();
    void EnableBasicAuthControls();
    void EnableDynDNSControls();
    // The dynamic-DNS controls count as shown as they are now.
    void MarkDynDNSShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int focusedWindow() const;
};

extern const TFrameClassInfo FrameSysIPMClass;
