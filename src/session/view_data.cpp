#include "session/view_data.h"

#include <vector>

#include "services/phone_work.h"
#include "services/sms_reading.h"
#include "session/phone_object_stores.h"
#include "session/phonebook_operations.h"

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
  switch (view) {
    case ViewKind::kLocalList: {
      if (context.local_list) return false;
      context.local_list = OpenLocalList(context.settings.local_list_path,
                                         context.settings.local_dbf_path, &context.contacts);
      context.NotifyFilled(SessionList::kLocalList);
      return true;
    }
    case ViewKind::kPhoneList: {
      const bool had_local = context.local_list.has_value();
      const bool read = ReadPhoneListView(context);
      if (read) {
        context.NotifyFilled(SessionList::kPhoneList);
        if (had_local) context.NotifyChanged(SessionList::kLocalList);
      }
      return read;
    }
    case ViewKind::kCalls: {
      const bool read = ReadCallsView(context);
      if (read) context.NotifyFilled(SessionList::kCallsList);
      return read;
    }
    case ViewKind::kSms: {
      const bool read = ReadMessages(context);
      if (read) context.NotifyFilled(SessionList::kMessages);
      return read;
    }
    case ViewKind::kInfo: {
      if (context.phone_info.info_read) return false;
      ReadPhoneInfo(context.connection, context.phone_info);
      if (context.phone_info.info_read) context.NotifyFilled(SessionList::kPhoneInfo);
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
      if (read) context.NotifyFilled(SessionList::kNetworks);
      return read;
    }
    case ViewKind::kCalendar: {
      const bool read = ReadOrganiser(context);
      if (read) context.NotifyFilled(SessionList::kCalendar);
      return read;
    }
  }
  return false;
}

}  // namespace tavoli
