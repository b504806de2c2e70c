// The seed inputs of the fuzz targets: files and texts made by the program's own writers and,
// for what the phone sends, a table of replies real phones give and a session with the
// simulated phone, so that every fuzzer starts from inputs the program really meets.
//
//   SeedSet set = MakeSeeds("dbf_table");      // the target's name: its file without _fuzz.cpp
//   for (const Seed& seed : set.seeds) Write(dir / seed.name, seed.bytes);
//   if (!set.failures.empty()) …               // a writer refused; say which
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavoli::fuzzing {

struct Seed {
  std::string name;  // a file name: letters, digits, "-" and "."
  std::string bytes;
};

struct SeedSet {
  std::vector<Seed> seeds;
  std::vector<std::string> failures;  // one line per writer that failed
};

// The targets MakeSeeds makes seeds for.
std::vector<std::string_view> SeededTargets();

// The seeds of `target`; an empty set for a target without seeds of ours. Writers that need a
// file work in a scratch folder of their own, removed before this returns.
SeedSet MakeSeeds(std::string_view target);

}  // namespace tavoli::fuzzing
