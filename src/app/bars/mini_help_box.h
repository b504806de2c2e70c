// The small box that names the toolbar button under the pointer. It lives in the main
// window (below the toolbar, over whatever lies there) and lets every mouse event through.
#pragma once

#include <QString>
#include <QWidget>

namespace tavoli {

class MiniHelpBox : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kMaxText = 30;

  // A box for `text` (cut to 30 characters) whose top-left corner wants to be at `anchor`,
  // in the coordinates of `window`, the main window's client area.
  MiniHelpBox(const QString& text, QPoint anchor, QWidget* window);

  QString Text() const { return text_; }
  // Measures the text and moves the box so that it ends 2 pixels before the window's right
  // edge when it would reach past it, but never left of x = 0.
  void Place();

 protected:
  void paintEvent(QPaintEvent* event) override;
  // Follows the window's width, so a narrowed window still shows the whole box.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString text_;
  QPoint anchor_;
};

}  // namespace tavoli
