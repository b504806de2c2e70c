// The list of the main window: shows the records of the current view as rows in six
// columns, lets the user pick one, and scrolls. It owns no data: it paints the context's
// lists and, when the current view lacks one, asks the session for it in a step queued
// before the paint (never inside it).
#pragma once

#include <QAbstractScrollArea>

namespace tavoli {

struct AppContext;

class ListView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  ListView(AppContext& context, QWidget* parent = nullptr);

  // The current view, its sort order, its data or the column positions changed: read what
  // the view lacks (queued, outside any paint), lay the rows out again and repaint.
  void ShowView();
  // The scroll commands 1006-1016 of the main window.
  void ScrollCommand(int command);

 signals:
  // A command chosen in the right-click menu, for the main window's command map.
  void CommandRequested(int command);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  AppContext& context_;
};

}  // namespace tavoli
