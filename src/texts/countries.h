// Country names of network codes, and the order in which the networks view lists them.
#pragma once

#include <cstdint>
#include <string_view>

namespace tavoli {

// Returns the cp1250 name of the country of a five-digit network code (country code × 100 +
// network number). The country code alone picks the name, except that Yugoslavia's networks
// 22001 and 22002 name the republic; codes no table knows give "Neznámy štát".
// CountryName(23101) is "Slovensko", CountryName(22001) "Juhoslávia - Srbsko",
// CountryName(310260) "Neznámy štát" (six digits read as country code 3102).
std::string_view CountryName(std::int32_t network_code);

// Returns -1, 0 or 1 as network `a` sorts before, with or after `b`: by country name in
// Slovak order (slovak_order.h), and networks of one country by their code.
// CompareNetworksByCountry(23002, 23101) is -1 (Česká republika before Slovensko);
// CompareNetworksByCountry(23102, 23101) is 1.
int CompareNetworksByCountry(std::int32_t a, std::int32_t b);

}  // namespace tavoli
