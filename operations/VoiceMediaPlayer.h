#pragma once
// Plays voice prompts (WAV files) on the PC. Tests put a recording player
// in place of the one on Qt Multimedia.
#include <QString>
#include <functional>
#include <memory>

class TVoiceMediaPlayer
{
public:
    virtual ~TVoiceMediaPlayer() = default;
    // Plays the file to its end, letting window messages through meanwhile;
    // false when it could not be played.
    virtual bool PlayToEnd(const QString& path) = 0;
    // What went wrong in the last PlayToEnd, as the audio back end says it; may be empty.
    virtual QString LastError() const { return {}; }
};

// Makes the player of a voice announcer window; nullptr when this PC cannot
// play prompts at all. The window asks for it on its first Play only.
extern std::function<std::unique_ptr<TVoiceMediaPlayer>()> CreateVoiceMediaPlayer;
std::unique_ptr<TVoiceMediaPlayer> CreateQtVoiceMediaPlayer();

// Why Qt Multimedia cannot make a player here (its GStreamer back end
// without the plugins it builds its pipeline from: the names of the missing
// elements); empty when nothing is known to be missing.
QString MissingVoicePlaybackParts();
