// The main window's commands: what a menu item, an accelerator, a toolbar button, the list's
// right-click menu or the column header asks the window to do. The numbers are the ones the
// toolbar's picture table ("ToolBarData") names its buttons by; nothing else spells them out.
#pragma once

namespace tavoli {

enum class Command : int {
  kHelpContents = 901,
  kPrint = 1000,
  kPrinterSetup = 1001,
  kAbout = 1002,
  kColumnBordersMoved = 1003,
  // The list's keys.
  kLineUp = 1006,
  kLineDown = 1007,
  kColumnLeft = 1008,
  kColumnRight = 1009,
  kPageDown = 1010,
  kPageUp = 1011,
  kFarLeft = 1012,
  kFarRight = 1013,
  kListTop = 1015,
  kListBottom = 1016,
  // The views.
  kShowInfo = 1100,
  kShowNetworks = 1101,
  kShowSms = 1102,
  kShowLocalList = 1103,
  kShowPhoneList = 1104,
  kShowCalls = 1105,
  kConnect = 1106,
  kReload = 1107,
  kCopyPhoneToLocal = 1108,
  kCopyLocalToPhone = 1109,
  kMelodies = 1116,
  kSwitchOff = 1118,
  kLanguage = 1119,
  kCommunications = 1120,
  kLocks = 1123,
  kSortColumn = 1124,
  kLogos = 1125,
  kSyncClock = 1126,
  kBtsLog = 1127,
  kCall = 1129,
  kHangUp = 1130,
  kNewItem = 1131,
  kEditItem = 1132,
  kDeleteItem = 1133,
  kForwarding = 1134,
  kShowCalendar = 1135,
  kSendCalendar = 1136,
  kSendPhoneList = 1137,
  kSendPreferredOperators = 1138,
  kSendSms = 1139,
  kAddCountryPrefix = 1140,
  kExport = 1141,
  kClearDialledNumbers = 1142,
  kOptions = 1143,
  kChangeLocalList = 1144,
  kImport = 1145,
  kNewProfile = 1146,
  kDeleteProfile = 1147,
  kChangeProfile = 1148,
  kContactCard = 1149,
  kEditContact = 1150,
  kImportVCards = 1151,
  kExportVCard = 1152,
  kBackupPhone = 1153,    // "Prenos": the whole phone into one archive
  kRestoreBackup = 1154,  // and back
  // "Nastavenia": the font and the list's colours.
  kFont = 2001,
  kSelectionBackground = 2002,
  kSelectionColour = 2003,
  kColourIndex = 2004,
  kColourName = 2005,
  kColourNumber = 2007,
  kColourSmsNumber = 2008,
  kColourPhoneIndex = 2009,
  kColourMessage = 2010,
  kExit = 24340,
};

// The number a toolbar table or a menu action's data names the command by.
constexpr int CommandNumber(Command command) { return static_cast<int>(command); }

}  // namespace tavoli
