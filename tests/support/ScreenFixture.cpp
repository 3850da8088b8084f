/*
 * Drives a whole client without a window: startClient builds it from the fixture's members, the
 * press, tap and drag helpers feed it through the pointer router, the server helpers push text
 * into the headless socket, and dumpTree and heldCounts read the result back. Members such as the
 * factory, sockets or caches are read in startClient, so a test sets them before that call, and
 * helpers that reach into `app` need it to have run. serverSends and dragFinger run frames
 * themselves, while a tap leaves that to the test.
 */
#include "support/ScreenFixture.h"

#include <set>
#include <sstream>

#include "client/ClientAssembly.h"
#include "platform/classic/Bitmap.h"
#include "platform/classic/InputField.h"
#include "platform/classic/SimpleButton.h"
#include "platform/gpu/GpuImage.h"
#include "platform/gpu/GpuLayer.h"

namespace vh::test {

namespace {

// Walks the children from the top down and looks inside a container before testing the container's
// own name, so when a panel and something in it share a name, the inner one is returned. The
// container passed in is not itself a candidate. A null container gives null, which find relies on
// when there is no GPU root.
std::shared_ptr<DisplayObject> topmostByName(const Container* c, std::string_view name) {
    if (!c) return nullptr;
    const auto& kids = c->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        if (auto inner = std::dynamic_pointer_cast<Container>(*it)) {
            if (auto found = topmostByName(inner.get(), name)) return found;
        }
        if ((*it)->name() == name) return *it;
    }
    return nullptr;
}

// Counts the object itself and then everything below it, so a stage without children counts 1.
size_t countObjects(const DisplayObject& o) {
    size_t n = 1;
    if (auto* c = dynamic_cast<const Container*>(&o))
        for (const auto& k : c->children()) n += countObjects(*k);
    return n;
}

// The kind checks are separate ifs, not a chain, so an object that is more than one of these kinds
// gets each mark on its line. A bitmap or GPU image without its raster prints 0x0.
void dump(std::ostringstream& out, const DisplayObject& o, int depth) {
    out << std::string(depth * 2, ' ') << (o.name().empty() ? "-" : o.name()) << " @" << o.x()
        << "," << o.y() << " " << o.width() << "x" << o.height();
    if (!o.visible()) out << " hidden";
    if (auto b = dynamic_cast<const Bitmap*>(&o)) {
        const auto& d = b->bitmapData();
        out << " [picture " << (d ? d->width() : 0) << "x" << (d ? d->height() : 0) << "]";
    }
    if (auto g = dynamic_cast<const GpuImage*>(&o)) {
        const auto& t = g->texture();
        out << " [gpu image " << (t ? t->width() : 0) << "x" << (t ? t->height() : 0) << "]";
    }
    if (dynamic_cast<const SimpleButton*>(&o)) out << " [button]";
    if (auto l = dynamic_cast<const KitLabel*>(&o)) out << " \"" << l->text() << "\"";
    if (auto f = dynamic_cast<const TextField*>(&o)) out << " \"" << f->text() << "\"";
    out << "\n";
    if (auto c = dynamic_cast<const Container*>(&o)) {
        for (const auto& k : c->children()) dump(out, *k, depth + 1);
    }
}

// Direct children only, in the container's own order; a null container gives an empty list.
std::vector<std::string> namesOf(const Container* c) {
    std::vector<std::string> names;
    if (c) {
        for (const auto& k : c->children()) names.push_back(k->name());
    }
    return names;
}

}  // namespace

std::shared_ptr<ClassicScreenKit> ScreenFixture::makeKit() {
    return std::make_shared<ClassicScreenKit>(VH_TEST_ASSET_DIR);
}

void ScreenFixture::addRecording(std::string_view name) {
    // The lambda holds its own shared pointer to the log instead of the fixture's `this`, so every
    // screen it makes writes to the one log the test reads, in call order.
    factory.addClassic(name, [log = log](Vorhast& v) {
        return std::make_shared<RecordingScreen>(&v, ScreenLayer::Classic, log);
    });
}

void ScreenFixture::addRecordingEx(std::string_view name) {
    factory.addGpu(name, [log = log](Vorhast& v) {
        return std::make_shared<RecordingScreenEx>(&v, ScreenLayer::Gpu, log);
    });
}

