#pragma once
// A voice prompt folder made by the test: the numbered prompts (000) to
// (009), the click (069), a few named prompts, two prompts with one number
// and one prompt without converted companions. Each companion (.ROC, .ALW,
// .MP3) holds chosen bytes: a variant letter, the prompt's name and a 0x10.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

// The prompts whose companions exist.
inline QStringList VoiceFixturePrompts()
{
    QStringList names;
    for (int i = 0; i <= 9; ++i)
        names << QStringLiteral("(00%1)0%1.WAV").arg(i);
    names << QStringLiteral("(005)05b.wav") << QStringLiteral("(069)click.wav")
          << QStringLiteral("(087)hello.wav") << QStringLiteral("(088)bye.wav")
          << QStringLiteral("(091)alarm.wav") << QStringLiteral("(100)low.wav")
          << QStringLiteral("(101)high.wav");
    return names;
}
// The one prompt without companions.
inline constexpr char VoiceFixtureOrphan[] = "(102)orphan.wav";

// The converted bytes of a prompt in a variant ('R', 'A' or 'M').
inline QByteArray VoiceFixtureAudio(char variant, const QString& prompt)
{
    return QByteArray(1, variant) + prompt.toLatin1() + "\x10";
}

inline bool WriteVoiceFixtureFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Fills folder (created when missing); false when a file could not be written.
inline bool MakeVoicePromptFolder(const QString& folder)
{
    if (!QDir().mkpath(folder))
        return false;
    const QDir dir(folder);
    for (const QString& p : VoiceFixturePrompts()) {
        const QString base = p.left(p.lastIndexOf(u'.') + 1);
        if (!WriteVoiceFixtureFile(dir.filePath(p), "RIFF" + p.toLatin1()) ||
            !WriteVoiceFixtureFile(dir.filePath(base + "ROC"), VoiceFixtureAudio('R', p)) ||
            !WriteVoiceFixtureFile(dir.filePath(base + "ALW"), VoiceFixtureAudio('A', p)) ||
            !WriteVoiceFixtureFile(dir.filePath(base + "MP3"), VoiceFixtureAudio('M', p)))
            return false;
    }
    return WriteVoiceFixtureFile(dir.filePath(QLatin1String(VoiceFixtureOrphan)), "RIFF");
}
