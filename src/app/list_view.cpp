#include "app/list_view.h"

#include <QPaintEvent>
#include <QPainter>

#include "session/app_context.h"

namespace tavoli {

ListView::ListView(AppContext& context, QWidget* parent)
    : QAbstractScrollArea(parent), context_(context) {}

void ListView::ShowView() { viewport()->update(); }

void ListView::ScrollCommand(int) {}

void ListView::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  painter.fillRect(event->rect(), palette().base());
}

}  // namespace tavoli
