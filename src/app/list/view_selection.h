// The record behind the selected row of a laid-out view, and the number it stands for:
// what the command handlers (edit, delete, dial, compose) and the contact card read.
#pragma once

#include "app/list/view_rows.h"

namespace tavoli {

struct AppContext;

// Returns the row SelectionY falls on when that row selects a record, else -1.
int SelectedRecordRow(const AppContext& context, const ViewLayout& layout, int row_height);

// Fills context.view.selection from the row under SelectionY: at most one of entry, sms,
// preferred_operator and calendar_entry, the record's list position, SelectedNumber (the
// entry's number, the message's address or a call entry's text; trimmed, at most 32
// characters) and the contact record behind it (a contact's index, else -1).
void FillViewSelection(AppContext& context, const ViewLayout& layout, int row_height);

}  // namespace tavoli
