#include "platform/storage/FilePreferenceStore.h"

#include <nlohmann/json.hpp>

#include "platform/storage/AtomicFile.h"
#include "platform/storage/FileNames.h"

namespace vh {
namespace {

// Preferences are a few short texts; anything far larger is not ours.
constexpr size_t kMaxFileBytes = 4 << 20;

}  // namespace

FilePreferenceStore::FilePreferenceStore(std::filesystem::path folder, const std::string& name) {
    // Without a storage folder the name alone would be a file wherever the
    // client was started.
    if (!FileNames::isPlainName(name) || folder.empty()) return;
    file_ = std::move(folder) / (name + ".json");
    if (auto text = AtomicFile::read(file_, kMaxFileBytes)) {
        values() = decode(*text);
        onDisk_ = values();
    }
}

std::string FilePreferenceStore::encode(const std::map<std::string, std::string>& values) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [property, value] : values) object[property] = value;
    // Invalid UTF-8 is replaced rather than refused, so a stray byte in one
    // value cannot make the whole store unwritable.
    return object.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

std::map<std::string, std::string> FilePreferenceStore::decode(const std::string& text) {
    std::map<std::string, std::string> values;
    try {
        const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
        if (!parsed.is_object()) return values;
        for (const auto& [property, value] : parsed.items()) {
            if (value.is_string()) {
                values[property] = value.get<std::string>();
            } else if (value.is_number() || value.is_boolean()) {
                // Every preference is text; a number or switch written by
                // hand reads as its text.
                values[property] = value.dump();
            }
        }
    } catch (...) {
        values.clear();
    }
    return values;
}

bool FilePreferenceStore::flush() {
    if (file_.empty()) return false;
    if (onDisk_ == values()) return true;
    std::error_code error;
    std::filesystem::create_directories(file_.parent_path(), error);
    const std::string text = encode(values());
    // A file this store would refuse to read back would lose every value at
    // the next start: the one on disk is kept instead.
    if (text.size() > kMaxFileBytes) return false;
    if (!AtomicFile::write(file_, text)) return false;
    onDisk_ = values();
    return true;
}

}  // namespace vh
