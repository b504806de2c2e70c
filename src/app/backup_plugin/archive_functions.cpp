// tavoli-backup.so: the backup file's tar and SHA-256 for the desktop program, which loads
// this plugin at its first backup or restore (app/backup_archive_plugin.h).
#include "app/backup_archive_plugin.h"

namespace {

constexpr tavoli::BackupArchiveFunctions kFunctions{&tavoli::Sha256Hex, &tavoli::WriteBackupFile,
                                                    &tavoli::ReadBackupFile};

}  // namespace

extern "C" __attribute__((visibility("default"))) const tavoli::BackupArchiveFunctions*
TavoliBackupArchive() {
  return &kFunctions;
}
