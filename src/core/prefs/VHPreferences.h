#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/CredentialStore.h"
#include "platform/storage/PreferenceStore.h"

namespace vh {

// The client's settings and progress marks by "so.data.<property>" key, on
// the device's preference store. The remembered password ("so.data.pwd")
// goes to the protected credential store instead and never reaches the
// preference store. Keys outside the fixed list are not preferences: they are
// neither stored nor read.
class VHPreferences {
  public:
    static constexpr std::string_view keyPrefix = "so.data.";
    static constexpr std::string_view passwordKey = "so.data.pwd";

    // Starts reading the remembered password; it is known on a later poll of
    // the credential store (see whenPasswordLoaded).
    VHPreferences(std::shared_ptr<PreferenceStore> preferences,
                  std::shared_ptr<CredentialStore> credentials);
    VHPreferences(const VHPreferences&) = delete;
    VHPreferences& operator=(const VHPreferences&) = delete;

    // Stores the value of a preference key and writes the store through
    // before returning, also for a key outside the list (which stores
    // nothing). For the password, "" forgets the remembered one.
    void setPreference(std::string_view key, std::string_view value);
    // The stored text; none when it was never stored, for a forgotten
    // password, and for any key outside the list.
    std::optional<std::string> getPreference(std::string_view key) const;

    // True once the remembered password has been read (or set since).
    bool passwordLoaded() const;
    // Calls done once the remembered password is known: at once when it
    // already is, else when the credential store answers.
    void whenPasswordLoaded(std::function<void()> done);

    // True for the keys of the fixed list, the password included.
    static bool isPreferenceKey(std::string_view key);

  private:
    struct PasswordState {
        std::optional<std::string> value;
        bool loaded = false;
        // Bumped by every set, so a read that answers after a set does not
        // bring back the password the player just changed or forgot.
        unsigned generation = 0;
        std::vector<std::function<void()>> waiters;
        void markLoaded();
    };

    static std::string_view propertyOf(std::string_view key);
    void setPassword(std::string_view value);

    std::shared_ptr<PreferenceStore> preferences_;
    std::shared_ptr<CredentialStore> credentials_;
    std::shared_ptr<PasswordState> password_;
};

}  // namespace vh
