/*
 * Runs simulated HTTP and HTTPS servers for tests. TSimHttpServer owns a QThread in which a
 * TSimHttpWorker (a QTcpServer) accepts connections, gathers each connection's bytes until a whole
 * request has arrived, logs it through Take under the shared mutex, gets the answer from the
 * subclass's Answer, and writes it with the answer's fault modes. Start, SetCertificate and Stop
 * hand their work to that thread and wait for it; SetCertificate does nothing before Start.
 * TSimIPLogger answers from its handler, then the credential check, then queued answers, then
 * fixed pages; TSimHttpProxy answers every request with its own body.
 */
#include "support/SimIPLogger.h"

#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

// Returns an empty result, whose ok() is false, when the temporary folder, the openssl run within
// 20 s, or reading either file fails; the folder and its files go when dir leaves scope, after the
// PEM texts are read.
TSimCertificate MakeSimCertificate(const QString& commonName)
{
    TSimCertificate result;
    QTemporaryDir dir;
    if (!dir.isValid())
        return result;
    const QString key = dir.filePath(QStringLiteral("key.pem"));
    const QString cert = dir.filePath(QStringLiteral("cert.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                   QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert, QStringLiteral("-days"),
                   QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=") + commonName});
    if (!openssl.waitForFinished(20000) || openssl.exitCode() != 0)
        return result;
    QFile k(key), c(cert);
    if (!k.open(QIODevice::ReadOnly) || !c.open(QIODevice::ReadOnly))
        return result;
    result.Key = QSslKey(k.readAll(), QSsl::Ec);
    result.Certificate = QSslCertificate(c.readAll());
    return result;
}

// Lives in the server's thread: accepts connections, parses requests and
// sends the answers.
class TSimHttpWorker : public QTcpServer
{
public:
    explicit TSimHttpWorker(TSimHttpServer& owner) : owner_(owner) {}
    ~TSimHttpWorker() override
    {
        // The sockets go while this object is whole: their handlers use it.
        for (QTcpSocket* s : findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly)) {
            s->disconnect();
            delete s;
        }
    }

    TSimCertificate Certificate;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        // The counters are atomics because tests read them from their own thread; the increment
        // comes first, so connection numbers start at 1.
        const int number = ++owner_.accepted_;
        ++owner_.open_;
        QTcpSocket* socket = nullptr;
        // Certificate is read at each accept, so a certificate set later applies only to
        // connections accepted after it.
        if (Certificate.ok()) {
            auto* ssl = new QSslSocket(this);
            ssl->setSocketDescriptor(descriptor);
            ssl->setLocalCertificate(Certificate.Certificate);
            ssl->setPrivateKey(Certificate.Key);
            ssl->setPeerVerifyMode(QSslSocket::VerifyNone);
            ssl->startServerEncryption();
            socket = ssl;
        } else {
            socket = new QTcpSocket(this);
            socket->setSocketDescriptor(descriptor);
        }
        // The buffer keeps bytes between reads until a request is whole; the loop handles every
        // complete request already buffered, so pipelined requests in one read are each answered.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer, number] {
            *buffer += socket->readAll();
            while (TakeRequest(socket, *buffer, number)) {
            }
        });
        connect(socket, &QTcpSocket::disconnected, socket, [this, socket] {
            --owner_.open_;
            // deleteLater, since this runs inside the socket's own signal.
            socket->deleteLater();
        });
    }

