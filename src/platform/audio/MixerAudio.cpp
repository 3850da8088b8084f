#include "platform/audio/MixerAudio.h"
#include "platform/audio/SoundBytes.h"
#include "platform/runtime/Guarded.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>

namespace vh {
namespace {

constexpr int kChannels = 32;
// Channels 0 to kTrackChannels - 1 are kept for tracks; effects take the
// others, so a burst of effects cannot cut a track.
constexpr int kTrackChannels = 8;

// Written only by the mixer's audio thread (one bump per channel end), read
// by the loop.
std::array<std::atomic<uint32_t>, kChannels> gFinished{};

// Whether the mixer is open; a track kept by its caller past the end of the
// audio must not touch the closed mixer.
bool gMixerOpen = false;

void onChannelFinished(int channel) {
    if (channel >= 0 && channel < kChannels) gFinished[channel].fetch_add(1);
}

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card, SDL's ALSA driver fails to open a device and ALSA's
// library prints eight lines of its own ("ALSA lib pcm.c:...: Unknown PCM
// default") on stderr, where a player reads them as a fault; the mixer then
// stays silent, as it should. Their handler is turned off in the libasound
// SDL has already brought in (Debian's SDL links it; others load it when
// the audio starts), so nothing new is loaded or linked, and with no ALSA
// nothing happens. A working device prints nothing either way.
void quietAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (alsa == nullptr) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (auto set = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(ignoreAlsaError);
    dlclose(alsa);
}

}  // namespace

// Shared by the mixer and every decoder thread, which keeps its own
// reference, so a thread that outlives the audio touches nothing freed.
struct MixerAudio::DecoderGate {
    // One decode at a time, on whichever thread: the decoders and SDL's
    // converters are not documented as safe to run side by side. Closing the
    // mixer takes it too, so no decode runs while the mixer shuts down.
    std::mutex mutex;
    // False once the mixer closed; later decodes do nothing.
    bool open = true;
};

namespace {

// Decodes with the gate held by the caller.
std::shared_ptr<Mix_Chunk> decode(std::string_view bytes) {
    // Downloaded tracks come through here too: only the two formats the
    // client ships, and nothing larger than one of its tracks.
    if (!soundBytesAcceptable(bytes)) return nullptr;
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (source == nullptr) return nullptr;
    // The source is closed here: the mixer leaks it on some decode failures
    // when asked to close it itself.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(source, 0);
    SDL_RWclose(source);
    if (chunk == nullptr) return nullptr;
    return std::shared_ptr<Mix_Chunk>(chunk, Mix_FreeChunk);
}

// Clamps into range; a value that is not a number (a corrupt setting, a
// fade over no time) counts as `fallback`, since clamp lets NaN through and
// its conversion to an integer is undefined.
double bounded(double value, double low, double high, double fallback) {
    return std::isnan(value) ? fallback : std::clamp(value, low, high);
}
double boundedVolume(double volume) {
    return bounded(volume, 0.0, 1.0, 0.0);
}
double boundedPan(double pan) {
    return bounded(pan, -1.0, 1.0, 0.0);
}

int mixerVolume(double volume) {
    return static_cast<int>(boundedVolume(volume) * MIX_MAX_VOLUME + 0.5);
}

void applyPan(int channel, double pan) {
    pan = boundedPan(pan);
    const auto left = static_cast<Uint8>(255 * std::min(1.0, 1.0 - pan));
    const auto right = static_cast<Uint8>(255 * std::min(1.0, 1.0 + pan));
    Mix_SetPanning(channel, left, right);
}

// The result of decoding a track off the loop.
struct Decoding {
    std::mutex mutex;
    bool done = false;
    std::shared_ptr<Mix_Chunk> chunk;
};

}  // namespace

class MixerAudio::Track final : public AudioChannel {
  public:
    enum class State { Decoding, Playing, Ended, Stopped };

    Track(double volume, double pan) : volume_(volume), pan_(pan) {}
    ~Track() override {
        if (state_ == State::Playing && gMixerOpen) Mix_HaltChannel(channel_);
    }

    void setVolume(double volume) override {
        volume_ = boundedVolume(volume);
        if (state_ == State::Playing && gMixerOpen) Mix_Volume(channel_, mixerVolume(volume_));
    }
    double volume() const override { return volume_; }
    void setPan(double pan) override {
        pan_ = boundedPan(pan);
        if (state_ == State::Playing && gMixerOpen) applyPan(channel_, pan_);
    }
    double pan() const override { return pan_; }
    void stop() override {
        if (state_ == State::Playing && gMixerOpen) Mix_HaltChannel(channel_);
        if (state_ == State::Decoding || state_ == State::Playing) state_ = State::Stopped;
        decoding_.reset();
    }
    bool playing() const override { return state_ == State::Decoding || state_ == State::Playing; }
    void setOnComplete(std::function<void()> onComplete) override {
        onComplete_ = std::move(onComplete);
    }

    // Advances the track; true when it just ended by itself.
    bool advance(bool deviceOpen, const std::vector<int>& busy) {
        if (state_ == State::Decoding) {
            std::shared_ptr<Mix_Chunk> chunk;
            if (decoding_) {
                std::lock_guard lock(decoding_->mutex);
                if (!decoding_->done) return false;
                chunk = decoding_->chunk;
            }
            decoding_.reset();
            return start(deviceOpen, std::move(chunk), busy);
        }
        if (state_ == State::Playing && gFinished[channel_].load() != startedAt_) {
            state_ = State::Ended;
            chunk_.reset();
            return true;
        }
        return false;
    }

