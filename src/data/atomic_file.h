// Replacing a file so that an interrupted save never costs the old one.
//
// The new contents go to a temporary file in the same folder, are flushed to the disk, and
// only then renamed over the old file; rename within one file system is atomic, so a crash
// or a full disk leaves either the old file or the new one, never a torn mix.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tavoli {

// Called with the temporary file's path after it was written and flushed, just before the
// rename. Returning false abandons the save, as a failed write would. Tests use it to stand
// for an interruption between writing and renaming.
using BeforeReplaceHook = std::function<bool(const std::string& temp_path)>;

// Returns true when `path` now holds exactly `bytes`. A symbolic link is followed, so the
// file it names is replaced and the link stays. An existing file's permission bits (and its
// owner, where we may set it) carry over to the new file; a new file gets 0666 less the
// umask. On any failure the old file is untouched and the temporary file is removed.
bool ReplaceFileContents(const std::string& path, std::string_view bytes,
                         const BeforeReplaceHook& before_replace = {});

}  // namespace tavoli
