#pragma once
// The IP transmission block of the Korvo loggers: which connection and
// servers a transmission of measured data uses, its cycles (standard and
// while limit levels are active), the channels it sends and the options of
// its data format. It refers to connection and server blocks by name. Its
// page is TFrameSysIPT (blocks/station/ip/FrameSysIPT.h).
#include "blocks/station/ip/IPResolve.h"
#include "config/TableBlock.h"

#include <QByteArray>
#include <QString>
#include <array>

class QComboBox;
class QListWidget;
class TSystemIPSFunc;

// Values of DataFormat.
enum : int32_t {
    IPTFormatZAVBin = 0,
    IPTFormatZAVBinExt = 1,
    IPTFormatCustom = 2,
    IPTFormatZRXP = 3,
    IPTFormatQys = 4,
    IPTFormatZAVML = 5,
    IPTFormatCSV = 6,
    IPTFormatZRXP3 = 7,
    IPTFormatCSVColumn = 8,
    IPTFormatSandre = 9,
};
inline constexpr int IPTFormatCount = 10;

// The name the station description gives a data format; empty for an unknown one.
QByteArray IPTDataFormatCodeName(int32_t format);
// The data format combo's items in the current language.
QStringList IPTDataFormatItems();

struct TIPTCycle
{
    int32_t Seconds;
    const char* Caption;
};
extern const std::array<TIPTCycle, 20> IPTCycleTable;
// The index of v in IPTCycleTable, -1 when absent.
int CycleIndex(int32_t v);
// Fills the combo with the cycle captions and selects v (the default's
// entry when v is absent), never slower than previous (> 0); a v of the
// table takes the selected value, one the table lacks stays. The combo is
// marked shown (MarkShown).
void FillCycleCombo(int32_t& v, QComboBox* combo, int32_t defaultValue, int32_t previous);

// A CSV format row: what the combo shows, and the template stored.
struct TCSVFormat
{
    const char* Caption;
    const char* Template;
};
extern const std::array<TCSVFormat, 11> CSVDateFormats;
extern const std::array<TCSVFormat, 7> CSVTimeFormats;
extern const std::array<TCSVFormat, 4> CSVOptColumns;
// 0 for an empty template, the first table row whose template equals it,
// else the last row (custom-built).
int DateFormatIndex(const QByteArray& tmpl);
int TimeFormatIndex(const QByteArray& tmpl);
int OptColumnIndex(const QByteArray& tmpl);

// One item per channel block of the tree ("0001 / Name"), checked when the
// channel is one of the 4-character numbers of channels.
void FillChannelCheckList(QListWidget* box, const QByteArray& channels);
// One item per channel and value type that has an exchange ID, tagged with
// the type and checked when the selection selects it.
void FillXchIDCheckList(QListWidget* box, const QByteArray& selection);
// Takes such a list back: one record per channel (number, the flags of its
// three value types, CR); a channel whose first entry is its ticked stored
// value joins channels.
void TakeXchIDCheckList(const QListWidget* box, QByteArray& channels, QByteArray& selection);
// Shows a transmission's channels on its two lists: with exchange IDs on,
// the exchange-ID list (a channel list without records becomes records of
// its stored values first), else the records are dropped; the channel list
// always.
void ShowTransmissionChannels(QListWidget* xchBox, QListWidget* chanBox, const QByteArray& channels,
                              QByteArray& selection);
// Takes them back: the exchange-ID list for ZAV-ML with exchange IDs on,
// else the channel list; a list not changed since it was shown keeps the
// stored channels (and records), also those it cannot show.
void TakeTransmissionChannels(const QListWidget* xchBox, const QListWidget* chanBox, int32_t dataFormat,
                              QByteArray& channels, QByteArray& selection);

// The server block of that name among the server nodes that follow the
// first one (searched no further than the first channel); nullptr when none.
TSystemIPSFunc* IPServerBlockNamed(const QByteArray& name);

// The settings proper, apart from the block base, so a clone copies them whole.
struct TSystemIPTFields : TIPListedFields
{
    int32_t ConnectionInstanz1 = 1;
    int32_t ConnectionInstanz2 = 0;
    QByteArray ConnectionName1;
    QByteArray ConnectionName2;
    int32_t ConnectionRetries = 1;
    int32_t ServerInstanz1 = 1;
    int32_t ServerInstanz2 = 0;
    int32_t ServerInstanz3 = 0;
    int32_t ServerInstanz4 = 0;
    QByteArray ServerName1;
    QByteArray ServerName2;
    QByteArray ServerName3;
    QByteArray ServerName4;
    int32_t ServerRetries = 1;
    int32_t ServerMirroring = 0;
    QByteArray SMTPReceiverAdrEmail;
    int32_t DataCycle = 0;
    std::array<int32_t, 5> DataCycleLimitLvl = {7200, 7200, 7200, 7200, 7200};
    int32_t DataCycleOffset = 0;
    int32_t DataCycleRandomOffset = 0;
    QByteArray DataChanToSend;
    QByteArray DataChanToSendZMLxchID;
    int32_t DataFormat = IPTFormatZAVML;
    int32_t DataInfodata = 0;
    int32_t DataUUIDIndexSN = 0;
    int32_t DataStream = 0;
    int32_t DataCompression = 0;
    QByteArray DataCSVFieldSep = ";";
    QByteArray DataCSVDecSep = ".";
    QByteArray DataCSVErrorValue;
    QByteArray DataCSVDateFormat;
    QByteArray DataCSVTimeFormat;
    QByteArray DataCSVOptColumn;
    int32_t DataCSVOptColumnAsLast = 0;
    int32_t DataCSVColHeaderChName = 0;
    int32_t DataCSVColHeader = 0;
    int32_t DataCSVColValueQuotes = 0;
    int32_t DataCSVTimeOwnColumn = 1;
    QByteArray DataCustomString;
    int32_t DataXMLStationStatusInfo = 1;
    uint16_t DataXMLStationEvErrors = 0;
    uint16_t DataXMLStationEvWarnings = 0;
    uint16_t DataXMLStationEvInfos = 0;
    uint16_t DataXMLChanEvErrors = 0;
    uint16_t DataXMLChanEvWarnings = 0;
    uint16_t DataXMLChanEvInfos = 0;
    int32_t DataXMLChanStatistics = 0;
    QByteArray IPTReserve;
};

class TSystemIPTFunc : public TTableBlock<TSystemIPTFunc>, public TSystemIPTFields
{
public:
    TSystemIPTFunc();
    static TParamTable<TSystemIPTFunc> Params();
    static constexpr const char* RawTemplate = "IPTransmission";

    void CloneMore(TSystemIPTFunc& c) const { static_cast<TSystemIPTFields&>(c) = *this; }
    // The name with the type line; the export element of the selected transmission.
    QByteArray XMLPrintParams(const TPrintContext& pc) override;
    // The exchange-ID records of a raw template come with "$" for CR.
    void ReadTemplate() override;
    void ShowMore(TFuncFrame& page);
    void TakeMore(TFuncFrame& page);
    void SetCaption() { SetSelectedNodeCaption(this, Caption()); }

    // Tree caption from the fields: "[1]  Transmission A  [Connection A] [8h]".
    QByteArray Caption() const;
};

extern const TFrameClassInfo FrameSysIPTClass;
