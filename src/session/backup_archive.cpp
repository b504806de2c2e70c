/*
 * Turns a list of named byte strings into a tar file and back through libarchive, and hashes bytes
 * through libcrypto. Writing and reading put names through the same check, so a list that breaks
 * the name rule fails in either direction. Both work with a local `fail` helper that undoes
 * partial results, fills `error` when the caller gave one, and returns false. The functions share
 * no state; hashes are neither computed nor compared while writing or reading, so that is left to
 * the caller.
 */
#include "session/backup_archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <openssl/evp.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace tavoli {
namespace {

struct ArchiveWriteCloser {
  void operator()(archive* a) const { archive_write_free(a); }
};
struct ArchiveReadCloser {
  void operator()(archive* a) const { archive_read_free(a); }
};
struct EntryFree {
  void operator()(archive_entry* e) const { archive_entry_free(e); }
};

// A member name stays inside the archive's folder wherever it is unpacked.
bool SafeMemberName(std::string_view name) {
  if (name.empty() || name.size() > 200 || name.front() == '/') return false;
  for (const char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '/' || c == '.' || c == '-' || c == '_';
    if (!ok) return false;
  }
  // Refuses two dots in a row anywhere, so "a/../b" fails and so does the harmless "a..b".
  return name.find("..") == std::string_view::npos;
}

}  // namespace

std::string Sha256Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: the byte 0xAF gives "af", and 32 digest bytes give 64 digits.
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 0xF]);
  }
  return out;
}

bool WriteBackupFile(const std::string& path, const std::vector<BackupMember>& members,
                     std::string* error) {
  const std::string part = path + ".part";
  const auto fail = [&](const std::string& why) {
    std::remove(part.c_str());
    if (error) *error = why;
    return false;
  };
  {
    std::unique_ptr<archive, ArchiveWriteCloser> a(archive_write_new());
    archive_write_set_format_pax_restricted(a.get());
    if (archive_write_open_filename(a.get(), part.c_str()) != ARCHIVE_OK) {
      return fail(part + ": " + archive_error_string(a.get()));
    }
    for (const BackupMember& member : members) {
      if (!SafeMemberName(member.name)) return fail(member.name + ": not a member name");
      std::unique_ptr<archive_entry, EntryFree> entry(archive_entry_new());
      archive_entry_set_pathname(entry.get(), member.name.c_str());
      // The size must be set before the header is written, because a tar header carries it ahead
      // of the data.
      archive_entry_set_size(entry.get(), static_cast<la_int64_t>(member.bytes.size()));
      archive_entry_set_filetype(entry.get(), AE_IFREG);
      archive_entry_set_perm(entry.get(), 0600);
      if (archive_write_header(a.get(), entry.get()) != ARCHIVE_OK ||
          archive_write_data(a.get(), member.bytes.data(), member.bytes.size()) !=
              static_cast<la_ssize_t>(member.bytes.size())) {
        return fail(part + ": " + archive_error_string(a.get()));
      }
    }
    // Closing writes out what is still buffered and the end of the archive, so a full disk may
    // show only here. The deleter would drop that result, and the rename would then put a cut file
    // over the good one.
    if (archive_write_close(a.get()) != ARCHIVE_OK) {
      return fail(part + ": " + archive_error_string(a.get()));
    }
  }
  if (std::rename(part.c_str(), path.c_str()) != 0) {
    // The message is built before `fail` runs, so its std::remove cannot change errno first.
    return fail(path + ": " + std::strerror(errno));
  }
  return true;
}

bool ReadBackupFile(const std::string& path, std::vector<BackupMember>& members,
                    std::string* error) {
  members.clear();
  const auto fail = [&](const std::string& why) {
    members.clear();
    if (error) *error = why;
    return false;
  };
  std::unique_ptr<archive, ArchiveReadCloser> a(archive_read_new());
  archive_read_support_format_tar(a.get());
  archive_read_support_format_zip(a.get());
  if (archive_read_open_filename(a.get(), path.c_str(), 64 * 1024) != ARCHIVE_OK) {
    return fail(path + ": " + archive_error_string(a.get()));
  }
  for (;;) {
    archive_entry* entry = nullptr;
    const int r = archive_read_next_header(a.get(), &entry);
    if (r == ARCHIVE_EOF) break;
    if (r != ARCHIVE_OK) return fail(path + ": " + archive_error_string(a.get()));
    // Folders and links are passed over before the name check and do not count towards the member
    // limit.
    if (archive_entry_filetype(entry) != AE_IFREG) continue;
    const char* name = archive_entry_pathname(entry);
    // A missing name becomes empty, which the name check refuses.
    const std::string member = name ? name : "";
    if (!SafeMemberName(member)) return fail(path + ": " + member + ": not a member name");
    if (members.size() >= kBackupMembersMax) return fail(path + ": too many members");
    const la_int64_t size = archive_entry_size(entry);
    // Checked before the buffer is allocated, since the size is only the archive's claim; exactly
    // 8 MiB still passes.
    if (size < 0 || static_cast<std::uint64_t>(size) > kBackupMemberMax) {
      return fail(path + ": " + member + ": too large");
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
      const la_ssize_t n = archive_read_data(a.get(), bytes.data() + got, bytes.size() - got);
      if (n < 0) return fail(path + ": " + member + ": " + archive_error_string(a.get()));
      // No more data although `got` is short of the declared size; without this exit the loop
      // would never end. An empty member skips the loop.
      if (n == 0) return fail(path + ": " + member + ": cut short");
      got += static_cast<std::size_t>(n);
    }
    members.push_back({member, std::move(bytes)});
  }
  return true;
}

}  // namespace tavoli
