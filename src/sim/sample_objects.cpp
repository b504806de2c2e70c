#include "sim/sample_objects.h"

#include <cstdint>

namespace phonesim {
namespace {

void PutLittle(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void PutBig(std::string& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A MIDI delta time: seven bits a byte, most significant first, the high bit on all but the
// last.
void PutVariable(std::string& out, uint32_t value) {
  char bytes[5];
  int n = 0;
  do {
    bytes[n++] = static_cast<char>(value & 0x7F);
    value >>= 7;
  } while (value != 0 && n < 5);
  while (n > 1) out.push_back(static_cast<char>(bytes[--n] | 0x80));
  out.push_back(bytes[0]);
}

std::string Lines(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) {
    text.append(line);
    text.append("\r\n");
  }
  return text;
}

}  // namespace

std::string MakeLogoBitmap(int width, int height, int pattern) {
  constexpr uint32_t kFileHeader = 14;
  constexpr uint32_t kInfoHeader = 40;
  constexpr uint32_t kPalette = 2 * 4;  // two colours, BGR0 each
  const uint32_t stride = static_cast<uint32_t>((width + 31) / 32 * 4);
  const uint32_t pixels = stride * static_cast<uint32_t>(height);
  const uint32_t offset = kFileHeader + kInfoHeader + kPalette;

  std::string bmp = "BM";
  PutLittle(bmp, offset + pixels, 4);
  PutLittle(bmp, 0, 4);  // reserved
  PutLittle(bmp, offset, 4);
  PutLittle(bmp, kInfoHeader, 4);
  PutLittle(bmp, static_cast<uint32_t>(width), 4);
  PutLittle(bmp, static_cast<uint32_t>(height), 4);
  PutLittle(bmp, 1, 2);  // planes
  PutLittle(bmp, 1, 2);  // bits per pixel
  PutLittle(bmp, 0, 4);  // no compression
  PutLittle(bmp, pixels, 4);
  PutLittle(bmp, 2835, 4);  // 72 dots per inch, in dots per metre
  PutLittle(bmp, 2835, 4);
  PutLittle(bmp, 2, 4);           // colours used
  PutLittle(bmp, 2, 4);           // colours important
  PutLittle(bmp, 0x00FFFFFF, 4);  // 0: white
  PutLittle(bmp, 0x00000000, 4);  // 1: black
  const int step = 3 + pattern % 5;
  for (int y = 0; y < height; ++y) {
    std::string row(stride, '\0');
    for (int x = 0; x < width; ++x) {
      const bool frame = x == 0 || y == 0 || x == width - 1 || y == height - 1;
      const bool stripe = (x + y * (pattern % 2 == 0 ? 1 : -1) + 4 * height) % step == 0;
      if (frame || stripe) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
    }
    bmp += row;
  }
  return bmp;
}

std::string MakeMelodyMidi(const std::vector<MelodyNote>& notes, int program,
                           int beats_per_minute) {
  constexpr int kTicksPerQuarter = 96;
  constexpr char kVelocity = 100;
  std::string track;
  const uint32_t tempo =
      60000000u / static_cast<uint32_t>(beats_per_minute > 0 ? beats_per_minute : 120);
  track += std::string("\x00\xFF\x51\x03", 4);  // tempo: microseconds per quarter
  PutBig(track, tempo, 3);
  track += std::string("\x00\xC0", 2);  // program change, channel 1
  track.push_back(static_cast<char>(program & 0x7F));
  for (const MelodyNote& n : notes) {
    PutVariable(track, 0);
    track.push_back('\x90');
    track.push_back(static_cast<char>(n.key & 0x7F));
    track.push_back(kVelocity);
    PutVariable(track, static_cast<uint32_t>(n.ticks > 0 ? n.ticks : 1));
    track.push_back('\x80');
    track.push_back(static_cast<char>(n.key & 0x7F));
    track.push_back(0);
  }
  track += std::string("\x00\xFF\x2F\x00", 4);  // end of track

  std::string midi = "MThd";
  PutBig(midi, 6, 4);
  PutBig(midi, 0, 2);  // format 0
  PutBig(midi, 1, 2);  // one track
  PutBig(midi, kTicksPerQuarter, 2);
  midi += "MTrk";
  PutBig(midi, static_cast<uint32_t>(track.size()), 4);
  midi += track;
  return midi;
}

std::vector<std::string> SampleCalendarTexts() {
  return {
      // A weekly meeting with its alarm.
      Lines({"BEGIN:VCALENDAR", "VERSION:1.0", "BEGIN:VEVENT", "CATEGORIES:MEETING",
             "DALARM:20040315T084500", "AALARM:20040315T084500", "DTSTART:20040315T090000",
             "RRULE:W1",
             "DESCRIPTION;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:Porada v kancel=C3=A1rii",
             "END:VEVENT", "END:VCALENDAR"}),
      // A birthday every year.
      Lines({"BEGIN:VCALENDAR", "VERSION:1.0", "BEGIN:VEVENT", "CATEGORIES:ANNIVERSARY",
             "DTSTART:19991213T100000", "RRULE:YD1",
             "DESCRIPTION;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:Narodeniny mamy "
             "=E2=80=93 kvety",
             "END:VEVENT", "END:VCALENDAR"}),
      // A call to make on the same day every month.
      Lines({"BEGIN:VCALENDAR", "VERSION:1.0", "BEGIN:VEVENT", "CATEGORIES:PHONE CALL",
             "DALARM:20040401T175500", "AALARM:20040401T175500", "DTSTART:20040401T180000",
             "RRULE:MD1", "DESCRIPTION:0905111222", "END:VEVENT", "END:VCALENDAR"}),
      // A daily reminder.
      Lines({"BEGIN:VCALENDAR", "VERSION:1.0", "BEGIN:VEVENT", "CATEGORIES:MISCELLANEOUS",
             "DTSTART:20040302T071500", "RRULE:D1", "DESCRIPTION:Lieky", "END:VEVENT",
             "END:VCALENDAR"}),
      // A task, one done and one still open.
      Lines({"BEGIN:VCALENDAR", "VERSION:1.0", "BEGIN:VTODO", "CATEGORIES:MISCELLANEOUS",
             "STATUS:NEEDS ACTION", "DTSTART:20040320T120000",
             "DESCRIPTION;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:K=C3=BApi=C5=A5 "
             "l=C3=ADstky do divadla",
             "END:VTODO", "END:VCALENDAR"}),
      Lines({"BEGIN:VCALENDAR", "VERSION:1.0", "BEGIN:VTODO", "CATEGORIES:MISCELLANEOUS",
             "STATUS:COMPLETED", "DTSTART:20040310T080000", "DESCRIPTION:Zaplatit STK", "END:VTODO",
             "END:VCALENDAR"}),
  };
}

std::vector<std::string> SampleCardTexts() {
  return {
      Lines({"BEGIN:VCARD", "VERSION:2.1",
             "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Nov=C3=A1k;J=C3=A1n",
             "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:J=C3=A1n Nov=C3=A1k",
             "TEL;CELL:+421905123456", "TEL;HOME:+421244556677",
             "ADR;HOME;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:;;Hlavn=C3=A1 "
             "12;Bratislava;;81101;Slovensko",
             "EMAIL;INTERNET:jan.novak@example.sk", "END:VCARD"}),
      Lines({"BEGIN:VCARD", "VERSION:2.1", "N:Kovac;Peter", "TEL;CELL:0905111222",
             "TEL;WORK:0232112233", "ORG:Stavby s.r.o.", "END:VCARD"}),
      Lines({"BEGIN:VCARD", "VERSION:2.1",
             "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=C5=A0tef=C3=A1nikov=C3=A1;M=C3=A1ria",
             "TEL;CELL:+421911222333", "TEL;FAX:+421233445566",
             "ADR;HOME;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:;;N=C3=A1mestie "
             "S=C4=BDP 1;Ko=C5=A1ice;;04001;Slovensko",
             "URL:http://www.example.sk/", "END:VCARD"}),
  };
}

}  // namespace phonesim
