#include "app/HostConfigExchange.h"

#include "app/Instances.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>
#include <QtEndian>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// A configuration is at most a few hundred kilobytes; anything far larger is no record of ours.
constexpr quint32 MaxRecordBytes = 16 * 1024 * 1024;

} // namespace

qint64 DefaultLocalPeerUid(qintptr fd)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return -1;
    return qint64(cred.uid);
}

namespace {

bool SameUser(const QLocalSocket& socket)
{
    return LocalPeerUid(socket.socketDescriptor()) == qint64(::getuid());
}

} // namespace

std::function<qint64(qintptr)> LocalPeerUid = DefaultLocalPeerUid;

QByteArray EncodeCopyDataRecord(quint32 dwData, const QByteArray& bytes)
{
    QByteArray record(8, Qt::Uninitialized);
    qToLittleEndian<quint32>(dwData, record.data());
    qToLittleEndian<quint32>(quint32(bytes.size()), record.data() + 4);
    return record + bytes;
}

bool TakeCopyDataRecord(QByteArray& buffer, quint32& dwData, QByteArray& bytes, bool& tooLong)
{
    tooLong = false;
    if (buffer.size() < 8)
        return false;
    const quint32 length = qFromLittleEndian<quint32>(buffer.constData() + 4);
    if (length > MaxRecordBytes) {
        tooLong = true;
        return false;
    }
    if (quint64(buffer.size()) < 8 + quint64(length))
        return false;
    dwData = qFromLittleEndian<quint32>(buffer.constData());
    bytes = buffer.mid(8, length);
    buffer.remove(0, 8 + length);
    return true;
}

QString ExchangeSocketPath(const QString& name)
{
    return QDir(UserRuntimeFolder()).filePath(name);
}

bool SendCopyData(const QString& path, quint32 dwData, const QByteArray& bytes, quint32& result,
                  int timeoutMs)
{
    result = 0;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(2000) || !SameUser(socket))
        return false;
    socket.write(EncodeCopyDataRecord(dwData, bytes));

    // The receiver may sit in a dialog of its own; events go on meanwhile.
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
        if (socket.bytesAvailable() >= 4)
            loop.quit();
    });
    QObject::connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    if (socket.bytesAvailable() < 4 && socket.state() == QLocalSocket::ConnectedState)
        loop.exec();
    if (socket.bytesAvailable() < 4)
        return false;
    const QByteArray reply = socket.read(4);
    result = qFromLittleEndian<quint32>(reply.constData());
    return true;
}

bool CopyDataPeerListening(const QString& path)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    const bool up = socket.waitForConnected(500) && SameUser(socket);
    socket.abort();
    return up;
}

THostExchangeServer::THostExchangeServer(std::function<quint32(quint32, const QByteArray&)> handler,
                                         QObject* parent)
    : QObject(parent), handler_(std::move(handler))
{
}

THostExchangeServer::~THostExchangeServer()
{
    if (server_)
        server_->close();
}

bool THostExchangeServer::Listen(const QString& path)
{
    delete server_;
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!server_->listen(path)) {
        // A socket left by an instance that ended is taken over; one that
        // still answers belongs to the running instance.
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(500))
            return false;
        QLocalServer::removeServer(path);
        if (!server_->listen(path))
            return false;
    }
    connect(server_, &QLocalServer::newConnection, this, &THostExchangeServer::accept);
    return true;
}

QString THostExchangeServer::Path() const
{
    return server_ ? server_->fullServerName() : QString();
}

void THostExchangeServer::accept()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!SameUser(*socket)) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        if (socket->bytesAvailable() > 0)
            readFrom(socket);
    }
}

void THostExchangeServer::readFrom(QLocalSocket* socket)
{
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    socket->setProperty("buffer", buffer);
    if (!pending_.contains(socket))
        pending_.append(socket);
    processPending();
}

void THostExchangeServer::processPending()
{
    // One message at a time: its handler may show dialogs, and messages
    // that arrive meanwhile wait for it.
    if (busy_)
        return;
    busy_ = true;
    while (!pending_.isEmpty()) {
        QPointer<QLocalSocket> socket = pending_.takeFirst();
        if (!socket)
            continue;
        QByteArray buffer = socket->property("buffer").toByteArray();
        quint32 dwData = 0;
        QByteArray bytes;
        bool tooLong = false;
        if (!TakeCopyDataRecord(buffer, dwData, bytes, tooLong)) {
            if (tooLong)
                socket->abort();
            continue;
        }
        socket->setProperty("buffer", buffer);
        if (buffer.size() >= 8)
            pending_.append(socket); // the next record of the same peer
        const quint32 result = handler_(dwData, bytes);
        if (socket && socket->state() == QLocalSocket::ConnectedState) {
            char reply[4];
            qToLittleEndian<quint32>(result, reply);
            socket->write(reply, 4);
            socket->flush();
        }
    }
    busy_ = false;
}
