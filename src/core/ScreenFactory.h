#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace vh {

class Vorhast;
class ScreenBase;
enum class ScreenLayer;

// The screens the switcher can open, by class name. The set of names is
// fixed (42 classic and 14 GPU screens); each module registers the makers of
// the screens it builds. A name that is in the set but has no maker yet
// builds nothing, exactly like a name outside the set.
class ScreenFactory {
  public:
    using Maker = std::function<std::shared_ptr<ScreenBase>(Vorhast&)>;
    // Opens the screen over `host` the way its openers do (with the fields
    // they set), showing `text` where it shows a text. Registered beside the
    // maker, so the test that opens every screen at every size grows with
    // the table; a screen without one is opened by its name alone.
    using Opener = std::function<void(Vorhast&, ScreenBase& host, const std::string& text)>;

    static std::span<const std::string_view> classicNames();
    static std::span<const std::string_view> gpuNames();
    static bool isClassicName(std::string_view name);
    static bool isGpuName(std::string_view name);

    // Registers (or replaces) the maker of a screen; false, and nothing
    // registered, for a name outside its layer's set.
    bool addClassic(std::string_view name, Maker maker, Opener opener = {});
    bool addGpu(std::string_view name, Maker maker, Opener opener = {});
    template <class T>
    bool addClassic(std::string_view name, Opener opener = {}) {
        return addClassic(
            name, [](Vorhast& v) { return std::make_shared<T>(&v); }, std::move(opener));
    }
    template <class T>
    bool addGpu(std::string_view name, Opener opener = {}) {
        return addGpu(
            name, [](Vorhast& v) { return std::make_shared<T>(&v); }, std::move(opener));
    }

    // Forgets the maker of a screen, which then builds nothing again (tests
    // of openers that meet a screen not built).
    void remove(std::string_view name);
    bool hasClassic(std::string_view name) const;
    bool hasGpu(std::string_view name) const;

    // A new screen named after its class, or null. A maker that fails (throws,
    // gives null or a screen of the other layer) builds nothing.
    std::shared_ptr<ScreenBase> buildClassic(std::string_view name, Vorhast& app) const;
    std::shared_ptr<ScreenBase> buildGpu(std::string_view name, Vorhast& app) const;
    // The test opener registered with the screen; empty when none was.
    Opener testOpener(std::string_view name) const;

    // The makers of the core's own windows: the stock dialogs, the loading
    // indicator and the tutorial overlay.
    void addCoreScreens();

  private:
    struct Entry {
        ScreenLayer layer;
        Maker maker;
        Opener opener;
    };
    bool add(std::string_view name, ScreenLayer layer, Maker maker, Opener opener);
    const Entry* entry(std::string_view name, ScreenLayer layer) const;
    std::shared_ptr<ScreenBase> build(std::string_view name, ScreenLayer layer, Vorhast& app) const;

    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace vh
