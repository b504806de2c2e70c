#include "dialogs/midi_output.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "app/plugin_library.h"
#include "dialogs/midi_devices.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

bool Contains(std::string name, std::string_view what) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return name.find(what) != std::string::npos;
}

// The sound libraries, loaded on the first call; nullptr (said once on stderr) when the
// plugin is not there.
std::unique_ptr<MidiDevices> LoadMidiDevices() {
  std::string error;
  const auto make = reinterpret_cast<MakeMidiDevicesFunction>(
      PluginEntry(kMidiDevicesPlugin, kMidiDevicesEntry, &error));
  if (make == nullptr) {
    std::fprintf(stderr, "tavoli: MIDI: %s\n", error.c_str());
    return nullptr;
  }
  return std::unique_ptr<MidiDevices>(make());
}

}  // namespace

std::string_view MidiOpenErrorText(MidiOpenError error) {
  return error == MidiOpenError::kAllocated ? "Specifikovaný MIDI port je obsazen"_cp
                                            : "Neznámá chyba portu MIDI"_cp;
}

MidiOpenError SequencerOpenError(int alsa_error) {
  return alsa_error == -EBUSY ? MidiOpenError::kAllocated : MidiOpenError::kOther;
}

std::string FindSoundFont() {
  for (const char* path :
       {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/soundfonts/default.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2"}) {
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) return path;
  }
  return {};
}

int ChooseMidiDevice(const std::vector<MidiDevice>& devices) {
  for (std::size_t i = 0; i < devices.size(); ++i) {
    if (Contains(devices[i].name, "MICROSOFT")) return static_cast<int>(i);
  }
  return devices.empty() ? -1 : static_cast<int>(devices.size()) - 1;
}

MidiOutput::MidiOutput(MidiOutputOptions options)
    : options_(std::move(options)), sound_(LoadMidiDevices()) {
  if (options_.sound_font.empty()) options_.sound_font = FindSoundFont();
  if (options_.list_sequencer_ports && sound_) sound_->ListSequencerPorts(devices_);
  MidiDevice synth;
  synth.name = "FluidSynth (" + std::filesystem::path(options_.sound_font).stem().string() + ")";
  devices_.push_back(std::move(synth));
}

MidiOutput::~MidiOutput() { Close(); }

MidiOpenError MidiOutput::Open(int device) {
  Close();
  sent_ = 0;
  if (!sound_ || device < 0 || device >= static_cast<int>(devices_.size())) {
    return MidiOpenError::kOther;
  }
  const MidiDevice& target = devices_[static_cast<std::size_t>(device)];
  if (target.kind == MidiDevice::Kind::kSequencerPort) {
    if (const int opened = sound_->OpenSequencerPort(target.client, target.port); opened < 0) {
      return SequencerOpenError(opened);
    }
  } else if (!sound_->OpenSynthesizer(options_)) {
    return MidiOpenError::kOther;
  }
  open_ = true;
  return MidiOpenError::kNone;
}

void MidiOutput::Send(std::uint32_t message) {
  if (!open_) return;
  ++sent_;
  sound_->Send(message);
}

void MidiOutput::Close() {
  if (open_) {
    // All notes off on every channel, so nothing hangs on after a stop.
    for (std::uint32_t channel = 0; channel < 16; ++channel) Send(0xB0 | channel | (123u << 8));
  }
  open_ = false;
  if (sound_) sound_->Close();
}

bool RenderMidiToWav(const std::vector<MidiEvent>& events, const std::string& wav_path,
                     std::string sound_font) {
  if (sound_font.empty()) sound_font = FindSoundFont();
  if (sound_font.empty()) return false;
  const std::unique_ptr<MidiDevices> sound = LoadMidiDevices();
  return sound && sound->RenderToWav(events, wav_path, sound_font);
}

}  // namespace tavoli
