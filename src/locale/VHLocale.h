#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vh {

// The text table: every text the client shows, by key, in English or
// Spanish. Class-wide like the rest of the client's global state; reset()
// brings it back to its initial state for the next test.
class VHLocale {
  public:
    static inline const std::string defaultLanguage = "en";
    static inline const std::string supportedLanguage_en = "en";
    static inline const std::string supportedLanguage_es = "es";
    // The language in use, "en" or "es"; only initData() writes it. It goes
    // with the table, which a client keeps from its start to its end.
    static std::string currentLanguage;

    // Chooses the language from the device's language code and stores the
    // start-up message, so the splash can show it before anything else loads.
    static void initData(const std::optional<std::string>& deviceLanguage);
    // Stores every other text of the packaged catalogue.
    static void initExtendedData();

    // The text of the key in the current language, else in English, else the
    // key itself. Never fails, never changes the table.
    static std::string getNlsString(std::string_view key);
    static std::string getNlsString(const std::string& key) {
        return getNlsString(std::string_view(key));
    }
    static std::string getNlsString(const char* key) {
        return getNlsString(std::string_view(key ? key : ""));
    }
    // A missing key (a field the server did not send) gives a missing text.
    static std::optional<std::string> getNlsString(const std::optional<std::string>& key);

    // The language a device code selects: the code lower-cased when it is
    // exactly "en" or "es" ("ES" gives "es", "es-ES" gives "en"); anything
    // else, and no code at all, gives "en".
    static std::string chooseLanguage(const std::optional<std::string>& deviceLanguage);

    // Replaces the first occurrence of the marker ("%1", "%TYPE") by the
    // value; a text without the marker comes back unchanged. Callers fill
    // each marker once, so a value that itself holds a marker stays as is.
    static std::string replaceOnce(std::string text, std::string_view marker,
                                   std::string_view value);
    // Fills every "%1" to "%9" of the pattern with the value of that place
    // in one pass, so a value holding a marker ("%2" in a nick) stays text;
    // a marker without a value stays as it is.
    static std::string fillMarkers(std::string_view pattern,
                                   const std::vector<std::string>& values);
    // Fills the first occurrence of each named marker ("%TYPE", "%1"...) in
    // the pattern, as `replaceOnce` does one after another, but found in the
    // pattern alone: a value holding another marker stays text. Of two
    // occurrences that overlap, the one further left is filled.
    static std::string fillNamedMarkers(
        std::string_view pattern,
        const std::vector<std::pair<std::string_view, std::string>>& markers);

    // Stores one text; a later text for the same key and language replaces
    // the earlier one.
    static void store(std::string_view key, std::string_view language, std::string_view text);
    // Empties the table and chooses English again.
    static void reset();

    static inline const std::string startupMessageKey = "INITMSG_STARTING";

  private:
    static std::unordered_map<std::string, std::string> dictionary;
};

}  // namespace vh
