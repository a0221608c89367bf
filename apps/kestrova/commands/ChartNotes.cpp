/*
 * Scans every chart once, counting those whose houses fall back at polar latitudes and noting
 * whether any chart's Pluto comes from the built-in series outside its years. It then writes at
 * most one line for each on io.err.
 */
#include "ChartNotes.h"

#include <ostream>

#include "astro/AstroChart.h"
#include "astro/Houses.h"
#include "astro/TimeScales.h"

namespace cli {

void SayChartNotes(CommandIo& io, std::string_view prefix,
                   const std::vector<chartdata::TChartRecord>& charts, bool swissEphemeris) {
  int polar = 0;
  bool approximatePluto = false;
  for (const chartdata::TChartRecord& record : charts) {
    const common::TBirthData birth = chartdata::ComputableBirthData(record);
    polar += astro::PolarFallback(birth);
    approximatePluto =
        approximatePluto || astro::PlutoSourceAt(astro::ChartUT(birth), swissEphemeris) ==
                                astro::PlutoSource::SeriesOutsideItsYears;
  }
  if (polar > 0) io.err << prefix << astro::PolarChartsText(polar) << "\n";
  if (approximatePluto) io.err << prefix << astro::ApproximatePlutoText << "\n";
}

}  // namespace cli
