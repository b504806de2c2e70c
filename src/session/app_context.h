// The one application context: everything a run of the program works with, in one object
// passed by reference instead of process-wide globals. The GUI's main window owns one, the
// command line builds one per run, a test builds one over the in-process simulated phone.
//
//   PosixSerialPort port;  SteadyClock clock;  TerminalUi ui(false);
//   AppContext context(LoadCliSettings(options), port, clock, ui);
//   if (context.connection.Connect()) context.link.Query("AT+CGMI").line;
//
// A plain struct of what a run works with; the lists (read from the phone, the local list,
// the organiser...) are held by its Session, which alone changes them and tells of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/settings.h"
#include "link/clock.h"
#include "link/connection.h"
#include "link/phone_link.h"
#include "link/serial_port.h"
#include "services/binary_objects.h"
#include "services/sms/sms_references.h"
#include "services/storage_state.h"
#include "session/session.h"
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

  // --- What the lists are read with; the lists themselves are the session's. ---

  // What is known of each phonebook storage; the phone's object kinds.
  PhoneBookState phonebooks;
  BinaryObjectCaps object_caps;
  // The message references of the whole run: the first PDU after start-up carries 145.
  SmsReferences sms_references;
  // The main window's current view, sort column and selection (the command line ignores
  // them).
  ViewState view;
  // The lists of the run, which tell their observer of every change.
  Session session{view};
};

}  // namespace tavoli
