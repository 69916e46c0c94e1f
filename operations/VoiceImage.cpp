/*
 * Builds and parses the logger's voice image, a little-endian binary file made of a per-variant
 * magic, a header, an announcement table with its records, and a wave table with its prompt audio
 * records. WriteVoiceImage drives a TVoiceImageWriter. It first gives the numbered fixed prompts
 * their table slots, then encodes each announcement's element lines as a type byte plus operands,
 * which refer to prompts by wave-table index. Assemble then lays everything out. ReadVoiceImage
 * walks the same layout through bounds-checked reads and rebuilds "[name] value" element lines, so
 * the two sides must keep the same operand encoding per type.
 */
#include "operations/VoiceImage.h"

#include "common/FileUtils.h"
#include "common/LangText.h"
#include "common/NumUtils.h"
#include "common/StrUtils.h"
#include "common/Win1252.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Announcement and wave names take exactly this many bytes, zero-padded or cut.
constexpr int NameSize = 252;
// A record's length field plus its name: a record's data starts 256 bytes after the record.
constexpr int RecordHead = 4 + NameSize;
// Indexes are stored in one byte and start at 1, so 255 slots are the most a byte can address.
constexpr int MaxWaveEntries = 255;
const char OverflowText[] = "Overflow! Too many voice sequences configured (max. 256)!";

// Least significant byte first: 0x01020304 is appended as 04 03 02 01.
void AppendU32(QByteArray& out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

QByteArray Name252(const QByteArray& name)
{
    return PadRightCut(name, NameSize, '\0');
}

bool IsBlankOrZero(char c)
{
    return c == ' ' || c == '\0';
}

// Strips blanks and zero bytes from both ends, undoing the padding of Name252.
QByteArray TrimBlanksAndZeros(QByteArray s)
{
    while (!s.isEmpty() && IsBlankOrZero(s.back()))
        s.chop(1);
    qsizetype i = 0;
    while (i < s.size() && IsBlankOrZero(s[i]))
        ++i;
    return s.mid(i);
}

// 300 becomes 255 and -3 becomes 0, so a value always fits its one operand byte.
int ClampByte(int v)
{
    return std::clamp(v, 0, 255);
}

// "V05" -> 5: the characters behind the first one.
int TerminalNumber(const QByteArray& value)
{
    return StrToIntBlanksDef(value.mid(1), 1);
}

// The numbers prompts (010) to (059) are needed only when an element speaks a number.
bool IsNumberPrompt(const QByteArray& name)
{
    const int n = VoicePromptNumber(name);
    return n >= 10 && n <= 59;
}

// True when any element speaks a number: types 18, 21 and 22 always do, while type 2 and type 23
// do only when they name a prompt (010) to (059).
bool NeedsNumberPrompts(const TVoiceAnnouncements& announcements)
{
    bool needed = false;
    for (const TVoiceAnnouncement& a : announcements)
        for (const TVoiceElement& e : a.Elements) {
            if (e.Type == 18 || e.Type == 21 || e.Type == 22)
                needed = true;
            else if (e.Type == 2 && IsNumberPrompt(VoiceElementValue(e.Line)))
                needed = true;
            else if (e.Type == 23 && !needed)
                for (const QByteArray& slot : SplitCodedPrompts(VoiceElementValue(e.Line)))
                    if (IsNumberPrompt(slot))
                        needed = true;
        }
    return needed;
}

// Bounds-checked reads of an image; the first read past the end marks it bad.
class TImageReader
{
public:
    // Keeps a reference only, so the image must outlive the reader.
    explicit TImageReader(const QByteArray& image) : image_(image) {}

    std::optional<quint32> ReadU32At(qint64 offset) const
    {
        // Offsets come from 32-bit file fields but are checked in 64 bits, so offset + 4 cannot
        // wrap past the size test.
        if (offset < 0 || offset + 4 > image_.size())
            return std::nullopt;
        quint32 v = 0;
        for (int i = 0; i < 4; ++i)
            v |= quint32(quint8(image_[offset + i])) << (8 * i);
        return v;
    }
    std::optional<quint8> ByteAt(qint64 offset) const
    {
        if (offset < 0 || offset >= image_.size())
            return std::nullopt;
        return quint8(image_[offset]);
    }
    std::optional<QByteArray> BytesAt(qint64 offset, qint64 n) const
    {
        if (offset < 0 || n < 0 || offset + n > image_.size())
            return std::nullopt;
        return image_.mid(offset, n);
    }

private:
    const QByteArray& image_;
};

} // namespace

