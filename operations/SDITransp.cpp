#include "operations/SDITransp.h"

#include "app/OnlineServices.h"
#include "comm/KomObj.h"
#include "common/MessageDlg.h"
#include "common/NumUtils.h"
#include "platform/Platform.h"

#include <algorithm>

int SDITranspTimeDivisor = 1;

namespace {

const QByteArray SpelledLineEnd = "<cr><lf>";

TSDITranspMonitor* Monitor()
{
    return dynamic_cast<TSDITranspMonitor*>(FrmKomRUVVEKSDI12);
}

void ShowError(const QString& text)
{
    MessageDlgLang(text, mtError, mbOK, 0);
}

// The characters after the answer's first "0" up to the next "<"; false
// when the answer has no "0".
bool AfterAddress(const QByteArray& answer, QByteArray& text)
{
    const qsizetype zero = answer.indexOf('0');
    if (zero < 0)
        return false;
    const qsizetype end = answer.indexOf('<', zero + 1);
    text = answer.mid(zero + 1, end < 0 ? -1 : end - zero - 1);
    return true;
}

} // namespace

void SDITranspWait(int ms)
{
    platform::ProcessMessagesSleep(ms / std::max(1, SDITranspTimeDivisor));
}

bool OpenSDITransp(TKomObj& kom)
{
    kom.RefreshModemVerbindungsTimer(0);
    if (kom.ReportLinkLost())
        return false;
    if (!kom.VerbindungIsOpen) {
        ShowError(QStringLiteral("Connection with RUV is not open!"));
        return false;
    }
    kom.BrixCommand("ZAVSDI/TRANSP", 3, 3000, false, true, "ZAV-SDI>", 0);
    if (kom.BrixCommandErg.contains("ZAV-SDI>")) {
        kom.RefreshModemVerbindungsTimer(0);
        return true;
    }
    if (kom.ReportLinkLost() || kom.ExchangeAborted())
        return false;
    ShowError(QStringLiteral("ZAV-SDI Transparent mode not possible (at the moment)!"));
    return false;
}

void CloseSDITransp(TKomObj& kom, int tries)
{
    kom.RefreshModemVerbindungsTimer(0);
    // No logger left to leave the mode.
    if (kom.LinkLost())
        return;
    bool ended = false;
    for (int i = 0; i < tries && !ended && !kom.LinkLost(); ++i) {
        // Old input goes before the line, not after it: the logger's "End!"
        // may come back before the write is confirmed.
        kom.ComStrWritePreFlush("quit\r");
        SDITranspWait(1000);
        ended = kom.ComStrRead().contains("End!");
    }
    if (!ended && tries == 10 && !kom.LinkLost())
        ShowError(QStringLiteral("ZAV-SDI Transparent Mode could NOT be closed successfully!"));
    kom.RefreshModemVerbindungsTimer(0);
}

QByteArray SDITranspSend(TKomObj& kom, const QByteArray& command)
{
    SDITranspWait(200);
    const QByteArray line = '0' + command + '\r';
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Cancel and a hung-up line end the attempts at once.
        if (kom.ExchangeAborted() || kom.LinkLost())
            return {};
        QByteArray received;
        // What is left of an earlier answer (the prompt) goes before the line.
        kom.ComStrWritePreFlush(line);
        if (TSDITranspMonitor* monitor = Monitor())
            monitor->ShowStatus(line);
        for (int read = 0; read < 10; ++read) {
            received += kom.ComStrRead();
            if (received.contains(SpelledLineEnd))
                return received.mid(std::max<qsizetype>(received.indexOf('0'), 0), 999);
            if (kom.ExchangeAborted() || kom.LinkLost())
                return {};
            SDITranspWait(200);
        }
        if (TSDITranspMonitor* monitor = Monitor()) {
            monitor->ShowStatus(received);
            SDITranspWait(1000);
        }
    }
    return {};
}

QByteArray SDITranspRequest(TKomObj& kom, const QByteArray& command)
{
    QByteArray answer;
    if (!OpenSDITransp(kom)) {
        CloseSDITransp(kom, 2);
        return answer;
    }
    try {
        answer = SDITranspSend(kom, command);
    } catch (...) {
        // A failed command is reported below like an unanswered one.
    }
    CloseSDITransp(kom, 10);
    if (kom.ReportLinkLost())
        return {};
    if (answer.isEmpty() && !kom.ExchangeAborted())
        ShowError(QStringLiteral("Command ") + QString::fromLatin1(command) +
                  QStringLiteral(" not successful!"));
    return answer;
}

int ParseSDIInt(const QByteArray& answer)
{
    QByteArray text;
    if (!AfterAddress(answer, text))
        return SDINoNumber;
    return StrToIntBlanksDef(text, SDINoNumber);
}

QByteArray ParseSDIText(const QByteArray& answer)
{
    QByteArray text;
    AfterAddress(answer, text);
    return text;
}
