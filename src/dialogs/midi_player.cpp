#include "dialogs/midi_player.h"

#include "session/media_transfer.h"
#include "texts/user_interface.h"

namespace tavoli {
namespace {

// A melody file is at most a track and its headers; anything longer is not read anyway.
constexpr std::size_t kMelodyFileMax = 14 + 8 + kMidiTrackMax + 1024;

}  // namespace

MidiPlayer::MidiPlayer(MidiOutput& output, UserInterface& ui, QObject* parent)
    : QObject(parent), output_(output), ui_(ui), device_(ChooseMidiDevice(output.Devices())) {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  connect(&timer_, &QTimer::timeout, this, &MidiPlayer::Fire);
}

MidiPlayer::~MidiPlayer() { Stop(true); }

bool MidiPlayer::Load(const std::string& path, bool header_only) {
  const std::optional<std::string> bytes = ReadFilePrefix(path, header_only ? 14 : kMelodyFileMax);
  reading_ = bytes ? ReadMidi(*bytes, {.header_only = header_only}) : MidiReading{};
  return bytes.has_value();
}

void MidiPlayer::Play() {
  Stop(false);
  const MidiOpenError error = output_.Open(device_);
  if (error != MidiOpenError::kNone) {
    ui_.ShowError(MidiOpenErrorText(error));
    return;
  }
  position_ = 0;
  playing_ = true;
  Next();
}

void MidiPlayer::Stop(bool clear_table) {
  timer_.stop();
  output_.Close();
  playing_ = false;
  if (clear_table) reading_.events.clear();
}

void MidiPlayer::Next() {
  while (playing_) {
    if (position_ >= static_cast<int>(reading_.events.size())) {
      Stop(false);
      emit Finished();
      return;
    }
    const MidiEvent& event = reading_.events[static_cast<std::size_t>(position_++)];
    pending_ = event.ShortMessage();
    timer_.stop();
    const std::uint16_t delay = PlaybackDelay(event);
    if (delay != 0) {
      timer_.start(delay);
      return;
    }
    output_.Send(pending_);
  }
}

void MidiPlayer::Fire() {
  if (!playing_) return;
  output_.Send(pending_);
  Next();
}

}  // namespace tavoli
