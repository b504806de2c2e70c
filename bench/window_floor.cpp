// The floor the desktop program's start is measured against (scripts/bench): the least a Qt
// main window with a menu bar, a tool bar and a status bar costs, built with the program's
// flags and started the same way.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Floor"));
  for (const char* title : {"&File", "&Edit", "&View", "&Help"}) {
    QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(title));
    menu->addAction(QStringLiteral("Item"));
  }
  QToolBar* tools = window.addToolBar(QStringLiteral("Tools"));
  for (int i = 0; i < 8; ++i) tools->addAction(QStringLiteral("T%1").arg(i));
  window.setCentralWidget(new QWidget);
  window.statusBar()->showMessage(QStringLiteral("Ready"));
  window.resize(640, 480);
  window.show();
  return app.exec();
}
