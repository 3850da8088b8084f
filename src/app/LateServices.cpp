/*
 * Opens the services library beside the running binary on the first call and keeps the outcome,
 * good or bad, so later calls repeat it without another try.
 */
#include "app/LateServices.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace vh {

const LateServiceMakers* lateServiceMakers(std::string& error) {
    // Opened once and never closed: the services it makes live to the end.
    static const LateServiceMakers* makers = nullptr;
    static std::string failure;
    static bool tried = false;
    if (!tried) {
        tried = true;
        std::error_code ec;
        const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
        // When the link cannot be read this is the bare file name, which dlopen looks up on the
        // system's library search path.
        const auto path =
            (ec ? std::filesystem::path() : self.parent_path()) / kLateServicesLibrary;
        if (void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            makers = static_cast<const LateServiceMakers*>(dlsym(library, kLateServicesSymbol));
            if (!makers) failure = path.string() + " has no services";
        } else {
            const char* why = dlerror();
            failure = why ? why : path.string() + " cannot be opened";
        }
    }
    // Also written on success, when it clears the caller's string.
    error = failure;
    return makers;
}

}  // namespace vh
