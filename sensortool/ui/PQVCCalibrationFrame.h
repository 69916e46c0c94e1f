#pragma once
// The conductivity calibration page of a "PQV-C" sensor; for now it only
// keeps the connection and the address it works with.
#include <QString>
#include <QWidget>

class TGlobalConnectionHandler;

class TPQVCCalibrationFrame : public QWidget
{
    Q_OBJECT
public:
    explicit TPQVCCalibrationFrame(QWidget* parent = nullptr) : QWidget(parent) {}

    void InitializeCalibrationFrame(TGlobalConnectionHandler* connection, const QString& address)
    {
        Connection = connection;
        Address = address;
    }

    TGlobalConnectionHandler* Connection = nullptr;
    QString Address;
};
