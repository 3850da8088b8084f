/*
 * Makes particle systems from a configuration and a picture in one folder, and converts positions
 * into a system's own coordinates. The folder and the random source are shared state read at the
 * moment a system is made, so configure() affects later systems and not those already made. The
 * conversions read the scale from the system they are given.
 */
#include "utils/gpuparticles/GpuParticles.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "core/Vorhast.h"
#include "core/stage/BuildFlags.h"
#include "platform/gpu/GpuLayer.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/picture/PictureFile.h"

namespace vh {

namespace {

struct State {
    std::string folder = std::string(build::kBuildAssetDir) + "/particles";
    std::shared_ptr<Random> random = std::make_shared<SystemRandom>();
};

State& state() {
    static State s;
    return s;
}

ParticleConfig readConfig(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // A file that cannot be opened leaves the text empty and goes through the parser like any
    // other content.
    if (auto parsed = parseParticleConfig(text.str())) return *parsed;
    // Nothing to show rather than the defaults' white squares.
    ParticleConfig none;
    none.maxParticles = 0;
    return none;
}

std::shared_ptr<Texture> makeTexture(const std::string& path, const Vorhast& app) {
    GpuLayer* layer = app.gpuLayer();
    if (!layer || !layer->contextReady()) return nullptr;
    SurfacePtr surface = loadPictureFile(path);
    // An unreadable picture still asks the pool for a texture, of an empty image, so the system is
    // made all the same.
    if (!surface) return layer->textures().fromPixels(PixelImage{});
    return layer->textures().fromSurface(surface.get());
}

float translated(float position, float scale) {
    // Position 100.7 at scale 1.5 is cut to 100, divided to 66.67 and cut to 66; -100.7 gives -66.
    // Scale 0 gives infinity, or not-a-number for position 0, and both are caught below.
    const double q = std::trunc(static_cast<double>(position)) / scale;
    if (!std::isfinite(q)) return 0;
    return static_cast<float>(std::trunc(q));
}

}  // namespace

void GpuParticles::configure(std::string particleFolder, std::shared_ptr<Random> random) {
    state().folder = std::move(particleFolder);
    // A null source keeps the one in use, while the folder is replaced in either case.
    if (random) state().random = std::move(random);
}

void GpuParticles::reset() {
    state() = State{};
}

std::shared_ptr<ParticleSystem> GpuParticles::getParticleInstance(const std::string& config,
                                                                  const std::string& picture,
                                                                  const Vorhast& app, float scaleX,
                                                                  float scaleY) {
    auto system = std::make_shared<ParticleSystem>(readConfig(state().folder + "/" + config),
                                                   makeTexture(state().folder + "/" + picture, app),
                                                   state().random);
    // getTraslatedX and getTraslatedY divide by the scale set here, so positions converted before
    // a later change of scale no longer match.
    system->setScaleX(app.scaleVNumber(scaleX));
    system->setScaleY(app.scaleVNumber(scaleY));
    return system;
}

float GpuParticles::getTraslatedX(float x, const ParticleSystem& system) {
    return translated(x, system.scaleX());
}

float GpuParticles::getTraslatedY(float y, const ParticleSystem& system) {
    return translated(y, system.scaleY());
}

}  // namespace vh
