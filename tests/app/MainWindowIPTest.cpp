// The main window's share in the IP links: the kept HTTPS connection ends
// with the window; BrixCnf.INI lives from showing to closing.
#include "app/FrmLP.h"
#include "comm/KomObj.h"
#include "common/ProgramState.h"
#include "support/QueuedDialogService.h"
#include "support/SimIPLogger.h"
#include "support/TempDir.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

// The simulated HTTPS logger counts its open connections. Closing the window must bring that count
// to zero.
TEST(MainWindowIP, ClosingTheWindowClosesTheKeptHttpsConnection)
{
    TestTempDir temp;
    const TSimCertificate certificate = MakeSimCertificate();
    ASSERT_TRUE(certificate.ok());
    TSimIPLogger logger;
    ASSERT_TRUE(logger.Start(certificate));
    TQueuedDialogService dialogs;
    dialogs.MessageAnswers.enqueue(mrYes);
    {
        TFrmLP w;
        w.show();
        ASSERT_TRUE(w.BrixIniFile);
        EXPECT_TRUE(w.BrixIniFile->FileName().endsWith("BrixCnf.INI"));
        TrustedCertificatesFile = temp.file("certificates.ini");
        ASSERT_NE(KomObj, nullptr);
        KomObj->KomPar.Port.KomTyp = KomTypIPSecure;
        // The derived flags must follow the new secure IP type before OpenPort uses them.
        KomObj->DeriveKomTypFlags();
        KomObj->PCIPAdrAktiv = logger.Address();
        ASSERT_TRUE(KomObj->OpenPort());
        ASSERT_TRUE(KomObj->OpenVerbindung(false));
        EXPECT_TRUE(KomObj->HTTPSVerbindungAktiv);
        EXPECT_EQ(logger.ConnectionsOpen(), 1);
        EXPECT_TRUE(w.close());
        EXPECT_FALSE(w.BrixIniFile);
    }
    // The logger sees the connection end asynchronously. Up to 200 rounds of event processing, 10
    // ms apart (about 2 s), let it catch up before the count is checked.
    for (int i = 0; i < 200 && logger.ConnectionsOpen() > 0; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    EXPECT_EQ(logger.ConnectionsOpen(), 0);
}

TEST(MainWindowIP, MakeWindowsNameForwards)
{
    // The slash, the colon and the final period are removed; the spaces stay.
    EXPECT_EQ(TFrmLP::MakeWindowsName("Level/Rain: first."), "LevelRain first");
}
