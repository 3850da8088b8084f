#include "locale/VHLocale.h"

#include <algorithm>

#include "locale/CatalogueParser.h"
#include "locale/EmbeddedCatalogue.h"

#include <iterator>
#include <vector>

namespace vh {

std::unordered_map<std::string, std::string> VHLocale::dictionary;
std::string VHLocale::currentLanguage = "en";

namespace {

std::string compositeKey(std::string_view key, std::string_view language) {
    std::string composite;
    composite.reserve(key.size() + 1 + language.size());
    composite.append(key).append(".").append(language);
    return composite;
}

// The entries of every packaged file, in file order, parsed once: the two
// start-up stages read the same immutable text.
const std::vector<CatalogueParser::Entry>& embeddedEntries() {
    static const std::vector<CatalogueParser::Entry> all = [] {
        std::vector<CatalogueParser::Entry> entries;
        for (const auto& file : embeddedCatalogue()) {
            auto parsed = CatalogueParser::parse(file.text).entries;
            entries.insert(entries.end(), std::make_move_iterator(parsed.begin()),
                           std::make_move_iterator(parsed.end()));
        }
        return entries;
    }();
    return all;
}

// Stores the entries that the filter accepts, in file order, so a later text
// replaces an earlier one.
template <typename Filter>
void storeEmbedded(Filter accept) {
    for (const auto& entry : embeddedEntries()) {
        if (accept(entry.key)) VHLocale::store(entry.key, entry.language, entry.text);
    }
}

// Stores the entries of one key alone, read from the blocks its key line
// opens in each packaged file, so the first frame does not wait for every
// text of the game to be parsed.
void storeEmbeddedKey(const std::string& key) {
    const std::string keyLine = "[" + key + "]";
    for (const auto& file : embeddedCatalogue()) {
        const std::string_view text = file.text;
        for (size_t at = text.find(keyLine); at != std::string_view::npos;
             at = text.find(keyLine, at + 1)) {
            // Only a key line counts: at the start of a line, and whole.
            const size_t after = at + keyLine.size();
            const bool lineStart =
                at == 0 || text[at - 1] == '\n' || (at == 3 && text.starts_with("\xEF\xBB\xBF"));
            const bool lineEnd = after == text.size() || text[after] == '\n' || text[after] == '\r';
            if (!lineStart || !lineEnd) continue;
            const size_t next = text.find("\n[", after);
            const std::string_view block = text.substr(
                at, next == std::string_view::npos ? std::string_view::npos : next + 1 - at);
            for (const auto& entry : CatalogueParser::parse(block).entries) {
                VHLocale::store(entry.key, entry.language, entry.text);
            }
        }
    }
}

}  // namespace

std::string VHLocale::chooseLanguage(const std::optional<std::string>& deviceLanguage) {
    if (!deviceLanguage) return defaultLanguage;
    // The platform reports the bare language code ("es"); a code that still
    // carries a region or anything else is not one the table holds.
    std::string code = *deviceLanguage;
    for (char& c : code) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (code == supportedLanguage_en || code == supportedLanguage_es) return code;
    return defaultLanguage;
}

void VHLocale::initData(const std::optional<std::string>& deviceLanguage) {
    currentLanguage = chooseLanguage(deviceLanguage);
    storeEmbeddedKey(startupMessageKey);
}

void VHLocale::initExtendedData() {
    // The start-up message is already stored; storing it again would only
    // repeat the same text.
    storeEmbedded([](const std::string& key) { return key != startupMessageKey; });
}

std::string VHLocale::getNlsString(std::string_view key) {
    auto found = dictionary.find(compositeKey(key, currentLanguage));
    if (found != dictionary.end()) return found->second;
    if (currentLanguage != defaultLanguage) {
        found = dictionary.find(compositeKey(key, defaultLanguage));
        if (found != dictionary.end()) return found->second;
    }
    return std::string(key);
}

std::optional<std::string> VHLocale::getNlsString(const std::optional<std::string>& key) {
    if (!key) return std::nullopt;
    return getNlsString(std::string_view(*key));
}

std::string VHLocale::replaceOnce(std::string text, std::string_view marker,
                                  std::string_view value) {
    if (marker.empty()) return text;
    size_t at = text.find(marker);
    if (at != std::string::npos) text.replace(at, marker.size(), value);
    return text;
}

std::string VHLocale::fillMarkers(std::string_view pattern,
                                  const std::vector<std::string>& values) {
    std::string out;
    out.reserve(pattern.size());
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
            pattern[i + 1] <= '9') {
            const auto n = static_cast<size_t>(pattern[i + 1] - '1');
            if (n < values.size()) {
                out += values[n];
                ++i;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

std::string VHLocale::fillNamedMarkers(
    std::string_view pattern,
    const std::vector<std::pair<std::string_view, std::string>>& markers) {
    struct Place {
        size_t at;
        size_t size;
        const std::string* value;
    };
    std::vector<Place> places;
    for (const auto& [marker, value] : markers) {
        if (marker.empty()) continue;
        if (size_t at = pattern.find(marker); at != std::string_view::npos) {
            places.push_back({at, marker.size(), &value});
        }
    }
    std::sort(places.begin(), places.end(),
              [](const Place& a, const Place& b) { return a.at < b.at; });
    std::string out;
    out.reserve(pattern.size());
    size_t from = 0;
    for (const Place& p : places) {
        if (p.at < from) continue;
        out.append(pattern.substr(from, p.at - from)).append(*p.value);
        from = p.at + p.size;
    }
    out.append(pattern.substr(from));
    return out;
}

void VHLocale::store(std::string_view key, std::string_view language, std::string_view text) {
    dictionary[compositeKey(key, language)] = std::string(text);
}

void VHLocale::reset() {
    dictionary.clear();
    currentLanguage = defaultLanguage;
}

}  // namespace vh
