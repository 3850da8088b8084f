#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cards/VHCards.h"
#include "platform/net/HeadlessHttpClient.h"
#include "platform/runtime/Clock.h"
#include "platform/storage/MemoryFileStore.h"

namespace vh::test {

// Files in memory whose writes of one name can be made to fail, as a full
// device does halfway through an update.
class RefusingFileStore final : public FileStore {
  public:
    MemoryFileStore inner;
    std::string refuseName;

    bool exists(Folder f, const std::string& n) const override { return inner.exists(f, n); }
    std::optional<std::string> read(Folder f, const std::string& n) const override {
        return inner.read(f, n);
    }
    void readAsync(Folder f, const std::string& n, ReadDone done) override {
        inner.readAsync(f, n, std::move(done));
    }
    bool write(Folder f, const std::string& n, std::string_view bytes) override {
        return n != refuseName && inner.write(f, n, bytes);
    }
    void writeAsync(Folder f, const std::string& n, std::string bytes, WriteDone done) override {
        // The refused name fails as a name no store takes.
        inner.writeAsync(f, n == refuseName ? std::string() : n, std::move(bytes), std::move(done));
    }
    bool remove(Folder f, const std::string& n) override { return inner.remove(f, n); }
    std::vector<std::string> list(Folder f) const override { return inner.list(f); }
    std::optional<std::string> nativePath(Folder, const std::string&) const override {
        return std::nullopt;
    }
    void poll() override { inner.poll(); }
};

// What the application would hear.
struct RecordingCardsListener final : CardsListener {
    std::vector<int> progress;
    int ready = 0;
    void cardsProgress(int percent) override { progress.push_back(percent); }
    void cardsReady() override { ++ready; }
};

inline constexpr const char* kBase = "http://content.test/vh/";

// One client's catalogue on headless services.
struct CardsRig {
    VirtualClock clock{1'700'000'000'000};
    HeadlessHttpClient http;
    RefusingFileStore files;
    RecordingCardsListener listener;
    CardsSettings settings{.baseURL = kBase, .appVersion = "2.1.1", .operatingSystem = "Linux 6.1"};

    VHCards make() { return VHCards({clock, http, files}, settings, listener); }
    // Answers every download and file read, those started by answers included.
    void settle() {
        for (int i = 0; i < 10; ++i) {
            http.poll();
            files.poll();
        }
    }
    void serve(const std::string& file, std::optional<std::string> body) {
        if (body) {
            http.setBody(kBase + file, *body);
        } else {
            http.setFailure(kBase + file, HttpFailure::Status, 500);
        }
    }
};

}  // namespace vh::test
