/*
 * Turns the bytes of a Standard MIDI file into a table of timed events and, on request, a trimmed
 * copy of the file, both in one pass. ReadMidi walks the chunks, takes the timing from the header
 * and hands each track to a TrackParser, which writes into the same MidiReading. Events must be
 * handled in file order, because ms_per_tick starts from the header and tempo events change it
 * along the way. The table and the copy drop different events, so each carries its own skipped
 * delta time. Once copy_overflow is set the copy stops growing, while the table goes on filling.
 */
#include "data/midi_file.h"

#include <cmath>
#include <limits>

namespace tavoli {
namespace {

constexpr std::uint8_t kMeta = 0xFF;
constexpr std::uint8_t kMetaTrackName = 0x03;
constexpr std::uint8_t kMetaEndOfTrack = 0x2F;
constexpr std::uint8_t kMetaTempo = 0x51;
constexpr std::uint8_t kMetaTimeSignature = 0x58;
constexpr std::uint8_t kSysEx = 0xF0;
constexpr std::uint8_t kSysExEscape = 0xF7;
constexpr std::size_t kNameMax = 255;

// Does no bounds check: the caller must know that four bytes exist from `at`. The casts to
// unsigned char keep bytes of 0x80 and above from being sign-extended into the higher bits.
std::uint32_t Be32(std::string_view b, std::size_t at) {
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16) |
         (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8) |
         static_cast<unsigned char>(b[at + 3]);
}

std::uint16_t Be16(std::string_view b, std::size_t at) {
  return static_cast<std::uint16_t>((static_cast<unsigned char>(b[at]) << 8) |
                                    static_cast<unsigned char>(b[at + 1]));
}

// Appends the variable-length form of `value` (7 bits a byte, most significant first).
void AppendVlq(std::string& out, std::uint32_t value) {
  // 32 bits in groups of 7 need at most five bytes.
  char bytes[5];
  int n = 0;
  // Groups are gathered lowest first and then pushed out backwards, with the top bit on all but
  // the last byte out. 200 gives 0x48, then 0x81, and is written as 81 48.
  bytes[n++] = static_cast<char>(value & 0x7F);
  while ((value >>= 7) != 0) bytes[n++] = static_cast<char>(0x80 | (value & 0x7F));
  while (n > 0) out.push_back(bytes[--n]);
}

std::uint32_t RoundMs(double ms) {
  // Written as a negated comparison so that NaN gives 0 too.
  if (!(ms > 0)) return 0;
  const double rounded = std::round(ms);
  // Converting a double that does not fit the integer type is undefined, so the limit is applied
  // before the cast.
  if (rounded >= static_cast<double>(std::numeric_limits<std::uint32_t>::max())) {
    return std::numeric_limits<std::uint32_t>::max();
  }
  return static_cast<std::uint32_t>(rounded);
}

// Both arguments are at most the 32-bit maximum in the calls here, so the 64-bit sum cannot wrap
// before it is capped.
std::uint64_t AddCapped(std::uint64_t a, std::uint64_t b) {
  constexpr std::uint64_t kCap = std::numeric_limits<std::uint32_t>::max();
  const std::uint64_t sum = a + b;
  return sum > kCap ? kCap : sum;
}

// One track's events; `pos` walks the track's bytes.
class TrackParser {
 public:
  // Keeps references to `out` and `options`, which must outlive the parser. `copy` may be null;
  // otherwise it is out.copy with the chunk headers already in it, so the capacity covers the
  // whole file.
  TrackParser(std::string_view track, MidiReading& out, const MidiReadOptions& options,
              std::string* copy)
      : track_(track), out_(out), options_(options), copy_(copy) {}

