#pragma once

#include <memory>
#include <string>

#include "downloaders/files/PictureSource.h"
#include "platform/audio/Audio.h"

namespace vh {

// Music by track file name: the packaged "music/<name>" when the client
// carries it, else the content host's "music/<name>". Nothing is kept:
// every request is a new sound, and a track from the host is downloaded
// again each time. The sound plays as soon as its bytes are at hand.
class MusicLoader {
  public:
    MusicLoader(ByteSource& bytes, std::shared_ptr<Audio> audio)
        : bytes_(bytes), audio_(std::move(audio)) {}

    // Never null. A track that cannot be had (refused name, missing file,
    // failed download, no audio) completes without a sound, so music logic
    // never waits for ever.
    std::shared_ptr<AudioChannel> fetchMusic(const std::string& name, double volume = 1.0);

  private:
    ByteSource& bytes_;
    std::shared_ptr<Audio> audio_;
};

}  // namespace vh
