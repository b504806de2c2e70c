// What the main window's list shows and which of its rows the user picked, kept in the
// application context so the command handlers (editing, deleting, composing a message)
// read the selection without knowing the list view, and the session can forget it when the
// list under it changes.
#pragma once

#include <optional>
#include <string>

#include "data/calendar/calendar_entry.h"
#include "services/networks.h"
#include "services/phonebook/phonebook_entry.h"
#include "services/sms/sms_message.h"
#include "texts/view_kind.h"

namespace tavoli {

struct ViewSelection {
  static constexpr int kNone = -1000;

  // Where the user clicked (pixels from the top of the list, scroll included) and the row
  // index under it; kNone when nothing is selected.
  int selection_y = kNone;
  int selected_row_index = kNone;

  // The record of the selected row in the current view's list, filled after each layout of
  // the rows: at most one is set. `list_index` is that record's position in its own list
  // (the local, phone or calls list, the messages, the preferred operators, the calendar),
  // -1 when none.
  std::optional<PhoneBookEntry> entry;              // SelectedEntry
  std::optional<SmsMessage> sms;                    // SelectedSms
  std::optional<OperatorEntry> preferred_operator;  // SelectedOperator
  std::optional<CalendarEntry> calendar_entry;      // SelectedCalendarEntry
  int list_index = -1;

  // SelectedNumber (at most 32 characters) and the contact record number behind it.
  std::string number;
  int contact_record = -1;

  // Drops the records (each layout sets them again); the click position stays.
  void ClearRecords() {
    entry.reset();
    sms.reset();
    preferred_operator.reset();
    calendar_entry.reset();
    list_index = -1;
    number.clear();
    contact_record = -1;
  }
  // Nothing selected any more: after a reload, a view switch or a new sort order.
  void Forget() {
    selection_y = kNone;
    selected_row_index = kNone;
    ClearRecords();
  }
  bool HasRow() const { return selected_row_index != kNone; }
};

struct ViewState {
  ViewKind current_view = ViewKind::kLocalList;  // CurrentView
  int sort_column = 2;                           // SortColumn: 2, 3, 4 or 6
  ViewSelection selection;
};

}  // namespace tavoli
