// The main window's own commands: connection, reload, the small phone commands, the views,
// the local list's files, the exports, the column header, scrolling, help and the end.
#include <QFile>

#include "app/about_dialog.h"
#include "app/list_view.h"
#include "app/main_window.h"
#include "data/calendar_texts.h"
#include "data/contact_prefix.h"
#include "data/vcard_file.h"
#include "services/country_prefix.h"
#include "services/dialling.h"
#include "services/phone_settings.h"
#include "session/app_context.h"
#include "session/calendar_transfer.h"
#include "session/phone_object_stores.h"
#include "session/phonebook_operations.h"
#include "session/reload.h"
#include "texts/message_text.h"

namespace tavoli {
namespace {

constexpr int kCannotCreate = 33;  // "Súbor nie je možné vytvoriť"

struct ViewCommand {
  int command;
  ViewKind view;
};
constexpr ViewCommand kViewCommands[] = {
    {1103, ViewKind::kLocalList}, {1104, ViewKind::kPhoneList}, {1105, ViewKind::kCalls},
    {1100, ViewKind::kInfo},      {1101, ViewKind::kNetworks},  {1102, ViewKind::kSms},
    {1135, ViewKind::kCalendar},
};

constexpr int kScrollCommands[] = {1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1015, 1016};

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
      {1106,
       [](WindowServices& w) {
         w.Context().connection.ToggleConnection();
         w.Context().NotifyConnectionChanged();
       }},
      {1107,
       [](WindowServices& w) {
         ReloadPhoneData(w.Context());
         w.Context().NotifySelectionForgotten();
       }},
      {1130,
       [](WindowServices& w) {
         if (w.Context().connection.Connect()) HangUp(w.Context().link);
       }},
      {1118,
       [](WindowServices& w) {
         AppContext& c = w.Context();
         if (!c.connection.Connect()) return;
         SwitchOff(c.link);
         c.connection.Disconnect();
         c.NotifyConnectionChanged();
       }},
      {1126,
       [](WindowServices& w) {
         if (w.Context().connection.Connect()) SetClock(w.Context().link, LocalClockTime());
       }},
      {1142,
       [](WindowServices& w) {
         if (ClearDialledNumbers(w.Context())) {
           w.Context().NotifySelectionForgotten();
           w.Context().NotifyDropped(SessionList::kCallsList);
         }
       }},
      {1108,
       [](WindowServices& w) {
         AppContext& c = w.Context();
         if (!c.local_list) return;
         CopyPhoneToLocal(c.phone_list ? &*c.phone_list : nullptr, *c.local_list);
         c.NotifyChanged(SessionList::kLocalList);
       }},
      {1109,
       [](WindowServices& w) {
         AppContext& c = w.Context();
         if (!c.phone_list) c.phone_list.emplace(PhoneBookOrder::kPhoneList);
         CopyLocalToPhone(c.local_list ? &*c.local_list : nullptr, *c.phone_list, c.phonebooks);
         c.NotifyChanged(SessionList::kPhoneList);
       }},
      {1138,
       [](WindowServices& w) {
         AppContext& c = w.Context();
         c.connection.ShowBusyBox();
         WritePreferredOperators(c.link, c.networks);
         c.connection.HideBusyBox();
       }},
      {1136, self(&MainWindow::SendCalendar)},
      {1140, self(&MainWindow::AddCountryPrefix)},
      {1141, self(&MainWindow::ExportView)},
      {1144, self(&MainWindow::ChangeLocalListFile)},
      {1145, self(&MainWindow::ImportLocalList)},
      {1151, self(&MainWindow::ImportVCards)},
      {1152, self(&MainWindow::ExportVCard)},
      {1003, self(&MainWindow::ColumnBordersMoved)},
      {1124, self(&MainWindow::SortColumnPressed)},
      {24340, [this](WindowServices&) { close(); }},
      {901, [this](WindowServices&) { OpenHelp(); }},
      {1002, [this](WindowServices&) { AboutDialog(this).exec(); }},
  };
  for (const ViewCommand& v : kViewCommands) {
    bindings.push_back(
        {v.command, [this, command = v.command](WindowServices&) { ShowView(command); }});
  }
  for (const int command : kScrollCommands) {
    bindings.push_back(
        {command, [this, command](WindowServices&) { list_view_->ScrollCommand(command); }});
  }
  return bindings;
}

