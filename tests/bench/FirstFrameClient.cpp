// The client started as its binary starts it (window, loop, scene, the
// preference file in the folder given), with stand-ins for the network.
// Prints the monotonic clock (nanoseconds) at its first presented frame.
#include <time.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/App.h"
#include "app/ClientScene.h"
#include "platform/net/HeadlessHttpClient.h"
#include "platform/net/HeadlessTcp.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Sleeper.h"
#include "platform/storage/FilePreferenceStore.h"
#include "platform/window/GlWindow.h"

namespace {

// The real window, noting when it first presents.
class FirstPresent final : public vh::Window {
  public:
    explicit FirstPresent(std::unique_ptr<vh::Window> inner) : inner_(std::move(inner)) {}
    int width() const override { return inner_->width(); }
    int height() const override { return inner_->height(); }
    void clear(float r, float g, float b) override { inner_->clear(r, g, b); }
    void present() override {
        inner_->present();
        if (at_ == 0) {
            timespec ts{};
            clock_gettime(CLOCK_MONOTONIC, &ts);
            at_ = static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
        }
    }
    long long at() const { return at_; }

  private:
    std::unique_ptr<vh::Window> inner_;
    long long at_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    auto preferences = std::make_shared<vh::FilePreferenceStore>(argv[1], "Vorhast");
    vh::WindowOptions wo;
    std::string error;
    auto gl = vh::GlWindow::open(wo, error);
    if (!gl) return 1;
    auto window = std::make_unique<FirstPresent>(std::move(gl));
    FirstPresent& shown = *window;
    vh::AppOptions options;
    vh::App app(options, {std::make_unique<vh::SystemClock>(),
                          std::make_unique<vh::ThreadSleeper>(), std::move(window)});
    vh::ClientScene::Services services;
    services.tcp = std::make_shared<vh::HeadlessTcpFactory>();
    services.http = std::make_shared<vh::HeadlessHttpClient>();
    services.preferences = preferences;
    vh::ClientScene scene(app, wo.width, wo.height, std::move(services));
    for (int i = 0; i < 10 && shown.at() == 0; ++i) app.loop().step();
    if (shown.at() == 0) return 1;
    std::printf("%lld\n", shown.at());
    return 0;
}
