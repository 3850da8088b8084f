#pragma once

#include <cstdint>
#include <string>

namespace vh {

class TexturePool;

// What the loaders read of the running client: whether files can be used,
// whether a GPU context is being built, where the content host is, and the
// current context's textures. Read at each use, since all of them change
// while the client runs.
class MediaHost {
  public:
    virtual ~MediaHost() = default;
    virtual bool fileCompatible() const = 0;
    virtual bool gpuContextLoading() const = 0;
    // The content base URL ("http://host/folder/"); empty: no content host.
    virtual std::string baseURL() const = 0;
    virtual std::string appVersion() const = 0;
    // The folder address the kingdom emblems are fetched under; empty: none.
    virtual std::string emblemBaseURL() const = 0;
    virtual int64_t epochMs() const = 0;
    // Null while no GPU context exists.
    virtual TexturePool* textures() = 0;
};

}  // namespace vh
