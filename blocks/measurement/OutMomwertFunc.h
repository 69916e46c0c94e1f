#pragma once
// The instantaneous-value output of a channel: the value the logger shows
// and reports as the channel's instantaneous value, optionally scaled for
// the display only (y = a * x + b with a unit of its own). On the Korvo
// loggers it also sets up the observer's manual input: whether the observer
// may enter a value for this channel, whether the entry is calculated back
// through the channel's scaling, whether the value is hidden before the
// entry, and which other channels are entered at the same time. Its page
// is TFrameMomwert (blocks/measurement/FrameMomwert.h).
#include "config/TableBlock.h"

#include <QList>
#include <utility>

class TTreeNodes;

extern const TFrameClassInfo FrameMomwertClass;

class TOutMomwertFunc : public TTableBlock<TOutMomwertFunc>
{
public:
    TOutMomwertFunc();
    static TParamTable<TOutMomwertFunc> Params();

    int32_t ScaleDisplay = 0;
    float FaktorA = 1.0f;
    float OffsetB = 0.0f;
    QByteArray Dimension; // at most 10 characters
    int32_t Handwert = 1;
    int32_t HandwertCalc = 0;
    int32_t HandMomNichtAnzeigen = 0;
    QByteArray ChanToObserve; // 4-character channel numbers, no separator

    void CloneMore(TOutMomwertFunc& c) const;
    // The display block learns the observer flags first (Korvo).
    void ReDispParams() override;
    // Rows of the first level, the block line only with a scale.
    QByteArray XMLPrintParams(const TPrintContext& pc) override;
    void WriteTemplate() override;
    void ReadTemplate() override;
    // The scale as typed and the observed channels.
    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);

    // The observed channels, cut into pieces of four characters.
    QList<QByteArray> ObservedChannels() const;
    // The channels of every other instantaneous-value block of the tree, in
    // tree order, each with whether this block observes it.
    QList<std::pair<QByteArray, bool>> ObservableChannels(const TTreeNodes& tree) const;
    // Raises the display block's observer flags that are still 0 to this
    // block's own (Korvo).
    void FeedSysDispHandwertFlags() const;
};
