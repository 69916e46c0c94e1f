#pragma once
// The HTTP(S) client of the IP links: one request at a time, run to its end
// in the calling thread while events are pumped, with an inactivity
// time-out, progress and cancel. Certificates are checked by the TLS layer;
// a certificate it refuses is handed to OnCertificate, which may accept it.
#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslError>
#include <QString>
#include <QUrl>
#include <functional>

class QNetworkReply;

struct THttpResult
{
    // 0 when no answer came (transport failure, time-out, cancel).
    int Status = 0;
    QByteArray Body;
    QByteArray ContentType;
    // The failure's message when no answer came.
    QString Error;
};

class THttpClient : public QObject
{
    Q_OBJECT
public:
    explicit THttpClient(bool https);
    ~THttpClient() override;

    bool Https = false;
    // Longest silence of the peer before the request fails.
    int SocketTimeoutMs = 30000;
    // Content type header sent with every GET when not empty.
    QByteArray ContentType;

    // Empty host: direct. An empty user sends no proxy credentials.
    void SetProxy(const QByteArray& host, int port, const QByteArray& user, const QByteArray& password);
    // An empty password sends no Authorization header.
    void SetBasicAuth(const QByteArray& user, const QByteArray& password);
    const QNetworkProxy& Proxy() const { return proxy_; }

    // Total 0 when unknown; setting cancel stops the transfer.
    std::function<void(qint64 total, qint64 current, bool& cancel)> OnProgress;
    // True accepts a certificate the TLS layer refused.
    std::function<bool(const QSslCertificate& certificate, const QList<QSslError>& errors)> OnCertificate;

    THttpResult Get(const QUrl& url);
    THttpResult Post(const QUrl& url, const QByteArray& body, const QByteArray& contentType);
    // Stops the running request.
    void Cancel();
    bool Running() const { return !running_.isNull(); }

private:
    QNetworkRequest MakeRequest(const QUrl& url) const;
    THttpResult Run(QNetworkReply* reply);

    QNetworkAccessManager manager_;
    QNetworkProxy proxy_{QNetworkProxy::NoProxy};
    QByteArray authorization_;
    QPointer<QNetworkReply> running_;
    bool canceled_ = false;
};

// The certificate's SHA-256 fingerprint as hex pairs separated by colons.
QByteArray CertificateFingerprint(const QSslCertificate& certificate);
