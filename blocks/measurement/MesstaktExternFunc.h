#pragma once
// The external trigger: an edge on one of the Korvo loggers' digital
// terminals starts the channel's measurement instead of the internal
// measuring cycle. Its page is TFrameMesstaktExtern
// (blocks/measurement/FrameMesstaktExtern.h).
#include "config/FuncObj.h"

#include <QList>

extern const TFrameClassInfo FrameMesstaktExternClass;

class TMesstaktExternFunc : public TSensorFunc
{
public:
    TMesstaktExternFunc();

    int32_t Direction = 0; // 0 and 1 the two single edges, 2 both

    void Clone() override;
    void DispParams() override;
    void ReDispParams() override;
    void WriteParams(TParamSink& out) override;
    void ReadParams(const TReadParam& p) override;
    QByteArray XMLPrintParams() override;
    void WriteTemplate() override;
    void ReadTemplate() override;

    void SetCaption();
};

// The terminals of every Korvo model, as the caption and the printout name
// them whatever the model.
QList<QByteArray> MesstaktExternKlemmeNames();
// The terminals the selected model offers.
QList<QByteArray> MesstaktExternKlemmeLines();
// The edges as stored and printed (symbol-font characters).
QList<QByteArray> MesstaktExternDirectionLines();
