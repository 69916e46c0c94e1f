#pragma once
// The conductivity input of the Brixomat loggers: a conductivity cell on a
// terminal, its cell constant, and a linear temperature compensation to
// 25 °C or 20 °C with the water temperature of a virtual sensor. Its page
// is TFrameSsLF (blocks/measurement/FrameSsLF.h).
#include "config/TableBlock.h"

#include <QList>

extern const TFrameClassInfo FrameSsLFClass;

class TSsLFFunc : public TTableBlock<TSsLFFunc, TSensorFunc>
{
public:
    TSsLFFunc();
    static TParamTable<TSsLFFunc> Params();

    int32_t LFRefTemp = 0; // 0 25 °C, 1 20 °C
    float LFZellkonstante = 0.609f;
    float LFTempKoeff = 2.1f;
    int32_t VirtSsNrTemp = 1; // the list has no "none" line

    void SetInterfaceInfo() override;

    void SetCaption();
    // The two numbers are edits with texts of their own.
    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);
};

QList<QByteArray> SsLFRefTempLines();
// The page's texts of the two numbers.
QByteArray SsLFZellkonstanteText(float value);
QByteArray SsLFTempKoeffText(float value);
// A typed number as stored: read tolerantly (unreadable: the default),
// then held to the range in single precision.
float SsLFZellkonstanteFromText(const QByteArray& text);
float SsLFTempKoeffFromText(const QByteArray& text);