void ScreenFixture::startClient(float screenW, float screenH, BuildSettings flags) {
    VorhastScreenPlatform p;
    p.flags = flags;
    p.screens = factory;
    p.kit = kit;
    p.gpuDevice = gpu;
    // The client is given the address of a fixture member, so it has to be gone before `prefs` is;
    // TearDown drops it while the members still stand.
    p.preferences = &prefs;
    p.audio = audio;
    // With `media` set the recording caches are not handed over, so the client's cache calls no
    // longer show up in `seamLog`.
    p.caches = media ? media : caches;
    p.gpuClock = anim;
    p.deviceLanguage = deviceLanguage;
    p.baseURL = contentBaseURL;
    p.serverMapURL = serverMapURL;
    p.cards = cards;
    p.constructions = constructions;
    p.cardViews = cardViews;
    p.system = system;
    stage = std::make_shared<Stage>(screenW, screenH);
    // Sockets set by a test replace `tcp` here alone: connectWorld's session id, deliver and
    // requests still go through `tcp`, so they serve the headless connection only.
    app = assembleClient({loop, clock, sockets ? sockets : std::shared_ptr<TcpFactory>(tcp), http,
                          std::move(p), VH_TEST_ASSET_DIR},
                         *stage);
    // The callback looks up `app` and `stage` anew on each frame, so it follows a second
    // startClient, and after the client is dropped it passes a null GPU layer instead of a dead
    // one.
    loop.setDraw([this] { renderer.renderFrame(app ? app->gpuLayer() : nullptr, stage.get()); });
}

void ScreenFixture::reachFirstContext() {
    // Twenty frames is the limit, so a client that does not clear the flag lets the test go on to
    // its own checks instead of looping forever.
    for (int i = 0; i < 20 && app->contextCreatedFirstTimeCreated; ++i) runFrames(1);
}

// The classic layer is searched first because it lies over the GPU layer, so a name present in
// both gives the classic object.
std::shared_ptr<DisplayObject> ScreenFixture::find(std::string_view name) const {
    if (auto c = topmostByName(&app->classicScreens(), name)) return c;
    return topmostByName(app->gpuRoot(), name);
}

void ScreenFixture::press(std::string_view name) {
    auto target = find(name);
    // A fatal assertion returns from this helper only; the test that called it carries on with its
    // next line.
    ASSERT_TRUE(target) << "nothing named " << name << " in\n" << dumpTree();
    press(target);
}

void ScreenFixture::press(const std::shared_ptr<DisplayObject>& target) {
    ASSERT_TRUE(target);
    GpuLayer* layer = app->gpuLayer();
    // An object belongs to the GPU layer when it hangs on that layer's own stage, which is a
    // different stage from the classic one.
    bool gpu = layer && target->stage() == layer->stage();
    Rect r = target->bounds();
    Point p{r.x + r.width / 2, r.y + r.height / 2};
    // GPU objects are placed in their layer's coordinates, and the layer starts displacementW to
    // the right in the window. With a displacement of 80, a middle at x 100 is tapped at window x
    // 180, and the hit test below takes the 80 off again.
    if (gpu) p.x += static_cast<float>(app->displacementW);
    // What a finger there would reach first: the classic layer, then the
    // GPU layer where nothing classic is.
    auto hit = stage->hitTest(p);
    if (gpu) {
        // The classic stage itself as the hit means that no classic object takes the point, so the
        // touch can go on to the GPU layer.
        ASSERT_EQ(hit, stage) << "a classic object covers " << target->name() << " at " << p.x
                              << "," << p.y << "\n"
                              << dumpTree();
        Point local{p.x - static_cast<float>(app->displacementW), p.y};
        hit = layer->stage()->hitTest(local);
    }
    bool reaches = false;
    // The hit is often a child of the target, such as the label on a button, so its parents are
    // climbed; the target is reached when it is the hit or one of its ancestors.
    for (auto o = hit; o; o = o->parent()) reaches = reaches || o == target;
    ASSERT_TRUE(reaches) << (hit ? hit->name() : "nothing") << " lies over " << target->name()
                         << " at " << p.x << "," << p.y << "\n"
                         << dumpTree();
    tapAt(p);
}

// The stages are handed to the router before each tap, since the client, and its stages with it,
// may be new since the last one. Down and up follow each other with no frame between.
void ScreenFixture::tapAt(Point windowPoint) {
    router_.setClassicStage(stage);
    if (GpuLayer* layer = app->gpuLayer()) {
        router_.setGpuStage(layer->stage(), {static_cast<float>(app->displacementW), 0});
    }
    router_.handle({PointerInput::Kind::Down, 0, windowPoint});
    router_.handle({PointerInput::Kind::Up, 0, windowPoint});
}

// Moves come at i/frames of the way: from x 0 to 100 in 4 frames they fall at 25, 50, 75 and 100,
// each followed by a frame. The last move is already at `to`, so lifting there adds no travel.
// With 0 frames the finger goes down at `from` and up at `to` without a move.
void ScreenFixture::dragFinger(Point from, Point to, int frames) {
    router_.setClassicStage(stage);
    if (GpuLayer* layer = app->gpuLayer()) {
        router_.setGpuStage(layer->stage(), {static_cast<float>(app->displacementW), 0});
    }
    router_.handle({PointerInput::Kind::Down, 0, from});
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        router_.handle({PointerInput::Kind::Move,
                        0,
                        {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}});
        runFrames(1);
    }
    router_.handle({PointerInput::Kind::Up, 0, to});
}

