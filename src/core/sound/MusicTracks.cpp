/*
 * Reads packaged audio from the application folder: one music track per request, and all effects
 * in a single pass.
 */
#include "core/sound/MusicTracks.h"

#include "core/sound/SoundNames.h"
#include "platform/audio/Audio.h"
#include "platform/storage/FileStore.h"

namespace vh {

std::string PackagedMusicTracks::fetchMusic(const std::string& fileName) {
    return files_.read(Folder::App, "music/" + fileName).value_or(std::string());
}

int loadPackagedEffects(Audio& audio, const FileStore& files) {
    int loaded = 0;
    for (std::string_view sound : embeddedSounds()) {
        auto bytes = files.read(Folder::App, packagedSoundFile(sound));
        // Counted only when the file was read and the audio accepted it.
        if (bytes && audio.loadEffect(std::string(sound), *bytes)) ++loaded;
    }
    return loaded;
}

}  // namespace vh