  // Returns false when a read passed the end of the track (all reading stops then) or the
  // file turned out to have no usable timing.
  bool Parse() {
    while (true) {
      const std::size_t event_start = pos_;
      std::uint32_t delta = 0;
      if (!ReadVlq(delta)) return false;
      const std::size_t after_delta = pos_;
      std::uint8_t status = 0;
      if (!ReadByte(status)) return false;
      // Running status: a byte without the top bit belongs to an event that repeats the previous
      // status.
      if ((status & 0x80) == 0) {
        status = running_status_;
        --pos_;  // that byte is the first data byte
      }
      running_status_ = status;
      // Taken before the event is looked at, so the delta of a tempo event still counts at the old
      // tempo.
      const double delta_ms = static_cast<double>(delta) * out_.ms_per_tick;
      bool in_table = false;
      bool in_copy = true;
      std::uint8_t data1 = 0;
      std::uint8_t data2 = 0;
      std::size_t data1_at = 0;  // where the first data byte lies in the track; 0 for none
      if (status == kMeta) {
        std::uint8_t type = 0;
        std::uint32_t length = 0;
        // Comparing with the bytes left, rather than adding `length` to pos_, cannot overflow,
        // since pos_ never passes the track size.
        if (!ReadByte(type) || !ReadVlq(length) || length > track_.size() - pos_) return false;
        const std::string_view data = track_.substr(pos_, length);
        pos_ += length;
        in_copy = type == kMetaEndOfTrack || type == kMetaTempo || type == kMetaTimeSignature;
        if (type == kMetaTrackName) out_.name = std::string(data.substr(0, kNameMax));
        if (type == kMetaTempo && !Tempo(data)) return false;
        if (type == kMetaEndOfTrack) {
          // The end event goes into the copy with the time of events dropped before it; in the
          // table that remaining time is lost, as no event follows.
          Carry(delta, delta_ms, in_table, in_copy, event_start, after_delta);
          out_.track_ended = true;
          return true;
        }
      } else if (status == kSysEx || status == kSysExEscape) {
        std::uint32_t length = 0;
        if (!ReadVlq(length) || length > track_.size() - pos_) return false;
        pos_ += length;
        in_copy = false;
      } else {
        in_table = true;
        const std::uint8_t kind = status & 0xF0;
        if ((kind >= 0x80 && kind <= 0xB0) || kind == 0xE0) {
          data1_at = pos_;
          if (!ReadByte(data1) || !ReadByte(data2)) return false;
        } else if (kind == 0xC0 || kind == 0xD0) {
          data1_at = pos_;
          if (!ReadByte(data1)) return false;
        } else {
          // The event still enters the table, with both data bytes 0; only the copy leaves it out.
          in_copy = false;  // a status without data bytes means nothing to the phone
        }
        // The phone writes these bytes so; kept as it does.
        if (data1_at != 0 && data1 >= 180) data1 = static_cast<std::uint8_t>(data1 + 77);
      }
      // AddEvent must run before Carry: it uses up the time carried for the table, and Carry then
      // deals with the copy alone for such an event.
      if (in_table) AddEvent(delta, delta_ms, status, data1, data2);
      Carry(delta, delta_ms, in_table, in_copy, event_start, after_delta, data1_at, data1);
    }
  }

 private:
  bool ReadByte(std::uint8_t& value) {
    if (pos_ >= track_.size()) return false;
    value = static_cast<unsigned char>(track_[pos_++]);
    return true;
  }

  // A value too large for 32 bits is held at the maximum, and its remaining bytes are still
  // consumed so that pos_ ends up at the next field.
  bool ReadVlq(std::uint32_t& value) {
    std::uint64_t v = 0;
    std::uint8_t byte = 0;
    do {
      if (!ReadByte(byte)) return false;
      v = (v << 7) | (byte & 0x7Fu);
      if (v > std::numeric_limits<std::uint32_t>::max())
        v = std::numeric_limits<std::uint32_t>::max();
    } while ((byte & 0x80) != 0);
    value = static_cast<std::uint32_t>(v);
    return true;
  }

  // A tempo event shorter than its three bytes sets nothing; a tempo of 0 leaves the file
  // without timing (returns false).
  bool Tempo(std::string_view data) {
    if (data.size() < 3) return true;
    const std::uint32_t t =
        (static_cast<std::uint32_t>(static_cast<unsigned char>(data[0])) << 16) |
        (static_cast<std::uint32_t>(static_cast<unsigned char>(data[1])) << 8) |
        static_cast<unsigned char>(data[2]);
    // Events read so far are dropped too, and the false return ends the reading with track_ended
    // unset.
    if (t == 0) {
      out_.zero_divisor = true;
      out_.playable = false;
      out_.events.clear();
      return false;
    }
    // `t` is microseconds per quarter note: 500000 gives 120 beats per minute, and with a division
    // of 96 about 5.208 ms per tick.
    out_.tempo = static_cast<int>(std::lround(60000000.0 / t));
    // With frame time the ticks are fixed fractions of a second: a tempo changes nothing.
    if (!out_.frame_time) out_.ms_per_tick = static_cast<double>(t) / out_.division / 1000.0;
    return true;
  }

