#include "session/view_data.h"

#include <vector>

#include "services/phone_work.h"
#include "services/sms/sms_reading.h"
#include "session/phone_object_stores.h"
#include "session/phonebook_operations.h"
#include "session/reload.h"

namespace tavoli {
namespace {

bool StoragesLack(const AppContext& context, const std::vector<int>& storages) {
  if (context.phonebooks.supported_storages() == 0) return true;
  for (int storage : storages) {
    if (context.phonebooks.IsSupported(storage) && !context.phonebooks[storage].read) return true;
  }
  return false;
}

// Read whole, or being read: no read of the list is to start.
bool Settled(const AppContext& context, SessionList list) {
  const ListState state = context.session.State(list);
  return state == ListState::kRead || state == ListState::kReading;
}

bool ReadMessages(AppContext& context) {
  if (Settled(context, SessionList::kMessages)) return false;
  if (!context.connection.Connect()) {
    context.session.ReadFailed(SessionList::kMessages);
    return false;
  }
  // A list the phone did not give whole stays missing, so the view asks again later.
  return context.session.ReadMessages([&](SmsList& list) {
    ScopedBusyBox busy(context.connection);
    return ReadSmsList(context.link, list);
  });
}

// The entries saved while the organiser was not read yet go into what the phone gave, each
// in a slot of its own: one whose slot the phone uses moves to a free one, where there is one,
// so that sending it does not write over the phone's entry.
void KeepUnreadEntries(const CalendarList& unread, CalendarList& read,
                       const std::optional<CalendarSlotRange>& range) {
  for (const CalendarEntry& entry : unread) {
    CalendarEntry kept = entry;
    kept.modified = true;
    if (range && FindCalendarIndex(read, kept.index) >= 0) {
      if (const auto free = FreeCalendarIndex(read, *range)) kept.index = *free;
    }
    read.Insert(std::move(kept));
  }
}

bool ReadOrganiser(AppContext& context) {
  if (Settled(context, SessionList::kCalendar)) return false;
  if (!context.connection.Connect()) {
    context.session.ReadFailed(SessionList::kCalendar);
    return false;
  }
  PhoneCalendarStore store(context.link, context.object_caps);
  return context.session.ReadCalendar([&](CalendarList& list) {
    ScopedBusyBox busy(context.connection);
    ReadCalendar(list, store);
    if (const auto& unread = context.session.calendar()) {
      KeepUnreadEntries(*unread, list, store.Range());
    }
    return true;
  });
}

}  // namespace

bool ViewLacksData(const AppContext& context, ViewKind view) {
  switch (view) {
    case ViewKind::kLocalList:
      return !context.session.local_list();
    case ViewKind::kPhoneList:
      if (context.session.State(SessionList::kPhoneList) == ListState::kReading) return false;
      return context.session.State(SessionList::kPhoneList) != ListState::kRead ||
             StoragesLack(context, PhoneListViewStorages(context.settings));
    case ViewKind::kCalls:
      if (context.session.State(SessionList::kCallsList) == ListState::kReading) return false;
      return context.session.State(SessionList::kCallsList) != ListState::kRead ||
             StoragesLack(context, CallsViewStorages());
    case ViewKind::kSms:
      return !Settled(context, SessionList::kMessages);
    case ViewKind::kInfo:
      return !context.session.phone_info().info_read;
    case ViewKind::kNetworks:
      return !context.session.networks().available || !context.session.networks().known;
    case ViewKind::kCalendar:
      return !Settled(context, SessionList::kCalendar);
  }
  return false;
}

bool EnsureViewData(AppContext& context, ViewKind view) {
  if (view == ViewKind::kLocalList) {
    if (context.session.local_list()) return false;
    OpenContextLocalList(context);
    return true;
  }
  // Every read of a view is one phone operation, from its connect to its last box, so that a
  // timer cannot slip a command between two of its commands. Asked from inside another
  // operation's wait, it reads nothing: its commands would fail and leave the view's list
  // looking read.
  const PhoneLink::Operation reading(context.link);
  if (reading.Refused()) return false;
  switch (view) {
    case ViewKind::kLocalList:
      return false;
    // The phonebook reads tell of the lists they fill themselves.
    case ViewKind::kPhoneList:
      return ReadPhoneListView(context);
    case ViewKind::kCalls:
      return ReadCallsView(context);
    case ViewKind::kSms:
      return ReadMessages(context);
    case ViewKind::kInfo:
      if (context.session.phone_info().info_read) return false;
      return context.session.ReadPhoneInfo(
          [&](PhoneInfo& info) { ReadPhoneInfo(context.connection, info); });
    case ViewKind::kNetworks:
      return context.session.ReadNetworks([&](NetworkLists& networks) {
        const bool had_available = networks.available.has_value();
        const bool had_known = networks.known.has_value();
        EnsureAvailableNetworks(context.connection, context.settings.avail_nets_timeout, networks);
        EnsureKnownNetworks(context.connection, networks);
        return (!had_available && networks.available) || (!had_known && networks.known);
      });
    case ViewKind::kCalendar:
      return ReadOrganiser(context);
  }
  return false;
}

}  // namespace tavoli
