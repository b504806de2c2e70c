// The main window's own commands: connection, reload, the small phone commands, the views,
// the local list's files, the exports, the column header, scrolling, help and the end.
#include <QFile>

#include "app/about_dialog.h"
#include "app/backup_archive_plugin.h"
#include "app/list/list_view.h"
#include "app/main_window.h"
#include "data/calendar/calendar_texts.h"
#include "data/contacts/contact_prefix.h"
#include "data/calendar/icalendar.h"
#include "data/vcard_file.h"
#include "services/country_prefix.h"
#include "services/dialling.h"
#include "services/phone_settings.h"
#include "session/app_context.h"
#include "session/backup.h"
#include "session/calendar_transfer.h"
#include "session/phone_object_stores.h"
#include "session/phonebook_operations.h"
#include "session/reload.h"
#include "texts/cp1250.h"
#include "texts/message_text.h"

namespace tavoli {
namespace {

constexpr int kCannotCreate = 33;  // "Súbor nie je možné vytvoriť"
// Asked before the two commands that destroy what no later command brings back.
constexpr std::string_view kClearDialledQuestion =
    "Volané čísla sa v telefóne vymažú. Pokračovať?"_cp;
constexpr std::string_view kPhoneOverLocalQuestion =
    "Lokálny zoznam sa nahradí zoznamami mobilu. Pokračovať?"_cp;

struct ViewCommand {
  Command command;
  ViewKind view;
};
constexpr ViewCommand kViewCommands[] = {
    {Command::kShowLocalList, ViewKind::kLocalList},
    {Command::kShowPhoneList, ViewKind::kPhoneList},
    {Command::kShowCalls, ViewKind::kCalls},
    {Command::kShowInfo, ViewKind::kInfo},
    {Command::kShowNetworks, ViewKind::kNetworks},
    {Command::kShowSms, ViewKind::kSms},
    {Command::kShowCalendar, ViewKind::kCalendar},
};

constexpr Command kListKeyCommands[] = {
    Command::kLineUp,  Command::kLineDown,   Command::kColumnLeft, Command::kColumnRight,
    Command::kPageUp,  Command::kPageDown,   Command::kFarLeft,    Command::kFarRight,
    Command::kListTop, Command::kListBottom,
};

// Appends to an existing file when `append`, else (and when appending fails) creates or
// truncates it. Returns whether everything was written.
bool WriteExportFile(const std::string& path, const std::string& text, bool append) {
  QFile file(QFile::decodeName(path.c_str()));
  bool open = append && file.exists() && file.open(QIODevice::WriteOnly | QIODevice::Append);
  if (!open) open = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
  if (!open) return false;
  const qint64 written = file.write(text.data(), static_cast<qint64>(text.size()));
  file.close();
  return written == static_cast<qint64>(text.size()) && file.error() == QFileDevice::NoError;
}

}  // namespace

CommandBindings MainWindow::OwnCommands() {
  auto self = [this](void (MainWindow::*member)()) {
    return [this, member](WindowServices&) { (this->*member)(); };
  };
  CommandBindings bindings = {
      {Command::kConnect,
       [](WindowServices& w) {
         w.Context().connection.ToggleConnection();
         w.Context().session.TellConnectionChanged();
       }},
      {Command::kReload,
       [](WindowServices& w) {
         ReloadPhoneData(w.Context());
         w.Context().session.ForgetSelection();
       }},
      {Command::kHangUp,
       [](WindowServices& w) {
         if (w.Context().connection.Connect()) HangUp(w.Context().link);
       }},
      {Command::kSwitchOff,
       [](WindowServices& w) {
         AppContext& c = w.Context();
         if (!c.connection.Connect()) return;
         SwitchOff(c.link);
         c.connection.Disconnect();
         c.session.TellConnectionChanged();
       }},
      {Command::kSyncClock,
       [](WindowServices& w) {
         if (w.Context().connection.Connect()) SetClock(w.Context().link, LocalClockTime());
       }},
      {Command::kClearDialledNumbers,
       [](WindowServices& w) {
         if (!w.Context().ui.Confirm(kClearDialledQuestion)) return;
         // The calls list is dropped with its notice; whatever was selected may be gone.
         if (ClearDialledNumbers(w.Context())) w.Context().session.ForgetSelection();
       }},
      {Command::kCopyPhoneToLocal,
       [](WindowServices& w) {
         AppContext& c = w.Context();
         if (!c.session.local_list()) return;
         if (!c.ui.Confirm(kPhoneOverLocalQuestion)) return;
         const auto& phone_list = c.session.phone_list();
         CopyPhoneToLocal(phone_list ? &*phone_list : nullptr, *c.session.EditLocalList());
       }},
      {Command::kCopyLocalToPhone,
       [](WindowServices& w) {
         AppContext& c = w.Context();
         const auto& local_list = c.session.local_list();
         // Made for the copy, the phone list does not count as read from the phone.
         CopyLocalToPhone(local_list ? &*local_list : nullptr,
                          *c.session.EditPhoneList(Session::Missing::kMake), c.phonebooks);
       }},
      {Command::kSendPreferredOperators,
       [](WindowServices& w) {
         AppContext& c = w.Context();
         c.connection.ShowBusyBox();
         WritePreferredOperators(c.link, c.session.networks());
         c.connection.HideBusyBox();
       }},
      {Command::kSendCalendar, self(&MainWindow::SendCalendar)},
      {Command::kAddCountryPrefix, self(&MainWindow::AddCountryPrefix)},
      {Command::kExport, self(&MainWindow::ExportView)},
      {Command::kChangeLocalList, self(&MainWindow::ChangeLocalListFile)},
      {Command::kImport, self(&MainWindow::ImportLocalList)},
      {Command::kImportVCards, self(&MainWindow::ImportVCards)},
      {Command::kExportVCard, self(&MainWindow::ExportVCard)},
      {Command::kBackupPhone, self(&MainWindow::BackupPhone)},
      {Command::kRestoreBackup, self(&MainWindow::RestoreBackup)},
      {Command::kColumnBordersMoved, self(&MainWindow::ColumnBordersMoved)},
      {Command::kSortColumn, self(&MainWindow::SortColumnPressed)},
      {Command::kExit, [this](WindowServices&) { close(); }},
      {Command::kHelpContents, [this](WindowServices&) { OpenHelp(); }},
      {Command::kAbout, [this](WindowServices&) { AboutDialog(this).exec(); }},
  };
  for (const ViewCommand& v : kViewCommands) {
    bindings.push_back(
        {v.command, [this, command = v.command](WindowServices&) { ShowView(command); }});
  }
  for (const Command command : kListKeyCommands) {
    bindings.push_back(
        {command, [this, command](WindowServices&) { list_view_->ScrollCommand(command); }});
  }
  return bindings;
}

void MainWindow::ShowView(Command command) {
  for (const ViewCommand& v : kViewCommands) {
    if (v.command != command) continue;
    // Nothing is read here: the view reads what it lacks when it is next painted.
    context_->view.current_view = v.view;
    context_->session.ForgetSelection();
    return;
  }
}

std::optional<std::string> MainWindow::ChooseOpen(FileKind kind, const std::string& path) {
  return OpenFileDialog(this, kind, path, file_chooser_);
}

std::optional<std::string> MainWindow::ChooseSave(FileKind kind, const std::string& path) {
  return SaveFileDialog(this, kind, path, file_chooser_);
}

void MainWindow::ChangeLocalListFile() {
  const auto chosen = ChooseLocalListFile(this, context_->settings.local_list_path, file_chooser_);
  if (!chosen) return;
  tavoli::ChangeLocalListFile(*chosen, context_->settings);
  RunCommand(Command::kReload);
}

void MainWindow::ImportLocalList() {
  AppContext& c = *context_;
  const auto chosen = ChooseOpen(FileKind::kPhoneLists, c.settings.local_list_path);
  if (!chosen) return;
  if (!c.session.local_list()) {
    c.session.OpenLocalList(c.settings.local_list_path, c.settings.local_dbf_path);
  }
  LocalListLoad load;
  {
    auto local = c.session.EditLocalList();
    auto contacts = c.session.EditContacts();
    load = tavoli::ImportLocalList(*chosen, *local, &*contacts);
  }
  TellFileLoad(c, *chosen, load.read, load.left_out, /*kept_out=*/false);
  RunCommand(Command::kReload);
}

void MainWindow::ExportView() {
  AppContext& c = *context_;
  const bool organiser = c.view.current_view == ViewKind::kCalendar;
  // The calls and the messages are added to an existing file (a log kept over time).
  const bool appends =
      c.view.current_view == ViewKind::kCalls || c.view.current_view == ViewKind::kSms;
  const auto chosen = SaveFileDialog(this, organiser ? FileKind::kOrganiser : FileKind::kPhoneLists,
                                     StartingFolder(c.settings.export_dir, c.settings.data_dir),
                                     file_chooser_, appends);
  if (!chosen) return;
  c.settings.export_dir = FolderOfFile(*chosen);
  const NameSources names{c.session.phone_list() ? &*c.session.phone_list() : nullptr,
                          c.session.local_list() ? &c.session.local_list()->entries : nullptr};
  const PhoneBookList empty;
  bool written = true;
  switch (c.view.current_view) {
    case ViewKind::kLocalList:
      written = ExportPhoneListToFile(
          c.session.local_list() ? c.session.local_list()->entries : empty, names, *chosen,
          /*append=*/false);
      break;
    case ViewKind::kPhoneList:
      written = ExportPhoneListToFile(c.session.phone_list() ? *c.session.phone_list() : empty,
                                      names, *chosen,
                                      /*append=*/false);
      break;
    case ViewKind::kCalls:
      written = ExportPhoneListToFile(c.session.calls_list() ? *c.session.calls_list() : empty,
                                      names, *chosen,
                                      /*append=*/true);
      break;
    case ViewKind::kSms: {
      std::string text;
      if (c.session.messages()) {
        for (const SmsMessage& message : *c.session.messages()) {
          text += SmsExportLine(message, NameForNumber(message.address, names));
        }
      }
      written = WriteExportFile(*chosen, text, /*append=*/true);
      break;
    }
    case ViewKind::kNetworks:
      written = WriteExportFile(*chosen, ExportNetworks(c.session.networks()), false);
      break;
    case ViewKind::kCalendar: {
      if (IsICalendarPath(*chosen)) {
        const CalendarList none;
        written =
            WriteExportFile(*chosen,
                            WriteICalendar(c.session.calendar() ? *c.session.calendar() : none,
                                           ICalendarStampNow()),
                            false);
        break;
      }
      std::string text;
      if (c.session.calendar()) {
        for (const CalendarEntry& entry : *c.session.calendar()) text += CalendarExportLine(entry);
      }
      written = WriteExportFile(*chosen, text, false);
      break;
    }
    case ViewKind::kInfo:
      // The Info view writes nothing: the file is left empty.
      written = WriteExportFile(*chosen, std::string(), false);
      break;
  }
  if (!written) c.ui.ShowError(MessageText(kCannotCreate));
}

void MainWindow::AddCountryPrefix() {
  AppContext& c = *context_;
  const auto prefix = [&](PhoneBookList& list) {
    auto contacts = c.session.EditContacts();
    ContactList& table = contacts->For(c.settings.local_dbf_path);
    tavoli::AddCountryPrefix(list, c.settings.country_code,
                             [&](const PhoneBookEntry& entry, std::string_view old_number) {
                               UpdateContactNumber(table, entry, old_number);
                             });
  };
  if (c.view.current_view == ViewKind::kLocalList) {
    if (auto local = c.session.EditLocalList()) prefix(local->entries);
  } else if (c.view.current_view == ViewKind::kPhoneList) {
    if (auto phone = c.session.EditPhoneList()) prefix(*phone);
  }
}

void MainWindow::SendCalendar() {
  AppContext& c = *context_;
  if (!c.session.calendar() || !c.connection.Connect()) return;
  PhoneCalendarStore store(c.link, c.object_caps);
  auto calendar = c.session.EditCalendar();
  c.connection.ShowBusyBox();
  tavoli::SendCalendar(*calendar, store);
  c.connection.HideBusyBox();
}

void MainWindow::ColumnBordersMoved() {
  const std::array<int, 6> positions = column_header_->Positions();
  for (std::size_t i = 0; i < positions.size(); ++i) {
    context_->settings.column_positions[i] = static_cast<std::int16_t>(positions[i]);
  }
  RefreshView();
}

void MainWindow::SortColumnPressed() {
  context_->view.sort_column = column_header_->SortColumn();
  context_->session.ForgetSelection();
}

void MainWindow::ImportVCards() {
  AppContext& c = *context_;
  const auto chosen =
      ChooseOpen(FileKind::kCards, StartingFolder(c.settings.cards_dir, c.settings.data_dir));
  if (!chosen) return;
  c.settings.cards_dir = FolderOfFile(*chosen);
  if (!c.session.local_list()) {
    c.session.OpenLocalList(c.settings.local_list_path, c.settings.local_dbf_path);
  }
  {
    auto local = c.session.EditLocalList();
    auto contacts = c.session.EditContacts();
    ImportVCardFile(*chosen, contacts->For(c.settings.local_dbf_path), local->entries);
  }
  RunCommand(Command::kReload);
}

void MainWindow::ExportVCard() {
  AppContext& c = *context_;
  // The card of the selected contact row (storage AD): its index is the contact's.
  const ViewSelection& selection = c.view.selection;
  if (!selection.entry || selection.entry->storage != kStorageAD) return;
  const int index = selection.entry->index;
  const auto chosen =
      ChooseSave(FileKind::kCards, StartingFolder(c.settings.cards_dir, c.settings.data_dir));
  if (!chosen) return;
  c.settings.cards_dir = FolderOfFile(*chosen);
  // Writing a card out changes nothing held.
  auto contacts = c.session.EditContacts();
  contacts.Quiet();
  ExportVCardFile(*chosen, contacts->For(c.settings.local_dbf_path), index, c.ui);
}

// The whole phone into one archive, inside the busy box; a reading broken off writes no file.
void MainWindow::BackupPhone() {
  AppContext& c = *context_;
  // Said before the phone is read for minutes, not after.
  if (std::string missing; !BackupArchiveAvailable(&missing)) {
    c.ui.ShowError(missing);
    return;
  }
  const auto chosen = ChooseSave(FileKind::kBackup, c.settings.data_dir);
  if (!chosen || !c.connection.Connect()) return;
  std::vector<BackupMember> members;
  c.connection.ShowBusyBox();
  const bool read = ReadPhoneBackup(c, members);
  c.connection.HideBusyBox();
  if (!read) {
    c.ui.ShowError("Záloha nebola dokončená; súbor sa nezapísal"_cp);
    return;
  }
  std::string error;
  if (!WriteBackupFile(*chosen, members, &error)) c.ui.ShowError(error);
}

// An archive back into the phone: checked first, then what changes is listed, and only
// after Áno anything is written; the lists are read again afterwards.
void MainWindow::RestoreBackup() {
  AppContext& c = *context_;
  const auto chosen = ChooseOpen(FileKind::kBackup, c.settings.data_dir);
  if (!chosen) return;
  std::vector<BackupMember> members;
  std::string error;
  if (!ReadBackupFile(*chosen, members, &error)) {
    c.ui.ShowError(error);
    return;
  }
  if (const std::string problem = VerifyBackup(members); !problem.empty()) {
    c.ui.ShowError(problem);
    return;
  }
  if (!c.connection.Connect()) return;
  c.connection.ShowBusyBox();
  const RestorePlan plan = PlanRestore(c, members, kAllBackupKinds);
  c.connection.HideBusyBox();
  if (!plan.read_ok) {
    c.ui.ShowError("Telefón sa nedal prečítať celý; nič sa nezapísalo"_cp);
    return;
  }
  if (c.ui.Box(UserInterface::BoxKind::kConfirm, {}, RestoreChangesText(plan)) !=
      UserInterface::Button::kOk) {
    return;
  }
  c.connection.ShowBusyBox();
  const bool written = ApplyRestore(c, plan);
  c.connection.HideBusyBox();
  if (!written) c.ui.ShowError("Obnova nebola dokončená"_cp);
  RunCommand(Command::kReload);
}

}  // namespace tavoli
