// The chart-file loader in each of its four kinds: the first byte chooses
// the kind, the rest is the file. Every record is read or listed unread,
// and every record read is a possible chart.

#include "FuzzSupport.h"
#include "astro/BirthCheck.h"
#include "chartdata/ChartFileLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const char* const kExtensions[] = {".wdd", ".tsj", ".ddd", ".qnt"};
  const std::string path =
      fuzz::InputFile(fuzz::AsText(data + 1, size - 1), kExtensions[data[0] % 4]);
  const chartdata::TChartFileContents c = chartdata::ReadChartFile(path);
  FUZZ_CHECK(c.Status == chartdata::ChartFileStatus::Ok);
  for (const chartdata::TChartRecord& r : c.Records) {
    FUZZ_CHECK(r.Name.len <= 100 && r.Place.len <= 78 && r.EMail.len <= 70);
    FUZZ_CHECK(astro::BirthDataProblem(chartdata::ChartRecordToBirthData(r)).empty());
  }
  for (const chartdata::TUnreadRecord& u : c.Unread) FUZZ_CHECK(!u.Reason.empty());
  return 0;
}
