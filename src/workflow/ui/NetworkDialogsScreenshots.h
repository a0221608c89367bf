#pragma once
// Offscreen pictures of the network and model dialogs, for the screenshot
// program: weights.png (both tabs of the weights window side by side),
// generator.png, picker.png and read-network.png.

#include <QString>

#include "workflow/ui/StudyHeader.h"

namespace workflow_ui {

// Writes the four pictures into `dir` from the study as it is (a study
// without a network gives an empty weights window). Files of the options
// and of sample network pairs go to a temporary folder, never beside the
// program. Returns false, with the reason on stderr, when a picture could
// not be written.
bool SaveNnWindowScreenshots(const QString& dir, workflow::TStudy& study);

}  // namespace workflow_ui
