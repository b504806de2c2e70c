#include "dialogs/logo_window.h"

#include <QPainter>

#include "app/qt_text.h"
#include "app/window_services.h"
#include "session/app_context.h"
#include "texts/message_text.h"

namespace tavoli {
namespace {

constexpr int kLogoCaption = 201;  // "Logo"
constexpr int kLogoFolderTitle = 62;
constexpr int kLogoFilter = 61;

}  // namespace

LogoWindow::LogoWindow(WindowServices& services)
    : PictureWindow(services, MediaKind::kLogo, services.Context().settings.logo_window) {
  setWindowTitle(ToQString(MessageText(kLogoCaption)));
  AddCommonItems("dlLogo");
  FillSlotsFromPhone(BinaryObjectType::kBmp, 0);
  AppContext& c = context();
  LoadFolder(c.settings.bmp_dir);
}

QString LogoWindow::EmptyDisplayName() const { return ToQString(MessageText(kLogoCaption)); }

void LogoWindow::DrawContent(QPainter& painter, const GalleryItem& item, int x, int y) {
  const auto found = logos_.find(QString::fromStdString(item.path));
  if (found != logos_.end()) painter.drawImage(x, y, *found);
}

void LogoWindow::Button(int id) {
  AppContext& c = context();
  switch (id) {
    case 1110:
      if (const std::optional<PhoneObjectFile> file = ReadLogoFromPhone(c, slot())) {
        AddAndPick({file->path, false});
      }
      break;
    case 1111:
      if (picked() != nullptr) SendLogo(c, slot(), picked()->path);
      break;
    case 1112:
      EraseObject(c, BinaryObjectType::kBmp, slot());
      break;
    case 1113:
      ChooseFolder(c.settings.bmp_dir, kLogoFolderTitle, kLogoFilter, "*.BMP");
      break;
    case 1114:
      PageBack();
      break;
    case 1115:
      PageForward();
      break;
    default:
      return;
  }
  update();
}

}  // namespace tavoli
