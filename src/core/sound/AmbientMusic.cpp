/*
 * Keeps one current track and a list of fading ones. Starting another ambient moves the current
 * channel to the fade list, and one repeating timer then both lowers the fading channels and
 * checks whether the silence after a finished track has lasted long enough to play the ambient
 * again. The ambient, the current channel and the last stop time link the tick, the end callback
 * and the callers.
 */
#include "core/sound/AmbientMusic.h"

#include <cmath>

#include "core/sound/MusicTracks.h"
#include "platform/audio/Audio.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Random.h"

namespace vh {

namespace {

constexpr double kFadeStep = 0.1;
// Ten steps of a tenth do not add up to exactly one in floating point; the
// ninth step from full volume must still reach the floor.
constexpr double kFadeFloor = 0.1 + 1e-9;

}  // namespace

AmbientMusic::AmbientMusic(Services services, std::function<bool()> musicOn)
    : services_(services),
      musicOn_(std::move(musicOn)),
      self_(std::make_shared<AmbientMusic*>(this)) {}

AmbientMusic::~AmbientMusic() = default;

// Rounding gives k + 1 outcomes for a random number from 0 to 1, the two end values half as likely
// as the others. With k = 4, 0.9 gives floor(3.6 + 0.5) + 1 = 5, the default case that picks
// "generic4".
int AmbientMusic::draw(int k) {
    return static_cast<int>(std::floor(services_.random.next() * k + 0.5)) + 1;
}

std::string AmbientMusic::chooseTrack(std::string_view which) {
    if (which == AMBIENT_INTRO) {
        lastPlayedName = "intro";
        return "intro.mp3";
    }
    if (which == AMBIENT_W) return "result_w.mp3";
    if (which == AMBIENT_L) return "result_l.mp3";
    if (which == AMBIENT_GENERIC) {
        std::string name;
        do {
            switch (draw(4)) {
                case 1:
                    name = "generic1";
                    break;
                case 2:
                    name = "generic2";
                    break;
                case 3:
                    name = "generic3";
                    break;
                case 4:
                    name = lastPlayedName == "intro" ? "generic2" : "intro";
                    break;
                default:
                    name = "generic4";
                    break;
            }
        } while (name == lastPlayedName);
        lastPlayedName = name;
        return name + ".mp3";
    }
    if (which == AMBIENT_BATTLE) {
        std::string name;
        do {
            // A draw of 3 returns 1 to 4, so four battle tracks take part.
            name = "battle" + std::to_string(draw(3));
        } while (name == lastPlayedName);
        lastPlayedName = name;
        return name + ".mp3";
    }
    return {};
}

void AmbientMusic::playMusic(std::string_view which) {
    if (!musicOn_()) return;
    if (which == ambient && sndChannel) return;
    const bool known = which == AMBIENT_INTRO || which == AMBIENT_GENERIC ||
                       which == AMBIENT_BATTLE || which == AMBIENT_W || which == AMBIENT_L;
    if (!known) return;
    if (sndChannel) {
        if (!fadeOuttimer) {
            fadeOuttimer = std::make_unique<Timer>(services_.timers, kFadeTickMs);
            fadeOuttimer->onTick([this] { fadeOutTimer(); });
            fadeOuttimer->start();
        }
        // The channel keeps its end callback, which onPlaybackComplete ignores because the channel
        // is no longer the current one.
        fades.push_back(std::move(sndChannel));
        sndChannel.reset();
    }
    ambient = which;
    snd = chooseTrack(which);
    if (!services_.audio) return;
    std::string bytes = services_.tracks ? services_.tracks->fetchMusic(snd) : std::string();
    sndChannel = services_.audio->playTrack(std::move(bytes), 1.0, 0.0);
    std::weak_ptr<AmbientMusic*> self = self_;
    // A strong reference here would let the channel's own callback keep the channel alive.
    std::weak_ptr<AudioChannel> channel = sndChannel;
    sndChannel->setOnComplete([self, channel] {
        auto music = self.lock();
        auto ended = channel.lock();
        if (music && ended) (*music)->onPlaybackComplete(*ended);
    });
}

void AmbientMusic::stopMusic() {
    if (!sndChannel) return;
    // Cleared first, so a stop by hand is not taken for the track's own end.
    sndChannel->setOnComplete({});
    sndChannel->stop();
    sndChannel.reset();
}

void AmbientMusic::fadeOutTimer() {
    for (auto it = fades.begin(); it != fades.end(); ++it) {
        const double lowered = (*it)->volume() - kFadeStep;
        if (lowered <= kFadeFloor) {
            (*it)->stop();
            // Erasing invalidates the iterator, so the loop ends here and later channels wait for
            // the next tick.
            fades.erase(it);
            break;
        }
        (*it)->setVolume(lowered);
    }
    if (!musicOn_() || sndChannel || lastStopMusicTime <= 0 || suspended_) return;
    // Drawn anew on every tick: after 181000 ms of silence only a random number below about 0.008
    // restarts the music, and the chance grows with the wait.
    const int64_t threshold =
        kShortestSilenceMs +
        static_cast<int64_t>(std::floor(services_.random.next() * kSilenceSpreadMs + 0.5));
    if (services_.clock.nowMs() - lastStopMusicTime > threshold) playMusic(ambient);
}

void AmbientMusic::onPlaybackComplete(const AudioChannel& ended) {
    if (sndChannel.get() != &ended) return;
    sndChannel->setOnComplete({});
    lastStopMusicTime = services_.clock.nowMs();
    sndChannel.reset();
}

}  // namespace vh
