#pragma once
// The voice announcer's announcements and the voice image the logger speaks
// them from. The image carries the converted audio of every prompt used; the
// writer takes it from the companion files (.ROC, .ALW, .MP3) that lie
// beside the WAV prompts and converts nothing itself.
#include <QByteArray>
#include <QByteArrayList>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// One element line "[" + element name + "] " + value with its type code.
struct TVoiceElement
{
    QByteArray Line;
    int Type = 0;
    bool operator==(const TVoiceElement&) const = default;
};

struct TVoiceAnnouncement
{
    QByteArray Name;
    QList<TVoiceElement> Elements;
};
using TVoiceAnnouncements = QList<TVoiceAnnouncement>;

enum class TVoiceVariant { Rockwell = 0, ALaw = 1, MP3 = 2 };

// The click that stands in for missing fixed prompts and empty slots.
inline constexpr char VoiceClickPrompt[] = "(069)click.wav";
// One converted prompt must be smaller than this (the audio buffer).
inline constexpr qint64 VoiceBufferSize = 2097152;
inline constexpr char VoiceImageFileName[] = "BRIXVOICE.BIN";

// The element name of a type code in the current language; "x" without one.
QByteArray VoiceElementName(int type);
// "[" + element name + "] " + value.
TVoiceElement VoiceElement(int type, const QByteArray& value);
// The text behind the first "] ", trimmed.
QByteArray VoiceElementValue(const QByteArray& line);
// The line with its value replaced, its part up to the first "] " kept.
QByteArray VoiceElementWithValue(const QByteArray& line, const QByteArray& value);

// The slot texts of a coded element's value: each "/" starts a slot that
// runs to the next "/", trimmed; the text before the first "/" is no slot.
QByteArrayList SplitCodedPrompts(const QByteArray& value);
// The terminal number of a coded value: its trimmed characters 2 to 4 (default 1).
int CodedTerminalNumber(const QByteArray& value);

// "(ddd)" at the start; its number, else -1.
int VoicePromptNumber(const QByteArray& name);
// Only a bare file name may be joined to the prompt folder.
bool IsBarePromptName(const QByteArray& name);
// The sorted names of the *.WAV files of the folder (case ignored).
QStringList VoicePromptNames(const QString& folder);
// The prompt file of a bare name in the folder (case ignored); empty when
// there is none or the name is not bare.
QString VoicePromptFile(const QString& folder, const QByteArray& name);

// The magic, companion and copy extensions of a variant.
QByteArray VoiceMagic(TVoiceVariant variant);
QString VoiceConvertedExt(TVoiceVariant variant); // "ROC", "ALW", "MP3"
QString VoiceCopyExt(TVoiceVariant variant);      // "OVR", "OVA", "OVM"

// Builds the image: wave entries for the prompts asked for, announcement
// records, then the tables and header around them.
class TVoiceImageWriter
{
public:
    TVoiceImageWriter(QString promptFolder, TVoiceVariant variant);

    std::function<void(const QByteArray& name)> OnPromptRequested;

    // The prompt's wave-table index; -1 when its converted file is missing,
    // empty or too big, or the table is full (Error() says which).
    int AddWaveEntry(const QByteArray& name);
    void AddAnnouncementRecord(const QByteArray& data, const QByteArray& name);
    // Header, tables and records as one image.
    QByteArray Assemble() const;

    QString Error() const { return error_; }
    bool Overflow() const { return overflow_; }

private:
    QString promptFolder_;
    TVoiceVariant variant_;
    QList<quint32> announcementOffsets_;
    QByteArray announcementRecords_;
    QList<quint32> waveOffsets_;
    QByteArray waveRecords_;
    QList<QPair<QByteArray, int>> requested_; // name, first index
    QString error_;
    bool overflow_ = false;
};

// Writes the image of the announcements to `path` (through a temporary
// file). The error text is empty on success; on any error nothing is
// written. `ipFamily` selects the 1 MB limit; a too big image stays written.
// Prompt names are those of the prompt folder's list; `requested` is told
// each prompt asked for.
QString WriteVoiceImage(const TVoiceAnnouncements& announcements, const QStringList& prompts,
                        const QString& promptFolder, TVoiceVariant variant, bool ipFamily,
                        const QString& path, const std::function<void(const QByteArray&)>& requested = {});

// Reads an image into announcements (emptied first): 0, 1 or 2 by the
// variant, -1 when it is unreadable (the announcements read so far remain).
// Terminal numbers are limited to maxVirtKl.
int ReadVoiceImage(const QByteArray& image, TVoiceAnnouncements& announcements, int maxVirtKl);
int ReadVoiceImageFile(const QString& path, TVoiceAnnouncements& announcements, int maxVirtKl);
