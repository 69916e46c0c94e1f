// The IP links: HTTP and HTTPS to the IP loggers through one client that
// the communication object keeps from the first IP opening on.
#include "comm/HttpClient.h"
#include "comm/KomObj.h"
#include "comm/PhoneBook.h"
#include "common/IniFile.h"
#include "common/LangText.h"
#include "common/MessageDlg.h"
#include "common/ProgramState.h"
#include "common/StrUtils.h"
#include "platform/CommLibrary.h"

#include <QApplication>
#include <QSslSocket>
#include <stdexcept>

namespace {

// Section of the certificate store that holds one fingerprint per logger address, keyed by the
// address exactly as PCIPAdrAktiv holds it, port included.
const QByteArray CertificateSection = "Certificates";

QByteArray HostOf(const QByteArray& address)
{
    const qsizetype colon = address.indexOf(':');
    return colon < 0 ? address : address.left(colon);
}

QString CertificateStorePath()
{
    // An empty TrustedCertificatesFile selects the store file in DataDir; a set path is used as it
    // stands.
    return TrustedCertificatesFile.isEmpty() ? DataDir + QStringLiteral("TAVIK0Certificates.INI")
                                             : TrustedCertificatesFile;
}

// The answer text of a request that gave no status 200.
QByteArray FailureText(const THttpResult& result)
{
    // A 401 gets a fixed text with a hint from the language table; any other status gives the code
    // plus at most 200 characters of the trimmed body, so 404 with body "Not found" gives
    // "Response code: 404\r\nNot found".
    if (result.Status == 401)
        return "401 Unauthorized  (" + LangText(5712).toLocal8Bit() + "?)";
    if (result.Status != 0)
        return "Response code: " + QByteArray::number(result.Status) + "\r\n" +
               result.Body.trimmed().left(200);
    // With no status at all, the client's error text is the only cause to report.
    return result.Error.toLocal8Bit();
}

} // namespace

QByteArray TKomObj::HTTPUrl(const QByteArray& page) const
{
    return QByteArray(KomTypIPConHTTPS ? "https://" : "http://") + PCIPAdrAktiv + "/" + page;
}

int TKomObj::HTTPTimeoutSeconds(int seconds) const
{
    // Zero or a negative value asks for the default: 30 s for plain HTTP, 90 s for HTTPS. HTTPS
    // also raises any shorter value to 90, so 20 stays 20 over HTTP but becomes 90 over HTTPS,
    // while 120 stays 120 either way.
    if (seconds <= 0)
        seconds = KomTypIPConHTTPS ? 90 : 30;
    if (KomTypIPConHTTPS && seconds < 90)
        seconds = 90;
    return seconds;
}

void TKomObj::TraceIP(const char* tag, const QByteArray& text)
{
    // Requests and answers reach the link trace only in service mode, where OpenPortIP opened it.
    if (ServiceMode)
        WriteLinkTrace(tag, text);
}

bool TKomObj::OpenPortIP()
{
    try {
        // This check runs before any client exists, so a missing TLS library fails through the
        // same message path as an error while building the client.
        if (KomTypIPConHTTPS && !QSslSocket::supportsSsl())
            throw std::runtime_error("TLS is not available");
        // The client is made once and kept across openings; its progress callback forwards to
        // HTTPPort2ProgressEvent, which can cancel a running transfer.
        if (!HTTPPort2) {
            HTTPPort2 = std::make_unique<THttpClient>(KomTypIPConHTTPS);
            HTTPPort2->SocketTimeoutMs = KomTypIPConHTTPS ? 90000 : 30000;
            HTTPPort2->OnProgress = [this](qint64 total, qint64 current, bool& cancel) {
                HTTPPort2ProgressEvent(total, current, cancel);
            };
        }
        // The scheme is set again on every opening, because one kept client serves both HTTP and
        // HTTPS links.
        HTTPPort2->Https = KomTypIPConHTTPS;
        // The logger's certificate is checked on every HTTPS opening.
        HTTPPort2->OnCertificate = [this](const QSslCertificate& certificate, const QList<QSslError>&) {
            return HTTPPort2CertificateValidateHndl(certificate);
        };
    } catch (const std::exception& e) {
        // A failed opening leaves no client, so OpenVerbindungIP and both request methods treat
        // the port as closed.
        HTTPPort2.reset();
        MessageDlgLang(QStringLiteral("HTTP Connection can't be established!\r\n(") +
                           QString::fromLocal8Bit(e.what()) + u')',
                       mtError, mbOK, 0);
        return false;
    }
    PortIsOpen = true;
    if (ServiceMode) {
        QApplication::beep();
        // The trace file name carries the host without its port, passed through MakeWindowsName,
        // so each logger gets its own trace file.
        OpenLinkTrace(QStringLiteral("TAVIK0KTraceIP") +
                          QString::fromLatin1(MakeWindowsName(HostOf(PCIPAdrAktiv))) + QStringLiteral(".LOG"),
                      " -- Open IP (" + PCIPAdrAktiv + ")  " + QByteArray(55, '-'));
    }
    return true;
}

