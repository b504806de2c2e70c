#include "session/view_data.h"

#include <vector>

#include "services/phone_work.h"
#include "services/sms_reading.h"
#include "session/list_notices.h"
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

bool ReadMessages(AppContext& context) {
  if (context.messages || !context.connection.Connect()) return false;
  SmsList& list = context.messages.emplace();
  bool read = false;
  {
    ScopedBusyBox busy(context.connection);
    read = ReadSmsList(context.link, list);
  }
  // A list the phone did not give whole stays missing, so the view asks again later.
  if (!read) context.messages.reset();
  return read;
}

bool ReadOrganiser(AppContext& context) {
  if (context.calendar || !context.connection.Connect()) return false;
  PhoneCalendarStore store(context.link, context.object_caps);
  CalendarList& list = context.calendar.emplace();
  ScopedBusyBox busy(context.connection);
  ReadCalendar(list, store);
  return true;
}

}  // namespace

bool ViewLacksData(const AppContext& context, ViewKind view) {
  switch (view) {
    case ViewKind::kLocalList:
      return !context.local_list;
    case ViewKind::kPhoneList:
      return !context.phone_list || StoragesLack(context, PhoneListViewStorages(context.settings));
    case ViewKind::kCalls:
      return !context.calls_list || StoragesLack(context, CallsViewStorages());
    case ViewKind::kSms:
      return !context.messages;
    case ViewKind::kInfo:
      return !context.phone_info.info_read;
    case ViewKind::kNetworks:
      return !context.networks.available || !context.networks.known;
    case ViewKind::kCalendar:
      return !context.calendar;
  }
  return false;
}

bool EnsureViewData(AppContext& context, ViewKind view) {
  if (view == ViewKind::kLocalList) {
    if (context.local_list) return false;
    OpenContextLocalList(context);
    ListReplaced(context, SessionList::kLocalList);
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
    case ViewKind::kSms: {
      const bool read = ReadMessages(context);
      if (read) ListReplaced(context, SessionList::kMessages);
      return read;
    }
    case ViewKind::kInfo: {
      if (context.phone_info.info_read) return false;
      ReadPhoneInfo(context.connection, context.phone_info);
      if (context.phone_info.info_read) ListReplaced(context, SessionList::kPhoneInfo);
      return context.phone_info.info_read;
    }
    case ViewKind::kNetworks: {
      const bool had_available = context.networks.available.has_value();
      const bool had_known = context.networks.known.has_value();
      EnsureAvailableNetworks(context.connection, context.settings.avail_nets_timeout,
                              context.networks);
      EnsureKnownNetworks(context.connection, context.networks);
      const bool read =
          (!had_available && context.networks.available) || (!had_known && context.networks.known);
      if (read) ListReplaced(context, SessionList::kNetworks);
      return read;
    }
    case ViewKind::kCalendar: {
      const bool read = ReadOrganiser(context);
      if (read) ListReplaced(context, SessionList::kCalendar);
      return read;
    }
  }
  return false;
}

}  // namespace tavoli
