#pragma once
// Which blocks count as a channel's sensor. The main window and the
// plausibility check share this rule.

class TFuncObj;

// Sensor type numbers; 101 (I/O card) and 130 (switching output) count only
// in some modes. hasBlock tells whether a block was given; cardTypInOut and
// typInOut are that block's values (an I/O card's, a switching output's).
bool IsSensorFuncTypOf(int typ, bool hasBlock, int mode, int cardTypInOut, int typInOut);

// What the sensor rule reads from a block: its type number, the card type
// (ModulTyp) and in/out use of an I/O card, and the in/out use of a
// switching output.
struct TSensorBlockInfo
{
    int ModulTyp = -1;
    int CardTypInOut = -1;
    int TypInOut = -1;
};
// The blocks sit above this layer and may install their own reader in
// SensorBlockInfoSource; without one the values come from the parameters the
// block encodes.
class TSensorBlockInfoSource
{
public:
    virtual ~TSensorBlockInfoSource() = default;
    virtual TSensorBlockInfo SensorBlockInfo(const TFuncObj* block) = 0;
};
extern TSensorBlockInfoSource* SensorBlockInfoSource;

// The block may be nullptr (then mode is the sub-type of a template module);
// with a block, an I/O card's mode is its card type.
bool IsSensorBlockTyp(int typ, const TFuncObj* block, int mode);