void TKomObj::ApplyIPProxy()
{
    const QByteArray host = HostOf(PCIPAdrAktiv);
    // A host listed in OptIPProxyExceptions is reached directly. An empty proxy address is what
    // turns the proxy off; port and credentials are passed either way. Callers must have a client;
    // OpenVerbindungIP checks for one first.
    const bool useProxy = OptIPProxyUse && !OptIPProxyExceptions.contains(host);
    HTTPPort2->SetProxy(useProxy ? OptIPProxyAddress : QByteArray(), OptIPProxyPort, OptIPProxyUsername,
                        OptIPProxyPassword);
}

bool TKomObj::OpenVerbindungIP(bool AktionIPPassword)
{
    if (!HTTPPort2)
        return false;
    ApplyIPProxy();
    // The secure flag comes from the link type the window chose, not from the kept
    // KomTypIPConHTTPS, and is then written back to that flag, the link type and the client.
    bool https = KomPar.Port.KomTyp == KomTypIPSecure;
    QByteArray password;
    // A phone-book password for the address wins. Otherwise the password entered in this session
    // is used, and failing that the stored option.
    PhoneBookLookupIP(PCIPAdrAktiv, https, password);
    if (password.isEmpty())
        password = IPPasswordInUse.isEmpty() ? OptIPPassword : IPPasswordInUse;
    if (Window)
        Window->SetKomConnectionTypeItem(https ? 5 : 3);
    KomTypIPConHTTPS = https;
    KomPar.Port.KomTyp = https ? KomTypIPSecure : KomTypIP;
    HTTPPort2->Https = https;
    HTTPPort2->SetBasicAuth(IPUserName, password);

    // The password operation opens without a test request; EnterPassword sends its own check once
    // the new password is set on the client.
    if (AktionIPPassword) {
        VerbindungIsOpen = true;
        return true;
    }
    // The compile request is the link test. Only an answer starting with 'V' opens the link and
    // marks an HTTPS connection as held.
    const bool ok = BrixCommand("terminal.html?command=clcompile", -1, -1, false, true, {}, 0);
    if (ok && BrixCommandErg.startsWith('V')) {
        VerbindungIsOpen = true;
        HTTPSVerbindungAktiv = https;
    } else if (!BrixCommandErg.isEmpty()) {
        // A busy or unexpected answer is shown at the end of the operation.
        ErrorText = BrixCommandErg;
    }
    return VerbindungIsOpen;
}

// Empty: CloseVerbindung clears the IP connection flags itself, and the client is released in
// ClosePortIP.
void TKomObj::CloseVerbindungIP() {}

void TKomObj::ClosePortIP()
{
    // A transfer still running is cancelled before the client is destroyed.
    if (HTTPPort2)
        HTTPPort2->Cancel();
    HTTPPort2.reset();
    // Clearing this lets DoBrixKommunikation close the port normally, instead of keeping it for a
    // secure connection that already succeeded.
    if (KomTypIPConHTTPS)
        isSSLConnectionOpened = false;
}

bool TKomObj::HTTPPortGet(const QByteArray& ToSend, QByteArray& Erg, int GetTimeout)
{
    Erg.clear();
    TraceIP(" >> ", ToSend);
    bool ok = false;
    if (!HTTPPort2) {
        Erg = "HTTP client is not open";
    } else {
        RefreshModemVerbindungsTimer(600);
        HTTPPort2->SocketTimeoutMs = HTTPTimeoutSeconds(GetTimeout) * 1000;
        const THttpResult result =
            HTTPPort2->Get(QUrl(QString::fromLatin1(HTTPUrl(ToSend)), QUrl::TolerantMode));
        // Only status 200 counts. On success the content type is kept for the caller, and an HTTPS
        // success marks the secure connection as opened.
        ok = result.Status == 200;
        if (ok) {
            Erg = result.Body;
            if (KomTypIPConHTTPS)
                isSSLConnectionOpened = true;
            HTTPPortContentType = result.ContentType;
        } else {
            Erg = FailureText(result);
        }
        RefreshModemVerbindungsTimer(0);
    }
    TraceIP(" << ", Erg);
    // The password dialog appears only when the failure text holds an "HTTP/" status line and also
    // "401 unauthorized" in any letter case.
    if (!ok && Erg.contains("HTTP/") && Erg.toLower().contains("401 unauthorized"))
        MessageDlgLang(LangText(6100) + QStringLiteral("!\r\n") + QString::fromLatin1(Erg), mtInformation,
                       mbOK, 0);
    return ok;
}

