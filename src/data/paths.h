// Where the program's files live and how their names are made.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavoli {

// The file stem of a profile: its first 8 letters A-Z/a-z, digits, "_", blanks and "-"
// (blanks and "-" turned into "_", every other byte skipped), a leading digit replaced by
// "_", upper-cased. May be empty. MakeFileStem("my work-2") == "MY_WORK_".
std::string MakeFileStem(std::string_view profile_name);

// The path with its extension replaced by `extension` (cut to 3 characters), or added when
// the file name has none; a dot in a folder name is not an extension.
// ChangeExtension("/home/a.b/TAVOLI.csv", "DBF") == "/home/a.b/TAVOLI.DBF".
std::string ChangeExtension(std::string_view path, std::string_view extension);

// What decides the folders, gathered by the caller so tests need no real home.
struct DataDirSources {
  std::optional<std::string> tavoli_data_dir;  // $TAVOLI_DATA_DIR
  std::optional<std::string> xdg_data_home;    // $XDG_DATA_HOME
  std::optional<std::string> home;             // $HOME
  std::string program_path;                    // full path of the running program file
  std::optional<std::string> xdg_config_home;  // $XDG_CONFIG_HOME
  std::optional<std::string> xdg_state_home;   // $XDG_STATE_HOME
};

// The sources of this process: its environment, and /proc/self/exe for the program file.
DataDirSources DataDirSourcesOfProcess();

// Where the files of a run live, each folder ending in "/".
struct Folders {
  std::string config;  // Tavoli.ini
  std::string data;    // the local lists, the contacts tables, the help copy
  std::string state;   // the BTS log
};

// All three in one folder: the layout of --data-dir and $TAVOLI_DATA_DIR.
Folders OneFolder(std::string dir);

// The folders of a run: $TAVOLI_DATA_DIR (set and not empty) as OneFolder; else
// $XDG_CONFIG_HOME/tavoli/, $XDG_DATA_HOME/tavoli/ and $XDG_STATE_HOME/tavoli/ (a relative
// value counts as unset) over ~/.config, ~/.local/share and ~/.local/state. They are created
// here, private to the user, when missing. Never the program's own folder: a package manager
// would leave our files there. Without any home, OneFolder("./").
Folders LocateFolders(const DataDirSources& sources);

// The data folder of LocateFolders.
std::string LocateDataDir(const DataDirSources& sources);

// One file that an earlier release left where this one no longer looks.
struct FileMove {
  std::string from;
  std::string to;
  bool moved = false;        // the file now stands at `to`
  bool source_kept = false;  // copied, but the old file could not be removed
  std::string error;         // why not, when !moved (the system's text)
};

// Moves the files of an earlier release into `folders`: those that 1.56 kept next to the
// program (when we may write there, as 1.56 then did) or in $XDG_DATA_HOME/tavoli/ (its settings
// and BTS log, now in their own folders). Only the settings file, the BTS log and the local lists
// that the settings name in the same folder (with their contacts tables) are taken; a file
// already at its new place is never replaced, and a source is removed only once its copy is
// complete. The settings' paths into the old folder are made to point at the new one.
// Nothing happens for a run with $TAVOLI_DATA_DIR, or when no such file exists.
std::vector<FileMove> MoveEarlierFiles(const DataDirSources& sources, const Folders& folders);

// The line that tells the user of a move, for the terminal (UTF-8; the paths as the file
// system holds them): "tavoli: presunuté FROM -> TO", or what went wrong.
std::string DescribeFileMove(const FileMove& move);

}  // namespace tavoli
