#pragma once
// The program's communication object on an open link to a simulated logger:
// an older-family logger on a pseudo-terminal (block protocol and text
// commands) or an IP logger on 127.0.0.1, as the operations leave the link
// before they show their window.
#include "comm/KomObj.h"
#include "common/DeviceFamily.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "platform/SerialPortMap.h"
#include "support/FakeKomWindow.h"
#include "support/PtyPair.h"
#include "support/QueuedDialogService.h"
#include "support/SimIPLogger.h"
#include "support/SimPeer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <memory>

class OnlineLinkTest : public ::testing::Test
{
protected:
    static constexpr int PortNr = 7;

    void SetUp() override
    {
        ASSERT_TRUE(pty.ok());
        // The phone book the windows complete goes into the test's folder.
        DataDir = dir.path() + u'/';
        ProgDir = DataDir;
        auto& map = platform::SerialPortMap::Instance();
        map.SetAutoFill(false);
        map.SetDevicePath(PortNr, pty.slavePath());
        kom = std::make_unique<TKomObj>();
        kom->Window = &window;
        kom->KomPar.Port.ComNr = PortNr;
        KomObj = kom.get();
        logger = std::make_unique<TSimLogger>(pty);
    }
    void TearDown() override
    {
        logger->Stop();
        ipLogger.Stop();
        if (kom) {
            kom->CloseVerbindung();
            kom->ClosePort();
        }
        KomObj = nullptr;
        kom.reset();
    }
    // The serial link open with the logger answering; its scripts are set before.
    void OpenSerial(int komTyp = KomTypRS232)
    {
        kom->KomPar.Port.KomTyp = komTyp;
        kom->KomPar.Port.Baudrate = 19200;
        kom->DeriveKomTypFlags();
        ASSERT_TRUE(kom->OpenPort());
        ASSERT_TRUE(kom->OpenVerbindung(false));
        logger->Start();
    }
    // The IP link to the simulated IP logger; its pages are set before or after.
    void OpenIP()
    {
        SetFamilyFlagsFromSelDeviceNo("02800");
        ASSERT_TRUE(ipLogger.Start());
        kom->KomPar.Port.KomTyp = KomTypIP;
        kom->DeriveKomTypFlags();
        kom->PCIPAdrAktiv = ipLogger.Address();
        PCIPAdr = {ipLogger.Address()};
        ASSERT_TRUE(kom->OpenPort() && kom->OpenVerbindung(false));
        ipOpening = ipLogger.RequestCount();
    }
    // The block-protocol lines the logger got (its prompt answers left out).
    QByteArrayList BlockRequests() const
    {
        QByteArrayList r;
        for (const QByteArray& line : logger->Requests())
            if (!line.isEmpty())
                r.append(line);
        return r;
    }
    // The pages asked for after the link was opened.
    QByteArrayList IPTargets() const
    {
        QByteArrayList r;
        for (const TSimHttpRequest& q : ipLogger.Requests())
            r.append(q.Target);
        return r.mid(ipOpening);
    }
    QStringList MessageTexts() const
    {
        QStringList texts;
        for (const TMessageDlgRequest& m : dialogs.Messages)
            texts.append(m.Text);
        return texts;
    }

    TestTempDir dir;
    PtyPair pty;
    TFakeKomWindow window;
    std::unique_ptr<TKomObj> kom;
    std::unique_ptr<TSimLogger> logger;
    TSimIPLogger ipLogger;
    int ipOpening = 0;
    TQueuedDialogService dialogs;
};
