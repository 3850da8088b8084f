#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Timer.h"

namespace vh {

class Audio;
class AudioChannel;
class Clock;
class MusicTracks;
class Random;
class TimerService;

// The game's music: five ambients, each one track or a set drawn at random
// (never the track drawn last), a replaced track faded out in steps of a
// tenth every 500 ms, and after a track ends by itself a silence of three to
// five minutes before its ambient plays again. Tracks are played once, never
// looped.
class AmbientMusic {
  public:
    static constexpr const char* AMBIENT_INTRO = "INTRO";
    static constexpr const char* AMBIENT_GENERIC = "GENERIC";
    static constexpr const char* AMBIENT_BATTLE = "BATTLE";
    static constexpr const char* AMBIENT_W = "AMBIENT_W";
    static constexpr const char* AMBIENT_L = "AMBIENT_L";
    static constexpr int64_t kFadeTickMs = 500;
    static constexpr int64_t kShortestSilenceMs = 180000;
    static constexpr int64_t kSilenceSpreadMs = 119999;

    // What it plays on; the audio and the tracks may be missing (then
    // nothing sounds, and the choices are still made). They must outlive it.
    struct Services {
        Audio* audio = nullptr;
        MusicTracks* tracks = nullptr;
        Random& random;
        const Clock& clock;
        TimerService& timers;
    };

    // `musicOn` is the player's music switch, read at every start.
    AmbientMusic(Services services, std::function<bool()> musicOn);
    ~AmbientMusic();
    AmbientMusic(const AmbientMusic&) = delete;
    AmbientMusic& operator=(const AmbientMusic&) = delete;

    // Switches to the ambient; nothing while music is off or while the
    // ambient's track still plays.
    void playMusic(std::string_view ambient);
    // Ends the track at once, without a fade; tracks already fading go on.
    void stopMusic();
    // The ambient the silence rule starts, without starting it now.
    void setMusicAmbient(std::string_view ambient) { this->ambient = ambient; }
    // While the application is in the background no silence ends.
    void setSuspended(bool suspended) { suspended_ = suspended; }

    // The fade tick and the end of a track.
    void fadeOutTimer();
    void onPlaybackComplete(const AudioChannel& ended);

    std::string ambient;
    // The last track a drawing ambient or the intro chose ("generic3").
    std::string lastPlayedName;
    // The file of the current track, and its channel (null while silent).
    std::string snd;
    std::shared_ptr<AudioChannel> sndChannel;
    // Channels fading out, oldest first.
    std::vector<std::shared_ptr<AudioChannel>> fades;
    // Made by the first replacement of a playing track, never stopped.
    std::unique_ptr<Timer> fadeOuttimer;
    // When the last track ended by itself (ms since start); 0: none yet.
    int64_t lastStopMusicTime = 0;

  private:
    // round(r x k) + 1, halves rounded up.
    int draw(int k);
    std::string chooseTrack(std::string_view ambient);

    Services services_;
    std::function<bool()> musicOn_;
    bool suspended_ = false;
    // Channels outlive the music: their end reaches it only while it lives.
    std::shared_ptr<AmbientMusic*> self_;
};

}  // namespace vh
