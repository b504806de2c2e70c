// Printing the current view: the printout the print job pages through, and the job itself.
// The print is the screen's paint of the same rows on the printer, with every x position
// times PrintScale and the page's band of rows; it reads nothing from the phone and leaves
// the selection alone.
//
//   ListPrintout printout(context);
//   printout.SetPrintParameters(printer, page.width(), page.height(), ScreenWidth());
//   for (int page = 1; printout.HasNextPage(page); ++page) printout.PrintPage(painter, page);
#pragma once

#include <QFont>
#include <QString>
#include <memory>

#include "app/list/view_rows.h"

class QPaintDevice;
class QPainter;
class QWidget;

namespace tavoli {

class PrintTarget;
class NameIndex;
struct AppContext;
struct Settings;

// The width of the screen in pixels.
int ScreenWidth();

// The width the current view's columns take on the screen, in the list font: up to the end
// of the widest text of the last column (or of a title row), and one character more.
// PrintScale is the page width against it, so the printed columns span the page.
int PrintedWidth(const AppContext& context);

// The printer font: with a custom list font, a copy whose height is its height × scale
// rounded to the nearest integer, halves to the even neighbour; otherwise the application's
// default font at its screen pixel size × scale. Either way the texts keep their place
// against the scaled columns as on the screen.
QFont PrinterFont(const Settings& settings, double print_scale);

class ListPrintout {
 public:
  explicit ListPrintout(const AppContext& context);
  ~ListPrintout();

  // The document name of the job.
  static QString Title() { return QStringLiteral("Tavoli"); }

  // PrintScale, the printer font, the row height measured on `printer` and RowsPerPage, and
  // the view's rows laid out with them. `screen_width` serves only when the view has no
  // width of its own.
  void SetPrintParameters(QPaintDevice& printer, int page_width, int page_height, int screen_width);
  // (RowCount − 1) div RowsPerPage + 1, RowCount being the rows plus one.
  int PageCount() const;
  bool HasNextPage(int page) const { return page <= PageCount(); }
  // Draws rows RowsPerPage × (page − 1) + 1 … RowsPerPage × page of the view.
  void PrintPage(QPainter& painter, int page);

  double print_scale() const { return print_scale_; }
  int rows_per_page() const { return rows_per_page_; }
  int row_height() const { return row_height_; }
  const ViewLayout& layout() const { return layout_; }

 private:
  const AppContext& context_;
  double print_scale_ = 1.0;
  QFont font_;
  int row_height_ = 1;
  int rows_per_page_ = 1;
  std::array<int, 6> positions_{};
  ViewLayout layout_;
  // The names of rows without one, indexed at the first page: the lists do not change
  // while the job runs.
  std::unique_ptr<NameIndex> names_;
};

// Prints the current view on `printer` (its page range, when one is set), with the job's
// progress and an abort button in a progress box over `parent`. Returns false when the job
// could not start or was aborted.
bool PrintCurrentView(const AppContext& context, PrintTarget& printer, QWidget* parent);

}  // namespace tavoli
