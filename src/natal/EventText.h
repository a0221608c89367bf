#pragma once
// The one-line text of an event, as the model lists show it: compact, partly
// made of glyph codes of the symbol font (see Glyphs.h), in 1251 bytes, at
// most 255 characters. For display only; never read back.

#include <string>

#include "natal/EventRecord.h"

namespace natal {

inline constexpr std::size_t EventTextLimit = 255;

// The text of one event record.
std::string EventText(const TEvRecord& event);

// The pieces of event texts, also used by the buttons that show chosen sets.
std::string ChartPrefix(int chart);                // "" natal, "TRANS" transit
std::string CoordinateName(int coordinate);        // "R ASC", "HELIOCENTR" ... ("GEOCENTR" for 0)
std::string ObjectsText(const TEvSet& objects);    // glyphs; "PLANETS" for Sun..Pluto
std::string SignsText(const TEvSet& signs);        // glyphs; "ALL ZOD", "FIRE ZOD" ...
std::string HousesText(const TEvSet& houses);      // glyphs of the cusp objects
std::string AspectsText(const TEvSet& aspects);    // glyphs of aspects 1..24
std::string QualifierText(const TEvQualifier& q);  // empty when it has no filter
// Angles and zodiac positions in event texts: degrees and minutes.
std::string EventAngleText(double x);
std::string EventZodiacText(double longitude);

}  // namespace natal
