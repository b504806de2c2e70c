#include "dialogs/picture_window.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>
#include <QToolTip>
#include <algorithm>

#include "app/file_dialogs.h"
#include "app/qt_text.h"
#include "app/window_services.h"
#include "data/bmp_header.h"
#include "session/app_context.h"
#include "texts/message_text.h"

namespace tavoli {
namespace {

constexpr QRgb kDarkGrey = qRgb(128, 128, 128);
constexpr QRgb kLightGrey = qRgb(192, 192, 192);
constexpr int kDisplayX = 185;
constexpr int kDisplayY = 5;
// A logo shows inside the display's 100 x 43 content area.
constexpr int kContentLeft = 4;
constexpr int kContentTop = 26;
constexpr int kContentWidth = 100;
constexpr int kContentHeight = 43;

// What a picture button is for the pointer's tooltip, the keyboard-less screen reader and
// the window system: a button without a look of its own over the painted one, which keeps
// drawing the raised and pressed frames.
class ItemButton final : public QAbstractButton {
 public:
  ItemButton(QWidget* parent, const QRect& area, const QString& text) : QAbstractButton(parent) {
    setGeometry(area);
    setToolTip(text);
    setAccessibleName(text);
    // Off the tab chain: nothing would show where the focus is.
    setFocusPolicy(Qt::NoFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {}
};

}  // namespace

PictureWindow::PictureWindow(WindowServices& services, MediaKind kind, WindowPlacement& placement)
    : QWidget(services.Window(), Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                     Qt::WindowCloseButtonHint),
      services_(services),
      kind_(kind),
      placement_(placement),
      slot_list_(new QComboBox(this)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setFixedSize(kClientWidth, kClientHeight);
  ApplyPlacement();
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(kLightGrey));
  setPalette(palette);
  setAutoFillBackground(true);
  slot_list_->setGeometry(100, 85, 40, 22);
  slot_list_->setMaxVisibleItems(6);
  // Only the user's choice counts: filling the list sends nothing.
  connect(slot_list_, &QComboBox::activated, this, &PictureWindow::SlotChosen);
  choose_file = [this](const QString& folder, const QString& title, const QString& filter) {
    return QFileDialog::getOpenFileName(this, title, folder, filter, nullptr,
                                        QFileDialog::ReadOnly);
  };
}

PictureWindow::~PictureWindow() = default;

AppContext& PictureWindow::context() { return services_.Context(); }

QPixmap PictureWindow::Picture(const QString& name) {
  static QHash<QString, QPixmap> cache;
  auto found = cache.find(name);
  if (found != cache.end()) return *found;
  QSvgRenderer renderer(QStringLiteral(":/media/%1.svg").arg(name));
  QPixmap pixmap(renderer.isValid() ? renderer.defaultSize() : QSize(1, 1));
  pixmap.fill(Qt::transparent);
  if (renderer.isValid()) {
    QPainter painter(&pixmap);
    renderer.render(&painter);
  }
  cache.insert(name, pixmap);
  return pixmap;
}

const GalleryItem* PictureWindow::picked() const {
  if (!picked_path_) return nullptr;
  for (const GalleryItem& item : gallery_) {
    if (item.path == *picked_path_) return &item;
  }
  return nullptr;
}

void PictureWindow::AddItem(const QString& picture, int x, int y, int id, const QString& pressed,
                            const QString& text) {
  items_.push_back({picture, pressed, x, y, id, false, text});
  if (id == 0) return;
  const std::size_t index = items_.size() - 1;
  const QSize size = Picture(picture).size();
  auto* button = new ItemButton(this, QRect(x, y, size.width(), size.height()), text);
  connect(button, &QAbstractButton::pressed, this, [this, index] { SetPressed(index, true); });
  connect(button, &QAbstractButton::released, this, [this, index] { SetPressed(index, false); });
  connect(button, &QAbstractButton::clicked, this, [this, id] { RunButton(id); });
}

void PictureWindow::SetPressed(std::size_t item, bool pressed) {
  items_[item].pressed = pressed;
  update();
}

void PictureWindow::AddCommonItems(const QString& display_picture) {
  const bool logo = kind_ == MediaKind::kLogo;
  AddItem("tbC35i", 25, 20);
  AddItem("tbDisplay", 185, 5);
  AddItem("dlLogoPhToMemUp", 100, 35, 1110, "dlLogoPhToMemDn",
          QString::fromUtf8(logo ? "Načítať logo z telefónu" : "Načítať melódiu z telefónu"));
  AddItem("dlLogoMemToPhUp", 100, 60, 1111, "dlLogoMemToPhDn",
          QString::fromUtf8(logo ? "Odoslať vybrané logo do telefónu"
                                 : "Odoslať vybranú melódiu do telefónu"));
  AddItem("dlLogoPhToBinUp", 100, 120, 1112, "dlLogoPhToBinDn",
          QString::fromUtf8(logo ? "Vymazať logo v telefóne" : "Vymazať melódiu v telefóne"));
  AddItem("dlLogoBin", 140, 115);
  AddItem(display_picture, 380, 25);
  AddItem("dlLogoOpenFolderUp", 360, 80, 1113, "dlLogoOpenFolderDn",
          QString::fromUtf8("Vybrať adresár"));
  AddItem("dlLogoLeftUp", 360, 130, 1114, "dlLogoLeftDn",
          QString::fromUtf8("Predchádzajúca strana"));
  AddItem("dlLogoRightUp", 405, 130, 1115, "dlLogoRightDn",
          QString::fromUtf8("Nasledujúca strana"));
}

void PictureWindow::FillSlotsFromPhone(BinaryObjectType type, int offset) {
  AppContext& c = context();
  if (!c.connection.Connect()) return;
  ProbeBinaryObjects(c.link, c.object_caps);
  if (!c.object_caps.Has(type)) return;
  const Range range = c.object_caps.RangeOf(type);
  FillSlots(range.first, range.last, offset);
}

void PictureWindow::FillSlots(int first, int last, int offset) {
  slot_list_->clear();
  for (int position = first; position <= last; ++position) {
    slot_list_->addItem(QString::number(position + offset).rightJustified(2, ' '));
  }
  slot_ = slot_list_->count() > 0 ? first + offset : 0;
}

void PictureWindow::SlotChosen(int index) {
  bool ok = false;
  const int number = slot_list_->itemText(index).trimmed().toInt(&ok);
  if (ok && number != slot_) slot_ = number;
}

void PictureWindow::DecodeLogo(const std::string& path) {
  logos_.remove(QString::fromStdString(path));
  if (kind_ != MediaKind::kLogo) return;
  const std::optional<std::string> bytes = ReadFilePrefix(path, 64 * 1024);
  if (!bytes) return;
  const std::optional<LogoPixels> logo = tavoli::DecodeLogo(*bytes);
  if (!logo) return;
  QImage image(logo->width, logo->height, QImage::Format_ARGB32);
  for (int y = 0; y < logo->height; ++y) {
    for (int x = 0; x < logo->width; ++x) {
      image.setPixel(x, y, logo->argb[static_cast<std::size_t>(y * logo->width + x)]);
    }
  }
  logos_.insert(QString::fromStdString(path), image);
}

void PictureWindow::LoadFolder(const std::string& folder) {
  gallery_ = LoadGallery(folder, kind_);
  logos_.clear();
  for (const GalleryItem& item : gallery_) DecodeLogo(item.path);
  picked_path_.reset();
  page_start_ = 0;
  PickedChanged();
}

void PictureWindow::AddAndPick(GalleryItem item) {
  DecodeLogo(item.path);
  picked_path_ = item.path;
  PutGalleryItem(gallery_, std::move(item));
  PickedChanged();
}

void PictureWindow::ChooseFolder(std::string& folder, int title_message, int filter_message,
                                 const char* pattern) {
  // The pattern in both letter cases: the files come from systems that do not tell them apart.
  const QString filter = QStringLiteral("%1 (%2 %3)")
                             .arg(ToQString(MessageText(filter_message)), QString(pattern),
                                  QString(pattern).toLower());
  const QString chosen =
      choose_file(QFile::decodeName(StartingFolder(folder, context().settings.data_dir).c_str()),
                  ToQString(MessageText(title_message)), filter);
  if (chosen.isEmpty()) return;
  folder = FolderOf(chosen.toStdString());
  LoadFolder(folder);
}

void PictureWindow::PageBack() {
  if (page_start_ > 0) page_start_ = std::max(0, page_start_ - kPageSize);
}

void PictureWindow::PageForward() {
  if (page_start_ + kPageSize < static_cast<int>(gallery_.size())) page_start_ += kPageSize;
}

void PictureWindow::RunButton(int id) {
  if (id == 0) return;
  Button(id);
}

void PictureWindow::PressAt(QPoint point) {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const PictureItem& item = items_[i];
    const QSize size = Picture(item.picture).size();
    if (point.x() >= item.x && point.x() < item.x + size.width() && point.y() >= item.y &&
        point.y() < item.y + size.height()) {
      pressed_ = static_cast<int>(i);
      items_[i].pressed = true;
      update();
      return;
    }
  }
  if (point.x() < kGridX || point.y() < kGridY) return;
  // The cell's file is picked here rather than in the next paint, which changes nothing.
  const int index = GalleryIndexAt(point);
  if (index >= 0) {
    picked_path_ = gallery_[static_cast<std::size_t>(index)].path;
    PickedChanged();
  }
  update();
}

void PictureWindow::ReleaseMouse() {
  if (pressed_ < 0) return;
  const int id = items_[static_cast<std::size_t>(pressed_)].id;
  items_[static_cast<std::size_t>(pressed_)].pressed = false;
  pressed_ = -1;
  update();
  RunButton(id);
}

void PictureWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) PressAt(event->position().toPoint());
}