void MainWindow::ShowView(int command) {
  for (const ViewCommand& v : kViewCommands) {
    if (v.command != command) continue;
    // Nothing is read here: the view reads what it lacks when it is next painted.
    context_->view.current_view = v.view;
    context_->NotifySelectionForgotten();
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
  RunCommand(1107);
}

void MainWindow::ImportLocalList() {
  AppContext& c = *context_;
  const auto chosen = ChooseOpen(FileKind::kPhoneLists, c.settings.local_list_path);
  if (!chosen) return;
  if (!c.local_list) {
    c.local_list =
        OpenLocalList(c.settings.local_list_path, c.settings.local_dbf_path, &c.contacts);
  }
  tavoli::ImportLocalList(*chosen, *c.local_list, &c.contacts);
  RunCommand(1107);
}

void MainWindow::ExportView() {
  AppContext& c = *context_;
  // The calls and the messages are added to an existing file (a log kept over time).
  const bool appends =
      c.view.current_view == ViewKind::kCalls || c.view.current_view == ViewKind::kSms;
  const auto chosen =
      SaveFileDialog(this, FileKind::kPhoneLists, std::string(), file_chooser_, appends);
  if (!chosen) return;
  const NameSources names{c.phone_list ? &*c.phone_list : nullptr,
                          c.local_list ? &c.local_list->entries : nullptr};
  const PhoneBookList empty;
  bool written = true;
  switch (c.view.current_view) {
    case ViewKind::kLocalList:
      written = ExportPhoneListToFile(c.local_list ? c.local_list->entries : empty, names, *chosen,
                                      /*append=*/false);
      break;
    case ViewKind::kPhoneList:
      written = ExportPhoneListToFile(c.phone_list ? *c.phone_list : empty, names, *chosen,
                                      /*append=*/false);
      break;
    case ViewKind::kCalls:
      written = ExportPhoneListToFile(c.calls_list ? *c.calls_list : empty, names, *chosen,
                                      /*append=*/true);
      break;
    case ViewKind::kSms: {
      std::string text;
      if (c.messages) {
        for (const SmsMessage& message : *c.messages) {
          text += SmsExportLine(message, NameForNumber(message.address, names));
        }
      }
      written = WriteExportFile(*chosen, text, /*append=*/true);
      break;
    }
    case ViewKind::kNetworks:
      written = WriteExportFile(*chosen, ExportNetworks(c.networks), false);
      break;
    case ViewKind::kCalendar: {
      std::string text;
      if (c.calendar) {
        for (const CalendarEntry& entry : *c.calendar) text += CalendarExportLine(entry);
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
  PhoneBookList* list = nullptr;
  const bool local = c.view.current_view == ViewKind::kLocalList;
  if (local && c.local_list) list = &c.local_list->entries;
  if (c.view.current_view == ViewKind::kPhoneList && c.phone_list) list = &*c.phone_list;
  if (list == nullptr) return;
  ContactList& contacts = c.contacts.For(c.settings.local_dbf_path);
  tavoli::AddCountryPrefix(*list, c.settings.country_code,
                           [&](const PhoneBookEntry& entry, std::string_view old_number) {
                             UpdateContactNumber(contacts, entry, old_number);
                           });
  c.NotifyChanged(local ? SessionList::kLocalList : SessionList::kPhoneList);
}

void MainWindow::SendCalendar() {
  AppContext& c = *context_;
  if (!c.calendar || !c.connection.Connect()) return;
  PhoneCalendarStore store(c.link, c.object_caps);
  c.connection.ShowBusyBox();
  tavoli::SendCalendar(*c.calendar, store);
  c.connection.HideBusyBox();
  c.NotifyChanged(SessionList::kCalendar);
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
  context_->NotifySelectionForgotten();
}

void MainWindow::ImportVCards() {
  AppContext& c = *context_;
  const auto chosen = ChooseOpen(FileKind::kCards, c.settings.data_dir);
  if (!chosen) return;
  if (!c.local_list) {
    c.local_list =
        OpenLocalList(c.settings.local_list_path, c.settings.local_dbf_path, &c.contacts);
  }
  ImportVCardFile(*chosen, c.contacts.For(c.settings.local_dbf_path), c.local_list->entries);
  RunCommand(1107);
}

void MainWindow::ExportVCard() {
  AppContext& c = *context_;
  // The card of the selected contact row (storage AD): its index is the contact's.
  const ViewSelection& selection = c.view.selection;
  if (!selection.entry || selection.entry->storage != kStorageAD) return;
  const int index = selection.entry->index;
  const auto chosen = ChooseSave(FileKind::kCards, c.settings.data_dir);
  if (!chosen) return;
  ExportVCardFile(*chosen, c.contacts.For(c.settings.local_dbf_path), index, c.ui);
}

}  // namespace tavoli
