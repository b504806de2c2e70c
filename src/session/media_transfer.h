// Logos and melodies between a folder and the phone's binary objects: the galleries of the
// logo and melody windows, and reading, sending and erasing one object. Nothing here shows a
// window; the windows call these and repaint.
//
//   std::vector<GalleryItem> logos = LoadGallery(settings.bmp_dir, MediaKind::kLogo);
//   SendLogo(context, 2, logos[0].path);              // message 33 when the file is unfit
//   std::optional<PhoneObjectFile> f = ReadLogoFromPhone(context, 3);   // TAVOLI3.BMP
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/binary_objects.h"

namespace tavoli {

struct AppContext;

enum class MediaKind { kLogo, kMelody };

// One file of a gallery; `playable` is the melody's flag (format 0, one track), false for
// logos.
struct GalleryItem {
  std::string path;
  bool playable = false;
};

// Returns the files of `folder` named "*.BMP" (logos that pass the gallery's rule) or "*.MID"
// (melodies, with their flag from the header), in any letter case, sorted by path bytes.
std::vector<GalleryItem> LoadGallery(const std::string& folder, MediaKind kind);

// Inserts `item` in path order, replacing an item of the same path; returns its index.
std::size_t PutGalleryItem(std::vector<GalleryItem>& gallery, GalleryItem item);

// Returns the name a gallery cell shows: the file name without folder and without the part
// from the first "." on, at most 20 characters.
std::string GalleryName(std::string_view path);

// Returns the folder of a chosen file, with its "/": "/home/a/x.bmp" gives "/home/a/".
std::string FolderOf(std::string_view path);

// Returns up to `max` bytes of a regular file; nullopt when it cannot be opened or is none
// (a folder, a device, a FIFO).
std::optional<std::string> ReadFilePrefix(const std::string& path, std::size_t max);

// What a read from the phone left in the folder.
struct PhoneObjectFile {
  std::string path;      // TAVOLI<n>.BMP / TAVOLI<n>.MID
  bool written = false;  // the file could be created (in the folder or in DataDir)
  bool playable = false;
};

// 1110 of the logo window: connects, reads logo `slot` into a 20000-byte buffer and writes
// what came to bmp_dir + "TAVOLI<slot>.BMP", replacing that file; when the folder does not
// exist, bmp_dir becomes DataDir and it is tried there. nullopt when nothing came.
std::optional<PhoneObjectFile> ReadLogoFromPhone(AppContext& context, int slot);
// 1110 of the melody window: the same for melody `shown` - 1 into midi_dir +
// "TAVOLI<shown>.MID"; the file is then rewritten as its phone copy, when it was read to its
// end of track. The flag comes from the file's header.
std::optional<PhoneObjectFile> ReadMelodyFromPhone(AppContext& context, int shown);

// The bytes that may go to the phone for a file, or nullopt when it must not go: a logo that
// opened, passes the gallery's rule and holds 1-20000 bytes; a melody whose phone copy was
// read to its end of track and holds 1-20000 bytes. Zero bytes would erase the phone's
// object, a stub of a header would replace it with nothing playable.
std::optional<std::string> LogoBytesForPhone(const std::string& path);
std::optional<std::string> MelodyBytesForPhone(const std::string& path);

enum class SendResult { kSent, kRefused, kNotConnected };
// 1111: sends the file to logo position `slot` / melody position `shown` - 1. A file that may
// not go shows message 33 "Súbor nie je možné vytvoriť" and nothing is sent.
SendResult SendLogo(AppContext& context, int slot, const std::string& path);
SendResult SendMelody(AppContext& context, int shown, const std::string& path);

// 1112: erases the object (a write of no bytes); false without a connection.
bool EraseObject(AppContext& context, BinaryObjectType type, int slot);

}  // namespace tavoli
