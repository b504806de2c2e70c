// The simulated phone's default scenario with a full SIM phonebook, for the benchmarks that
// read a whole storage: every position 1 ... `entries` holds a number and a name.
#pragma once

#include <string>

#include "sim/scenario.h"

namespace tavoli {

inline phonesim::Scenario FullSimScenario(int entries) {
  phonesim::Scenario s = phonesim::DefaultScenario();
  for (phonesim::PhonebookStorage& storage : s.phone.phonebooks) {
    if (storage.code != "SM") continue;
    storage.total = entries;
    storage.entries.clear();
    for (int i = 1; i <= entries; ++i) {
      storage.entries.push_back(
          {i, "+4219051" + std::to_string(10000 + i), 145, "Meno {" + std::to_string(i)});
    }
  }
  return s;
}

}  // namespace tavoli
