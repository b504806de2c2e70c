// The desktop program's backup files: the functions of session/backup_archive.h come from a
// plugin of ours (tavoli-backup.so) that the first backup or restore loads, so that libarchive
// and libcrypto, with their chain of libraries, are not loaded at every start. This file's
// .cpp defines those functions for the program by calling the plugin's.
//
//   std::string error;
//   if (!BackupArchiveAvailable(&error)) { tell the user `error`; return; }
//   WriteBackupFile(path, members, &error);   // as session/backup_archive.h says
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "session/backup_archive.h"

namespace tavoli {

// What the plugin gives: session/backup_archive.h's functions.
struct BackupArchiveFunctions {
  std::string (*sha256_hex)(std::string_view bytes);
  bool (*write_backup_file)(const std::string& path, const std::vector<BackupMember>& members,
                            std::string* error);
  bool (*read_backup_file)(const std::string& path, std::vector<BackupMember>& members,
                           std::string* error);
};

// The plugin's one exported function: its functions, which live as long as the process.
using BackupArchiveEntryFunction = const BackupArchiveFunctions* (*)();
inline constexpr char kBackupArchivePlugin[] = "tavoli-backup.so";
inline constexpr char kBackupArchiveEntry[] = "TavoliBackupArchive";

// Whether the plugin is there. When it is not, the reason goes to stderr and *error holds
// the user's text (cp1250), which WriteBackupFile and ReadBackupFile give as well; Sha256Hex
// then returns an empty text.
bool BackupArchiveAvailable(std::string* error);

}  // namespace tavoli
