#pragma once
// A sensor's binary parameter block on the simulated bus. Chunked commands:
// the GETCOMMAND answers the first 16 hex digits and each APPENDCOMMAND the
// next ones, each followed by "1" while more follow and "0" at the end (an
// APPENDCOMMAND past the end answers "0" alone); the SETCOMMAND and
// APPENDCOMMAND with a chunk and the STORECOMMAND answer "1". By XMODEM the
// GETCOMMAND makes the sensor send its block and the SETCOMMAND makes it
// take one. Faults on demand: a refused chunk or store, a garbled chunk.
#include "SimSdi12Bus.h"
#include "SimSensorXModem.h"

#include <QByteArray>
#include <QList>

#include <memory>
#include <mutex>
#include <optional>

class SimBinarySensor
{
public:
    // Command bodies as the definition names them.
    QByteArray Get, Set, Append, Store;
    bool XModem = false;
    // Bytes the sensor sends by XMODEM (in whole 128-byte blocks).
    int XModemSize = 128;

    // Faults: the chunk answered with non-hex characters (0: the GETCOMMAND's);
    // the written chunk refused (0: the one after the SETCOMMAND); the store refused.
    int GarbleChunk = -1;
    int RefuseChunk = -1;
    bool RefuseStore = false;

    // Installs the sensor's answers on `sensor` and its XMODEM side on `bus`.
    // The bus must be stopped before this object goes.
    void Attach(SimSdi12Sensor& sensor, SimSdi12Bus& bus)
    {
        sensor.Extra = [this](const QByteArray& body) { return Answer(body); };
        bus.SetRawHandler([this](const QByteArray& bytes) { return Raw(bytes); });
        bus.SetRawIdle([this] { return Idle(); });
    }

    void SetBlock(const QByteArray& hex)
    {
        std::lock_guard lock(mutex_);
        block_ = hex;
    }
    QByteArray Block() const { return Locked(block_); }
    // The chunks written since the last SETCOMMAND, flags included.
    QList<QByteArray> Written() const { return Locked(written_); }
    bool Stored() const { return Locked(stored_); }
    // Every command body the sensor heard, in order.
    QList<QByteArray> Heard() const { return Locked(heard_); }
    // The data of the last XMODEM transfer into the sensor.
    QByteArray XModemReceived() const
    {
        std::lock_guard lock(mutex_);
        if (!receiver_)
            return {};
        std::lock_guard inner(receiver_->Mutex);
        return receiver_->Data;
    }

private:
    template <class T> T Locked(const T& member) const
    {
        std::lock_guard lock(mutex_);
        return member;
    }

    std::optional<QByteArray> Answer(const QByteArray& body)
    {
        std::lock_guard lock(mutex_);
        heard_.append(body);
        if (body == Get) {
            readNext_ = 0;
            if (XModem) {
                sender_ = std::make_unique<SimXModemSender>();
                QByteArray data = QByteArray::fromHex(block_);
                data.append(QByteArray(qMax<qsizetype>(0, XModemSize - data.size()), '\xFF'));
                sender_->Data = data;
                receiver_.reset();
                return QByteArray();
            }
            return NextChunk();
        }
        if (!Store.isEmpty() && body == Store) {
            stored_ = !RefuseStore;
            return QByteArray(RefuseStore ? "0" : "1");
        }
        if (!Append.isEmpty() && body.startsWith(Append)) {
            const QByteArray chunk = body.mid(Append.size());
            if (chunk.isEmpty())
                return NextChunk();
            return Take(chunk);
        }
        if (!Set.isEmpty() && body.startsWith(Set)) {
            written_.clear();
            stored_ = false;
            if (XModem) {
                receiver_ = std::make_unique<SimXModemReceiver>();
                sender_.reset();
                started_ = false;
                return QByteArray();
            }
            return Take(body.mid(Set.size()));
        }
        return std::nullopt;
    }

    QByteArray NextChunk()
    {
        const qsizetype at = qsizetype(readNext_) * 16;
        if (at >= block_.size())
            return "0";
        QByteArray chunk = block_.mid(at, 16);
        if (readNext_ == GarbleChunk)
            chunk[1] = 'x';
        ++readNext_;
        return chunk + (at + 16 < block_.size() ? "1" : "0");
    }

    QByteArray Take(const QByteArray& chunk)
    {
        const bool refused = written_.size() == RefuseChunk;
        written_.append(chunk);
        return refused ? "0" : "1";
    }

    QByteArray Raw(const QByteArray& bytes)
    {
        std::lock_guard lock(mutex_);
        if (sender_)
            return sender_->Take(bytes);
        if (receiver_) {
            started_ = true;
            return receiver_->Take(bytes);
        }
        return {};
    }

    // A waiting receiver asks for data every 200 ms until the first block.
    QByteArray Idle()
    {
        std::lock_guard lock(mutex_);
        if (!receiver_ || started_ || SimSdi12Bus::NowMs() - lastAsk_ < 200)
            return {};
        lastAsk_ = SimSdi12Bus::NowMs();
        return "C";
    }

    mutable std::mutex mutex_;
    QByteArray block_;
    QList<QByteArray> written_, heard_;
    bool stored_ = false;
    int readNext_ = 0;
    std::unique_ptr<SimXModemSender> sender_;
    std::unique_ptr<SimXModemReceiver> receiver_;
    bool started_ = false;
    double lastAsk_ = 0;
};
