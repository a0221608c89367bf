#pragma once
// Pictures of the chart data dialogs for the documentation: atlas.png,
// data-entry.png, database.png and find-record.png, on the data files beside
// the program.

#include <QString>

namespace chartdata_ui {

// Writes the four pictures into `folder`; false when one could not be saved.
bool SaveChartDataScreenshots(const QString& folder);

}  // namespace chartdata_ui
