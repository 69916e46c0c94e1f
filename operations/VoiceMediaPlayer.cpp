#include "operations/VoiceMediaPlayer.h"

#include "platform/Platform.h"

#include <QAudioOutput>
#include <QElapsedTimer>
#include <QLibrary>
#include <QMediaPlayer>
#include <QStringList>
#include <QUrl>

namespace {

class TQtVoiceMediaPlayer final : public TVoiceMediaPlayer
{
public:
    TQtVoiceMediaPlayer() { player_.setAudioOutput(&output_); }

    bool PlayToEnd(const QString& path) override
    {
        error_.clear();
        player_.setSource(QUrl::fromLocalFile(path));
        player_.play();
        // A file the backend never starts (no audio device, bad file) must
        // not hold the window: give up when playing has not begun in time.
        QElapsedTimer waited;
        waited.start();
        bool started = false;
        for (;;) {
            if (player_.error() != QMediaPlayer::NoError)
                break;
            const auto status = player_.mediaStatus();
            if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia)
                break;
            if (player_.playbackState() == QMediaPlayer::PlayingState)
                started = true;
            else if (started || waited.elapsed() > 5000)
                break;
            platform::ProcessMessagesSleep(10);
        }
        const bool played = started && player_.error() == QMediaPlayer::NoError;
        if (!played)
            error_ = player_.errorString();
        player_.stop();
        player_.setSource({});
        return played;
    }

    QString LastError() const override { return error_; }

private:
    QMediaPlayer player_;
    QAudioOutput output_;
    QString error_;
};

// The back end Qt Multimedia loads: the one asked for, else its default
// (GStreamer up to Qt 6.4, FFmpeg from 6.5).
QString MediaBackend()
{
    const QString asked = qEnvironmentVariable("QT_MEDIA_BACKEND").trimmed().toLower();
    if (!asked.isEmpty())
        return asked;
    return QT_VERSION < QT_VERSION_CHECK(6, 5, 0) ? QStringLiteral("gstreamer") : QStringLiteral("ffmpeg");
}

// The GStreamer elements Qt's player and audio output are built from, and
// the parser of WAV files. Without one of them Qt's back end does not
// report an error but fails inside its pipeline set-up.
const char* const NeededGstElements[] = {"decodebin",  "audioconvert", "audioresample", "volume",
                                         "videoconvert", "videoscale", "autoaudiosink", "wavparse",
                                         "queue",      "input-selector", "fakesink"};

QStringList MissingGstElements()
{
    QLibrary gst(QStringLiteral("gstreamer-1.0"), 0);
    if (!gst.load())
        return {QStringLiteral("libgstreamer-1.0")};
    using InitCheck = int (*)(int*, char***, void**);
    using FactoryFind = void* (*)(const char*);
    using Unref = void (*)(void*);
    auto init = reinterpret_cast<InitCheck>(gst.resolve("gst_init_check"));
    auto find = reinterpret_cast<FactoryFind>(gst.resolve("gst_element_factory_find"));
    auto unref = reinterpret_cast<Unref>(gst.resolve("gst_object_unref"));
    if (!init || !find || !unref || !init(nullptr, nullptr, nullptr))
        return {QStringLiteral("gstreamer")};
    QStringList missing;
    for (const char* name : NeededGstElements) {
        if (void* factory = find(name))
            unref(factory);
        else
            missing << QString::fromLatin1(name);
    }
    // The library stays loaded: Qt's back end uses it all the same.
    return missing;
}

} // namespace

QString MissingVoicePlaybackParts()
{
    if (MediaBackend() != QLatin1String("gstreamer"))
        return {};
    return MissingGstElements().join(QStringLiteral(", "));
}

std::unique_ptr<TVoiceMediaPlayer> CreateQtVoiceMediaPlayer()
{
    if (!MissingVoicePlaybackParts().isEmpty())
        return nullptr;
    return std::make_unique<TQtVoiceMediaPlayer>();
}

std::function<std::unique_ptr<TVoiceMediaPlayer>()> CreateVoiceMediaPlayer = CreateQtVoiceMediaPlayer;