  void AddEvent(std::uint32_t delta, double delta_ms, std::uint8_t status, std::uint8_t data1,
                std::uint8_t data2) {
    // Milliseconds are carried apart from ticks because the skipped events may have run at another
    // tempo: 10 ticks at 5 ms, then 10 at 10 ms, make 150 ms. Rounding happens once, on the sum.
    const std::uint64_t ticks = AddCapped(table_carry_ticks_, delta);
    const std::uint32_t ms = RoundMs(table_carry_ms_ + delta_ms);
    table_carry_ticks_ = 0;
    table_carry_ms_ = 0;
    // A full table drops the event, but parsing goes on, so the copy and the end-of-track mark do
    // not depend on kMidiEventMax.
    if (out_.events.size() >= kMidiEventMax) return;
    MidiEvent event;
    event.delta_ticks = ticks > 0xFFFF ? -1 : static_cast<std::int32_t>(ticks);
    event.delta_ms = ms;
    event.status = status;
    event.data1 = data1;
    event.data2 = data2;
    out_.events.push_back(event);
  }

  // Hands the event's delta to the next event kept, in the table and in the copy, and copies
  // the event when the copy keeps it.
  void Carry(std::uint32_t delta, double delta_ms, bool in_table, bool in_copy,
             std::size_t event_start, std::size_t after_delta, std::size_t data1_at = 0,
             std::uint8_t data1 = 0) {
    if (!in_table) {
      table_carry_ticks_ = AddCapped(table_carry_ticks_, delta);
      table_carry_ms_ += delta_ms;
    }
    if (copy_ == nullptr) return;
    if (!in_copy) {
      copy_carry_ticks_ = AddCapped(copy_carry_ticks_, delta);
      return;
    }
    std::string bytes;
    // With nothing carried, the event is copied with its delta bytes as they stand. Otherwise the
    // delta is encoded anew: 100 carried plus 100 of its own becomes 81 48.
    if (copy_carry_ticks_ == 0) {
      bytes.assign(track_.substr(event_start, pos_ - event_start));
    } else {
      AppendVlq(bytes, static_cast<std::uint32_t>(AddCapped(copy_carry_ticks_, delta)));
      bytes.append(track_.substr(after_delta, pos_ - after_delta));
      copy_carry_ticks_ = 0;
    }
    if (data1_at != 0) {
      // Counted from the end, because a rewritten delta may differ in length from the original.
      // For a note with two data bytes pos_ - data1_at is 2, the last byte but one.
      bytes[bytes.size() - (pos_ - data1_at)] = static_cast<char>(data1);
    }
    Append(bytes);
  }

  void Append(std::string_view bytes) {
    // An event goes in whole or not at all, and after the first that does not fit even shorter
    // ones stay out, so the copy has no gaps.
    if (out_.copy_overflow) return;
    if (copy_->size() + bytes.size() > options_.copy_capacity) {
      out_.copy_overflow = true;
      return;
    }
    copy_->append(bytes);
  }

  std::string_view track_;
  MidiReading& out_;
  const MidiReadOptions& options_;
  std::string* copy_;
  std::size_t pos_ = 0;
  std::uint8_t running_status_ = 0;
  std::uint64_t table_carry_ticks_ = 0;
  double table_carry_ms_ = 0;
  std::uint64_t copy_carry_ticks_ = 0;
};

void CopyBytes(MidiReading& out, const MidiReadOptions& options, std::string_view bytes) {
  if (!options.make_copy || out.copy_overflow) return;
  if (out.copy.size() + bytes.size() > options.copy_capacity) {
    out.copy_overflow = true;
    return;
  }
  out.copy.append(bytes);
}

}  // namespace

