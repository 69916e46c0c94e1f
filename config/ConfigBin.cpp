/*
 * Writes and reads the configuration file, with every number little-endian. While encoding,
 * WriteParam adds one directory entry per stored value to KonfigListe and the value itself to
 * ParamListe, and AddLinkList fills LinkListe. Entry offsets stay relative until Assemble lays out
 * the header, directory area, link list and parameter list one after another, pads the file with
 * 0xFF to the family's block size and turns the offsets into file pointers. Only the first failure
 * is kept, and any failure makes Assemble return an empty file.
 */
#include "config/ConfigBin.h"

#include "common/MessageDlg.h"
#include "common/ProgramState.h"

#include <QCoreApplication>
#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <cstring>

using namespace ConfigBin;

namespace {

// Low byte first, like every number in the file.
void put16(QByteArray& b, uint16_t v)
{
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}

void put32(QByteArray& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// Overwrites bytes that already exist, so offset+3 must lie inside b; Assemble fills the header
// this way after the body is laid out.
void set32(QByteArray& b, int offset, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[offset + i] = char((v >> (8 * i)) & 0xFF);
}

void set16(QByteArray& b, int offset, uint16_t v)
{
    b[offset] = char(v & 0xFF);
    b[offset + 1] = char(v >> 8);
}

uint16_t get16(const QByteArray& b, qint64 offset)
{
    return uint16_t(uint8_t(b[offset]) | (uint8_t(b[offset + 1]) << 8));
}

uint32_t get32(const QByteArray& b, qint64 offset)
{
    return uint32_t(uint8_t(b[offset])) | (uint32_t(uint8_t(b[offset + 1])) << 8) |
           (uint32_t(uint8_t(b[offset + 2])) << 16) | (uint32_t(uint8_t(b[offset + 3])) << 24);
}

float toFloat(uint32_t bits)
{
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

uint32_t fromFloat(float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    return bits;
}

// Whether count bytes can be read at offset.
bool fits(const QByteArray& b, qint64 offset, qint64 count)
{
    // Written as a subtraction so that offset+count cannot overflow. With 100 bytes, offset 98
    // fits 2 bytes but not 3.
    return offset >= 0 && count >= 0 && offset <= b.size() && count <= b.size() - offset;
}

// An array's elements are stored like the scalar of its kind (TagArrayInt16 = TagInt16 + offset).
constexpr uint16_t ArrayTagOffset = TagArrayInt16 - TagInt16;
static_assert(TagArrayFloat - TagFloat == ArrayTagOffset);

// Appends a number of kind TagInt16 .. TagFloat; throws ParamConversionError.
void putNumber(QByteArray& payload, uint16_t tag, const ParamVariant& v)
{
    switch (tag) {
    case TagInt16:
    case TagUInt16:
        // Both 16-bit kinds keep the low 16 bits of the 32-bit value, so -1 and 65535 both store
        // as FF FF.
        put16(payload, uint16_t(uint32_t(v.toInt32())));
        break;
    case TagInt32:
        put32(payload, uint32_t(v.toInt32()));
        break;
    case TagUInt32:
        // Read through 64 bits so that unsigned values above INT32_MAX, such as 3000000000, keep
        // their bit pattern.
        put32(payload, uint32_t(uint64_t(v.toInt64())));
        break;
    default:
        // From AddParamList only TagFloat reaches this branch; the double is narrowed to single
        // precision.
        put32(payload, fromFloat(float(v.toDouble())));
        break;
    }
}

// Integer kinds TagInt16 .. TagUInt32: stored width, variant type and value.
int intWidth(uint16_t tag)
{
    return tag == TagInt16 || tag == TagUInt16 ? 2 : 4;
}

ParamVariant::Type intType(uint16_t tag)
{
    switch (tag) {
    case TagInt16:
        return ParamVariant::Type::Int16;
    case TagUInt16:
        return ParamVariant::Type::UInt16;
    case TagInt32:
        return ParamVariant::Type::Int32;
    default:
        return ParamVariant::Type::UInt32;
    }
}

// The caller has checked that intWidth(tag) bytes fit at offset.
ParamVariant intValue(uint16_t tag, const QByteArray& b, qint64 offset)
{
    switch (tag) {
    case TagInt16:
        return ParamVariant::fromInt16(int16_t(get16(b, offset)));
    case TagUInt16:
        return ParamVariant::fromUInt16(get16(b, offset));
    case TagInt32:
        return ParamVariant::fromInt32(int32_t(get32(b, offset)));
    default:
        return ParamVariant::fromUInt32(get32(b, offset));
    }
}

const char* const InternalErrorText = "Internal error in ADDPARAMLIST";
const char* const TooLargeText = "The configuration is too large for the configuration file!";

} // namespace

ConfigBinFamily ConfigBinFamily::forDeviceType(uint16_t deviceType, uint16_t subtype)
{
    ConfigBinFamily f;
    f.deviceType = deviceType;
    switch (deviceType) {
    // Types 27 and 28 use plain file offsets as pointers (base 0) and 128-byte blocks.
    case 27:
        f.signature = "VIM01M";
        f.pointerBase = 0;
        f.blockSize = 128;
        f.subtype = subtype;
        break;
    case 28:
        f.signature = "VIL01M";
        f.pointerBase = 0;
        f.blockSize = 128;
        f.subtype = subtype;
        break;
    default:
        // The second Brixomat model is not told apart in the file.
        f.deviceType = 25;
        f.signature = "VIB01M";
        // Every other device type is handled as 25: its pointers are shifted by 0x800000, its file
        // is padded to 1024-byte blocks and its subtype is 0.
        f.pointerBase = Type25PointerBase;
        f.blockSize = 1024;
        f.subtype = 0;
        break;
    }
    return f;
}

ConfigBinFamily ConfigBinFamily::current()
{
    // Type 27 is checked first, so it wins when both flags are set; with neither flag set the
    // family is type 25.
    if (DeviceType27Flag)
        return forDeviceType(27, Subtype0271Flag ? 1 : 0);
    if (DeviceType28Flag)
        return forDeviceType(28, Subtype02801Flag ? 1 : 0);
    return forDeviceType(25, 0);
}

int ConfigBinFamily::directoryArea(int n) const
{
    // Reserves n entries plus at least 100 spare ones, or n/5 spare when that is larger. For
    // example, 50 entries take 150 × 12 = 1800 bytes, while other types take 51 × 12 = 612.
    if (deviceType == 25)
        return EntrySize * (n + std::max(100, n / 5));
    return EntrySize * (n + 1);
}

QByteArray ConfigBinVersionField(const QByteArray& progVersion)
{
    // For "1.2" the text is 11 characters long and gets 9 blanks; a longer version loses its end.
    QByteArray v = " TAVIK0 " + progVersion;
    if (v.size() < 20)
        v.append(QByteArray(20 - v.size(), ' '));
    return v.left(20);
}

int32_t ConfigBinStationTime(qint64 utcMSecsSinceEpoch, int stationUtcLagMinutes)
{
    // 2000-01-01 00:00:00 as milliseconds since 1970.
    constexpr qint64 Epoch2000 = 946684800000LL;
    // Shifts the UTC instant by the station's offset and measures it from 2000-01-01.
    const qint64 ms = utcMSecsSinceEpoch + qint64(stationUtcLagMinutes) * 60000 - Epoch2000;
    qint64 sec = ms / 1000;
    qint64 rem = ms % 1000;
    // Turns the truncating division into floor division, so rem stays in 0..999 before 2000 too:
    // -1500 ms gives sec -1 and rem -500, which become sec -2 and rem 500.
    if (rem < 0) {
        rem += 1000;
        sec -= 1;
    }
    // Half a second rounds to the even second: 2500 ms stays 2, 3500 ms becomes 4, and the -2
    // above stays -2.
    if (rem > 500 || (rem == 500 && (sec & 1)))
        sec += 1;
    if (sec > INT32_MAX)
        return INT32_MAX;
    if (sec < INT32_MIN)
        return INT32_MIN;
    return int32_t(sec);
}

QString ConfigBinTimeText(double seconds)
{
    const QDateTime base(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime t = seconds == ConfigBin::TimeUnset ? base : base.addSecs(qint64(seconds));
    return t.toString("dd.MM.yyyy hh:mm:ss");
}

// ---------------------------------------------------------------------------
// Encoding

void ConfigBinEncoder::Reset()
{
    KonfigListe.clear();
    KonfigListIndex = 1;
    KonfigElement = TPARAM_ELEMENT();
    ADDRINFO = TADDRINFO();
    ParamListe.clear();
    LinkListe.clear();
    ParamListPtr = 0;
    LinkListPtr = 0;
    AktKanalInstanz = 0;
    failure_.clear();
}

void ConfigBinEncoder::recordFailure(const QString& text)
{
    if (failure_.isEmpty())
        failure_ = text;
}

void ConfigBinEncoder::WriteParam(uint16_t ParamNr, uint16_t Datentyp, const ParamVariant& VParam)
{
    // The index runs from 1 to KonfigListeSize, so at most 10000 entries are stored and every
    // later parameter is refused.
    if (KonfigListIndex > KonfigListeSize) {
        recordFailure(QStringLiteral("Too many parameters! The configuration exceeds %1 entries.")
                          .arg(KonfigListeSize));
        return;
    }
    KonfigElement.ParamNr = ParamNr;
    // FuncNr, InstNr and AddrInfoPtr come from KonfigElement as the caller left it; the value
    // pointer is the parameter list's length before this value, which is where its tag will begin.
    KonfigElement.ParamAddrPtr = ParamListPtr;
    if (!AddParamList(Datentyp, VParam))
        return;
    // The entry is added only after its value was stored, so no entry points at a refused value.
    KonfigListe.push_back(KonfigElement);
    ++KonfigListIndex;
}

bool ConfigBinEncoder::AddParamList(uint16_t Datentyp, const ParamVariant& Value)
{
    // Built only for a failure: every stored parameter passes here.
    const auto where = [this] {
        return QStringLiteral("(Function %1 Instanz %2 Parameter %3)")
            .arg(KonfigElement.FuncNr)
            .arg(KonfigElement.InstNr)
            .arg(KonfigElement.ParamNr);
    };
    // The value is built apart from ParamListe, so a failure anywhere below leaves ParamListe and
    // ParamListPtr unchanged.
    QByteArray payload;
    try {
        switch (Datentyp) {
        case TagInt16:
        case TagUInt16:
        case TagInt32:
        case TagUInt32:
        case TagFloat:
            putNumber(payload, Datentyp, Value);
            break;
        case TagString:
        case TagStringNul: {
            const QByteArray s = Value.toString();
            // TagStringNul counts its trailing NUL in the length: "ABC" stores length 4 followed
            // by the bytes A, B, C and 0.
            const qint64 n = s.size() + (Datentyp == TagStringNul ? 1 : 0);
            if (n > 0xFFFF) {
                recordFailure("Parameter value too long for the configuration file!\n" + where());
                return false;
            }
            put16(payload, uint16_t(n));
            payload.append(s);
            if (Datentyp == TagStringNul)
                payload.append('\0');
            break;
        }
        case TagArrayInt16:
        case TagArrayUInt16:
        case TagArrayInt32:
        case TagArrayUInt32:
        case TagArrayFloat: {
            if (!Value.isArray())
                throw ParamConversionError("not an array");
            // highBound serves as the element count, covering elements 1..c. Each element is
            // written as the scalar kind ten below the array tag.
            const int c = Value.highBound();
            if (c > 0xFFFF) {
                recordFailure("Parameter value too long for the configuration file!\n" + where());
                return false;
            }
            put16(payload, uint16_t(c));
            for (int i = 1; i <= c; ++i)
                putNumber(payload, uint16_t(Datentyp - ArrayTagOffset), Value.at(i));
            break;
        }
        default:
            // A block handed a tag that does not exist: refuse this write
            // rather than end the program.
            QCoreApplication::processEvents();
            MessageDlgLang(InternalErrorText, mtError, mbOK, 0);
            recordFailure(InternalErrorText);
            return false;
        }
    } catch (const ParamConversionError&) {
        // A value that the tag cannot hold is reported at once with its function, instance and
        // parameter number, and recorded for Assemble.
        const QString text = QString(InternalErrorText) + "\n" + where();
        MessageDlgLang(text, mtError, mbOK, 0);
        recordFailure(text);
        return false;
    }
    if (qint64(ParamListPtr) + 2 + payload.size() > INT32_MAX / 2) {
        // File pointers are 32-bit; far beyond anything a logger holds.
        recordFailure(TooLargeText);
        return false;
    }
    // The file holds TagString in place of TagStringNul, with the NUL counted in the length.
    const uint16_t storedTag = Datentyp == TagStringNul ? uint16_t(TagString) : Datentyp;
    put16(ParamListe, storedTag);
    ParamListe.append(payload);
    ParamListPtr += 2 + int32_t(payload.size());
    return true;
}

void ConfigBinEncoder::AddLinkList(const TADDRINFO& info)
{
    // Each link entry holds Self's task, function and instance, then Next's, six bytes in all.
    // LinkListPtr grows by the same six, so it keeps track of LinkListe's size.
    const TADDRI* parts[2] = {&info.Self, &info.Next};
    for (const TADDRI* a : parts) {
        LinkListe.append(char(a->TaskID));
        LinkListe.append(char(a->FuncNr));
        LinkListe.append(char(a->InstNr));
    }
    LinkListPtr += LinkSize;
}

QByteArray ConfigBinEncoder::Assemble(const ConfigBinFamily& family, int32_t zeitLastConfig,
                                      int32_t zeitLastParam, const QByteArray& progVersion) const
{
    if (failed()) {
        // The unknown-tag message was shown when it happened; size faults are told now.
        if (!failure_.startsWith(InternalErrorText))
            MessageDlgLang(failure_, mtError, mbOK, 0);
        return QByteArray();
    }
    const int n = entryCount();
    const qint64 A = family.directoryArea(n);
    const qint64 L = LinkListe.size();
    const qint64 P = ParamListe.size();
    const qint64 base = family.pointerBase;
    const qint64 unpadded = HeaderSize + A + L + P;
    const qint64 size = (unpadded + family.blockSize - 1) / family.blockSize * family.blockSize;
    if (size + base > INT32_MAX) {
        MessageDlgLang(TooLargeText, mtError, mbOK, 0);
        return QByteArray();
    }

    // The header starts as 0xFF bytes and only the fields set at the end overwrite them, so bytes
    // 0 and 1 and everything from offset 56 on stay 0xFF.
    QByteArray out(HeaderSize, char(0xFF));
    out.reserve(size);
    for (const TPARAM_ELEMENT& e : KonfigListe) {
        // A negative relative offset means none and becomes pointer 0. Otherwise the pointer is
        // the offset plus header, area and base: for type 25 with 50 entries, link offset 12 gives
        // 256 + 1800 + 12 + 0x800000.
        const int32_t addr = e.AddrInfoPtr < 0 ? 0 : int32_t(HeaderSize + A + e.AddrInfoPtr + base);
        // Values lie behind the whole link list, so L is added as well.
        const int32_t param = e.ParamAddrPtr < 0 ? 0 : int32_t(HeaderSize + A + L + e.ParamAddrPtr + base);
        out.append(char(e.FuncNr));
        out.append(char(e.InstNr));
        put32(out, uint32_t(addr));
        put16(out, e.ParamNr);
        put32(out, uint32_t(param));
    }
    // directoryEnd marks the end of the last written entry, 256 + 12·n, not the end of the
    // reserved area; the rest of the area is padded with 0xFF.
    const qint64 directoryEnd = out.size();
    out.append(QByteArray(HeaderSize + A - out.size(), char(0xFF)));
    const qint64 linkStart = out.size();
    out.append(LinkListe);
    out.append(ParamListe);
    const qint64 parameterEnd = out.size();
    out.append(QByteArray(size - out.size(), char(0xFF)));

    set32(out, 2, uint32_t(zeitLastConfig));
    set32(out, 6, uint32_t(zeitLastParam));
    set32(out, 10, uint32_t(directoryEnd + base));
    set32(out, 14, uint32_t(linkStart + base));
    set32(out, 18, uint32_t(parameterEnd + base));
    set32(out, 22, uint32_t(size));
    set16(out, 26, family.deviceType);
    set16(out, 28, family.subtype);
    out.replace(30, 6, family.signature.leftJustified(6, ' ', true));
    out.replace(36, 20, ConfigBinVersionField(progVersion));
    return out;
}

// ---------------------------------------------------------------------------
// Decoding

bool ConfigBinReadHeader(const QByteArray& file, ConfigBinHeader* h)
{
    // 56 bytes hold every field up to the end of the version text (36 + 20); the values are taken
    // as stored, without checks.
    if (file.size() < 56)
        return false;
    h->ZeitLastConfig = int32_t(get32(file, 2));
    h->ZeitLastParam = int32_t(get32(file, 6));
    h->directoryEnd = int32_t(get32(file, 10));
    h->linkListStart = int32_t(get32(file, 14));
    h->parameterEnd = int32_t(get32(file, 18));
    h->fileSize = get32(file, 22);
    h->deviceType = get16(file, 26);
    h->subtype = get16(file, 28);
    h->signature = file.mid(30, 6);
    h->version = file.mid(36, 20);
    return true;
}

bool ConfigBinReadEntry(const QByteArray& file, qint64 offset, TPARAM_ELEMENT* e)
{
    if (!fits(file, offset, EntrySize))
        return false;
    e->FuncNr = uint8_t(file[offset]);
    e->InstNr = uint8_t(file[offset + 1]);
    e->AddrInfoPtr = int32_t(get32(file, offset + 2));
    e->ParamNr = get16(file, offset + 6);
    e->ParamAddrPtr = int32_t(get32(file, offset + 8));
    return true;
}

bool ConfigBinPointerAccepted(uint16_t deviceType, bool serviceMode, int32_t p)
{
    switch (deviceType) {
    case 27:
        // Types 27 and 28 take pointers from 257 upward. In service mode type 28 also takes
        // pointers up to 0x807FFF, which covers pointers built with the 0x800000 base.
        return p >= 257 && p <= 0x7FFF;
    case 28:
        return p >= 257 && p <= (serviceMode ? 0x807FFF : 0x1FFFF);
    default:
        return p >= int32_t(Type25PointerBase);
    }
}

qint64 ConfigBinPointerOffset(uint16_t deviceType, bool serviceMode, int32_t p)
{
    switch (deviceType) {
    case 27:
        return p;
    case 28:
        // Lets service staff read files that were built with the Brixomat base.
        return serviceMode ? (p & 0x7FFFFF) : p;
    default:
        // For example, 0x800100 becomes offset 256; for type 28 in service mode the same pointer
        // loses bit 23 and also gives 256.
        return qint64(p) - Type25PointerBase;
    }
}

ConfigBinValueStatus ConfigBinDecodeValue(const QByteArray& file, qint64 offset, ConfigBinValue* value)
{
    *value = ConfigBinValue();
    // *value is cleared first, so every early return leaves it empty.
    if (!fits(file, offset, 2))
        return ConfigBinValueStatus::OutOfFile;
    const uint16_t tag = get16(file, offset);
    value->tag = tag; // also told when the payload does not fit
    const qint64 p = offset + 2;
    // The result is built in v and copied out only on success, so a failure leaves just the tag.
    ConfigBinValue v;
    v.tag = tag;
    switch (tag) {
    case TagInt16:
    case TagUInt16:
    case TagInt32:
    case TagUInt32:
        if (!fits(file, p, intWidth(tag)))
            return ConfigBinValueStatus::OutOfFile;
        v.scalar = intValue(tag, file, p);
        break;
    case TagFloat:
        if (!fits(file, p, 4))
            return ConfigBinValueStatus::OutOfFile;
        v.scalar = ParamVariant::fromDouble(double(toFloat(get32(file, p))));
        break;
    case TagString: {
        if (!fits(file, p, 2))
            return ConfigBinValueStatus::OutOfFile;
        // file.mid takes all n bytes, so a NUL written through TagStringNul comes back as the last
        // character.
        const uint16_t n = get16(file, p);
        if (!fits(file, p + 2, n))
            return ConfigBinValueStatus::OutOfFile;
        v.scalar = ParamVariant::fromString(file.mid(p + 2, n));
        break;
    }
    case TagArrayInt16:
    case TagArrayUInt16:
    case TagArrayInt32:
    case TagArrayUInt32:
    case TagArrayFloat: {
        if (!fits(file, p, 2))
            return ConfigBinValueStatus::OutOfFile;
        const int c = get16(file, p);
        // Elements use the scalar kind ten below the array tag. count × width is computed in 64
        // bits, so even 65535 four-byte elements cannot overflow the check.
        const uint16_t elementTag = tag - ArrayTagOffset;
        const bool floats = tag == TagArrayFloat;
        const int width = floats ? 4 : intWidth(elementTag);
        if (!fits(file, p + 2, qint64(c) * width))
            return ConfigBinValueStatus::OutOfFile;
        const ParamVariant::Type et = floats ? ParamVariant::Type::Single : intType(elementTag);
        QVector<ParamVariant> all;
        all.reserve(c);
        int cut = -1;
        for (int i = 0; i < c; ++i) {
            const qint64 q = p + 2 + qint64(i) * width;
            if (!floats) {
                all.append(intValue(elementTag, file, q));
                continue;
            }
            const float f = toFloat(get32(file, q));
            // Only float arrays are cut: the first element equal to -999999 ends array there,
            // while wholeArray keeps every element. For example, [1.5, 2, -999999, 7] gives array
            // [1.5, 2] and four elements in wholeArray.
            if (cut < 0 && f == ArrayEndMark)
                cut = i;
            all.append(ParamVariant::fromSingle(f));
        }
        v.isArray = true;
        v.wholeArray = ParamVariant::fromArray(et, all);
        v.array = cut < 0 ? v.wholeArray : ParamVariant::fromArray(et, all.mid(0, cut));
        break;
    }
    default:
        return ConfigBinValueStatus::UnknownTag;
    }
    *value = v;
    return ConfigBinValueStatus::Ok;
}
