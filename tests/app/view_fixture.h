// A list view over the in-process simulated phone, for the tests of the views: the
// application context of a SimulatedPhoneRig with its files in a temporary directory, a
// local list of its own, and a ListView in a plain window under a column-header strip.
#pragma once

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>
#include <fstream>
#include <memory>
#include <string>

#include "app/canvas.h"
#include "app/list/list_view.h"
#include "data/settings.h"
#include "session/app_context.h"
#include "support/simulated_phone_rig.h"
#include "support/temp_dir.h"
#include "texts/cp1250.h"

namespace tavoli::testing {

// The local list file the fixture starts with (cp1250 on disk).
inline constexpr std::string_view kLocalListText =
    "\"SM\",1,\"Kováčová Žofia\",\"'+421905111222\",\" \",145\r\n"
    "\"SM\",2,\"Ďurčo Ľubomír\",\"'0905333444\",\"!\",129\r\n"
    "\"ME\",1,\"Šťastný Ján\",\"'+421903555666\",\" \",145\r\n"
    "\"ME\",2,\"Zuzana Malá\",\"'0911777888\",\" \",129\r\n"
    "\"ON\",1,\"Moje číslo\",\"'+421905000000\",\" \",145\r\n"_cp;

class ViewFixture {
 public:
  explicit ViewFixture(phonesim::Scenario scenario = phonesim::DefaultScenario())
      : rig(std::move(scenario)), context(rig.context) {
    SetDataDir(context.settings, dir.path());
    context.settings.local_list_path = dir.File("TAVOLI.csv");
    context.settings.local_dbf_path = dir.File("TAVOLI.DBF");
    std::ofstream(context.settings.local_list_path, std::ios::binary) << kLocalListText;
    window.resize(760, 420);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Stands where the main window puts its ColumnHeader.
    header = new QLabel(QStringLiteral("  č.   typ   meno / text   číslo / čas   ...   index"));
    header->setFixedHeight(20);
    layout->addWidget(header);
    view = new ListView(context);
    layout->addWidget(view);
    window.show();
  }

  // Makes `kind` the current view, as the view commands do, and lets the queued read run.
  void Show(ViewKind kind) {
    context.view.current_view = kind;
    view->ShowView();
    Settle();
  }
  // Runs the event queue until no read waits in it.
  void Settle() {
    for (int i = 0; i < 20; ++i) {
      QApplication::processEvents();
      if (!view->ReadQueued()) break;
    }
    QApplication::processEvents();
  }

  TempDir dir;
  SimulatedPhoneRig rig;
  AppContext& context;
  QWidget window;
  QLabel* header = nullptr;
  ListView* view = nullptr;
};

// A canvas that keeps what the painter drew, one record per call.
class RecordingCanvas final : public Canvas {
 public:
  struct Text {
    int x, top;
    QString text;
    QColor color;
    int clip_left = 0, clip_right = 0;  // clip_right <= clip_left: not clipped on the right
  };
  struct Bitmap {
    int x, top;
    std::string name;
    int clip_left = 0, clip_right = 0;
  };

  explicit RecordingCanvas(int row_height = 16) : row_height_(row_height) {}

  int RowHeight() const override { return row_height_; }
  int CharWidth() const override { return 8; }
  int TextWidth(const QString& text) const override { return 7 * static_cast<int>(text.size()); }
  int BitmapWidth(std::string_view) const override { return 16; }
  void FillRect(const QRect& rect, const QColor& color) override { fills.push_back({rect, color}); }
  void DrawRule(int, int, int y, int, const QColor&) override { rules.push_back(y); }
  void DrawText(int x, int top, const QString& text, const QColor& color, int clip_left,
                int clip_right) override {
    if (!text.isEmpty()) texts.push_back({x, top, text, color, clip_left, clip_right});
  }
  void DrawBitmap(int x, int top, std::string_view name, int clip_left, int clip_right) override {
    bitmaps.push_back({x, top, std::string(name), clip_left, clip_right});
  }

  // The texts drawn on the row whose top is `top`, left to right.
  QStringList TextsAt(int top) const {
    QStringList out;
    for (const Text& t : texts) {
      if (t.top == top) out << t.text;
    }
    return out;
  }
  bool HasText(const QString& text) const {
    for (const Text& t : texts) {
      if (t.text == text) return true;
    }
    return false;
  }

  std::vector<Text> texts;
  std::vector<Bitmap> bitmaps;
  std::vector<std::pair<QRect, QColor>> fills;
  std::vector<int> rules;

 private:
  int row_height_;
};

}  // namespace tavoli::testing
