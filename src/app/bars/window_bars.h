// The painted bars of the main window under the names the window uses: the toolbar, the
// status bar and the column header, and the tables the toolbar and the status bar are built
// from.
#pragma once

#include <QString>
#include <optional>

#include "app/bars/bar_tables.h"
#include "app/list/column_header.h"
#include "app/bars/status_bar.h"
#include "app/bars/tool_bar.h"

namespace tavoli {
using WindowBarTables = BarTables;
using WindowToolBar = ToolBar;
using WindowStatusBar = StatusBar;
using WindowColumnHeader = ColumnHeader;
inline std::optional<WindowBarTables> LoadWindowBarTables(QString* error) {
  return LoadBarTables(error);
}
}  // namespace tavoli
