#include "cli/cli_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "data/file_read.h"
#include "texts/message_text.h"
#include "texts/cp1250.h"

namespace tavoli::cli {

bool PrintLines(const GlobalOptions& options, std::string_view lines) {
  std::string out;
  if (options.raw_cp1250) {
    out.assign(lines);
  } else {
    out.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i] == '\r' && i + 1 < lines.size() && lines[i + 1] == '\n') continue;
      out.push_back(lines[i]);
    }
    out = Cp1250ToUtf8(out);
  }
  const bool written = std::fwrite(out.data(), 1, out.size(), stdout) == out.size();
  return std::fflush(stdout) == 0 && written;
}

std::string FileNotCreatedText(std::string_view path) {
  constexpr int kMessageFileNotCreated = 33;  // "Súbor nie je možné vytvoriť"
  std::string text(MessageText(kMessageFileNotCreated));
  text += ": ";
  text += Utf8ToCp1250(path);
  return text;
}

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error,
                   std::size_t max) {
  FileRead read = ReadFileBytes(path, max);
  if (!read.ok()) {
    error = Utf8ToCp1250(path) + ": " + FileReadReason(read);
    if (read.error != 0 && read.outcome != FileReadOutcome::kNotAFile) {
      error += " (" + std::string(std::strerror(read.error)) + ")";
    }
    return false;
  }
  bytes = std::move(read.bytes);
  return true;
}

bool IsUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    int extra = 0;
    char32_t cp = 0;
    if (b < 0x80) {
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1;
      cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2;
      cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3;
      cp = b & 0x07;
    } else {
      return false;
    }
    if (i + static_cast<std::size_t>(extra) >= bytes.size()) return false;  // cut short
    for (int k = 1; k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(bytes[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are no UTF-8.
    constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return false;
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

std::string TextFromUser(const GlobalOptions& options, std::string_view bytes) {
  if (options.raw_cp1250 || !IsUtf8(bytes)) return std::string(bytes);
  return Utf8ToCp1250(bytes);
}

}  // namespace tavoli::cli