private:
    bool TakeRequest(QTcpSocket* socket, QByteArray& buffer, int number)
    {
        // Something that is no HTTP request (a TLS greeting on the plain
        // server) ends the connection at once.
        if (!buffer.isEmpty() && (buffer[0] < 'A' || buffer[0] > 'Z' || buffer.size() > 65536)) {
            socket->abort();
            buffer.clear();
            return false;
        }
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return false;
        TSimHttpRequest request;
        request.Connection = number;
        // Splitting on '\n' leaves a '\r' on each line, which trimmed() removes; header names are
        // lowercased, so lookups must use lowercase keys, and a malformed request line leaves
        // Method or Target empty through value().
        const QByteArrayList lines = buffer.left(end).split('\n');
        const QByteArrayList first = lines.value(0).trimmed().split(' ');
        request.Method = first.value(0);
        request.Target = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.Headers.insert(lines[i].left(colon).trimmed().toLower(),
                                       lines[i].mid(colon + 1).trimmed());
        }
        // A missing or unreadable Content-Length counts as 0. Example: headers ending at 40 with
        // length 10 need 54 buffered bytes; with fewer, false waits for the next readyRead.
        const int length = request.Headers.value("content-length").toInt();
        if (buffer.size() < end + 4 + length)
            return false;
        request.Body = buffer.mid(end + 4, length);
        buffer.remove(0, end + 4 + length);

        // Once MaxRequests requests are logged, each further request aborts its connection without
        // being logged or answered.
        if (owner_.RequestCount() >= owner_.MaxRequests) {
            socket->abort();
            return false;
        }
        const TSimHttpAnswer answer = owner_.Take(request);
        const bool close = request.Headers.value("connection").toLower() == "close";
        // The guard lets a stalled send find out that the socket was deleted after a disconnect
        // meanwhile.
        QPointer<QTcpSocket> guard(socket);
        auto send = [guard, answer, close] {
            if (!guard)
                return;
            if (answer.Drop) {
                guard->abort();
                return;
            }
            QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.Status) + " " + answer.Reason + "\r\n";
            head += "Content-Type: " + answer.ContentType + "\r\n";
            for (const auto& [name, value] : answer.ExtraHeaders)
                head += name + ": " + value + "\r\n";
            // Sizes are hex. Example: a 10-byte body with ChunkSize 4 goes as chunks 4, 4 and 2,
            // then the terminating "0" chunk.
            if (answer.ChunkSize > 0) {
                head += "Transfer-Encoding: chunked\r\n\r\n";
                for (qsizetype at = 0; at < answer.Body.size(); at += answer.ChunkSize) {
                    const QByteArray part = answer.Body.mid(at, answer.ChunkSize);
                    head += QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n";
                }
                head += "0\r\n\r\n";
            } else {
                head +=
                    "Content-Length: " + QByteArray::number(answer.Body.size()) + "\r\n\r\n" + answer.Body;
            }
            guard->write(head);
            if (close)
                guard->disconnectFromHost();
        };
        // With the socket as context the timer is dropped if the socket goes first; returning true
        // lets the caller parse the next buffered request while this answer still stalls.
        if (answer.StallMs > 0)
            QTimer::singleShot(answer.StallMs, socket, send);
        else
            send();
        return true;
    }

    TSimHttpServer& owner_;
};

TSimHttpServer::TSimHttpServer() = default;

TSimHttpServer::~TSimHttpServer()
{
    Stop();
}

bool TSimHttpServer::Start(const TSimCertificate& certificate)
{
    Stop();
    certificate_ = certificate;
    // A fresh thread each Start; the anchor lives in it, so invokeMethod runs the lambdas there
    // and the worker and its sockets are created in that thread.
    thread_ = std::make_unique<QThread>();
    thread_->start();
    anchor_ = new QObject;
    anchor_->moveToThread(thread_.get());
    bool listening = false;
    // The blocking call waits for the lambda, so capturing listening by reference holds and port_
    // is set when Start returns; port 0 lets the system choose one.
    QMetaObject::invokeMethod(
        anchor_,
        [this, &listening] {
            worker_ = new TSimHttpWorker(*this);
            worker_->Certificate = certificate_;
            listening = worker_->listen(QHostAddress::LocalHost, 0);
            port_ = worker_->serverPort();
            // The server ends by itself, whatever the test does.
            QTimer::singleShot(LifetimeMs, worker_, [this] {
                worker_->close();
                for (QTcpSocket* s : worker_->findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly))
                    s->abort();
            });
        },
        Qt::BlockingQueuedConnection);
    return listening;
}

void TSimHttpServer::Stop()
{
    if (!thread_)
        return;
    // The worker is deleted in its own thread, where its destructor removes the sockets first;
    // only then is the thread stopped and joined.
    QMetaObject::invokeMethod(
        anchor_,
        [this] {
            delete worker_;
            worker_ = nullptr;
            delete anchor_;
            anchor_ = nullptr;
        },
        Qt::BlockingQueuedConnection);
    thread_->quit();
    thread_->wait();
    thread_.reset();
}

void TSimHttpServer::SetCertificate(const TSimCertificate& certificate)
{
    if (!thread_)
        return;
    QMetaObject::invokeMethod(
        anchor_, [this, certificate] { worker_->Certificate = certificate; }, Qt::BlockingQueuedConnection);
}

QList<TSimHttpRequest> TSimHttpServer::Requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

QStringList TSimHttpServer::RequestedTargets() const
{
    QStringList all;
    for (const TSimHttpRequest& r : Requests())
        all.append(QString::fromLatin1(r.Target.mid(1)));
    return all;
}

int TSimHttpServer::RequestCount() const
{
    std::lock_guard lock(mutex_);
    return int(requests_.size());
}

