// The pictures of the toolbar, drawn by us as SVG and rendered while the program is built
// (rendered_pictures.h).
#pragma once

#include <QPixmap>
#include <QSize>

namespace tavoli {

// Returns toolbar picture `number` (501 for the question mark, ...) rendered at 20x20 on a
// transparent ground, or a null pixmap when the program has no such picture.
QPixmap LoadBarPicture(int number);
// Returns "ZEM", the computer beside a phone at the right end of the toolbar (50x36).
QPixmap LoadGroundPicture();

}  // namespace tavoli
