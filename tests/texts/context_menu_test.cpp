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
    *os << Cp1250ToUtf8(item.text) << " (" << item.command << (item.grayed ? ", grayed)" : ")");
  }
}

namespace {

constexpr MenuItem kLine{};
constexpr MenuItem kCall{"Zavolať na vybrané číslo"_cp, 1129, true};
constexpr MenuItem kNew{"Nová položka"_cp, 1131, false};
constexpr MenuItem kEdit{"Upraviť položku"_cp, 1132, true};
constexpr MenuItem kDelete{"Vymazať položku"_cp, 1133, true};
constexpr MenuItem kSendSms{"Odoslať správu SMS"_cp, 1139, false};
constexpr MenuItem kExportList{"Exportovať zoznam ..."_cp, 1141, false};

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
      {"Lokálny zoznam -> Zoznamy mobilu"_cp, 1109, false},
      {"Zoznamy mobilu -> Lokálny zoznam"_cp, 1108, false},
      {"Odoslať telefónny zoznam ..."_cp, 1137, false},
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
        {"Vymazať volané čísla"_cp, 1142, false},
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
        {"Exportovať správy ..."_cp, 1141, false}}},
      {"info: no menu", ViewKind::kInfo, {}},
      {"networks: no call item",
       ViewKind::kNetworks,
       {kNew,
        kEdit,
        kDelete,
        kLine,
        {"Odoslať preferovaných operátorov"_cp, 1138, false},
        kExportList}},
      {"calendar",
       ViewKind::kCalendar,
       {kCall,
        kLine,
        kNew,
        kEdit,
        kDelete,
        kLine,
        {"Odoslať kalendár"_cp, 1136, false},
        {"Exportovať kalendár ..."_cp, 1141, false}}},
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
