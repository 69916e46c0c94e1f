#pragma once
// What the configuration documents (the terminal plan, the channel list)
// read of blocks that live above this layer. The values come from what a
// block encodes, which holds alike for finished blocks and for stand-ins
// that keep a function's parameters as they were read. Where a document
// needs more than the encoding (a text of the block's own unit), the block
// library installs its services below; until then the stand-ins of
// config/DocumentServices.cpp answer.
#include "config/FuncObj.h"
#include "config/StationServices.h"

#include <QByteArray>
#include <QVector>

// The terminal fields of a sensor, card or output block.
struct TTerminalBlockFields
{
    int32_t Klemme = 0;
    int32_t ModulTyp = 0;    // I/O card: card kind
    int32_t ModulSubTyp = 0; // I/O card kind 4: 1 switching/status outputs
    int32_t MessMode = 0;    // I/O card: measuring mode 1..13
    int32_t SttsKanalzahl = 1;
    int32_t ModeZAVSDI = 0;
    int32_t ModeKX1000 = 0;
};
TTerminalBlockFields TerminalBlockFields(TFuncObj& block);
// The block's own terminal picture; -1 when it has none.
int32_t BlockImageNr(TFuncObj& block);

// Installed by the measurement blocks library.
class TMeasurementDocumentServices
{
public:
    virtual ~TMeasurementDocumentServices() = default;
    // Channel count of a digital status input.
    virtual int32_t SttsKanalzahl(TFuncObj& block) = 0;
    // Terminal range of a status input: first letter, "-", last letter.
    virtual QByteArray SsStatusKlemmenBereichStr(int first, int count) = 0;
    // Card type, sub-type and measuring mode of an I/O card block of the
    // library; false for any other block.
    virtual bool IOCardFields(TFuncObj& /*block*/, TTerminalBlockFields& /*f*/) { return false; }
    // Raises the display block's observer flags that are still 0 to those
    // of an instantaneous-value block; other blocks leave them alone.
    virtual void FeedSysDispHandwertFlags(TFuncObj& /*block*/) {}
};
extern TMeasurementDocumentServices* MeasurementDocumentServices;

int32_t SttsKanalzahl(TFuncObj& block);
QByteArray SsStatusKlemmenBereichStr(int first, int count);

// The channel lists of an IP (14) or PLC (230) transmission block.
struct TTransmissionChannels
{
    QByteArray Name;
    QByteArray Channels;      // 4-character numbers one after another
    QByteArray XchIDChannels; // IP only: records of number, three flags "0"/"1", CR
};
TTransmissionChannels TransmissionChannelsOf(TFuncObj& block);
