#pragma once
// A simulated IP logger: an HTTP or HTTPS server on 127.0.0.1 in its own
// thread, serving the loggers' pages, logging every request, with fault
// modes (chosen status, chunked body, stalled answer, dropped connection).
// A proxy stub on the same machinery counts what passes through it.
//
// Later protocols extend the logger through SetPage and the Handler hook.
// The server stops by itself after MaxRequests requests or LifetimeMs.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QThread;
class QObject;
class TSimHttpWorker;

struct TSimHttpRequest
{
    QByteArray Method;
    QByteArray Target; // as sent: "/page?query", or the whole URL through a proxy
    QByteArray Body;
    QMap<QByteArray, QByteArray> Headers; // names in lower case
    int Connection = 0;                   // numbered from 1 in order of acceptance
};

struct TSimHttpAnswer
{
    int Status = 200;
    QByteArray Reason = "OK";
    QByteArray Body;
    QByteArray ContentType = "text/html";
    QList<QPair<QByteArray, QByteArray>> ExtraHeaders;
    // Body sent in chunks of this size (0: with Content-Length).
    int ChunkSize = 0;
    // Nothing is sent for this long.
    int StallMs = 0;
    // The connection is closed without an answer.
    bool Drop = false;
};

inline TSimHttpAnswer SimHttpStatus(int status, const QByteArray& reason, const QByteArray& body)
{
    TSimHttpAnswer a;
    a.Status = status;
    a.Reason = reason;
    a.Body = body;
    return a;
}

// A self-signed certificate for 127.0.0.1 made by the openssl tool.
struct TSimCertificate
{
    QSslCertificate Certificate;
    QSslKey Key;
    bool ok() const { return !Certificate.isNull() && !Key.isNull(); }
};
TSimCertificate MakeSimCertificate(const QString& commonName = QStringLiteral("127.0.0.1"));

class TSimHttpServer
{
public:
    TSimHttpServer();
    virtual ~TSimHttpServer();
    TSimHttpServer(const TSimHttpServer&) = delete;
    TSimHttpServer& operator=(const TSimHttpServer&) = delete;

    // A null certificate serves plain HTTP. False when no port could be had.
    bool Start(const TSimCertificate& certificate = TSimCertificate());
    void Stop();
    // Connections accepted later use this certificate.
    void SetCertificate(const TSimCertificate& certificate);

    quint16 Port() const { return port_; }
    QByteArray Address() const { return "127.0.0.1:" + QByteArray::number(port_); }

    QList<TSimHttpRequest> Requests() const;
    // The requests' targets without their leading "/", in order.
    QStringList RequestedTargets() const;
    int RequestCount() const;
    int ConnectionsAccepted() const { return accepted_; }
    int ConnectionsOpen() const { return open_; }

    int MaxRequests = 1000;
    int LifetimeMs = 120000;

protected:
    // Called in the server's thread.
    virtual TSimHttpAnswer Answer(const TSimHttpRequest& request) = 0;
    mutable std::mutex mutex_;

private:
    friend class TSimHttpWorker;
    TSimHttpAnswer Take(const TSimHttpRequest& request);

    std::unique_ptr<QThread> thread_;
    QObject* anchor_ = nullptr;
    TSimHttpWorker* worker_ = nullptr;
    TSimCertificate certificate_;
    QList<TSimHttpRequest> requests_;
    quint16 port_ = 0;
    std::atomic<int> accepted_{0};
    std::atomic<int> open_{0};
};

class TSimIPLogger : public TSimHttpServer
{
public:
    TSimIPLogger();
    ~TSimIPLogger() override { Stop(); }

    // The answer to a page: matched by path and query first, then by path.
    void SetPage(const QByteArray& page, const TSimHttpAnswer& answer);
    // Answers used once each, before the page's own answer.
    void QueuePage(const QByteArray& page, const TSimHttpAnswer& answer);
    // Basic authentication required when not empty.
    void SetCredentials(const QByteArray& user, const QByteArray& password);
    // Takes a request before the pages do when it returns an answer.
    void SetHandler(std::function<std::optional<TSimHttpAnswer>(const TSimHttpRequest&)> handler);

protected:
    TSimHttpAnswer Answer(const TSimHttpRequest& request) override;

private:
    QMap<QByteArray, TSimHttpAnswer> pages_;
    QMap<QByteArray, QList<TSimHttpAnswer>> queued_;
    QByteArray user_, password_;
    std::function<std::optional<TSimHttpAnswer>(const TSimHttpRequest&)> handler_;
};

// An HTTP proxy stub: answers every request itself (it reaches nothing
// beyond), asks for credentials when told.
class TSimHttpProxy : public TSimHttpServer
{
public:
    ~TSimHttpProxy() override { Stop(); }
    std::atomic<bool> RequireAuth{false};
    QByteArray AnswerBody = "V-proxy";

protected:
    TSimHttpAnswer Answer(const TSimHttpRequest& request) override;
};
