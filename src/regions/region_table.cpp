// The 242 Euro-Region names and the colours of their country blocks.
#include <array>
#include <string_view>

#include "regions/regions.h"

namespace tarven {

namespace {

// Indexed by RegionNumber; entry 0 is empty. Code page 850 text: the byte
// 0x87 is the c cedilla.
constexpr std::array<std::string_view, kRegionCount + 1> kRegionNames = {
    "",
    // Italy, 1-21
    "Piemonte",
    "Valle d'Aosta",
    "Liguria",
    "Lombardia",
    "Veneto",
    "Trentino-Alto Adige",
    "Friuli-Venezia Giulia",
    "Emilia-Romagna",
    "Toscana",
    "Marche",
    "Abruzzo",
    "Puglia",
    "Basilicata",
    "Molise",
    "Campania",
    "Calabria",
    "Sicilia",
    "Sardegna",
    "Lazio",
    "Umbria",
    "African Italy",
    // France, 22-47
    "Bretagne",
    "Ile-de-France",
    "Champagne-Ardenne",
    "Picardie",
    "Haute-Normandie",
    "Basse-Normandie",
    "Centre-Val-de-Loire",
    "Nord-Pas-de-Calais",
    "Lorraine",
    "Alsace",
    "Franche-Comtee",
    "Pays-de-la-Loire",
    "Limousin",
    "Auvergne",
    "Poitou-Charentes",
    "Aquitaine",
    "Midi-Pyrenees",
    "Bourgogne",
    "Rhone-Alpes",
    "Languedoc-Roussillon",
    "Provence-Alpes-Cote-d'Azur",
    "Corse",
    "French North America",
    "French South America",
    "French Africa",
    "French Oceania",
    // Belgium, 48-50
    "Vlaams Belgie",
    "Region Wallonne",
    "Bruxelles",
    // The Netherlands, 51-55
    "Fries-Northern Netherlands",
    "Holland-Central Netherlands",
    "Zeeland-Southern Netherlands",
    "Dutch North America",
    "Dutch South America",
    // Luxembourg, 56
    "Luxemburg",
    // Germany, 57-81
    "Baden",
    "Franken",
    "Sued Bayern",
    "Berlin",
    "Hamburg",
    "Hessen",
    "Koeln-Aachen",
    "Niedersachsen",
    "Nordsee",
    "Rheinland-Pfalz",
    "Ruhrgebiet",
    "Schleswig Holstein",
    "Nord Westfalen",
    "Sued Westfalen",
    "Wuerttemberg",
    "Saarland",
    "Nordrhein",
    "Sachsen",
    "Schwaben",
    "Ost-Bayern",
    "Mecklenburg-Vorpommern",
    "Sachsen-Anhalt",
    "Thueringen",
    "Brandenburg",
    "VFDB Stations and Special DOKs",
    // Denmark, 82-86
    "Sjaelland-Lolland-Falster-Fyn",
    "Bornholm",
    "Jylland",
    "Faer Oer",
    "Groenland",
    // Spain, 87-104
    "Galicia",
    "Asturias",
    "Cantabria",
    "Castilla-Leon",
    "La Rioja",
    "Euskadi/Pays Vasco",
    "Navarra",
    "Aragon",
    "Catalunya",
    "Castilla-La Mancha",
    "Madrid",
    "Extremadura",
    "Comunidad Valenciana",
    "Murcia",
    "Baleares",
    "Andalucia",
    "Canarias",
    "Spanish Africa",
    // Portugal, 105-111
    "Douro",
    "Beira",
    "Estremadura-Ribatejo",
    "Alentejo",
    "Algarve",
    "Madeira",
    "A\x87" "ores",
    // Sweden, 112-120
    "Gotland",
    "Lappland-Norrland",
    "Central Sweden",
    "Dalarna-Svealand",
    "Eastern Sweden",
    "West Goetaland",
    "Goetaland-Smaaland",
    "Skaane",
    "Stockholm",
    // Finland, 121-131
    "Lappi",
    "Oulu",
    "Karjala-Kuopio",
    "Suomenselka-Haameenselka",
    "Salpausselka",
    "Savonselka",
    "Haame",
    "Uusimaa",
    "Satakunta-Varsinais Suomi",
    "Aland Islands",
    "Market Reef",
    // The United Kingdom, 132-155
    "Northumbria",
    "Yorkshire",
    "East Mercia",
    "East Anglia",
    "London & The Home Counties",
    "Wessex & Cornwall",
    "West Mercia",
    "Northwest Anglia",
    "Gogledd Cymru",
    "Canolbarth Cymru",
    "De Cymru",
    "Western & Northern Isles",
    "Highlands",
    "Central Scotland",
    "Southern Scotland",
    "Man",
    "Channel Islands",
    "Province of Northern Ireland",
    "British North America",
    "British South America",
    "British Africa",
    "British Oceania",
    "Gibraltar",
    "British Bases in Cyprus",
    // Ireland, 156-159
    "Ulster",
    "Connaught",
    "Leinster",
    "Munster",
    // Austria, 160-168
    "Wien",
    "Salzburg",
    "Niederoesterreich",
    "Burgenland",
    "Oberoesterreich",
    "Steiermark",
    "Tirol",
    "Kaerntern",
    "Vorarlberg",
    // Greece, 169-179
    "Sterea Ellas-Evvoia",
    "Makedhonia",
    "Mount Athos",
    "Peloponnisos",
    "Thessalia",
    "Dhodhekanissos",
    "Ipiros",
    "Thraki",
    "Ionian Islands",
    "Aegean Islands",
    "Kriti",
    // Antarctica, 180
    "Antarctica",
    // Estonia, 181-183
    "Eesti Baltic Islands",
    "North Eesti",
    "South Eesti",
    // Latvia, 184-186
    "Riga-Zemgale",
    "Kurzeme",
    "Livonija",
    // Lithuania, 187-190
    "Zemaitija",
    "Baltic Lietuva",
    "Eastern Lietuva",
    "Southern Lietuva",
    // Poland, 191-206
    "Zachodnio-Pomorskie",
    "Pomorskie",
    "Warminsko-Mazurskie",
    "Podlaskie",
    "Lubelskie",
    "Lubuskie",
    "Wielkopolskie",
    "Kujawsko-Pomorskie",
    "Mazowieckie",
    "Lodzkie",
    "Dolnoslaskie",
    "Opolskie",
    "Slaskie",
    "Swjetokrzyskie",
    "Malopolskie",
    "Podkarpackie",
    // The Czech Republic, 207-213
    "Strdocesky",
    "Jichocesky",
    "Zapadocesky",
    "Severocesky",
    "Vychodocesky",
    "Jichomoravsky",
    "Severomoravsky",
    // Slovakia, 214-216
    "Zapadoslovensko",
    "Strdoslovensko",
    "Vychodoslovensko",
    // Hungary, 217-223
    "Zala-Raba",
    "Bacony",
    "Budapest",
    "Duna West",
    "Duna East",
    "Duna North",
    "Tisza",
    // Slovenia, 224-226
    "Juli-Kras-Adria",
    "Sava",
    "Drava",
    // Malta, 227
    "Maltese Archipelago",
    // Cyprus, 228
    "Kypros",
    // Romania, 229-236
    "Banat",
    "Bucuresti",
    "Dobrogea-Sud Moldova",
    "Nord Transilvania",
    "Sud Transilvania",
    "Valahia Oltenia",
    "Bucovina-Moldova",
    "Valahia Muntenia",
    // Bulgaria, 237-242
    "Sofia-Pirin",
    "Rodopi",
    "Balkan-Cherno More",
    "Dunav-Iskar",
    "Iskar-Jantra",
    "Ludogorije-Dobrudzha",
};

// The country blocks in order, each by its last RegionNumber.
constexpr std::array<CountryBlock, 28> kBlocks = {{
    {"Italy", 1, 21, 2},
    {"France", 22, 47, 3},
    {"Belgium", 48, 50, 7},
    {"Netherlands", 51, 55, 9},
    {"Luxembourg", 56, 56, 10},
    {"Germany", 57, 81, 11},
    {"Denmark", 82, 86, 12},
    {"Spain", 87, 104, 13},
    {"Portugal", 105, 111, 14},
    {"Sweden", 112, 120, 15},
    {"Finland", 121, 131, 2},
    {"United Kingdom", 132, 155, 3},
    {"Ireland", 156, 159, 7},
    {"Austria", 160, 168, 9},
    {"Greece", 169, 179, 10},
    {"Antarctica", 180, 180, 11},
    {"Estonia", 181, 183, 12},
    {"Latvia", 184, 186, 13},
    {"Lithuania", 187, 190, 14},
    {"Poland", 191, 206, 15},
    {"Czech Republic", 207, 213, 2},
    {"Slovakia", 214, 216, 3},
    {"Hungary", 217, 223, 7},
    {"Slovenia", 224, 226, 9},
    {"Malta", 227, 227, 10},
    {"Cyprus", 228, 228, 11},
    {"Romania", 229, 236, 10},
    {"Bulgaria", 237, 242, 11},
}};

// The blocks follow each other without a gap from 1 to 242.
constexpr bool blocks_are_consecutive() {
    // Holds the number the coming block has to start with. Italy runs from 1 to 21 and leaves 22,
    // which is where France must begin; France ends at 47 and leaves 48 for Belgium.
    RegionNumber next = 1;
    for (const CountryBlock& block : kBlocks) {
        // The first test catches a gap as well as an overlap, the second a block whose ends are
        // reversed. A block of a single region passes, as Luxembourg does with 56 at both ends.
        if (block.first != next || block.last < block.first) return false;
        next = static_cast<RegionNumber>(block.last + 1);
    }
    // Catches blocks missing at the end, which the loop alone cannot notice. Bulgaria ends at 242,
    // so the walk finishes on 243, one past the highest region.
    return next == kRegionCount + 1;
}

// The array's size is fixed, so too few names would still compile and leave empty entries at the
// end. A forgotten line, or a missing comma that joins two names into one, moves the last name
// forward and fails here. Two names that changed places would not show, so keep the order in step
// with the number ranges written above each country.
static_assert(kRegionNames.back() == "Ludogorije-Dobrudzha");
// Checked while compiling, so block_of can rely on the order of the blocks without testing it at
// run time.
static_assert(blocks_are_consecutive());

}  // namespace

// The view points at a string literal and stays valid for the whole run. The bytes are code page
// 850, so output in another encoding has to convert them first. An empty view means that the
// number names no region.
std::string_view region_name(RegionNumber number) {
    // Zero passes and gets the empty entry 0, the same result as a number out of range. Negative
    // numbers have to be turned away before the cast below, which would make a huge index of them.
    if (number < 0 || number > kRegionCount) return {};
    return kRegionNames[static_cast<std::size_t>(number)];
}

// The result points into the constant table: callers don't own it and may keep it. It is null for
// 0 and for numbers outside the list, so test it before use.
const CountryBlock* block_of(RegionNumber number) {
    // Zero must be refused here, since the search below would take it for Italy (0 is not above
    // 21).
    if (number < 1 || number > kRegionCount) return nullptr;
    for (const CountryBlock& block : kBlocks) {
        // Comparing the upper end is enough because the blocks are in order and without gaps. For
        // 50, Italy (21) and France (47) are passed over and Belgium, ending at 50, is returned.
        if (number <= block.last) return &block;
    }
    // Not reached while the last block ends at kRegionCount, as the check at compile time demands.
    return nullptr;
}

// Gives -1 where there is no block, which no table entry uses: their colours run from 2 to 15.
// Colours repeat, for example 2 for Italy, Finland and the Czech Republic, so one doesn't identify
// a country.
int block_colour(RegionNumber number) {
    const CountryBlock* block = block_of(number);
    return block ? block->colour : -1;
}

// A view of the constant table itself, in region order, so its elements are the same objects that
// block_of points to.
std::span<const CountryBlock> country_blocks() { return kBlocks; }

}  // namespace tarven
