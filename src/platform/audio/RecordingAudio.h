#pragma once

#include <string>
#include <vector>

#include "platform/audio/Audio.h"

namespace vh {

// The headless audio: opens no device, records what was played, and lets a
// test end a track as if it had played to its end.
class RecordingAudio final : public Audio {
  public:
    class Channel final : public AudioChannel {
      public:
        explicit Channel(std::string bytes, double volume, double pan)
            : bytes_(std::move(bytes)), volume_(volume), pan_(pan) {}
        void setVolume(double volume) override { volume_ = volume; }
        double volume() const override { return volume_; }
        void setPan(double pan) override { pan_ = pan; }
        double pan() const override { return pan_; }
        // An end that is due but not yet reported is dropped too, as a real
        // channel stopped before the poll that would report its end.
        void stop() override {
            playing_ = false;
            endDue_ = false;
        }
        bool playing() const override { return playing_; }
        void setOnComplete(std::function<void()> onComplete) override {
            onComplete_ = std::move(onComplete);
        }
        // The track's bytes, as the caller gave them.
        const std::string& bytes() const { return bytes_; }

      private:
        friend class RecordingAudio;
        std::string bytes_;
        double volume_;
        double pan_;
        bool playing_ = true;
        bool endDue_ = false;
        std::function<void()> onComplete_;
    };

    bool loadEffect(const std::string& name, std::string_view bytes) override;
    bool playEffect(const std::string& name) override;
    std::shared_ptr<AudioChannel> playTrack(std::string bytes, double volume = 1.0,
                                            double pan = 0.0) override;
    void poll() override;

    // Ends a playing track; its completion comes on the next poll.
    void finish(const std::shared_ptr<AudioChannel>& channel);

    // Effects played, by name, in order (unknown names included, marked
    // with a leading "?").
    const std::vector<std::string>& effects() const { return effects_; }
    void clearEffects() { effects_.clear(); }
    // Every track started, oldest first.
    const std::vector<std::shared_ptr<Channel>>& tracks() const { return tracks_; }
    // When set, every effect name plays even without loadEffect().
    void setAcceptAnyEffect(bool accept) { acceptAny_ = accept; }

  private:
    std::vector<std::string> loaded_;
    std::vector<std::string> effects_;
    std::vector<std::shared_ptr<Channel>> tracks_;
    bool acceptAny_ = false;
};

}  // namespace vh
