#pragma once
// Estimate of the data volume of the METEOSAT/GOES satellite transmissions:
// how many characters a transmission slot can carry against how many the
// configuration's stored channels will send.
//
// The check reads the blocks through the parameters they encode (the values
// that reach the logger), so it needs no knowledge of the block classes and
// sees the same values for a block read from a file as for one edited.
#include "config/ConfigWriter.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <array>
#include <cstdint>

// One satellite slot: 1 COM1 and 2 COM2 of the serial-port blocks (older
// families), 3 and 4 the satellite transmission blocks on interface 0 and 1.
struct TSatSlot
{
    bool active = false;
    int32_t system = 0;
    int32_t device = 0;
    int32_t channel = 0;
    int32_t alarmChannel = 0;
    int32_t period = 0; // seconds of data per transmission
    int32_t baudIndex = 0;
    int32_t window = 0; // slot length in seconds
    int32_t protocol = 0;
    int32_t alarmBaud = 0;
    QByteArray chanToSend;
    QByteArray xmtrOptions;
    QByteArray loggerOptions;
};

// One channel of the configuration as the check sees it; -1 = unset.
struct TSatChannel
{
    int32_t interval = -1;
    int32_t storageInterval = -1;
    bool stored = false;
    int32_t parallelTerminal = -1;
    int32_t virtualSensor = -1;
    bool withTime = false;
    int32_t decimals = -1;
    QByteArray number;
};

struct TSatVolumeData
{
    std::array<TSatSlot, 5> satSlots; // 1..4
    QVector<TSatChannel> channels;    // in tree order, at most 120
    bool hasChannel = false;
};

constexpr int SatMaxChannels = 120;

// Collects satSlots and channels from the tree in tree order. selectNode, when
// given, is called for every node but separators (the older families show
// each page once so that it is committed).
TSatVolumeData SatVolumeCollect(TTreeNodes& tree, bool deviceType28,
                                const std::function<void(TTreeNode*)>& selectNode);

bool SatChanToSendContains(const QByteArray& channelNr, const QByteArray& list);
// Appends the append-option lines of the transmitter and logger options to
// text and their character counts to total.
void SatAppendOptionsVolume(QByteArray& text, int& total, const QByteArray& xmtrOptions,
                            const QByteArray& loggerOptions);

struct TSatTiming
{
    QByteArray preamble; // seconds, as shown
    double rate = 100;   // bit/s
};
// oldFamilyProtocol2: protocol 2 on the older families, which tell only
// METEOSAT (0) and GOES (1) apart.
TSatTiming SatTiming(int system, int baudIndex, bool oldFamilyProtocol2);
// Characters a slot of `window` seconds carries: trunc((window - preamble) * rate / 8), at least 0.
int SatMaxChars(int window, const TSatTiming& timing);

// Bytes one stored channel sends per transmission (standard protocol).
// viaParallel: the channel reads a virtual sensor that another channel's
// extrema block writes.
int SatChannelBytes(const TSatChannel& c, int period, bool ascii, bool viaParallel);
// Pseudo-binary total of the channel bytes (before the option lines).
int SatPseudoBinaryTotal(int bytes);

// Modus 0: the full check with its dialogs; true when writing may go on.
// Modus 1: no dialog; MinIntervallX = smallest storage interval of the stored
// channels (-1 none); true when the configuration has a channel.
bool CheckMeteosatGoesTransmissionVolume(TConfigWriterHost& host, int Modus, int& MinIntervallX);
