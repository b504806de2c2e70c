#include "data/paths.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "data/ini_store.h"
#include "data/settings.h"
#include "texts/ascii.h"

namespace tavoli {
namespace {

constexpr std::size_t kFileStemLength = 8;
constexpr std::size_t kExtensionLength = 3;

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir.push_back('/');
  return dir;
}

// A lone "/" is kept, so a root directory does not turn into an empty path.
std::string WithoutTrailingSlashes(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

// mkdir -p, each new level private to the user as the XDG rules ask.
void MakeDirectories(const std::string& dir) {
  // The search starts at 1 to skip a leading slash: "/a/b" makes "/a", then "/a/b". Levels that
  // exist are passed over; another error ends the work silently.
  for (std::size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
    const std::string level = dir.substr(0, slash);
    if (!level.empty() && ::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) return;
    if (slash == std::string::npos) return;
  }
}

std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace

// Other characters are dropped and do not count towards the eight: "Jano 2-b" gives "JANO_2_B", "3
// mobil" gives "__MOBIL". The result can be empty, and different names can share a stem.
std::string MakeFileStem(std::string_view profile_name) {
  std::string stem;
  for (const char c : profile_name) {
    if (stem.size() >= kFileStemLength) break;
    if (IsAsciiLetter(c) || IsDigit(c) || c == '_') {
      stem.push_back(c);
    } else if (c == ' ' || c == '-') {
      stem.push_back('_');
    }
  }
  if (!stem.empty() && IsDigit(stem.front())) stem.front() = '_';
  for (char& c : stem) {
    c = AsciiUpper(c);
  }
  return stem;
}

std::string ChangeExtension(std::string_view path, std::string_view extension) {
  // Looking for the slash as well keeps a dot in a directory name from being taken for an
  // extension: "/a.b/list" only gets one added.
  const std::size_t mark = path.find_last_of("./");
  if (mark != std::string_view::npos && path[mark] == '.') path = path.substr(0, mark);
  std::string out(path);
  out.push_back('.');
  out.append(extension.substr(0, std::min(extension.size(), kExtensionLength)));
  return out;
}

DataDirSources DataDirSourcesOfProcess() {
  DataDirSources sources;
  sources.tavoli_data_dir = Environment("TAVOLI_DATA_DIR");
  sources.xdg_data_home = Environment("XDG_DATA_HOME");
  sources.home = Environment("HOME");
  sources.xdg_config_home = Environment("XDG_CONFIG_HOME");
  sources.xdg_state_home = Environment("XDG_STATE_HOME");
  if (!sources.home) {
    // A service started without HOME still has an entry in the password database.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* result = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 &&
        result != nullptr && result->pw_dir != nullptr) {
      sources.home = std::string(result->pw_dir);
    }
  }
  std::vector<char> exe(4096);
  const ssize_t n = ::readlink("/proc/self/exe", exe.data(), exe.size());
  if (n > 0 && static_cast<std::size_t>(n) < exe.size()) {
    sources.program_path.assign(exe.data(), static_cast<std::size_t>(n));
  }
  return sources;
}

Folders OneFolder(std::string dir) {
  dir = WithSlash(std::move(dir));
  return {dir, dir, dir};
}

Folders LocateFolders(const DataDirSources& sources) {
  if (sources.tavoli_data_dir && !sources.tavoli_data_dir->empty()) {
    return OneFolder(*sources.tavoli_data_dir);
  }
  const std::string home =
      sources.home && !sources.home->empty() ? WithoutTrailingSlashes(*sources.home) : "";
  // $XDG_x_HOME/tavoli when it is absolute, else ~/fallback/tavoli; empty without either.
  const auto user_folder = [&home](const std::optional<std::string>& xdg,
                                   std::string_view fallback) -> std::string {
    std::string dir;
    if (xdg && !xdg->empty() && xdg->front() == '/') {
      dir = WithoutTrailingSlashes(*xdg) + "/tavoli";
    } else if (!home.empty()) {
      dir = home + "/" + std::string(fallback) + "/tavoli";
    } else {
      return {};
    }
    while (dir.size() > 1 && dir[0] == '/' && dir[1] == '/') dir.erase(0, 1);
    MakeDirectories(dir);
    return dir + "/";
  };
  Folders folders{user_folder(sources.xdg_config_home, ".config"),
                  user_folder(sources.xdg_data_home, ".local/share"),
                  user_folder(sources.xdg_state_home, ".local/state")};
  if (folders.config.empty() || folders.data.empty() || folders.state.empty()) {
    return OneFolder("./");
  }
  return folders;
}

std::string LocateDataDir(const DataDirSources& sources) { return LocateFolders(sources).data; }

namespace {

constexpr std::string_view kSettingsFile = "Tavoli.ini";
constexpr std::string_view kBtsLogFile = "Tavoli.log";

bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

std::string FolderOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string NameOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool SameFolder(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// Copies `from` to a temporary name beside `to` and renames it into place, so `to` is either
// complete or absent. Returns errno, 0 on success.
int CopyFile(const std::string& from, const std::string& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno;
  const std::string temporary = to + ".part";
  const int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) {
    const int error = errno;
    ::close(in);
    return error;
  }
  int error = 0;
  std::vector<char> buffer(65536);
  for (;;) {
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = errno;
      break;
    }
    if (n == 0) break;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(out, buffer.data() + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) {
        error = errno;
        break;
      }
      done += w;
    }
    if (error != 0) break;
  }
  if (error == 0 && ::fsync(out) != 0) error = errno;
  if (::close(out) != 0 && error == 0) error = errno;
  ::close(in);
  if (error == 0 && ::rename(temporary.c_str(), to.c_str()) != 0) error = errno;
  if (error != 0) ::unlink(temporary.c_str());
  return error;
}

