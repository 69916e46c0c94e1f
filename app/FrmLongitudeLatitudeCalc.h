#pragma once
// Converter between degrees-minutes-seconds and decimal degrees for the
// station position.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// A position in degrees, minutes, seconds and tenths of a second.
struct TDmsValue
{
    int Grad = 0;
    int Min = 0;
    int Sec = 0;
    int SecDez = 0;
    bool Negative = false; // South or West
};

// Steps past a field's range carry into the next larger field; degrees
// negative or at the limit (90 or 180) clear the smaller fields.
void CarryDms(TDmsValue& v, int limit);
// The decimal value of the fields, rounded to five decimals (ties to even);
// degrees outside 0..limit are put back into it first.
double DmsToDecimal(TDmsValue& v, int limit);
// The fields of a decimal value limited to -limit..limit.
TDmsValue DecimalToDms(double value, int limit);
// "0.0####" in the user's number format.
QString FormatCoordinate(double value);

class TFrmLongitudeLatitudeCalc : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmLongitudeLatitudeCalc(QWidget* owner);

    // Decimal degrees, set before showing and read back; -9999999 in both
    // after Cancel.
    double Latitude = 0;
    double Longitude = 0;
    bool ReturnValues = false;

    QSpinBox* SpinEditLatGrad = nullptr;
    QSpinBox* SpinEditLatMin = nullptr;
    QSpinBox* SpinEditLatSec = nullptr;
    QSpinBox* SpinEditLatSecDez = nullptr;
    QComboBox* CmbBoxLatRichtung = nullptr;
    QSpinBox* SpinEditLonGrad = nullptr;
    QSpinBox* SpinEditLonMin = nullptr;
    QSpinBox* SpinEditLonSec = nullptr;
    QSpinBox* SpinEditLonSecDez = nullptr;
    QComboBox* CmbBoxLonRichtung = nullptr;
    QLineEdit* EditLatitude = nullptr;
    QLineEdit* EditLongitude = nullptr;
    QLabel* LblLatitude = nullptr;
    QLabel* LblLongitude = nullptr;
    QPushButton* ButOK = nullptr;
    QPushButton* ButCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Axis
    {
        QSpinBox *Grad, *Min, *Sec, *SecDez;
        QComboBox* Richtung;
        QLineEdit* Edit;
        double* Value;
        int Limit;
    };
    Axis axis(bool latitude) const;
    void fieldsChanged(bool latitude);
    // Shows the fields without taking the change as the user's.
    void showFields(const Axis& a, const TDmsValue& v);
    void decimalToFields(bool latitude);
    void reformat(bool latitude);
    bool updating_ = false;
};
