#include "app/menu_table.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <vector>

#include "app/command_table.h"

namespace tavoli {
namespace {

using K = MenuRow::Kind;
using C = Command;

constexpr MenuRow P(std::string_view text) { return {K::kPopup, text, {}}; }
constexpr MenuRow I(Command command) { return {K::kItem, {}, command}; }
constexpr MenuRow S() { return {K::kSeparator, {}, {}}; }
constexpr MenuRow E() { return {K::kEnd, {}, {}}; }

// The items' texts and keys are the command table's; this is only the menu's order.
constexpr MenuRow kMenu[] = {
    P("&Súbor"),
    I(C::kConnect),
    I(C::kBtsLog),
    I(C::kChangeLocalList),
    I(C::kImport),
    I(C::kExport),
    I(C::kImportVCards),
    I(C::kExportVCard),
    S(),
    I(C::kNewProfile),
    I(C::kChangeProfile),
    I(C::kDeleteProfile),
    S(),
    I(C::kPrint),
    I(C::kPrinterSetup),
    S(),
    I(C::kCall),
    I(C::kHangUp),
    I(C::kSwitchOff),
    I(C::kExit),
    E(),

    P("Úpr&avy"),
    I(C::kNewItem),
    I(C::kEditItem),
    I(C::kDeleteItem),
    S(),
    I(C::kCopyLocalToPhone),
    I(C::kCopyPhoneToLocal),
    I(C::kAddCountryPrefix),
    E(),

    P("Prenos"),
    I(C::kReload),
    S(),
    I(C::kSendCalendar),
    I(C::kSendPhoneList),
    I(C::kSendPreferredOperators),
    S(),
    I(C::kBackupPhone),
    I(C::kRestoreBackup),
    E(),

    P("&Zobraziť"),
    I(C::kShowLocalList),
    I(C::kShowPhoneList),
    I(C::kShowCalls),
    S(),
    I(C::kShowInfo),
    I(C::kShowNetworks),
    I(C::kShowSms),
    I(C::kShowCalendar),
    S(),
    I(C::kContactCard),
    E(),

    P("Príkazy"),
    I(C::kSendSms),
    I(C::kLocks),
    I(C::kForwarding),
    I(C::kClearDialledNumbers),
    S(),
    I(C::kLanguage),
    I(C::kSyncClock),
    S(),
    I(C::kLogos),
    I(C::kMelodies),
    E(),

    P("Nas&tavenia"),
    I(C::kCommunications),
    I(C::kOptions),
    P("Zmena farieb &textov"),
    I(C::kColourIndex),
    I(C::kColourName),
    I(C::kColourNumber),
    I(C::kColourSmsNumber),
    I(C::kColourPhoneIndex),
    I(C::kColourMessage),
    S(),
    I(C::kSelectionColour),
    I(C::kSelectionBackground),
    E(),
    I(C::kFont),
    E(),

    P("&Pomocník"),
    I(C::kHelpContents),
    I(C::kAbout),
    E(),
};

QString Text(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

std::span<const MenuRow> MenuCommands() { return kMenu; }

QAction* BuildMenu(QMenuBar& bar, const std::function<void(Command command)>& on_command) {
  QAction* contacts = nullptr;
  std::vector<QMenu*> open;
  for (const MenuRow& row : kMenu) {
    switch (row.kind) {
      case K::kPopup:
        open.push_back(open.empty() ? bar.addMenu(Text(row.text))
                                    : open.back()->addMenu(Text(row.text)));
        break;
      case K::kItem: {
        const CommandRow* command_row = FindCommandRow(row.command);
        if (open.empty() || command_row == nullptr) break;
        QAction* action = open.back()->addAction(MenuItemText(*command_row));
        // The accelerators are the window's: an item never carries a key of its own.
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setData(CommandNumber(row.command));
        const Command command = row.command;
        QObject::connect(action, &QAction::triggered, &bar,
                         [on_command, command] { on_command(command); });
        if (command == Command::kContactCard) {
          action->setCheckable(true);
          contacts = action;
        }
        break;
      }
      case K::kSeparator:
        if (!open.empty()) open.back()->addSeparator();
        break;
      case K::kEnd:
        if (!open.empty()) open.pop_back();
        break;
    }
  }
  return contacts;
}

}  // namespace tavoli
