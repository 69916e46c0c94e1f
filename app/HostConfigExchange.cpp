/*
 * Frames each record as a 4-byte little-endian number, a 4-byte little-endian byte count and the
 * bytes; the reply is a bare 4-byte little-endian result. SendCopyData connects, checks that the
 * peer runs as the same user, writes one record and runs a local event loop until the reply, a
 * disconnect or the timeout. THostExchangeServer accepts only same-user connections, appends each
 * socket's bytes to its entry in buffers_ and queues the socket in pending_. processPending then
 * hands whole records one at a time to the handler and writes each result back. LocalPeerUid is a
 * replaceable function object whose default reads SO_PEERCRED.
 */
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
    // SO_PEERCRED yields the credentials of the process at the other end of a Unix-domain socket;
    // on failure -1 is returned, which never equals a user id, so SameUser fails.
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return -1;
    return qint64(cred.uid);
}

namespace {

bool SameUser(const QLocalSocket& socket)
{
    // Goes through LocalPeerUid so a replacement function takes effect here.
    return LocalPeerUid(socket.socketDescriptor()) == qint64(::getuid());
}

} // namespace

std::function<qint64(qintptr)> LocalPeerUid = DefaultLocalPeerUid;

QByteArray EncodeCopyDataRecord(quint32 dwData, const QByteArray& bytes)
{
    // For example, number 1 with 3 bytes gives an 11-byte record: the number, the count 3, then
    // the 3 bytes.
    QByteArray record(8, Qt::Uninitialized);
    qToLittleEndian<quint32>(dwData, record.data());
    qToLittleEndian<quint32>(quint32(bytes.size()), record.data() + 4);
    return record + bytes;
}

bool TakeCopyDataRecord(const QByteArray& buffer, qsizetype& offset, quint32& dwData, QByteArray& bytes,
                        bool& tooLong)
{
    tooLong = false;
    const qsizetype left = buffer.size() - offset;
    // With fewer than 8 bytes even the header is incomplete: false with tooLong unset, and the
    // caller waits for more data.
    if (offset < 0 || left < 8)
        return false;
    const char* record = buffer.constData() + offset;
    const quint32 length = qFromLittleEndian<quint32>(record + 4);
    // The count is checked as soon as the header is present, so an oversized record is refused
    // before its body is buffered.
    if (length > MaxRecordBytes) {
        tooLong = true;
        return false;
    }
    // The sum is done in 64 bits so a count near 2^32 cannot wrap; with 20 bytes left and a count
    // of 15, 23 exceeds 20 and offset stays put.
    if (quint64(left) < 8 + quint64(length))
        return false;
    dwData = qFromLittleEndian<quint32>(record);
    bytes = buffer.mid(offset + 8, length);
    // offset moves only on success, so an incomplete record can be retried from the same place.
    offset += 8 + length;
    return true;
}

bool TakeCopyDataRecord(QByteArray& buffer, quint32& dwData, QByteArray& bytes, bool& tooLong)
{
    qsizetype offset = 0;
    if (!TakeCopyDataRecord(std::as_const(buffer), offset, dwData, bytes, tooLong))
        return false;
    // This overload drops the consumed record from the buffer itself.
    buffer.remove(0, offset);
    return true;
}

QString ExchangeSocketPath(const QString& name)
{
    return QDir(UserRuntimeFolder()).filePath(name);
}

bool SendCopyData(const QString& path, quint32 dwData, const QByteArray& bytes, quint32& result,
                  int timeoutMs)
{
    // result stays 0 on every false return.
    result = 0;
    QLocalSocket socket;
    socket.connectToServer(path);
    // A peer of another user gets nothing written to it.
    if (!socket.waitForConnected(2000) || !SameUser(socket))
        return false;
    socket.write(EncodeCopyDataRecord(dwData, bytes));

    // The receiver may sit in a dialog of its own; events go on meanwhile.
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // readyRead can come with fewer than 4 bytes; the loop then keeps waiting.
    QObject::connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
        if (socket.bytesAvailable() >= 4)
            loop.quit();
    });
    QObject::connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    // The reply may already be buffered, or the link already closed; the loop runs only otherwise,
    // since the quitting signal would not come again.
    if (socket.bytesAvailable() < 4 && socket.state() == QLocalSocket::ConnectedState)
        loop.exec();
    if (socket.bytesAvailable() < 4)
        return false;
    // Only the 4 result bytes are read; anything after them is dropped with the socket on return.
    const QByteArray reply = socket.read(4);
    result = qFromLittleEndian<quint32>(reply.constData());
    return true;
}

