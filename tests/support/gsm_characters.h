// The characters a message in the default alphabet can carry, for the round-trip tests.
#pragma once

#include <set>
#include <string>

#include "texts/cp1250.h"
#include "texts/gsm_alphabet.h"

namespace tavoli::testing {

// Every cp1250 character the default alphabet carries: what its main table shows (line ends
// aside, which show as blanks) and the characters of its extension table.
inline std::string GsmCarriedCharacters() {
  std::set<unsigned char> carried;
  for (int code = 0; code < 128; ++code) {
    if (code == 27 || code == 10 || code == 13) continue;
    carried.insert(GsmToAnsi(static_cast<unsigned char>(code)));
  }
  for (unsigned char c : "[\\]^{|}~€"_cp) carried.insert(c);
  return {carried.begin(), carried.end()};
}

}  // namespace tavoli::testing
