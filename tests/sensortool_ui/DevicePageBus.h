#pragma once
// A sensor page of type "QT200" with its own definition (an override file),
// on the simulated bus through the USB adapter, with the user's answers
// queued and the main window faked.
#include "sensortool/model/GlobalConnectionHandler.h"
#include "sensortool/ui/SDIDeviceFrame.h"
#include "support/FakeAdapterLines.h"
#include "support/FakeSensorMainWindow.h"
#include "support/QueuedDialogService.h"
#include "support/SensorProgramFolder.h"
#include "support/SensorToolFixture.h"
#include "support/SimSdi12Bus.h"

#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>
#include <functional>

class DevicePageBus : public SensorToolEnglishTest
{
protected:
    void SetUp() override
    {
        SensorToolEnglishTest::SetUp();
        dir_.Install();
        SetAdapterLineSignals(&lines_);
        ASSERT_TRUE(bus_.ok());
        lines_.Add("ZV0058", "ZAV SDI12 Adapter", bus_.DevicePath());
        SDI12Mode = true;
        facade_.SetUSBSerialNumber(QStringLiteral("ZV0058"));
        SensorToolClockDivisor = 10;
        tabs_.addTab(&page_, QStringLiteral("Sensor 0"));
        tabs_.resize(1000, 700);
        page_.SetConnection(&facade_);
    }

    // Builds the page for sensor 0 with this definition and identification.
    void Start(const QByteArray& definition, const char* ident,
               const std::function<void(SimSdi12Sensor&)>& change)
    {
        dir_.write(QStringLiteral("conf/QT200.conf"), definition);
        SimSdi12Sensor s;
        s.Ident = ident;
        s.MeasureSeconds = 1;
        s.ValueCount = 3;
        s.Data = {"+1.5-2.25+3"};
        if (change)
            change(s);
        bus_.AddSensor(s);
        TFoundDevicesRecord r;
        r.IdentString = QString::fromLatin1(ident);
        r.DeviceType = QStringLiteral("QT200");
        r.Address = QStringLiteral("0");
        page_.InitDevice(r);
        page_.ValueListView->clear();
        firstCommand_ = bus_.Commands().size();
    }

    // The commands the page sent since Start; a repeat by the adapter (an
    // answer that came late on a busy machine) counts once.
    QList<QByteArray> Sent() const
    {
        QList<QByteArray> sent = bus_.CommandTexts().mid(firstCommand_);
        sent.erase(std::unique(sent.begin(), sent.end()), sent.end());
        return sent;
    }

    TSensorProgramFolder dir_;
    TQueuedDialogService dialogs_;
    TFakeSensorMainWindow window_;
    SimSdi12Bus bus_;
    TFakeAdapterLines lines_{&bus_};
    TGlobalConnectionHandler facade_{0, {}, 0, 0};
    QTabWidget tabs_;
    TSDIDeviceFrame page_;
    qsizetype firstCommand_ = 0;
};
