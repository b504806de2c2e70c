// Text and files as the phonebook, object, contacts and calendar commands of tavolictl move
// them: lines to standard output in the terminal's encoding, files read whole.
#pragma once

#include <string>
#include <string_view>

#include "cli/frame.h"
#include "data/local_list.h"

namespace tavoli::cli {

// Writes cp1250 `lines` (each ending in CR LF, as the program's files have them) to stdout:
// as UTF-8 with LF line ends, or with --cp1250 byte for byte, so that the output saved to a
// file is the program's own file format. Returns whether stdout took it all.
bool PrintLines(const GlobalOptions& options, std::string_view lines);

// Reads the regular file at `path` whole into `bytes` (ReadFileBytes: a folder, a device or a
// FIFO is refused, and so is a file longer than `max` bytes). On failure returns false with
// the reason, the path first, in `error` (cp1250; the path, named as the file system names
// it, in UTF-8, is converted like every other text).
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error,
                   std::size_t max = kLocalListFileMax);

// Returns message 33 with the path, in cp1250: "Súbor nie je možné vytvoriť: PATH". `path` is
// the file system's name (UTF-8), so that a Slovak folder name reads right when the message is
// printed.
std::string FileNotCreatedText(std::string_view path);

// The cp1250 text of a text file given by the user: taken as it is with --cp1250; else a
// file that reads as UTF-8 (what `phonebook read` prints) is converted, and any other file
// is taken as the cp1250 of the program's own files.
std::string TextFromUser(const GlobalOptions& options, std::string_view bytes);

// True when `bytes` is well-formed UTF-8.
bool IsUtf8(std::string_view bytes);

}  // namespace tavoli::cli
