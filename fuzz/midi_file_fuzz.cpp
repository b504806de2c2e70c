// Any bytes as a melody file or a melody read from the phone: the reader must stay inside
// them, keep its table and its phone copy within their buffers, and never send a copy it did
// not read to its end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/midi_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const tavoli::MidiReading header = tavoli::ReadMidi(bytes, {.header_only = true});
  const tavoli::MidiReading full =
      tavoli::ReadMidi(bytes, {.make_copy = true, .copy_capacity = 512});
  if (!header.events.empty() || full.events.size() > tavoli::kMidiEventMax) std::abort();
  if (full.copy.size() > 512) std::abort();
  if (tavoli::PhoneCopySendable(full) && !full.track_ended) std::abort();
  if (header.playable != (full.format == 0 && full.track_count == 1 && header.playable))
    std::abort();
  tavoli::PlaybackLength(full.events);
  return 0;
}