void PictureWindow::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) ReleaseMouse();
}

void PictureWindow::DrawItem(QPainter& painter, const PictureItem& item) {
  if (item.id == 0) {
    painter.drawPixmap(item.x, item.y, Picture(item.picture));
    return;
  }
  const QPixmap picture = Picture(item.pressed ? item.pressed_picture : item.picture);
  const int w = picture.width() + 3;
  const int h = picture.height() + 3;
  painter.setPen(Qt::black);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(item.x, item.y, w, h);
  const QColor top_left = item.pressed ? QColor(kDarkGrey) : QColor(Qt::white);
  const QColor bottom_right = item.pressed ? QColor(kLightGrey) : QColor(kDarkGrey);
  painter.setPen(top_left);
  painter.drawLine(item.x + 1, item.y + 1, item.x + w - 1, item.y + 1);
  painter.drawLine(item.x + 1, item.y + 1, item.x + 1, item.y + h - 1);
  painter.setPen(bottom_right);
  painter.drawLine(item.x + 1, item.y + h - 1, item.x + w - 1, item.y + h - 1);
  painter.drawLine(item.x + w - 1, item.y + 1, item.x + w - 1, item.y + h - 1);
  painter.drawPixmap(item.x + 2, item.y + 2, picture);
}

void PictureWindow::DrawCell(QPainter& painter, const GalleryItem* item, int x, int y,
                             const QString& empty) {
  const QPixmap display = Picture("tbDisplay");
  painter.drawPixmap(x, y, display);
  // Paths are the file system's bytes (UTF-8), not cp1250 texts.
  const QString name = item ? QString::fromStdString(GalleryName(item->path)) : empty;
  painter.setPen(Qt::black);
  // A long name keeps its start and shows where it is cut; the cell's tooltip has it whole.
  const QRect line(x, y + 4, display.width(), painter.fontMetrics().height());
  painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop,
                   painter.fontMetrics().elidedText(name, Qt::ElideRight, line.width() - 4));
  if (!item) return;
  painter.save();
  painter.setClipRect(x + kContentLeft, y + kContentTop, kContentWidth, kContentHeight);
  DrawContent(painter, *item, x + kContentLeft, y + kContentTop);
  painter.restore();
}

void PictureWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QFont font = painter.font();
  font.setPixelSize(11);
  painter.setFont(font);
  for (const PictureItem& item : items_) {
    if (item.picture == "tbDisplay") continue;  // drawn last, with the picked file
    DrawItem(painter, item);
  }
  DrawExtras(painter);
  painter.setPen(Qt::black);
  painter.drawLine(0, 150, width(), 150);
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 4; ++column) {
      const std::size_t index = static_cast<std::size_t>(page_start_ + row * 4 + column);
      if (index >= gallery_.size()) continue;
      DrawCell(painter, &gallery_[index], kGridX + kCellWidth * column, kGridY + kCellHeight * row,
               {});
    }
  }
  DrawCell(painter, picked(), kDisplayX, kDisplayY, EmptyDisplayName());
}

bool PictureWindow::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const QPoint point = static_cast<QHelpEvent*>(event)->pos();
    const int index = GalleryIndexAt(point);
    if (index >= 0) {
      QToolTip::showText(
          static_cast<QHelpEvent*>(event)->globalPos(),
          QFileInfo(QString::fromStdString(gallery_[static_cast<std::size_t>(index)].path))
              .fileName(),
          this);
    } else {
      QToolTip::hideText();
      event->ignore();
    }
    return true;
  }
  return QWidget::event(event);
}

int PictureWindow::GalleryIndexAt(QPoint point) const {
  if (point.x() < kGridX || point.y() < kGridY) return -1;
  const int column = (point.x() - kGridX) / kCellWidth;
  const int row = (point.y() - kGridY) / kCellHeight;
  if (column > 3 || row > 3) return -1;
  const int index = page_start_ + row * 4 + column;
  return index < static_cast<int>(gallery_.size()) ? index : -1;
}

void PictureWindow::keyPressEvent(QKeyEvent* event) {
  // A window of its own, not a dialog: Escape would otherwise do nothing here.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

void PictureWindow::closeEvent(QCloseEvent* event) {
  RecordPlacement();
  event->accept();
}

void PictureWindow::ApplyPlacement() { move(placement_.left, placement_.top); }

void PictureWindow::RecordPlacement() {
  placement_.left = static_cast<std::int16_t>(pos().x());
  placement_.top = static_cast<std::int16_t>(pos().y());
  placement_.width = static_cast<std::int16_t>(frameGeometry().width());
  placement_.height = static_cast<std::int16_t>(frameGeometry().height());
}

}  // namespace tavoli
