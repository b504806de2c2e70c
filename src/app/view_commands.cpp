#include "app/view_commands.h"

#include <QAction>
#include <QPainter>
#include <QPointer>
#include <cstdio>
#include <memory>

#include "app/contact_card_window.h"
#include "app/list/list_view.h"
#include "app/print_support.h"
#include "app/printing.h"
#include "session/app_context.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

// The menu item of the contact card carries a check mark while the card is open. The main
// window's actions name their command's number in their data (or a "command" property).
void MarkContactCardCommand(QWidget* window, bool open) {
  if (window == nullptr) return;
  for (QAction* action : window->findChildren<QAction*>()) {
    constexpr int kCard = CommandNumber(Command::kContactCard);
    const bool is_card =
        action->data().toInt() == kCard || action->property("command").toInt() == kCard;
    if (!is_card) continue;
    action->setCheckable(true);
    action->setChecked(open);
  }
}

void ToggleContactCard(WindowServices& services) {
  QWidget* window = services.Window();
  if (auto* open = window ? window->findChild<ContactCardWindow*>() : nullptr) {
    open->close();
    return;
  }
  auto* card = new ContactCardWindow(services.Context(), window);
  if (ListView* list = window ? window->findChild<ListView*>() : nullptr) {
    QObject::connect(list, &ListView::SelectionChanged, card, &ContactCardWindow::SelectionChanged);
  }
  QPointer<QWidget> owner(window);
  QObject::connect(card, &QObject::destroyed, [owner] {
    if (owner) MarkContactCardCommand(owner, false);
  });
  card->show();
  MarkContactCardCommand(window, true);
}

// The print support, loaded at the first print or printer set-up; nullptr, with a box that
// says so, when the plugin is not there.
PrintSupport* LoadedPrintSupport(std::unique_ptr<PrintSupport>& support, WindowServices& services) {
  if (support) return support.get();
  std::string error;
  support = LoadPrintSupport(&error);
  if (!support) {
    std::fprintf(stderr, "tavoli: tlač: %s\n", error.c_str());
    services.Context().ui.ShowError(
        "Tlač nie je k dispozícii: chýba jej doplnok tavoli-print.so"_cp);
  }
  return support.get();
}

}  // namespace

CommandBindings ViewCommands() {
  // The main window's one printer, made at the first print and kept for the run: the set-up
  // dialog's choices hold for the next print.
  auto support = std::make_shared<std::unique_ptr<PrintSupport>>();
  return {
      {Command::kPrint,
       [support](WindowServices& services) {
         PrintSupport* print = LoadedPrintSupport(*support, services);
         if (print == nullptr) return;
         const AppContext& context = services.Context();
         PrintTarget& printer = print->Printer();
         printer.SetDocName(ListPrintout::Title());
         // The page count the dialog offers: the rows laid out on this printer.
         ListPrintout printout(context);
         const QRect page = printer.PageRect();
         printout.SetPrintParameters(printer.Device(), page.width(), page.height(), ScreenWidth());
         if (!print->AskToPrint(services.Window(), printout.PageCount())) return;
         PrintCurrentView(context, printer, services.Window());
       }},
      {Command::kPrinterSetup,
       [support](WindowServices& services) {
         if (PrintSupport* print = LoadedPrintSupport(*support, services)) {
           print->PageSetup(services.Window());
         }
       }},
      {Command::kContactCard, [](WindowServices& services) { ToggleContactCard(services); }},
  };
}

}  // namespace tavoli
