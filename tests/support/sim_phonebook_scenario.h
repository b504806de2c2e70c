// A simulated phone whose SIM phonebook holds known entries, for the phonebook tests.
#pragma once

#include <string>
#include <vector>

#include "sim/scenario.h"

namespace tavoli::testing {

// The default phone with storage SM of `total` positions holding, at each of `positions`,
// "Meno<i>" with number 09050000<i>.
inline phonesim::Scenario WithSim(const std::vector<int>& positions, int total = 250) {
  phonesim::Scenario s = phonesim::DefaultScenario();
  for (phonesim::PhonebookStorage& storage : s.phone.phonebooks) {
    if (storage.code != "SM") continue;
    storage.total = total;
    storage.entries.clear();
    for (int i : positions) {
      storage.entries.push_back(
          {i, "09050000" + std::to_string(i), 129, "Meno" + std::to_string(i)});
    }
  }
  return s;
}

}  // namespace tavoli::testing
