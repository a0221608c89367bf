#pragma once
// What the figures of a set of charts rest on, said on standard error: how
// many charts take the twelve East Points for houses (above 66 degrees of
// latitude), and that Pluto before 1897 or after 2050 comes from the
// built-in series because the Swiss Ephemeris library is missing.

#include <string_view>
#include <vector>

#include "Command.h"
#include "chartdata/ChartRecord.h"

namespace cli {

// One line per note, each beginning with `prefix` ("kestrova study: x.tsj: ").
// `swissEphemeris`: whether the library gives Pluto (astro::SweAvailable()).
void SayChartNotes(CommandIo& io, std::string_view prefix,
                   const std::vector<chartdata::TChartRecord>& charts, bool swissEphemeris);

}  // namespace cli
