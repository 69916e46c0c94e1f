#pragma once
// The IP forward output of a Korvo channel: hands the channel's data to one
// IP transmission, chosen by name on the page and written as the
// transmission's instance number, which the name resolution derives from
// the name before writing. Its page is TFrameOutIPforward
// (blocks/station/ip/FrameOutIPforward.h).
#include "config/TableBlock.h"

#include <QByteArray>

class TOutIPforwardFunc : public TTableBlock<TOutIPforwardFunc>
{
public:
    TOutIPforwardFunc();
    static TParamTable<TOutIPforwardFunc> Params();

    int32_t TransmissionInstanzNr = 0; // position among the IP transmissions, from 1; 0 none
    QByteArray TransmissionName;
    int32_t Dataformat = 0; // 0 "ZAV-ML", 1 "ZAV-QYS", 2 "URL-ENCODED"

    void CloneMore(TOutIPforwardFunc& c) const { c.TransmissionName = TransmissionName; }
    // The template carries the transmission's name, not its number.
    void WriteTemplate() override;
    void ReadTemplate() override;
    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);
    void SetCaption();

    // "IP forward  [Transmission A]"
    QByteArray Caption(const QByteArray& transmission) const;

private:
    // The transmission name a template carries: the page's choice while shown.
    QByteArray shownTransmissionName() const;
};

extern const TFrameClassInfo FrameOutIPforwardClass;

// The creator, the name resolution's part and the check rule.
void RegisterOutIPforwardFunc();
