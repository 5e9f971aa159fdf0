// The built-in conversion ladders, one per country tier, and the tier of each country code.
#include "services/ads/ConversionTiers.h"

namespace Tarnwick::Ostravane::Production {

namespace {

// Thresholds in cents: each tier rises by its base step for 11 steps, by 0.6 of it for 30, by
// the step for 11 and by twice the step for the last 10.
constexpr std::array<std::array<float, CONVERSION_LADDER_SIZE>, 8> LADDERS{{
    // tier 1
    {{
        0.0f, 1.85f, 3.7f, 5.55f, 7.4f, 9.25f, 11.1f, 12.95f, 14.8f,
        16.65f, 18.5f, 20.35f, 21.46f, 22.57f, 23.68f, 24.79f, 25.9f, 27.01f,
        28.12f, 29.23f, 30.34f, 31.45f, 32.56f, 33.67f, 34.78f, 35.89f, 37.0f,
        38.11f, 39.22f, 40.33f, 41.44f, 42.55f, 43.66f, 44.77f, 45.88f, 46.99f,
        48.1f, 49.21f, 50.32f, 51.43f, 52.54f, 53.65f, 55.5f, 57.35f, 59.2f,
        61.05f, 62.9f, 64.75f, 66.6f, 68.45f, 70.3f, 72.15f, 74.0f, 77.7f,
        81.4f, 85.1f, 88.8f, 92.5f, 96.2f, 99.9f, 103.6f, 107.3f, 111.0f,
    }},
    // tier 2
    {{
        0.0f, 2.2f, 4.4f, 6.6f, 8.8f, 11.0f, 13.2f, 15.4f, 17.6f,
        19.8f, 22.0f, 24.2f, 25.52f, 26.84f, 28.16f, 29.48f, 30.8f, 32.12f,
        33.44f, 34.76f, 36.08f, 37.4f, 38.72f, 40.04f, 41.36f, 42.68f, 44.0f,
        45.32f, 46.64f, 47.96f, 49.28f, 50.6f, 51.92f, 53.24f, 54.56f, 55.88f,
        57.2f, 58.52f, 59.84f, 61.16f, 62.48f, 63.8f, 66.0f, 68.2f, 70.4f,
        72.6f, 74.8f, 77.0f, 79.2f, 81.4f, 83.6f, 85.8f, 88.0f, 92.4f,
        96.8f, 101.2f, 105.6f, 110.0f, 114.4f, 118.8f, 123.2f, 127.6f, 132.0f,
    }},
    // tier 3
    {{
        0.0f, 1.4f, 2.8f, 4.2f, 5.6f, 7.0f, 8.4f, 9.8f, 11.2f,
        12.6f, 14.0f, 15.4f, 16.24f, 17.08f, 17.92f, 18.76f, 19.6f, 20.44f,
        21.28f, 22.12f, 22.96f, 23.8f, 24.64f, 25.48f, 26.32f, 27.16f, 28.0f,
        28.84f, 29.68f, 30.52f, 31.36f, 32.2f, 33.04f, 33.88f, 34.72f, 35.56f,
        36.4f, 37.24f, 38.08f, 38.92f, 39.76f, 40.6f, 42.0f, 43.4f, 44.8f,
        46.2f, 47.6f, 49.0f, 50.4f, 51.8f, 53.2f, 54.6f, 56.0f, 58.8f,
        61.6f, 64.4f, 67.2f, 70.0f, 72.8f, 75.6f, 78.4f, 81.2f, 84.0f,
    }},
    // tier 4
    {{
        0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f,
        9.0f, 10.0f, 11.0f, 11.6f, 12.2f, 12.8f, 13.4f, 14.0f, 14.6f,
        15.2f, 15.8f, 16.4f, 17.0f, 17.6f, 18.2f, 18.8f, 19.4f, 20.0f,
        20.6f, 21.2f, 21.8f, 22.4f, 23.0f, 23.6f, 24.2f, 24.8f, 25.4f,
        26.0f, 26.6f, 27.2f, 27.8f, 28.4f, 29.0f, 30.0f, 31.0f, 32.0f,
        33.0f, 34.0f, 35.0f, 36.0f, 37.0f, 38.0f, 39.0f, 40.0f, 42.0f,
        44.0f, 46.0f, 48.0f, 50.0f, 52.0f, 54.0f, 56.0f, 58.0f, 60.0f,
    }},
    // tier 5
    {{
        0.0f, 0.6f, 1.2f, 1.8f, 2.4f, 3.0f, 3.6f, 4.2f, 4.8f,
        5.4f, 6.0f, 6.6f, 6.96f, 7.32f, 7.68f, 8.04f, 8.4f, 8.76f,
        9.12f, 9.48f, 9.84f, 10.2f, 10.56f, 10.92f, 11.28f, 11.64f, 12.0f,
        12.36f, 12.72f, 13.08f, 13.44f, 13.8f, 14.16f, 14.52f, 14.88f, 15.24f,
        15.6f, 15.96f, 16.32f, 16.68f, 17.04f, 17.4f, 18.0f, 18.6f, 19.2f,
        19.8f, 20.4f, 21.0f, 21.6f, 22.2f, 22.8f, 23.4f, 24.0f, 25.2f,
        26.4f, 27.6f, 28.8f, 30.0f, 31.2f, 32.4f, 33.6f, 34.8f, 36.0f,
    }},
    // tier 6
    {{
        0.0f, 0.4f, 0.8f, 1.2f, 1.6f, 2.0f, 2.4f, 2.8f, 3.2f,
        3.6f, 4.0f, 4.4f, 4.64f, 4.88f, 5.12f, 5.36f, 5.6f, 5.84f,
        6.08f, 6.32f, 6.56f, 6.8f, 7.04f, 7.28f, 7.52f, 7.76f, 8.0f,
        8.24f, 8.48f, 8.72f, 8.96f, 9.2f, 9.44f, 9.68f, 9.92f, 10.16f,
        10.4f, 10.64f, 10.88f, 11.12f, 11.36f, 11.6f, 12.0f, 12.4f, 12.8f,
        13.2f, 13.6f, 14.0f, 14.4f, 14.8f, 15.2f, 15.6f, 16.0f, 16.8f,
        17.6f, 18.4f, 19.2f, 20.0f, 20.8f, 21.6f, 22.4f, 23.2f, 24.0f,
    }},
    // tier 7
    {{
        0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f,
        2.25f, 2.5f, 2.75f, 2.9f, 3.05f, 3.2f, 3.35f, 3.5f, 3.65f,
        3.8f, 3.95f, 4.1f, 4.25f, 4.4f, 4.55f, 4.7f, 4.85f, 5.0f,
        5.15f, 5.3f, 5.45f, 5.6f, 5.75f, 5.9f, 6.05f, 6.2f, 6.35f,
        6.5f, 6.65f, 6.8f, 6.95f, 7.1f, 7.25f, 7.5f, 7.75f, 8.0f,
        8.25f, 8.5f, 8.75f, 9.0f, 9.25f, 9.5f, 9.75f, 10.0f, 10.5f,
        11.0f, 11.5f, 12.0f, 12.5f, 13.0f, 13.5f, 14.0f, 14.5f, 15.0f,
    }},
    // tier 8
    {{
        0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f,
        0.9f, 1.0f, 1.1f, 1.16f, 1.22f, 1.28f, 1.34f, 1.4f, 1.46f,
        1.52f, 1.58f, 1.64f, 1.7f, 1.76f, 1.82f, 1.88f, 1.94f, 2.0f,
        2.06f, 2.12f, 2.18f, 2.24f, 2.3f, 2.36f, 2.42f, 2.48f, 2.54f,
        2.6f, 2.66f, 2.72f, 2.78f, 2.84f, 2.9f, 3.0f, 3.1f, 3.2f,
        3.3f, 3.4f, 3.5f, 3.6f, 3.7f, 3.8f, 3.9f, 4.0f, 4.2f,
        4.4f, 4.6f, 4.8f, 5.0f, 5.2f, 5.4f, 5.6f, 5.8f, 6.0f,
    }},
}};

}  // namespace

// Tiers count from 1. The ladder starts at 0 and its top is 60 base steps (11 + 30 × 0.6 + 11 + 10
// × 2): 60 for tier 4 with a step of 1, and 111 for tier 1 with 1.85. The tier number is not a
// ranking throughout, since tier 2 climbs to 132, above tier 1; from there on the tops fall down
// to 6 for tier 8. Within a ladder the thresholds strictly rise, and edits should keep that order,
// as a search by value depends on it.
const std::array<float, CONVERSION_LADDER_SIZE>* EmbeddedTierLadder(int tier) {
  // The range is tested before the index is formed: tier 0 would otherwise become -1 and, as an
  // unsigned size, a huge index. Tier 1 reads entry 0, tier 8 reads entry 7, and anything else
  // gives null, which the caller has to check. The pointer leads to constant data that lasts as
  // long as the program, so it may be kept and must not be freed. A ninth ladder needs both the
  // array's size and the 8 in this test changed.
  return tier >= 1 && tier <= 8 ? &LADDERS[static_cast<std::size_t>(tier - 1)] : nullptr;
}

// Pairs the spelling of a two-letter country code with the enumerator of the same name, since C++
// cannot look up an enumerator by its text. The table holds no tier numbers of its own; a
// country's value comes from the enumerator, so moving a country to another tier is not done here.
// The codes are in upper case, so "us" does not equal "US", and the United Kingdom is listed as
// "GB", with no entry for "UK". A code that is not listed has no pair, and the caller has to
// choose what applies then.
const std::vector<std::pair<std::string_view, CountryToTiers>>& CountryTierNames() {
  // Built at the first call and shared by later ones; the language makes that first construction
  // happen once even if threads call together. The entries are not in alphabetical order, so a
  // lookup has to walk the list and a binary search would miss codes. The string_views point at
  // literals, which outlive the table; an entry made from a temporary string would be left
  // dangling. A new country needs its enumerator in CountryToTiers as well as a line here.
  static const std::vector<std::pair<std::string_view, CountryToTiers>> names{
      {"US", CountryToTiers::US}, {"HK", CountryToTiers::HK}, {"JP", CountryToTiers::JP},
      {"TW", CountryToTiers::TW}, {"KR", CountryToTiers::KR}, {"CN", CountryToTiers::CN},
      {"AU", CountryToTiers::AU}, {"CA", CountryToTiers::CA}, {"GB", CountryToTiers::GB},
      {"SG", CountryToTiers::SG}, {"MO", CountryToTiers::MO}, {"DE", CountryToTiers::DE},
      {"CH", CountryToTiers::CH}, {"NO", CountryToTiers::NO}, {"NZ", CountryToTiers::NZ},
      {"AT", CountryToTiers::AT}, {"DK", CountryToTiers::DK}, {"FR", CountryToTiers::FR},
      {"SE", CountryToTiers::SE}, {"MY", CountryToTiers::MY}, {"TH", CountryToTiers::TH},
      {"PR", CountryToTiers::PR}, {"IE", CountryToTiers::IE}, {"TR", CountryToTiers::TR},
      {"EE", CountryToTiers::EE}, {"LU", CountryToTiers::LU}, {"HN", CountryToTiers::HN},
      {"NL", CountryToTiers::NL}, {"ZA", CountryToTiers::ZA}, {"AE", CountryToTiers::AE},
      {"BE", CountryToTiers::BE}, {"IL", CountryToTiers::IL}, {"QA", CountryToTiers::QA},
      {"FI", CountryToTiers::FI}, {"PY", CountryToTiers::PY}, {"SA", CountryToTiers::SA},
      {"RU", CountryToTiers::RU}, {"BR", CountryToTiers::BR}, {"IT", CountryToTiers::IT},
      {"KW", CountryToTiers::KW}, {"IS", CountryToTiers::IS}, {"PH", CountryToTiers::PH},
      {"PL", CountryToTiers::PL}, {"ID", CountryToTiers::ID}, {"CL", CountryToTiers::CL},
      {"LT", CountryToTiers::LT}, {"LV", CountryToTiers::LV}, {"NP", CountryToTiers::NP},
      {"VN", CountryToTiers::VN}, {"MX", CountryToTiers::MX}, {"ES", CountryToTiers::ES},
      {"CZ", CountryToTiers::CZ}, {"RO", CountryToTiers::RO}, {"PT", CountryToTiers::PT},
      {"GR", CountryToTiers::GR}, {"EC", CountryToTiers::EC}, {"BG", CountryToTiers::BG},
      {"SK", CountryToTiers::SK}, {"CR", CountryToTiers::CR}, {"BY", CountryToTiers::BY},
      {"OM", CountryToTiers::OM}, {"BH", CountryToTiers::BH}, {"AZ", CountryToTiers::AZ},
      {"UZ", CountryToTiers::UZ}, {"SI", CountryToTiers::SI}, {"MD", CountryToTiers::MD},
      {"UA", CountryToTiers::UA}, {"CO", CountryToTiers::CO}, {"DO", CountryToTiers::DO},
      {"HU", CountryToTiers::HU}, {"PK", CountryToTiers::PK}, {"JO", CountryToTiers::JO},
      {"MA", CountryToTiers::MA}, {"PA", CountryToTiers::PA}, {"PE", CountryToTiers::PE},
      {"HR", CountryToTiers::HR}, {"PS", CountryToTiers::PS}, {"JM", CountryToTiers::JM},
      {"IN", CountryToTiers::IN}, {"EG", CountryToTiers::EG}, {"AR", CountryToTiers::AR},
      {"KZ", CountryToTiers::KZ}, {"KH", CountryToTiers::KH}, {"AL", CountryToTiers::AL},
      {"GE", CountryToTiers::GE}, {"RS", CountryToTiers::RS}, {"LB", CountryToTiers::LB},
      {"UY", CountryToTiers::UY}, {"AM", CountryToTiers::AM}, {"VE", CountryToTiers::VE},
      {"GT", CountryToTiers::GT}, {"SV", CountryToTiers::SV}, {"MM", CountryToTiers::MM},
      {"BA", CountryToTiers::BA}, {"TT", CountryToTiers::TT}, {"KG", CountryToTiers::KG},
      {"BO", CountryToTiers::BO}, {"GG", CountryToTiers::GG}, {"AS", CountryToTiers::AS},
      {"ET", CountryToTiers::ET}, {"VI", CountryToTiers::VI}, {"GU", CountryToTiers::GU},
      {"MQ", CountryToTiers::MQ}, {"MV", CountryToTiers::MV}, {"IM", CountryToTiers::IM},
      {"GL", CountryToTiers::GL}, {"JE", CountryToTiers::JE}, {"VG", CountryToTiers::VG},
      {"GF", CountryToTiers::GF}, {"LR", CountryToTiers::LR}, {"CI", CountryToTiers::CI},
      {"DM", CountryToTiers::DM}, {"AI", CountryToTiers::AI}, {"BJ", CountryToTiers::BJ},
      {"FJ", CountryToTiers::FJ}, {"MU", CountryToTiers::MU}, {"AW", CountryToTiers::AW},
      {"SX", CountryToTiers::SX}, {"CY", CountryToTiers::CY}, {"MT", CountryToTiers::MT},
      {"TZ", CountryToTiers::TZ}, {"BM", CountryToTiers::BM}, {"KY", CountryToTiers::KY},
      {"BW", CountryToTiers::BW}, {"MP", CountryToTiers::MP}, {"IR", CountryToTiers::IR},
      {"GD", CountryToTiers::GD}, {"GN", CountryToTiers::GN}, {"BS", CountryToTiers::BS},
      {"NG", CountryToTiers::NG}, {"KE", CountryToTiers::KE}, {"GP", CountryToTiers::GP},
      {"NA", CountryToTiers::NA}, {"FO", CountryToTiers::FO}, {"SO", CountryToTiers::SO},
      {"GI", CountryToTiers::GI}, {"HT", CountryToTiers::HT}, {"ZM", CountryToTiers::ZM},
      {"AG", CountryToTiers::AG}, {"SC", CountryToTiers::SC}, {"LA", CountryToTiers::LA},
      {"ME", CountryToTiers::ME}, {"AF", CountryToTiers::AF}, {"GY", CountryToTiers::GY},
      {"BN", CountryToTiers::BN}, {"ZW", CountryToTiers::ZW}, {"MR", CountryToTiers::MR},
      {"NC", CountryToTiers::NC}, {"MZ", CountryToTiers::MZ}, {"MG", CountryToTiers::MG},
      {"GA", CountryToTiers::GA}, {"TC", CountryToTiers::TC}, {"SL", CountryToTiers::SL},
      {"NI", CountryToTiers::NI}, {"SR", CountryToTiers::SR}, {"AO", CountryToTiers::AO},
      {"BZ", CountryToTiers::BZ}, {"GH", CountryToTiers::GH}, {"BB", CountryToTiers::BB},
      {"LK", CountryToTiers::LK}, {"YE", CountryToTiers::YE}, {"ML", CountryToTiers::ML},
      {"LI", CountryToTiers::LI}, {"CD", CountryToTiers::CD}, {"MC", CountryToTiers::MC},
      {"GM", CountryToTiers::GM}, {"MW", CountryToTiers::MW}, {"IQ", CountryToTiers::IQ},
      {"MN", CountryToTiers::MN}, {"MK", CountryToTiers::MK}, {"BD", CountryToTiers::BD},
      {"DZ", CountryToTiers::DZ}, {"LY", CountryToTiers::LY}, {"TN", CountryToTiers::TN},
      {"SN", CountryToTiers::SN}, {"LC", CountryToTiers::LC}, {"PF", CountryToTiers::PF},
      {"CM", CountryToTiers::CM}, {"TG", CountryToTiers::TG}, {"VC", CountryToTiers::VC},
      {"RW", CountryToTiers::RW}, {"KN", CountryToTiers::KN}, {"PM", CountryToTiers::PM},
      {"CV", CountryToTiers::CV}, {"MF", CountryToTiers::MF}, {"PW", CountryToTiers::PW},
      {"AD", CountryToTiers::AD}, {"TJ", CountryToTiers::TJ}, {"UG", CountryToTiers::UG},
      {"YT", CountryToTiers::YT}, {"BT", CountryToTiers::BT}, {"BF", CountryToTiers::BF},
      {"CG", CountryToTiers::CG}, {"GQ", CountryToTiers::GQ}, {"ER", CountryToTiers::ER},
      {"NE", CountryToTiers::NE}, {"WS", CountryToTiers::WS}, {"LS", CountryToTiers::LS},
      {"BQ", CountryToTiers::BQ}, {"SM", CountryToTiers::SM}, {"CK", CountryToTiers::CK},
      {"DJ", CountryToTiers::DJ}, {"SD", CountryToTiers::SD}, {"CF", CountryToTiers::CF},
      {"FK", CountryToTiers::FK}, {"GW", CountryToTiers::GW}, {"MH", CountryToTiers::MH},
      {"PG", CountryToTiers::PG}, {"SZ", CountryToTiers::SZ},
  };
  // Returned by constant reference, so a lookup does not copy the list, and callers may keep
  // references to its entries because the vector is not changed after it has been built.
  return names;
}

}  // namespace Tarnwick::Ostravane::Production
