#pragma once
// The gateway input of a Korvo channel: values read from a UNIGATE gateway
// on one of the logger's serial interfaces. The first value is the
// channel's own; up to 120 further values go to virtual terminals. Its page
// is TFrameSsUNIGATE (blocks/station/devices/FrameSsUNIGATE.h).
#include "config/TableBlock.h"

#include <QByteArray>
#include <QList>
#include <array>

inline constexpr int UnigateEntries = 120;

// Takes the text up to the next CR off s, with the CR; the rest when there
// is no CR. The CR is not part of the result.
QByteArray TakeLineCR(QByteArray& s);

// The terminal names of the entries in use, as the caption lists them:
// all up to seven, else the first six, ",...," and the last.
QByteArray UnigateTerminalList(const QList<int32_t>& terminals);

struct TSsUnigateFields
{
    int32_t InterfaceInstanzNr = 1; // 1 COM1, 2 COM2
    int32_t ValueNr1 = 1;
    int32_t ValDataTyp1 = 0; // 0 float (32 bit), 1 word (16 bit)
    // Entry i (1..120) at index i - 1; a terminal of 0 marks an unused entry.
    std::array<int32_t, UnigateEntries> ValueNrX = {2};
    std::array<int32_t, UnigateEntries> VKlemmeNrX = {};
    std::array<int32_t, UnigateEntries> ValDataTypX = {};
};

class TSsUnigateFunc : public TTableBlock<TSsUnigateFunc, TSensorFunc>, public TSsUnigateFields
{
public:
    TSsUnigateFunc();
    static TParamTable<TSsUnigateFunc> Params();

    void CloneMore(TSsUnigateFunc& c) const { static_cast<TSsUnigateFields&>(c) = *this; }
    // The page builds a row per entry; its filling keeps the status text.
    void DispParams() override;
    void TakeMore(TFuncFrame& page);
    void SetCaption();
    // The entries are elements of the template.
    void WriteTemplate() override;
    void ReadTemplate() override;
    // Empties the 120 entries.
    void ClearEntries();

    // Terminals of the entries in use, in index order.
    QList<int32_t> UsedTerminals() const;
    // Tree caption from the fields: "[COM1]  UNIGATE  [V01,V02]".
    QByteArray Caption() const;
};

extern const TFrameClassInfo FrameSsUNIGATEClass;
