#include "texts/cp1250.h"

namespace tavoli {

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

namespace {

char32_t Shown(unsigned char byte) {
  const char32_t cp = Cp1250ToCodePoint(byte);
  return (cp == 0 && byte != 0) ? kUndefinedByteShownAs : cp;
}

char ToCp1250(char32_t cp, char replacement) {
  const int byte = CodePointToCp1250(cp);
  return byte < 0 ? replacement : static_cast<char>(byte);
}

}  // namespace

std::string Cp1250ToUtf8(std::string_view cp1250) {
  std::string out;
  out.reserve(cp1250.size() + cp1250.size() / 2);
  for (char c : cp1250) AppendUtf8(out, Shown(static_cast<unsigned char>(c)));
  return out;
}

std::u16string Cp1250ToUtf16(std::string_view cp1250) {
  std::u16string out;
  out.reserve(cp1250.size());
  for (char c : cp1250) out.push_back(static_cast<char16_t>(Shown(static_cast<unsigned char>(c))));
  return out;
}

std::string Utf8ToCp1250(std::string_view utf8, char replacement) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto b0 = static_cast<unsigned char>(utf8[i]);
    if (b0 < 0x80) {
      out.push_back(static_cast<char>(b0));
      ++i;
      continue;
    }
    int extra;
    char32_t cp;
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) {
      extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
      extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
      extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
      out.push_back(replacement);  // stray continuation byte or invalid lead
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    bool ok = true;
    for (int k = 0; k < extra; ++k, ++j) {
      if (j >= utf8.size() || (static_cast<unsigned char>(utf8[j]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(utf8[j]) & 0x3F);
    }
    if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(replacement);
      i = ok ? j : i + 1;
      continue;
    }
    out.push_back(ToCp1250(cp, replacement));
    i = j;
  }
  return out;
}

std::string Utf16ToCp1250(std::u16string_view utf16, char replacement) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char16_t u = utf16[i];
    if (u >= 0xD800 && u <= 0xDBFF) {
      // A whole pair stands for one character outside the BMP: one replacement.
      if (i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) ++i;
      out.push_back(replacement);
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      out.push_back(replacement);
    } else {
      out.push_back(ToCp1250(u, replacement));
    }
  }
  return out;
}

}  // namespace tavoli
