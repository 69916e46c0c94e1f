#pragma once
// The external trigger: an edge on one of the Korvo loggers' digital
// terminals starts the channel's measurement instead of the internal
// measuring cycle. Its page is TFrameMesstaktExtern
// (blocks/measurement/FrameMesstaktExtern.h).
#include "config/TableBlock.h"

#include <QList>

extern const TFrameClassInfo FrameMesstaktExternClass;

class TMesstaktExternFunc : public TTableBlock<TMesstaktExternFunc, TSensorFunc>
{
public:
    TMesstaktExternFunc();
    static TParamTable<TMesstaktExternFunc> Params();
    static constexpr bool HasTemplate = true;

    int32_t Direction = 0; // 0 and 1 the two single edges, 2 both

    // The channel measures on the trigger: no regular interval for the storing block.
    void PassPrintContext(TPrintContext& pc) const override;
    void SetCaption();
};

// The terminals of every Korvo model, as the caption and the printout name
// them whatever the model.
QList<QByteArray> MesstaktExternKlemmeNames();
// The terminals the selected model offers.
QList<QByteArray> MesstaktExternKlemmeLines();
// The edges as stored and printed (symbol-font characters).
QList<QByteArray> MesstaktExternDirectionLines();
