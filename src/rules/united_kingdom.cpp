// Great Britain: England, Scotland and Wales, each placed by its county list.
#include "rules/county_question.h"

namespace tarven {
namespace {

constexpr std::string_view kValidity1973 = "United Kingdom: contacts are valid from 1st January 1973";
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

constexpr CountyGroup kScotlandTable[] = {
    {143, {17, 20, 22}},                               // Western & Northern Isles
    {144, {1, 2, 3, 13, 16, 18, 21}},                  // Highlands
    {145, {4, 5, 6, 8, 9, 10, 11, 12, 14, 15}},        // Central Scotland
    {146, {7, 19}},                                    // Southern Scotland
};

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

constexpr CountyGroup kWalesTable[] = {
    {140, {1, 8, 9, 10, 12, 15, 26}},                                  // Gogledd Cymru
    {141, {6, 7, 11, 20, 21}},                                         // Canolbarth Cymru
    {142, {2, 3, 4, 5, 13, 14, 16, 17, 18, 19, 22, 23, 24, 25}},       // De Cymru
};

// The list: the opening without its first two and its last line.
constexpr std::span<const std::string_view> list_of(std::span<const std::string_view> opening) {
    return opening.subspan(2, opening.size() - 3);
}

}  // namespace

constexpr CountyQuestion kEnglandCounties{
    kValidity1973, list_of(kEnglandOpening), 78, "The number must be from 1 to 78", kEnglandTable};
constexpr CountyQuestion kScotlandCounties{
    kValidity1973, list_of(kScotlandOpening), 22, "The number must be from 1 to 22", kScotlandTable};
constexpr CountyQuestion kWalesCounties{
    kValidity1986, list_of(kWalesOpening), 26, "The number must be from 1 to 26", kWalesTable};

namespace {

Verdict decide_england(const CallsignParts&, const Answer* a) { return decide_county(kEnglandCounties, a); }
Verdict decide_scotland(const CallsignParts&, const Answer* a) { return decide_county(kScotlandCounties, a); }
Verdict decide_wales(const CallsignParts&, const Answer* a) { return decide_county(kWalesCounties, a); }

}  // namespace

const Rule kEngland{.id = RuleId::england, .country = "United Kingdom", .opening = kEnglandOpening,
                    .validity_lines = 1, .valid_from = {1973, 1, 1}, .decide = decide_england,
                    .label = "England", .question = kCountyQuestion, .counties = kEnglandCounties.list};
const Rule kScotland{.id = RuleId::scotland, .country = "United Kingdom", .opening = kScotlandOpening,
                     .validity_lines = 1, .valid_from = {1973, 1, 1}, .decide = decide_scotland,
                     .label = "Scotland", .question = kCountyQuestion, .counties = kScotlandCounties.list};
const Rule kWales{.id = RuleId::wales, .country = "United Kingdom", .opening = kWalesOpening,
                  .validity_lines = 1, .valid_from = {1986, 1, 1}, .decide = decide_wales,
                  .label = "Wales", .question = kCountyQuestion, .counties = kWalesCounties.list};

}  // namespace tarven
