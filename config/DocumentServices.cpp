#include "config/DocumentServices.h"

#include "common/ProgramState.h"
#include "config/CheckParams.h"
#include "config/CoreSensorFuncs.h"
#include "config/FuncTypes.h"

TMeasurementDocumentServices* MeasurementDocumentServices = nullptr;

TTerminalBlockFields TerminalBlockFields(TFuncObj& block)
{
    const TBlockParams p(&block);
    TTerminalBlockFields f;
    if (auto* s = dynamic_cast<TSensorFunc*>(&block))
        f.Klemme = s->Klemme;
    else
        f.Klemme = p.Int(2);
    const bool ownCard = MeasurementDocumentServices && MeasurementDocumentServices->IOCardFields(block, f);
    if (block.TypNr == TypIOCard && !ownCard) {
        // Stand-in: a card read from a file and kept as read.
        f.ModulTyp = p.Int(3);
        f.ModulSubTyp = p.Int(7);
        // The measuring mode is the first word of the packed parameters.
        const QByteArray packed = p.Str(5);
        f.MessMode = packed.size() >= 2 ? (uint8_t(packed[0]) << 8) | uint8_t(packed[1]) : 0;
    }
    if (block.TypNr == 83)
        f.SttsKanalzahl = SttsKanalzahl(block);
    if (block.TypNr == 99)
        f.ModeZAVSDI = p.Int(22);
    if (block.TypNr == TypSupplyVoltage) {
        if (auto* u = dynamic_cast<TSsUSupplyFunc*>(&block))
            f.ModeKX1000 = u->ModeKX1000;
        else
            f.ModeKX1000 = p.Int(3);
    }
    return f;
}

int32_t BlockImageNr(TFuncObj& block)
{
    auto* s = dynamic_cast<TSensorFunc*>(&block);
    return s ? s->GetImageNr() : -1;
}

// ---- Stand-ins until the measurement blocks library installs its services ----

int32_t SttsKanalzahl(TFuncObj& block)
{
    if (MeasurementDocumentServices)
        return MeasurementDocumentServices->SttsKanalzahl(block);
    // Stand-in: the count is stored as parameter 3 on the Brixomat loggers
    // only; the other families have one input per terminal.
    if (DeviceType27Flag || DeviceType28Flag)
        return 1;
    return TBlockParams(&block).Int(3, 1);
}

QByteArray SsStatusKlemmenBereichStr(int first, int count)
{
    if (MeasurementDocumentServices)
        return MeasurementDocumentServices->SsStatusKlemmenBereichStr(first, count);
    // Stand-in: two inputs per terminal.
    return QByteArray(1, KlemmeNrToLetter(first)) + "-" +
           QByteArray(1, KlemmeNrToLetter(first + (count - 1) / 2));
}

// ---- end of the stand-ins ----

TTransmissionChannels TransmissionChannelsOf(TFuncObj& block)
{
    const TBlockParams p(&block);
    TTransmissionChannels t;
    auto untilNul = [](QByteArray s) {
        const int nul = int(s.indexOf('\0'));
        return nul >= 0 ? s.left(nul) : s;
    };
    if (block.TypNr == TypIPTransmission) {
        t.Name = untilNul(p.Str(2)).trimmed();
        t.Channels = untilNul(p.Str(10));
        t.XchIDChannels = untilNul(p.Str(27));
    } else if (block.TypNr == TypPLCTransmission) {
        t.Channels = untilNul(p.Str(15));
    }
    return t;
}
