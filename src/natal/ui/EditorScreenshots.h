#pragma once
// Pictures of the model editor for the screenshot mode: the pages
// "Aspects", "Position", "Stellium" and "Coordinates" after "Add to List",
// "Planets Status" and "Harmonics".

#include <QString>

namespace natal_ui {

// Writes editor-aspects.png, editor-position.png, editor-stellium.png,
// editor-coordinates.png, status.png and harmonics.png into `folder`; false
// when a file could not be written.
bool SaveEditorScreenshots(const QString& folder);

}  // namespace natal_ui
