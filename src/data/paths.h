// Where the program's files live and how their names are made.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavoli {

// The file stem of a profile: its first 8 letters A-Z/a-z, digits, "_", blanks and "-"
// (blanks and "-" turned into "_", every other byte skipped), a leading digit replaced by
// "_", upper-cased. May be empty. MakeFileStem("my work-2") == "MY_WORK_".
std::string MakeFileStem(std::string_view profile_name);

// The path with its extension replaced by `extension` (cut to 3 characters), or added when
// the file name has none; a dot in a folder name is not an extension.
// ChangeExtension("/home/a.b/TAVOLI.csv", "DBF") == "/home/a.b/TAVOLI.DBF".
std::string ChangeExtension(std::string_view path, std::string_view extension);

// What decides the data directory, gathered by the caller so tests need no real home.
struct DataDirSources {
  std::optional<std::string> tavoli_data_dir;  // $TAVOLI_DATA_DIR
  std::optional<std::string> xdg_data_home;    // $XDG_DATA_HOME
  std::optional<std::string> home;             // $HOME
  std::string program_path;                    // full path of the running program file
};

// The sources of this process: its environment, and /proc/self/exe for the program file.
DataDirSources DataDirSourcesOfProcess();

// The data directory, ending in "/": $TAVOLI_DATA_DIR when set and not empty; else the
// program's own directory when we may write there (an unpacked, portable install); else
// $XDG_DATA_HOME/tavoli/ (an absolute $XDG_DATA_HOME only) or ~/.local/share/tavoli/, which
// is created here when missing. Falls back to the program's directory, or "./", when there
// is no home to use.
std::string LocateDataDir(const DataDirSources& sources);

}  // namespace tavoli
