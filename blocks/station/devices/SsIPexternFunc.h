#pragma once
// The external IP input of a channel: up to 20 values fetched from an
// external IP device (blocks/station/devices/SysIPExternDevFunc.h), each named by
// the remote station and channel number, each written into a virtual
// terminal of this logger and valid for a given period. Its page is
// TFrameSsIPextern (blocks/station/devices/FrameSsIPextern.h).
#include "config/TableBlock.h"

#include <QByteArray>
#include <array>

inline constexpr int IPexternEntries = 20;
inline constexpr int IPexternStationLen = 10;
inline constexpr int IPexternChannelLen = 4;

// The settings proper, apart from the sensor base, so a clone copies them whole.
struct TSsIPexternFields
{
    int32_t DeviceInstanzNr = 0;
    QByteArray DeviceName;
    int32_t Protocol = 0; // 0 " ---", 1 "ZAV-QYS"
    // Per entry: station (10) and channel (4) number, empty when free.
    std::array<QByteArray, IPexternEntries> ExtMsSsNrX;
    std::array<int32_t, IPexternEntries> VKlemmeNrX{}; // virtual terminal, 0 when free
    std::array<int32_t, IPexternEntries> ValidityX{};  // seconds
    int32_t LagTime = 0;

    void ClearEntries();
    // The entries with a terminal, in index order.
    int UsedEntries() const;
};

class TSsIPexternFunc : public TTableBlock<TSsIPexternFunc, TSensorFunc>, public TSsIPexternFields
{
public:
    TSsIPexternFunc();
    static TParamTable<TSsIPexternFunc> Params();

    void CloneMore(TSsIPexternFunc& c) const { static_cast<TSsIPexternFields&>(c) = *this; }
    // The device by name and the entries as elements of the template.
    void WriteTemplate() override;
    void ReadTemplate() override;
    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);
    void SetCaption();

    // "[Device]  IP Sensor external  [V05,V07]"; the terminal bracket stands
    // also when it is empty where emptyBracket is set.
    QByteArray Caption(const QByteArray& device, bool emptyBracket) const;

private:
    // The device name a template carries: the page's choice while shown.
    QByteArray shownDeviceName() const;
};

extern const TFrameClassInfo FrameSsIPexternClass;
