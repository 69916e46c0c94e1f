#pragma once
// A sensor's side of an XMODEM-CRC transfer on the simulated bus's raw line
// (SimSdi12Bus::SetRawHandler): it takes the program's bytes and returns its
// replies. Used by tests that link the sensor tool's model.
#include "sensortool/model/SdiGlobal.h"

#include <QByteArray>
#include <QList>

#include <mutex>

// Acknowledges XMODEM blocks and keeps their data.
struct SimXModemReceiver
{
    std::mutex Mutex;
    QByteArray Pending, Data;
    QList<int> Numbers;
    bool Ended = false;

    QByteArray Take(const QByteArray& bytes)
    {
        std::lock_guard lock(Mutex);
        Pending += bytes;
        QByteArray reply;
        while (!Pending.isEmpty()) {
            const char h = Pending.at(0);
            if (h == 0x04) {
                Pending.remove(0, 1);
                Ended = true;
                reply += '\x06';
                continue;
            }
            const int size = h == 0x02 ? 1024 : h == 0x01 ? 128 : -1;
            if (size < 0) {
                Pending.remove(0, 1);
                continue;
            }
            if (Pending.size() < size + 5)
                break;
            Numbers.append(uchar(Pending.at(1)));
            Data += Pending.mid(3, size);
            Pending.remove(0, size + 5);
            reply += '\x06';
        }
        return reply;
    }
};

// Sends Data in 128-byte blocks (the last one filled with 0xFF) once the
// receiver asks with "C" or NAK; an ACK moves on, the last one is answered
// with EOT.
struct SimXModemSender
{
    std::mutex Mutex;
    QByteArray Data;
    int Next = 0; // block offered now, from 0
    bool EotSent = false, Ended = false;

    QByteArray Take(const QByteArray& bytes)
    {
        std::lock_guard lock(Mutex);
        QByteArray reply;
        for (const char c : bytes) {
            if (Ended)
                break;
            if (c == 'C' || c == 0x15) {
                reply = Offer();
            } else if (c == 0x06) {
                if (EotSent) {
                    Ended = true;
                    reply.clear();
                    break;
                }
                ++Next;
                reply = Offer();
            }
        }
        return reply;
    }

private:
    QByteArray Offer()
    {
        if (qsizetype(Next) * 128 >= Data.size()) {
            EotSent = true;
            return QByteArray(1, '\x04');
        }
        QByteArray payload = Data.mid(qsizetype(Next) * 128, 128);
        payload.append(QByteArray(128 - payload.size(), '\xFF'));
        const quint16 crc = CRC16XModem(reinterpret_cast<const uint8_t*>(payload.constData()), 0, 128);
        const char number = char((Next + 1) & 0xFF);
        return QByteArray(1, '\x01') + number + char(~number) + payload + char(crc >> 8) + char(crc & 0xFF);
    }
};
