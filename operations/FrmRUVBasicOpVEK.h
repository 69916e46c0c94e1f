#pragma once
// The bubbler sensor's settings (mean water temperature, water density,
// gravity, purge interval and duration) and the purge at once. The values
// reach the logger with the next programming, in the parameter strings of
// the SDI-12 recorder blocks.
#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TFrmRUVBasicOpVEK : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmRUVBasicOpVEK(QWidget* owner);

    QGroupBox* GroupBoxPurge = nullptr;
    QLabel* LblPurgeDay1 = nullptr;
    QSpinBox* SpinEditPurgeDay = nullptr;
    QLabel* LblPurgeDay2 = nullptr;
    QLabel* LblPurgeMin1 = nullptr;
    QSpinBox* SpinEditPurgeMin = nullptr;
    QLabel* LblPurgeMin2 = nullptr;
    QPushButton* ButPurgeNow = nullptr;
    QGroupBox* GroupBoxVEK = nullptr;
    QLabel* LblMeanWaterTemp = nullptr;
    QLineEdit* EditMeanWaterTemp = nullptr;
    QLabel* LblWaterDensity = nullptr;
    QLineEdit* EditWaterDensity = nullptr;
    QLabel* LblGravity = nullptr;
    QLineEdit* EditGravity = nullptr;
    QPushButton* ButGFormel = nullptr;
    QLabel* LblCorrectness = nullptr;
    QPushButton* ButtonOK = nullptr;

    void ButtonOKClick();
    void EditMeanWaterTempExit();
    void EditWaterDensityExit();
    void EditGravityExit();
    void ButGFormelClick();
    void ButPurgeNowClick();

protected:
    void done(int result) override;
};
