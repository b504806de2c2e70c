// The one application context: everything a run of the program works with, in one object
// passed by reference instead of process-wide globals. The GUI's main window owns one, the
// command line builds one per run, a test builds one over the in-process simulated phone.
//
//   PosixSerialPort port;  SteadyClock clock;  TerminalUi ui(false);
//   AppContext context(LoadCliSettings(options), port, clock, ui);
//   if (context.connection.Connect()) context.link.Query("AT+CGMI");
//
// A plain struct: each subsystem adds its members (the lists read from the phone, the local
// list, PhoneInfo, the per-storage state...) below the marked line, with their defaults, and
// frees or resets them where the reload command and the end of the run say.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/calendar_list.h"
#include "data/local_list.h"
#include "data/settings.h"
#include "link/clock.h"
#include "link/connection.h"
#include "link/phone_link.h"
#include "link/serial_port.h"
#include "services/binary_objects.h"
#include "services/identity.h"
#include "services/networks.h"
#include "services/phonebook_list.h"
#include "services/sms_list.h"
#include "services/sms_references.h"
#include "services/storage_state.h"
#include "session/held_contacts.h"
#include "session/session_observer.h"
#include "session/view_state.h"
#include "texts/user_interface.h"

namespace tavoli {

struct AppContext {
  // `port`, `clock` and `ui` must outlive the context. The link is wired to the connection
  // here: its re-initialisation is InitializePhone, a lost device drops Connected, and
  // Connect opens the device of ConnectionTarget().
  AppContext(Settings initial_settings, SerialPort& port, Clock& clock, UserInterface& ui);
  AppContext(const AppContext&) = delete;
  AppContext& operator=(const AppContext&) = delete;

  // Where Connect opens the link now: device_override, else the device of the settings'
  // port (section "Ports" or the default of that COM slot); speed_override, else the
  // settings' speed.
  ConnectTarget ConnectionTarget() const;

  Settings settings;
  // For one run only (tavolictl --device / --speed); empty or 0 keeps the settings.
  std::string device_override;
  int32_t speed_override = 0;

  SerialPort& port;
  Clock& clock;
  UserInterface& ui;
  PhoneLink link;
  Connection connection;  // Connected, ConnectFailed, Connect, the busy boxes

  // --- What was read from the phone and the local lists: later members go below. ---

  // The phonebooks: PhoneList (FD, SM, ME, ON, AD) and CallsList (MC, RC, DC, LD), each
  // missing until a view first needs it; what is known of each storage; the object kinds.
  std::optional<PhoneBookList> phone_list;
  std::optional<PhoneBookList> calls_list;
  PhoneBookState phonebooks;
  BinaryObjectCaps object_caps;
  // The local phone list, while it is loaded, and the contacts of its table.
  std::optional<LocalList> local_list;
  HeldContacts contacts;
  // The SMS view's messages: none until the view first needs them (ReadSmsList fills them),
  // dropped again by the reload command.
  std::optional<SmsList> messages;
  // The message references of the whole run: the first PDU after start-up carries 145.
  SmsReferences sms_references;
  // The Info view's values: read once (ReadPhoneInfo); the reload clears info_read only,
  // the texts stay until the next read.
  PhoneInfo phone_info;
  // The networks view's three lists; the reload drops them (NetworkLists::Clear).
  NetworkLists networks;
  // The organiser read from the phone: none until the calendar view first needs it.
  std::optional<CalendarList> calendar;
  // The main window's current view, sort column and selection (the command line ignores
  // them).
  ViewState view;
  // Told of every list that is dropped, filled or changed; null for the command line.
  SessionObserver* observer = nullptr;

  void NotifyDropped(SessionList list) {
    if (observer) observer->ListDropped(list);
  }
  void NotifyFilled(SessionList list) {
    if (observer) observer->ListFilled(list);
  }
  void NotifyChanged(SessionList list) {
    if (observer) observer->ListChanged(list);
  }
  void NotifySelectionForgotten() {
    view.selection.Forget();
    if (observer) observer->SelectionForgotten();
  }
  void NotifyConnectionChanged() {
    if (observer) observer->ConnectionChanged();
  }
};

}  // namespace tavoli
