#pragma once
// Small configuration trees for the document tests: a station, channels and
// blocks that keep their parameters as a configuration file gives them.
#include "app/FrmLP.h"
#include "config/ConfigBin.h"
#include "config/CoreProcessingFuncs.h"
#include "config/KanalFunc.h"
#include "config/MesstaktFunc.h"
#include "config/PlaceholderFunc.h"
#include "config/SystemFunc.h"

#include <initializer_list>

// A sensor block with its own terminal picture.
class TDocTestSensor : public TSensorFunc
{
public:
    TDocTestSensor(int typ, const QByteArray& text, int klemme, int image)
    {
        TypNr = typ;
        TypText = text;
        Klemme = klemme;
        ImageNr = image;
    }
};

struct TDocParam
{
    uint16_t Nr;
    uint16_t Tag;
    ParamVariant Value;
};

inline std::unique_ptr<TFuncObj> KeptBlock(int typ, const QByteArray& text,
                                           std::initializer_list<TDocParam> params)
{
    auto b = std::make_unique<TPlaceholderFunc>(typ, 0);
    b->TypText = text;
    for (const TDocParam& p : params)
        b->Params.append({p.Nr, p.Tag, p.Value});
    return b;
}

// An I/O card: position, card kind, measuring mode (first word of the
// packed parameters) and output sub-type.
inline std::unique_ptr<TFuncObj> IOCard(int klemme, int kind, int messMode = 0, int subTyp = 0)
{
    const QByteArray packed =
        QByteArray(1, char(messMode >> 8)) + char(messMode & 0xFF) + QByteArray(14, '\0');
    return KeptBlock(101, "I/O card",
                     {{2, ConfigBin::TagUInt16, ParamVariant(klemme)},
                      {3, ConfigBin::TagUInt16, ParamVariant(kind)},
                      {5, ConfigBin::TagString, ParamVariant(packed)},
                      {7, ConfigBin::TagUInt16, ParamVariant(subTyp)}});
}

class TDocTree
{
public:
    explicit TDocTree(TFrmLP& w) : w_(w)
    {
        w_.ClearConfiguration(false);
        auto s = std::make_unique<TSystemFunc>();
        station = s.get();
        stationNode = w_.FuncTreeNodes.AddObject(nullptr, "Station", std::move(s));
    }
    TTreeNode* Channel(const QByteArray& nr, const QByteArray& name)
    {
        auto k = std::make_unique<TKanalFunc>();
        k->Nr = nr;
        k->Name = name;
        const QByteArray caption = k->Caption();
        channel_ = w_.FuncTreeNodes.AddChildObject(stationNode, caption, std::move(k));
        return channel_;
    }
    TTreeNode* Block(std::unique_ptr<TFuncObj> b, const QByteArray& caption = {})
    {
        const QByteArray text = caption.isEmpty() ? b->TypText : caption;
        return w_.FuncTreeNodes.AddChildObject(channel_, text, std::move(b));
    }
    // A block of the station level (transmissions, alarm management).
    TTreeNode* SystemBlock(std::unique_ptr<TFuncObj> b)
    {
        const QByteArray text = b->TypText;
        return w_.FuncTreeNodes.AddChildObject(stationNode, text, std::move(b));
    }

    TSystemFunc* station = nullptr;
    TTreeNode* stationNode = nullptr;

private:
    TFrmLP& w_;
    TTreeNode* channel_ = nullptr;
};

inline std::unique_ptr<TFuncObj> MeasuringCycle(int seconds)
{
    auto m = TMesstaktFunc::CreateExt(0);
    m->Intervall = seconds;
    return m;
}

// A Korvo station 12 "Nord" with an IP transmission of 0001 and 0002 and a
// PLC transmission of 0002, and four channels: a radar level with a mean,
// an externally triggered Modbus sensor, a constant writing virtual
// terminal 5 and a virtual sensor reading it.
inline void BuildKorvoDocumentTree(TFrmLP& w)
{
    TDocTree t(w);
    t.station->Nr = "0000000012";
    t.station->Name = "Nord";
    t.station->ZMLxchIDSystem = "Dev";
    t.station->ZMLxchIDChannels = "0001\r0\rL1\r0001\r2\rH1\r";
    ZMLExchangeIDsActive = true;
    t.SystemBlock(KeptBlock(14, "IP transmission",
                            {{2, ConfigBin::TagStringNul, ParamVariant("Cloud")},
                             {10, ConfigBin::TagStringNul, ParamVariant("00010002")},
                             {27, ConfigBin::TagStringNul, ParamVariant("0001101\r0002100\r")}}));
    t.SystemBlock(KeptBlock(230, "PLC transmission", {{15, ConfigBin::TagStringNul, ParamVariant("0002")}}));

    TTreeNode* level = t.Channel("0001", "Level");
    auto* k = dynamic_cast<TKanalFunc*>(level->Data());
    k->Dimension = "cm";
    k->Nachkommas = 1;
    t.Block(MeasuringCycle(600));
    t.Block(std::make_unique<TDocTestSensor>(97, "Radar", 0, 5), "[C 1-2]  Radar");
    t.Block(KeptBlock(163, "Mean", {{2, ConfigBin::TagUInt32, ParamVariant(3600)}}));

    TTreeNode* flow = t.Channel("0002", "Flow;rate");
    dynamic_cast<TKanalFunc*>(flow->Data())->Dimension = "l/s";
    t.Block(KeptBlock(33, "External trigger", {}));
    t.Block(KeptBlock(102, "Modbus", {}), "[C 1-2]  Modbus  [V01]");

    t.Channel("0003", "Calc");
    t.Block(MeasuringCycle(600));
    t.Block(KeptBlock(147, "Constant", {}));
    auto v = std::make_unique<TVirtKlemmeFunc>();
    v->KlemmeNr = 5;
    t.Block(std::move(v), "Virtual terminal  [V05]");

    t.Channel("0004", "Virtual");
    t.Block(MeasuringCycle(600));
    t.Block(KeptBlock(145, "Virtual sensor", {{2, ConfigBin::TagUInt16, ParamVariant(5)}}),
            "[V05]  Virtual sensor");
}
