// The MIDI output's plugin: the ALSA sequencer and the FluidSynth synthesizer behind the
// MidiDevices interface. It uses nothing of the program but its headers' types.
#include <alsa/asoundlib.h>
#include <fluidsynth.h>

#include "dialogs/midi_devices.h"

namespace tavoli {
namespace {

// This is the synthesizer's rate in RenderToWav and the factor that turns milliseconds into
// samples there. Both uses must share one value, or the notes in the file would drift from their
// times.
constexpr int kSampleRate = 44100;

// The short message to the synthesizer, as a MIDI device would take it.
void SendToSynth(fluid_synth_t* synth, std::uint32_t message) {
  // The low byte is the status, then come the two data bytes: 0x00403C90 gives status 0x90 on
  // channel 0, key 0x3C = 60 and velocity 0x40 = 64.
  const int status = static_cast<int>(message & 0xFF);
  const int channel = status & 0x0F;
  const int data1 = static_cast<int>((message >> 8) & 0x7F);
  const int data2 = static_cast<int>((message >> 16) & 0x7F);
  switch (status & 0xF0) {
    case 0x80:
      fluid_synth_noteoff(synth, channel, data1);
      break;
    case 0x90:
      // By MIDI convention a note-on with velocity 0 is a release, so it takes the same path as
      // 0x80.
      if (data2 == 0) {
        fluid_synth_noteoff(synth, channel, data1);
      } else {
        fluid_synth_noteon(synth, channel, data1, data2);
      }
      break;
    case 0xA0:
      fluid_synth_key_pressure(synth, channel, data1, data2);
      break;
    case 0xB0:
      fluid_synth_cc(synth, channel, data1, data2);
      break;
    case 0xC0:
      fluid_synth_program_change(synth, channel, data1);
      break;
    case 0xD0:
      fluid_synth_channel_pressure(synth, channel, data1);
      break;
    case 0xE0:
      // The bend is 14 bits with the low seven first: data bytes 0x00 and 0x40 give 64 << 7 =
      // 8192, the centre position.
      fluid_synth_pitch_bend(synth, channel, data1 | (data2 << 7));
      break;
    default:
      break;  // nothing a synthesizer plays
  }
}

// Appends to the caller's list without clearing it. If the sequencer cannot be opened, the list
// stays as it was and no error is reported.
void ListPorts(std::vector<MidiDevice>& devices) {
  snd_seq_t* seq = nullptr;
  if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_OUTPUT, 0) < 0) return;
  const int own = snd_seq_client_id(seq);
  snd_seq_client_info_t* client = nullptr;
  snd_seq_port_info_t* port = nullptr;
  snd_seq_client_info_alloca(&client);
  snd_seq_port_info_alloca(&port);
  // The query functions return the entry after the one held in the record, so -1 starts before the
  // first client. The port loop below restarts in the same way for each client.
  snd_seq_client_info_set_client(client, -1);
  while (snd_seq_query_next_client(seq, client) >= 0) {
    const int id = snd_seq_client_info_get_client(client);
    if (id == own || id == SND_SEQ_CLIENT_SYSTEM) continue;
    snd_seq_port_info_set_client(port, id);
    snd_seq_port_info_set_port(port, -1);
    while (snd_seq_query_next_port(seq, port) >= 0) {
      const unsigned caps = snd_seq_port_info_get_capability(port);
      // Both bits are needed, because OpenSequencerPort reaches the port through a subscription
      // and not just by writing to it.
      const unsigned wanted = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
      if ((caps & wanted) != wanted) continue;
      MidiDevice device;
      device.kind = MidiDevice::Kind::kSequencerPort;
      device.name = std::string(snd_seq_client_info_get_name(client)) + ": " +
                    snd_seq_port_info_get_name(port);
      device.client = id;
      device.port = snd_seq_port_info_get_port(port);
      devices.push_back(std::move(device));
    }
  }
  snd_seq_close(seq);
}

// Holds one open output at a time, either a sequencer port or the synthesizer: both open methods
// call Close first. Send picks the path by which handle is set.
class SoundDevices final : public MidiDevices {
 public:
  ~SoundDevices() override { Close(); }

  void ListSequencerPorts(std::vector<MidiDevice>& devices) override { ListPorts(devices); }

  // Returns 0 on success or ALSA's negative error code. The connection, our own port and the
  // encoder must all succeed; a failure at a later step closes what was opened before it.
  int OpenSequencerPort(int client, int port) override {
    Close();
    if (const int opened = snd_seq_open(&seq_, "default", SND_SEQ_OPEN_OUTPUT, 0); opened < 0) {
      seq_ = nullptr;
      return opened;
    }
    snd_seq_set_client_name(seq_, "Tavoli");
    own_port_ =
        snd_seq_create_simple_port(seq_, "Tavoli melody", SND_SEQ_PORT_CAP_READ,
                                   SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION);
    // A failed port creation is carried on as the result in place of a connection attempt. The
    // code is kept in a local because Close resets own_port_ before it is returned.
    const int connected =
        own_port_ < 0 ? own_port_ : snd_seq_connect_to(seq_, own_port_, client, port);
    if (connected < 0) {
      Close();
      return connected;
    }
    if (const int made = snd_midi_event_new(16, &encoder_); made < 0) {
      encoder_ = nullptr;
      Close();
      return made;
    }
    return 0;
  }