FileMove Move(const std::string& from, const std::string& to) {
  FileMove move{from, to};
  if (::rename(from.c_str(), to.c_str()) == 0) {
    move.moved = true;
    return move;
  }
  // Another file system, or a folder we may read but not change (a root's leftovers in the
  // program's folder): a copy still brings the user's data along.
  if (const int error = CopyFile(from, to); error != 0) {
    move.error = std::strerror(error);
    return move;
  }
  move.moved = true;
  move.source_kept = ::unlink(from.c_str()) != 0;
  return move;
}

// The sections of the profiles a settings file knows.
std::vector<std::string> ProfileSections(const IniStore& store) {
  std::vector<std::string> sections{std::string(kDefaultProfileName)};
  const auto add = [&sections](std::string name) {
    if (name.empty()) return;
    for (const std::string& known : sections) {
      if (EqualIgnoringCaseAz(known, name)) return;
    }
    sections.push_back(std::move(name));
  };
  add(store.ReadString(kUserSection, "Profile", ""));
  for (int slot = 1; slot <= kProfileSlots; ++slot) {
    add(store.ReadString(kUserSection, "Profile" + std::to_string(slot), ""));
  }
  return sections;
}

// The files of `old_dir` that belong to us, each with the folder it goes to.
std::vector<std::pair<std::string, std::string>> EarlierFilesIn(const std::string& old_dir,
                                                                const Folders& folders) {
  std::vector<std::pair<std::string, std::string>> files;
  const auto add = [&](const std::string& name, const std::string& folder) {
    if (name.empty() || !Exists(old_dir + name)) return;
    for (const auto& known : files) {
      if (known.first == name) return;
    }
    files.emplace_back(name, folder);
  };
  const std::string settings = old_dir + std::string(kSettingsFile);
  const bool own_data = SameFolder(old_dir, folders.data);
  if (!SameFolder(old_dir, folders.config)) add(std::string(kSettingsFile), folders.config);
  if (!SameFolder(old_dir, folders.state)) add(std::string(kBtsLogFile), folders.state);
  if (own_data) return files;
  std::vector<std::string> lists{"TAVOLI.csv", "Tavoli.csv"};
  if (Exists(settings)) {
    const IniStore store = IniStore::Open(settings);
    for (const std::string& section : ProfileSections(store)) {
      const std::string list = store.ReadString(section, "LocalPhoneDir", "");
      if (!list.empty() && SameFolder(FolderOf(list), old_dir)) lists.push_back(NameOf(list));
    }
  }
  for (const std::string& list : lists) {
    add(list, folders.data);
    add(NameOf(ChangeExtension(list, "DBF")), folders.data);
    add(NameOf(ChangeExtension(list, "dbf")), folders.data);
  }
  return files;
}

// The moved settings file's paths into `old_dir` now point into the data folder.
void PointIntoDataFolder(const std::string& settings, const std::string& old_dir,
                         const std::string& data_dir) {
  IniStore store = IniStore::Open(settings);
  for (const std::string& section : ProfileSections(store)) {
    for (const std::string_view key : {"LocalPhoneDir", "BmpDir", "MidiDir"}) {
      const std::string value = store.ReadString(section, key, "");
      if (value.empty()) continue;
      const bool is_folder = value.back() == '/';
      const std::string folder = is_folder ? value : FolderOf(value);
      if (folder.empty() || !SameFolder(folder, old_dir)) continue;
      const std::string moved = data_dir + (is_folder ? "" : NameOf(value));
      if (Exists(moved)) store.WriteString(section, key, moved);
    }
  }
  store.Close();
}

std::vector<FileMove> MoveFrom(const std::string& old_dir, const Folders& folders) {
  std::vector<FileMove> moves;
  bool settings_moved = false;
  for (const auto& [name, folder] : EarlierFilesIn(old_dir, folders)) {
    if (Exists(folder + name)) continue;  // the newer file wins; the old one stays
    moves.push_back(Move(old_dir + name, folder + name));
    if (name == kSettingsFile && moves.back().moved) settings_moved = true;
  }
  if (settings_moved && !SameFolder(old_dir, folders.data)) {
    PointIntoDataFolder(folders.config + std::string(kSettingsFile), old_dir, folders.data);
  }
  return moves;
}

}  // namespace

std::vector<FileMove> MoveEarlierFiles(const DataDirSources& sources, const Folders& folders) {
  std::vector<FileMove> moves;
  if (sources.tavoli_data_dir && !sources.tavoli_data_dir->empty()) return moves;
  const std::string program_dir = FolderOf(sources.program_path);
  // 1.56 used the program's folder whenever it could write there, else the data folder; the
  // one it used goes first, so its settings are those that arrive.
  // A program folder we may not write to was never ours: what lies there is another user's.
  std::vector<std::string> old_dirs{folders.data};
  if (!program_dir.empty() && ::access(program_dir.c_str(), W_OK) == 0) {
    old_dirs.insert(old_dirs.begin(), program_dir);
  }
  for (const std::string& old_dir : old_dirs) {
    for (FileMove& move : MoveFrom(old_dir, folders)) moves.push_back(std::move(move));
  }
  return moves;
}

std::string DescribeFileMove(const FileMove& move) {
  if (move.moved && !move.source_kept) return "tavoli: presunuté " + move.from + " -> " + move.to;
  if (move.moved) {
    return "tavoli: skopírované " + move.from + " -> " + move.to +
           " (pôvodný súbor sa nedal odstrániť)";
  }
  return "tavoli: " + move.from + " sa nedal presunúť do " + move.to + ": " + move.error +
         " (zostáva na mieste)";
}

}  // namespace tavoli
