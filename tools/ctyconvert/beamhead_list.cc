/*
 * Turns the parsed entities and the country list into the entries of the heading table, then into
 * text. For each DXCC entity the prefixes of its country come first, at the entity's own
 * coordinates, followed by its rows of the call area table, at the coordinates of a city. Two sets
 * prevent clashes: one holds each prefix that is listed somewhere, the other the areas of the
 * entity in hand. Coordinates stay text from input to output, so they are never rounded.
 */
#include "tools/ctyconvert/beamhead_list.h"

#include <set>

namespace kesto::ctyconvert {
namespace {

// Call areas of large countries: a city of each area, by the entity's primary
// prefix. Approximate public coordinates, north and west positive.
struct CallArea {
  const char* primary;
  const char* prefix;
  const char* location;
  const char* latitude;
  const char* longitude;
};

// Rows come out in this order within their entity. The first column must equal the entity's
// primary prefix exactly: "UA" and "UA9" are separate entities here, so UA0 goes with "UA9".
constexpr CallArea kCallAreas[] = {
    {"K", "W1", "Boston, Massachusetts", "42.36", "71.06"},
    {"K", "W2", "New York, New York", "40.71", "74.01"},
    {"K", "W3", "Philadelphia, Pennsylvania", "39.95", "75.17"},
    {"K", "W4", "Atlanta, Georgia", "33.75", "84.39"},
    {"K", "W5", "Dallas, Texas", "32.78", "96.80"},
    {"K", "W6", "San Francisco, California", "37.77", "122.42"},
    {"K", "W7", "Salt Lake City, Utah", "40.76", "111.89"},
    {"K", "W8", "Columbus, Ohio", "39.96", "83.00"},
    {"K", "W9", "Chicago, Illinois", "41.88", "87.63"},
    {"K", "W0", "Kansas City, Missouri", "39.10", "94.58"},
    {"VE", "VE1", "Halifax, Nova Scotia", "44.65", "63.57"},
    {"VE", "VE2", "Montreal, Quebec", "45.50", "73.57"},
    {"VE", "VE3", "Toronto, Ontario", "43.65", "79.38"},
    {"VE", "VE4", "Winnipeg, Manitoba", "49.90", "97.14"},
    {"VE", "VE5", "Regina, Saskatchewan", "50.45", "104.61"},
    {"VE", "VE6", "Edmonton, Alberta", "53.55", "113.49"},
    {"VE", "VE7", "Vancouver, British Columbia", "49.28", "123.12"},
    {"VE", "VE8", "Yellowknife, NW Territories", "62.45", "114.37"},
    {"VE", "VE9", "Fredericton, New Brunswick", "45.96", "66.64"},
    {"VE", "VO1", "St. John's, Newfoundland", "47.56", "52.71"},
    {"VE", "VO2", "Goose Bay, Labrador", "53.30", "60.42"},
    {"VE", "VY0", "Iqaluit, Nunavut", "63.75", "68.52"},
    {"VE", "VY1", "Whitehorse, Yukon", "60.72", "135.06"},
    {"VE", "VY2", "Charlottetown, P.E.I.", "46.24", "63.13"},
    {"VK", "VK1", "Canberra, A.C.T.", "-35.28", "-149.13"},
    {"VK", "VK2", "Sydney, New South Wales", "-33.87", "-151.21"},
    {"VK", "VK3", "Melbourne, Victoria", "-37.81", "-144.96"},
    {"VK", "VK4", "Brisbane, Queensland", "-27.47", "-153.03"},
    {"VK", "VK5", "Adelaide, South Australia", "-34.93", "-138.60"},
    {"VK", "VK6", "Perth, Western Australia", "-31.95", "-115.86"},
    {"VK", "VK7", "Hobart, Tasmania", "-42.88", "-147.33"},
    {"VK", "VK8", "Darwin, Northern Territory", "-12.46", "-130.84"},
    {"JA", "JA1", "Tokyo, Kanto", "35.68", "-139.69"},
    {"JA", "JA2", "Nagoya, Tokai", "35.18", "-136.91"},
    {"JA", "JA3", "Osaka, Kansai", "34.69", "-135.50"},
    {"JA", "JA4", "Hiroshima, Chugoku", "34.39", "-132.46"},
    {"JA", "JA5", "Matsuyama, Shikoku", "33.84", "-132.77"},
    {"JA", "JA6", "Fukuoka, Kyushu", "33.59", "-130.40"},
    {"JA", "JA7", "Sendai, Tohoku", "38.27", "-140.87"},
    {"JA", "JA8", "Sapporo, Hokkaido", "43.06", "-141.35"},
    {"JA", "JA9", "Kanazawa, Hokuriku", "36.56", "-136.66"},
    {"JA", "JA0", "Nagano, Shinetsu", "36.65", "-138.18"},
    {"UA", "UA1", "St. Petersburg, Russia", "59.94", "-30.31"},
    {"UA", "UA3", "Moscow, Russia", "55.76", "-37.62"},
    {"UA", "UA4", "Samara, Russia", "53.20", "-50.15"},
    {"UA", "UA6", "Krasnodar, Russia", "45.04", "-38.98"},
    {"UA9", "UA9", "Novosibirsk, Russia", "55.03", "-82.92"},
    {"UA9", "UA0", "Khabarovsk, Russia", "48.48", "-135.08"},
    {"PY", "PY1", "Rio de Janeiro, Brazil", "-22.91", "43.17"},
    {"PY", "PY2", "Sao Paulo, Brazil", "-23.55", "46.63"},
    {"PY", "PY3", "Porto Alegre, Brazil", "-30.03", "51.23"},
    {"PY", "PY4", "Belo Horizonte, Brazil", "-19.92", "43.94"},
    {"PY", "PY5", "Curitiba, Brazil", "-25.43", "49.27"},
    {"PY", "PY6", "Salvador, Brazil", "-12.97", "38.50"},
    {"PY", "PY7", "Recife, Brazil", "-8.05", "34.88"},
    {"PY", "PY8", "Belem, Brazil", "-1.46", "48.50"},
    {"PY", "PY9", "Cuiaba, Brazil", "-15.60", "56.10"},
    {"BY", "BY1", "Beijing, China", "39.90", "-116.40"},
    {"BY", "BY2", "Harbin, China", "45.80", "-126.53"},
    {"BY", "BY3", "Tianjin, China", "39.13", "-117.20"},
    {"BY", "BY4", "Shanghai, China", "31.23", "-121.47"},
    {"BY", "BY5", "Hangzhou, China", "30.27", "-120.15"},
    {"BY", "BY6", "Wuhan, China", "30.59", "-114.31"},
    {"BY", "BY7", "Guangzhou, China", "23.13", "-113.26"},
    {"BY", "BY8", "Chengdu, China", "30.66", "-104.07"},
    {"BY", "BY9", "Lanzhou, China", "36.06", "-103.83"},
    {"BY", "BY0", "Urumqi, China", "43.83", "-87.62"},
    {"ZL", "ZL1", "Auckland, New Zealand", "-36.85", "-174.76"},
    {"ZL", "ZL2", "Wellington, New Zealand", "-41.29", "-174.78"},
    {"ZL", "ZL3", "Christchurch, New Zealand", "-43.53", "-172.64"},
    {"ZL", "ZL4", "Dunedin, New Zealand", "-45.87", "-170.50"},
    {"ZS", "ZS1", "Cape Town, South Africa", "-33.92", "-18.42"},
    {"ZS", "ZS2", "Port Elizabeth, South Africa", "-33.96", "-25.60"},
    {"ZS", "ZS3", "Kimberley, South Africa", "-28.73", "-24.76"},
    {"ZS", "ZS4", "Bloemfontein, South Africa", "-29.12", "-26.21"},
    {"ZS", "ZS5", "Durban, South Africa", "-29.86", "-31.02"},
    {"ZS", "ZS6", "Johannesburg, South Africa", "-26.20", "-28.05"},
};

constexpr const char* kCallAreaDigits = "0123456789";

}  // namespace

// The countries must have been built from this same `entities` vector, because they are matched to
// entities by address. A copy of the vector would match nothing and leave just the call area rows.
std::vector<HeadingEntry> BuildHeadingList(const std::vector<CtyEntity>& entities,
                                           const std::vector<Country>& countries) {
  std::set<std::string> taken;  // prefixes with entries of their own
  for (const Country& country : countries)
    taken.insert(country.prefixes.begin(), country.prefixes.end());
  // Areas are reserved whatever entity they belong to, so a one-letter "W" would not expand to
  // "W1".
  for (const CallArea& area : kCallAreas) taken.insert(area.prefix);

  std::vector<HeadingEntry> entries;
  for (const CtyEntity& entity : entities) {
    if (!entity.dxcc) continue;
    const Country* country = nullptr;
    for (const Country& c : countries) {
      // An entity without a country keeps the null. That is the case for primary "K", which
      // BuildCountryList leaves out, so it is listed by its area rows alone.
      if (c.entity == &entity) country = &c;
    }
    // These prefixes get their entry from the table below. Without this set, a country that lists
    // "VK2" itself would have it twice, once at the entity's coordinates and once at Sydney's.
    std::set<std::string> own_areas;
    for (const CallArea& area : kCallAreas) {
      if (entity.primary == area.primary) own_areas.insert(area.prefix);
    }
    if (country != nullptr) {
      auto add = [&](const std::string& prefix) {
        entries.push_back(
            {prefix, country->name, entity.latitude, entity.longitude, entity.continent});
      };
      // Guards against repeats within one country only: a prefix shared by two countries gets an
      // entry from each of them.
      std::set<std::string> done;
      for (const std::string& prefix : country->prefixes) {
        if (own_areas.count(prefix) || !done.insert(prefix).second) continue;
        if (prefix.size() > 1) {
          add(prefix);
          continue;
        }
        // "F" is not listed itself but becomes "F0" to "F9". If some country, this one included,
        // already lists "F5", that one is left out here and the other nine are added.
        for (const char* d = kCallAreaDigits; *d != '\0'; ++d) {
          const std::string area = prefix + *d;
          if (!taken.count(area)) add(area);
        }
      }
    }
    // This runs even when the entity has no country. The location is the city, while the continent
    // still comes from the entity.
    for (const CallArea& area : kCallAreas) {
      if (entity.primary != area.primary) continue;
      entries.push_back(
          {area.prefix, area.location, area.latitude, area.longitude, entity.continent});
    }
  }
  return entries;
}

std::string BeamheadDatText(const std::vector<HeadingEntry>& entries) {
  std::string text;
  for (const HeadingEntry& entry : entries) {
    // A bare comma would split the location into two items. The first table row becomes
    // W1,"Boston, Massachusetts",42.36,71.06 and then the continent, while a name without a comma
    // goes out unquoted.
    const bool quote = entry.location.find(',') != std::string::npos;
    text += entry.prefix + ',';
    text += quote ? '"' + entry.location + '"' : entry.location;
    text += ',' + entry.latitude + ',' + entry.longitude + ',' + entry.continent + '\n';
  }
  return text;
}

}  // namespace kesto::ctyconvert