MidiReading ReadMidi(std::string_view bytes, const MidiReadOptions& options) {
  MidiReading out;
  std::size_t pos = 0;
  bool header_read = false;
  while (bytes.size() - pos >= 8) {
    const std::string_view type = bytes.substr(pos, 4);
    const std::uint32_t length = Be32(bytes, pos + 4);
    // Remembered so that the length field of this chunk can be corrected once its track has been
    // copied.
    const std::size_t chunk_start = out.copy.size();
    CopyBytes(out, options, bytes.substr(pos, 8));
    pos += 8;
    // A file has one header: a second one would change the format, the track count and the
    // timing under the events already read, so that the gallery (header only) and the player
    // would judge the same file differently. Reading ends there, as at any unknown chunk.
    if (type == "MThd" && !header_read) {
      header_read = true;
      if (bytes.size() - pos < 6) break;
      CopyBytes(out, options, bytes.substr(pos, 6));
      out.format = Be16(bytes, pos);
      out.track_count = Be16(bytes, pos + 2);
      out.division = Be16(bytes, pos + 4);
      pos += 6;
      const std::uint8_t high = static_cast<std::uint8_t>(out.division >> 8);
      const std::uint8_t low = static_cast<std::uint8_t>(out.division & 0xFF);
      if ((high & 0x80) != 0) {
        out.frame_time = true;
        // The high byte is a negative frame rate: 0xE7 is -25, and with 40 ticks per frame a tick
        // lasts 1 ms. `frames` is at least 1 here, so only `low` can make the product 0.
        const int frames = -static_cast<int>(static_cast<std::int8_t>(high));
        out.zero_divisor = low == 0;
        out.ms_per_tick = out.zero_divisor ? 0 : 1000.0 / (frames * low);
      } else {
        out.zero_divisor = out.division == 0;
        // Until a tempo event comes, a quarter note lasts 500 ms.
        out.ms_per_tick = out.zero_divisor ? 0 : 500.0 / out.division;
      }
      // Judged from the header alone; later only a tempo of 0 takes it back. A track that is cut
      // short leaves it true, with track_ended false.
      out.playable = out.format == 0 && out.track_count == 1 && !out.zero_divisor;
      if (out.track_count != 1 || out.zero_divisor) break;
    } else if (type == "MTrk" && !options.header_only) {
      // ms_per_tick is still 0 when no header came first, so a track ahead of the header ends the
      // reading.
      if (length >= kMidiTrackMax || out.zero_divisor || out.ms_per_tick == 0) break;
      // substr shortens the view when the file holds fewer bytes than the chunk claims, hence the
      // step by track.size() and not by `length`.
      const std::string_view track = bytes.substr(pos, length);
      pos += track.size();
      // A further track chunk replaces the events of the one before it.
      out.events.clear();
      out.track_ended = false;
      TrackParser parser(track, out, options, options.make_copy ? &out.copy : nullptr);
      const bool whole = parser.Parse();
      if (options.make_copy && !out.copy_overflow && out.copy.size() >= chunk_start + 8) {
        // Big-endian length of what was kept: a chunk begun at 14 in a copy now 122 bytes long
        // holds 100, written 00 00 00 64.
        const std::uint32_t copied = static_cast<std::uint32_t>(out.copy.size() - chunk_start - 8);
        for (int i = 0; i < 4; ++i) {
          out.copy[chunk_start + 4 + static_cast<std::size_t>(i)] =
              static_cast<char>((copied >> (24 - 8 * i)) & 0xFF);
        }
      }
      if (!whole) break;
    } else {
      break;
    }
  }
  return out;
}

// The size is tested besides the overflow flag because copy_capacity is the caller's choice and
// may be above kMidiObjectMax.
bool PhoneCopySendable(const MidiReading& reading) {
  return reading.track_ended && !reading.copy_overflow && !reading.copy.empty() &&
         reading.copy.size() <= kMidiObjectMax;
}

// Adds the 16-bit waits and not delta_ms, so the total agrees with what the player really waits.
std::uint64_t PlaybackLength(const std::vector<MidiEvent>& events) {
  std::uint64_t total = 0;
  for (const MidiEvent& event : events) total += PlaybackDelay(event);
  return total;
}

}  // namespace tavoli