// Maps an element type to its bracketed label text; type 21 joins two texts, and any type not
// listed gets "x".
QByteArray VoiceElementName(int type)
{
    int id = 0;
    switch (type) {
    case 0:
        id = 6310;
        break;
    case 1:
        id = 6311;
        break;
    case 2:
        id = 6313;
        break;
    case 4:
        id = 6314;
        break;
    case 5:
        id = 6316;
        break;
    case 16:
        id = 6317;
        break;
    case 17:
        id = 6318;
        break;
    case 18:
        id = 6319;
        break;
    case 19:
        id = 6320;
        break;
    case 20:
        id = 5791;
        break;
    case 21:
        return ToAnsi(LangText(5791) + u' ' + LangText(144));
    case 22:
        id = 6170;
        break;
    case 23:
        id = 6321;
        break;
    default:
        return "x";
    }
    return ToAnsi(LangText(id));
}

TVoiceElement VoiceElement(int type, const QByteArray& value)
{
    // Type 2 with value "(005).wav" gives the line "[label] (005).wav" and keeps the type beside
    // the line.
    return {"[" + VoiceElementName(type) + "] " + value, type};
}

QByteArray VoiceElementValue(const QByteArray& line)
{
    // "[label]  V05 " gives "V05"; a line without "] " has no value.
    const qsizetype at = line.indexOf("] ");
    return at < 0 ? QByteArray() : TrimBytes(line.mid(at + 2));
}

QByteArray VoiceElementWithValue(const QByteArray& line, const QByteArray& value)
{
    // Keeps everything up to and including "] " and puts the new value behind it; a line without
    // "] " gets the value appended whole.
    const qsizetype at = line.indexOf("] ");
    return (at < 0 ? line : line.left(at + 2)) + value;
}

// Only text after the first '/' counts: "V05 /a/ /b" gives "a", "" and "b"; a value without '/'
// gives no slots.
QByteArrayList SplitCodedPrompts(const QByteArray& value)
{
    QByteArrayList slotTexts;
    qsizetype at = value.indexOf('/');
    while (at >= 0) {
        const qsizetype next = value.indexOf('/', at + 1);
        slotTexts << TrimBytes(value.mid(at + 1, next < 0 ? -1 : next - at - 1));
        at = next;
    }
    return slotTexts;
}

int CodedTerminalNumber(const QByteArray& value)
{
    // "V12 /a/b" reads characters 1 to 3, "12", giving 12; 1 is the fallback passed for no number.
    return StrToIntBlanksDef(TrimBytes(value.mid(1, 3)), 1);
}

