#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace vh {

class Vorhast;
class VHScreen;
class VHScreenEx;

// The screens the switcher can open, by class name. The set of names is
// fixed (42 classic and 14 GPU screens); each module registers the makers of
// the screens it builds. A name that is in the set but has no maker yet
// builds nothing, exactly like a name outside the set.
class ScreenFactory {
  public:
    using ClassicMaker = std::function<std::shared_ptr<VHScreen>(Vorhast&)>;
    using GpuMaker = std::function<std::shared_ptr<VHScreenEx>(Vorhast&)>;

    static std::span<const std::string_view> classicNames();
    static std::span<const std::string_view> gpuNames();
    static bool isClassicName(std::string_view name);
    static bool isGpuName(std::string_view name);

    // Registers (or replaces) the maker of a screen; false, and nothing
    // registered, for a name outside its layer's set.
    bool addClassic(std::string_view name, ClassicMaker maker);
    bool addGpu(std::string_view name, GpuMaker maker);
    template <class T>
    bool addClassic(std::string_view name) {
        return addClassic(name, [](Vorhast& v) { return std::make_shared<T>(&v); });
    }
    template <class T>
    bool addGpu(std::string_view name) {
        return addGpu(name, [](Vorhast& v) { return std::make_shared<T>(&v); });
    }

    bool hasClassic(std::string_view name) const;
    bool hasGpu(std::string_view name) const;

    // A new screen named after its class, or null. A maker that fails (throws
    // or gives null) builds nothing.
    std::shared_ptr<VHScreen> buildClassic(std::string_view name, Vorhast& app) const;
    std::shared_ptr<VHScreenEx> buildGpu(std::string_view name, Vorhast& app) const;

    // The makers of the core's own windows: the stock dialogs, the loading
    // indicator and the tutorial overlay.
    void addCoreScreens();

  private:
    std::map<std::string, ClassicMaker, std::less<>> classic_;
    std::map<std::string, GpuMaker, std::less<>> gpu_;
};

}  // namespace vh
