// Pictures rendered from their SVG while the program is built (picture_tool), loaded as
// finished pixels: a start draws no SVG.
#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

namespace tavoli {

// The sizes at which the program's icon is rendered: those the X11 window manager hints take
// from a scalable icon.
inline constexpr int kProgramIconSizes[] = {16, 32, 64, 128};

// Returns the picture stored at `path` (a .argb resource), or a null image when there is none
// or it is damaged.
QImage LoadRenderedPicture(const QString& path);

// The program's icon, of its rendered sizes.
QIcon ProgramIcon();

}  // namespace tavoli
