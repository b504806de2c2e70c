// Screenshots of the windows under test, saved for a person to look at.
#pragma once

#include <QString>
#include <QWidget>

namespace tavoli::testing {

// Grabs `widget` and saves it as build/screenshots/<name>.png in the source tree; returns the
// file's path (empty when it could not be written).
QString SaveScreenshot(QWidget& widget, const QString& name);

}  // namespace tavoli::testing
