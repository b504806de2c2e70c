// Scrolling the list view by one page: a 15000-entry phone list and a 1000-message SMS list.
// The rows are laid out once; a page down paints only the rows that come into view, so the
// time per page does not grow with the list. Reported as "ms_per_page".
//
// Switching the view between the local list and Info and painting it: at 15000 entries as at
// 1500 ("switch_growth"), and against the floor of a Qt program, two QTableViews in a stack
// over models of the same sizes ("switch_to_floor").
#include <benchmark/benchmark.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableView>
#include <chrono>
#include <cstdlib>
#include <string>

#include "app/list/list_view.h"
#include "app/screen_canvas.h"
#include "link/clock.h"
#include "link/serial_port.h"
#include "session/app_context.h"
#include "texts/user_interface.h"

namespace tavoli {
namespace {

// No phone behind the context: the views show only what is in memory.
class NoPort final : public SerialPort {
 public:
  int Open(std::string_view, int32_t) override { return -1; }
  void Close() override {}
  bool IsOpen() const override { return false; }
  bool Write(std::string_view) override { return false; }
  ReadResult Read(char*, std::size_t) override { return {}; }
  int PollFd() const override { return -1; }
};

class QuietUi final : public UserInterface {
 public:
  Button Box(BoxKind, std::string_view, std::string_view) override { return Button::kOk; }
  void ShowBusy(BusyBox) override {}
  void HideBusy(BusyBox) override {}
  void ShowProgress(std::string_view) override {}
  void RefreshStatus() override {}
  std::optional<std::string> AskAccessCode(std::string_view) override { return std::nullopt; }
  std::optional<PukAnswer> AskPuk(std::string_view, std::string_view) override {
    return std::nullopt;
  }
  void Yield(int, int) override {}
  bool EscPressed() override { return false; }
};

struct Rig {
  NoPort port;
  SteadyClock clock;
  QuietUi ui;
  AppContext context{Settings{}, port, clock, ui};
};

// Pages down through the view, painting what each step exposes, and reports the time per page.
void ScrollPages(benchmark::State& state, Rig& rig, ViewKind view) {
  rig.context.view.current_view = view;
  ListView list(rig.context);
  list.resize(760, 600);
  list.ShowView();
  QImage image(list.viewport()->size(), QImage::Format_RGB32);
  QScrollBar* v = list.verticalScrollBar();
  std::chrono::steady_clock::duration spent{};
  long pages = 0;
  for (auto _ : state) {
    if (v->value() >= v->maximum()) {
      // Laid out afresh for the next pass, outside the time of a page: every pass shows its
      // rows for the first time, names looked up and all, as a user scrolling a list does.
      list.ShowView();
      v->setValue(0);
    }
    const auto start = std::chrono::steady_clock::now();
    list.ScrollCommand(Command::kPageDown);
    QPainter painter(&image);
    ScreenCanvas canvas(painter, list.ListViewFont());
    benchmark::DoNotOptimize(list.PaintExposed(canvas, image.rect()));
    painter.end();
    spent += std::chrono::steady_clock::now() - start;
    ++pages;
  }
  state.counters["ms_per_page"] =
      std::chrono::duration<double, std::milli>(spent).count() / static_cast<double>(pages);
}

// A phone list of `entries`; every fifth entry has no name, so its row looks the name up
// when shown.
void FillPhoneList(Rig& rig, int entries) {
  rig.context.phonebooks.set_supported_storages(kPhoneListStorages);
  for (int s = 0; s < kStorageCount; ++s) rig.context.phonebooks.MarkFilled(s);
  rig.context.session.ReadPhoneList([&](PhoneBookList& list) {
    for (int i = 0; i < entries; ++i) {
      list.Insert({.index = static_cast<std::int16_t>(i % 30000 + 1),
                   .number = "+42190" + std::to_string(1000000 + i),
                   .name = i % 5 == 0 ? "" : "Meno " + std::to_string(i),
                   .storage = static_cast<std::uint8_t>(i % 3)});
    }
    return Session::PhonebookRead{true, true};
  });
}

void BM_PhoneListPageDown(benchmark::State& state) {
  Rig rig;
  FillPhoneList(rig, static_cast<int>(state.range(0)));
  ScrollPages(state, rig, ViewKind::kPhoneList);
}
BENCHMARK(BM_PhoneListPageDown)->Arg(1500)->Arg(15000)->Unit(benchmark::kMillisecond);

// Laying the view out afresh (a list, the font or the columns changed), with the index of
// the lists' numbers for the rows without a name: once per change, not per paint.
void BM_PhoneListLayout(benchmark::State& state) {
  Rig rig;
  FillPhoneList(rig, static_cast<int>(state.range(0)));
  rig.context.view.current_view = ViewKind::kPhoneList;
  ListView list(rig.context);
  list.resize(760, 600);
  for (auto _ : state) list.ShowView();
}
BENCHMARK(BM_PhoneListLayout)->Arg(15000)->Unit(benchmark::kMillisecond);

void BM_SmsListPageDown(benchmark::State& state) {
  Rig rig;
  rig.context.session.ReadMessages([&](SmsList& list) {
    for (int i = 0; i < static_cast<int>(state.range(0)); ++i) {
      SmsMessage m;
      m.index = i + 1;
      m.status = static_cast<std::uint8_t>(i % 4);
      // Numbers the phone list does not hold: each message's name is looked up in all of it.
      m.address = "+42191" + std::to_string(1000000 + i);
      m.display_time = "12.6.2001 15:17:09";
      m.sort_key = "2001/06/12 15:17:09";
      m.joined_text = std::string(40 + i % 300, 'a');
      for (std::size_t k = 7; k < m.joined_text.size(); k += 8) m.joined_text[k] = ' ';
      list.Insert(std::move(m));
    }
    return true;
  });
  // The names of the messages' senders are looked up in the phone list, when there is one.
  if (state.range(1) > 0) FillPhoneList(rig, static_cast<int>(state.range(1)));
  ScrollPages(state, rig, ViewKind::kSms);
}
BENCHMARK(BM_SmsListPageDown)
    ->Args({100, 0})
    ->Args({1000, 0})
    ->Args({1000, 15000})
    ->Unit(benchmark::kMillisecond);

// A local list of `entries` in the shape the CSV gives it, and Info rows read already.
void FillLocalList(Rig& rig, int entries) {
  auto local = rig.context.session.EditLocalList(Session::Missing::kMake);
  for (int i = 0; i < entries; ++i) {
    local->entries.Insert({.index = static_cast<std::int16_t>(i % 30000 + 1),
                           .number = "+42190" + std::to_string(1000000 + i),
                           .name = "Meno " + std::to_string(i),
                           .storage = static_cast<std::uint8_t>(i % 3)});
  }
  rig.context.session.ReadPhoneInfo([](PhoneInfo& info) { info.info_read = true; });
}

using Clock = std::chrono::steady_clock;

// Our list: each step switches the view and paints the window's list.
class OurSwitch {
 public:
  explicit OurSwitch(int entries) {
    FillLocalList(rig_, entries);
    list_.resize(760, 600);
    rig_.context.view.current_view = ViewKind::kLocalList;
    list_.ShowView();
  }
  Clock::duration Step() {
    ViewKind& view = rig_.context.view.current_view;
    const auto start = Clock::now();
    view = view == ViewKind::kInfo ? ViewKind::kLocalList : ViewKind::kInfo;
    list_.ShowView();
    list_.render(&image_);
    return Clock::now() - start;
  }

