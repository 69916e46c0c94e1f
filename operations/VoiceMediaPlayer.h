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
};

// Makes the player of a voice announcer window.
extern std::function<std::unique_ptr<TVoiceMediaPlayer>()> CreateVoiceMediaPlayer;
std::unique_ptr<TVoiceMediaPlayer> CreateQtVoiceMediaPlayer();
