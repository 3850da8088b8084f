#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Vorhast.h"
#include "core/kit/ClassicScreenKit.h"
#include "core/prefs/VHPreferences.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/display/Stage.h"
#include "platform/gpu/HeadlessGpuDevice.h"
#include "platform/input/PointerRouter.h"
#include "platform/net/HeadlessHttpClient.h"
#include "platform/net/HeadlessTcp.h"
#include "platform/render/NullRenderer.h"
#include "platform/storage/MemoryCredentialStore.h"
#include "platform/storage/MemoryPreferenceStore.h"
#include "support/HeadlessFixture.h"
#include "support/RecordingScreens.h"

namespace vh::test {

// The media layer's caches as a log of the calls the core makes into them,
// with the answers a test sets.
class RecordingCaches : public MediaCaches {
  public:
    explicit RecordingCaches(std::shared_ptr<CallLog> log) : log(std::move(log)) {}
    void flushTextures() override { note("flushTextures"); }
    void flushImages() override { note("flushImages"); }
    void flushPackedTextures() override { note("flushPackedTextures"); }
    void reclaimMemory() override { note("reclaimMemory"); }
    void resetFonts() override { note("resetFonts"); }
    void clearCacheDisk() override { note("clearCacheDisk"); }
    bool packagedFilesReachable() const override { return !appFolderMissing; }
    int pendingImages() const override { return pending; }
    int pendingImagesEx() const override { return pending; }

    std::shared_ptr<CallLog> log;
    // Pictures the caches report as still loading.
    int pending = 0;
    // Set to make the packaged folder unreachable.
    bool appFolderMissing = false;

  private:
    void note(const char* what) const;
};

// Screen tests on the headless platform: a fresh Vorhast on a stage of a
// chosen size, the virtual clock and frame loop, a headless GPU device and
// audio, and the client's own kit on the build's packaged pictures and
// fonts; every call into the caches is written to `seamLog`.
class ScreenFixture : public HeadlessFixture {
  protected:
    // Registers recording screens (before startClient) under these names.
    void addRecording(std::string_view name);
    void addRecordingEx(std::string_view name);

    // A fresh client on a device screen of that size, placed on its stage.
    void startClient(float screenW, float screenH, BuildSettings flags = {});
    // Runs frames until the first GPU context has been handled.
    void reachFirstContext();

    // The topmost object of that display name in the classic layer, then in
    // the GPU layer; null when none.
    std::shared_ptr<DisplayObject> find(std::string_view name) const;
    // A tap on the middle of the named object, through the pointer router as
    // a player's finger: it fails when something else lies over that point.
    void press(std::string_view name);
    void press(const std::shared_ptr<DisplayObject>& target);
    // A tap at a point of the window.
    void tapAt(Point windowPoint);
    // A finger pressed at `from`, drawn to `to` in even steps one frame
    // apart, and lifted there.
    void dragFinger(Point from, Point to, int frames);
    // Types a text into the named input field as a player would, letter by
    // letter after focusing it.
    void type(std::string_view name, std::string_view text);

    // The game connection: opens the world connection on the headless
    // socket and delivers the session id.
    void connectWorld(const std::string& sessionId = "SID");
    // Text from the server, delivered on the next frame.
    void serverSends(const std::string& text);
    // One reply or event as the server sends it (a world connection is
    // opened first when none is), handled on the next frame.
    void deliver(const std::string& message);
    // Request lines the client wrote since the last call.
    std::vector<std::string> requests();
    // The same, each as "rule params".
    std::vector<std::string> sentRequests();

    // The text of the information dialog now open, or none.
    std::optional<std::string> infoText() const;
    // The text of the wait box now open, or none.
    std::optional<std::string> waitText() const;
    // A text as the information dialog shows it: one leading line break goes.
    static std::string inDialog(std::string text);

    // Both layers as indented text, one object a line: name, position,
    // size, "hidden" for invisible objects, and what a widget holds (a
    // picture's raster size, a label's text).
    std::string dumpTree() const;
    // What the client holds after a frame, for tests that look for growth
    // over many frames: the GPU textures alive and the uploads made so far,
    // the quads the renderer was handed in the last frame and the textures
    // they drew from, and the display objects of both layers.
    struct HeldCounts {
        size_t textures = 0;
        int uploads = 0;
        size_t quads = 0;
        size_t texturesDrawn = 0;
        size_t displayObjects = 0;
    };
    HeldCounts heldCounts() const;
    // Nothing more is held after 600 frames than after the first 30.
    void expectFlatOverFrames() {
        runFrames(30);
        const HeldCounts before = heldCounts();
        runFrames(600);
        const HeldCounts after = heldCounts();
        EXPECT_EQ(after.displayObjects, before.displayObjects);
        EXPECT_EQ(after.textures, before.textures);
        EXPECT_EQ(after.uploads, before.uploads);
    }