void ScreenFixture::type(std::string_view name, std::string_view text) {
    // The cast gives null both when nothing has the name and when the topmost object of that name
    // is no input field, so the message covers both.
    auto field = std::dynamic_pointer_cast<InputField>(find(name));
    ASSERT_TRUE(field) << "no input field named " << name << " in\n" << dumpTree();
    press(field);
    field->typed(text);
}

void ScreenFixture::connectWorld(const std::string& sessionId) {
    app->serverIPSecondary = "world.test";
    app->serverPortSecondary = 7002;
    app->connectSecondary();
    // A frame runs before the session id is pushed, because serverSends needs a connection to be
    // there already.
    runFrames(1);
    serverSends(sessionId + "@#@");
}

// The text goes out exactly as given, without the "@#@" that ends a message, so a test can send
// half a message or several at once.
void ScreenFixture::serverSends(const std::string& text) {
    auto conn = tcp->last();
    ASSERT_TRUE(conn) << "no connection was opened";
    conn->pushData(text);
    runFrames(1);
}

void ScreenFixture::deliver(const std::string& message) {
    if (!tcp->last()) connectWorld();
    serverSends(message + "@#@");
}

// Taking the sent text also empties it, so requests and sentRequests share one supply: lines
// returned by one are not seen by the other. Without a connection the list is empty.
std::vector<std::string> ScreenFixture::requests() {
    std::vector<std::string> lines;
    if (auto conn = tcp->last()) {
        std::istringstream in(conn->takeSent());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> ScreenFixture::sentRequests() {
    std::vector<std::string> out;
    for (const auto& line : requests()) {
        // exec,<rule>,<session>,NONE,"<params>"
        const auto r0 = line.find(',') + 1;
        // For exec,login,SID,NONE,"a=1" the rule runs from 5 up to the comma at 10, and the
        // parameters from 21 up to the last quote at 24, giving "login a=1".
        const auto r1 = line.find(',', r0);
        const auto q0 = line.find('"') + 1;
        // Searching from the end keeps quotes inside the parameters as part of them.
        const auto q1 = line.rfind('"');
        out.push_back(line.substr(r0, r1 - r0) + " " + line.substr(q0, q1 - q0));
    }
    return out;
}

std::optional<std::string> ScreenFixture::infoText() const {
    return stockDialogText("VHDialogInfo");
}

std::optional<std::string> ScreenFixture::waitText() const {
    return stockDialogText("VHDialogWait");
}

// No value means either that the dialog is not open or that it has no kit label named msgLabel; an
// open dialog with an empty text gives an empty string.
std::optional<std::string> ScreenFixture::stockDialogText(std::string_view dialog) const {
    auto d = app->getPreviousVHScreen(dialog);
    if (!d) return std::nullopt;
    auto l = std::dynamic_pointer_cast<KitLabel>(d->childByName("msgLabel"));
    return l ? std::optional<std::string>(l->text()) : std::nullopt;
}

std::string ScreenFixture::inDialog(std::string text) {
    // Only one break is removed: "\n\nHi" becomes "\nHi".
    if (!text.empty() && text[0] == '\n') text.erase(0, 1);
    return text;
}

std::string ScreenFixture::dumpTree() const {
    std::ostringstream out;
    out << "classic:\n";
    dump(out, *app, 1);
    out << "gpu:\n";
    if (auto* root = app->gpuRoot()) dump(out, *root, 1);
    return out.str();
}

// Quads and drawn textures come from the renderer's last frame, so a frame has to run after a
// change before it shows here.
ScreenFixture::HeldCounts ScreenFixture::heldCounts() const {
    HeldCounts held;
    const HeadlessTextureBackend& backend = gpu->backend();
    held.textures = backend.live.size();
    held.uploads = backend.pixelUploads + backend.compressedUploads;
    held.quads = renderer.lastFrame().size();
    // A set, so ten quads drawn from one texture count as one; quads whose texture id is 0 are
    // left out.
    std::set<uint32_t> drawnFrom;
    for (const auto& quad : renderer.lastFrame())
        if (quad.textureId) drawnFrom.insert(quad.textureId);
    held.texturesDrawn = drawnFrom.size();
    held.displayObjects = countObjects(*stage);
    if (auto* layer = app ? app->gpuLayer() : nullptr)
        held.displayObjects += countObjects(*layer->stage());
    return held;
}

std::vector<std::string> ScreenFixture::classicNames() const {
    return namesOf(&app->classicScreens());
}

std::vector<std::string> ScreenFixture::gpuNames() const {
    return namesOf(app->gpuRoot());
}

void RecordingCaches::note(const char* what) const {
    log->push_back(what);
}

void ScreenFixture::TearDown() {
    // The stage holds shared pointers to its children, so a client still on it would outlive the
    // reset below. The check is for tests that did not start a client.
    if (stage) stage->removeChildren();
    app.reset();
}

}  // namespace vh::test
