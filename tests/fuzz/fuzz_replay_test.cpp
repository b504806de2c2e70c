// Every fuzz target, run by its entry function in this build, over the seeds our writers make
// for it and over the inputs in fuzz/regressions/<target>/: what a fuzzer once found stays
// found, and the invariants the targets check hold on the valid inputs too.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_entries.h"
#include "seed_corpus.h"

namespace tavoli::fuzzing {

// Names the target in the test's name and messages instead of dumping the entry's bytes.
void PrintTo(const FuzzEntry& entry, std::ostream* out) { *out << entry.name; }

namespace {

// Runs the entry on an exact-size copy, as libFuzzer does, so a read past the input is a
// heap overflow the sanitizer reports. A target that finds a broken invariant aborts; the
// line before the report names the input.
void Replay(const FuzzEntry& entry, const std::string& what, std::string_view bytes) {
  std::fprintf(stderr, "%s: replaying %s\n", entry.name, what.c_str());
  auto copy = std::make_unique<std::uint8_t[]>(bytes.size());
  if (!bytes.empty()) std::memcpy(copy.get(), bytes.data(), bytes.size());
  EXPECT_EQ(entry.run(copy.get(), bytes.size()), 0) << what;
}

std::vector<std::filesystem::path> RegressionInputs(std::string_view target) {
  const std::filesystem::path dir =
      std::filesystem::path(TAVOLI_SOURCE_DIR) / "fuzz" / "regressions" / target;
  std::vector<std::filesystem::path> files;
  std::error_code error;
  for (const auto& item : std::filesystem::directory_iterator(dir, error)) {
    if (item.is_regular_file()) files.push_back(item.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

class FuzzReplay : public ::testing::TestWithParam<FuzzEntry> {};

TEST_P(FuzzReplay, SeedsAndRegressionInputsPass) {
  const FuzzEntry& entry = GetParam();
  const SeedSet set = MakeSeeds(entry.name);
  EXPECT_THAT(set.failures, ::testing::IsEmpty());
  for (const Seed& seed : set.seeds) Replay(entry, "seed " + seed.name, seed.bytes);
  for (const std::filesystem::path& file : RegressionInputs(entry.name)) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Replay(entry, file.string(), bytes);
  }
  Replay(entry, "the empty input", {});
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(FuzzEntries()),
                         [](const auto& info) { return std::string(info.param.name); });

// A seed set or a regression folder under a name no target has would never be run.
TEST(FuzzSeeds, SeedsAndRegressionFoldersBelongToTargets) {
  auto is_target = [](std::string_view name) {
    return std::any_of(FuzzEntries().begin(), FuzzEntries().end(),
                       [&](const FuzzEntry& e) { return name == e.name; });
  };
  for (const std::string_view name : SeededTargets()) EXPECT_TRUE(is_target(name)) << name;
  std::error_code error;
  const std::filesystem::path dir =
      std::filesystem::path(TAVOLI_SOURCE_DIR) / "fuzz" / "regressions";
  for (const auto& item : std::filesystem::directory_iterator(dir, error)) {
    if (item.is_directory()) {
      EXPECT_TRUE(is_target(item.path().filename().string())) << item.path();
    }
  }
}

}  // namespace
}  // namespace tavoli::fuzzing
