/*
 * Computes a chart for a record with Sun to Pluto, the house cusps and the north node selected. It
 * copies longitudes, latitudes and speeds of the bodies, plus node, Ascendant, MC and four house
 * cusps, into the TTarvexPositions that ChartRecordToTarvex writes.
 */
#include "astro/AstroChart.h"
#include "chartdata/ChartFileWriter.h"

namespace chartdata {

TTarvexPositions ComputeTarvexPositions(const TChartRecord& record) {
  astro::TAstroChart chart;
  chart.Birth = ComputableBirthData(record);
  chart.Name.Assign(record.Name.View());
  for (int i = astro::ObjSun; i <= astro::ObjPluto; ++i) chart.Selected[i] = 1;
  for (int i = astro::FirstCuspObject; i <= astro::LastCuspObject; ++i) chart.Selected[i] = 1;
  chart.Selected[astro::ObjNorthNode] = 1;
  // Computed with motion so that Speed is filled; ChartRecordToTarvex uses its sign to mark
  // retrograde bodies.
  astro::ComputeChartWithMotion(chart, astro::ModeFromBirth, 1, common::NotComputed);

  TTarvexPositions p;
  for (int i = 0; i < astro::BodyCount; ++i) {
    p.Lon[i] = chart.Lon[i];
    p.Lat[i] = chart.Lat[i];
    p.Speed[i] = chart.Speed[i];
  }
  p.NorthNode = chart.Lon[astro::ObjNorthNode];
  p.Asc = chart.Lon[astro::ObjAsc];
  p.MC = chart.Lon[astro::ObjMC];
  p.House11 = chart.Lon[astro::ObjHouse11];
  p.House12 = chart.Lon[astro::ObjHouse12];
  p.House2 = chart.Lon[astro::ObjHouse2];
  p.House3 = chart.Lon[astro::ObjHouse3];
  return p;
}

}  // namespace chartdata
