/*
 * Holds the command rows in one table and answers questions about it by walking it from the top.
 * Menu texts, toolbar numbers, shortcuts and mini help are read from the same rows, so a change to
 * a row reaches all of them. The table is built on first use and stays constant, so the row
 * pointers and spans handed out stay good for the rest of the run. Where a walk could match two
 * rows the earlier one wins, which makes the order of the rows part of the behaviour.
 */
#include "app/command_table.h"

#include <vector>

#include "app/qt_text.h"
#include "texts/message_text.h"

namespace tavoli {
namespace {

using C = Command;

constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kAlt = Qt::AltModifier;

// One key combination as a sequence of length one, the form CommandOfCombination accepts; a
// sequence of several strokes would show in the menu but match no key press.
QKeySequence K(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  return QKeySequence(QKeyCombination(modifiers, key));
}

// A command that works without the phone.
constexpr bool kNoPhone = false;

// The menu texts are the menu's own, blanks included: they line up the key column in the
// proportional menu font, as they always did. The vCard rows are ours.
const std::vector<CommandRow>& Rows() {
  // Fields left out take the defaults of CommandRow: no keys, mini help 0, phone needed. A row for
  // a command that works without the phone therefore has to spell out the empty fields before
  // kNoPhone. Give a key combination to one row only, because the shortcut search stops at the
  // first row that has it.
  static const std::vector<CommandRow> rows = {
      // "Súbor"
      {C::kConnect, "&Pripojiť / odpojiť", "         ", {K(Qt::Key_C, kCtrl)}, 41},
      {C::kBtsLog, "Logovanie BTS"},
      {C::kChangeLocalList, "Zmeniť lokálny adresár"},
      {C::kImport, "Import..."},
      {C::kExport, "Export ..."},
      {C::kImportVCards, "Import vizitiek (*.VCF)..."},
      {C::kExportVCard, "Export vizitky (*.VCF)..."},
      {C::kNewProfile, "Nový profil"},
      {C::kChangeProfile, "Zmeniť profil"},
      {C::kDeleteProfile, "Vymazať profil"},
      {C::kPrint, "Vy&tlač..."},
      {C::kPrinterSetup, "N&astavenie spôsobu tlače...", {}, {}, 0, kNoPhone},
      {C::kCall, "Zavolať", "                      ", {K(Qt::Key_V, kCtrl)}, 43},
      {C::kHangUp, "Položiť", {}, {}, 44},
      {C::kSwitchOff, "&Vypnúť telefón", "        ", {K(Qt::Key_Y, kCtrl)}},
      {C::kExit, "&Konec", "                        ", {K(Qt::Key_X, kAlt)}},
      // "Úpravy": Return edits the selected item, as it does in any list.
      {C::kNewItem, "Nová položka", "             ", {K(Qt::Key_Insert)}, 45},
      {C::kEditItem,
       "Úprava položky",
       "          ",
       {K(Qt::Key_E, kCtrl), K(Qt::Key_Return), K(Qt::Key_Enter)},
       46},
      {C::kDeleteItem, "Vymazať položku", "          ", {K(Qt::Key_Delete)}, 47},
      {C::kCopyLocalToPhone, "Lokálny zoznam -> Zoznamy mobilu"},
      {C::kCopyPhoneToLocal, "Zoznamy mobilu -> Lokálny zoznam"},
      {C::kAddCountryPrefix, "Doplniť čísla o medzinárodnú predvoľbu"},
      // "Prenos"
      {C::kReload, "&Znovu načítať údaje", {}, {}, 42},
      {C::kSendCalendar, "Odoslať kalendár", "                     ", {K(Qt::Key_F2, kCtrl)}},
      {C::kSendPhoneList, "Odoslať telefónny zoznam ...", "   ", {K(Qt::Key_F2)}},
      {C::kSendPreferredOperators, "Odoslať preferovaných operátorov"},
      {C::kBackupPhone, "Zálohovať telefón…"},
      {C::kRestoreBackup, "Obnoviť z zálohy…"},
      // "Zobraziť"
      {C::kShowLocalList, "Lokálny telefónny zoznam", "   ", {K(Qt::Key_L, kAlt)}, 48},
      {C::kShowPhoneList, "Telefónny zoznam mobilu", "   ", {K(Qt::Key_M, kAlt)}, 49},
      {C::kShowCalls, "Hovory", "                              ", {K(Qt::Key_H, kAlt)}, 50},
      {C::kShowInfo, "Základné informácie", "            ", {K(Qt::Key_I, kAlt)}, 51},
      {C::kShowNetworks, "Prehľad sietí", "                        ", {K(Qt::Key_N, kAlt)}, 52},
      {C::kShowSms, "SMS správy", "                       ", {K(Qt::Key_S, kAlt)}, 53},
      {C::kShowCalendar, "Termíny", "                             ", {K(Qt::Key_O, kAlt)}, 54},
      {C::kContactCard, "Kontakty"},
      // "Príkazy"
      {C::kSendSms, "Odoslať správu SMS", "   ", {K(Qt::Key_S, kCtrl)}, 55},
      {C::kLocks, "Zámky a blokácie", "         ", {K(Qt::Key_B, kCtrl)}, 56},
      {C::kForwarding, "Presmerovanie", "              ", {K(Qt::Key_F, kCtrl)}, 57},
      {C::kClearDialledNumbers, "Vymazať volané čísla"},
      {C::kLanguage, "Voľba jazyka"},
      {C::kSyncClock, "Synchronizácia dátumu a času"},
      {C::kLogos, "Logá", "                            ", {K(Qt::Key_L, kCtrl)}, 58},
      {C::kMelodies, "Melódie", "                        ", {K(Qt::Key_M, kCtrl)}, 59},
      // "Nastavenia"
      {C::kCommunications, "&Komunikácie", {}, {}, 60},
      {C::kOptions, "&Voľby", {}, {}, 0, kNoPhone},
      {C::kColourIndex, "Poradové číslo"},
      {C::kColourName, "&Meno, typ termínu"},
      {C::kColourNumber, "Číslo, dátum a čas, štát"},
      {C::kColourSmsNumber, "Číslo v SMS, číslo siete, opakovanie"},
      {C::kColourPhoneIndex, "Index v telefóne"},
      {C::kColourMessage, "Správa, popis"},
      {C::kSelectionColour, "Farba vybranej položky"},
      {C::kSelectionBackground, "Podklad vybranej položky"},
      {C::kFont, "&Font"},
      // "Pomocník"
      {C::kHelpContents, "O&bsah", "\t", {K(Qt::Key_F1)}, 0, kNoPhone},
      {C::kAbout, "&O programe...", {}, {}, 0, kNoPhone},
      // No menu item: the list's keys, the column header's notices, the contact's edit.
      {C::kLineUp, {}, {}, {K(Qt::Key_Up)}},
      {C::kLineDown, {}, {}, {K(Qt::Key_Down)}},
      {C::kColumnLeft, {}, {}, {K(Qt::Key_Left)}},
      {C::kColumnRight, {}, {}, {K(Qt::Key_Right)}},
      {C::kPageUp, {}, {}, {K(Qt::Key_PageUp)}},
      {C::kPageDown, {}, {}, {K(Qt::Key_PageDown)}},
      {C::kFarLeft, {}, {}, {K(Qt::Key_Left, kCtrl)}},
      {C::kFarRight, {}, {}, {K(Qt::Key_Right, kCtrl)}},
      {C::kListTop, {}, {}, {K(Qt::Key_Home), K(Qt::Key_Home, kCtrl)}},
      {C::kListBottom, {}, {}, {K(Qt::Key_End), K(Qt::Key_End, kCtrl)}},
      {C::kColumnBordersMoved},
      {C::kSortColumn},
      {C::kEditContact},
  };
  return rows;
}

// The modifiers that tell shortcuts apart. Others, such as the flag Qt sets for keypad keys, are
// masked off before comparing, since no key in the table carries them.
constexpr Qt::KeyboardModifiers kMatched =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

// The comparison is exact: F2 alone finds kSendPhoneList, Ctrl+F2 finds kSendCalendar. The caller
// has to reduce the modifiers to kMatched first.
std::optional<Command> CommandOfCombination(QKeyCombination pressed) {
  for (const CommandRow& row : Rows()) {
    for (const QKeySequence& key : row.keys) {
      if (key.count() == 1 && key[0] == pressed) return row.id;
    }
  }
  return std::nullopt;
}

}  // namespace

std::span<const CommandRow> CommandRows() { return Rows(); }

const CommandRow* FindCommandRow(Command command) {
  for (const CommandRow& row : Rows()) {
    if (row.id == command) return &row;
  }
  return nullptr;
}

// Accepts a number only when a row carries it, so no unchecked cast to Command is made.
std::optional<Command> CommandFromNumber(int number) {
  for (const CommandRow& row : Rows()) {
    if (CommandNumber(row.id) == number) return row.id;
  }
  return std::nullopt;
}

QString KeyLabel(const QKeySequence& key) {
  if (key.count() == 1 && key[0].keyboardModifiers() == Qt::NoModifier) {
    // Qt shortens these two; the menus have always spelled them out.
    if (key[0].key() == Qt::Key_Insert) return QStringLiteral("Insert");
    if (key[0].key() == Qt::Key_Delete) return QStringLiteral("Delete");
  }
  // PortableText leaves the key names untranslated, so the label does not change with the system's
  // language.
  return key.toString(QKeySequence::PortableText);
}

QString MenuItemText(const CommandRow& row) {
  QString text =
      QString::fromUtf8(row.menu_text.data(), static_cast<qsizetype>(row.menu_text.size()));
  if (row.keys.isEmpty()) return text;
  // Naming the first key makes the order within a row matter: kEditItem lists Ctrl+E, Return and
  // Enter, and the menu shows Ctrl+E.
  return text + QString::fromUtf8(row.key_gap.data(), static_cast<qsizetype>(row.key_gap.size())) +
         KeyLabel(row.keys.front());
}

std::optional<Command> ShortcutCommand(int key, Qt::KeyboardModifiers modifiers) {
  // Keypad Enter arrives with the keypad flag set; without the mask it would miss the Key_Enter of
  // kEditItem.
  const Qt::KeyboardModifiers held = modifiers & kMatched;
  const auto qt_key = static_cast<Qt::Key>(key);
  // The exact match comes first, so a Ctrl+Shift combination with a row of its own would win over
  // the fallback below.
  if (const auto command = CommandOfCombination(QKeyCombination(held, qt_key))) return command;
  // Ctrl+Shift+C has no row, so it is looked up again as Ctrl+C and issues kConnect. Shift+F2 gets
  // no such second try and issues nothing.
  if (held == (Qt::ControlModifier | Qt::ShiftModifier) && key >= Qt::Key_A && key <= Qt::Key_Z) {
    return CommandOfCombination(QKeyCombination(Qt::ControlModifier, qt_key));
  }
  return std::nullopt;
}

QString MiniHelpText(Command command, bool mini_help_off) {
  if (mini_help_off) return {};
  const CommandRow* row = FindCommandRow(command);
  // The 0 is tested before the message is fetched, as it stands for no text and is not a message
  // number.
  if (row == nullptr || row->mini_help == 0) return {};
  return ToQString(MessageText(row->mini_help));
}

}  // namespace tavoli
