// How the session tells its front end what changed, so a window repaints what shows it and
// forgets a selection that pointed into a list that is gone. The command line ignores the
// notices (no observer); the main window repaints its list view and bars.
#pragma once

namespace tavoli {

// The lists and records of the session a front end shows.
enum class SessionList {
  kPhoneList,
  kCallsList,
  kLocalList,
  kMessages,
  kCalendar,
  kContacts,
  kNetworks,
  kPhoneInfo,
};

class SessionObserver {
 public:
  virtual ~SessionObserver() = default;
  // A list was freed (reload, profile change, shutdown): views showing it must not use it.
  virtual void ListDropped(SessionList) {}
  // A list was read or loaded whole.
  virtual void ListFilled(SessionList) {}
  // Entries of a list were added, edited or deleted.
  virtual void ListChanged(SessionList) {}
  // The selection points at something that may be gone: forget it.
  virtual void SelectionForgotten() {}
  // Connected / disconnected / a failed connect.
  virtual void ConnectionChanged() {}
};

}  // namespace tavoli
