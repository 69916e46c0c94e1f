#pragma once
// The channel block: a top-level node whose children are the channel's
// modules. It holds the channel's number, name, unit and display format,
// and on the Korvo loggers up to three identifiers and the telemetry
// settings. It edits in its own page TFrameKanal (config/FrameKanal.h),
// whose file also holds what the table cannot fill and take back.
#include "config/TableBlock.h"

#include <QByteArray>
#include <QByteArrayList>

// Channels whose data a transmission sends, for the station description;
// set by the export (a single "0000" means all channels).
extern QByteArrayList XMLTransmittedChannels;

// The channel's page class TFrameKanal (config/FrameKanal.h).
extern const TFrameClassInfo FrameKanalClass;

class TKanalFunc : public TTableBlock<TKanalFunc>
{
public:
    TKanalFunc();
    static TParamTable<TKanalFunc> Params();

    QByteArray Nr = "0001";
    QByteArray Name;
    QByteArray Dimension;
    int32_t Wertbreite = 8;
    int32_t Nachkommas = 2;
    QByteArray UUIDStr;    // up to three identifiers, each followed by CR
    QByteArray TreskonStr; // max$min$output type$unit name$unit id; empty when off

    // Taken only where the family stores it (identifiers and telemetry are
    // kept from files of any family, never set by number there).
    bool SetParam(const TReadParam& p) override { return TFuncObj::SetParam(p); }
    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);
    void SetCaption();
    // Lines and station description at once, and the exchange identifiers.
    QByteArray XMLPrintParams(const TPrintContext& pc) override;
    void PassPrintContext(TPrintContext& pc) const override;
    void WriteTemplate() override;
    void ReadTemplate() override;

    // "Channel: 0001 / NAME  [m]".
    QByteArray Caption() const;
};
