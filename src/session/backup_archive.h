// The file of a whole-phone backup: a tar archive of named members (the files the program
// writes anyway: local-list CSV, PDU lists, .vcs, .vcf, .bmp, .mid) plus manifest.json, and
// the SHA-256 that the manifest keeps of each member. docs/backup-format.md describes it.
//
//   WriteBackupFile("phone.tar", members, &error);   // beside it first, then renamed
//   std::vector<BackupMember> back;  ReadBackupFile("phone.tar", back, &error);
//
// These functions need libarchive and libcrypto. tavolictl and the tests link them
// (tavoli_backup_archive); the desktop program has them from its plugin tavoli-backup.so,
// loaded at the first call (app/backup_archive_plugin.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavoli {

struct BackupMember {
  std::string name;  // "phonebooks/SM.csv": letters, digits, "/", "." and "-" only
  std::string bytes;
};

// A member larger than this, or an archive with more members, is refused on reading: no
// phone holds that much, and a hostile file must not make us allocate without end.
inline constexpr std::size_t kBackupMemberMax = 8u << 20;
inline constexpr std::size_t kBackupMembersMax = 5000;

// Returns the SHA-256 of `bytes` as 64 lower-case hex digits.
std::string Sha256Hex(std::string_view bytes);

// Writes `members` in their order as a tar archive to a temporary file beside `path`
// ("path.part"), then renames it over `path`, so that a failed or broken-off write never
// leaves half an archive nor harms an earlier one. On failure returns false with the reason
// in `error` and removes the temporary file.
bool WriteBackupFile(const std::string& path, const std::vector<BackupMember>& members,
                     std::string* error);

// Reads every regular member of the archive at `path` into `members`. Returns false with the
// reason in `error` when the file cannot be opened, is no tar archive, is cut short, or a
// member breaks the limits above or names a path outside the archive.
bool ReadBackupFile(const std::string& path, std::vector<BackupMember>& members,
                    std::string* error);

}  // namespace tavoli
