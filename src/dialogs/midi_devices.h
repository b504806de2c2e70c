// The sound libraries' side of the MIDI output: the ALSA sequencer and the FluidSynth
// synthesizer. It is built as a plugin of its own (tavoli-midi.so), so the synthesizer and
// what it brings with it (the sound servers' clients, the sample codecs) are loaded when a
// melody first needs an output, not at every start of the program.
//
//   MidiDevices* devices = MakeMidiDevices();   // from the plugin's entry kMidiDevicesEntry
//   if (devices->OpenSynthesizer(options)) devices->Send(0x643C90);
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/midi_file.h"
#include "dialogs/midi_output.h"

namespace tavoli {

class MidiDevices {
 public:
  virtual ~MidiDevices() = default;

  // Appends the sequencer's writable ports that are not the system's or our own.
  virtual void ListSequencerPorts(std::vector<MidiDevice>& devices) = 0;
  // Returns 0, or the ALSA error (a negative errno) that kept the port from opening.
  virtual int OpenSequencerPort(int client, int port) = 0;
  // Starts the synthesizer with the options' sound font and audio driver; false when it
  // will not (no sound font, no audio).
  virtual bool OpenSynthesizer(const MidiOutputOptions& options) = 0;
  // One short message to what is open; nothing while closed.
  virtual void Send(std::uint32_t message) = 0;
  virtual void Close() = 0;
  // See RenderMidiToWav.
  virtual bool RenderToWav(const std::vector<MidiEvent>& events, const std::string& wav_path,
                           const std::string& sound_font) = 0;
};

// The plugin's one exported function: a new MidiDevices, owned by the caller.
using MakeMidiDevicesFunction = MidiDevices* (*)();
inline constexpr char kMidiDevicesPlugin[] = "tavoli-midi.so";
inline constexpr char kMidiDevicesEntry[] = "TavoliMakeMidiDevices";

}  // namespace tavoli
