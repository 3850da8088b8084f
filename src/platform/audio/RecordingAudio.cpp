#include "platform/audio/RecordingAudio.h"

#include <algorithm>

namespace vh {

bool RecordingAudio::loadEffect(const std::string& name, std::string_view bytes) {
    if (bytes.empty()) return false;
    if (std::find(loaded_.begin(), loaded_.end(), name) == loaded_.end()) loaded_.push_back(name);
    return true;
}

bool RecordingAudio::playEffect(const std::string& name) {
    const bool known =
        acceptAny_ || std::find(loaded_.begin(), loaded_.end(), name) != loaded_.end();
    effects_.push_back(known ? name : "?" + name);
    return known;
}

std::shared_ptr<AudioChannel> RecordingAudio::playTrack(std::string bytes, double volume,
                                                        double pan) {
    auto channel = std::make_shared<Channel>(std::move(bytes), volume, pan);
    tracks_.push_back(channel);
    return channel;
}

void RecordingAudio::finish(const std::shared_ptr<AudioChannel>& channel) {
    for (auto& track : tracks_) {
        if (track == channel && track->playing_) {
            track->playing_ = false;
            track->endDue_ = true;
        }
    }
}

void RecordingAudio::poll() {
    // As the mixer does: the ends due are gathered first, then run, so a
    // handler may start new tracks, and one let go by an earlier handler
    // in the same poll still has its end run.
    std::vector<std::function<void()>> ended;
    for (auto& track : tracks_) {
        if (!track->endDue_) continue;
        track->endDue_ = false;
        if (track->onComplete_) ended.push_back(track->onComplete_);
    }
    for (auto& handler : ended) handler();
}

}  // namespace vh
