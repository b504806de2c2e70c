#include "dialogs/media_commands.h"

#include <QPointer>
#include <memory>

#include "dialogs/bts_log_dialog.h"
#include "dialogs/logo_window.h"
#include "dialogs/melody_window.h"

namespace tavoli {
namespace {

// The windows the commands opened; a closed window deletes itself and its pointer clears.
struct MediaWindows {
  QPointer<LogoWindow> logo;
  QPointer<MelodyWindow> melody;
};

}  // namespace

CommandBindings MediaCommands() {
  auto windows = std::make_shared<MediaWindows>();
  return {
      {Command::kLogos,
       [windows](WindowServices& services) {
         if (windows->logo) return;
         windows->logo = new LogoWindow(services);
         windows->logo->show();
       }},
      {Command::kMelodies,
       [windows](WindowServices& services) {
         if (windows->melody) return;
         windows->melody = new MelodyWindow(services);
         windows->melody->show();
       }},
      {Command::kBtsLog,
       [](WindowServices& services) {
         BtsLogDialog dialog(services.Context(), services.Window());
         dialog.exec();
       }},
  };
}

}  // namespace tavoli
