#pragma once

#include <string>

namespace vh {

class Audio;
class FileStore;

// Where the music's tracks come from, by file name ("battle2.mp3"): the
// music track loader serves them from the packaged files or the content
// host. Empty bytes when a track cannot be had; the audio then reports the
// track's end at once, as for any track that cannot play.
class MusicTracks {
  public:
    virtual ~MusicTracks() = default;
    virtual std::string fetchMusic(const std::string& fileName) = 0;
};

// The tracks packaged with the client ("music/<file name>" in the packaged
// folder). A track is a few hundred kilobytes, read whole when an ambient
// chooses it; the audio decodes it off the frame.
class PackagedMusicTracks final : public MusicTracks {
  public:
    explicit PackagedMusicTracks(const FileStore& files) : files_(files) {}
    std::string fetchMusic(const std::string& fileName) override;

  private:
    const FileStore& files_;
};

// Gives the audio every packaged sound effect under its sound's name; a
// sound whose file is missing or does not decode stays silent. Returns how
// many were loaded.
int loadPackagedEffects(Audio& audio, const FileStore& files);

}  // namespace vh
