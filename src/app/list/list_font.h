// The list font: the settings keep it as the fields of a logical-font description (the lf*
// keys); the windows draw with a QFont. One mapping both ways, so a font chosen in the font
// dialog, saved and loaded again is the same font, and a font confirmed unchanged keeps every
// lf* key as the file had it.
#pragma once

#include <QFont>

#include "data/settings.h"

namespace tavoli {

// The QFont a logical font describes: a negative height is the character height in pixels,
// a positive one the cell height (the line height the font is sized to), 0 the default
// size; weight 1-1000 as it stands (400 normal, 700 bold), 0 the default; italic, underline
// and strike-out; the face name.
QFont FontFromLogical(const LogicalFont& logical);
// The logical font of `font`: what the lf* keys store. The face name is cut to 31 characters;
// the height is the negative pixel height (a point size counts at 96 dots per inch).
LogicalFont LogicalFromFont(const QFont& font);
// The same, keeping from `kept` (the font the dialog started from) every field a QFont does
// not describe (width, escapement, orientation, character set, precisions, quality, pitch
// and family), and its height and weight when `font` has the size and weight `kept` gives.
LogicalFont LogicalFromFont(const QFont& font, const LogicalFont& kept);
// The font of the list view: the custom font of the settings when one is set, else the
// application's default font.
QFont ListFont(const Settings& settings);

}  // namespace tavoli
