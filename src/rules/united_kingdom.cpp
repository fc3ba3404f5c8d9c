// Great Britain: England, Scotland and Wales, each placed by its county list.
#include <string>

#include "rules/county_question.h"
#include "text/text.h"

namespace tarven {
namespace {

// Places British contacts by county number: each country pairs a printed list with a table from
// list numbers to regions, and its rule object hands out both. The name, postcode and position
// tables further down give no region themselves; they give list numbers as text, "41" or "12|11",
// to be read as answers to the same county question. The numbering of a list is therefore the key
// that ties a country's data together: renumbering one entry means changing its group, names,
// postcodes and units as well.
constexpr std::string_view kValidity1973 = "United Kingdom: contacts are valid from 1st January 1973";
// Used by Wales alone. A validity text goes into both the opening and the CountyQuestion, hence
// one constant for the two places. The same date stands again as numbers in the rule's valid_from,
// here {1986, 1, 1}, and nothing ties the two together, so they have to be changed as a pair.
constexpr std::string_view kValidity1986 = "United Kingdom: contacts are valid from 1st January 1986";

// Each opening: the validity line, an empty line, the county list, an empty line.
constexpr std::string_view kEnglandOpening[] = {
    kValidity1973,
    "",
    "1-Avon, 2-Bedfordshire, 3-Berkshire, 4-Birmingham, 5-Blackburn, 6-Blackpool,",
    "7-Bolton, 8-Bournemouth, 9-Bradford, 10-Brighton, 11-Bristol,",
    "12-Buckinghamshire, 13-Cambridgeshire, 14-Cheshire, 15-Cornwall, 16-Cleveland,",
    "17-Coventry, 18-Cumbria, 19-Derbyshire, 20-Devon, 21-Dorset, 22-Dudley,",
    "23-Durham, 24-Essex, 25-Gloucestershire, 26-Hartlepool, 27-Hampshire,",
    "28-Herefordshire, 29-Hertfordshire, 30-Huddersfield, 31-Humberside,",
    "32-Isles of Scilly, 33-Isle of Wight, 34-Kent, 35-Kingston/Hull,",
    "36-Lancashire, 37-Leeds, 38-Leicestershire, 39-Lincolnshire, 40-Liverpool,",
    "41-London, 42-Manchester, 43-Middlesbrough, 44-Newcastle/Tyne, 45-Norfolk,",
    "46-Northamptonshire, 47-Northumberland, 48-Nottinghamshire, 49-Oldham,",
    "50-Oxfordshire, 51-Plymouth, 52-Poole, 53-Portsmouth, 54-Reading,",
    "55-Rotherham, 56-Rutland, 57-Sheffield, 58-Shropshire, 59-Slough, 60-Somerset,",
    "61-Southampton, 62-St. Helens, 63-Staffordshire, 64-Stockport, 65-Stockton/T,",
    "66-Suffolk, 67-Sunderland, 68-Surrey, 69-Sussex, 70-Swindon, 71-Tyne,",
    "72-Walsall, 73-Warwickshire, 74-Wiltshire, 75-Wokingham, 76-Wolverhampton,",
    "77-Worcestershire, 78-Yorkshire",
    "",
};

// The region first, then the list numbers that lie in it. The groups hold each number from 1 to 78
// exactly once, so an answer in range has one region and the order of the rows does not matter: 41
// (London) is in the 136 row, 78 (Yorkshire) in the 133 row. A new list entry needs a place here
// too.
constexpr CountyGroup kEnglandTable[] = {
    {132, {16, 18, 23, 26, 43, 44, 47, 65, 67, 71}},  // Northumbria
    {133, {9, 30, 31, 35, 37, 55, 57, 78}},           // Yorkshire
    {134, {19, 38, 39, 46, 48, 56}},                  // East Mercia
    {135, {13, 45, 66}},                              // East Anglia
    // London & The Home Counties
    {136, {2, 3, 10, 12, 24, 27, 29, 33, 34, 41, 50, 53, 54, 59, 61, 68, 69, 75}},
    {137, {1, 8, 11, 15, 20, 21, 25, 32, 51, 52, 60, 70, 74}},  // Wessex & Cornwall
    {138, {4, 17, 22, 28, 58, 63, 72, 73, 76, 77}},             // West Mercia
    {139, {5, 6, 7, 14, 36, 40, 42, 49, 62, 64}},               // Northwest Anglia
};

// The texts before the dash are the numbers an operator types, so they must agree with
// kScotlandTable. Entry 6 is spelled "Dumbartonshire" here; the spelling "Dunbartonshire" is
// caught by its own row in kScotlandNames.
constexpr std::string_view kScotlandOpening[] = {
    kValidity1973,
    "",
    "1-Aberdeenshire, 2-Angus, 3-Argyll & Bute, 4-Ayrshire,",
    "5-Clackmannanshire, 6-Dumbartonshire, 7-Dumfries & Galloway,",
    "8-Edinburgh, 9-Falkirk, 10-Fife, 11-Glasgow, 12-Inverclyde,",
    "13-Highland, 14-Lanarkshire, 15-Lothian, 16-Moray, 17-Orkney,",
    "18-Perth & Kinross, 19-Scottish Borders, 20-Shetland,",
    "21-Stirling, 22-Western Isles",
    "",
};

// Covers 1 to 22 with no number twice. The groups also settle which pairs of candidates are
// harmless: 11 and 12 share region 145, so "12|11" still means one region, while 6 and 3 lie in
// 145 and 144 and do not.
constexpr CountyGroup kScotlandTable[] = {
    {143, {17, 20, 22}},                               // Western & Northern Isles
    {144, {1, 2, 3, 13, 16, 18, 21}},                  // Highlands
    {145, {4, 5, 6, 8, 9, 10, 11, 12, 14, 15}},        // Central Scotland
    {146, {7, 19}},                                    // Southern Scotland
};

// The list mixes older, larger counties (8-Clwyd, 11-Dyfed, 14-Gwent) with smaller areas, so one
// place may fit two entries. Their numbers stay valid answers and need their place in kWalesTable.
constexpr std::string_view kWalesOpening[] = {
    kValidity1986,
    "",
    "1-Anglesey, 2-Blaenau Gwent, 3-Bridgend, 4-Caerphilly, 5-Cardiff,",
    "6-Cardiganshire, 7-Carmarthenshire, 8-Clwyd, 9-Conwy, 10-Denbighshire,",
    "11-Dyfed, 12-Flintshire, 13-Glamorgan, 14-Gwent, 15-Gwynedd,",
    "16-Merthyr Tydfil, 17-Monmouthshire, 18-Neath, 19-Newport,",
    "20-Pembrokeshire, 21-Powys, 22-Rhondda Cynon Taff, 23-Swansea,",
    "24-Torfaen, 25-Vale of Glamorgan, 26-Wrexham",
    "",
};

// Covers 1 to 26 with no number twice. Moving a number to another group changes more than typed
// answers: the candidates "18|21" of a postcode district, for one, span 142 and 141 only because
// of this grouping.
constexpr CountyGroup kWalesTable[] = {
    {140, {1, 8, 9, 10, 12, 15, 26}},                                  // Gogledd Cymru
    {141, {6, 7, 11, 20, 21}},                                         // Canolbarth Cymru
    {142, {2, 3, 4, 5, 13, 14, 16, 17, 18, 19, 22, 23, 24, 25}},       // De Cymru
};

// The list: the opening without its first two and its last line.
constexpr std::span<const std::string_view> list_of(std::span<const std::string_view> opening) {
    // Needs an opening of at least three lines, since the unsigned size less 3 would wrap below
    // that. Scotland's has nine: the result starts at index 2 and takes 9 - 3 = 6 lines, leaving
    // out the validity line, the blank after it and the closing blank. The span points into the
    // opening's own array, so nothing is copied and the array must outlive it, as the static ones
    // here do.
    return opening.subspan(2, opening.size() - 3);
}

}  // namespace

// The limit 78 is written three times over: as the number, in the refusal text and as the last
// entry of the list. All three and kEnglandTable have to move together when an entry is added. The
// object stands outside the unnamed namespaces, so it belongs to tarven itself and its name must
// be unique there.
constexpr CountyQuestion kEnglandCounties{
    kValidity1973, list_of(kEnglandOpening), 78, "The number must be from 1 to 78", kEnglandTable};
// Same layout with 22 as the limit. It takes the 1973 validity line, the one that also heads
// kScotlandOpening.
constexpr CountyQuestion kScotlandCounties{
    kValidity1973, list_of(kScotlandOpening), 22, "The number must be from 1 to 22", kScotlandTable};
// Same layout with 26 as the limit, and the 1986 validity line in place of the 1973 one, matching
// the first line of kWalesOpening.
constexpr CountyQuestion kWalesCounties{
    kValidity1986, list_of(kWalesOpening), 26, "The number must be from 1 to 26", kWalesTable};

namespace {

// The call's parts are left unnamed because the county number alone decides. That is what allows
// kReadsNone in the rule: if this function ever looked at the call, `reads` would have to name the
// parts, or calls that differ in them would be taken as decided alike.
Verdict decide_england(const CallsignParts&, const Answer* a) { return decide_county(kEnglandCounties, a); }
// Differs from England only in the county data passed on. A null answer is passed through as it
// is, so the case before the question is answered is left to decide_county as well.
Verdict decide_scotland(const CallsignParts&, const Answer* a) { return decide_county(kScotlandCounties, a); }
// A function of its own, as Rule::decide is a plain function pointer with no room for saying which
// county list is meant.
Verdict decide_wales(const CallsignParts&, const Answer* a) { return decide_county(kWalesCounties, a); }

// --- Names and postcodes (England, Scotland, Wales) -------------------------

// Names that the county lists write otherwise: the usual abbreviations, the
// counties of today and of before 1974, each answering the list's entry
// that holds it; one that the list splits names each entry it lies in.
constexpr PlaceName kEnglandNames[] = {
    {"Beds", "2"}, {"Berks", "3"}, {"West Berkshire", "3"}, {"Bucks", "12"}, {"Milton Keynes", "12"},
    {"Cambs", "13"}, {"Peterborough", "13"}, {"Huntingdonshire", "13"}, {"Ches", "14"},
    {"Cheshire East", "14"}, {"Cheshire West and Chester", "14"}, {"Warrington", "14"}, {"Halton", "14"},
    {"Kernow", "15"}, {"Cumberland", "18"}, {"Westmorland", "18"}, {"Derbys", "19"}, {"County Durham", "23"},
    {"Glos", "25"}, {"Gloucs", "25"}, {"South Gloucestershire", "1|25"}, {"Hants", "27"}, {"Herefs", "28"},
    {"Hereford and Worcester", "28|77"}, {"Herts", "29"}, {"Medway", "34"}, {"Hull", "35"},
    {"Lancs", "36"}, {"Leics", "38"}, {"Lincs", "39"}, {"Merseyside", "40|62"}, {"Wirral", "40"},
    {"Greater London", "41"}, {"Middlesex", "41|29|68"}, {"Middx", "41|29|68"},
    {"Greater Manchester", "42|7|49|64"}, {"Northants", "46"}, {"Northumbria", "47"}, {"Notts", "48"},
    {"Oxon", "50"}, {"Salop", "58"}, {"Telford and Wrekin", "58"}, {"Staffs", "63"},
    {"Stoke-on-Trent", "63"}, {"Stockton-on-Tees", "65"}, {"East Sussex", "69|10"}, {"West Sussex", "69"},
    {"Brighton and Hove", "10"}, {"Tyne and Wear", "71|44|67"}, {"Tyne & Wear", "71|44|67"},
    {"Newcastle upon Tyne", "44"}, {"Newcastle", "44"}, {"Kingston upon Hull", "35"}, {"Warks", "73"},
    {"Wilts", "74"}, {"Worcs", "77"}, {"West Midlands", "4|17|22|72|76"}, {"Yorks", "78"},
    {"North Yorkshire", "78"}, {"South Yorkshire", "78|55|57"}, {"West Yorkshire", "78|9|30|37"},
    {"East Yorkshire", "78|35"}, {"East Riding of Yorkshire", "78|35"}, {"Bath", "1"},
    {"North Somerset", "1|60"}, {"Bath and North East Somerset", "1|60"}, {"Luton", "2"},
    {"Southend-on-Sea", "24"}, {"Thurrock", "24"}, {"Teesside", "16|43|65"},
};

// Names are compared without case, blanks, dots and dashes, but "&" is not among the things
// ignored, so "Argyll and Bute" needs a row beside the list's "Argyll & Bute". Dashes need none:
// "Inverness-shire" also covers "Invernessshire". The rows with two candidates, Banffshire and the
// two Renfrewshires, each stay within one region (1 and 16 in 144, 11 and 12 in 145). Keep the
// name to be shown for an answer ahead of its other names.
constexpr PlaceName kScotlandNames[] = {
    {"Aberdeen", "1"}, {"Aberdeen City", "1"}, {"Kincardineshire", "1"}, {"Banffshire", "1|16"},
    {"Dundee", "2"}, {"Dundee City", "2"}, {"Argyll", "3"}, {"Argyll and Bute", "3"}, {"Bute", "3"},
    {"East Ayrshire", "4"}, {"North Ayrshire", "4"}, {"South Ayrshire", "4"}, {"Clackmannan", "5"},
    {"Dunbartonshire", "6"}, {"East Dunbartonshire", "6"}, {"West Dunbartonshire", "6"},
    {"Dumfries and Galloway", "7"}, {"Dumfriesshire", "7"}, {"City of Edinburgh", "8"},
    {"Glasgow City", "11"}, {"Renfrewshire", "12|11"}, {"East Renfrewshire", "12|11"},
    {"Highlands", "13"}, {"Inverness-shire", "13"}, {"Ross-shire", "13"}, {"Ross and Cromarty", "13"},
    {"Sutherland", "13"}, {"Caithness", "13"}, {"North Lanarkshire", "14"}, {"South Lanarkshire", "14"},
    {"East Lothian", "15"}, {"West Lothian", "15"}, {"Midlothian", "15"}, {"Orkney Islands", "17"},
    {"Perthshire", "18"}, {"Kinross-shire", "18"}, {"Borders", "19"}, {"Shetland Islands", "20"},
    {"Stirlingshire", "21"}, {"Outer Hebrides", "22"}, {"Na h-Eileanan Siar", "22"},
};

// Each name here gives a single entry. The three later Glamorgans all answer 13, and "Rhondda
// Cynon Taf" is listed because the printed list spells it with a double f. "Ynys Môn" makes the
// encoding matter: this table is UTF-8, so the source has to be saved that way.
constexpr PlaceName kWalesNames[] = {
    {"Isle of Anglesey", "1"}, {"Ynys Môn", "1"}, {"Ceredigion", "6"}, {"Carmarthen", "7"},
    {"Neath Port Talbot", "18"}, {"Rhondda Cynon Taf", "22"}, {"Mid Glamorgan", "13"},
    {"South Glamorgan", "13"}, {"West Glamorgan", "13"}, {"Monmouth", "17"}, {"Merthyr", "16"},
    {"Caernarfonshire", "15"}, {"Merionethshire", "15"}, {"Montgomeryshire", "21"}, {"Radnorshire", "21"},
    {"Brecknockshire", "21"}, {"Wrecsam", "26"}, {"Caerdydd", "5"}, {"Abertawe", "23"}, {"Casnewydd", "19"},
};

// Postcode areas (the letters of the outward code) and the districts that
// lie apart from their area (the whole outward code), from Royal Mail's
// postcode areas and their post towns. An area or district in more than one
// list entry of one region gives them all (the region is the same); one
// in entries of two regions names them (refused with the candidates); one
// of another country of the kingdom is not in the table.
constexpr PostalPrefix kEnglandPostcodes[] = {
    {"AL", "29"}, {"B", "4|63|77|73"}, {"BA", "1|60|74"}, {"BB", "5|36"}, {"BD", "9|78"},
    {"BH", "8|21|52"}, {"BH24", "27"}, {"BH25", "27"}, {"BL", "7"}, {"BN", "69|10"}, {"BR", "41"},
    {"BS", "11|1"}, {"CA", "18"}, {"CB", "13"}, {"CB9", "66"}, {"CB10", "24"}, {"CB11", "24"},
    {"CH", "14|40"}, {"CM", "24|29"}, {"CO", "24"}, {"CO6", "24|66"}, {"CO7", "24|66"}, {"CO10", "66"},
    {"CO11", "24|66"}, {"CR", "41|68"}, {"CT", "34"}, {"CV", "17|73"}, {"CW", "14"}, {"DA", "34|41"},
    {"DE", "19"}, {"DE13", "63"}, {"DE14", "63"}, {"DE15", "63"}, {"DH", "23"}, {"DL", "23"},
    {"DL6", "78"}, {"DL7", "78"}, {"DL8", "78"}, {"DL9", "78"}, {"DL10", "78"}, {"DL11", "78"},
    {"DN", "78|31"}, {"DN10", "78|48"}, {"DN21", "39"}, {"DN22", "48"}, {"DT", "21"}, {"DY", "22|77|63"},
    {"E", "41"}, {"EC", "41"}, {"EN", "41|29"}, {"EX", "20"}, {"FY", "6|36"}, {"GL", "25"}, {"GU", "68|27|69"},
    {"HA", "41"}, {"HD", "30"}, {"HG", "78"}, {"HP", "12|29"}, {"HR", "28"}, {"HU", "35|78"}, {"HX", "78"},
    {"IG", "41|24"}, {"IP", "66|45"}, {"KT", "68|41"}, {"L", "40|62"}, {"LA", "36"}, {"LA6", "36|18"},
    {"LA7", "18"}, {"LA8", "18"}, {"LA9", "18"}, {"LA10", "18"}, {"LA11", "18"}, {"LA12", "18"},
    {"LA13", "18"}, {"LA14", "18"}, {"LA15", "18"}, {"LA16", "18"}, {"LA17", "18"}, {"LA18", "18"},
    {"LA19", "18"}, {"LA20", "18"}, {"LA21", "18"}, {"LA22", "18"}, {"LA23", "18"}, {"LE", "38|56"},
    {"LN", "39"}, {"LS", "37|78"}, {"LU", "2"}, {"M", "42"}, {"ME", "34"}, {"MK", "12|2"}, {"N", "41"},
    {"NE", "44|47|71|23"}, {"NG", "48|39"}, {"NN", "46"}, {"NR", "45"}, {"NW", "41"}, {"OL", "49"},
    {"OL14", "78"}, {"OX", "50"}, {"PE1", "13"}, {"PE2", "13"}, {"PE3", "13"}, {"PE4", "13"},
    {"PE7", "13"}, {"PE9", "39"}, {"PE10", "39"}, {"PE11", "39"}, {"PE12", "39"}, {"PE13", "13|45"},
    {"PE19", "13"}, {"PE20", "39"}, {"PE21", "39"}, {"PE22", "39"}, {"PE23", "39"}, {"PE24", "39"},
    {"PE25", "39"}, {"PE26", "13"}, {"PE27", "13"}, {"PE28", "13"}, {"PE29", "13"}, {"PE30", "45"},
    {"PE31", "45"}, {"PE32", "45"}, {"PE33", "45"}, {"PE34", "45"}, {"PE35", "45"}, {"PE36", "45"},
    {"PE37", "45"}, {"PE38", "45"}, {"PL", "51|15|20"}, {"PO", "53|33|69|27"}, {"PR", "36"},
    {"RG", "54|3|27|50|75"}, {"RH", "68|69"}, {"RM", "41|24"}, {"S1", "57"}, {"S2", "57"}, {"S3", "57"},
    {"S4", "57"}, {"S5", "57"}, {"S6", "57"}, {"S7", "57"}, {"S8", "57"}, {"S9", "57"}, {"S10", "57"},
    {"S11", "57"}, {"S12", "57"}, {"S13", "57"}, {"S14", "57"}, {"S17", "57"}, {"S35", "57"}, {"S36", "57"},
    {"S40", "19"}, {"S41", "19"}, {"S42", "19"}, {"S43", "19"}, {"S44", "19"}, {"S45", "19"}, {"S60", "55"},
    {"S61", "55"}, {"S62", "55"}, {"S63", "55"}, {"S65", "55"}, {"S66", "55"}, {"S70", "78"}, {"S71", "78"},
    {"S72", "78"}, {"S73", "78"}, {"S74", "78"}, {"S75", "78"}, {"S80", "48"}, {"S81", "48"}, {"SE", "41"},
    {"SG", "29|2"}, {"SK", "64|14"}, {"SK13", "19"}, {"SK17", "19"}, {"SK22", "19"}, {"SK23", "19"},
    {"SL", "59|12|3"}, {"SM", "41|68"}, {"SN", "70|74"}, {"SN7", "50"}, {"SO", "61|27"}, {"SP", "74|21"},
    {"SP6", "27"}, {"SP10", "27"}, {"SP11", "27"}, {"SR", "67|23"}, {"SS", "24"}, {"ST", "63"}, {"SW", "41"},
    {"SY1", "58"}, {"SY2", "58"}, {"SY3", "58"}, {"SY4", "58"}, {"SY5", "58"}, {"SY6", "58"}, {"SY7", "58"},
    {"SY8", "58"}, {"SY9", "58"}, {"SY11", "58"}, {"SY12", "58"}, {"SY13", "58"}, {"TA", "60"},
    {"TD12", "47"}, {"TD15", "47"}, {"TF", "58"}, {"TN", "34|69"}, {"TQ", "20"}, {"TR", "15|32"},
    {"TR21", "32"}, {"TR22", "32"}, {"TR23", "32"}, {"TR24", "32"}, {"TR25", "32"}, {"TS", "16|43|65|26"},
    {"TW", "41|68"}, {"UB", "41"}, {"W", "41"}, {"WA", "14|40|62"}, {"WC", "41"}, {"WD", "29"},
    {"WF", "78"}, {"WN", "42|36"}, {"WR", "77"}, {"WS", "72|63"}, {"WV", "76|63"}, {"YO", "78"},
};

// District rows exist where the area's answer would be wrong for them: KW gives 13 in region 144,
// but KW15 to KW17 give 17 in 143; DD gives 2, but DD6 gives 10. FK and PA have no row for the
// whole area, so a district of theirs that is not listed, such as FK3, gives no answer. G83 is the
// one row whose candidates, 6 and 3, lie in two regions.
constexpr PostalPrefix kScotlandPostcodes[] = {
    {"AB", "1|16"}, {"DD", "2"}, {"DD6", "10"}, {"DG", "7"}, {"EH", "8|15"}, {"EH43", "19"}, {"EH44", "19"},
    {"EH45", "19"}, {"EH46", "19"}, {"FK1", "9"}, {"FK2", "9"}, {"FK8", "21"}, {"G", "11|14|6"},
    {"G83", "6|3"}, {"G84", "3"}, {"HS", "22"}, {"IV", "13|16"}, {"KA", "4"}, {"KW", "13"}, {"KW15", "17"},
    {"KW16", "17"}, {"KW17", "17"}, {"KY", "10"}, {"KY13", "18"}, {"ML", "14"}, {"PA1", "12|11"},
    {"PA2", "12|11"}, {"PA3", "12|11"}, {"PA4", "12|11"}, {"PA5", "12|11"}, {"PA6", "12|11"},
    {"PA7", "12|11"}, {"PA8", "12|11"}, {"PA9", "12|11"}, {"PA10", "12|11"}, {"PA11", "12|11"},
    {"PA12", "12|11"}, {"PA13", "12|11"}, {"PA14", "12"}, {"PA15", "12"}, {"PA16", "12"}, {"PA17", "12|4"},
    {"PA18", "12|4"}, {"PA19", "12"}, {"PA20", "3"}, {"PA21", "3"}, {"PA22", "3"}, {"PA23", "3"},
    {"PA24", "3"}, {"PA25", "3"}, {"PA26", "3"}, {"PA27", "3"}, {"PA28", "3"}, {"PA29", "3"}, {"PA30", "3"},
    {"PA31", "3"}, {"PA32", "3"}, {"PA33", "3"}, {"PA34", "3"}, {"PA35", "3"}, {"PA36", "3"}, {"PA37", "3"},
    {"PA38", "3"}, {"PA41", "3"}, {"PA42", "3"}, {"PA43", "3"}, {"PA44", "3"}, {"PA45", "3"}, {"PA46", "3"},
    {"PA47", "3"}, {"PA48", "3"}, {"PA49", "3"}, {"PA60", "3"}, {"PA61", "3"}, {"PA62", "3"}, {"PA63", "3"},
    {"PA64", "3"}, {"PA65", "3"}, {"PA66", "3"}, {"PA67", "3"}, {"PA68", "3"}, {"PA69", "3"}, {"PA70", "3"},
    {"PA71", "3"}, {"PA72", "3"}, {"PA73", "3"}, {"PA74", "3"}, {"PA75", "3"}, {"PA76", "3"}, {"PA77", "3"},
    {"PA78", "3"}, {"PH", "18|13"}, {"TD", "19"}, {"ZE", "20"},
};

// CH, SA and SY appear by district only, so that a code such as SY1, which the English table
// holds, finds nothing here; a bare "SY" row would claim it for Wales. Most candidate lists stay
// in one region: all seven of CF are in 142 and all six of LL in 140. SA9 (18 in 142, 21 in 141)
// and SY20 (21 in 141, 15 in 140) cross a border between regions.
constexpr PostalPrefix kWalesPostcodes[] = {
    {"CF", "5|3|4|13|16|22|25"}, {"CH5", "12"}, {"CH6", "12"}, {"CH7", "12|10"}, {"CH8", "12"},
    {"LD", "21"}, {"LL", "15|1|9|10|26|12"}, {"NP", "19|2|14|17|24"}, {"SA1", "23"}, {"SA2", "23"},
    {"SA3", "23"}, {"SA4", "23"}, {"SA5", "23"}, {"SA6", "23"}, {"SA7", "23"}, {"SA8", "23|18"},
    {"SA9", "18|21"}, {"SA10", "18"}, {"SA11", "18"}, {"SA12", "18"}, {"SA13", "18"}, {"SA14", "7"},
    {"SA15", "7"}, {"SA16", "7"}, {"SA17", "7"}, {"SA18", "7"}, {"SA19", "7"}, {"SA20", "7"}, {"SA31", "7"},
    {"SA32", "7"}, {"SA33", "7"}, {"SA34", "7|20"}, {"SA35", "20"}, {"SA36", "20"}, {"SA37", "20"},
    {"SA38", "6|7"}, {"SA39", "7"}, {"SA40", "7|6"}, {"SA41", "20"}, {"SA42", "20"}, {"SA43", "6|20"},
    {"SA44", "6|7"}, {"SA45", "6"}, {"SA46", "6"}, {"SA47", "6"}, {"SA48", "6"}, {"SA61", "20"},
    {"SA62", "20"}, {"SA63", "20"}, {"SA64", "20"}, {"SA65", "20"}, {"SA66", "20"}, {"SA67", "20"},
    {"SA68", "20"}, {"SA69", "20"}, {"SA70", "20"}, {"SA71", "20"}, {"SA72", "20"}, {"SA73", "20"},
    {"SY15", "21"}, {"SY16", "21"}, {"SY17", "21"}, {"SY18", "21"}, {"SY19", "21"}, {"SY20", "21|15"},
    {"SY21", "21"}, {"SY22", "21"}, {"SY23", "6"}, {"SY24", "6"}, {"SY25", "6"},
};

// The outward code of a whole United Kingdom postcode, upper-cased
// ("OX1 2JD", "ox12jd", "SW1A 1AA": "OX1", "SW1A"), or empty: one or two
// letters, a figure, a figure or letter or none; then a figure and two
// letters.
std::string outward_code(std::string_view written) {
    // Collects the code without blanks and in upper case, so that "ox1 2jd" and "OX12JD" both
    // become "OX12JD" and the checks below can go by position alone.
    std::string s;
    // The outer blanks are trimmed here and the inner ones skipped in the loop, so a blank in an
    // unusual place does not matter: "OX 12JD" is read like "OX1 2JD".
    for (char c : trim_blanks(written)) {
        if (is_blank(c)) continue;
        // One foreign character rejects the whole text, so "OX1-2JD" gives nothing instead of
        // being read without its dash.
        if (!is_letter(c) && !is_digit(c)) return {};
        s += upper(c);
    }
    // The second part is always three characters and the first two to four, hence 5 to 7. This
    // also guarantees that the `s.size() - 3` below cannot wrap.
    if (s.size() < 5 || s.size() > 7) return {};
    // Counted from the end, because the first part varies in length and the blank that would mark
    // the border is gone: "SW1A1AA" splits into "SW1A" and "1AA". The view stays valid as `s` is
    // not changed after this.
    const std::string_view inward = std::string_view(s).substr(s.size() - 3);
    // Also turns away a first part typed alone with extra characters: "SW1A1" would have "1A1" as
    // its last three, which ends in a figure where a letter is needed.
    if (!is_digit(inward[0]) || !is_letter(inward[1]) || !is_letter(inward[2])) return {};
    std::string outward = s.substr(0, s.size() - 3);
    // Counts the leading letters, stopping at the end of the text if there is no figure at all.
    std::size_t letters = 0;
    while (letters < outward.size() && is_letter(outward[letters])) ++letters;
    // The order of the tests matters: the length is compared before outward[letters] is read.
    // "AB1CD" splits into "AB" and "1CD", so `letters` equals the size and the code is refused
    // without looking past the end.
    if (letters < 1 || letters > 2 || letters == outward.size() || !is_digit(outward[letters])) return {};
    // Starts after the first figure, the one just checked.
    for (std::size_t i = letters + 1; i < outward.size(); ++i) {
        // Being the last character is what limits the tail to one: in "SW1A" the A is at index 3
        // of 4 and passes, while "E123" fails at index 2 because another figure follows.
        if (i + 1 != outward.size() || !(is_digit(outward[i]) || is_letter(outward[i]))) return {};
    }
    return outward;
}

// The district's own row, else its area's: "SW1A" is looked for as SW1A,
// SW1 and SW; "SA10" as SA10 and SA (never SA1).
std::string_view postcode_answer(std::span<const PostalPrefix> rows, std::string_view written) {
    // Must stay a named local: the keys below are views into it and are read until the loop over
    // the rows ends.
    const std::string outward = outward_code(written);
    if (outward.empty()) return {};
    // No bounds check is needed in this loop, since a non-empty result of outward_code has a
    // figure right after its one or two letters.
    std::size_t letters = 0;
    while (is_letter(outward[letters])) ++letters;
    // Ends up one past the run of figures: 3 for "SW1A", 4 for "SA10". Taking the whole run is
    // what keeps SA10 from being shortened to SA1, which is another district.
    std::size_t figures = letters;
    while (figures < outward.size() && is_digit(outward[figures])) ++figures;
    // One pass: the best of the three keys any row is.
    const std::string_view keys[] = {outward, std::string_view(outward).substr(0, figures),
                                     std::string_view(outward).substr(0, letters)};
    // Stays empty when no row matches, which is how PostalAnswer reports an undecided code; "CF10
    // 1AA" looked up in the English table ends that way.
    std::string_view best;
    // The index of the best key matched so far; lower is more specific. It starts at 3, one past
    // the last key, so any match improves on it.
    std::size_t best_key = std::size(keys);
    // Rows may stand in any order. For "CO10 1AA" the CO row matches key 2 first and sets "24";
    // the later CO10 row matches key 0 and replaces it with "66". Were the two rows swapped, the
    // CO row could no longer win.
    for (const PostalPrefix& row : rows) {
        // A cheap way past rows that cannot match. It reads the first character unchecked, so a
        // table must not hold an empty prefix.
        if (row.prefix[0] != outward[0]) continue;
        // Tries only keys better than the one already found, so a shorter prefix never displaces a
        // longer one, and of two equal rows the first counts. After a match on key 0 the body no
        // longer runs.
        for (std::size_t k = 0; k < best_key; ++k) {
            // Whole keys are compared, not beginnings: for "N1 1AA" the keys are N1, N1 and N, so
            // the rows NE and NG pass by although they share the letter.
            if (row.prefix == keys[k]) {
                best = row.answer;
                // Leaving the loop at once is needed for codes without a final letter: "SA10"
                // gives the same text as keys 0 and 1, and the better index must be the one kept.
                best_key = k;
                break;
            }
        }
    }
    // Refers to the text of the table, not to `outward`, so the view remains valid after this
    // function has returned.
    return best;
}

// Binds the English table, since a PostalAnswer takes only the written code. The same code may
// thus be answered by one country's function and left empty by another's.
std::string_view england_postcode(std::string_view written) { return postcode_answer(kEnglandPostcodes, written); }
// Scotland's table. "EH45 8AA" finds its own row, 19 in region 146, where the EH row would have
// given "8|15" in 145.
std::string_view scotland_postcode(std::string_view written) { return postcode_answer(kScotlandPostcodes, written); }
// Wales's table. "SA9 1AA" returns both candidates, "18|21"; choosing between them is not done at
// this level.
std::string_view wales_postcode(std::string_view written) { return postcode_answer(kWalesPostcodes, written); }

// A station's position: each local authority (ISO 3166-2) answers the
// entry that holds it, its own or its county's. Where the list can be read
// two ways an authority names the entries it may be ("A|B": refused with
// the candidates unless they lie in one region): Greater Manchester's and
// Merseyside's other boroughs lie in Manchester or Liverpool read as the
// rest of their metropolitan county, or in the county they lay in before
// 1974; Avon's parts in Avon or their county of today; Humberside's in
// Humberside or Lincolnshire or Yorkshire; Kirklees in Huddersfield or
// Yorkshire; the Renfrewshires, as the names read them, in Inverclyde or
// Glasgow. The West Midlands' Sandwell and Solihull, which no entry
// names, lie in the counties they lay in before 1974. Northern Ireland's
// districts answer nothing: its calls are placed by their prefix. (The
// table's GB-SHN is St Helens, its GB-WRL the Wirral, whatever their names
// in the source say.)
constexpr UnitAnswer kEnglandUnits[] = {
    {"GB-BIR", "4"},   {"GB-BPL", "6"},   {"GB-BOL", "7"},   {"GB-BMH", "8"},   {"GB-BRD", "9"},
    {"GB-BNH", "10"},  {"GB-BST", "11"},  {"GB-BKM", "12"},  {"GB-CAM", "13"},  {"GB-CON", "15"},
    {"GB-COV", "17"},  {"GB-CMA", "18"},  {"GB-DBY", "19"},  {"GB-DEV", "20"},  {"GB-DOR", "21"},
    {"GB-DUD", "22"},  {"GB-DUR", "23"},  {"GB-ESS", "24"},  {"GB-GLS", "25"},  {"GB-HPL", "26"},
    {"GB-HAM", "27"},  {"GB-HEF", "28"},  {"GB-HRT", "29"},  {"GB-IOS", "32"},  {"GB-IOW", "33"},
    {"GB-KEN", "34"},  {"GB-KHL", "35"},  {"GB-LAN", "36"},  {"GB-LDS", "37"},  {"GB-LEC", "38"},
    {"GB-LIN", "39"},  {"GB-LIV", "40"},  {"GB-MAN", "42"},  {"GB-MDB", "43"},  {"GB-NET", "44"},
    {"GB-NFK", "45"},  {"GB-NTH", "46"},  {"GB-NBL", "47"},  {"GB-NTT", "48"},  {"GB-OLD", "49"},
    {"GB-OXF", "50"},  {"GB-PLY", "51"},  {"GB-POL", "52"},  {"GB-POR", "53"},  {"GB-RDG", "54"},
    {"GB-ROT", "55"},  {"GB-RUT", "56"},  {"GB-SHF", "57"},  {"GB-SHR", "58"},  {"GB-SLG", "59"},
    {"GB-SOM", "60"},  {"GB-STH", "61"},  {"GB-STS", "63"},  {"GB-SKP", "64"},  {"GB-STT", "65"},
    {"GB-SFK", "66"},  {"GB-SND", "67"},  {"GB-SRY", "68"},  {"GB-ESX", "69"},  {"GB-WSX", "69"},
    {"GB-SWD", "70"},  {"GB-WLL", "72"},  {"GB-WAR", "73"},  {"GB-WIL", "74"},  {"GB-WOK", "75"},
    {"GB-WLV", "76"},  {"GB-WOR", "77"},  {"GB-NYK", "78"},
    // Within a county entry.
    {"GB-BBD", "5"},   {"GB-BDF", "2"},   {"GB-CBF", "2"},   {"GB-LUT", "2"},   {"GB-BRC", "3"},
    {"GB-WBK", "3"},   {"GB-WNM", "3"},   {"GB-MIK", "12"},  {"GB-PTE", "13"},  {"GB-CHE", "14"},
    {"GB-CHW", "14"},  {"GB-HAL", "14"},  {"GB-WRT", "14"},  {"GB-RCC", "16"},  {"GB-DER", "19"},
    {"GB-TOB", "20"},  {"GB-DAL", "23"},  {"GB-SOS", "24"},  {"GB-THR", "24"},  {"GB-MDW", "34"},
    {"GB-LCE", "38"},  {"GB-NGM", "48"},  {"GB-TFW", "58"},  {"GB-SHN", "62"},  {"GB-STE", "63"},
    {"GB-GAT", "71"},  {"GB-NTY", "71"},  {"GB-STY", "71"},  {"GB-BNS", "78"},  {"GB-CLD", "78"},
    {"GB-DNC", "78"},  {"GB-WKF", "78"},  {"GB-YOR", "78"},  {"GB-SOL", "73"},
    // In more than one entry.
    {"GB-BAS", "1|60"},    {"GB-NSM", "1|60"},    {"GB-SGC", "1|25"},    {"GB-BUR", "42|36"},
    {"GB-RCH", "42|36"},   {"GB-SLF", "42|36"},   {"GB-WGN", "42|36"},   {"GB-TAM", "42|36|14"},
    {"GB-TRF", "42|36|14"}, {"GB-KWL", "40|36"},  {"GB-SFT", "40|36"},   {"GB-WRL", "40|14"},
    {"GB-SAW", "63|77"},   {"GB-KIR", "30|78"},   {"GB-ERY", "31|78"},   {"GB-NLN", "31|39"},
    {"GB-NEL", "31|39"},
    // London: the City and the 32 boroughs.
    {"GB-LND", "41"},  {"GB-BDG", "41"},  {"GB-BNE", "41"},  {"GB-BEX", "41"},  {"GB-BEN", "41"},
    {"GB-BRY", "41"},  {"GB-CMD", "41"},  {"GB-CRY", "41"},  {"GB-EAL", "41"},  {"GB-ENF", "41"},
    {"GB-GRE", "41"},  {"GB-HCK", "41"},  {"GB-HMF", "41"},  {"GB-HRY", "41"},  {"GB-HRW", "41"},
    {"GB-HAV", "41"},  {"GB-HIL", "41"},  {"GB-HNS", "41"},  {"GB-ISL", "41"},  {"GB-KEC", "41"},
    {"GB-KTT", "41"},  {"GB-LBH", "41"},  {"GB-LEW", "41"},  {"GB-MRT", "41"},  {"GB-NWM", "41"},
    {"GB-RDB", "41"},  {"GB-RIC", "41"},  {"GB-SWK", "41"},  {"GB-STN", "41"},  {"GB-TWH", "41"},
    {"GB-WFT", "41"},  {"GB-WND", "41"},  {"GB-WSM", "41"},
};
// All 22 list entries are reached, several by more than one authority: the three Ayrshires answer
// 4 and the three Lothian authorities 15. Only the last two rows name candidates, and both of
// those lie in region 145.
constexpr UnitAnswer kScotlandUnits[] = {
    {"GB-ABD", "1"},  {"GB-ABE", "1"},  {"GB-ANS", "2"},  {"GB-DND", "2"},  {"GB-AGB", "3"},
    {"GB-EAY", "4"},  {"GB-NAY", "4"},  {"GB-SAY", "4"},  {"GB-CLK", "5"},  {"GB-EDU", "6"},
    {"GB-WDU", "6"},  {"GB-DGY", "7"},  {"GB-EDH", "8"},  {"GB-FAL", "9"},  {"GB-FIF", "10"},
    {"GB-GLG", "11"}, {"GB-IVC", "12"}, {"GB-HLD", "13"}, {"GB-NLK", "14"}, {"GB-SLK", "14"},
    {"GB-ELN", "15"}, {"GB-MLN", "15"}, {"GB-WLN", "15"}, {"GB-MRY", "16"}, {"GB-ORK", "17"},
    {"GB-PKN", "18"}, {"GB-SCB", "19"}, {"GB-ZET", "20"}, {"GB-STG", "21"}, {"GB-ELS", "22"},
    {"GB-RFW", "12|11"}, {"GB-ERW", "12|11"},
};
// The principal areas of 1996; Cardiganshire is Ceredigion, Neath Neath
// Port Talbot.
constexpr UnitAnswer kWalesUnits[] = {
    {"GB-AGY", "1"},  {"GB-BGW", "2"},  {"GB-BGE", "3"},  {"GB-CAY", "4"},  {"GB-CRF", "5"},
    {"GB-CGN", "6"},  {"GB-CMN", "7"},  {"GB-CWY", "9"},  {"GB-DEN", "10"}, {"GB-FLN", "12"},
    {"GB-GWN", "15"}, {"GB-MTY", "16"}, {"GB-MON", "17"}, {"GB-NTL", "18"}, {"GB-NWP", "19"},
    {"GB-PEM", "20"}, {"GB-POW", "21"}, {"GB-RCT", "22"}, {"GB-SWA", "23"}, {"GB-TOF", "24"},
    {"GB-VGL", "25"}, {"GB-WRX", "26"},
};

}  // namespace

// The initializers must keep the order in which Rule declares its members. No `postal` form is
// given, as the question asks for a county and not for postal figures; postal_answer turns a
// postcode into list numbers instead. `field` and `state` stay at their defaults, so no log field
// answers this question directly. The empty second part of `places` means that a unit missing from
// kEnglandUnits gives no answer, unlike Spain, which falls back on its STATE codes.
const Rule kEngland{.id = RuleId::england, .country = "United Kingdom", .opening = kEnglandOpening,
                    .validity_lines = 1, .valid_from = {1973, 1, 1}, .decide = decide_england,
                    .label = "England", .question = kCountyQuestion, .counties = kEnglandCounties.list,
                    .names = kEnglandNames, .postal_answer = england_postcode, .reads = kReadsNone,
                    .places = {kEnglandUnits, {}}};
// Carries the same country name and first date as England, so only the label and id tell the two
// apart. Its lists, names, postcodes and units must all be the Scottish ones: the numbers overlap,
// and 17 is Orkney here but Coventry in the English list.
const Rule kScotland{.id = RuleId::scotland, .country = "United Kingdom", .opening = kScotlandOpening,
                     .validity_lines = 1, .valid_from = {1973, 1, 1}, .decide = decide_scotland,
                     .label = "Scotland", .question = kCountyQuestion, .counties = kScotlandCounties.list,
                     .names = kScotlandNames, .postal_answer = scotland_postcode, .reads = kReadsNone,
                     .places = {kScotlandUnits, {}}};
// Shares the country name but not the first date: by these values a contact of 1 June 1980 falls
// within the validity of England and Scotland and before that of Wales. Code that needs the date
// must therefore go by the rule and not by `country`.
const Rule kWales{.id = RuleId::wales, .country = "United Kingdom", .opening = kWalesOpening,
                  .validity_lines = 1, .valid_from = {1986, 1, 1}, .decide = decide_wales,
                  .label = "Wales", .question = kCountyQuestion, .counties = kWalesCounties.list,
                  .names = kWalesNames, .postal_answer = wales_postcode, .reads = kReadsNone,
                  .places = {kWalesUnits, {}}};

}  // namespace tarven
