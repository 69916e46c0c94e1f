#pragma once
// BRIXCNF.BIN: the byte layout of a configuration file, the encoding state
// that blocks fill through WriteParam while a file is built, the assembly of
// the finished file, and the bounds-checked decoding of a file read from
// outside (loggers, imports, dropped files).
#include "config/ParamVariant.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <cstdint>
#include <functional>
#include <vector>

// Directory entry, 12 bytes on disk.
struct TPARAM_ELEMENT
{
    uint8_t FuncNr = 0;
    uint8_t InstNr = 0;
    int32_t AddrInfoPtr = 0;
    uint16_t ParamNr = 0;
    int32_t ParamAddrPtr = 0;
};

// One half of a link entry, 3 bytes on disk.
struct TADDRI
{
    uint8_t TaskID = 0;
    uint8_t FuncNr = 0;
    uint8_t InstNr = 0;
};

// Link entry, 6 bytes on disk.
struct TADDRINFO
{
    TADDRI Self;
    TADDRI Next;
};

namespace ConfigBin {
constexpr int HeaderSize = 256;
constexpr int EntrySize = 12;
constexpr int LinkSize = 6;
constexpr int KonfigListeSize = 10000;
constexpr int32_t TimeUnset = -9999999;
constexpr uint32_t Type25PointerBase = 0x800000;
constexpr float ArrayEndMark = -999999.0f;

// Value tags (Datentyp).
enum : uint16_t {
    TagInt16 = 2,
    TagUInt16 = 3,
    TagInt32 = 4,
    TagUInt32 = 5,
    TagFloat = 6,
    TagString = 10,
    TagArrayInt16 = 12,
    TagArrayUInt16 = 13,
    TagArrayInt32 = 14,
    TagArrayUInt32 = 15,
    TagArrayFloat = 16,
    TagStringNul = 20,
};
} // namespace ConfigBin

// Layout variant of one logger family.
struct ConfigBinFamily
{
    uint16_t deviceType = 25;
    uint16_t subtype = 0;
    QByteArray signature;
    uint32_t pointerBase = 0;
    int blockSize = 1024;

    static ConfigBinFamily forDeviceType(uint16_t deviceType, uint16_t subtype = 0);
    // The family the program has selected (DeviceType27Flag, DeviceType28Flag, subtypes).
    static ConfigBinFamily current();

    // Bytes reserved for a directory of n entries (always at least one free entry).
    int directoryArea(int n) const;
};

// The 20-character version field: " TAVIK0 " + version, blank-padded, cut to 20.
QByteArray ConfigBinVersionField(const QByteArray& progVersion);

// Station time in whole seconds since 2000-01-01 for a UTC instant and the
// station's UTC offset in minutes; halves round to the even second.
int32_t ConfigBinStationTime(qint64 utcMSecsSinceEpoch, int stationUtcLagMinutes);
// A header time as the pages show it, "dd.MM.yyyy hh:mm:ss"; an unset time
// shows as 2000-01-01.
QString ConfigBinTimeText(double seconds);

// The encoding state while a file is built. Offsets in KonfigListe stay relative
// to LinkListe/ParamListe (-1 for none) until Assemble turns them into file pointers.
class ConfigBinEncoder
{
public:
    std::vector<TPARAM_ELEMENT> KonfigListe; // entries 1..KonfigListIndex-1 (stored 0-based)
    int32_t KonfigListIndex = 1;
    TPARAM_ELEMENT KonfigElement;
    TADDRINFO ADDRINFO;
    QByteArray ParamListe;
    QByteArray LinkListe;
    int32_t ParamListPtr = 0;
    int32_t LinkListPtr = 0;
    int32_t AktKanalInstanz = 0;

    // Clears everything written so far, including a recorded failure.
    void Reset();

    // Appends one parameter of the function described by KonfigElement. A failure
    // (unknown tag, a value the tag cannot hold, a full directory) is recorded and
    // makes Assemble refuse the configuration.
    void WriteParam(uint16_t ParamNr, uint16_t Datentyp, const ParamVariant& VParam);
    // Appends one typed value; false (nothing appended) when the tag is unknown or
    // the value does not fit the tag.
    bool AddParamList(uint16_t Datentyp, const ParamVariant& Value);
    void AddLinkList(const TADDRINFO& info);

    int entryCount() const { return KonfigListIndex - 1; }
    bool failed() const { return !failure_.isEmpty(); }
    // The message shown to the user for the first failure; empty when none.
    const QString& failureText() const { return failure_; }

    // Builds the whole file for the family. Empty result (and the failure text
    // shown) when the encoding recorded a failure.
    QByteArray Assemble(const ConfigBinFamily& family, int32_t zeitLastConfig, int32_t zeitLastParam,
                        const QByteArray& progVersion) const;

private:
    void recordFailure(const QString& text);
    QString failure_;
};

// Header of a file read from outside.
struct ConfigBinHeader
{
    int32_t ZeitLastConfig = ConfigBin::TimeUnset;
    int32_t ZeitLastParam = ConfigBin::TimeUnset;
    int32_t directoryEnd = 0;
    int32_t linkListStart = 0;
    int32_t parameterEnd = 0;
    uint32_t fileSize = 0;
    uint16_t deviceType = 0;
    uint16_t subtype = 0;
    QByteArray signature;
    QByteArray version;
};

// false when the file is shorter than the header.
bool ConfigBinReadHeader(const QByteArray& file, ConfigBinHeader* header);

// Directory entry at offset; false when fewer than 12 bytes remain there.
bool ConfigBinReadEntry(const QByteArray& file, qint64 offset, TPARAM_ELEMENT* entry);

// Pointer rules of a family: whether a value pointer is accepted, and where it points.
bool ConfigBinPointerAccepted(uint16_t deviceType, bool serviceMode, int32_t pointer);
qint64 ConfigBinPointerOffset(uint16_t deviceType, bool serviceMode, int32_t pointer);

// One value decoded from a file.
struct ConfigBinValue
{
    uint16_t tag = 0;
    bool isArray = false;
    ParamVariant scalar;     // tags 2..6 and 10
    ParamVariant array;      // tags 12..16, float arrays cut at the end mark
    ParamVariant wholeArray; // tags 12..16, every stored element
};

enum class ConfigBinValueStatus { Ok, UnknownTag, OutOfFile };

// Decodes the typed value at offset. Every length and count is checked against
// the buffer; a value that does not fit gives OutOfFile and leaves *value empty
// but for its tag (when the tag itself could be read).
ConfigBinValueStatus ConfigBinDecodeValue(const QByteArray& file, qint64 offset, ConfigBinValue* value);
