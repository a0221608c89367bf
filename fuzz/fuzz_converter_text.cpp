// The readers of other programs' text files (Solar Fire text, Quick Chart,
// Zet, CSV), chosen by the first byte. Whatever is read is a possible chart;
// a chart read from Zet is written as a Zet line and read back the same.

#include <cmath>

#include "FuzzSupport.h"
#include "astro/BirthCheck.h"
#include "converter/CsvCharts.h"
#include "converter/Readers.h"
#include "converter/Writers.h"

namespace {

void CheckCharts(const converter::TConvertResult& r) {
  for (const auto& c : r.Charts) FUZZ_CHECK(astro::BirthDataProblem(c).empty());
  for (const auto& e : r.Errors) FUZZ_CHECK(e.Text.size() <= 203 && !e.Reason.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text = fuzz::AsText(data + 1, size - 1);
  switch (data[0] % 4) {
    case 0:
      CheckCharts(converter::ReadSolarFireText(text));
      break;
    case 1:
      CheckCharts(converter::ReadQuickChart(text));
      break;
    case 2: {
      const converter::TConvertResult r = converter::ReadZet(text);
      CheckCharts(r);
      for (const auto& c : r.Charts) {
        const converter::TConvertResult back = converter::ReadZet(converter::ZetLine(c));
        FUZZ_CHECK(back.Charts.size() == 1);
        const auto& b = back.Charts[0];
        FUZZ_CHECK(b.Year == c.Year && b.Month == c.Month && b.Day == c.Day);
        FUZZ_CHECK(std::fabs(b.Latitude - c.Latitude) < 0.0001);
      }
      break;
    }
    default:
      CheckCharts(converter::ReadChartCsv(text));
      break;
  }
  return 0;
}