    bool start(bool deviceOpen, std::shared_ptr<Mix_Chunk> chunk, const std::vector<int>& busy) {
        int channel = -1;
        for (int c = 0; c < kTrackChannels && deviceOpen && chunk; ++c) {
            if (std::find(busy.begin(), busy.end(), c) == busy.end() && !Mix_Playing(c)) {
                channel = c;
                break;
            }
        }
        if (channel < 0) {
            // Undecodable, no device or no free channel: the track ends now
            // so the music logic moves on.
            state_ = State::Ended;
            return true;
        }
        chunk_ = std::move(chunk);
        channel_ = channel;
        startedAt_ = gFinished[channel].load();
        Mix_Volume(channel, mixerVolume(volume_));
        applyPan(channel, pan_);
        if (Mix_PlayChannel(channel, chunk_.get(), 0) < 0) {
            state_ = State::Ended;
            chunk_.reset();
            return true;
        }
        state_ = State::Playing;
        return false;
    }

    int channel() const { return state_ == State::Playing ? channel_ : -1; }
    std::function<void()> onComplete() const { return onComplete_; }

    std::shared_ptr<Decoding> decoding_;

  private:
    State state_ = State::Decoding;
    double volume_;
    double pan_;
    int channel_ = -1;
    uint32_t startedAt_ = 0;
    std::shared_ptr<Mix_Chunk> chunk_;
    std::function<void()> onComplete_;
};

MixerAudio::MixerAudio() : gate_(std::make_shared<DecoderGate>()) {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
        ownsSdlAudio_ = true;
    }
    quietAlsa();
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 2048) != 0) return;
    open_ = true;
    gMixerOpen = true;
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(kTrackChannels);
    Mix_ChannelFinished(onChannelFinished);
}

MixerAudio::~MixerAudio() {
    if (open_) {
        Mix_ChannelFinished(nullptr);
        Mix_HaltChannel(-1);
        effects_.clear();
        tracks_.clear();
        // Waits for a decode in progress (only at shutdown); the ones still
        // queued then find the gate closed.
        std::lock_guard serial(gate_->mutex);
        gate_->open = false;
        Mix_CloseAudio();
        gMixerOpen = false;
    }
    Mix_Quit();
    if (ownsSdlAudio_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // When this started SDL and nothing else uses it, end it fully so its
        // per-thread data goes too.
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    }
}

bool MixerAudio::loadEffect(const std::string& name, std::string_view bytes) {
    if (!open_) return false;
    std::shared_ptr<Mix_Chunk> chunk;
    {
        std::lock_guard serial(gate_->mutex);
        chunk = decode(bytes);
    }
    if (!chunk) return false;
    effects_[name] = chunk;
    return true;
}

bool MixerAudio::playEffect(const std::string& name) {
    auto it = effects_.find(name);
    if (!open_ || it == effects_.end()) return false;
    const int channel = Mix_PlayChannel(-1, it->second.get(), 0);
    if (channel < 0) return false;
    Mix_Volume(channel, MIX_MAX_VOLUME);
    Mix_SetPanning(channel, 255, 255);
    return true;
}

std::shared_ptr<AudioChannel> MixerAudio::playTrack(std::string bytes, double volume, double pan) {
    auto track = std::make_shared<Track>(boundedVolume(volume), boundedPan(pan));
    tracks_.push_back(track);
    if (!open_) return track;
    auto decoding = std::make_shared<Decoding>();
    track->decoding_ = decoding;
    try {
        std::thread([gate = gate_, decoding, bytes = std::move(bytes)]() mutable {
            {
                std::lock_guard serial(gate->mutex);
                std::shared_ptr<Mix_Chunk> chunk;
                if (gate->open) chunk = decode(bytes);
                {
                    std::lock_guard lock(decoding->mutex);
                    decoding->chunk = std::move(chunk);
                    decoding->done = true;
                }
                // Let go inside the gate: when the track was dropped meanwhile
                // this frees the chunk, which must not overlap the close.
                decoding.reset();
            }
            // SDL keeps per-thread data (its error text) that it frees only
            // for its own threads.
            SDL_TLSCleanup();
        }).detach();
    } catch (const std::exception&) {
        std::lock_guard lock(decoding->mutex);
        decoding->done = true;
    }
    return track;
}

void MixerAudio::poll() {
    std::vector<std::shared_ptr<Track>> live;
    std::vector<std::weak_ptr<Track>> kept;
    std::vector<int> busy;
    for (auto& weak : tracks_) {
        if (auto track = weak.lock()) {
            live.push_back(track);
            kept.push_back(weak);
            if (track->channel() >= 0) busy.push_back(track->channel());
        }
    }
    tracks_ = std::move(kept);
    std::vector<std::function<void()>> ended;
    for (auto& track : live) {
        const int before = track->channel();
        if (track->advance(open_, busy)) {
            if (auto handler = track->onComplete()) ended.push_back(std::move(handler));
        }
        if (before < 0 && track->channel() >= 0) busy.push_back(track->channel());
    }
    // Handlers run after every track moved on; they may start new tracks.
    for (auto& handler : ended) runGuarded(handler);
}

}  // namespace vh