// The lock is released before Answer, because TSimIPLogger::Answer takes the same non-recursive
// mutex.
TSimHttpAnswer TSimHttpServer::Take(const TSimHttpRequest& request)
{
    {
        std::lock_guard lock(mutex_);
        requests_.append(request);
    }
    return Answer(request);
}

// Default pages; any can be replaced by SetPage.
TSimIPLogger::TSimIPLogger()
{
    TSimHttpAnswer ack;
    ack.ContentType = "text/xml";
    ack.Body = "<Ack status=\"OK\">Done</Ack>";
    pages_.insert("terminal.html", SimHttpStatus(200, "OK", "V3.16 Korvo 1000\r\nOK\r\n"));
    pages_.insert("getconfig.html", SimHttpStatus(200, "OK", QByteArray("CFG\0\1\2", 6)));
    pages_.insert("setconfig.html", ack);
    pages_.insert("setfirmware.html", ack);
    pages_.insert("deletedb.html", ack);
    TSimHttpAnswer time;
    time.ContentType = "text/xml";
    time.Body =
        "<StationInfo time=\"2026-01-02 03:04:05\"><StationData stationId=\"0000000001\"/></StationInfo>";
    pages_.insert("getdatetime.html", time);
}

void TSimIPLogger::SetPage(const QByteArray& page, const TSimHttpAnswer& answer)
{
    std::lock_guard lock(mutex_);
    pages_.insert(page, answer);
}

void TSimIPLogger::QueuePage(const QByteArray& page, const TSimHttpAnswer& answer)
{
    std::lock_guard lock(mutex_);
    // Each page keeps its own list; Answer takes them first-in first-out.
    queued_[page].append(answer);
}

void TSimIPLogger::SetCredentials(const QByteArray& user, const QByteArray& password)
{
    std::lock_guard lock(mutex_);
    user_ = user;
    password_ = password;
}

void TSimIPLogger::SetHandler(std::function<std::optional<TSimHttpAnswer>(const TSimHttpRequest&)> handler)
{
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

TSimHttpAnswer TSimIPLogger::Answer(const TSimHttpRequest& request)
{
    // The handler runs under the lock, so it must not call SetPage, QueuePage, SetCredentials or
    // SetHandler, which lock the same mutex; it also comes before the credential check.
    std::lock_guard lock(mutex_);
    if (handler_)
        if (std::optional<TSimHttpAnswer> own = handler_(request))
            return *own;
    // Only when a password is set; the header must equal the exact Basic text.
    if (!password_.isEmpty() &&
        request.Headers.value("authorization") != "Basic " + (user_ + ":" + password_).toBase64()) {
        TSimHttpAnswer denied = SimHttpStatus(401, "Unauthorized", "<html>401 Unauthorized</html>");
        denied.ExtraHeaders.append(
            qMakePair(QByteArray("WWW-Authenticate"), QByteArray("Basic realm=\"logger\"")));
        return denied;
    }
    // Example: "/getconfig.html?x=1" gives full "getconfig.html?x=1" and path "getconfig.html";
    // without "?", left(-1) returns the whole text, so path equals full. A queued answer for a key
    // comes before that key's page, and the full key before the path.
    const QByteArray full = request.Target.startsWith('/') ? request.Target.mid(1) : request.Target;
    const QByteArray path = full.left(full.indexOf('?'));
    for (const QByteArray& key : {full, path}) {
        TSimHttpAnswer answer;
        if (!queued_.value(key).isEmpty())
            answer = queued_[key].takeFirst();
        else if (pages_.contains(key))
            answer = pages_.value(key);
        else
            continue;
        // A configuration the logger accepted is what it sends from then on.
        if (path == "setconfig.html" && request.Method == "POST" && answer.Body.contains("status=\"OK\""))
            pages_["getconfig.html"] = SimHttpStatus(200, "OK", request.Body);
        return answer;
    }
    // Reached when neither key has a queued answer or page.
    return SimHttpStatus(404, "Not Found", "<html>Not found</html>");
}

TSimHttpAnswer TSimHttpProxy::Answer(const TSimHttpRequest& request)
{
    // Only the header's presence is checked, not its value.
    if (RequireAuth && !request.Headers.contains("proxy-authorization")) {
        TSimHttpAnswer ask = SimHttpStatus(407, "Proxy Authentication Required", {});
        ask.ExtraHeaders.append(
            qMakePair(QByteArray("Proxy-Authenticate"), QByteArray("Basic realm=\"stub\"")));
        return ask;
    }
    return SimHttpStatus(200, "OK", AnswerBody);
}
