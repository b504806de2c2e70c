// The two tables the bars are built from: which picture buttons and gaps the toolbar holds,
// and how wide the status fields are. They are kept as binary resources of 16-bit
// little-endian words (the number of entries, then one pair per entry) and read once when
// the main window is set up; without them the window cannot be built.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace tavoli {

// One pair of "ToolBarData": a picture button, or a gap when `picture` is 0 (then `command`
// holds the gap's width in pixels).
struct ToolBarItemSpec {
  std::uint16_t picture = 0;
  std::uint16_t command = 0;
  bool IsGap() const { return picture == 0; }
};

// One pair of "StatusBarData": the field is 8 * width_units + 9 pixels wide.
struct StatusFieldSpec {
  enum Alignment : std::uint16_t { kLeft = 0, kRight = 1, kCentred = 2 };
  std::uint16_t width_units = 0;
  std::uint16_t alignment = kLeft;
};

struct BarTables {
  std::vector<ToolBarItemSpec> tool_bar;
  std::vector<StatusFieldSpec> status_bar;
};

// Where the program keeps its tables (Qt resource paths).
inline constexpr char kToolBarDataPath[] = ":/bars/ToolBarData";
inline constexpr char kStatusBarDataPath[] = ":/bars/StatusBarData";

// Returns both tables parsed from their bytes, or nothing with `error` (when given) saying
// which table is damaged and how: a table must hold its count and exactly that many pairs,
// and every status field's alignment must be 0, 1 or 2.
std::optional<BarTables> ParseBarTables(QByteArrayView toolbar, QByteArrayView statusbar,
                                        QString* error);

// Returns the tables read from the given files (resource paths or plain files), or nothing
// with `error` saying which one is missing or damaged.
std::optional<BarTables> LoadBarTables(const QString& toolbar_path, const QString& statusbar_path,
                                       QString* error);

// Returns the program's own tables, read from its resources.
std::optional<BarTables> LoadBarTables(QString* error);

}  // namespace tavoli
