#pragma once

#include <string>

namespace vh {

// The unit texts of the minute texts, from the text table.
struct MinuteUnits {
    std::string minutes;
    std::string hours;
    std::string days;
    std::string now;
};

// A minute count as days and hours, hours and minutes, or minutes, the two
// largest units only ("1 Hour/s 30 Min/s", short "1h 30m"); 60 stays minutes.
std::string minutesWithDays(int minutes, bool shortUnits, const MinuteUnits& units);
// The count in its largest unit alone ("2 Hour/s"), exactly 0 as "now".
std::string minutesSingle(int minutes, const MinuteUnits& units);

}  // namespace vh
