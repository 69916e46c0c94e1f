#pragma once
// The chart page of a sensor page: for now it keeps what the sensor page
// hands it; drawing and measuring come later.
#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class TCommand;

class TChartingFrame : public QWidget
{
    Q_OBJECT
public:
    explicit TChartingFrame(QWidget* parent = nullptr) : QWidget(parent) {}

    void InitChart(const QString& address) { Address = address; }
    void AddCommand(TCommand* command) { Commands.append(command); }
    void SetPictureCallback(std::function<QImage()> callback) { PictureCallback = std::move(callback); }
    void UpdateChartLanguage() {}
    void HandleChartKey(int key, Qt::KeyboardModifiers shift)
    {
        Q_UNUSED(shift);
        LastKey = key;
    }

    QString Address;
    QString SensorTypeName;
    QList<TCommand*> Commands;
    std::function<QImage()> PictureCallback;
    int LastKey = 0;
};