  // The settings are filled before the synthesizer and the driver are made from them. An empty
  // driver name leaves FluidSynth's default in place. A missing sound font returns false, but the
  // previous output is closed by then.
  bool OpenSynthesizer(const MidiOutputOptions& options) override {
    Close();
    if (options.sound_font.empty()) return false;
    settings_ = new_fluid_settings();
    if (!options.audio_driver.empty()) {
      fluid_settings_setstr(settings_, "audio.driver", options.audio_driver.c_str());
    }
    if (!options.audio_file.empty()) {
      fluid_settings_setstr(settings_, "audio.file.name", options.audio_file.c_str());
    }
    synth_ = new_fluid_synth(settings_);
    if (synth_ == nullptr ||
        fluid_synth_sfload(synth_, options.sound_font.c_str(), 1) == FLUID_FAILED) {
      Close();
      return false;
    }
    // The driver comes last: once made, it pulls sound from the synthesizer in the background, so
    // the font is loaded by that time.
    driver_ = new_fluid_audio_driver(settings_, synth_);
    if (driver_ == nullptr) {
      // A sound server or card that another program holds is the common reason.
      Close();
      return false;
    }
    return true;
  }

  void Send(std::uint32_t message) override {
    if (synth_ != nullptr) {
      SendToSynth(synth_, message);
      return;
    }
    if (seq_ == nullptr || encoder_ == nullptr) return;
    unsigned char bytes[3] = {static_cast<unsigned char>(message & 0xFF),
                              static_cast<unsigned char>((message >> 8) & 0xFF),
                              static_cast<unsigned char>((message >> 16) & 0xFF)};
    const int status = bytes[0] & 0xF0;
    // Program change and channel pressure carry one data byte, the other channel messages two. For
    // 0xC3 the status without its channel is 0xC0, so two bytes go to the encoder.
    const long length = (status == 0xC0 || status == 0xD0) ? 2 : 3;
    snd_seq_event_t event;
    snd_seq_ev_clear(&event);
    // Drops a partial message or running status left by an earlier call, so these bytes are read
    // from their own status byte.
    snd_midi_event_reset_encode(encoder_);
    if (snd_midi_event_encode(encoder_, bytes, length, &event) < length ||
        event.type == SND_SEQ_EVENT_NONE) {
      return;
    }
    // The event goes to the subscribers of our port, which is the connection made in
    // OpenSequencerPort. Direct delivery skips the queue, and output_direct skips the output
    // buffer, so no drain call is needed.
    snd_seq_ev_set_source(&event, own_port_);
    snd_seq_ev_set_subs(&event);
    snd_seq_ev_set_direct(&event);
    snd_seq_event_output_direct(seq_, &event);
  }

  // Frees in the reverse order of creation, since the driver uses the synthesizer and both were
  // made from the settings. The null tests and resets let it run on a half-open output or twice in
  // a row.
  void Close() override {
    if (driver_ != nullptr) delete_fluid_audio_driver(driver_);
    if (synth_ != nullptr) delete_fluid_synth(synth_);
    if (settings_ != nullptr) delete_fluid_settings(settings_);
    driver_ = nullptr;
    synth_ = nullptr;
    settings_ = nullptr;
    if (encoder_ != nullptr) snd_midi_event_free(encoder_);
    encoder_ = nullptr;
    if (seq_ != nullptr) snd_seq_close(seq_);
    seq_ = nullptr;
    own_port_ = -1;
  }

  // Works on its own settings and synthesizer, so an output that is open for playing is not
  // disturbed.
  bool RenderToWav(const std::vector<MidiEvent>& events, const std::string& wav_path,
                   const std::string& sound_font) override {
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setstr(settings, "audio.file.name", wav_path.c_str());
    fluid_settings_setstr(settings, "audio.file.type", "wav");
    fluid_settings_setnum(settings, "synth.sample-rate", kSampleRate);
    fluid_synth_t* synth = new_fluid_synth(settings);
    bool ok = synth != nullptr && fluid_synth_sfload(synth, sound_font.c_str(), 1) != FLUID_FAILED;
    fluid_file_renderer_t* renderer = ok ? new_fluid_file_renderer(synth) : nullptr;
    ok = ok && renderer != nullptr;
    if (ok) {
      int period = 64;
      fluid_settings_getint(settings, "audio.period-size", &period);
      std::uint64_t elapsed_ms = 0;
      std::uint64_t rendered = 0;  // samples
      for (const MidiEvent& event : events) {
        elapsed_ms += PlaybackDelay(event);
        // Computed from the running total, so rounding does not add up from event to event. At 500
        // ms, 22050 samples are due; with 64-sample blocks, 344 blocks (22016) are written before
        // the event is sent.
        const std::uint64_t due = elapsed_ms * kSampleRate / 1000;
        while (ok && rendered + static_cast<std::uint64_t>(period) <= due) {
          ok = fluid_file_renderer_process_block(renderer) == FLUID_OK;
          rendered += static_cast<std::uint64_t>(period);
        }
        SendToSynth(synth, event.ShortMessage());
      }
    }
    // The renderer refers to the synthesizer and goes first; the settings go last, also when an
    // earlier step failed.
    if (renderer != nullptr) delete_fluid_file_renderer(renderer);
    if (synth != nullptr) delete_fluid_synth(synth);
    delete_fluid_settings(settings);
    return ok;
  }

 private:
  // An open sequencer port.
  snd_seq_t* seq_ = nullptr;
  snd_midi_event_t* encoder_ = nullptr;
  int own_port_ = -1;
  // The open synthesizer.
  fluid_settings_t* settings_ = nullptr;
  fluid_synth_t* synth_ = nullptr;
  fluid_audio_driver_t* driver_ = nullptr;
};

}  // namespace
}  // namespace tavoli

// C linkage keeps the symbol's name plain for a lookup at run time, and the visibility attribute
// exports it. The caller owns the returned object, and the library must stay loaded while it
// lives.
extern "C" __attribute__((visibility("default"))) tavoli::MidiDevices* TavoliMakeMidiDevices() {
  return new tavoli::SoundDevices();
}
