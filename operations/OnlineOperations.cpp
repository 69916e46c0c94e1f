#include "operations/OnlineOperations.h"

#include "app/OnlineServices.h"
#include "comm/KomObj.h"
#include "common/MessageDlg.h"
#include "operations/JuvServiceWindow.h"
#include "operations/KorvoDBDumpWindow.h"
#include "operations/SDITransp.h"
#include "operations/VekServiceWindow.h"

namespace {

class TOnlineBubblerOperations final : public TBubblerOperations
{
public:
    // Filled with the bubbler page that uses it.
    QByteArray BasicOpOP1Command(const QByteArray& command) override
    {
        Q_UNUSED(command);
        return {};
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

TOnlineBubblerOperations OnlineBubblerOperations;

} // namespace

void InstallOnlineOperations()
{
    CreateFrmKomRUVVEKSDI12 = [](QWidget* owner) -> TFrmKomRUVVEKSDI12* {
        return new TVekServiceWindow(owner);
    };
    CreateFrmKomJuv1200 = [](QWidget* owner) -> TFrmKomJuv1200* { return new TJuvServiceWindow(owner); };
    CreateFrmKorvoDBDump = [](QWidget* owner) -> TFrmKorvoDBDump* { return new TKorvoDBDumpWindow(owner); };
    BubblerOperations = &OnlineBubblerOperations;
}

void ResetOperationsState()
{
    SDITranspTimeDivisor = 1;
    JuvTimeDivisor = 1;
}
