#include "texts/context_menu.h"

#include "texts/cp1250.h"

namespace tavoli {
namespace {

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
    items.push_back({"Zavolať na vybrané číslo"_cp, Command::kCall, gray});
    items.push_back(kSeparator);
  }
  items.push_back({"Nová položka"_cp, Command::kNewItem});
  items.push_back({"Upraviť položku"_cp, Command::kEditItem, gray});
  if (view != ViewKind::kCalls) items.push_back({"Vymazať položku"_cp, Command::kDeleteItem, gray});
  items.push_back(kSeparator);

  switch (view) {
    case ViewKind::kLocalList:
    case ViewKind::kPhoneList:
      items.push_back({"Lokálny zoznam -> Zoznamy mobilu"_cp, Command::kCopyLocalToPhone});
      items.push_back({"Zoznamy mobilu -> Lokálny zoznam"_cp, Command::kCopyPhoneToLocal});
      items.push_back({"Odoslať telefónny zoznam ..."_cp, Command::kSendPhoneList});
      items.push_back({"Odoslať správu SMS"_cp, Command::kSendSms});
      items.push_back({"Exportovať zoznam ..."_cp, Command::kExport});
      break;
    case ViewKind::kCalls:
      items.push_back({"Vymazať volané čísla"_cp, Command::kClearDialledNumbers});
      items.push_back({"Odoslať správu SMS"_cp, Command::kSendSms});
      items.push_back({"Exportovať zoznam ..."_cp, Command::kExport});
      break;
    case ViewKind::kSms:
      items.push_back({"Odoslať správu SMS"_cp, Command::kSendSms});
      items.push_back({"Exportovať správy ..."_cp, Command::kExport});
      break;
    case ViewKind::kNetworks:
      items.push_back({"Odoslať preferovaných operátorov"_cp, Command::kSendPreferredOperators});
      items.push_back({"Exportovať zoznam ..."_cp, Command::kExport});
      break;
    case ViewKind::kCalendar:
      items.push_back({"Odoslať kalendár"_cp, Command::kSendCalendar});
      items.push_back({"Exportovať kalendár ..."_cp, Command::kExport});
      break;
    case ViewKind::kInfo:
      break;
  }
  return items;
}

}  // namespace tavoli
