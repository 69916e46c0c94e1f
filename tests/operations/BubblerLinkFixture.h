#pragma once
// The bubbler logger on a pseudo-terminal (the sensor tool's simulated
// logger of the second family) with its sensor on the RS-485 side of the
// simulated bus, and the program's communication object on the line.
#include "app/OnlineServices.h"
#include "comm/KomObj.h"
#include "common/DeviceFamily.h"
#include "common/MessageDlg.h"
#include "operations/OnlineOperations.h"
#include "operations/SDITransp.h"
#include "platform/SerialPortMap.h"
#include "support/FakeKomWindow.h"
#include "support/PtyPair.h"
#include "support/QueuedDialogService.h"
#include "support/SimBubblerSensor.h"
#include "support/SimSensorLogger.h"

#include <gtest/gtest.h>
#include <memory>

// The main window's side of operation 24: the installed bubbler operations.
class TBubblerKomWindow : public TFakeKomWindow
{
public:
    QByteArray KomSDITranspRequest(const QByteArray& command) override { return ::SDITranspRequest(command); }
};

class BubblerLinkTest : public ::testing::Test
{
protected:
    static constexpr int PortNr = 7;

    void SetUp() override
    {
        ASSERT_TRUE(pty.ok());
        ASSERT_TRUE(bus.ok());
        auto& map = platform::SerialPortMap::Instance();
        map.SetAutoFill(false);
        map.SetDevicePath(PortNr, pty.slavePath());
        SetFamilyFlagsFromSelDeviceNo("0271");
        InstallOnlineOperations();
        SDITranspTimeDivisor = 5;
        window.ComIndex = PortNr - 1;
        kom = std::make_unique<TKomObj>();
        kom->Window = &window;
        kom->KomPar.Port.ComNr = PortNr;
        kom->XModemTimeDivisor = 5;
        KomObj = kom.get();
    }
    void TearDown() override
    {
        if (logger)
            logger->Stop();
        if (kom) {
            kom->CloseVerbindung();
            kom->ClosePort();
        }
        KomObj = nullptr;
        kom.reset();
    }

    // The sensor (status word) on the bus and the logger on the line; the
    // logger's switches are set before it starts.
    TSimSensorLogger& StartLogger(int statusWord = 0,
                                  const std::function<void(TSimSensorLogger&)>& configure = {})
    {
        bus.AddSensor(SimBubblerSensor(sensor, statusWord));
        logger = std::make_unique<TSimSensorLogger>(pty, bus, 2);
        if (configure)
            configure(*logger);
        logger->Start();
        return *logger;
    }
    // The link as an operation leaves it open.
    void OpenLink()
    {
        kom->KomPar.Port.KomTyp = KomTypRS232;
        kom->KomPar.Port.Baudrate = 19200;
        kom->DeriveKomTypFlags();
        ASSERT_TRUE(kom->OpenPort());
        ASSERT_TRUE(kom->OpenVerbindung(false));
    }
    QStringList MessageTexts() const
    {
        QStringList texts;
        for (const TMessageDlgRequest& m : dialogs.Messages)
            texts.append(m.Text);
        return texts;
    }
    qsizetype SensorCommands(const QByteArray& command) const { return bus.CommandTexts().count(command); }

    PtyPair pty;
    SimSdi12Bus bus;
    std::shared_ptr<TSimBubblerState> sensor = std::make_shared<TSimBubblerState>();
    std::unique_ptr<TSimSensorLogger> logger;
    TBubblerKomWindow window;
    std::unique_ptr<TKomObj> kom;
    TQueuedDialogService dialogs;
};
