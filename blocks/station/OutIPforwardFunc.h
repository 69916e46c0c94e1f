#pragma once
// The IP forward output of a Korvo channel: hands the channel's data to one
// IP transmission, chosen by name on the page and written as the
// transmission's instance number, which the name resolution derives from
// the name before writing. Its page is TFrameOutIPforward
// (blocks/station/FrameOutIPforward.h).
#include "config/FuncObj.h"

#include <QByteArray>

class TOutIPforwardFunc : public TFuncObj
{
public:
    TOutIPforwardFunc();

    int32_t TransmissionInstanzNr = 0; // position among the IP transmissions, from 1; 0 none
    QByteArray TransmissionName;
    int32_t Dataformat = 0; // 0 "ZAV-ML", 1 "ZAV-QYS", 2 "URL-ENCODED"

    void Clone() override;
    void DispParams() override;
    void ReDispParams() override;
    void WriteParams(TParamSink& out) override;
    void ReadParams(const TReadParam& p) override;
    QByteArray XMLPrintParams() override;
    void WriteTemplate() override;
    void ReadTemplate() override;

    // "IP forward  [Transmission A]"
    QByteArray Caption(const QByteArray& transmission) const;

private:
    // The transmission name a template carries: the page's choice while shown.
    QByteArray shownTransmissionName() const;
};

extern const TFrameClassInfo FrameOutIPforwardClass;

// The creator, the name resolution's part and the check rule.
void RegisterOutIPforwardFunc();
