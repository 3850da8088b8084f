#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/Pollable.h"

namespace vh {

// One playing sound. Volume is 0 to 1, pan -1 (left) to 1 (right).
class AudioChannel {
  public:
    virtual ~AudioChannel() = default;
    virtual void setVolume(double volume) = 0;
    virtual double volume() const = 0;
    virtual void setPan(double pan) = 0;
    virtual double pan() const = 0;
    // Stops at once; a stopped channel reports no completion.
    virtual void stop() = 0;
    // True from the start of play (also while a track is still being
    // decoded) until it ends or is stopped.
    virtual bool playing() const = 0;
    // Called from Audio::poll() when the sound ended by itself, or could not
    // be played at all, so whoever waits for the end is never left waiting.
    virtual void setOnComplete(std::function<void()> onComplete) = 0;
};

// Sound effects and music tracks. Effects are decoded once by name and each
// play is a new instance on a channel of its own that nobody keeps; tracks
// get a channel the caller controls. Nothing here blocks the frame: a track
// is decoded off the loop and starts on a later poll().
class Audio : public Pollable {
  public:
    // Decodes an effect (WAV, Ogg or MP3 bytes) and keeps it under the name;
    // false when the bytes do not decode.
    virtual bool loadEffect(const std::string& name, std::string_view bytes) = 0;
    // Plays the named effect once at full volume; false when the name is
    // unknown or no channel is free.
    virtual bool playEffect(const std::string& name) = 0;
    // Plays a track once from the start: the bytes of a packaged or
    // downloaded file. Never null.
    virtual std::shared_ptr<AudioChannel> playTrack(std::string bytes, double volume = 1.0,
                                                    double pan = 0.0) = 0;
};

}  // namespace vh
