/*
 * Chooses the directory for the program's data and forms short file names in the 8.3 style.
 * DataDirSourcesOfProcess collects the environment, the home directory and the program's own path;
 * LocateDataDir then decides from those values, touching the disk only to test the program's
 * directory for writing and to create the user's.
 */
#include "data/paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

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
  // Only an unset HOME leads here; one that is set but empty stays empty, and LocateDataDir passes
  // over it.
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
  // readlink adds no terminator, and a result that fills the buffer may be cut, so it is not used.
  if (n > 0 && static_cast<std::size_t>(n) < exe.size()) {
    sources.program_path.assign(exe.data(), static_cast<std::size_t>(n));
  }
  return sources;
}

std::string LocateDataDir(const DataDirSources& sources) {
  // The override wins over everything and is taken as given, relative or not, without being
  // created.
  if (sources.tavoli_data_dir && !sources.tavoli_data_dir->empty()) {
    return WithSlash(*sources.tavoli_data_dir);
  }
  std::string program_dir;
  if (const std::size_t slash = sources.program_path.rfind('/'); slash != std::string::npos) {
    program_dir = sources.program_path.substr(0, slash + 1);
    // A program directory the user can write to keeps the data beside the program.
    if (::access(program_dir.c_str(), W_OK) == 0) return program_dir;
  }
  std::string user_dir;
  // A relative XDG_DATA_HOME is ignored, as the XDG rules say, and HOME is tried next.
  if (sources.xdg_data_home && !sources.xdg_data_home->empty() &&
      sources.xdg_data_home->front() == '/') {
    user_dir = WithoutTrailingSlashes(*sources.xdg_data_home) + "/tavoli";
  } else if (sources.home && !sources.home->empty()) {
    user_dir = WithoutTrailingSlashes(*sources.home) + "/.local/share/tavoli";
  }
  if (user_dir.empty()) return program_dir.empty() ? "./" : program_dir;
  // A home of "/" yields "//.local/share/tavoli"; one slash is removed.
  if (user_dir.front() == '/' && user_dir.size() > 1 && user_dir[1] == '/') user_dir.erase(0, 1);
  MakeDirectories(user_dir);
  // Returned even when the directory could not be created, so a failure first shows when a file is
  // opened there.
  return user_dir + "/";
}

}  // namespace tavoli
