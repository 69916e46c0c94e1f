#pragma once
// The satellite transmitter's service window (operation 25): identity,
// clock, version and status, reset and self-test, a test transmission and
// the antenna alignment, over the open link either straight to the
// transmitter or through the IP logger's transparent mode on USB. Its
// texts are English literals.
#include "app/OnlineServices.h"

#include <QByteArray>
#include <QMap>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStatusBar;
class QTabWidget;
class QWidget;

// The self-test's wait is divided by this (tests run faster); 1 in the program.
extern int JuvTimeDivisor;

class TJuvServiceWindow : public TFrmKomJuv1200
{
    Q_OBJECT
public:
    explicit TJuvServiceWindow(QWidget* owner);
    ~TJuvServiceWindow() override;

    QByteArray ErrorText;
    double GPSLatitude = 0;
    double GPSLongitude = 0;

    QTabWidget* Pages = nullptr;
    QWidget* TabSheetStatus = nullptr;
    QWidget* TabSheetAntenna = nullptr;
    QWidget* TabSheetTestTransmission = nullptr;
    QPushButton* ButStatusRefresh = nullptr;
    QPushButton* ButReset = nullptr;
    QPushButton* ButResetSelfTest = nullptr;
    QPushButton* ButGPStoAntenna = nullptr;
    QPushButton* ButEnde = nullptr;
    QComboBox* CmbBoxSatellite = nullptr;
    QSpinBox* SpinEditSatPos = nullptr;
    QSpinBox* SpinEditLatitude = nullptr;
    QComboBox* CmbBoxLatitude = nullptr;
    QSpinBox* SpinEditLongitude = nullptr;
    QComboBox* CmbBoxLongitude = nullptr;
    QLabel* LblAntennaAzimuth = nullptr;
    QLabel* LblAntennaElevation = nullptr;
    QLabel* LblAntennaAzimuth_ = nullptr;
    QLabel* LblAntennaElevation_ = nullptr;
    QSpinBox* SpinEditAltitude = nullptr;
    QSpinBox* SpinEditVariance = nullptr;
    QComboBox* CmbBoxVariance = nullptr;
    QComboBox* CmbBoxTestSatellite = nullptr;
    QLineEdit* MaskEditTestMessageID = nullptr;
    QSpinBox* SpinEditTestChannel = nullptr;
    QComboBox* CmbBoxTestText = nullptr;
    QPushButton* ButTestCheckforTransmitterOK = nullptr;
    QPushButton* ButTestSendTransmission = nullptr;
    QStatusBar* StatusBar = nullptr;

    // A value label of the status page by its name ("LblBattVolt", ...).
    QLabel* Value(const char* name) const;

    void EnableButtons();
    void DisableButtons();
    QByteArray TransmitterExchange(const QByteArray& frame, int waitMs, int tries);
    QByteArray TransmitterCommand(const QByteArray& command, int waitMs, int tries = 1);
    void ButStatusRefreshClick();
    void ButGPStoAntennaClick();
    void ButResetClick();
    void ButResetSelfTestClick();
    void CmbBoxTestSatelliteChange();
    void MaskEditTestMessageIDExit();
    void ButTestCheckforTransmitterOKClick();
    void ButTestSendTransmissionClick();
    void CmbBoxSatelliteChange();
    void CmbBoxAntennaInputChange();
    // Shows or hides the test transmission page (Ctrl+Alt+O).
    void ToggleTestPage();
    void UpdateGUI();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void ResetStatusLabels();
    // How the query's status byte counts: a reset goes ahead whatever the
    // transmitter reports.
    enum class TQueryStatus { Ignored, Shown, NotOk };
    bool QueryOk(TQueryStatus status);
    // The transmitter's ID (answer bytes 3..6), empty on failure with its message.
    QByteArray ReadTransmitterId();
    bool Failed(const char* text);
    void FillStatus(const QByteArray& a, bool thirdGeneration);
    QMap<QByteArray, QLabel*> values_;
    bool busy_ = false;
    bool shownOnce_ = false;
};
