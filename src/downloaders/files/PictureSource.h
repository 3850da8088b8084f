#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "downloaders/files/DeviceCache.h"
#include "downloaders/files/MediaHost.h"
#include "downloaders/files/PictureCodec.h"
#include "platform/gpu/TextureFormat.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/FileStore.h"

namespace vh {

// A decoded picture and whether it came from the content host, with the
// bytes downloaded when it did (what the device cache keeps).
struct LoadedPicture {
    PixelImage pixels;
    bool fromHost = false;
    std::string downloaded;
    // How many times smaller each way than the file the pixels came.
    int shrunkBy = 1;
};

// Bytes from the packaged files or the content host, as the loaders fetch
// them: the packaged file when it exists and files are usable, else the
// host at base + name + "?" + version.
class ByteSource {
  public:
    using Done = std::function<void(std::optional<std::string> bytes, bool fromHost)>;
    ByteSource(FileStore& files, HttpClient& http, MediaHost& host);
    // Cancels the downloads still running; nothing more is reported.
    ~ByteSource();
    ByteSource(const ByteSource&) = delete;
    ByteSource& operator=(const ByteSource&) = delete;

    // Answers on a later turn: the bytes, or none when nothing gave them
    // (a host's error status is no bytes).
    void load(const std::string& packagedName, const std::string& hostName, Done done);
    void download(const std::string& url, Done done);
    FileStore& files() { return files_; }
    MediaHost& host() { return host_; }

  private:
    struct Downloads {
        std::set<HttpClient::RequestId> running;
    };
    FileStore& files_;
    HttpClient& http_;
    MediaHost& host_;
    std::shared_ptr<Downloads> downloads_ = std::make_shared<Downloads>();
};

// The lookup of a named picture: in the packaged files, then in the device
// cache, then on the content host. A device-cache file that is damaged is
// removed on the way and the picture fetched again; a file holding another
// picture is passed over.
class PictureSource {
  public:
    using Done = std::function<void(std::optional<LoadedPicture>)>;
    PictureSource(ByteSource& bytes, DeviceCache& cache) : bytes_(bytes), cache_(cache) {}

    // Answers once on a later turn; a failed load gives none. Names must be
    // accepted by PictureNames::acceptsPicture (others fail).
    void load(const std::string& name, Done done);
    // Decoded shrunk by what `shrink` says for the picture's size.
    void load(const std::string& name, Done done, PictureCodec::Shrink shrink);
    DeviceCache& deviceCache() { return cache_; }
    MediaHost& host() { return bytes_.host(); }

  private:
    void fromDevice(const std::string& name, std::vector<std::string> files, Done done,
                    PictureCodec::Shrink shrink);
    void fromHost(const std::string& name, Done done, PictureCodec::Shrink shrink);

    ByteSource& bytes_;
    DeviceCache& cache_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace vh
