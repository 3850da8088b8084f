/*
 * Turns a minute count into text by picking the units from its size and cutting off, not rounding,
 * whatever is smaller than the last unit shown.
 */
#include "utils/MinuteTexts.h"

namespace vh {

namespace {

constexpr int kHour = 60;
constexpr int kDay = 1440;

// "5 Hour/s" or "5h".
std::string count(int n, bool shortUnits, const std::string& unit, char shortUnit) {
    return std::to_string(n) + (shortUnits ? std::string(1, shortUnit) : " " + unit);
}

}  // namespace

std::string minutesWithDays(int minutes, bool shortUnits, const MinuteUnits& units) {
    if (minutes < kHour + 1) return count(minutes, shortUnits, units.minutes, 'm');
    if (minutes < kDay) {
        const int hours = minutes / kHour;
        const int rest = minutes - kHour * hours;
        std::string text = count(hours, shortUnits, units.hours, 'h');
        if (rest > 0) text += ' ' + count(rest, shortUnits, units.minutes, 'm');
        return text;
    }
    const int days = minutes / kDay;
    // For 1500 minutes this gives 1 day and (1500 - 1440) / 60 = 1 hour; for 1450 the hours come
    // to 0 and are left out.
    const int hours = (minutes - kDay * days) / kHour;
    std::string text = count(days, shortUnits, units.days, 'd');
    if (hours > 0) text += ' ' + count(hours, shortUnits, units.hours, 'h');
    return text;
}

std::string minutesSingle(int minutes, const MinuteUnits& units) {
    if (minutes == 0) return units.now;
    if (minutes < kHour + 1) return std::to_string(minutes) + " " + units.minutes;
    // Whole hours only: 119 minutes read as 1 hour.
    if (minutes < kDay) return std::to_string(minutes / kHour) + " " + units.hours;
    return std::to_string(minutes / kDay) + " " + units.days;
}

}  // namespace vh
