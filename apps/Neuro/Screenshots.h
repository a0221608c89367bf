#pragma once
// The hidden "--screenshots FOLDER" mode of Neuro (scripts/screenshots).

#include <QString>

namespace neuro {

// Loads the demonstration files of the program's data (or, when they are
// missing, a chart file and a model made for the occasion), walks through
// the tabs after groups and a short learning run, and saves one PNG per tab
// and window into `folder`. Returns the process exit code.
int SaveScreenshots(const QString& folder);

}  // namespace neuro
