#include "session/media_transfer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "data/bmp_header.h"
#include "data/file_read.h"
#include "data/midi_file.h"
#include "services/phone_work.h"
#include "session/app_context.h"
#include "texts/message_text.h"

namespace tavoli {
namespace {

constexpr std::size_t kObjectBuffer = 20000;
constexpr int kCannotCreateFile = 33;

bool HasExtension(const std::string& name, std::string_view ext) {
  if (name.size() < ext.size()) return false;
  for (std::size_t i = 0; i < ext.size(); ++i) {
    const char c = name[name.size() - ext.size() + i];
    const char up = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    if (up != ext[i]) return false;
  }
  return true;
}

std::string WithSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

enum class WriteOutcome { kWritten, kNoFolder, kFailed };

WriteOutcome WriteWhole(const std::string& path, std::string_view bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr)
    return errno == ENOENT || errno == ENOTDIR ? WriteOutcome::kNoFolder : WriteOutcome::kFailed;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && ok ? WriteOutcome::kWritten : WriteOutcome::kFailed;
}

// Writes `bytes` as folder + name; a folder that does not exist gives way to DataDir, which
// becomes the folder (two tries in all).
PhoneObjectFile WriteObjectFile(AppContext& context, std::string& folder, const std::string& name,
                                std::string_view bytes) {
  PhoneObjectFile file;
  folder = WithSlash(folder);
  file.path = folder + name;
  WriteOutcome outcome = WriteWhole(file.path, bytes);
  if (outcome == WriteOutcome::kNoFolder) {
    folder = context.settings.data_dir;
    file.path = folder + name;
    outcome = WriteWhole(file.path, bytes);
  }
  file.written = outcome == WriteOutcome::kWritten;
  return file;
}

std::size_t ReadObject(AppContext& context, BinaryObjectType type, int slot,
                       std::span<char> buffer) {
  ScopedBusyBox busy(context.connection);
  return ReadBinaryObject(context.link, context.object_caps, type, slot, buffer).value;
}

SendResult Send(AppContext& context, BinaryObjectType type, int slot,
                const std::optional<std::string>& bytes) {
  if (!context.connection.Connect()) return SendResult::kNotConnected;
  if (!bytes) {
    context.ui.ShowError(MessageText(kCannotCreateFile));
    return SendResult::kRefused;
  }
  ScopedBusyBox busy(context.connection);
  WriteBinaryObject(context.link, context.object_caps, type, slot, *bytes);
  return SendResult::kSent;
}

}  // namespace

std::vector<GalleryItem> LoadGallery(const std::string& folder, MediaKind kind) {
  std::vector<GalleryItem> gallery;
  std::error_code error;
  const std::string dir = WithSlash(folder.empty() ? std::string("./") : folder);
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    std::error_code type_error;
    if (!entry.is_regular_file(type_error)) continue;
    const std::string name = entry.path().filename().string();
    const std::string path = dir + name;
    GalleryItem item{path, false};
    if (kind == MediaKind::kLogo) {
      if (!HasExtension(name, ".BMP")) continue;
      const std::optional<std::string> head =
          ReadFilePrefix(path, kBmpFileHeaderSize + kBmpInfoHeaderSize);
      if (!head || !AcceptedLogoFile(*head)) continue;
    } else {
      if (!HasExtension(name, ".MID")) continue;
      const std::optional<std::string> head = ReadFilePrefix(path, 14);
      item.playable = head && ReadMidi(*head, {.header_only = true}).playable;
    }
    PutGalleryItem(gallery, std::move(item));
  }
  return gallery;
}

std::size_t PutGalleryItem(std::vector<GalleryItem>& gallery, GalleryItem item) {
  auto at = std::lower_bound(gallery.begin(), gallery.end(), item.path,
                             [](const GalleryItem& g, const std::string& p) { return g.path < p; });
  if (at != gallery.end() && at->path == item.path) {
    *at = std::move(item);
  } else {
    at = gallery.insert(at, std::move(item));
  }
  return static_cast<std::size_t>(at - gallery.begin());
}

std::string GalleryName(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  name = name.substr(0, name.find('.'));
  return std::string(name.substr(0, 20));
}

std::string FolderOf(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? std::string("./")
                                         : std::string(path.substr(0, slash + 1));
}

std::optional<std::string> ReadFilePrefix(const std::string& path, std::size_t max) {
  FileRead read = ReadFileBytes(path, max, /*keep_prefix=*/true);
  if (!read.ok()) return std::nullopt;
  return std::move(read.bytes);
}

std::optional<PhoneObjectFile> ReadLogoFromPhone(AppContext& context, int slot) {
  if (!context.connection.Connect()) return std::nullopt;
  auto buffer = std::make_unique<std::array<char, kObjectBuffer>>();
  const std::size_t n = ReadObject(context, BinaryObjectType::kBmp, slot, *buffer);
  if (n == 0) return std::nullopt;
  return WriteObjectFile(context, context.settings.bmp_dir,
                         "TAVOLI" + std::to_string(slot) + ".BMP", {buffer->data(), n});
}

std::optional<PhoneObjectFile> ReadMelodyFromPhone(AppContext& context, int shown) {
  if (!context.connection.Connect()) return std::nullopt;
  auto buffer = std::make_unique<std::array<char, kObjectBuffer>>();
  const std::size_t n = ReadObject(context, BinaryObjectType::kMid, shown - 1, *buffer);
  if (n == 0) return std::nullopt;
  const std::string_view bytes(buffer->data(), n);
  PhoneObjectFile file = WriteObjectFile(context, context.settings.midi_dir,
                                         "TAVOLI" + std::to_string(shown) + ".MID", bytes);
  const MidiReading reading = ReadMidi(bytes, {.make_copy = true});
  // Only a melody read to its end is replaced by its copy: a cut one stays as it came.
  if (file.written && PhoneCopySendable(reading)) {
    file.written = WriteWhole(file.path, reading.copy) == WriteOutcome::kWritten;
  }
  file.playable = ReadMidi(bytes, {.header_only = true}).playable;
  return file;
}

std::optional<std::string> LogoBytesForPhone(const std::string& path) {
  std::optional<std::string> bytes = ReadFilePrefix(path, kObjectBuffer + 1);
  if (!bytes || bytes->empty() || bytes->size() > kObjectBuffer || !AcceptedLogoFile(*bytes)) {
    return std::nullopt;
  }
  return bytes;
}

std::optional<std::string> MelodyBytesForPhone(const std::string& path) {
  // A file longer than a track may be plus its headers cannot give a copy that fits.
  const std::optional<std::string> bytes = ReadFilePrefix(path, 14 + 8 + kMidiTrackMax + 1024);
  if (!bytes) return std::nullopt;
  MidiReading reading = ReadMidi(*bytes, {.make_copy = true, .copy_capacity = kObjectBuffer});
  if (!PhoneCopySendable(reading)) return std::nullopt;
  return std::move(reading.copy);
}

SendResult SendLogo(AppContext& context, int slot, const std::string& path) {
  return Send(context, BinaryObjectType::kBmp, slot, LogoBytesForPhone(path));
}

SendResult SendMelody(AppContext& context, int shown, const std::string& path) {
  return Send(context, BinaryObjectType::kMid, shown - 1, MelodyBytesForPhone(path));
}

bool EraseObject(AppContext& context, BinaryObjectType type, int slot) {
  if (!context.connection.Connect()) return false;
  ScopedBusyBox busy(context.connection);
  WriteBinaryObject(context.link, context.object_caps, type, slot, {});
  return true;
}

}  // namespace tavoli
