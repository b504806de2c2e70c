#include "sim/sms_alphabet.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace phonesim {
namespace {

constexpr char kEscape = 0x1B;  // the next septet comes from the extension table
constexpr char32_t kNone = 0;   // a default-alphabet position that is no character (the escape)
constexpr char32_t kReplacement = 0xFFFD;

// The default alphabet, septet by septet: rows of sixteen from 0x00.
// clang-format off
constexpr std::array<char32_t, 128> kDefault = {
    U'@', U'£', U'$', U'¥', U'è', U'é', U'ù', U'ì', U'ò', U'Ç', U'\n', U'Ø', U'ø', U'\r', U'Å', U'å',
    U'Δ', U'_', U'Φ', U'Γ', U'Λ', U'Ω', U'Π', U'Ψ', U'Σ', U'Θ', U'Ξ', kNone, U'Æ', U'æ', U'ß', U'É',
    U' ', U'!', U'"', U'#', U'¤', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'¡', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'Ä', U'Ö', U'Ñ', U'Ü', U'§',
    U'¿', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'ä', U'ö', U'ñ', U'ü', U'à',
};
// clang-format on

struct Extension {
  char septet;  // the septet after the escape
  char32_t character;
};

constexpr Extension kExtension[] = {
    {0x0A, U'\f'}, {0x14, U'^'}, {0x28, U'{'}, {0x29, U'}'}, {0x2F, U'\\'},
    {0x3C, U'['},  {0x3D, U'~'}, {0x3E, U']'}, {0x40, U'|'}, {0x65, U'€'},
};

// The next code point of UTF-8 text at *pos; false (and *pos unchanged) when it is broken.
bool NextCodePoint(std::string_view text, std::size_t* pos, char32_t* out) {
  const std::size_t at = *pos;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  int extra = 0;
  char32_t cp = 0;
  if (lead < 0x80) {
    cp = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    cp = lead & 0x07;
  } else {
    return false;
  }
  if (at + extra >= text.size()) return false;  // cut off inside the character
  for (int i = 1; i <= extra; ++i) {
    const unsigned char c = byte(at + i);
    if ((c & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (c & 0x3F);
  }
  // Overlong forms, surrogates and values past Unicode are not characters.
  static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMinimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  *pos = at + 1 + extra;
  *out = cp;
  return true;
}

void AppendUtf8(char32_t cp, std::string* out) {
  if (cp < 0x80) {
    out->push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string Describe(char32_t cp) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
  std::string text = "\"";
  AppendUtf8(cp, &text);
  return text + "\" (" + code + ")";
}

std::string BrokenAt(std::size_t pos) {
  return "the text is not valid UTF-8 at byte " + std::to_string(pos);
}

}  // namespace

bool TextToSeptets(std::string_view utf8, std::string* septets, std::string* error) {
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t cp = 0;
    if (!NextCodePoint(utf8, &pos, &cp)) {
      *error = BrokenAt(pos);
      return false;
    }
    bool found = false;
    for (std::size_t s = 0; s < kDefault.size() && !found; ++s) {
      if (kDefault[s] == cp && cp != kNone) {
        septets->push_back(static_cast<char>(s));
        found = true;
      }
    }
    for (const Extension& e : kExtension) {
      if (found) break;
      if (e.character == cp) {
        septets->push_back(kEscape);
        septets->push_back(e.septet);
        found = true;
      }
    }
    if (!found) {
      *error = Describe(cp) + " is not in the GSM alphabet";
      return false;
    }
  }
  return true;
}

std::string SeptetsToText(std::string_view septets) {
  std::string text;
  for (std::size_t i = 0; i < septets.size(); ++i) {
    const char s = static_cast<char>(septets[i] & 0x7F);
    if (s != kEscape) {
      AppendUtf8(kDefault[static_cast<unsigned char>(s)], &text);
      continue;
    }
    if (++i == septets.size()) {
      text.push_back(' ');
      break;
    }
    const char next = static_cast<char>(septets[i] & 0x7F);
    char32_t cp = kDefault[static_cast<unsigned char>(next)];
    for (const Extension& e : kExtension) {
      if (e.septet == next) cp = e.character;
    }
    AppendUtf8(cp == kNone ? U' ' : cp, &text);
  }
  return text;
}

bool TextToUcs2(std::string_view utf8, std::string* octets, std::string* error) {
  const auto unit = [octets](uint32_t u) {
    octets->push_back(static_cast<char>(u >> 8));
    octets->push_back(static_cast<char>(u & 0xFF));
  };
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t cp = 0;
    if (!NextCodePoint(utf8, &pos, &cp)) {
      *error = BrokenAt(pos);
      return false;
    }
    if (cp < 0x10000) {
      unit(cp);
    } else {
      const uint32_t v = cp - 0x10000;
      unit(0xD800 + (v >> 10));
      unit(0xDC00 + (v & 0x3FF));
    }
  }
  return true;
}

std::string Ucs2ToText(std::string_view octets) {
  std::string text;
  const std::size_t units = octets.size() / 2;
  const auto unit = [octets](std::size_t i) -> uint32_t {
    return (static_cast<unsigned char>(octets[2 * i]) << 8) |
           static_cast<unsigned char>(octets[2 * i + 1]);
  };
  for (std::size_t i = 0; i < units; ++i) {
    const uint32_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units && unit(i + 1) >= 0xDC00 &&
        unit(i + 1) <= 0xDFFF) {
      AppendUtf8(0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00), &text);
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      AppendUtf8(kReplacement, &text);
    } else {
      AppendUtf8(u, &text);
    }
  }
  return text;
}

}  // namespace phonesim
