// The rows a view of the main window's list shows, laid out once from the context's lists
// and kept until the list, the font or the columns change: the painter draws any band of
// them without walking the list again, and the printer pages through the same rows.
//
//   ViewLayout layout = BuildViewLayout(context, ViewKind::kSms, 2, metrics);
//   for (const ViewRow& row : layout.rows) ...   // row.kind, row.col3, row.record
#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "texts/view_kind.h"

namespace tavoli {

struct AppContext;
class NameIndex;

enum class RowKind {
  kBlank,   // an empty row between groups
  kText,    // a line of a wrapped text: a title, a group header, a message or entry text
  kRecord,  // a row of six columns (PaintRow)
};

struct ViewRow {
  RowKind kind = RowKind::kBlank;
  int number = -1;           // column 1; -1 for none
  std::string_view bitmap;   // column 2; empty for none
  std::string_view bitmap5;  // column 5, before its text; empty for none
  QString col3, col4, col5;
  int index = -1;  // column 6 as "(index)"; -1 for none
  QString suffix;  // column 6 after the index
  // Column 3 is the name NameForNumber finds for this number, looked up when the row is
  // shown (the entry keeps its empty name: painting changes no record). `lookup_if_differs`:
  // the found name is shown only when it is not the number itself.
  bool name_lookup = false;
  bool lookup_if_differs = false;
  std::string lookup_number;  // cp1250
  // The row's record: its position in the view's own list (the phonebook list, the
  // messages, the preferred operators, the calendar); -1 when the row selects nothing.
  int record = -1;
};

struct ViewLayout {
  ViewKind view = ViewKind::kLocalList;
  std::vector<ViewRow> rows;
};

// What the layout needs of the surface it is drawn on: the column positions (already scaled
// for a printer) and the width of a text in the list font, for breaking wrapped texts.
struct LayoutMetrics {
  std::array<int, 6> positions{};
  std::function<int(const QString&)> text_width;
};

// Lays out the rows of `view` from what the context holds in memory; reads nothing.
// `sort_column` orders the phonebook views (2 the list's own order with group headers, 3 by
// name, 4 by number, 6 by storage and index).
ViewLayout BuildViewLayout(const AppContext& context, ViewKind view, int sort_column,
                           const LayoutMetrics& metrics);

// Returns the positions of `list`'s entries in the order a phonebook view shows them for
// `sort_column`: the services' SortedOrder (an index permutation, no copy of the entries).
class PhoneBookList;
std::vector<std::size_t> PhoneBookViewOrder(const PhoneBookList& list, int sort_column);

// Returns whether the header's sort buttons act in `view`: the local list, phone list, calls
// and calendar views.
bool ViewTakesSortColumn(ViewKind view);

// Breaks `text` into the lines PaintWrappedText draws: at most 250 characters each, shortened
// (never below 10 characters) until it fits `width`; a shortened line ends just after a blank
// or one of ! , . : ; ? found within its last 20 characters, when there is one.
std::vector<QString> WrapText(const QString& text, int width,
                              const std::function<int(const QString&)>& text_width);

// Column 3 of `row` as shown: its own text, or the name looked up for its number.
QString ShownColumn3(const ViewRow& row, const NameIndex& names);

}  // namespace tavoli
