/*
 * Serves preferences by prefixed key from two places: listed properties go straight to the
 * preference store, while the password lives in memory and is mirrored to the credential store.
 * The constructor starts reading the remembered password, and either that answer or an earlier
 * setPassword marks it loaded and releases the waiters. The password state is shared so that a
 * late answer can tell whether its owner still exists.
 */
#include "core/prefs/VHPreferences.h"

#include <array>
#include <utility>

#include "platform/runtime/Guarded.h"

namespace vh {

namespace {

// The properties of the preference list; the password is served apart.
constexpr std::array<std::string_view, 13> storedProperties = {
    "user",          "mutemusic",    "mutesounds", "nversion", "servermap",
    "tutostepx1",    "tutostepx2",   "tutostepx3", "resol",    "cardsize",
    "tutoshandfull", "tutosyellowc", "lastvhv",
};

// The credential store's name for the remembered password.
constexpr const char* passwordSecretKey = "pwd";

}  // namespace

// The flag is set and the list emptied before anyone is called, so a listener that calls
// whenPasswordLoaded again runs at once and does not disturb this loop.
void VHPreferences::PasswordState::markLoaded() {
    loaded = true;
    auto due = std::move(waiters);
    waiters.clear();
    // A failing listener must not keep the others from hearing.
    for (auto& done : due) {
        if (done) runGuarded(done);
    }
}

VHPreferences::VHPreferences(std::shared_ptr<PreferenceStore> preferences,
                             std::shared_ptr<CredentialStore> credentials)
    : preferences_(std::move(preferences)),
      credentials_(std::move(credentials)),
      password_(std::make_shared<PasswordState>()) {
    // With no credential store there is nothing to wait for; a password set later is kept in
    // memory only.
    if (!credentials_) {
        password_->loaded = true;
        return;
    }
    std::weak_ptr<PasswordState> weak = password_;
    const unsigned generation = password_->generation;
    credentials_->read(passwordSecretKey, [weak, generation](std::optional<std::string> secret) {
        auto state = weak.lock();
        if (!state || state->loaded) return;
        // setPassword raises the generation before it calls the store, so a read answered during
        // that call finds 1 against its 0 and leaves the newer value alone.
        if (state->generation == generation && secret && !secret->empty()) {
            state->value = std::move(secret);
        }
        // Also reached when no password was found, so waiters are not left hanging.
        state->markLoaded();
    });
}

bool VHPreferences::isPreferenceKey(std::string_view key) {
    if (key == passwordKey) return true;
    std::string_view property = propertyOf(key);
    if (property.empty()) return false;
    for (auto known : storedProperties) {
        if (property == known) return true;
    }
    return false;
}

// The result is a view into the caller's key, and is empty for a missing prefix or a bare one.
std::string_view VHPreferences::propertyOf(std::string_view key) {
    if (key.substr(0, keyPrefix.size()) != keyPrefix) return {};
    return key.substr(keyPrefix.size());
}

void VHPreferences::setPreference(std::string_view key, std::string_view value) {
    if (key == passwordKey) {
        setPassword(value);
        if (preferences_) preferences_->flush();
        return;
    }
    if (!preferences_) return;
    if (isPreferenceKey(key)) {
        // set() writes through itself; a refused write leaves the value
        // readable for this run, and no caller reacts to the failure.
        preferences_->set(std::string(propertyOf(key)), std::string(value));
    } else {
        // An unknown key stores nothing but still flushes.
        preferences_->flush();
    }
}

void VHPreferences::setPassword(std::string_view value) {
    ++password_->generation;
    if (value.empty()) {
        password_->value.reset();
        if (credentials_) credentials_->erase(passwordSecretKey, nullptr);
    } else {
        password_->value = std::string(value);
        if (credentials_) credentials_->write(passwordSecretKey, std::string(value), nullptr);
    }
    // This comes after the value is set, so waiters already read the new password.
    if (!password_->loaded) password_->markLoaded();
}

// Before loading ends, a remembered password reads as none; passwordLoaded tells the two cases
// apart.
std::optional<std::string> VHPreferences::getPreference(std::string_view key) const {
    if (key == passwordKey) return password_->value;
    if (!preferences_ || !isPreferenceKey(key)) return std::nullopt;
    return preferences_->get(std::string(propertyOf(key)));
}

bool VHPreferences::passwordLoaded() const {
    return password_->loaded;
}

void VHPreferences::whenPasswordLoaded(std::function<void()> done) {
    if (!done) return;
    if (password_->loaded) {
        done();
        return;
    }
    password_->waiters.push_back(std::move(done));
}

}  // namespace vh
