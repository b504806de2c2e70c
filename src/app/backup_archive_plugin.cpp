#include "app/backup_archive_plugin.h"

#include <cstdio>

#include "app/plugin_library.h"
#include "texts/cp1250.h"

namespace tavoli {
namespace {

// The plugin stays loaded once found: a later call finds it again at once.
const BackupArchiveFunctions* Functions(std::string* error) {
  std::string reason;
  const auto entry = reinterpret_cast<BackupArchiveEntryFunction>(
      PluginEntry(kBackupArchivePlugin, kBackupArchiveEntry, &reason));
  if (entry != nullptr) return entry();
  std::fprintf(stderr, "tavoli: záloha: %s\n", reason.c_str());
  if (error != nullptr) {
    *error = "Záloha nie je k dispozícii: chýba jej doplnok tavoli-backup.so"_cp;
  }
  return nullptr;
}

}  // namespace

bool BackupArchiveAvailable(std::string* error) { return Functions(error) != nullptr; }

std::string Sha256Hex(std::string_view bytes) {
  const BackupArchiveFunctions* functions = Functions(nullptr);
  return functions ? functions->sha256_hex(bytes) : std::string();
}

bool WriteBackupFile(const std::string& path, const std::vector<BackupMember>& members,
                     std::string* error) {
  const BackupArchiveFunctions* functions = Functions(error);
  return functions && functions->write_backup_file(path, members, error);
}

bool ReadBackupFile(const std::string& path, std::vector<BackupMember>& members,
                    std::string* error) {
  const BackupArchiveFunctions* functions = Functions(error);
  return functions && functions->read_backup_file(path, members, error);
}

}  // namespace tavoli