bool CopyDataPeerListening(const QString& path)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    // abort closes at once, so the listener sees a connection that sends no record.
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
    // Listen may be called again; the earlier server is deleted first.
    delete server_;
    server_ = new QLocalServer(this);
    // UserAccessOption limits the socket file to the user.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!server_->listen(path)) {
        // A socket left by an instance that ended is taken over; one that
        // still answers belongs to the running instance.
        QLocalSocket probe;
        probe.connectToServer(path);
        if (probe.waitForConnected(500))
            return false;
        // removeServer deletes the stale socket file so that listening again can succeed.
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
    // Every connection waiting at this signal is taken.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        // Connected before the user check, so the socket is freed once its peer goes, whichever
        // branch follows.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!SameUser(*socket)) {
            socket->abort();
            continue;
        }
        // The buffer entry is removed with its socket, so processPending finds no entry for a
        // socket already gone.
        connect(socket, &QObject::destroyed, this, [this, socket] { buffers_.remove(socket); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        // Bytes that arrived before the readyRead connection are read now.
        if (socket->bytesAvailable() > 0)
            readFrom(socket);
    }
}

void THostExchangeServer::readFrom(QLocalSocket* socket)
{
    // The first data of a socket creates its entry.
    TPeerBuffer& peer = buffers_[socket];
    // The taken front goes once it outweighs the rest: each byte is moved
    // at most about once more.
    if (peer.taken > 0 && peer.taken >= peer.bytes.size() - peer.taken) {
        // For example, with 100 bytes of which 60 are taken, 60 ≥ 40, so the front is dropped,
        // leaving 40 bytes with taken 0.
        peer.bytes.remove(0, peer.taken);
        peer.taken = 0;
    }
    peer.bytes += socket->readAll();
    // A socket sits in the queue once, however many reads come before it is served.
    if (!pending_.contains(socket))
        pending_.append(socket);
    // A call made while a handler runs its own event loop returns at busy_, and the outer loop
    // serves the socket later.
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
        // The QPointer turns null if the socket was deleted while queued; a socket without a
        // buffer entry is skipped as well.
        QPointer<QLocalSocket> socket = pending_.takeFirst();
        const auto found = socket ? buffers_.find(socket.get()) : buffers_.end();
        if (found == buffers_.end())
            continue;
        // The handler may run an event loop that changes buffers_: nothing of
        // it is held across the call.
        TPeerBuffer& peer = *found;
        quint32 dwData = 0;
        QByteArray bytes;
        bool tooLong = false;
        // An incomplete record leaves the socket out of the queue until readFrom adds it on new
        // data.
        if (!TakeCopyDataRecord(peer.bytes, peer.taken, dwData, bytes, tooLong)) {
            // Aborting disconnects the socket, which is then deleted and its buffer dropped.
            if (tooLong)
                socket->abort();
            continue;
        }
        // When every byte is taken the buffer is emptied so it does not keep growing.
        if (peer.taken == peer.bytes.size()) {
            peer.bytes.clear();
            peer.taken = 0;
        } else if (peer.bytes.size() - peer.taken >= 8) {
            // Requeued at the back, so other peers get a turn between records of this one; fewer
            // than 8 left bytes wait for more data.
            pending_.append(socket); // the next record of the same peer
        }
        const quint32 result = handler_(dwData, bytes);
        // The socket may have gone or disconnected during the handler; the result is then dropped.
        if (socket && socket->state() == QLocalSocket::ConnectedState) {
            char reply[4];
            qToLittleEndian<quint32>(result, reply);
            socket->write(reply, 4);
            socket->flush();
        }
    }
    busy_ = false;
}
