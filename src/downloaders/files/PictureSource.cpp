/*
 * Finds a picture's bytes and decodes them: the packaged file first, then the device cache's
 * candidate files, then the content host. ByteSource reads, downloads and tracks the running
 * requests; PictureSource adds the name check, the cache steps and the decoding. Answers arrive
 * through the done callback, from handlers that hold a weak token, so nothing is delivered once
 * the source is gone. The cache is not filled here; a downloaded picture carries its raw bytes
 * along to its receiver.
 */
#include "downloaders/files/PictureSource.h"

#include <algorithm>

#include "downloaders/files/PictureCodec.h"
#include "downloaders/files/PictureNames.h"

namespace vh {

namespace {

// The picture the bytes hold, shrunk as asked: the factor it was shrunk by
// goes with it.
std::optional<LoadedPicture> decoded(std::string_view bytes, const PictureCodec::Shrink& shrink) {
    // Set by the lambda during decoding and left at 1 when no shrinking is asked; max turns a zero
    // or negative answer into 1, which means unshrunk.
    int factor = 1;
    std::optional<PixelImage> p =
        shrink ? PictureCodec::decode(
                     bytes, [&](int w, int h) { return factor = std::max(1, shrink(w, h)); })
               : PictureCodec::decode(bytes);
    if (!p) return std::nullopt;
    LoadedPicture loaded{std::move(*p), false};
    loaded.shrunkBy = factor;
    return loaded;
}

}  // namespace

ByteSource::ByteSource(FileStore& files, HttpClient& http, MediaHost& host)
    : files_(files), http_(http), host_(host) {}

ByteSource::~ByteSource() {
    // Taken out of the shared record first, so a handler that erased its id during a cancel could
    // not disturb this loop.
    auto running = std::move(downloads_->running);
    for (auto id : running) http_.cancel(id);
}

void ByteSource::load(const std::string& packagedName, const std::string& hostName, Done done) {
    if (host_.fileCompatible() && files_.exists(Folder::App, packagedName)) {
        std::weak_ptr<Downloads> alive = downloads_;
        files_.readAsync(Folder::App, packagedName,
                         [alive, done = std::move(done)](std::optional<std::string> bytes) {
                             // False tells the receiver that the bytes were not downloaded.
                             if (alive.lock()) done(std::move(bytes), false);
                         });
        return;
    }
    download(PictureNames::contentAddress(host_.baseURL(), hostName, host_.appVersion()),
             std::move(done));
}

void ByteSource::download(const std::string& url, Done done) {
    std::weak_ptr<Downloads> weak = downloads_;
    // The handler is built before get returns the id, so both share this box and the handler reads
    // the id from it on completion.
    auto id = std::make_shared<HttpClient::RequestId>(0);
    HttpClient::Handlers h;
    h.onComplete = [weak, id, done = std::move(done)](const HttpResult& r) {
        auto d = weak.lock();
        if (!d) return;
        d->running.erase(*id);
        // A status of 300 or above counts as a failure too, and the receiver then gets no bytes.
        if (r.ok() && r.status < 300) {
            done(r.body, true);
        } else {
            done(std::nullopt, true);
        }
    };
    *id = http_.get(url, std::move(h));
    downloads_->running.insert(*id);
}

void PictureSource::load(const std::string& name, Done done) {
    load(name, std::move(done), nullptr);
}

void PictureSource::load(const std::string& name, Done done, PictureCodec::Shrink shrink) {
    // A refused name ends here and done is not called.
    if (!PictureNames::acceptsPicture(name)) return;
    auto& host = bytes_.host();
    auto& files = bytes_.files();
    std::weak_ptr<int> alive = alive_;
    if (host.fileCompatible() && files.exists(Folder::App, name)) {
        files.readAsync(Folder::App, name, [alive, done, shrink](std::optional<std::string> bytes) {
            if (!alive.lock()) return;
            // A damaged packaged file cannot be mended here: the load fails.
            done(bytes ? decoded(*bytes, shrink) : std::nullopt);
        });
        return;
    }
    // Without usable files the device cache is skipped as well.
    if (host.fileCompatible()) {
        fromDevice(name, cache_.candidates(name), std::move(done), std::move(shrink));
    } else {
        fromHost(name, std::move(done), std::move(shrink));
    }
}

void PictureSource::fromDevice(const std::string& name, std::vector<std::string> files, Done done,
                               PictureCodec::Shrink shrink) {
    auto& store = bytes_.files();
    while (!files.empty() && !store.exists(Folder::Storage, files.front()))
        files.erase(files.begin());
    if (files.empty()) {
        fromHost(name, std::move(done), std::move(shrink));
        return;
    }
    const std::string file = files.front();
    // Taken off the list before the read, so each retry has fewer files to try and the search ends
    // at the content host at the latest.
    files.erase(files.begin());
    std::weak_ptr<int> alive = alive_;
    store.readAsync(Folder::Storage, file,
                    [this, alive, name, file, files = std::move(files), done = std::move(done),
                     shrink = std::move(shrink)](std::optional<std::string> bytes) mutable {
                        if (!alive.lock()) return;
                        auto stored = bytes ? DeviceCache::unpack(*bytes) : std::nullopt;
                        // Short names drop the folder: "a/dark.png" and "b/dark.png" both map to
                        // "vhimg_dark", so the whole name kept in the file decides. The other
                        // picture's file stays.
                        if (stored && stored->name != name) {
                            // Another picture's file: try the next name.
                            fromDevice(name, std::move(files), std::move(done), std::move(shrink));
                            return;
                        }
                        // The stored bytes are a view into the file's bytes, which must stay
                        // untouched until decoding is over.
                        auto p = stored ? decoded(stored->bytes, shrink) : std::nullopt;
                        if (p) {
                            done(std::move(p));
                            return;
                        }
                        // Cut or damaged: it would fail every run until the next
                        // wipe, so it goes and the picture is fetched anew.
                        if (bytes) bytes_.files().remove(Folder::Storage, file);
                        fromDevice(name, std::move(files), std::move(done), std::move(shrink));
                    });
}

void PictureSource::fromHost(const std::string& name, Done done, PictureCodec::Shrink shrink) {
    auto& host = bytes_.host();
    std::weak_ptr<int> alive = alive_;
    bytes_.download(PictureNames::contentAddress(host.baseURL(), name, host.appVersion()),
                    [alive, done = std::move(done), shrink = std::move(shrink)](
                        std::optional<std::string> bytes, bool) {
                        if (!alive.lock()) return;
                        // Anything but a whole picture (an error page, a cut
                        // body) is a failed load and never reaches the cache.
                        auto p = bytes ? decoded(*bytes, shrink) : std::nullopt;
                        if (p) {
                            p->fromHost = true;
                            // Moved only after decoding has read them. These are the bytes as they
                            // came, at full size even when the pixels were shrunk, which is what a
                            // cache file holds.
                            p->downloaded = std::move(*bytes);
                        }
                        done(std::move(p));
                    });
}

}  // namespace vh
