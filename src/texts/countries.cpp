#include "texts/countries.h"

#include <array>

#include "texts/cp1250.h"
#include "texts/slovak_order.h"

namespace tavoli {
namespace {

struct Country {
  int code;  // the mobile country code, the first three digits of a network code
  std::string_view name;
};

constexpr std::array kCountries = {
    Country{202, "Grécko"_cp},
    Country{204, "Holandsko"_cp},
    Country{206, "Belgicko"_cp},
    Country{208, "Francúzsko"_cp},
    Country{213, "Andora"_cp},
    Country{214, "Španielsko"_cp},
    Country{216, "Maďarsko"_cp},
    Country{218, "Bosna a Hercegovina"_cp},
    Country{219, "Chorvátsko"_cp},
    Country{220, "Juhoslávia"_cp},
    Country{222, "Taliansko"_cp},
    Country{226, "Rumunsko"_cp},
    Country{228, "Švajčiarsko"_cp},
    Country{230, "Česká republika"_cp},
    Country{231, "Slovensko"_cp},
    Country{232, "Rakúsko"_cp},
    Country{234, "Veľká Británia"_cp},
    Country{238, "Dánsko"_cp},
    Country{240, "Švédsko"_cp},
    Country{242, "Nórsko"_cp},
    Country{244, "Fínsko"_cp},
    Country{246, "Litva"_cp},
    Country{247, "Lotyšsko"_cp},
    Country{248, "Estónsko"_cp},
    Country{250, "Rusko"_cp},
    Country{255, "Ukrajina"_cp},
    Country{259, "Moldavsko"_cp},
    Country{260, "Poľsko"_cp},
    Country{262, "Nemecko"_cp},
    Country{266, "Gibraltár"_cp},
    Country{268, "Portugalsko"_cp},
    Country{270, "Luxembursko"_cp},
    Country{272, "Írsko"_cp},
    Country{274, "Island"_cp},
    Country{276, "Albánsko"_cp},
    Country{278, "Malta"_cp},
    Country{280, "Cyprus"_cp},
    Country{282, "Gruzínsko"_cp},
    Country{283, "Arménsko"_cp},
    Country{284, "Bulharsko"_cp},
    Country{286, "Turecko"_cp},
    Country{293, "Slovinsko"_cp},
    Country{294, "Macedónsko"_cp},
    Country{302, "Kanada"_cp},
    Country{310, "USA"_cp},
    Country{340, "fr. Západná India"_cp},
    Country{400, "Azerbajdžán"_cp},
    Country{401, "Kazachstan"_cp},
    Country{404, "India"_cp},
    Country{413, "Srí Lanka"_cp},
    Country{415, "Libanon"_cp},
    Country{416, "Jordánsko"_cp},
    Country{417, "Sýria"_cp},
    Country{419, "Kuvajt"_cp},
    Country{420, "Saudská Arábia"_cp},
    Country{422, "Omán"_cp},
    Country{424, "Spojené arabské emiráty"_cp},
    Country{425, "Izrael"_cp},
    Country{426, "Bahrajn"_cp},
    Country{427, "Katar"_cp},
    Country{434, "Uzbekistan"_cp},
    Country{437, "Kirgizsko"_cp},
    Country{452, "Vietnam"_cp},
    Country{454, "HongKong"_cp},
    Country{455, "Macao"_cp},
    Country{456, "Kambodža"_cp},
    Country{457, "Laos"_cp},
    Country{460, "Čína"_cp},
    Country{466, "Tchaj-wan"_cp},
    Country{470, "Bangladeš"_cp},
    Country{502, "Malajzia"_cp},
    Country{505, "Austrália"_cp},
    Country{510, "Indonézia"_cp},
    Country{515, "Filipíny"_cp},
    Country{520, "Thajsko"_cp},
    Country{525, "Singapur"_cp},
    Country{528, "Brunei"_cp},
    Country{530, "Nový Zéland"_cp},
    Country{542, "Fidži"_cp},
    Country{546, "Nová Kaledónia"_cp},
    Country{547, "Polynézia"_cp},
    Country{602, "Egypt"_cp},
    Country{604, "Maroko"_cp},
    Country{605, "Tunisko"_cp},
    Country{608, "Senegal"_cp},
    Country{611, "Guinea"_cp},
    Country{612, "Pobrežie slonoviny"_cp},
    Country{615, "Kongo"_cp},
    Country{617, "Maurícius"_cp},
    Country{618, "Libéria"_cp},
    Country{620, "Ghana"_cp},
    Country{633, "Seychelské ostrovy"_cp},
    Country{636, "Etiópia"_cp},
    Country{640, "Tanzánia"_cp},
    Country{641, "Uganda"_cp},
    Country{643, "Mozambik"_cp},
    Country{648, "Zimbabwe"_cp},
    Country{650, "Malawi"_cp},
    Country{651, "Lesotho"_cp},
    Country{655, "Juhoafrická republika"_cp},
    Country{730, "Chile"_cp},
    Country{901, "Iridium"_cp},
};

// Yugoslavia's two networks name the republic they serve; its other codes keep the plain name.
constexpr int kYugoslavia = 220;
constexpr int kSerbiaNetwork = 1;
constexpr int kMontenegroNetwork = 2;

// Every name a network code can get, each once: the countries, the two refinements of
// Yugoslavia, and the name of codes no table knows.
constexpr std::size_t kSerbiaName = kCountries.size();
constexpr std::size_t kMontenegroName = kSerbiaName + 1;
constexpr std::size_t kUnknownName = kMontenegroName + 1;

constexpr auto kNames = [] {
  std::array<std::string_view, kUnknownName + 1> names{};
  for (std::size_t i = 0; i < kCountries.size(); ++i) names[i] = kCountries[i].name;
  names[kSerbiaName] = "Juhoslávia - Srbsko"_cp;
  names[kMontenegroName] = "Juhoslávia - Čierna hora"_cp;
  names[kUnknownName] = "Neznámy štát"_cp;
  return names;
}();

// Sorting compares networks by the name index alone, so no two indices may share a name.
static_assert([] {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    for (std::size_t j = i + 1; j < kNames.size(); ++j) {
      if (kNames[i] == kNames[j]) return false;
    }
  }
  return true;
}());

constexpr int kCountryCodes = 1000;  // country codes have three digits

// Name index of each country code 0-999.
constexpr auto kNameOfCountry = [] {
  std::array<std::uint8_t, kCountryCodes> index{};
  index.fill(static_cast<std::uint8_t>(kUnknownName));
  for (std::size_t i = 0; i < kCountries.size(); ++i) {
    index[kCountries[i].code] = static_cast<std::uint8_t>(i);
  }
  return index;
}();
static_assert(kUnknownName < 256);

// Place of each name in Slovak order; names that the order counts as equal share a place.
// Worked out once here so that sorts compare two small numbers.
constexpr auto kSlovakRank = [] {
  std::array<std::uint8_t, kNames.size()> rank{};
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    int before = 0;
    for (const std::string_view other : kNames) before += CompareSlovak(other, kNames[i]) < 0;
    rank[i] = static_cast<std::uint8_t>(before);
  }
  return rank;
}();

std::size_t NameIndex(std::int32_t network_code) {
  if (network_code < 0) return kUnknownName;
  const std::int32_t country = network_code / 100;
  const std::int32_t network = network_code % 100;
  if (country >= kCountryCodes) return kUnknownName;
  if (country == kYugoslavia && network == kSerbiaNetwork) return kSerbiaName;
  if (country == kYugoslavia && network == kMontenegroNetwork) return kMontenegroName;
  return kNameOfCountry[country];
}

int Sign(std::int64_t difference) { return difference < 0 ? -1 : difference > 0 ? 1 : 0; }

}  // namespace

std::string_view CountryName(std::int32_t network_code) { return kNames[NameIndex(network_code)]; }

int CompareNetworksByCountry(std::int32_t a, std::int32_t b) {
  const std::size_t name_a = NameIndex(a);
  const std::size_t name_b = NameIndex(b);
  if (name_a == name_b) return Sign(std::int64_t{a} - b);
  return Sign(int{kSlovakRank[name_a]} - int{kSlovakRank[name_b]});
}

}  // namespace tavoli
