#include "dialogs/media_commands.h"

#include <QPointer>
#include <memory>

#include "dialogs/bts_log_dialog.h"
#include "dialogs/logo_window.h"
#include "dialogs/melody_window.h"

namespace tavoli {
namespace {

constexpr int kLogoCommand = 1125;
constexpr int kMelodyCommand = 1116;
constexpr int kBtsLogCommand = 1127;

// The windows the commands opened; a closed window deletes itself and its pointer clears.
struct MediaWindows {
  QPointer<LogoWindow> logo;
  QPointer<MelodyWindow> melody;
};

}  // namespace

CommandBindings MediaCommands() {
  auto windows = std::make_shared<MediaWindows>();
  return {
      {kLogoCommand,
       [windows](WindowServices& services) {
         if (windows->logo) return;
         windows->logo = new LogoWindow(services);
         windows->logo->show();
       }},
      {kMelodyCommand,
       [windows](WindowServices& services) {
         if (windows->melody) return;
         windows->melody = new MelodyWindow(services);
         windows->melody->show();
       }},
      {kBtsLogCommand,
       [](WindowServices& services) {
         BtsLogDialog dialog(services.Context(), services.Window());
         dialog.exec();
       }},
  };
}

}  // namespace tavoli
