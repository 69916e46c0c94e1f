#pragma once
// Small configuration trees for the check tests: every block is a stand-in
// that keeps the numbered parameters a finished block would store.
#include "config/FuncTree.h"
#include "config/PlaceholderFunc.h"

#include <initializer_list>
#include <memory>
#include <utility>

namespace checktest {

using Param = std::pair<int, ParamVariant>;

inline std::unique_ptr<TPlaceholderFunc> Block(int typNr, std::initializer_list<Param> params = {})
{
    auto b = std::make_unique<TPlaceholderFunc>(typNr, 0);
    for (const Param& p : params) {
        const uint16_t datentyp = p.second.isString() ? 10 : p.second.isArray() ? 13 : 3;
        b->Params.append(TKeptParam{uint16_t(p.first), datentyp, p.second});
    }
    return b;
}

inline ParamVariant IntArray(std::initializer_list<int> values)
{
    QVector<ParamVariant> e;
    for (int v : values)
        e.append(ParamVariant::fromInt32(v));
    return ParamVariant::fromArray(ParamVariant::Type::Int32, e);
}

// Block type numbers used by the tests.
enum : int {
    Station = 1,
    Alarm = 3,
    Channel = 16,
    MomValue = 17,
    Cycle = 32,
    Sensor = 50, // any plain sensor input
    Pulse = 81,
    StatusIn = 83,
    Card = 101,
    IPSensorExternal = 116,
    Store = 128,
    VirtTerminal = 144,
    VirtSensor = 145,
    ManualInput = 146,
    Scaling = 161,
    Mean = 163,
};

struct Tree
{
    TTreeNodes nodes;

    TTreeNode* station(const QByteArray& name = "Station")
    {
        return nodes.AddObject(nullptr, "Station", Block(Station, {{2, "0001"}, {3, name}}));
    }
    TTreeNode* channel(const QByteArray& nr, const QByteArray& name)
    {
        return nodes.AddObject(nullptr, "Channel", Block(Channel, {{2, nr}, {3, name}}));
    }
    TTreeNode* add(TTreeNode* channel, std::unique_ptr<TFuncObj> block)
    {
        const QByteArray caption = block->TypText;
        return nodes.AddChildObject(channel, caption, std::move(block));
    }
    TTreeNode* add(TTreeNode* channel, int typNr, std::initializer_list<Param> params = {})
    {
        return add(channel, Block(typNr, params));
    }
    // A channel that passes every rule: cycle, sensor, store.
    TTreeNode* plainChannel(const QByteArray& nr, const QByteArray& name, int cycle = 60)
    {
        TTreeNode* ch = channel(nr, name);
        add(ch, Cycle, {{2, cycle}});
        add(ch, Sensor);
        add(ch, Store);
        return ch;
    }
};

} // namespace checktest
