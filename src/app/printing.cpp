#include "app/printing.h"

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QProgressDialog>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "app/button_texts.h"
#include "app/list/list_font.h"
#include "app/list/list_painter.h"
#include "app/print_canvas.h"
#include "app/print_support.h"
#include "services/name_index.h"
#include "session/app_context.h"

namespace tavoli {
namespace {

constexpr double kScreenDpi = 96.0;     // what the list font's pixels are on the screen
constexpr double kLargestGrowth = 1.5;  // against the screen's size on paper

}  // namespace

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
  // The screen's font grown as the columns are: measured at the printer's own resolution
  // instead, it stood too large for columns scaled from a wide screen and cut long numbers.
  QFont font = QApplication::font();
  const int screen_pixels = QFontInfo(font).pixelSize();
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(screen_pixels * print_scale))));
  return font;
}

int PrintedWidth(const AppContext& context) {
  const Settings& settings = context.settings;
  const QFontMetrics metrics(ListFont(settings));
  std::array<int, 6> positions{};
  for (std::size_t i = 0; i < positions.size(); ++i) positions[i] = settings.column_positions[i];
  const LayoutMetrics screen{
      positions, [&metrics](const QString& text) { return metrics.horizontalAdvance(text); }};
  const ViewLayout layout =
      BuildViewLayout(context, context.view.current_view, context.view.sort_column, screen);
  // The last column's texts run free; a title row runs from column 3.
  int width = positions[5] + metrics.horizontalAdvance(QStringLiteral("(000)"));
  for (const ViewRow& row : layout.rows) {
    if (row.kind == RowKind::kText) {
      width = std::max(width, positions[2] + metrics.horizontalAdvance(row.col3));
    } else if (row.kind == RowKind::kRecord) {
      QString last = row.index >= 0 ? QStringLiteral("(%1)").arg(row.index) : QString();
      last += row.suffix;
      width = std::max(width, positions[5] + metrics.horizontalAdvance(last));
    }
  }
  return width + metrics.averageCharWidth();
}

ListPrintout::ListPrintout(const AppContext& context) : context_(context) {}

ListPrintout::~ListPrintout() = default;

void ListPrintout::SetPrintParameters(QPaintDevice& printer, int page_width, int page_height,
                                      int screen_width) {
  // The columns as the screen shows them, grown to the page's width. Against the screen's
  // whole width, a wide screen put them on the left 43 % of an A4 page. A screen of narrow
  // columns does not blow the print up past half again the screen's own size on paper.
  const int printed = PrintedWidth(context_);
  print_scale_ = printed > 0 ? static_cast<double>(page_width) / printed : 1.0;
  const double natural = printer.logicalDpiX() / kScreenDpi;
  print_scale_ = std::min(print_scale_, kLargestGrowth * natural);
  if (print_scale_ <= 0) {
    print_scale_ = screen_width > 0 ? static_cast<double>(page_width) / screen_width : 1.0;
  }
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
    names_ = std::make_unique<NameIndex>(NameSources{
        context_.session.phone_list() ? &*context_.session.phone_list() : nullptr,
        context_.session.local_list() ? &context_.session.local_list()->entries : nullptr});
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
  QProgressDialog progress(QStringLiteral("Tlač zoznamu..."), CancelButtonText(), 0,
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
