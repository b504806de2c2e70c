// The melody window (command 1116): the MIDI melodies of the folder MidiDir as a gallery,
// played on the computer; reading, sending and erasing the phone's melodies; and the phone's
// ringer: ring tone, volume, vibration, mute and alert mode.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <memory>

#include "dialogs/midi_output.h"
#include "dialogs/midi_player.h"
#include "dialogs/picture_window.h"
#include "services/phone_settings.h"

namespace tavoli {

class MelodyWindow : public PictureWindow {
  Q_OBJECT

 public:
  // Connects, asks the phone for its melody positions and its ringer, and loads the gallery
  // of MidiDir.
  explicit MelodyWindow(WindowServices& services, MidiOutputOptions output_options = {});
  ~MelodyWindow() override;

  MidiPlayer& player() { return *player_; }
  QComboBox* tone_list() const { return tone_list_; }
  QComboBox* volume_list() const { return volume_list_; }
  QCheckBox* vibration_box() const { return vibration_box_; }
  QCheckBox* mute_box() const { return mute_box_; }
  QRadioButton* alert_button(int mode) const { return alert_buttons_[mode]; }
  int ring_tone() const { return ringer_.tone; }
  int volume() const { return ringer_.volume; }
  int vibration() const { return vibration_; }
  int mute() const { return mute_; }
  int alert_mode() const { return alert_mode_; }

 protected:
  void Button(int id) override;
  void DrawContent(QPainter& painter, const GalleryItem& item, int x, int y) override;
  void DrawExtras(QPainter& painter) override;
  QString EmptyDisplayName() const override;
  void PickedChanged() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void ToneChosen(int index);
  void VolumeChosen(int index);
  void VibrationClicked(bool checked);
  void MuteClicked(bool checked);
  void AlertChosen(int mode);
  void UpdateCaption();

  std::unique_ptr<MidiOutput> output_;
  std::unique_ptr<MidiPlayer> player_;
  RingerState ringer_;
  int vibration_ = 0;
  int mute_ = 0;
  int alert_mode_ = 0;
  QComboBox* tone_list_;
  QComboBox* volume_list_;
  QCheckBox* vibration_box_;
  QCheckBox* mute_box_;
  QGroupBox* alert_group_;
  QRadioButton* alert_buttons_[3];
};

}  // namespace tavoli
