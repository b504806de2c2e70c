// fuzz_seeds DIR [TARGET…]: writes the seeds of every target (or of the named ones) into
// DIR/<target>/, replacing what an earlier run wrote there. Exits 1 when a writer failed or
// a seed could not be written.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "seed_corpus.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: fuzz_seeds DIR [TARGET...]\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::vector<std::string_view> targets(argv + 2, argv + argc);
  if (targets.empty()) targets = tavoli::fuzzing::SeededTargets();
  int status = 0;
  for (const std::string_view target : targets) {
    const tavoli::fuzzing::SeedSet set = tavoli::fuzzing::MakeSeeds(target);
    const std::filesystem::path folder = dir / target;
    std::error_code error;
    std::filesystem::remove_all(folder, error);
    // A target without seeds of ours gets no folder, so scripts/fuzz can say so.
    if (!set.seeds.empty()) std::filesystem::create_directories(folder, error);
    for (const tavoli::fuzzing::Seed& seed : set.seeds) {
      std::ofstream out(folder / seed.name, std::ios::binary | std::ios::trunc);
      out.write(seed.bytes.data(), static_cast<std::streamsize>(seed.bytes.size()));
      if (!out.flush()) {
        std::fprintf(stderr, "%.*s: cannot write %s\n", static_cast<int>(target.size()),
                     target.data(), seed.name.c_str());
        status = 1;
      }
    }
    for (const std::string& failure : set.failures) {
      std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(target.size()), target.data(),
                   failure.c_str());
      status = 1;
    }
  }
  return status;
}
