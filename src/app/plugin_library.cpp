#include "app/plugin_library.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace tavoli {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> PluginFolders() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) return {};
  std::vector<fs::path> folders{program.parent_path() / TAVOLI_PLUGIN_DIR_FROM_PROGRAM};
  // Tests, benchmarks and scripts/run start programs from several folders of the build tree;
  // its plugins are in one. A program installed elsewhere never looks there.
  const fs::path build_tree = TAVOLI_BUILD_TREE;
  const auto [tree_end, program_end] =
      std::mismatch(build_tree.begin(), build_tree.end(), program.begin(), program.end());
  if (tree_end == build_tree.end()) folders.push_back(build_tree / "plugins");
  return folders;
}

}  // namespace

void* PluginEntry(const char* file, const char* symbol, std::string* error) {
  error->clear();
  for (const fs::path& folder : PluginFolders()) {
    const fs::path path = folder / file;
    std::error_code missing;
    if (!fs::is_regular_file(path, missing)) continue;
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      *error = dlerror();
      return nullptr;
    }
    if (void* entry = dlsym(library, symbol)) return entry;
    *error = path.string() + ": " + symbol + " is missing";
    return nullptr;
  }
  *error = std::string(file) + " is not installed";
  return nullptr;
}

}  // namespace tavoli
