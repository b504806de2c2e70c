// The fuzz targets' entry functions as the normal build links them (see replay.cmake).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavoli::fuzzing {

struct FuzzEntry {
  const char* name;  // the target: its file's name without _fuzz.cpp
  int (*run)(const std::uint8_t* data, std::size_t size);
};

// Every target of fuzz/, in file-name order.
const std::vector<FuzzEntry>& FuzzEntries();

}  // namespace tavoli::fuzzing
