/*
 * Loads packaged bitmap fonts on demand into one registry and remembers the names already handled.
 * A request passes the remembered names, then the name check, then the texture source, and ends in
 * the loader. All calls share one state without a lock, and configure() has to come first, because
 * without a texture source a packaged name is neither loaded nor remembered.
 */
#include "utils/gpufonts/GpuFonts.h"

#include <array>

#include "platform/gpu/TexturePool.h"
#include "platform/gputext/BitmapFontLoader.h"

namespace vh {

namespace {

constexpr std::array<int, 7> kSizes = {6, 11, 15, 20, 30, 40, 60};

struct Family {
    std::string_view prefix;
    std::string_view name;
};
// The first two letters of a name pick the family; the whole name must then
// be one of its seven.
constexpr std::array<Family, 3> kFamilies = {
    {{"no", "noborder"}, {"bo", "border"}, {"nu", "numborder"}}};

// The match is exact: "border15" takes the "bo" family and equals "border" plus 15, while
// "border12" shares the prefix but has no such size.
bool isPackagedFont(std::string_view name) {
    for (const Family& f : kFamilies) {
        if (name.substr(0, 2) != f.prefix) continue;
        for (int size : kSizes) {
            if (name == std::string(f.name) + std::to_string(size)) return true;
        }
    }
    return false;
}

struct State {
    std::string folder;
    GpuFonts::TextureSource textures;
    std::shared_ptr<FontRegistry> registry = std::make_shared<FontRegistry>();
    // Kept with the registry they were registered in, so a new registry
    // starts with none.
    std::map<std::string, std::string, std::less<>> initialized;
    State() { registry->setFallbackFamily("noborder"); }
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void GpuFonts::configure(std::string fontFolder, TextureSource textures) {
    state().folder = std::move(fontFolder);
    state().textures = std::move(textures);
}

const std::shared_ptr<FontRegistry>& GpuFonts::registry() {
    return state().registry;
}

const std::map<std::string, std::string, std::less<>>& GpuFonts::initializedFonts() {
    return state().initialized;
}

void GpuFonts::initializeFont(std::string_view name) {
    auto& initializedFonts = state().initialized;
    if (initializedFonts.count(name)) return;
    if (isPackagedFont(name)) {
        TexturePool* pool = state().textures ? state().textures() : nullptr;
        if (!pool || !pool->open()) return;
        loadBitmapFont(*state().registry, *pool, state().folder + "/" + std::string(name) + ".fnt");
    }
    // Other names get here without needing a texture pool.
    initializedFonts.emplace(std::string(name), "1");
}

void GpuFonts::resetFonts() {
    state().initialized.clear();
}

void GpuFonts::reset() {
    // The new state brings a new registry; a holder of the old pointer keeps the old one.
    state() = State{};
}

}  // namespace vh
