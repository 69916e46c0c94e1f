#include "operations/VoiceMediaPlayer.h"

#include "platform/Platform.h"

#include <QAudioOutput>
#include <QElapsedTimer>
#include <QMediaPlayer>
#include <QUrl>

namespace {

class TQtVoiceMediaPlayer final : public TVoiceMediaPlayer
{
public:
    TQtVoiceMediaPlayer() { player_.setAudioOutput(&output_); }

    bool PlayToEnd(const QString& path) override
    {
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
        player_.stop();
        player_.setSource({});
        return started && player_.error() == QMediaPlayer::NoError;
    }

private:
    QMediaPlayer player_;
    QAudioOutput output_;
};

} // namespace

std::unique_ptr<TVoiceMediaPlayer> CreateQtVoiceMediaPlayer()
{
    return std::make_unique<TQtVoiceMediaPlayer>();
}

std::function<std::unique_ptr<TVoiceMediaPlayer>()> CreateVoiceMediaPlayer = CreateQtVoiceMediaPlayer;
