#include "texts/context_menu.h"

#include "texts/cp1250.h"

namespace tavoli {
namespace {

// Command numbers of the main window's command map.
constexpr int kCopyPhoneToLocal = 1108;
constexpr int kCopyLocalToPhone = 1109;
constexpr int kCallSelected = 1129;
constexpr int kNewItem = 1131;
constexpr int kEditItem = 1132;
constexpr int kDeleteItem = 1133;
constexpr int kSendCalendar = 1136;
constexpr int kSendPhoneList = 1137;
constexpr int kSendPreferredOperators = 1138;
constexpr int kSendSms = 1139;
constexpr int kExport = 1141;
constexpr int kDeleteDialledNumbers = 1142;

constexpr MenuItem kSeparator{};

// The most items a menu has: the local and phone list views' ten.
constexpr std::size_t kMostItems = 10;

}  // namespace

std::vector<MenuItem> ContextMenuItems(ViewKind view, bool item_selected) {
  std::vector<MenuItem> items;
  if (view == ViewKind::kInfo) return items;
  items.reserve(kMostItems);
  const bool gray = !item_selected;

  if (view != ViewKind::kNetworks) {
    items.push_back({"Zavolať na vybrané číslo"_cp, kCallSelected, gray});
    items.push_back(kSeparator);
  }
  items.push_back({"Nová položka"_cp, kNewItem});
  items.push_back({"Upraviť položku"_cp, kEditItem, gray});
  if (view != ViewKind::kCalls) items.push_back({"Vymazať položku"_cp, kDeleteItem, gray});
  items.push_back(kSeparator);

  switch (view) {
    case ViewKind::kLocalList:
    case ViewKind::kPhoneList:
      items.push_back({"Lokálny zoznam -> Zoznamy mobilu"_cp, kCopyLocalToPhone});
      items.push_back({"Zoznamy mobilu -> Lokálny zoznam"_cp, kCopyPhoneToLocal});
      items.push_back({"Odoslať telefónny zoznam ..."_cp, kSendPhoneList});
      items.push_back({"Odoslať správu SMS"_cp, kSendSms});
      items.push_back({"Exportovať zoznam ..."_cp, kExport});
      break;
    case ViewKind::kCalls:
      items.push_back({"Vymazať volané čísla"_cp, kDeleteDialledNumbers});
      items.push_back({"Odoslať správu SMS"_cp, kSendSms});
      items.push_back({"Exportovať zoznam ..."_cp, kExport});
      break;
    case ViewKind::kSms:
      items.push_back({"Odoslať správu SMS"_cp, kSendSms});
      items.push_back({"Exportovať správy ..."_cp, kExport});
      break;
    case ViewKind::kNetworks:
      items.push_back({"Odoslať preferovaných operátorov"_cp, kSendPreferredOperators});
      items.push_back({"Exportovať zoznam ..."_cp, kExport});
      break;
    case ViewKind::kCalendar:
      items.push_back({"Odoslať kalendár"_cp, kSendCalendar});
      items.push_back({"Exportovať kalendár ..."_cp, kExport});
      break;
    case ViewKind::kInfo:
      break;
  }
  return items;
}

}  // namespace tavoli
