// The lists of a run — what was read from the phone, the local list with the contacts of its
// table, the organiser, the messages, the networks and the Info values — with what is known of
// each (not read, reading, read, failed), behind one owner that tells its observer of every
// change it makes. Nobody else changes a list, so no change goes untold and no list stands for
// read unless a read filled it.
//
//   if (context.session.State(SessionList::kCalendar) != ListState::kRead) ...
//   {
//     auto edit = context.session.EditPhoneList();     // one changed notice at the end
//     if (edit) SaveEntryEdit(context, *edit, position, form, send);
//   }
//   context.session.ReadMessages([&](SmsList& list) { return ReadSmsList(link, list); });
//
// A read fills a fresh list (the phonebooks: the list held, a storage at a time) and only a
// read that gave the whole list makes it "read"; one that did not leaves what was held and
// makes it "failed", so the view that needs it asks again (at its next switch, reload or
// connect).
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "data/calendar/calendar_list.h"
#include "data/local_list.h"
#include "services/identity.h"
#include "services/networks.h"
#include "services/phonebook/phonebook_list.h"
#include "services/sms/sms_list.h"
#include "session/held_contacts.h"
#include "session/session_observer.h"
#include "session/view_state.h"
#include "texts/view_kind.h"

namespace tavoli {

enum class ListState {
  kNotRead,  // never read since the start or the last drop (an edit does not read it)
  kRead,     // a read gave it whole
  kFailed,   // the last read did not: the phone was away, refused or broke off
  kReading,  // a read is in course: another must not start inside it
};

// True when `view` shows (rows of) `list`: the local list view also shows the contacts.
bool ViewShows(ViewKind view, SessionList list);

class Session {
  enum class Ending { kChanged, kReplaced, kQuiet };

 public:
  // A change of one held list in as many steps as it takes, told once when the scope ends.
  // Empty (false) when the list is not held and was not to be made.
  template <typename T>
  class Edit {
   public:
    Edit(const Edit&) = delete;
    Edit& operator=(const Edit&) = delete;
    ~Edit() {
      if (list_ != nullptr) session_.EndEdit(which_, ending_);
    }
    explicit operator bool() const { return list_ != nullptr; }
    T& operator*() const { return *list_; }
    T* operator->() const { return list_; }
    // How the scope ends; by default entries were edited where they stand (a changed notice).
    // Replaced: the list now holds something else as a whole (a filled notice, and a
    // selection over it is forgotten). Quiet: nothing a view shows changed.
    void Changed() { ending_ = Ending::kChanged; }
    void Replaced() { ending_ = Ending::kReplaced; }
    void Quiet() { ending_ = Ending::kQuiet; }

   private:
    friend class Session;
    Edit(Session& session, SessionList which, T* list)
        : session_(session), which_(which), list_(list) {}
    Session& session_;
    SessionList which_;
    T* list_;
    Ending ending_ = Ending::kChanged;
  };

  // What a read of a phonebook list did: whether it read anything, and whether the list is
  // whole now (every storage it shows read to the end).
  struct PhonebookRead {
    bool read = false;
    bool whole = false;
  };

  // `view` is the window's view and selection; a selection over a list replaced or dropped
  // is forgotten in it. It must outlive the session.
  explicit Session(ViewState& view);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Told of every list dropped, filled or changed; null (the command line) tells nobody.
  void SetObserver(SessionObserver* observer) { observer_ = observer; }

  // What is held; an empty optional while a list is not there.
  const std::optional<PhoneBookList>& phone_list() const { return phone_list_; }
  const std::optional<PhoneBookList>& calls_list() const { return calls_list_; }
  const std::optional<LocalList>& local_list() const { return local_list_; }
  const HeldContacts& contacts() const { return contacts_; }
  const std::optional<SmsList>& messages() const { return messages_; }
  const std::optional<CalendarList>& calendar() const { return calendar_; }
  const NetworkLists& networks() const { return networks_; }
  const PhoneInfo& phone_info() const { return phone_info_; }
  ListState State(SessionList list) const { return states_[static_cast<std::size_t>(list)]; }

  // The contacts of the table at `dbf_path`, loaded when none are held or those held belong
  // to another table (loading is no change of what is shown).
  const ContactList& ContactsFor(const std::string& dbf_path);

