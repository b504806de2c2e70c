#include "app/menu_table.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <vector>

namespace tavoli {
namespace {

using K = MenuRow::Kind;

constexpr MenuRow P(std::string_view text) { return {K::kPopup, text, 0}; }
constexpr MenuRow I(std::string_view text, int command) { return {K::kItem, text, command}; }
constexpr MenuRow S() { return {K::kSeparator, {}, 0}; }
constexpr MenuRow E() { return {K::kEnd, {}, 0}; }

// The texts are the menu's own, blanks included: they line up the shortcut column in the
// proportional menu font, as they always did. 1151/1152 (vCard files) are ours.
constexpr MenuRow kMenu[] = {
    P("&Súbor"),
    I("&Pripojiť / odpojiť         Ctrl+P", 1106),
    I("Logovanie BTS", 1127),
    I("Zmeniť lokálny adresár", 1144),
    I("Import...", 1145),
    I("Export ...", 1141),
    I("Import vizitiek (*.VCF)...", 1151),
    I("Export vizitky (*.VCF)...", 1152),
    S(),
    I("Nový profil", 1146),
    I("Zmeniť profil", 1148),
    I("Vymazať profil", 1147),
    S(),
    I("Vy&tlač...", 1000),
    I("N&astavenie spôsobu tlače...", 1001),
    S(),
    I("Zavolať                      Ctrl+V", 1129),
    I("Položiť", 1130),
    I("&Vypnúť telefón        Ctrl+Y", 1118),
    I("&Konec                        Alt+X", 24340),
    E(),

    P("Úpr&avy"),
    I("Nová položka             Insert", 1131),
    I("Úprava položky          Ctrl+E", 1132),
    I("Vymazať položku          Delete", 1133),
    S(),
    I("Lokálny zoznam -> Zoznamy mobilu", 1109),
    I("Zoznamy mobilu -> Lokálny zoznam", 1108),
    I("Doplniť čísla o medzinárodnú predvoľbu", 1140),
    E(),

    P("Prenos"),
    I("&Znovu načítať údaje                   Alt+O", 1107),
    S(),
    I("Odoslať kalendár                     Ctrl+F2", 1136),
    I("Odoslať telefónny zoznam ...   F2", 1137),
    I("Odoslať preferovaných operátorov", 1138),
    E(),

    P("&Zobraziť"),
    I("Lokálny telefónny zoznam   Alt+L", 1103),
    I("Telefónny zoznam mobilu   Alt+M", 1104),
    I("Hovory                              Alt+H", 1105),
    S(),
    I("Základné informácie            Alt+I", 1100),
    I("Prehľad sietí                        Alt+N", 1101),
    I("SMS správy                       Alt+S", 1102),
    I("Termíny                             Alt+O", 1135),
    S(),
    I("Kontakty", 1149),
    E(),

    P("Príkazy"),
    I("Odoslať správu SMS   Ctrl+S", 1139),
    I("Zámky a blokácie         Ctrl+B", 1123),
    I("Presmerovanie              Ctrl+P", 1134),
    I("Vymazať volané čísla", 1142),
    S(),
    I("Voľba jazyka", 1119),
    I("Synchronizácia dátumu a času", 1126),
    S(),
    I("Logá                            Ctrl+L", 1125),
    I("Melódie                        Ctrl+M", 1116),
    E(),

    P("Nas&tavenia"),
    I("&Komunikácie", 1120),
    I("&Voľby", 1143),
    P("Zmena farieb &textov"),
    I("Poradové číslo", 2004),
    I("&Meno, typ termínu", 2005),
    I("Číslo, dátum a čas, štát", 2007),
    I("Číslo v SMS, číslo siete, opakovanie", 2008),
    I("Index v telefóne", 2009),
    I("Správa, popis", 2010),
    S(),
    I("Farba vybranej položky", 2003),
    I("Podklad vybranej položky", 2002),
    E(),
    I("&Font", 2001),
    E(),

    P("&Pomocník"),
    I("O&bsah\tF1", 901),
    I("&O programe...", 1002),
    E(),
};

QString Text(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

std::span<const MenuRow> MenuCommands() { return kMenu; }

QAction* BuildMenu(QMenuBar& bar, const std::function<void(int command)>& on_command) {
  QAction* contacts = nullptr;
  std::vector<QMenu*> open;
  for (const MenuRow& row : kMenu) {
    switch (row.kind) {
      case K::kPopup:
        open.push_back(open.empty() ? bar.addMenu(Text(row.text))
                                    : open.back()->addMenu(Text(row.text)));
        break;
      case K::kItem: {
        if (open.empty()) break;
        QAction* action = open.back()->addAction(Text(row.text));
        // The accelerators are the window's: an item never carries a key of its own.
        action->setShortcutContext(Qt::WidgetShortcut);
        action->setData(row.command);
        const int command = row.command;
        QObject::connect(action, &QAction::triggered, &bar,
                         [on_command, command] { on_command(command); });
        if (command == 1149) {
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
