#pragma once
// Moments as text: dates month first, times on the 12-hour clock.

#include <array>
#include <string>
#include <string_view>

namespace astro {

// Month abbreviations, index 1..12 at [0]..[11].
inline constexpr std::array<std::string_view, 12> MonthAbbreviations = {
    "Jan.", "Febr.", "Mar.", "Apr.", "May", "Jun.", "Jul.", "Aug.", "Sep.", "Oct.", "Nov.", "Dec."};

inline constexpr int MomentDateTime = 1;  // "03.07.1962  09:05 PM" (to the nearest minute)
inline constexpr int MomentDate = 10;     // "7 Mar. 1962"

// The text of a local moment given as a chart time (the zone already
// added). Mode 1: MM.DD.YYYY, two blanks, HH:MM and " AM" / " PM", the moment
// rounded to the nearest whole minute. Mode 10: day, month abbreviation,
// year. Any other mode: the empty text.
std::string MomentText(int mode, double localTime);

// MomentText(mode, T + zone hours).
std::string LocalMomentText(int mode, double zoneHours, double T);

}  // namespace astro
