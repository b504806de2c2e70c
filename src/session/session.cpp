/*
 * Keeps the lists of a run and ties changes to them to a state and a notice for the observer. Edit
 * scopes lend out a held list and come back through EndEdit when they close; reads mark the list
 * as being read, run the caller's function and settle the state by its result. Replacing or
 * dropping a list also clears the selection in view_ when the current view shows that list. Saving
 * has to come before Drop or GiveUpLocalList, since both free without writing.
 */
#include "session/session.h"

#include <utility>

namespace tavoli {

// Decides whose change can leave the selection pointing at a row that is gone. The contacts share
// the local list's view, so a change of either counts there.
bool ViewShows(ViewKind view, SessionList list) {
  switch (list) {
    case SessionList::kPhoneList:
      return view == ViewKind::kPhoneList;
    case SessionList::kCallsList:
      return view == ViewKind::kCalls;
    case SessionList::kLocalList:
    case SessionList::kContacts:
      return view == ViewKind::kLocalList;
    case SessionList::kMessages:
      return view == ViewKind::kSms;
    case SessionList::kCalendar:
      return view == ViewKind::kCalendar;
    case SessionList::kNetworks:
      return view == ViewKind::kNetworks;
    case SessionList::kPhoneInfo:
      return view == ViewKind::kInfo;
  }
  return false;
}

Session::Session(ViewState& view) : view_(view) {}

// Goes past the edit scopes: no notice is sent and the recorded state of the contacts stays as it
// was.
const ContactList& Session::ContactsFor(const std::string& dbf_path) {
  return contacts_.For(dbf_path);
}

// The list is made before MakeEdit takes its address. The scope then holds a plain pointer into
// the optional, so the list must not be dropped while the scope is open.
Session::Edit<PhoneBookList> Session::EditPhoneList(Missing missing) {
  if (!phone_list_ && missing == Missing::kMake) phone_list_.emplace(PhoneBookOrder::kPhoneList);
  return MakeEdit(SessionList::kPhoneList, phone_list_);
}

Session::Edit<PhoneBookList> Session::EditCallsList(Missing missing) {
  if (!calls_list_ && missing == Missing::kMake) calls_list_.emplace(PhoneBookOrder::kCallsList);
  return MakeEdit(SessionList::kCallsList, calls_list_);
}

Session::Edit<LocalList> Session::EditLocalList(Missing missing) {
  if (!local_list_ && missing == Missing::kMake) local_list_.emplace();
  return MakeEdit(SessionList::kLocalList, local_list_);
}

// The contacts holder is a plain member, so this scope is never empty, even when no contacts are
// loaded.
Session::Edit<HeldContacts> Session::EditContacts() {
  return Edit<HeldContacts>(*this, SessionList::kContacts, &contacts_);
}

Session::Edit<SmsList> Session::EditMessages(Missing missing) {
  if (!messages_ && missing == Missing::kMake) messages_.emplace();
  return MakeEdit(SessionList::kMessages, messages_);
}

Session::Edit<CalendarList> Session::EditCalendar(Missing missing) {
  if (!calendar_ && missing == Missing::kMake) calendar_.emplace();
  return MakeEdit(SessionList::kCalendar, calendar_);
}

Session::Edit<NetworkLists> Session::EditNetworks() {
  return Edit<NetworkLists>(*this, SessionList::kNetworks, &networks_);
}

// Runs from the destructor of an Edit that holds a list, so the notice follows the last step of
// the change. Only a replacement touches the selection; entries edited in place leave it standing.
void Session::EndEdit(SessionList which, Ending ending) {
  switch (ending) {
    case Ending::kChanged:
      TellChanged(which);
      return;
    case Ending::kReplaced:
      Replaced(which);
      return;
    case Ending::kQuiet:
      return;
  }
}

// A read that breaks off can still leave new entries in the held list: with `read` true and
// `whole` false the state becomes kFailed, yet the filled notice goes out. Unlike ReadMessages,
// this does not forget the selection.
Session::PhonebookRead Session::ReadPhoneList(
    const std::function<PhonebookRead(PhoneBookList&)>& read) {
  // Noted before the list is made, because a new list earns a notice even when nothing could be
  // read into it.
  const bool made = !phone_list_;
  if (made) phone_list_.emplace(PhoneBookOrder::kPhoneList);
  // Set before the callback so that code asking State from inside it sees the read in course. The
  // session only records this; holding off a second read is up to the caller.
  SetState(SessionList::kPhoneList, ListState::kReading);
  const PhonebookRead done = read(*phone_list_);
  SetState(SessionList::kPhoneList, done.whole ? ListState::kRead : ListState::kFailed);
  if (made || done.read) TellFilled(SessionList::kPhoneList);
  return done;
}

Session::PhonebookRead Session::ReadCallsList(
    const std::function<PhonebookRead(PhoneBookList&)>& read) {
  const bool made = !calls_list_;
  if (made) calls_list_.emplace(PhoneBookOrder::kCallsList);
  SetState(SessionList::kCallsList, ListState::kReading);
  const PhonebookRead done = read(*calls_list_);
  SetState(SessionList::kCallsList, done.whole ? ListState::kRead : ListState::kFailed);
  if (made || done.read) TellFilled(SessionList::kCallsList);
  return done;
}

bool Session::ReadMessages(const std::function<bool(SmsList&)>& read) {
  return ReadWhole(SessionList::kMessages, messages_, read);
}

bool Session::ReadCalendar(const std::function<bool(CalendarList&)>& read) {
  return ReadWhole(SessionList::kCalendar, calendar_, read);
}

// The callback returns nothing, so info_read decides. On failure whatever it wrote stays in
// phone_info_ and no notice is sent.
bool Session::ReadPhoneInfo(const std::function<void(PhoneInfo&)>& read) {
  SetState(SessionList::kPhoneInfo, ListState::kReading);
  read(phone_info_);
  if (!phone_info_.info_read) {
    SetState(SessionList::kPhoneInfo, ListState::kFailed);
    return false;
  }
  SetState(SessionList::kPhoneInfo, ListState::kRead);
  Replaced(SessionList::kPhoneInfo);
  return true;
}

bool Session::ReadNetworks(const std::function<bool(NetworkLists&)>& read) {
  SetState(SessionList::kNetworks, ListState::kReading);
  const bool filled = read(networks_);
  // State and notice are settled apart. When both parts are already there and the callback reads
  // nothing, the state is kRead, no notice goes out and the result is false; when it read one part
  // and the other is still missing, the notice goes out although the state is kFailed.
  const bool whole = networks_.available && networks_.known;
  SetState(SessionList::kNetworks, whole ? ListState::kRead : ListState::kFailed);
  if (filled) Replaced(SessionList::kNetworks);
  return filled;
}

void Session::ReadFailed(SessionList list) { SetState(list, ListState::kFailed); }

void Session::OpenLocalList(const std::string& path, const std::string& dbf_path) {
  // The qualified name is needed to reach the free function, as the bare one would find this
  // method. One filled notice for the local list stands for the contacts too, since the same view
  // shows both.
  local_list_ = tavoli::OpenLocalList(path, dbf_path, &contacts_);
  SetState(SessionList::kLocalList, ListState::kRead);
  SetState(SessionList::kContacts, ListState::kRead);
  Replaced(SessionList::kLocalList);
}

std::string Session::SaveChangedLists() {
  if (!local_list_) return {};
  LocalList& local = *local_list_;
  // The contacts are saved in a step of their own, so the path returned names the file that
  // failed. When the local list fails, the contacts table is not tried.
  if (!tavoli::SaveLocalList(local, nullptr)) return local.path;
  if (!contacts_.SaveIfChanged(local.dbf_path)) return local.dbf_path;
  return {};
}

// Each case notes whether something was held before freeing it, because afterwards nothing would
// show it.
void Session::Drop(SessionList list) {
  bool held = false;
  switch (list) {
    case SessionList::kPhoneList:
      held = phone_list_.has_value();
      phone_list_.reset();
      break;
    case SessionList::kCallsList:
      held = calls_list_.has_value();
      calls_list_.reset();
      break;
    case SessionList::kLocalList:
      held = local_list_.has_value();
      local_list_.reset();
      break;
    case SessionList::kContacts:
      held = contacts_.held() != nullptr;
      contacts_.Forget();
      break;
    case SessionList::kMessages:
      held = messages_.has_value();
      messages_.reset();
      break;
    case SessionList::kCalendar:
      held = calendar_.has_value();
      calendar_.reset();
      break;
    case SessionList::kNetworks:
      // There is no optional to test for the networks, so dropping them sends a notice each time.
      held = true;
      networks_.Clear();
      break;
    case SessionList::kPhoneInfo:
      held = phone_info_.info_read;
      phone_info_ = PhoneInfo{};
      break;
  }
  // Done even when nothing was held: messages whose first read failed go from kFailed back to
  // kNotRead without a notice.
  SetState(list, ListState::kNotRead);
  if (!held) return;
  TellDropped(list);
  ForgetSelectionOver(list);
}

void Session::GiveUpLocalList() {
  local_list_.reset();
  SetState(SessionList::kLocalList, ListState::kNotRead);
  TellDropped(SessionList::kLocalList);
  // Told before Forget, since held() is what shows that there were contacts.
  if (contacts_.held() != nullptr) TellDropped(SessionList::kContacts);
  contacts_.Forget();
  SetState(SessionList::kContacts, ListState::kNotRead);
  if (view_.selection.HasRow()) ForgetSelection();
}

bool Session::FreeAll() {
  bool saved = true;
  if (local_list_) {
    // The save needs the list and its contacts still in place, so it comes before the freeing. A
    // failure does not stop the rest and is known only from the result, so a caller that wants to
    // ask the user must do so beforehand.
    saved = tavoli::SaveLocalList(*local_list_, &contacts_);
    local_list_.reset();
    TellDropped(SessionList::kLocalList);
  }
  if (phone_list_) TellDropped(SessionList::kPhoneList);
  if (calls_list_) TellDropped(SessionList::kCallsList);
  phone_list_.reset();
  calls_list_.reset();
  if (contacts_.held() != nullptr) TellDropped(SessionList::kContacts);
  contacts_.Forget();
  if (messages_) TellDropped(SessionList::kMessages);
  messages_.reset();
  networks_.Clear();
  TellDropped(SessionList::kNetworks);
  if (calendar_) TellDropped(SessionList::kCalendar);
  calendar_.reset();
  // The Info values keep their own state: the reload forgets them on its own.
  const ListState info = State(SessionList::kPhoneInfo);
  states_.fill(ListState::kNotRead);
  // The fill above wiped this state with the others, so the kept value is put back.
  SetState(SessionList::kPhoneInfo, info);
  // Whatever view is current, its list is gone.
  if (view_.selection.HasRow()) ForgetSelection();
  return saved;
}

void Session::ForgetPhoneInfo() {
  // Only the flag is cleared and the texts can still be shown, which fits a changed notice rather
  // than a dropped one.
  phone_info_.info_read = false;
  SetState(SessionList::kPhoneInfo, ListState::kNotRead);
  TellChanged(SessionList::kPhoneInfo);
}

// The selection is cleared before the notice, so an observer that looks at it finds no stale row.
void Session::ForgetSelection() {
  view_.selection.Forget();
  if (observer_ != nullptr) observer_->SelectionForgotten();
}

void Session::TellConnectionChanged() {
  if (observer_ != nullptr) observer_->ConnectionChanged();
}

void Session::Replaced(SessionList list) {
  TellFilled(list);
  ForgetSelectionOver(list);
}

// Calls refilled while the phone list is shown leave the selection alone. HasRow spares the
// observer a notice when nothing was selected.
void Session::ForgetSelectionOver(SessionList list) {
  if (ViewShows(view_.current_view, list) && view_.selection.HasRow()) ForgetSelection();
}

void Session::TellDropped(SessionList list) {
  if (observer_ != nullptr) observer_->ListDropped(list);
}

void Session::TellFilled(SessionList list) {
  if (observer_ != nullptr) observer_->ListFilled(list);
}

void Session::TellChanged(SessionList list) {
  if (observer_ != nullptr) observer_->ListChanged(list);
}

}  // namespace tavoli
