// The list font: the settings keep it as the fields of a logical-font description (the lf*
// keys); the windows draw with a QFont. One mapping both ways, so a font chosen in the font
// dialog, saved and loaded again is the same font.
#pragma once

#include <QFont>

#include "data/settings.h"

namespace tavoli {

// The QFont a logical font describes (negative height: character height in pixels; positive:
// cell height; weight 400 normal, 700 bold).
QFont FontFromLogical(const LogicalFont& logical);
// The logical font of `font`: what the lf* keys store. The face name is cut to 31 characters.
LogicalFont LogicalFromFont(const QFont& font);
// The font of the list view: the custom font of the settings when one is set, else the
// application's default font.
QFont ListFont(const Settings& settings);

}  // namespace tavoli
