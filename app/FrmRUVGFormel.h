#pragma once
// The gravity calculator of the bubbler dialogs and the baro page: the
// acceleration of gravity from latitude and altitude (WELMEC 1980).
#include <QByteArray>
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// g in m/s² at the latitude (degrees) and the altitude (metres above sea
// level), in extended precision.
long double GravityWelmec1980(double latitudeDegrees, double altitudeMetres);

// x in the user's number format with at least minDecimals and at most
// maxDecimals decimals ("0.0##" is 1, 3; "#0." is 0, 0).
QByteArray FloatToStrMinMax(double x, int minDecimals, int maxDecimals);

// Gravitation holds the last result; -1 after Cancel. Closing the window by
// its close button keeps the last result, which the caller takes like OK.
// The caller creates the dialog, shows it modally and frees it.
class TFrmRUVGFormel : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmRUVGFormel(QWidget* owner);

    double Grad = 0;        // latitude in degrees
    double Hoehe = 0;       // altitude in metres above sea level
    float Gravitation = -1; // the result

    QLabel* LblGeoBreite = nullptr;
    QLineEdit* EditGeoBreite = nullptr;
    QLabel* LblHoehemNN = nullptr;
    QLineEdit* EditHoehe = nullptr;
    QLabel* LblGravitation = nullptr;
    QLabel* LblGravitation2 = nullptr;
    QLabel* LblGravitation3 = nullptr;
    QPushButton* ButCalc = nullptr;
    QPushButton* ButOK = nullptr;
    QPushButton* ButCancel = nullptr;

    void ButCalcClick();
    void ButOKClick();
    void ButCancelClick();

protected:
    void done(int result) override;
    // Enter in an edit computes and moves on to the other edit.
    bool eventFilter(QObject* watched, QEvent* event) override;
};
