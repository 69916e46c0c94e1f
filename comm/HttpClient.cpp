/*
 * Runs each GET or POST to its end in the calling thread. MakeRequest builds the request with the
 * client's headers, the manager starts it, and Run pumps a local event loop until the reply
 * finishes, then turns it into a THttpResult. A single-shot timer, restarted by every progress and
 * header signal, aborts the reply after SocketTimeoutMs of silence. Cancel aborts it from the
 * progress callback or from outside. A proxy set through SetProxy is stored and handed to the
 * manager, so it applies to requests started afterwards.
 */
#include "comm/HttpClient.h"

#include <QAuthenticator>
#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

THttpClient::THttpClient(bool https) : Https(https)
{
    manager_.setProxy(proxy_);
    // The client's credentials go with each request; the toolkit must not
    // ask for its own.
    connect(&manager_, &QNetworkAccessManager::proxyAuthenticationRequired, this,
            [this](const QNetworkProxy&, QAuthenticator* authenticator) {
                // Credentials are filled in only when a proxy user is set and the authenticator
                // has none yet.
                if (!proxy_.user().isEmpty() && authenticator->user().isEmpty()) {
                    authenticator->setUser(proxy_.user());
                    authenticator->setPassword(proxy_.password());
                }
            });
}

THttpClient::~THttpClient()
{
    // A request still running is aborted before the manager goes.
    Cancel();
}

void THttpClient::SetProxy(const QByteArray& host, int port, const QByteArray& user,
                           const QByteArray& password)
{
    if (host.isEmpty()) {
        proxy_ = QNetworkProxy(QNetworkProxy::NoProxy);
    } else {
        proxy_ = QNetworkProxy(QNetworkProxy::HttpProxy, QString::fromLatin1(host), quint16(port));
        if (!user.isEmpty()) {
            proxy_.setUser(QString::fromLatin1(user));
            proxy_.setPassword(QString::fromLatin1(password));
        }
    }
    manager_.setProxy(proxy_);
}

void THttpClient::SetBasicAuth(const QByteArray& user, const QByteArray& password)
{
    // Example: user "a", password "b" gives "Basic YTpi". An empty user with a password still
    // sends the header.
    authorization_ = password.isEmpty() ? QByteArray() : "Basic " + (user + ":" + password).toBase64();
}

QNetworkRequest THttpClient::MakeRequest(const QUrl& url) const
{
    QNetworkRequest request(url);
    // HTTP/1.1 only and no cache, so every call reaches the server.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setRawHeader("Connection", "Keep-Alive");
    if (!authorization_.isEmpty())
        request.setRawHeader("Authorization", authorization_);
    return request;
}

THttpResult THttpClient::Get(const QUrl& url)
{
    QNetworkRequest request = MakeRequest(url);
    // Only GET carries the client-wide ContentType; POST takes its own.
    if (!ContentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, ContentType);
    return Run(manager_.get(request));
}

THttpResult THttpClient::Post(const QUrl& url, const QByteArray& body, const QByteArray& contentType)
{
    QNetworkRequest request = MakeRequest(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    return Run(manager_.post(request, body));
}

void THttpClient::Cancel()
{
    // running_ is a guarded pointer, so a reply already deleted reads as null and nothing happens.
    if (running_) {
        canceled_ = true;
        running_->abort();
    }
}

THttpResult THttpClient::Run(QNetworkReply* reply)
{
    running_ = reply;
    // Reset for each request so that an earlier Cancel does not mark this one.
    canceled_ = false;
    bool timedOut = false;
    QEventLoop loop;
    // Measures inactivity, not total time: a long transfer that keeps moving never times out.
    QTimer silence;
    silence.setSingleShot(true);
    silence.setInterval(SocketTimeoutMs);
    connect(&silence, &QTimer::timeout, reply, [&] {
        timedOut = true;
        reply->abort();
    });
    auto progress = [&](qint64 current, qint64 total) {
        silence.start();
        if (!OnProgress)
            return;
        bool cancel = false;
        // Qt reports an unknown total as -1; the callback gets 0 instead.
        OnProgress(total > 0 ? total : 0, current, cancel);
        if (cancel)
            Cancel();
    };
    connect(reply, &QNetworkReply::downloadProgress, &loop, progress);
    connect(reply, &QNetworkReply::uploadProgress, &loop, progress);
    connect(reply, &QNetworkReply::metaDataChanged, &silence, qOverload<>(&QTimer::start));
    connect(reply, &QNetworkReply::sslErrors, &loop, [&](const QList<QSslError>& errors) {
        // The timer is held while OnCertificate runs, which may wait for the user. A refused
        // certificate lets the reply fail.
        silence.stop();
        const QSslCertificate peer = reply->sslConfiguration().peerCertificate();
        if (OnCertificate && !peer.isNull() && OnCertificate(peer, errors))
            reply->ignoreSslErrors(errors);
        silence.start();
    });
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    silence.start();
    // A reply that is already finished will not emit finished again, so exec would wait forever.
    if (!reply->isFinished())
        loop.exec();

    THttpResult result;
    // Qt reports HTTP error statuses from ContentAccessDenied upward. Those still count as answers
    // with a body; errors below that range end up in Error.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Time-out and cancel are checked first because both end the reply through abort.
    if (timedOut) {
        result.Error = QStringLiteral("Connection timed out (%1 s)").arg(SocketTimeoutMs / 1000);
    } else if (canceled_) {
        result.Error = QStringLiteral("Cancelled");
    } else if (status.isValid() && (reply->error() == QNetworkReply::NoError ||
                                    reply->error() >= QNetworkReply::ContentAccessDenied)) {
        // An answer with its status; a connection lost in the middle of the
        // body is a transport failure below.
        result.Status = status.toInt();
        result.Body = reply->readAll();
        result.ContentType = reply->rawHeader("Content-Type");
    } else {
        result.Error = reply->errorString();
    }
    running_.clear();
    // deleteLater lets events still queued for the reply be delivered first.
    reply->deleteLater();
    return result;
}

QByteArray CertificateFingerprint(const QSslCertificate& certificate)
{
    // Example: digest bytes 0xab 0x01 become "AB:01".
    return certificate.digest(QCryptographicHash::Sha256).toHex(':').toUpper();
}