// "(012)x.wav" gives 12; a name without "(", three digits and ")" at its start gives -1.
int VoicePromptNumber(const QByteArray& name)
{
    if (name.size() < 5 || name[0] != '(' || name[4] != ')')
        return -1;
    int n = 0;
    for (int i = 1; i <= 3; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return -1;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

bool IsBarePromptName(const QByteArray& name)
{
    // Rejects names with path separators or "..", so a prompt name always stays inside the prompt
    // folder.
    return !name.isEmpty() && !name.contains('/') && !name.contains('\\') && !name.contains("..");
}

QStringList VoicePromptNames(const QString& folder)
{
    QStringList names;
    const QDir dir(folder);
    // Hidden files are listed too; names are sorted case-insensitively so the numbered "(nnn)"
    // prompts come out in number order.
    for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden))
        if (f.endsWith(QStringLiteral(".wav"), Qt::CaseInsensitive))
            names << f.trimmed();
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

QString VoicePromptFile(const QString& folder, const QByteArray& name)
{
    if (!IsBarePromptName(name))
        return {};
    return FindFileNoCase(folder, FromAnsi(name));
}

// ReadVoiceImage matches these four bytes to tell the variant, so each variant's magic must stay
// distinct.
QByteArray VoiceMagic(TVoiceVariant variant)
{
    switch (variant) {
    case TVoiceVariant::ALaw:
        return "OVA1";
    case TVoiceVariant::MP3:
        return "OVM1";
    default:
        return "OVR1";
    }
}

QString VoiceConvertedExt(TVoiceVariant variant)
{
    switch (variant) {
    case TVoiceVariant::ALaw:
        return QStringLiteral("ALW");
    case TVoiceVariant::MP3:
        return QStringLiteral("MP3");
    default:
        return QStringLiteral("ROC");
    }
}

QString VoiceCopyExt(TVoiceVariant variant)
{
    switch (variant) {
    case TVoiceVariant::ALaw:
        return QStringLiteral("OVA");
    case TVoiceVariant::MP3:
        return QStringLiteral("OVM");
    default:
        return QStringLiteral("OVR");
    }
}

// ---- writer -------------------------------------------------------------------

TVoiceImageWriter::TVoiceImageWriter(QString promptFolder, TVoiceVariant variant)
    : promptFolder_(std::move(promptFolder)), variant_(variant)
{
}

// Returns the 1-based wave-table index for a prompt, or -1 after setting the error text; overflow
// also sets the flag that stops the whole write.
int TVoiceImageWriter::AddWaveEntry(const QByteArray& name)
{
    // The callback hears every request, including repeats and requests that then fail.
    if (OnPromptRequested)
        OnPromptRequested(name);
    // Index bytes would wrap beyond this: the table is full.
    if (waveOffsets_.size() >= MaxWaveEntries) {
        overflow_ = true;
        error_ = QString::fromLatin1(OverflowText);
        return -1;
    }
    // A repeat still takes a new slot pointing at the first record, so the fixed prompts keep slot
    // = number + 1; the earlier index is returned.
    for (const auto& [known, index] : std::as_const(requested_))
        if (known == name) {
            waveOffsets_ << waveOffsets_[index - 1];
            return index;
        }

    const QString ext = VoiceConvertedExt(variant_);
    const QString notFound =
        QStringLiteral("File not found: ") + FromAnsi(name) + QStringLiteral(" -> .") + ext;
    // The converted file is looked up by swapping the extension, e.g. "(005).wav" becomes
    // "(005).ROC" for Rockwell, matched case-insensitively.
    const QString file = VoicePromptFile(promptFolder_, ToAnsi(ReplaceFileExt(FromAnsi(name), ext)));
    if (file.isEmpty()) {
        error_ = notFound;
        return -1;
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        error_ = notFound;
        return -1;
    }
    // Files of VoiceBufferSize bytes or more are refused with their own text rather than cut
    // short.
    if (f.size() >= VoiceBufferSize) {
        error_ = LangText(7701) + u' ' + FromAnsi(name) + QStringLiteral(" -> .") + ext;
        return -1;
    }
    const QByteArray audio = f.read(VoiceBufferSize);
    if (audio.isEmpty()) {
        error_ = notFound;
        return -1;
    }
    QByteArray stored;
    if (variant_ == TVoiceVariant::MP3) {
        stored = audio;
    } else {
        // The logger reads 0x10 as an escape: a plain one goes twice.
        stored.reserve(audio.size() + audio.count('\x10'));
        for (char c : audio) {
            stored.append(c);
            if (c == '\x10')
                stored.append(c);
        }
    }
    // The 4 skips the spare table slot Assemble writes in front of the wave records.
    waveOffsets_ << quint32(4 + waveRecords_.size());
    AppendU32(waveRecords_, quint32(stored.size()));
    waveRecords_ += Name252(name);
    waveRecords_ += stored;
    // Indexes start at 1: the first prompt added gets index 1 and table slot 1.
    const int index = int(waveOffsets_.size());
    requested_.append({name, index});
    return index;
}

// Offsets are kept relative to the first announcement record; Assemble adds the header size.
void TVoiceImageWriter::AddAnnouncementRecord(const QByteArray& data, const QByteArray& name)
{
    announcementOffsets_ << quint32(announcementRecords_.size());
    AppendU32(announcementRecords_, quint32(data.size()));
    announcementRecords_ += Name252(name);
    announcementRecords_ += data;
}

// With 2 announcements, 3 wave slots and 520 bytes of announcement records: records at 28, wave
// table at 548, waveBase 564, spare slot at 564 and the first wave record at 568, its stored
// offset 4 plus 564.
QByteArray TVoiceImageWriter::Assemble() const
{
    const quint32 n = quint32(announcementOffsets_.size());
    const quint32 m = quint32(waveOffsets_.size());
    const quint32 recordsAt = 16 + 4 + 4 * n;
    const quint32 waveTableAt = recordsAt + quint32(announcementRecords_.size());
    // The wave offsets count from the table's first slot (hence their 4).
    const quint32 waveBase = waveTableAt + 4 + 4 * m;

    QByteArray image;
    image += VoiceMagic(variant_);
    AppendU32(image, 0); // total length, set below
    AppendU32(image, 16);
    AppendU32(image, waveTableAt);
    AppendU32(image, n);
    for (quint32 o : announcementOffsets_)
        AppendU32(image, o + recordsAt);
    image += announcementRecords_;
    // Counts the spare slot too; the reader subtracts it again.
    AppendU32(image, m + 1);
    for (quint32 o : waveOffsets_)
        AppendU32(image, o + waveBase);
    AppendU32(image, 0); // spare slot: offset 0 is the magic, never a record
    image += waveRecords_;
    // The total length is known only after assembly, so bytes 4 to 7 are patched last.
    const quint32 total = quint32(image.size());
    for (int i = 0; i < 4; ++i)
        image[4 + i] = char((total >> (8 * i)) & 0xFF);
    return image;
}

// Returns an empty string on success, otherwise the message to show; prompts is the folder's
// sorted list of prompt names.
QString WriteVoiceImage(const TVoiceAnnouncements& announcements, const QStringList& prompts,
                        const QString& promptFolder, TVoiceVariant variant, bool ipFamily,
                        const QString& path, const std::function<void(const QByteArray&)>& requested)
{
    TVoiceImageWriter w(promptFolder, variant);
    w.OnPromptRequested = requested;
    const bool numbersNeeded = NeedsNumberPrompts(announcements);

    // The fixed prompts keep the table places the logger counts on.
    qsizetype first = -1;
    // The fixed prompts start at the first name beginning "(000)".
    for (qsizetype i = 0; i < prompts.size() && first < 0; ++i)
        if (prompts[i].startsWith(QStringLiteral("(000)")))
            first = i;
    if (first < 0)
        return LangText(7700) + QStringLiteral(" (000)");
    if (first == prompts.size() - 1)
        return LangText(7700) + QStringLiteral(" (001) - (091)");
    // i is the next number expected; gaps up to it are filled with the click prompt, so (000) then
    // (003) give slots 1 = (000), 2 and 3 = click, 4 = (003).
    int i = 0;
    for (qsizetype p = first; p < prompts.size(); ++p) {
        const QByteArray name = ToAnsi(prompts[p]);
        const int number = VoicePromptNumber(name);
        // The list is sorted, so the first name without a number ends the numbered prompts.
        if (number < 0)
            break;
        // A second file with the same number, or any number above 91, is skipped.
        if (number < i || number > 91)
            continue;
        for (; i < number; ++i)
            if (w.AddWaveEntry(VoiceClickPrompt) < 0)
                return w.Error();
        // When nothing speaks numbers, (010) to (059) keep their slots but point at the click
        // record, so their audio is left out.
        const bool click = !numbersNeeded && number >= 10 && number <= 59;
        if (w.AddWaveEntry(click ? QByteArray(VoiceClickPrompt) : name) < 0)
            return w.Error();
        ++i;
    }

    // A failed prompt ends only its announcement; the error is returned after the loop, before
    // anything is written.
    QString error;
    for (const TVoiceAnnouncement& a : announcements) {
        QByteArray data;
        for (const TVoiceElement& e : a.Elements) {
            const QByteArray value = VoiceElementValue(e.Line);
            data += char(ClampByte(e.Type));
            bool failed = false;
            switch (e.Type) {
            case 1:
                // "2.5" becomes 25; the reader turns 25 back into 2.5.
                data += char(ClampByte(int(std::nearbyint(StrToFloatTolDef(value, 0.1) * 10))));
                break;
            case 2: {
                const int index = w.AddWaveEntry(value);
                failed = index < 0;
                // A failed lookup still writes a 0 byte so the record keeps its shape.
                data += char(std::max(index, 0));
                break;
            }
            case 3:
                data += '\0';
                break;
            case 4:
                data += char(ClampByte(StrToIntBlanksDef(value, 1)));
                break;
            case 16:
            case 17:
            case 18:
                // At most 4 characters, left-padded with '0': "12" becomes "0012".
                data += PadLeftCut(value.left(4), 4, '0');
                break;
            case 19:
            case 20:
            case 21:
            case 22:
                data += char(ClampByte(TerminalNumber(value)));
                break;
            case 23: {
                // Layout: terminal byte, slot count, then one index byte per slot; "V05 /a//b"
                // gives 5, 3 and the indexes of a, the click prompt and b.
                data += char(ClampByte(CodedTerminalNumber(value)));
                QByteArrayList slotTexts = SplitCodedPrompts(value);
                // Trailing empty slots are dropped from the count; empty slots in between become
                // the click prompt.
                while (!slotTexts.isEmpty() && slotTexts.last().isEmpty())
                    slotTexts.removeLast();
                QByteArray indexes;
                for (const QByteArray& slot : std::as_const(slotTexts)) {
                    const int index = w.AddWaveEntry(slot.isEmpty() ? QByteArray(VoiceClickPrompt) : slot);
                    if (index < 0) {
                        error = w.Error();
                        break;
                    }
                    indexes += char(index);
                }
                data += char(slotTexts.size());
                data += indexes;
                break;
            }
            default:
                break;
            }
            // A full table ends the write at once, whatever else follows.
            if (w.Overflow())
                return w.Error();
            if (failed) {
                error = w.Error();
                break;
            }
        }
        // The record is added even for an announcement cut short by a failed prompt.
        w.AddAnnouncementRecord(data, a.Name);
    }
    if (!error.isEmpty())
        return error;

    const QByteArray image = w.Assemble();
    // The file is on disk before the size checks, so both too-big messages come after it has been
    // written.
    if (!WriteFileWhole(path, image))
        return QStringLiteral("File could not be saved: ") + path;
    if (ipFamily && image.size() > 1048576)
        return QStringLiteral("Voice file is too big ( > 1 MB )!");
    if (image.size() > 2097152)
        return QStringLiteral("Voice file is too big ( > 2 MB )!");
    return {};
}

// ---- reader -------------------------------------------------------------------

int ReadVoiceImage(const QByteArray& image, TVoiceAnnouncements& announcements, int maxVirtKl)
{
    announcements.clear();
    // Anything no larger than one record head is refused outright.
    if (image.size() <= 256)
        return -1;
    const QByteArray magic = image.left(4);
    int result = -1;
    for (TVoiceVariant v : {TVoiceVariant::Rockwell, TVoiceVariant::ALaw, TVoiceVariant::MP3})
        if (magic == VoiceMagic(v))
            result = int(v);
    if (result < 0)
        return -1;

    const TImageReader r(image);
    // Offset 8 holds the announcement table and offset 12 the wave table; both are read before
    // their counts.
    const auto t = r.ReadU32At(8);
    const auto w = r.ReadU32At(12);
    const auto n = t ? r.ReadU32At(*t) : std::nullopt;
    const auto slotTexts = w ? r.ReadU32At(*w) : std::nullopt;
    if (!n || !slotTexts)
        return -1;
    // The wave table's count includes the spare slot, so 4 means slots 1 to 3 hold prompts.
    const quint32 waveEntries = *slotTexts > 0 ? *slotTexts - 1 : 0;
    // The prompt name of a wave-table index; none for an index outside the table.
    auto promptName = [&](quint8 k) -> std::optional<QByteArray> {
        if (k < 1 || k > waveEntries)
            return std::nullopt;
        const auto at = r.ReadU32At(qint64(*w) + 4 * k);
        const auto name = at ? r.BytesAt(qint64(*at) + 4, NameSize) : std::nullopt;
        if (!name)
            return std::nullopt;
        return TrimBlanksAndZeros(*name);
    };
    // Byte 5 gives "V05"; values above maxVirtKl are capped, so 200 with a maximum of 64 gives
    // "V64".
    auto terminal = [&](quint8 b) { return "V" + IntToStrMinDigits(std::min<int>(b, maxVirtKl), 2); };

    for (quint32 k = 1; k <= *n; ++k) {
        const auto at = r.ReadU32At(qint64(*t) + 4 * qint64(k));
        const auto name = at ? r.BytesAt(qint64(*at) + 4, NameSize) : std::nullopt;
        if (!name)
            return -1;
        announcements.append({TrimBlanksAndZeros(*name), {}});
        TVoiceAnnouncement& a = announcements.last();
        // Element bytes start after the 4-byte length and the 252-byte name.
        qint64 pos = qint64(*at) + RecordHead;
        // Elements run until a type 0 byte, which is kept as the last element; running off the end
        // fails the whole read.
        for (;;) {
            const auto type = r.ByteAt(pos++);
            if (!type)
                return -1;
            QByteArray value;
            auto byte = [&]() -> std::optional<quint8> { return r.ByteAt(pos++); };
            switch (*type) {
            case 1: {
                const auto b = byte();
                if (!b)
                    return -1;
                value = FloatToStrDec(5, *b * 0.1);
                break;
            }
            case 2: {
                const auto b = byte();
                const auto prompt = b ? promptName(*b) : std::nullopt;
                if (!prompt)
                    return -1;
                value = *prompt;
                break;
            }
            case 3: {
                const auto b = byte();
                if (!b)
                    return -1;
                // Type 3 keeps its operand byte as a one-character value, matching the single byte
                // the writer puts there.
                value = QByteArray(1, char(*b));
                break;
            }
            case 4: {
                const auto b = byte();
                if (!b)
                    return -1;
                value = QByteArray::number(*b);
                break;
            }
            case 16:
            case 17:
            case 18: {
                const auto id = r.BytesAt(pos, 4);
                if (!id)
                    return -1;
                pos += 4;
                // The four bytes come back as written, e.g. "0012".
                value = PadLeftCut(*id, 4, '0');
                break;
            }
            case 19:
            case 20:
            case 21:
            case 22: {
                const auto b = byte();
                if (!b)
                    return -1;
                value = terminal(*b);
                break;
            }
            case 23: {
                const auto b = byte();
                const auto count = byte();
                if (!b || !count)
                    return -1;
                value = terminal(*b) + " ";
                // Each slot needs a valid wave index; one bad index fails the whole read.
                for (int s = 0; s < *count; ++s) {
                    const auto index = byte();
                    const auto prompt = index ? promptName(*index) : std::nullopt;
                    if (!prompt)
                        return -1;
                    // The writer drops empty slots at the end: a click in the
                    // last slot keeps its name, so the slot count survives.
                    const bool emptySlot = *prompt == VoiceClickPrompt && s + 1 < *count;
                    value += "/" + (emptySlot ? QByteArray() : *prompt);
                }
                break;
            }
            default:
                break;
            }
            // Unknown types carry no operand and get the "x" label.
            a.Elements.append(VoiceElement(*type, value));
            if (*type == 0)
                break;
        }
    }
    // A second announcement stored as the alarm word alone is alarm 1; one
    // that already ends in a number keeps it.
    // An empty name is none of these and stays empty, as it was written.
    if (announcements.size() >= 2 && !announcements[1].Name.isEmpty()) {
        // "Alarm" becomes "Alarm 1", while "Alarm 3" and "Alarm 12" stay as they are.
        QByteArray& name = announcements[1].Name;
        qsizetype digits = name.size();
        while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9')
            --digits;
        const bool numbered = digits < name.size() && digits > 0 && name[digits - 1] == ' ';
        if (!numbered && !(name.size() >= 2 && name[name.size() - 2] == ' '))
            name += " 1";
    }
    return result;
}

// A file that cannot be read leaves no announcements and gives -1, like a bad image.
int ReadVoiceImageFile(const QString& path, TVoiceAnnouncements& announcements, int maxVirtKl)
{
    QByteArray image;
    if (!ReadFileWhole(path, image)) {
        announcements.clear();
        return -1;
    }
    return ReadVoiceImage(image, announcements, maxVirtKl);
}
