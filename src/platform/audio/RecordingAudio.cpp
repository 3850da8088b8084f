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
    // Copies: a completion handler may start new tracks.
    auto tracks = tracks_;
    for (auto& track : tracks) {
        if (!track->endDue_) continue;
        track->endDue_ = false;
        if (auto handler = track->onComplete_) handler();
    }
}

}  // namespace vh