  // The edits. A list that is not held is made empty when asked to (an entry copied or
  // saved into it before the phone was read): made so, it stays not read.
  enum class Missing { kSkip, kMake };
  Edit<PhoneBookList> EditPhoneList(Missing missing = Missing::kSkip);
  Edit<PhoneBookList> EditCallsList(Missing missing = Missing::kSkip);
  Edit<LocalList> EditLocalList(Missing missing = Missing::kSkip);
  Edit<HeldContacts> EditContacts();
  Edit<SmsList> EditMessages(Missing missing = Missing::kSkip);
  Edit<CalendarList> EditCalendar(Missing missing = Missing::kSkip);
  Edit<NetworkLists> EditNetworks();

  // The reads. The phonebooks read into the list held (made when missing): `read` says what
  // it did, and a filled notice follows when the list was made or something was read. The
  // others read into a fresh list that replaces the one held only when `read` returns true
  // (a filled notice; a selection over it is forgotten); false keeps what was held. While
  // `read` runs the list is kReading. Each returns what `read` returned.
  PhonebookRead ReadPhoneList(const std::function<PhonebookRead(PhoneBookList&)>& read);
  PhonebookRead ReadCallsList(const std::function<PhonebookRead(PhoneBookList&)>& read);
  bool ReadMessages(const std::function<bool(SmsList&)>& read);
  bool ReadCalendar(const std::function<bool(CalendarList&)>& read);
  // The Info values are read in place (their texts stay until the next read): read when
  // info_read is set after `read`.
  bool ReadPhoneInfo(const std::function<void(PhoneInfo&)>& read);
  // The networks view's lists, read in place: `read` returns whether it read one that was
  // missing.
  bool ReadNetworks(const std::function<bool(NetworkLists&)>& read);
  // A read that could not start (no connection): the list stays as it is, and failed.
  void ReadFailed(SessionList list);

  // The local list loaded from its file (with the contacts of its table) in place of the
  // one held: a filled notice, and a selection over it is forgotten.
  void OpenLocalList(const std::string& path, const std::string& dbf_path);
  // Saves the local list, then the contacts held for its table, each only when it changed.
  // Returns the path of the first file that could not be written, empty when all went well.
  std::string SaveChangedLists();

  // `list` is freed when held: a dropped notice, and a selection over it is forgotten.
  void Drop(SessionList list);
  // The local list and the contacts given up without a save: their dropped notices, then
  // the selection forgotten.
  void GiveUpLocalList();
  // Every list freed (the local list saved first, with its contacts): one dropped notice per
  // list that was held (the networks always), then the selection forgotten. Returns whether
  // the local list file was written (true when none was loaded).
  bool FreeAll();
  // The Info values count as unread; their texts stay until the next read.
  void ForgetPhoneInfo();

  // The selection points at something that may be gone (a view switch, a new sort order).
  void ForgetSelection();
  // Connected, disconnected, a failed connect.
  void TellConnectionChanged();

 private:
  template <typename T>
  Edit<T> MakeEdit(SessionList which, std::optional<T>& list) {
    return Edit<T>(*this, which, list ? &*list : nullptr);
  }
  // A read into a fresh list that replaces `list` only when it succeeded whole.
  template <typename T>
  bool ReadWhole(SessionList which, std::optional<T>& list,
                 const std::function<bool(T&)>& read) {
    T fresh;
    SetState(which, ListState::kReading);
    if (!read(fresh)) {
      SetState(which, ListState::kFailed);
      return false;
    }
    list.emplace(std::move(fresh));
    SetState(which, ListState::kRead);
    Replaced(which);
    return true;
  }
  void EndEdit(SessionList which, Ending ending);
  void SetState(SessionList list, ListState state) {
    states_[static_cast<std::size_t>(list)] = state;
  }
  void Replaced(SessionList list);
  void ForgetSelectionOver(SessionList list);
  void TellDropped(SessionList list);
  void TellFilled(SessionList list);
  void TellChanged(SessionList list);

  ViewState& view_;
  SessionObserver* observer_ = nullptr;
  std::optional<PhoneBookList> phone_list_;
  std::optional<PhoneBookList> calls_list_;
  std::optional<LocalList> local_list_;
  HeldContacts contacts_;
  std::optional<SmsList> messages_;
  std::optional<CalendarList> calendar_;
  NetworkLists networks_;
  PhoneInfo phone_info_;
  std::array<ListState, 8> states_{};
};

}  // namespace tavoli
