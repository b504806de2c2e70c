/*
 * Turns the lists held in the context into a flat sequence of rows that can be painted, printed or
 * selected without going back to the lists. BuildViewLayout picks the builder for the view, and
 * the builders append through a RowSink, which writes straight into the layout being returned.
 * Long texts pass through WrapText and become several text rows, while a record row carries the
 * position of its entry in the source list, which the selection code later uses to find it. Names
 * missing from a row are only marked here; ShownColumn3 finds them when the row is shown.
 */
#include "app/list/view_rows.h"

#include <algorithm>

#include "app/qt_text.h"
#include "app/list/view_rows_internal.h"
#include "services/name_index.h"
#include "session/app_context.h"
#include "session/phonebook_operations.h"
#include "texts/message_text.h"
#include "texts/name_tables.h"

namespace tavoli {
namespace {

constexpr int kMessageLocalListHeading = 48;  // "Lokálny zoznam"
constexpr int kWrapChunk = 250;               // characters taken at most for one line
constexpr int kWrapShortest = 10;             // a line is never shortened below this
constexpr int kWrapLookBack = 19;             // characters given up at most to end at a blank

bool BreaksAfter(QChar c) {
  return c == u' ' || c == u'!' || c == u',' || c == u'.' || c == u':' || c == u';' || c == u'?';
}

QString TrimmedRight(const std::string& text) {
  // Only trailing spaces go, so a name made of nothing but spaces becomes empty and PhoneBookRows
  // then treats it as missing.
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  return ToQString(std::string_view(text).substr(0, end));
}

// The bitmaps by storage; names with static storage, as the rows keep views of them.
std::string_view StorageIconName(int storage) {
  // Rows keep string views, so the strings must outlive every layout. The array is built once on
  // first use and never changed afterwards.
  static const std::array<std::string, kStorageCount> kNames = [] {
    std::array<std::string, kStorageCount> names;
    for (int s = 0; s < kStorageCount; ++s) names[static_cast<std::size_t>(s)] = StorageIcon(s);
    return names;
  }();
  if (storage < 0 || storage >= kStorageCount) return {};
  return kNames[static_cast<std::size_t>(storage)];
}

enum class GroupCounts { kLocal, kPhone };

void PhoneBookRows(const AppContext& context, const PhoneBookList& list, int sort_column,
                   GroupCounts counts, view_rows::RowSink& sink) {
  const std::vector<std::size_t> order = PhoneBookViewOrder(list, sort_column);
  const bool groups = sort_column == 2;
  // No group is open yet, so the first entry gets a header when groups are shown.
  int group = -1;
  int number = 0;
  for (std::size_t position : order) {
    const PhoneBookEntry& entry = list[position];
    // Only the previous entry's storage is compared, so the order for sort column 2 has to keep
    // the entries of one storage together; a storage that came back later would get a second
    // header.
    if (groups && entry.storage != group) {
      group = entry.storage;
      // A blank row parts a header from whatever precedes it, the view's heading included. The
      // calls view has no heading, so its first header starts at the top.
      if (!sink.empty()) sink.Blank();
      std::string header = std::string(StorageName(group)) + "  (";
      if (counts == GroupCounts::kLocal) {
        const auto& local_counts = context.session.local_list()->counts;
        // kLocal reads the local list without a check, so it may be passed only when that list
        // exists, as BuildViewLayout makes sure. A storage past the known ones shows "(0)" here
        // and "()" for the phone lists.
        header += std::to_string(group < kStorageCount ? local_counts[group] : 0);
      } else if (group < kStorageCount) {
        // The rows shown under the header, not the phone's last report: an entry added or
        // deleted since would leave the count telling another story than the rows.
        const auto shown =
            std::count_if(list.begin(), list.end(),
                          [group](const PhoneBookEntry& e) { return e.storage == group; });
        // Three entries of a storage whose total is 100 give "(3/100)".
        header += std::to_string(shown) + "/" + std::to_string(context.phonebooks[group].total);
      }
      sink.Wrapped(ToQString(header + ")"));
    }
    // The shown number runs on across group headers instead of starting again in each group.
    ViewRow& row = sink.Record(++number, {}, TrimmedRight(entry.name), ToQString(entry.number), {},
                               entry.index);
    row.bitmap = StorageIconName(entry.storage);
    if (entry.vip) row.bitmap5 = kVipIcon;
    if (row.col3.isEmpty()) {
      // A row without a name shows one found for its number. If the lookup gives back just the
      // number, column 3 stays empty, since column 4 shows it already.
      row.name_lookup = true;
      row.lookup_if_differs = true;
      row.lookup_number = entry.number;
    }
    // This is the position in the unsorted list, not the row's place on the screen: with the order
    // 2, 0, 1 the first row shows number 1 but has record 2.
    row.record = static_cast<int>(position);
  }
}

}  // namespace

namespace view_rows {

ViewRow& RowSink::Record(int number, std::string_view bitmap, QString col3, QString col4,
                         QString col5, int index, QString suffix) {
  // The returned reference is good only until the next row is appended, as the vector may then
  // move its rows.
  ViewRow& row = layout_.rows.emplace_back();
  row.kind = RowKind::kRecord;
  row.number = number;
  row.bitmap = bitmap;
  row.col3 = std::move(col3);
  row.col4 = std::move(col4);
  row.col5 = std::move(col5);
  row.index = index;
  row.suffix = std::move(suffix);
  return row;
}

void RowSink::Wrapped(const QString& text) {
  // Wrapped text runs from the third column position to the sixth. An empty text adds no row at
  // all.
  const int width = metrics_.positions[5] - metrics_.positions[2];
  for (QString& line : WrapText(text, width, metrics_.text_width)) {
    ViewRow& row = layout_.rows.emplace_back();
    row.kind = RowKind::kText;
    row.col3 = std::move(line);
  }
}

}  // namespace view_rows

std::vector<std::size_t> PhoneBookViewOrder(const PhoneBookList& list, int sort_column) {
  // The services' permutation: the same order the list's own sort columns define, without
  // a second sort of our own to drift from it.
  const std::vector<int> sorted = SortedOrder(list, sort_column);
  return std::vector<std::size_t>(sorted.begin(), sorted.end());
}

bool ViewTakesSortColumn(ViewKind view) {
  return view == ViewKind::kLocalList || view == ViewKind::kPhoneList || view == ViewKind::kCalls ||
         view == ViewKind::kCalendar;
}

std::vector<QString> WrapText(const QString& text, int width,
                              const std::function<int(const QString&)>& text_width) {
  std::vector<QString> lines;
  qsizetype at = 0;
  while (at < text.size()) {
    const qsizetype taken = std::min<qsizetype>(kWrapChunk, text.size() - at);
    qsizetype length = taken;
    // A piece of 10 characters or fewer is taken without measuring, even if it is wider than the
    // column.
    if (length > kWrapShortest && text_width(text.mid(at, length)) > width) {
      // The longest prefix that fits, never below the shortest line: widths grow with the
      // prefix, so a search finds what dropping one character at a time would.
      qsizetype fits = kWrapShortest;
      qsizetype too_long = length;
      // `too_long` is always a length measured as too wide; `fits` is one that fits, or the
      // unmeasured minimum of 10. When 37 of 250 characters fit, the search tries 130, 70, 40, 25,
      // 32, 36, 38 and 37, and stops with 37.
      while (too_long - fits > 1) {
        const qsizetype middle = (fits + too_long) / 2;
        if (text_width(text.mid(at, middle)) > width) {
          too_long = middle;
        } else {
          fits = middle;
        }
      }
      length = fits;
    }
    // Only a line shortened for its width looks for a break. A full 250-character piece that fits
    // is cut where it ends, even inside a word.
    if (length < taken) {
      // With 37 characters fitting and a blank at offset 30, `back` reaches 6 and the line keeps
      // 31 characters, the blank included. Stopping while `back < length` leaves at least one
      // character, so the outer loop always advances.
      for (qsizetype back = 0; back <= kWrapLookBack && back < length; ++back) {
        if (BreaksAfter(text[at + length - 1 - back])) {
          length -= back;
          break;
        }
      }
    }
    lines.push_back(text.mid(at, length));
    at += length;
  }
  return lines;
}

QString ShownColumn3(const ViewRow& row, const NameIndex& names) {
  if (!row.name_lookup) return row.col3;
  const std::string found = names.NameFor(row.lookup_number);
  // Phonebook rows set this flag; message rows do not, so they show the number itself when that is
  // what the lookup returns.
  if (row.lookup_if_differs && found == row.lookup_number) return {};
  return ToQString(found);
}

ViewLayout BuildViewLayout(const AppContext& context, ViewKind view, int sort_column,
                           const LayoutMetrics& metrics) {
  ViewLayout layout;
  layout.view = view;
  view_rows::RowSink sink(layout, metrics);
  // A list the session does not hold gives a layout without rows, except in the networks view,
  // which keeps its first heading.
  switch (view) {
    case ViewKind::kLocalList:
      if (context.session.local_list()) {
        sink.Wrapped(ToQString(std::string(MessageText(kMessageLocalListHeading)) + " (" +
                               std::to_string(context.session.local_list()->entries.size()) + ")"));
        PhoneBookRows(context, context.session.local_list()->entries, sort_column,
                      GroupCounts::kLocal, sink);
      }
      break;
    case ViewKind::kPhoneList:
      if (context.session.phone_list()) {
        sink.Wrapped(ToQString(PhoneListHeading(context)));
        PhoneBookRows(context, *context.session.phone_list(), sort_column, GroupCounts::kPhone,
                      sink);
      }
      break;
    case ViewKind::kCalls:
      if (context.session.calls_list()) {
        PhoneBookRows(context, *context.session.calls_list(), sort_column, GroupCounts::kPhone,
                      sink);
      }
      break;
    case ViewKind::kSms:
      view_rows::SmsRows(context, sink);
      break;
    case ViewKind::kInfo:
      view_rows::InfoRows(context, sink);
      break;
    case ViewKind::kNetworks:
      view_rows::NetworkRows(context, sink);
      break;
    case ViewKind::kCalendar:
      view_rows::CalendarRows(context, sink);
      break;
  }
  return layout;
}

}  // namespace tavoli
