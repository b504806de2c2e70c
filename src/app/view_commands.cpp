#include "app/view_commands.h"

#include <QAction>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <memory>

#include "app/contact_card_window.h"
#include "app/list_view.h"
#include "app/printing.h"
#include "session/app_context.h"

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

}  // namespace

CommandBindings ViewCommands() {
  // The main window's one printer, kept for the run: the setup dialog's choices hold for the
  // next print.
  auto printer = std::make_shared<QPrinter>();
  return {
      {Command::kPrint,
       [printer](WindowServices& services) {
         const AppContext& context = services.Context();
         printer->setDocName(ListPrintout::Title());
         // The page count the dialog offers: the rows laid out on this printer.
         ListPrintout printout(context);
         const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
         printout.SetPrintParameters(*printer, page.width(), page.height(), ScreenWidth());
         QPrintDialog dialog(printer.get(), services.Window());
         dialog.setMinMax(1, printout.PageCount());
         if (dialog.exec() != QDialog::Accepted) return;
         PrintCurrentView(context, *printer, services.Window());
       }},
      {Command::kPrinterSetup,
       [printer](WindowServices& services) {
         QPageSetupDialog dialog(printer.get(), services.Window());
         dialog.exec();
       }},
      {Command::kContactCard, [](WindowServices& services) { ToggleContactCard(services); }},
  };
}

}  // namespace tavoli
