/*
 * Installs the online and service windows and the bubbler's logger exchanges into the program's
 * creator hooks, and resets the library's program-wide settings. The bubbler operations are one
 * file-scope object whose address goes into BubblerOperations. Its methods read the global KomObj
 * on each call, so the communication object may appear or change after installation.
 */
#include "operations/OnlineOperations.h"

#include "app/FrmLP.h"
#include "app/OnlineServices.h"
#include "comm/KomObj.h"
#include "common/MessageDlg.h"
#include "operations/DateTimeWindow.h"
#include "operations/DiagCommand.h"
#include "operations/JuvServiceWindow.h"
#include "operations/KomMomWindow.h"
#include "operations/KorvoDBDumpWindow.h"
#include "operations/KorvoDiagnosisWindow.h"
#include "operations/ManualInputPage.h"
#include "operations/ObserveWindow.h"
#include "operations/RUVBasicOpLink.h"
#include "operations/RUVBasicOpPage.h"
#include "operations/SDITransp.h"
#include "operations/VekServiceWindow.h"
#include "operations/VoiceAnnouncerWindow.h"
#include "operations/VoiceMediaPlayer.h"

namespace {

// Forwards the bubbler page's logger requests to the global KomObj; with no communication object
// both requests return an empty answer, and only the transparent SDI request tells the user.
class TOnlineBubblerOperations final : public TBubblerOperations
{
public:
    QByteArray BasicOpOP1Command(const QByteArray& command) override
    {
        if (!KomObj)
            return {};
        // The main window's status bar shows the wait when the main window exists; otherwise no
        // countdown is shown.
        return RUVBasicOpOP1Command(*KomObj, command, FrmLP ? FrmLP->statusBar() : nullptr);
    }
    QByteArray SDITranspRequest(const QByteArray& command) override
    {
        if (!KomObj) {
            MessageDlgLang(QStringLiteral("Connection with RUV is not open!"), mtError, mbOK, 0);
            return {};
        }
        return ::SDITranspRequest(*KomObj, command);
    }
    // The record itself is reset with the main window's parameters.
    void ResetBubblerParams() override {}
};

// Static lifetime, so the pointer kept in BubblerOperations stays valid for the whole run.
TOnlineBubblerOperations OnlineBubblerOperations;

} // namespace

// Each creator is a lambda that builds the concrete window with the given owner;
// InstallRUVBasicOpPage sets the basic-operation page's creator the same way.
void InstallOnlineOperations()
{
    CreateFrmKomRUVVEKSDI12 = [](QWidget* owner) -> TFrmKomRUVVEKSDI12* {
        return new TVekServiceWindow(owner);
    };
    CreateFrmVoiceMain = [](QWidget* owner) -> TFrmVoiceMain* { return new TVoiceAnnouncerWindow(owner); };
    CreateFrmKomJuv1200 = [](QWidget* owner) -> TFrmKomJuv1200* { return new TJuvServiceWindow(owner); };
    CreateFrmKorvoDBDump = [](QWidget* owner) -> TFrmKorvoDBDump* { return new TKorvoDBDumpWindow(owner); };
    BubblerOperations = &OnlineBubblerOperations;
    InstallRUVBasicOpPage();
    InstallManualInputPage();
    CreateFrmKorvoDiagnosis = [](QWidget* owner) -> TFrmKorvoDiagnosis* {
        return new TKorvoDiagnosisWindow(owner);
    };
    CreateFrmDateTime = [](QWidget* owner) -> TFrmDateTime* { return new TDateTimeWindow(owner); };
    CreateFrmObserve = [](QWidget* owner) -> TFrmObserve* { return new TObserveWindow(owner); };
    CreateFrmKomMom = [](QWidget* owner) -> TFrmKomMom* { return new TKomMomWindow(owner); };
}

// Sets divisors back to 1, the diagnosis clock to the real current time, and the voice player to
// the Qt player.
void ResetOperationsState()
{
    SDITranspTimeDivisor = 1;
    DiagClock = [] { return QDateTime::currentDateTime(); };
    CreateVoiceMediaPlayer = CreateQtVoiceMediaPlayer;
    MomWithoutInstValues = false;
    JuvTimeDivisor = 1;
}
