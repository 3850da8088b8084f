#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"

struct Mix_Chunk;

namespace vh {

// Audio through SDL2_mixer. Effects and tracks are decoded into chunks and
// played on mixer channels, so several tracks can sound at once while one
// fades out. Tracks are decoded on a helper thread that only fills its own
// slot; the chunk starts playing on the poll after it is ready. The mixer
// reports a channel's end on its audio thread; that thread only bumps a
// counter, and poll() turns the counter into the completion event.
// Without an audio device every call is silent, and tracks complete on the
// next poll.
class MixerAudio final : public Audio {
  public:
    // Opens the default device; check ready() for whether it worked.
    MixerAudio();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    bool ready() const { return open_; }

    bool loadEffect(const std::string& name, std::string_view bytes) override;
    bool playEffect(const std::string& name) override;
    std::shared_ptr<AudioChannel> playTrack(std::string bytes, double volume = 1.0,
                                            double pan = 0.0) override;
    void poll() override;

    class Track;
    struct DecoderGate;

  private:
    std::shared_ptr<DecoderGate> gate_;
    bool open_ = false;
    bool ownsSdlAudio_ = false;
    std::map<std::string, std::shared_ptr<Mix_Chunk>> effects_;
    std::vector<std::weak_ptr<Track>> tracks_;
};

}  // namespace vh