 private:
  Rig rig_;
  ListView list_{rig_.context};
  QImage image_{760, 600, QImage::Format_RGB32};
};

// The floor: a model of `rows` rows and six columns of text.
class FloorModel final : public QAbstractTableModel {
 public:
  explicit FloorModel(int rows) : rows_(rows) {}
  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_; }
  int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 6; }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole) return {};
    return QStringLiteral("%1 %2").arg(index.row()).arg(index.column());
  }

 private:
  int rows_;
};

class FloorSwitch {
 public:
  explicit FloorSwitch(int entries) : list_model_(entries), info_model_(12) {
    for (QTableView* table : {&list_, &info_}) {
      table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
      table->verticalHeader()->setDefaultSectionSize(16);
      stack_.addWidget(table);
    }
    list_.setModel(&list_model_);
    info_.setModel(&info_model_);
    stack_.resize(760, 600);
    stack_.render(&image_);
  }
  Clock::duration Step() {
    const auto start = Clock::now();
    stack_.setCurrentIndex(1 - stack_.currentIndex());
    stack_.render(&image_);
    return Clock::now() - start;
  }

 private:
  FloorModel list_model_;
  FloorModel info_model_;
  QStackedWidget stack_;
  QTableView list_, info_;
  QImage image_{760, 600, QImage::Format_RGB32};
};

double Milliseconds(Clock::duration spent, long steps) {
  return std::chrono::duration<double, std::milli>(spent).count() / static_cast<double>(steps);
}

// The switches at 1500 and at 15000 entries, taken in turn so both see the same machine.
void BM_ViewSwitchGrowth(benchmark::State& state) {
  OurSwitch small(1500), large(15000);
  Clock::duration small_spent{}, large_spent{};
  long steps = 0;
  for (auto _ : state) {
    small_spent += small.Step();
    large_spent += large.Step();
    ++steps;
  }
  state.counters["switch_ms_1500"] = Milliseconds(small_spent, steps);
  state.counters["switch_ms_15000"] = Milliseconds(large_spent, steps);
  state.counters["switch_growth"] =
      Milliseconds(large_spent, steps) / Milliseconds(small_spent, steps);
}
BENCHMARK(BM_ViewSwitchGrowth)->Iterations(400)->Unit(benchmark::kMillisecond);

// Our switch at 15000 entries against the floor's between two table views.
void BM_ViewSwitchAgainstFloor(benchmark::State& state) {
  OurSwitch ours(15000);
  FloorSwitch floor(15000);
  Clock::duration our_spent{}, floor_spent{};
  long steps = 0;
  for (auto _ : state) {
    our_spent += ours.Step();
    floor_spent += floor.Step();
    ++steps;
  }
  state.counters["switch_ms"] = Milliseconds(our_spent, steps);
  state.counters["floor_switch_ms"] = Milliseconds(floor_spent, steps);
  state.counters["switch_to_floor"] =
      Milliseconds(our_spent, steps) / Milliseconds(floor_spent, steps);
}
BENCHMARK(BM_ViewSwitchAgainstFloor)->Iterations(400)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tavoli

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
