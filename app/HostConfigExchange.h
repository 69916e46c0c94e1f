#pragma once
// The exchange with the data-management software: one record of tagged
// text per message over a local socket in the user's runtime folder. A
// record is its number, its byte count and its bytes; the reply is the
// receiver's result. Only peers running as the same user are heard.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QLocalServer;
class QLocalSocket;

// Record framing, the one place that knows it.
QByteArray EncodeCopyDataRecord(quint32 dwData, const QByteArray& bytes);
// Takes one whole record off the front of buffer; false while it is incomplete.
// A record longer than the limit sets tooLong.
bool TakeCopyDataRecord(QByteArray& buffer, quint32& dwData, QByteArray& bytes, bool& tooLong);
// As above for the record at offset: a whole record moves offset past it and
// leaves buffer as it is.
bool TakeCopyDataRecord(const QByteArray& buffer, qsizetype& offset, quint32& dwData, QByteArray& bytes,
                        bool& tooLong);

// User id of the process at the other end of a connected local socket, -1
// when unknown. Tests replace it to play a peer of another user.
extern std::function<qint64(qintptr socketDescriptor)> LocalPeerUid;
// The real look-up (SO_PEERCRED).
qint64 DefaultLocalPeerUid(qintptr socketDescriptor);

// The socket path of a name in the user's runtime folder.
QString ExchangeSocketPath(const QString& name);
// Name of the data-management software's socket (its window class once).
inline constexpr const char* Solvyn3SocketName = "TSolvyn3Form";
// Name of the main window's own socket.
inline constexpr const char* TavikExchangeSocketName = "TAVIK0.exchange";

// Sends a record and waits for the reply while events go on; false when no
// peer of this user listens at path or the link broke before the reply.
bool SendCopyData(const QString& path, quint32 dwData, const QByteArray& bytes, quint32& result,
                  int timeoutMs = 30000);
// A peer listens at path.
bool CopyDataPeerListening(const QString& path);

// Receives records for the main window, one at a time.
class THostExchangeServer : public QObject
{
    Q_OBJECT
public:
    // handler(dwData, bytes) returns the result sent back.
    explicit THostExchangeServer(std::function<quint32(quint32, const QByteArray&)> handler,
                                 QObject* parent = nullptr);
    ~THostExchangeServer() override;

    // Listens at path (user-only); false when another live instance holds it.
    bool Listen(const QString& path);
    QString Path() const;

private:
    void accept();
    void readFrom(QLocalSocket* socket);
    void processPending();

    // What a peer sent and the records of it already taken: taking moves
    // the offset on, so many records in one write cost no more than their bytes.
    struct TPeerBuffer
    {
        QByteArray bytes;
        qsizetype taken = 0;
    };

    std::function<quint32(quint32, const QByteArray&)> handler_;
    QLocalServer* server_ = nullptr;
    QHash<const QObject*, TPeerBuffer> buffers_;
    QList<QPointer<QLocalSocket>> pending_;
    bool busy_ = false;
};
