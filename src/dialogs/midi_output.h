// Where a melody sounds: the ALSA sequencer's writable ports and, listed last, a software
// synthesizer (FluidSynth with a General MIDI sound font) that plays through the system's
// audio, so a user with speakers hears the melody with nothing to set up. The sound
// libraries are in a plugin (midi_devices.h), loaded when the first output is made.
//
//   MidiOutput output;
//   int device = ChooseMidiDevice(output.Devices());   // the synthesizer unless a port says
//   if (output.Open(device) == MidiOpenError::kNone) output.Send(0x643C90);   // note on
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/midi_file.h"

namespace tavoli {

class MidiDevices;

struct MidiDevice {
  enum class Kind { kSequencerPort, kSynthesizer };
  Kind kind = Kind::kSynthesizer;
  std::string name;
  int client = -1;  // the sequencer port's address
  int port = -1;
};

struct MidiOutputOptions {
  // Empty: the first of the usual General MIDI sound fonts that is installed.
  std::string sound_font;
  // FluidSynth's audio driver; empty for its default (the system's audio). "file" with
  // audio_file writes what plays into a WAV file instead (for tests without a sound card).
  std::string audio_driver;
  std::string audio_file;
  bool list_sequencer_ports = true;
};

enum class MidiOpenError {
  kNone,
  kAllocated,  // the port belongs to another program
  kOther,
};

// Returns the text an opening error shows: "Specifikovaný MIDI port je obsazen" for a port in
// use, "Neznámá chyba portu MIDI" otherwise (cp1250).
std::string_view MidiOpenErrorText(MidiOpenError error);

// Returns what an ALSA sequencer error (a negative errno) means to the user: -EBUSY, a port
// that another program holds exclusively, is a port in use; anything else is unknown.
MidiOpenError SequencerOpenError(int alsa_error);

// Returns the installed General MIDI sound font (the TimGM6mb font, else the system's
// default one), or empty.
std::string FindSoundFont();

// Returns the device the player uses: the first whose upper-cased name holds "MICROSOFT",
// else the last one; -1 for none.
int ChooseMidiDevice(const std::vector<MidiDevice>& devices);

class MidiOutput {
 public:
  // Loads the sound libraries (once per process) and lists the devices.
  explicit MidiOutput(MidiOutputOptions options = {});
  ~MidiOutput();
  MidiOutput(const MidiOutput&) = delete;
  MidiOutput& operator=(const MidiOutput&) = delete;

  // The sequencer's writable ports (not our own) and the synthesizer, listed when created.
  const std::vector<MidiDevice>& Devices() const { return devices_; }

  MidiOpenError Open(int device);
  bool IsOpen() const { return open_; }
  // Sends one short message (status + data1 * 256 + data2 * 65536); nothing while closed.
  void Send(std::uint32_t message);
  // Silences what sounds and closes the device.
  void Close();
  // Short messages sent since the last Open.
  int SentCount() const { return sent_; }

 private:
  MidiOutputOptions options_;
  std::vector<MidiDevice> devices_;
  bool open_ = false;
  int sent_ = 0;
  // The plugin's devices; empty when it could not be loaded, and then nothing opens.
  std::unique_ptr<MidiDevices> sound_;
};

// Renders `events` through the synthesizer into a WAV file, sample-exact and as fast as the
// machine goes, each event after its playback delay: the file lasts as long as the melody
// plays (PlaybackLength). False when the sound font or the file is missing.
bool RenderMidiToWav(const std::vector<MidiEvent>& events, const std::string& wav_path,
                     std::string sound_font = {});

}  // namespace tavoli
