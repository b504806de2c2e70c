// The rows of the views that are not phonebooks: messages, Info, networks, calendar.
#include <string>

#include "app/qt_text.h"
#include "app/list/view_rows_internal.h"
#include "data/calendar/calendar_texts.h"
#include "services/identity.h"
#include "services/networks.h"
#include "session/app_context.h"
#include "texts/countries.h"
#include "texts/message_text.h"

namespace tavoli::view_rows {
namespace {

constexpr int kMessageAvailableNetworks = 28;   // "Dostupné siete"
constexpr int kMessagePreferredOperators = 29;  // "Preferovaní operátori"
constexpr int kMessageKnownNetworks = 30;       // "Známe siete"

// The SMS status pictures: "tb" and the status word.
std::string_view SmsStatusBitmap(std::uint8_t status) {
  // Each picture name is a string literal, so the view a row keeps of it stays valid as long as
  // the program runs. Any other status gives an empty view, which leaves column 2 without a
  // picture.
  switch (status) {
    case kSmsReceivedUnread:
      return "tbREC_UNREAD";
    case kSmsReceivedRead:
      return "tbREC_READ";
    case kSmsStoredUnsent:
      return "tbSTO_UNSENT";
    case kSmsStoredSent:
      return "tbSTO_SENT";
    default:
      return {};
  }
}

// Numbering starts again at 1 in each section. An empty `fixed_icon` on a list ordered by country
// takes the icon from each entry's own status; otherwise every row gets `fixed_icon`. Only the
// preferred section passes the status on for column 6.
void NetworkSection(const OperatorList& list, std::string_view fixed_icon, bool preferred,
                    RowSink& sink) {
  int number = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const OperatorEntry& entry = list[i];
    const std::string_view icon =
        list.order() == OperatorList::Order::kByCountry && fixed_icon.empty()
            ? AvailableNetworkIcon(entry.status)
            : fixed_icon;
    ViewRow& row =
        sink.Record(++number, icon, ToQString(entry.name), ToQString(CountryName(entry.code)),
                    QString::number(entry.code), preferred ? entry.status : -1);
    // FillViewSelection uses `record` as a position in the preferred list alone, so rows of the
    // other sections must stay at -1; otherwise a click there would pick an unrelated preferred
    // operator.
    if (preferred) row.record = static_cast<int>(i);
  }
}

}  // namespace

void SmsRows(const AppContext& context, RowSink& sink) {
  if (!context.session.messages()) return;
  int number = 0;
  for (const SmsMessage& message : *context.session.messages()) {
    // The reference points into the layout's row vector and the next appended row may move it, so
    // the fields below are filled before Wrapped is called.
    ViewRow& row = sink.Record(number + 1, SmsStatusBitmap(message.status), {},
                               ToQString(message.display_time), ToQString(message.address),
                               message.index, ToQString(SmsInfoText(message)));
    row.name_lookup = true;
    row.lookup_number = message.address;
    // The record counts from 0 and the shown number from 1: the first message is row number 1 with
    // record 0.
    row.record = number++;
    sink.Wrapped(ToQString(message.joined_text));
    sink.Blank();
  }
}

void InfoRows(const AppContext& context, RowSink& sink) {
  for (const InfoRow& info : tavoli::InfoRows(context.session.phone_info())) {
    // A number of 0 or less becomes -1, which leaves column 1 empty. No record is set, so these
    // rows select nothing.
    sink.Record(info.number > 0 ? info.number : -1, info.icon,
                ToQString(MessageText(info.label_message)), ToQString(info.value), {}, -1);
  }
}

void NetworkRows(const AppContext& context, RowSink& sink) {
  const NetworkLists& networks = context.session.networks();
  // A search for the networks around that failed or timed out hides neither the SIM's
  // preferred operators nor the known networks: the view shows its sections independently.
  sink.Wrapped(ToQString(MessageText(kMessageAvailableNetworks)));
  // The heading above stands even when there is no available list, while the two sections below
  // appear with their heading only when their list exists.
  if (networks.available) NetworkSection(*networks.available, {}, false, sink);
  sink.Blank();
  if (networks.preferred) {
    sink.Wrapped(ToQString(MessageText(kMessagePreferredOperators)));
    NetworkSection(*networks.preferred, kPreferredOperatorIcon, true, sink);
    sink.Blank();
  }
  if (networks.known) {
    sink.Wrapped(ToQString(MessageText(kMessageKnownNetworks)));
    NetworkSection(*networks.known, kKnownNetworkIcon, false, sink);
  }
}

// No sort column reaches this function: entries appear in the order the session's calendar holds
// them, and `record` is the position in that same order.
void CalendarRows(const AppContext& context, RowSink& sink) {
  if (!context.session.calendar()) return;
  int number = 0;
  for (const CalendarEntry& entry : *context.session.calendar()) {
    ViewRow& row =
        sink.Record(number + 1, CalendarTypeBitmap(entry.type), ToQString(CalendarTitleText(entry)),
                    ToQString(CalendarStartText(entry)), ToQString(CalendarRepetitionShown(entry)),
                    entry.index);
    row.bitmap5 = CalendarAlarmBitmap(entry);
    row.record = number++;
    sink.Wrapped(ToQString(entry.description));
    sink.Blank();
  }
}

}  // namespace tavoli::view_rows
