#include "texts/context_menu.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "texts/cp1250.h"

namespace tavoli {

// A failing row shows the items as text.
static void PrintTo(const MenuItem& item, std::ostream* os) {
  if (item.IsSeparator()) {
    *os << "----";
  } else {
    *os << Cp1250ToUtf8(item.text) << " (" << CommandNumber(item.command)
        << (item.grayed ? ", grayed)" : ")");
  }
}

namespace {

constexpr MenuItem kLine{};
constexpr MenuItem kCall{"Zavolať na vybrané číslo"_cp, Command::kCall, true};
constexpr MenuItem kNew{"Nová položka"_cp, Command::kNewItem, false};
constexpr MenuItem kEdit{"Upraviť položku"_cp, Command::kEditItem, true};
constexpr MenuItem kDelete{"Vymazať položku"_cp, Command::kDeleteItem, true};
constexpr MenuItem kSendSms{"Odoslať správu SMS"_cp, Command::kSendSms, false};
constexpr MenuItem kExportList{"Exportovať zoznam ..."_cp, Command::kExport, false};

// Each view's menu with nothing selected.
struct ViewMenu {
  const char* name;
  ViewKind view;
  std::vector<MenuItem> items;
};

std::vector<ViewMenu> Menus() {
  const std::vector<MenuItem> list_views = {
      kCall,
      kLine,
      kNew,
      kEdit,
      kDelete,
      kLine,
      {"Lokálny zoznam -> Zoznamy mobilu"_cp, Command::kCopyLocalToPhone, false},
      {"Zoznamy mobilu -> Lokálny zoznam"_cp, Command::kCopyPhoneToLocal, false},
      {"Odoslať telefónny zoznam ..."_cp, Command::kSendPhoneList, false},
      kSendSms,
      kExportList,
  };
  return {
      {"local list", ViewKind::kLocalList, list_views},
      {"phone list", ViewKind::kPhoneList, list_views},
      {"calls: no delete item",
       ViewKind::kCalls,
       {kCall,
        kLine,
        kNew,
        kEdit,
        kLine,
        {"Vymazať volané čísla"_cp, Command::kClearDialledNumbers, false},
        kSendSms,
        kExportList}},
      {"sms",
       ViewKind::kSms,
       {kCall,
        kLine,
        kNew,
        kEdit,
        kDelete,
        kLine,
        kSendSms,
        {"Exportovať správy ..."_cp, Command::kExport, false}}},
      {"info: no menu", ViewKind::kInfo, {}},
      {"networks: no call item",
       ViewKind::kNetworks,
       {kNew,
        kEdit,
        kDelete,
        kLine,
        {"Odoslať preferovaných operátorov"_cp, Command::kSendPreferredOperators, false},
        kExportList}},
      {"calendar",
       ViewKind::kCalendar,
       {kCall,
        kLine,
        kNew,
        kEdit,
        kDelete,
        kLine,
        {"Odoslať kalendár"_cp, Command::kSendCalendar, false},
        {"Exportovať kalendár ..."_cp, Command::kExport, false}}},
  };
}

TEST(ContextMenuItems, PerViewWithNothingSelected) {
  for (const ViewMenu& m : Menus())
    EXPECT_EQ(ContextMenuItems(m.view, false), m.items) << "row: " << m.name;
}

TEST(ContextMenuItems, NothingIsGrayedWhenAnItemIsSelected) {
  for (ViewMenu m : Menus()) {
    for (MenuItem& item : m.items) item.grayed = false;
    EXPECT_EQ(ContextMenuItems(m.view, true), m.items) << "row: " << m.name;
  }
}

}  // namespace
}  // namespace tavoli
