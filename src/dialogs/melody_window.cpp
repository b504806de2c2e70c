#include "dialogs/melody_window.h"

#include <QCloseEvent>
#include <QPainter>

#include "app/qt_text.h"
#include "app/window_services.h"
#include "session/app_context.h"
#include "texts/message_text.h"

namespace tavoli {
namespace {

constexpr int kMelodyCaption = 202;  // "Melódie"
constexpr int kNoNameCaption = 27;   // "Melódie"
constexpr int kMelodyFolderTitle = 64;
constexpr int kMelodyFilter = 63;

void FillNumbers(QComboBox* list, Range range, int current) {
  list->clear();
  for (int n = range.first; n <= range.last; ++n) {
    list->addItem(QString::number(n).rightJustified(3, ' '));
    if (n == current) list->setCurrentIndex(list->count() - 1);
  }
}

int NumberOf(QComboBox* list, int index, bool& ok) {
  return list->itemText(index).trimmed().toInt(&ok);
}

}  // namespace

MelodyWindow::MelodyWindow(WindowServices& services, MidiOutputOptions output_options)
    : PictureWindow(services, MediaKind::kMelody, services.Context().settings.melody_window),
      output_(std::make_unique<MidiOutput>(std::move(output_options))),
      player_(std::make_unique<MidiPlayer>(*output_, services.Context().ui)),
      tone_list_(new QComboBox(this)),
      volume_list_(new QComboBox(this)),
      vibration_box_(new QCheckBox(this)),
      mute_box_(new QCheckBox(this)),
      alert_group_(new QGroupBox(this)) {
  setWindowTitle(ToQString(MessageText(kMelodyCaption)));
  AddCommonItems("dlMusicLogo");
  AddItem("dlMusicPhoneTestUp", 100, 5, 1117, "dlMusicPhoneTestDn",
          QString::fromUtf8("Skúška zvonenia na telefóne"));
  AddItem("dlMusicPlayUp", 310, 5, 1121, "dlMusicPlayDn",
          QString::fromUtf8("Prehrať vybranú melódiu"));
  AddItem("dlMusicStopUp", 310, 35, 1122, "dlMusicStopDn", QString::fromUtf8("Zastaviť"));

  alert_group_->setGeometry(180, 75, 160, 70);
  alert_group_->lower();
  tone_list_->setGeometry(205, 88, 45, 22);
  volume_list_->setGeometry(205, 116, 45, 22);
  vibration_box_->setGeometry(275, 88, 20, 20);
  mute_box_->setGeometry(275, 118, 20, 20);
  const int alert_y[3] = {85, 103, 120};
  for (int mode = 0; mode < 3; ++mode) {
    alert_buttons_[mode] = new QRadioButton(this);
    alert_buttons_[mode]->setGeometry(315, alert_y[mode], 20, 20);
    connect(alert_buttons_[mode], &QRadioButton::clicked, this,
            [this, mode] { AlertChosen(mode); });
  }
  // activated and clicked come from the user alone: filling the controls from the phone
  // below sends nothing back to it.
  connect(tone_list_, &QComboBox::activated, this, &MelodyWindow::ToneChosen);
  connect(volume_list_, &QComboBox::activated, this, &MelodyWindow::VolumeChosen);
  connect(vibration_box_, &QCheckBox::clicked, this, &MelodyWindow::VibrationClicked);
  connect(mute_box_, &QCheckBox::clicked, this, &MelodyWindow::MuteClicked);

  FillSlotsFromPhone(BinaryObjectType::kMid, 1);
  AppContext& c = context();
  const RingerRanges ranges = ReadRingerRanges(c.link);
  ringer_ = ReadRinger(c.link);
  vibration_ = ReadVibration(c.link);
  mute_ = ReadMute(c.link);
  alert_mode_ = ReadAlertMode(c.link);
  alert_buttons_[alert_mode_ == 1 ? 1 : alert_mode_ == 2 ? 2 : 0]->setChecked(true);
  FillNumbers(tone_list_, ranges.tone, ringer_.tone);
  FillNumbers(volume_list_, ranges.volume, ringer_.volume);
  vibration_box_->setChecked(vibration_ == 1);
  mute_box_->setChecked(mute_ == 1);
  LoadFolder(c.settings.midi_dir);
}

MelodyWindow::~MelodyWindow() { player_->Stop(true); }

QString MelodyWindow::EmptyDisplayName() const { return ToQString(MessageText(kMelodyCaption)); }

void MelodyWindow::DrawContent(QPainter& painter, const GalleryItem& item, int x, int y) {
  painter.drawPixmap(x, y, Picture(item.playable ? "dlMusicNoty" : "dlMusicNotyDis"));
}

void MelodyWindow::DrawExtras(QPainter& painter) {
  painter.drawPixmap(180, 85, Picture("dlButtWall"));
  painter.drawPixmap(186, 92, Picture("dlMusicMelodie"));
  painter.drawPixmap(188, 117, Picture("dlMusicVolume"));
  painter.drawPixmap(256, 87, Picture("dlMusicVibr"));
  painter.drawPixmap(256, 120, Picture("dlMusicMute"));
  painter.drawPixmap(296, 87, Picture("dlMusicSound"));
  painter.drawPixmap(296, 104, Picture("dlMusicNoSound"));
  painter.drawPixmap(296, 122, Picture("dlMusicPulse"));
}

void MelodyWindow::UpdateCaption() {
  QString caption;
  if (picked() != nullptr) {
    player_->Load(picked()->path);
    // A track name is the file's bytes: a CR LF or a tab in it would reach the window
    // manager as it stands.
    caption = ToQString(player_->reading().name);
    for (QChar& c : caption) {
      if (c.category() == QChar::Other_Control) c = QLatin1Char(' ');
    }
    caption = caption.trimmed();
  }
  setWindowTitle(caption.isEmpty() ? ToQString(MessageText(kNoNameCaption)) : caption);
}

void MelodyWindow::PickedChanged() { UpdateCaption(); }

void MelodyWindow::ToneChosen(int index) {
  bool ok = false;
  const int tone = NumberOf(tone_list_, index, ok);
  if (!ok || tone == ringer_.tone) return;
  ringer_.tone = tone;
  SetRinger(context().link, ringer_.tone, ringer_.volume);
}

void MelodyWindow::VolumeChosen(int index) {
  bool ok = false;
  const int volume = NumberOf(volume_list_, index, ok);
  if (!ok || volume == ringer_.volume) return;
  ringer_.volume = volume;
  SetRinger(context().link, ringer_.tone, ringer_.volume);
}

void MelodyWindow::VibrationClicked(bool checked) {
  const int wanted = checked ? 1 : 0;
  if (wanted == vibration_) return;
  PhoneLink& link = context().link;
  SetVibration(link, wanted);
  vibration_ = ReadVibration(link);
  vibration_box_->setChecked(vibration_ == 1);
}

void MelodyWindow::MuteClicked(bool checked) {
  const int wanted = checked ? 1 : 0;
  if (wanted == mute_) return;
  PhoneLink& link = context().link;
  SetMute(link, wanted);
  mute_ = ReadMute(link);
  mute_box_->setChecked(mute_ == 1);
}

void MelodyWindow::AlertChosen(int mode) {
  if (mode == alert_mode_) return;
  alert_mode_ = mode;
  SetAlertMode(context().link, mode);
}

void MelodyWindow::Button(int id) {
  AppContext& c = context();
  switch (id) {
    case 1110:
      if (const std::optional<PhoneObjectFile> file = ReadMelodyFromPhone(c, slot())) {
        AddAndPick({file->path, file->playable});
      }
      break;
    case 1111:
      if (picked() != nullptr) SendMelody(c, slot(), picked()->path);
      return;
    case 1112:
      EraseObject(c, BinaryObjectType::kMid, slot() - 1);
      return;
    case 1113:
      ChooseFolder(c.settings.midi_dir, kMelodyFolderTitle, kMelodyFilter, "*.MID");
      UpdateCaption();
      break;
    case 1114:
      PageBack();
      break;
    case 1115:
      PageForward();
      break;
    case 1117:
      if (c.connection.Connect()) RingToneTest(c.link);
      return;
    case 1121:
      if (picked() != nullptr) {
        player_->Load(picked()->path);
        player_->Play();
      }
      return;
    case 1122:
      player_->Stop(true);
      return;
    default:
      return;
  }
  update();
}

void MelodyWindow::closeEvent(QCloseEvent* event) {
  player_->Stop(true);
  PictureWindow::closeEvent(event);
}

}  // namespace tavoli
