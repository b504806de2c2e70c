// The small pictures of the list views (storages, VIP, network states, message states,
// calendar types and alarms, the Info rows), drawn by us as SVG files under resources/views/.
#pragma once

#include <QPixmap>
#include <QSize>
#include <string_view>

class QPainter;
class QRectF;

namespace tavoli {

// The size a bitmap of the views has on the screen; empty for an unknown name.
QSize ViewBitmapSize(std::string_view name);
// The bitmap at its screen size, cached for the run; null for an unknown name.
const QPixmap& ViewBitmap(std::string_view name);
// Draws the bitmap scaled into `target` (the printer's pages want it sharp at any size).
void RenderViewBitmap(QPainter& painter, std::string_view name, const QRectF& target);

}  // namespace tavoli
