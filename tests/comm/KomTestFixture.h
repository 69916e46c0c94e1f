#pragma once
// A communication object on a serial port whose far end is a pseudo-terminal
// played by a simulated logger or modem.
#include "comm/KomObj.h"
#include "common/ProgramState.h"
#include "platform/SerialPortMap.h"
#include "support/FakeKomWindow.h"
#include "support/PtyPair.h"
#include "support/SimPeer.h"
#include "support/SimXModem.h"

#include <gtest/gtest.h>
#include <memory>
#include <mutex>

class KomPtyTest : public ::testing::Test
{
protected:
    static constexpr int PortNr = 7;

    void SetUp() override
    {
        ASSERT_TRUE(pty.ok());
        auto& map = platform::SerialPortMap::Instance();
        map.SetAutoFill(false);
        map.SetDevicePath(PortNr, pty.slavePath());
        kom = std::make_unique<TKomObj>();
        kom->Window = &window;
        kom->KomPar.Port.ComNr = PortNr;
    }
    void TearDown() override
    {
        if (logger)
            logger->Stop();
        if (modem)
            modem->Stop();
        kom.reset();
    }

    // Opens the port and sets the line up as an operation does.
    void OpenSerial(int komTyp = KomTypRS232, int rate = 19200)
    {
        kom->KomPar.Port.KomTyp = komTyp;
        kom->KomPar.Port.Baudrate = rate;
        kom->DeriveKomTypFlags();
        ASSERT_TRUE(kom->OpenPort());
    }
    TSimLogger& MakeLogger()
    {
        logger = std::make_unique<TSimLogger>(pty);
        return *logger;
    }
    TSimModem& MakeModem()
    {
        modem = std::make_unique<TSimModem>(pty);
        return *modem;
    }
    // After `line` (with or without "CL/") the logger receives a file by XMODEM.
    void ReceiveAfter(const QByteArray& line, TSimXModemOptions options = {})
    {
        SimReceiveAfter(*logger, pty.masterFd(), line, options, [this](const QByteArray& data) {
            std::lock_guard lock(mutex);
            received = data;
        });
    }
    QByteArray Received()
    {
        std::lock_guard lock(mutex);
        return received;
    }

    PtyPair pty;
    TFakeKomWindow window;
    std::unique_ptr<TKomObj> kom;
    std::unique_ptr<TSimLogger> logger;
    std::unique_ptr<TSimModem> modem;
    std::mutex mutex; // guards what the logger's thread hands over
    QByteArray received;
};
