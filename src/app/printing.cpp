#include "app/printing.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QProgressDialog>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "app/list_font.h"
#include "app/list_painter.h"
#include "app/print_canvas.h"
#include "app/print_support.h"
#include "services/name_index.h"
#include "session/app_context.h"

namespace tavoli {

int ScreenWidth() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().width() : 1024;
}

QFont PrinterFont(const Settings& settings, double print_scale) {
  if (settings.custom_font && !settings.list_font.face_name.empty()) {
    LogicalFont scaled = settings.list_font;
    // std::nearbyint rounds halves to the even neighbour in the default rounding mode.
    const double height = std::nearbyint(settings.list_font.height * print_scale);
    scaled.height = static_cast<std::int16_t>(std::clamp(height, -32767.0, 32767.0));
    return FontFromLogical(scaled);
  }
  return QApplication::font();
}

ListPrintout::ListPrintout(const AppContext& context) : context_(context) {}

ListPrintout::~ListPrintout() = default;

void ListPrintout::SetPrintParameters(QPaintDevice& printer, int page_width, int page_height,
                                      int screen_width) {
  print_scale_ = screen_width > 0 ? static_cast<double>(page_width) / screen_width : 1.0;
  font_ = PrinterFont(context_.settings, print_scale_);
  const QFontMetrics metrics(font_, &printer);
  row_height_ = std::max(1, metrics.height());
  rows_per_page_ = std::max(1, page_height / row_height_);
  for (std::size_t i = 0; i < positions_.size(); ++i) {
    positions_[i] =
        static_cast<int>(std::lround(context_.settings.column_positions[i] * print_scale_));
  }
  const LayoutMetrics layout_metrics{
      positions_, [metrics](const QString& text) { return metrics.horizontalAdvance(text); }};
  layout_ = BuildViewLayout(context_, context_.view.current_view, context_.view.sort_column,
                            layout_metrics);
}

int ListPrintout::PageCount() const {
  const int row_count = RuledRowCount(layout_);
  return (row_count - 1) / rows_per_page_ + 1;
}

void ListPrintout::PrintPage(QPainter& painter, int page) {
  PrintCanvas canvas(painter, font_, print_scale_);
  PaintBand band;
  band.first_row = rows_per_page_ * (page - 1);
  band.last_row = band.first_row + rows_per_page_ - 1;
  band.y_origin = -band.first_row * row_height_;
  band.scale = print_scale_;
  const int selected = context_.view.selection.selected_row_index;
  if (selected >= 0 && selected < static_cast<int>(layout_.rows.size()) &&
      layout_.rows[static_cast<std::size_t>(selected)].record >= 0 &&
      context_.view.selection.selection_y >= 0) {
    band.selected_row = selected;
  }
  if (!names_) {
    names_ = std::make_unique<NameIndex>(
        NameSources{context_.phone_list ? &*context_.phone_list : nullptr,
                    context_.local_list ? &context_.local_list->entries : nullptr});
  }
  const NameIndex& names = *names_;
  // The painter scales the screen's column positions itself.
  std::array<int, 6> screen_positions{};
  for (std::size_t i = 0; i < screen_positions.size(); ++i) {
    screen_positions[i] = context_.settings.column_positions[i];
  }
  PaintListRows(canvas, layout_, screen_positions, ViewColors::From(context_.settings), band,
                [&names](const ViewRow& row) { return ShownColumn3(row, names); });
}

bool PrintCurrentView(const AppContext& context, PrintTarget& printer, QWidget* parent) {
  printer.SetDocName(ListPrintout::Title());
  QPainter painter;
  if (!painter.begin(&printer.Device())) return false;
  const QRect page = printer.PageRect();
  ListPrintout printout(context);
  printout.SetPrintParameters(printer.Device(), page.width(), page.height(), ScreenWidth());
  const int pages = printout.PageCount();
  int first = 1;
  int last = pages;
  if (const auto [from, to] = printer.PageRange(); from > 0) {
    first = std::max(1, from);
    last = std::min(pages, to > 0 ? to : pages);
  }
  QProgressDialog progress(QStringLiteral("Tlač zoznamu..."), QStringLiteral("Zrušiť"), 0,
                           std::max(1, last - first + 1), parent);
  progress.setWindowTitle(ListPrintout::Title());
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(500);
  bool aborted = false;
  for (int p = first; p <= last && printout.HasNextPage(p); ++p) {
    if (progress.wasCanceled()) {
      aborted = true;
      printer.Abort();
      break;
    }
    if (p > first) printer.NewPage();
    printout.PrintPage(painter, p);
    progress.setValue(p - first + 1);
  }
  painter.end();
  return !aborted;
}

}  // namespace tavoli
