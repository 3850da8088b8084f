#include "downloaders/music/MusicLoader.h"

#include <memory>

#include "downloaders/files/PictureNames.h"
#include "platform/runtime/Guarded.h"

namespace vh {

namespace {

// A sound that starts once its bytes arrive; until then it keeps the volume
// and pan it is given, and stopping it means it never starts.
class LoadingTrack : public AudioChannel, public std::enable_shared_from_this<LoadingTrack> {
  public:
    LoadingTrack(std::weak_ptr<Audio> audio, double volume)
        : audio_(std::move(audio)), volume_(volume) {}

    void arrived(std::optional<std::string> bytes) {
        if (stopped_) return;
        auto audio = audio_.lock();
        if (!bytes || !audio) {
            finished();
            return;
        }
        channel_ = audio->playTrack(std::move(*bytes), volume_, pan_);
        // Held weakly: the audio may run a copy of it after the track is
        // let go.
        std::weak_ptr<LoadingTrack> weak = weak_from_this();
        channel_->setOnComplete([weak] {
            if (auto track = weak.lock()) track->finished();
        });
    }
    void setVolume(double v) override {
        volume_ = v;
        if (channel_) channel_->setVolume(v);
    }
    double volume() const override { return channel_ ? channel_->volume() : volume_; }
    void setPan(double p) override {
        pan_ = p;
        if (channel_) channel_->setPan(p);
    }
    double pan() const override { return channel_ ? channel_->pan() : pan_; }
    void stop() override {
        stopped_ = true;
        if (channel_) channel_->stop();
    }
    bool playing() const override { return !stopped_ && !done_; }
    void setOnComplete(std::function<void()> f) override { onComplete_ = std::move(f); }
    ~LoadingTrack() override {
        if (channel_) channel_->setOnComplete(nullptr);
    }

  private:
    void finished() {
        if (done_ || stopped_) return;
        done_ = true;
        if (onComplete_) runGuarded(onComplete_);
    }
    std::weak_ptr<Audio> audio_;
    std::shared_ptr<AudioChannel> channel_;
    double volume_;
    double pan_ = 0;
    bool stopped_ = false;
    bool done_ = false;
    std::function<void()> onComplete_;
};

}  // namespace

std::shared_ptr<AudioChannel> MusicLoader::fetchMusic(const std::string& name, double volume) {
    auto track = std::make_shared<LoadingTrack>(audio_, volume);
    // The load holds the sound until it ends: one its caller let go of
    // still plays, as every track the audio starts does.
    auto done = [track](std::optional<std::string> bytes, bool) {
        track->arrived(std::move(bytes));
    };
    if (!PictureNames::acceptsFileName(name)) {
        // Refused like a missing file: it ends on a later turn, unheard.
        bytes_.download("", done);
        return track;
    }
    bytes_.load("music/" + name, "music/" + name, done);
    return track;
}

}  // namespace vh
