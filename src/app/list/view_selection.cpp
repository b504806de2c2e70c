/*
 * Works out which record the selection's pixel position falls on and puts that record and its
 * number into the context's selection. SelectedRecordRow turns the position into a row of the
 * layout, and FillViewSelection follows the row's record into the session's list for that view.
 * The old records are cleared first, so every early return leaves the selection without one. The
 * layout and row height must be those the position was made with, or another row is found.
 */
#include "app/list/view_selection.h"

#include "data/contacts/contact_record.h"
#include "session/app_context.h"

namespace tavoli {
namespace {

constexpr std::size_t kSelectedNumberMax = 32;

const PhoneBookList* PhoneBookOfView(const AppContext& context, ViewKind view) {
  switch (view) {
    case ViewKind::kLocalList:
      return context.session.local_list() ? &context.session.local_list()->entries : nullptr;
    case ViewKind::kPhoneList:
      return context.session.phone_list() ? &*context.session.phone_list() : nullptr;
    case ViewKind::kCalls:
      return context.session.calls_list() ? &*context.session.calls_list() : nullptr;
    default:
      return nullptr;
  }
}

}  // namespace

int SelectedRecordRow(const AppContext& context, const ViewLayout& layout, int row_height) {
  const int y = context.view.selection.selection_y;
  // A negative position means nothing is selected; the height check also keeps the division below
  // from dividing by zero.
  if (y < 0 || row_height <= 0) return -1;
  // With rows 16 pixels high, position 50 gives row 3, which covers 48 to 63; a layout of three
  // rows then has no such row and the result is -1.
  const int row = y / row_height;
  if (row >= static_cast<int>(layout.rows.size())) return -1;
  return layout.rows[static_cast<std::size_t>(row)].record >= 0 ? row : -1;
}

void FillViewSelection(AppContext& context, const ViewLayout& layout, int row_height) {
  ViewSelection& selection = context.view.selection;
  selection.ClearRecords();
  if (selection.selection_y >= 0 && row_height > 0) {
    // Set even when the position lies on a text row or below the last one, where no record
    // follows.
    selection.selected_row_index = selection.selection_y / row_height;
  }
  const int row = SelectedRecordRow(context, layout, row_height);
  // Record positions mean something only in the list of the view they were laid out for.
  if (row < 0 || layout.view != context.view.current_view) return;
  const auto position = static_cast<std::size_t>(layout.rows[static_cast<std::size_t>(row)].record);
  std::string number;
  switch (layout.view) {
    case ViewKind::kLocalList:
    case ViewKind::kPhoneList:
    case ViewKind::kCalls: {
      const PhoneBookList* list = PhoneBookOfView(context, layout.view);
      // The list may have shrunk since the rows were laid out, so the kept position is checked
      // again.
      if (list == nullptr || position >= list->size()) return;
      selection.entry = (*list)[position];
      number = selection.entry->number;
      selection.contact_record =
          selection.entry->storage == kStorageAD ? selection.entry->index : -1;
      break;
    }
    case ViewKind::kSms:
      if (!context.session.messages() || position >= context.session.messages()->size()) return;
      selection.sms = (*context.session.messages())[position];
      number = selection.sms->address;
      break;
    case ViewKind::kNetworks:
      if (!context.session.networks().preferred ||
          position >= context.session.networks().preferred->size())
        return;
      selection.preferred_operator = (*context.session.networks().preferred)[position];
      break;
    case ViewKind::kCalendar:
      if (!context.session.calendar() || position >= context.session.calendar()->size()) return;
      selection.calendar_entry = (*context.session.calendar())[position];
      // For a phone call the entry's description serves as the number; other types leave it empty.
      if (selection.calendar_entry->type == CalendarCode::kPhoneCall) {
        number = selection.calendar_entry->description;
      }
      break;
    case ViewKind::kInfo:
      return;
  }
  selection.list_index = static_cast<int>(position);
  // Blanks are trimmed before the cut, so they use up none of the 32 characters.
  selection.number = std::string(TrimBlanks(number)).substr(0, kSelectedNumberMax);
}

}  // namespace tavoli
