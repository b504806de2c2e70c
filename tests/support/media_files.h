// Small MIDI and BMP files made in the tests, byte by byte, as other programs write them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tavoli::testing {

inline std::string Be32Bytes(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>((v >> 16) & 0xFF),
          static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v & 0xFF)};
}
inline std::string Be16Bytes(std::uint16_t v) {
  return {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
}

// "MThd" with its 6 bytes.
inline std::string MidiHeader(std::uint16_t format, std::uint16_t tracks, std::uint16_t division) {
  return "MThd" + Be32Bytes(6) + Be16Bytes(format) + Be16Bytes(tracks) + Be16Bytes(division);
}
// "MTrk" with the length of `body`.
inline std::string MidiTrack(std::string_view body) {
  return "MTrk" + Be32Bytes(static_cast<std::uint32_t>(body.size())) + std::string(body);
}
inline std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}
inline const std::string& EndOfTrack() {
  static const std::string bytes = Bytes({0x00, 0xFF, 0x2F, 0x00});
  return bytes;
}
// A tune of `notes` quarter notes (96 ticks each at division 96, 500 ms at 120 bpm) on the
// piano, rising from middle C, with a track name.
inline std::string Tune(int notes, std::string_view name = "Tune") {
  std::string body = Bytes({0x00, 0xFF, 0x03, static_cast<int>(name.size())}) + std::string(name);
  body += Bytes({0x00, 0xC0, 0x00});
  for (int i = 0; i < notes; ++i) {
    body += Bytes({0x00, 0x90, 60 + i, 100, 0x60, 0x80, 60 + i, 0});
  }
  body += EndOfTrack();
  return MidiHeader(0, 1, 96) + MidiTrack(body);
}

// A BMP logo of width x height at 1 bit per pixel: black and white stripes.
inline std::string StripedLogo(int width, int height) {
  auto le32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                       static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
  };
  const std::uint32_t row_bytes = ((static_cast<std::uint32_t>(width) + 31) / 32) * 4;
  std::string rows;
  for (int y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < row_bytes; ++x) {
      rows.push_back(static_cast<char>((y / 4) % 2 ? 0xF0 : 0x0F));
    }
  }
  const std::string table = le32(0x00000000) + le32(0x00FFFFFF);
  std::string info = le32(40) + le32(static_cast<std::uint32_t>(width)) +
                     le32(static_cast<std::uint32_t>(height)) + std::string{1, 0, 1, 0} + le32(0) +
                     le32(static_cast<std::uint32_t>(rows.size())) + le32(2835) + le32(2835) +
                     le32(2) + le32(0);
  const std::uint32_t offset = 14 + 40 + 8;
  return "BM" + le32(offset + static_cast<std::uint32_t>(rows.size())) + le32(0) + le32(offset) +
         info + table + rows;
}

}  // namespace tavoli::testing
