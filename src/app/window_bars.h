// The painted bars of the main window: the toolbar, the status bar and the column header,
// and the tables the toolbar and the status bar are built from. Until the bars are in the
// tree the window carries stand-ins of the same outline (bar_placeholders.h).
#pragma once

#include <QString>
#include <optional>

#if __has_include("app/tool_bar.h") && __has_include(                              \
                                           "app/status_bar.h") &&                  \
                                           __has_include("app/column_header.h") && \
                                                         __has_include("app/bar_tables.h")
#include "app/bar_tables.h"
#include "app/column_header.h"
#include "app/status_bar.h"
#include "app/tool_bar.h"

namespace tavoli {
using WindowBarTables = BarTables;
using WindowToolBar = ToolBar;
using WindowStatusBar = StatusBar;
using WindowColumnHeader = ColumnHeader;
inline std::optional<WindowBarTables> LoadWindowBarTables(QString* error) {
  return LoadBarTables(error);
}
}  // namespace tavoli
#else
#include "app/bar_placeholders.h"

namespace tavoli {
using WindowBarTables = PlaceholderBarTables;
using WindowToolBar = PlaceholderToolBar;
using WindowStatusBar = PlaceholderStatusBar;
using WindowColumnHeader = PlaceholderColumnHeader;
inline std::optional<WindowBarTables> LoadWindowBarTables(QString* error) {
  return LoadPlaceholderBarTables(error);
}
}  // namespace tavoli
#endif