// Unlike HTTPPortGet, this request is not traced and no password dialog is shown; the body is sent
// as application/octet-stream.
bool TKomObj::HTTPPortPost(const QByteArray& page, const QByteArray& body, QByteArray& Erg,
                           int timeoutSeconds)
{
    Erg.clear();
    if (!HTTPPort2) {
        Erg = "HTTP client is not open";
        return false;
    }
    RefreshModemVerbindungsTimer(600);
    HTTPPort2->SocketTimeoutMs = HTTPTimeoutSeconds(timeoutSeconds) * 1000;
    const THttpResult result = HTTPPort2->Post(QUrl(QString::fromLatin1(HTTPUrl(page)), QUrl::TolerantMode),
                                               body, "application/octet-stream");
    RefreshModemVerbindungsTimer(0);
    const bool ok = result.Status == 200;
    Erg = ok ? result.Body : FailureText(result);
    if (ok && KomTypIPConHTTPS)
        isSSLConnectionOpened = true;
    return ok;
}

void TKomObj::HTTPPort_Cancel()
{
    // A cancel reaches the client only while the link type is IP and a client exists.
    if (KomTypIPConnect && HTTPPort2)
        HTTPPort2->Cancel();
}

void TKomObj::HTTPPort2ProgressEvent(qint64 Total, qint64 Current, bool& Cancel)
{
    if (!HTTPProgressEnabled)
        return;
    WriteStatusBarText(QByteArray::number(Current), 2);
    // The percentage is rounded and held within 0..100, so 300 of 1200 bytes gives 25; an unknown
    // total of 0 gives -1.
    const int percent =
        Total == 0 ? -1
                   : int(qBound(qint64(0), qRound64(double(Current) * 100 / double(Total)), qint64(100)));
    if (Window) {
        Window->KomSetProgressBar(percent);
        Window->KomSetDataProgressBar(percent);
    }
    // Either abort flag stops the transfer through the callback's Cancel reference.
    if (OP1AbbruchFlag || KomAbortFlag)
        Cancel = true;
}

void TKomObj::HTTPPort2CloseConnectionEvent()
{
    // Only a held HTTPS connection is torn down here; a plain HTTP link keeps nothing open.
    if (KomTypIPConHTTPS && HTTPSVerbindungAktiv)
        CloseHTTPSVerbindung();
}

bool TKomObj::HTTPPort2CertificateValidateHndl(const QSslCertificate& certificate)
{
    // Decisions are stored per active address, so the same logger reached under another address or
    // port is asked about again.
    return TrustPeerCertificate(PCIPAdrAktiv, certificate, QStringLiteral("logger"));
}

bool TrustPeerCertificate(const QByteArray& address, const QSslCertificate& certificate, const QString& peer)
{
    const QByteArray fingerprint = CertificateFingerprint(certificate);
    TIniFile store(CertificateStorePath());
    // The store file is limited to read and write access for its owner.
    store.SetFilePermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray known = store.ReadString(CertificateSection, address);
    if (known == fingerprint)
        return true;
    // Unattended runs never show the question, so an unknown or changed certificate is refused.
    if (KomUnattended)
        return false;
    const QString where = QString::fromLatin1(address);
    QString text;
    // With no stored entry the first-contact question is shown; a different stored entry instead
    // shows the changed-certificate question with both fingerprints.
    if (known.isEmpty())
        text = QStringLiteral("The %1 at %2 presents a certificate that no known authority has signed.\r\n"
                              "SHA-256 fingerprint:\r\n%3\r\n\r\nTrust this certificate?")
                   .arg(peer, where, QString::fromLatin1(fingerprint));
    else
        text = QStringLiteral("The certificate of the %1 at %2 has changed!\r\n"
                              "Accepted SHA-256 fingerprint:\r\n%3\r\nNew SHA-256 fingerprint:\r\n%4\r\n\r\n"
                              "Accept the new certificate?")
                   .arg(peer, where, QString::fromLatin1(known), QString::fromLatin1(fingerprint));
    if (MessageDlgLang(text, mtWarning, mbYes | mbNo, 0) != mrYes)
        return false;
    // Only an accepted certificate is written, and it replaces any older fingerprint for that
    // address.
    store.WriteString(CertificateSection, address, fingerprint);
    return true;
}