    // The fewest, or the most, of each count over a run of frames.
    struct Extremes {
        bool fewest;
        std::optional<HeldCounts> seen;
        void see(const HeldCounts& h) {
            if (!seen) {
                seen = h;
                return;
            }
            const auto keep = [this](auto& kept, auto now) {
                kept = fewest ? std::min(kept, now) : std::max(kept, now);
            };
            keep(seen->textures, h.textures);
            keep(seen->uploads, h.uploads);
            keep(seen->quads, h.quads);
            keep(seen->texturesDrawn, h.texturesDrawn);
            keep(seen->displayObjects, h.displayObjects);
        }
    };

    static void expectNoMore(const Extremes& later, const Extremes& earlier,
                             const std::string& run) {
        ASSERT_TRUE(later.seen && earlier.seen) << run;
        EXPECT_LE(later.seen->textures, earlier.seen->textures) << run;
        EXPECT_LE(later.seen->quads, earlier.seen->quads) << run;
        EXPECT_LE(later.seen->texturesDrawn, earlier.seen->texturesDrawn) << run;
        EXPECT_LE(later.seen->displayObjects, earlier.seen->displayObjects) << run;
    }

    // Names of the children of the classic screen container, bottom to top.
    std::vector<std::string> classicNames() const;
    std::vector<std::string> gpuNames() const;
    template <class T>
    std::shared_ptr<T> classic(std::string_view name) const {
        return std::dynamic_pointer_cast<T>(app->classicScreens().childByName(name));
    }

    ScreenFactory factory;
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    std::shared_ptr<CallLog> seamLog = std::make_shared<CallLog>();
    // The device's store, and the preferences the client reads it through.
    std::shared_ptr<MemoryPreferenceStore> prefStore = std::make_shared<MemoryPreferenceStore>();
    // The protected store of the password; its answers come when a test
    // polls it.
    std::shared_ptr<MemoryCredentialStore> credentials = std::make_shared<MemoryCredentialStore>();
    VHPreferences prefs{prefStore, credentials};
    std::shared_ptr<HeadlessTcpFactory> tcp = std::make_shared<HeadlessTcpFactory>();
    // Sockets of another kind (real ones, to a local server) in place of the
    // headless ones; null keeps `tcp`.
    std::shared_ptr<TcpFactory> sockets;
    std::shared_ptr<HeadlessHttpClient> http = std::make_shared<HeadlessHttpClient>(&clock);
    // GPU images take their textures from the current client's GPU layer.
    std::shared_ptr<ClassicScreenKit> kit = makeKit();
    std::shared_ptr<HeadlessGpuDevice> gpu = std::make_shared<HeadlessGpuDevice>();
    std::shared_ptr<RecordingAudio> audio = makeAudio();
    std::shared_ptr<RecordingCaches> caches = std::make_shared<RecordingCaches>(seamLog);
    // A media layer of the test's in place of `caches`; null: the recording
    // caches.
    std::shared_ptr<MediaCaches> media;
    // The device's language the text table starts from.
    std::string deviceLanguage = "en";
    std::shared_ptr<Stage> stage;
    std::shared_ptr<Vorhast> app;
    // Both layers are drawn at the end of every frame, as in the client;
    // the quads go nowhere.
    NullRenderer renderer;
    // The content base URL the client starts with.
    std::string contentBaseURL = "http://content.test/vh/";
    // The server map's address, and the neighbours the core reaches (null:
    // the seams that do nothing).
    std::string serverMapURL = "http://web.test/servermap2.txt";
    std::shared_ptr<CardCatalogue> cards;
    std::shared_ptr<ConstructionTable> constructions;
    // What screens build card views on; null: they show no card.
    std::shared_ptr<CardViewServices> cardViews;
    // The browser and quitting; null: the client has none.
    std::shared_ptr<SystemServices> system;

    void TearDown() override;

  private:
    std::optional<std::string> stockDialogText(std::string_view dialog) const;
    std::shared_ptr<ClassicScreenKit> makeKit();
    static std::shared_ptr<RecordingAudio> makeAudio() {
        auto a = std::make_shared<RecordingAudio>();
        a->setAcceptAnyEffect(true);
        return a;
    }
    PointerRouter router_;
};

}  // namespace vh::test
