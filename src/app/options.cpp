/*
 * Turns the command line into an Options value, or into one that carries a usage error and its
 * text. The arguments are copied, old abbreviations are written out, and getopt_long then hands
 * over one option at a time, which is gathered in a Scan. Rules about which options go together
 * wait until the scan is over, because options may come in any order; a clash of two modes is
 * refused as soon as the second is read. The helpers that return an optional share one convention:
 * empty means carry on, a value is an error or a finished answer that ends the parse.
 */
#include "app/options.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <getopt.h>
#include <optional>
#include <span>
#include <string_view>

#include "text/text.h"

#ifndef TARVEN_VERSION
#error "TARVEN_VERSION is defined by the build"
#endif

namespace tarven {

namespace {


// Leading ':' makes a missing argument ':' rather than '?'.
constexpr const char* kShortOptions = ":hVbarno:f:";
// Long options without a short form.
constexpr int kColorOption = 256;
// These values start at 256, above any character, so take_option's switch cannot mistake a long
// option for a short letter.
constexpr int kAnswersOption = 257;
constexpr int kBookOption = 258;
constexpr int kNoBookOption = 259;
constexpr int kForgetOption = 260;
constexpr int kMaxSheetOption = 261;
constexpr int kBackgroundOption = 262;
constexpr int kLookupOption = 263;
constexpr int kLookupJobsOption = 264;
constexpr int kRefreshOption = 265;
constexpr int kNoCallbookOption = 266;
// The report's views.
constexpr int kBandOption = 300;
// The views' values must stay one unbroken run from kBandOption to kWithContactsOption, since
// is_view_option tests the range. A new view needs a value inside it, with the upper end moved
// along.
constexpr int kModeOption = 301;
constexpr int kSinceOption = 302;
constexpr int kUntilOption = 303;
constexpr int kConfirmedByOption = 304;
constexpr int kByOption = 305;
constexpr int kQslWantedOption = 306;
constexpr int kStationOption = 307;
constexpr int kWithContactsOption = 308;
// Whether a station is needed.
constexpr int kLogOption = 320;
// The award claim.
constexpr int kClaimOption = 321;
// Outside the range of the views, so take_option needs a case of its own for each of these.
constexpr int kWithCallbookOption = 322;
constexpr int kClaimedOption = 323;
// The flag field is null throughout, so getopt_long returns the last field. --force returns 'F',
// which kShortOptions does not list, so -F is refused. The row of nulls ends getopt_long's search
// and the loops below.
constexpr option kLongOptions[] = {
    {"help", no_argument, nullptr, 'h'},       {"version", no_argument, nullptr, 'V'},
    {"batch", no_argument, nullptr, 'b'},      {"annotate", no_argument, nullptr, 'a'},
    {"report", no_argument, nullptr, 'r'},     {"needed", no_argument, nullptr, 'n'},
    {"output", required_argument, nullptr, 'o'},
    {"format", required_argument, nullptr, 'f'}, {"force", no_argument, nullptr, 'F'},
    {"color", required_argument, nullptr, kColorOption},
    {"answers", required_argument, nullptr, kAnswersOption},
    {"book", no_argument, nullptr, kBookOption},
    {"no-book", no_argument, nullptr, kNoBookOption},
    {"forget", required_argument, nullptr, kForgetOption},
    {"max-sheet", required_argument, nullptr, kMaxSheetOption},
    {"background", required_argument, nullptr, kBackgroundOption},
    {"lookup", no_argument, nullptr, kLookupOption},
    {"lookup-jobs", required_argument, nullptr, kLookupJobsOption},
    {"refresh", no_argument, nullptr, kRefreshOption},
    {"no-callbook", no_argument, nullptr, kNoCallbookOption},
    // The report's views.
    {"band", required_argument, nullptr, kBandOption},
    {"mode", required_argument, nullptr, kModeOption},
    {"since", required_argument, nullptr, kSinceOption},
    {"until", required_argument, nullptr, kUntilOption},
    {"confirmed-by", required_argument, nullptr, kConfirmedByOption},
    {"by", required_argument, nullptr, kByOption},
    {"qsl-wanted", no_argument, nullptr, kQslWantedOption},
    {"station", required_argument, nullptr, kStationOption},
    {"with-contacts", no_argument, nullptr, kWithContactsOption},
    {"log", required_argument, nullptr, kLogOption},
    {"claim", no_argument, nullptr, kClaimOption},
    {"with-callbook", no_argument, nullptr, kWithCallbookOption},
    {"claimed", required_argument, nullptr, kClaimedOption},
    {nullptr, 0, nullptr, 0},
};

// Starts from fresh Options, so nothing read before the error reaches the caller.
Options usage_error(const std::string& what) {
    Options o;
    o.action = Action::usage_error;
    o.error = std::string(kProgram) + ": " + what + " (try '" + kProgram + " --help')";
    return o;
}

// As with an error, what was read before is dropped: --help after --batch is plain help.
Options only(Action action) {
    Options o;
    o.action = action;
    return o;
}

// The long option a "--name[=value]" argument names, when exactly one has
// that name or starts with it.
const option* long_option_named(std::string_view arg) {
    // A short option or an operand names no long option.
    if (!arg.starts_with("--")) return nullptr;
    std::string_view name = arg.substr(2);
    // Without '=' find gives npos, and substr then keeps the whole name.
    name = name.substr(0, name.find('='));
    const option* found = nullptr;
    int matches = 0;
    for (const option* o = kLongOptions; o->name != nullptr; ++o) {
        // An exact name wins at once, although others may start with it: --claim is not ambiguous
        // with --claimed, nor --lookup with --lookup-jobs.
        if (name == o->name) return o;
        if (!name.empty() && std::string_view(o->name).starts_with(name)) {
            found = o;
            ++matches;
        }
    }
    // --fo begins format, force and forget, three matches, so it names none.
    return matches == 1 ? found : nullptr;
}

// The usage error for what getopt_long refused: `code` is '?' or ':', `bad`
// the short option concerned (0 for an unknown long one), `last` the
// argument it read last.
Options refused_option(int code, int bad, std::string_view last) {
    const option* named = long_option_named(last);
    // The value is compared too because `last` may be the argument before the one at fault. In
    // "--batch -xb" getopt_long is still inside the cluster when it refuses x, so `last` is
    // --batch; its value 'b' is not 'x', and the message is rightly about -x.
    const bool long_form = last.starts_with("--") && (bad == 0 || (named && named->val == bad));
    if (code == ':') {
        // The option is quoted as typed, abbreviation included, but without any "=value".
        const std::string name = long_form ? std::string(last.substr(0, last.find('=')))
                                           : std::string("-") + static_cast<char>(bad);
        return usage_error("option '" + name + "' requires an argument");
    }
    // For example --batch=x: the name is known and takes nothing.
    if (long_form && named && named->has_arg == no_argument)
        return usage_error("option '--" + std::string(named->name) + "' doesn't allow an argument");
    if (long_form) {
        // An abbreviation of several: GNU's message, with the candidates.
        const std::string_view name = last.substr(2, last.find('=') == std::string_view::npos ? std::string_view::npos
                                                                                             : last.find('=') - 2);
        // Each candidate adds exactly one space, as no option name holds one, so the spaces count
        // the candidates. An empty name, as in "--=x", gathers none and is reported as
        // unrecognized.
        std::string candidates;
        for (const option* o = kLongOptions; o->name != nullptr && !name.empty(); ++o)
            if (std::string_view(o->name).starts_with(name)) candidates += " '--" + std::string(o->name) + "'";
        // --fo yields '--format' '--force' '--forget', three spaces, and so the ambiguous message.
        // A lone candidate is no ambiguity and falls through.
        if (std::count(candidates.begin(), candidates.end(), ' ') > 1)
            return usage_error("option '--" + std::string(name) + "' is ambiguous; possibilities:" + candidates);
        return usage_error("unrecognized option '" + std::string(last) + "'");
    }
    return usage_error("unrecognized option '-" + std::string(1, static_cast<char>(bad)) + "'");
}

// The names are matched in lower case as written. On an unknown one `format` keeps its value and
// the caller words the error.
bool parse_format(std::string_view text, Format& format) {
    if (text == "text") format = Format::text;
    else if (text == "json") format = Format::json;
    else if (text == "tsv") format = Format::tsv;
    else if (text == "html") format = Format::html;
    else if (text == "svg") format = Format::svg;
    else return false;
    return true;
}

// A size in bytes with an optional K, M or G (powers of 1024, either case):
// more than 0, at most 2^62.
bool parse_size(std::string_view text, std::uint64_t& size) {
    std::uint64_t value = 0;
    std::size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Checked before the multiplication: a value up to 2^62 / 10 becomes at most 2^62 + 9,
        // which 64 bits hold, so a long row of digits cannot wrap round to a small size.
        if (value > (std::uint64_t{1} << 62) / 10) return false;
        value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
    }
    // A unit alone, such as "M", is no size.
    if (i == 0) return false;
    int shift = 0;
    // Exactly one character may follow the digits, and it must be a unit: "64MB" and "64 M" are
    // refused.
    if (i + 1 == text.size()) {
        switch (text[i]) {
        case 'K': case 'k': shift = 10; break;
        case 'M': case 'm': shift = 20; break;
        case 'G': case 'g': shift = 30; break;
        default: return false;
        }
    } else if (i != text.size()) {
        return false;
    }
    // The limit is shifted down instead of the value up, so nothing overflows: with G the largest
    // number is 2^32, which gives 2^62 exactly.
    if (value == 0 || value > (std::uint64_t{1} << (62 - shift))) return false;
    // "64M" is 64 shifted by 20, 67108864 bytes. `size` is written on success alone.
    size = value << shift;
    return true;
}

// Like parse_format, leaves the result untouched when the word is unknown.
bool parse_colour(std::string_view text, ColourChoice& colour) {
    if (text == "auto") colour = ColourChoice::automatic;
    else if (text == "always") colour = ColourChoice::always;
    else if (text == "never") colour = ColourChoice::never;
    else return false;
    return true;
}

// ---- The report's views ------------------------------------------------------

// The long options as they were before the report's views came: a prefix
// that named one of them alone still names it, although a newer option
// starts with it too (--b is --batch, --co is --color), so that what
// worked before still works. The newer options take the letters beyond
// (--s is --since, before --station came).
constexpr std::string_view kEarlierOptions[] = {"help",   "version", "batch", "annotate", "report",
                                                "output", "format",  "force", "color"};
// Then those that came with the report's views and the answers sheet, for
// a prefix none of the earliest takes (--m is still --mode, not --max-sheet).
constexpr std::string_view kLaterOptions[] = {"needed", "answers",      "band", "mode",      "since",
                                              "until",  "confirmed-by", "by",   "qsl-wanted"};
// Then those of the answers book, before the callbook's (--no is still --no-book).
constexpr std::string_view kBookOptions[] = {"book", "no-book", "forget", "max-sheet"};

// `args` (without the program's name) with those prefixes written out.
void keep_earlier_abbreviations(std::vector<std::string>& args) {
    // Index 0 is the program's name, which is passed over.
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string& arg = args[i];
        // What follows "--" is operands, even when it looks like an option.
        if (arg == "--") return;
        if (!arg.starts_with("--")) {
            // A short option that takes the next argument as its value.
            if (arg.size() >= 2 && arg[0] == '-') {
                // Walks a cluster such as -bo. The letters tested here must be those with a ':' in
                // kShortOptions; one missing would let its value be rewritten as if it were an
                // option.
                for (std::size_t k = 1; k < arg.size(); ++k) {
                    if (arg[k] == 'o' || arg[k] == 'f') {
                        // "-bo" takes the next argument as its value, so that is skipped; in
                        // "-ofile" the value is the rest of the cluster and nothing is skipped.
                        if (k + 1 == arg.size()) ++i;
                        break;
                    }
                }
            }
            continue;
        }
        const std::size_t equals = arg.find('=');
        // A copy, because `arg` itself may be replaced below while the name is still of use to the
        // search.
        const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        if (name.empty()) continue;
        // A full name of any age is left alone; the tiers decide about abbreviations.
        bool exact = false;
        for (const option* o = kLongOptions; o->name != nullptr; ++o) exact = exact || name == o->name;
        if (!exact) {
            std::string_view earlier;
            int matches = 0;
            // The tiers run from oldest to newest, and the first with a match decides: --b finds
            // batch in the first, so band, by and book are not considered.
            for (const auto& tier : {std::span<const std::string_view>(kEarlierOptions),
                                     std::span<const std::string_view>(kLaterOptions),
                                     std::span<const std::string_view>(kBookOptions)}) {
                for (std::string_view o : tier) {
                    if (o.starts_with(name)) {
                        earlier = o;
                        ++matches;
                    }
                }
                // Two matches in one tier also stop the search. The argument then stays as typed,
                // and getopt_long judges it against the whole table.
                if (matches > 0) break;
            }
            // A value behind '=' is carried over: "--o=x.adi" becomes "--output=x.adi".
            if (matches == 1) arg = "--" + std::string(earlier) + (equals == std::string::npos ? "" : arg.substr(equals));
        }
        // Its value in the next argument: not an option to look at.
        const option* o = long_option_named(arg);
        // Looked up after the rewriting, so an old prefix already has its full name here. In
        // "--output --b" the second argument is a file name and must not become --batch.
        if (o != nullptr && o->has_arg == required_argument && arg.find('=') == std::string::npos) ++i;
    }
}

bool parse_by(std::string_view text, ViewBy& by) {
    if (text == "band") by = ViewBy::band;
    else if (text == "mode") by = ViewBy::mode;
    else return false;
    return true;
}

// A --band, --mode, --since, --until, --confirmed-by, --by or --qsl-wanted
// read into `views`; the usage error's text when its value is not one.
std::optional<std::string> parse_view_option(int c, const char* value, ViewOptions& views) {
    // Options without a value reach this with a null `value`, so their cases must not read it;
    // getopt_long supplies one for those that require it.
    std::string error;
    switch (c) {
    case kBandOption:
        if (!parse_band_list(value, views.filter, error)) return "--band: " + error;
        break;
    case kModeOption:
        if (!parse_mode_list(value, views.filter, error)) return "--mode: " + error;
        break;
    case kSinceOption:
    case kUntilOption: {
        // Both limits share this case; the option's value chooses the name in the message and the
        // field that is set.
        const std::optional<Date> day = parse_day(value);
        const char* name = c == kSinceOption ? "--since" : "--until";
        if (!day) return std::string(name) + ": '" + value + "' is not a date (YYYY-MM-DD)";
        (c == kSinceOption ? views.filter.since : views.filter.until) = day;
        break;
    }
    case kConfirmedByOption:
        if (!parse_confirmations(value, views.confirmed_by, error)) return "--confirmed-by: " + error;
        break;
    case kByOption:
        if (!parse_by(value, views.by)) return "invalid --by '" + std::string(value) + "' (band or mode)";
        break;
    case kQslWantedOption: views.qsl_wanted = true; break;
    case kStationOption:
        if (!parse_station_list(value, views.filter, error)) return "--station: " + error;
        break;
    case kWithContactsOption: views.with_contacts = true; break;
    default: break;
    }
    return std::nullopt;
}

// Rests on the views' constants being numbered without a gap or a stranger between them.
bool is_view_option(int c) { return c >= kBandOption && c <= kWithContactsOption; }

// What does not go together with the views; none when all is well.
std::optional<std::string> refused_views(const Options& o, bool views_given, Action mode) {
    // Called before a CALL's mode becomes Action::resolve, so here a CALL is still Action::run
    // with operands. The first rule that fails gives the message, and later rules lean on the
    // earlier ones having passed.
    const bool page = o.format == Format::html || o.format == Format::svg;
    if (page && mode == Action::claim && o.format == Format::svg) return "--format=svg goes with --report";
    if (page && mode != Action::report && mode != Action::claim)
        return "--format=html and --format=svg go with --report";
    // The test compares values with their defaults, not whether the option was typed, so
    // --confirmed-by with the default choice still counts as filters alone.
    const ViewOptions& v = o.views;
    // --needed takes the filters alone: the sheet lists calls, not regions.
    const bool filters_only =
        v.confirmed_by == kDefaultConfirmations && v.by == ViewBy::none && !v.qsl_wanted && !v.with_contacts;
    // Allowed in a report as html, or as json without --qsl-wanted. Any other mode is refused
    // here, so the mode rules below need not name --with-contacts again.
    if (v.with_contacts && (mode != Action::report || (o.format != Format::html && o.format != Format::json) ||
                            (o.format == Format::json && v.qsl_wanted)))
        return "--with-contacts goes with --report in --format=html or --format=json (not the --qsl-wanted list)";
    if (views_given && mode == Action::needed && !filters_only)
        return "--confirmed-by, --by and --qsl-wanted go with --report";
    if (!v.filter.stations.empty() && mode != Action::report && mode != Action::needed)
        return "--station goes with --report or --needed";
    // A CALL or --batch with --log: --band alone, one band, the one asked about.
    const bool station = !o.logs.empty() && (mode == Action::batch || (mode == Action::run && !o.operands.empty()));
    // The question is about one station on one band, so exactly one band must be given and any
    // mode, group or date filter is refused. Without any view option --log is fine as it is.
    if (views_given && station) {
        if (!filters_only || v.filter.bands.size() != 1 || !v.filter.modes.empty() || v.filter.groups != 0 ||
            v.filter.since || v.filter.until)
            return "with --log, --band names one band, and the other view options go with --report";
        return std::nullopt;
    }
    // --claim takes the filters and --confirmed-by: a claim for a band, a mode.
    if (views_given && mode == Action::claim) {
        // Stations and --with-contacts were refused for this mode above, so these two are what
        // remains to check.
        if (v.by != ViewBy::none || v.qsl_wanted) return "--by and --qsl-wanted go with --report";
        return std::nullopt;
    }
    if (views_given && mode != Action::report && mode != Action::needed)
        return "--band, --mode, --since and --until go with --report or --needed; --confirmed-by, --by and "
               "--qsl-wanted with --report";
    // Equal dates pass and select a single day.
    if (v.filter.since && v.filter.until && *v.filter.until < *v.filter.since) return "--until is before --since";
    // The page shows both; the other formats are either the matrix or the list.
    if (v.qsl_wanted && v.by != ViewBy::none && o.format != Format::html)
        return "--by does not go with --qsl-wanted but in --format=html";
    // At this point svg implies --report, since the format rules at the top refused it elsewhere.
    if (o.format == Format::svg && (v.qsl_wanted || v.by != ViewBy::none))
        return "--format=svg is the tile picture alone: without --by or --qsl-wanted";
    return std::nullopt;
}

// What the scan of the arguments gathers: the options, the mode, and which
// options were given at all.
struct Scan {
    // Its action stays at the default until parse_options sets it at the very end; during the scan
    // `mode` is what counts.
    Options o;
    // Action::run doubles as "no mode option yet", which is how take_mode knows the first one from
    // a clash.
    Action mode = Action::run;
    // The given flags record what the options cannot show: "--format text" leaves the same value
    // as no --format at all, yet --annotate refuses the first.
    bool format_given = false;
    bool output_given = false;
    // Set by --background as well as --color, since both go with --report alone.
    bool colour_given = false;
    bool views_given = false;
    bool forget_given = false;
    bool max_sheet_given = false;
    bool refresh_given = false;
    bool jobs_given = false;
};

// --batch, --annotate, --report, --needed, --book or --lookup (`c` is its short form).
std::optional<Options> take_mode(int c, Scan& scan) {
    // What is not named here becomes --needed, so a new mode option must be added to this chain as
    // well as to take_option.
    const Action wanted = c == 'b'             ? Action::batch
                          : c == 'a'           ? Action::annotate
                          : c == 'r'           ? Action::report
                          : c == kBookOption   ? Action::book
                          : c == kClaimOption  ? Action::claim
                          : c == kLookupOption ? Action::lookup
                                               : Action::needed;
    // Repeating the same mode is accepted; two different ones are not. The tests run from lookup
    // through book to claim, so --book with --claim gets the message about --book.
    if (scan.mode != Action::run && scan.mode != wanted) {
        if (scan.mode == Action::lookup || wanted == Action::lookup)
            return usage_error("--lookup cannot be combined with --batch, --annotate, --report, --needed or --book");
        if (scan.mode == Action::book || wanted == Action::book)
            return usage_error("--book cannot be combined with --batch, --annotate, --report or --needed");
        if (scan.mode == Action::claim || wanted == Action::claim)
            return usage_error("--claim does not go with --batch, --annotate, --report or --needed");
        return usage_error("--batch, --annotate, --report and --needed cannot be combined");
    }
    scan.mode = wanted;
    return std::nullopt;
}

// The option `c` that getopt_long read, with its `value`, into `scan`;
// `last` is the argument it read last. What to answer at once (help, the
// version, a usage error), or none to read on.
std::optional<Options> take_option(int c, const char* value, std::string_view last, Scan& scan) {
    Options& o = scan.o;
    switch (c) {
    // Answered on the spot, so mistakes further along the line do not matter: "--help --nonsense"
    // still prints the help, whereas an error that comes before it wins.
    case 'h': return only(Action::help);
    case 'V': return only(Action::version);
    case 'b':
    case 'a':
    case 'r':
    case 'n':
    case kBookOption:
    case kLookupOption: return take_mode(c, scan);
    case kNoCallbookOption: o.no_callbook = true; return std::nullopt;
    case kRefreshOption: scan.refresh_given = o.refresh = true; return std::nullopt;
    case kLookupJobsOption: {
        const std::string_view text(value);
        unsigned jobs = 0;
        // At most two characters, so an accepted number cannot overflow. A longer text may wrap
        // `jobs` in the loop, but `ok` is already false and stays so.
        bool ok = !text.empty() && text.size() <= 2;
        for (char d : text) {
            if (d < '0' || d > '9') ok = false;
            else jobs = jobs * 10 + static_cast<unsigned>(d - '0');
        }
        // "16" and "08" pass; "0", "17" and "+4" do not.
        if (!ok || jobs < 1 || jobs > 16)
            return usage_error("invalid --lookup-jobs '" + std::string(value) + "' (1 to 16)");
        o.lookup_jobs = jobs;
        scan.jobs_given = true;
        return std::nullopt;
    }
    case kNoBookOption: o.no_book = true; return std::nullopt;
    case kForgetOption:
        o.forget = value;
        scan.forget_given = true;
        // Trimming serves the test alone: a blank call is refused, while any other is stored with
        // its spaces.
        if (trim_space(o.forget).empty()) return usage_error("the call to forget is empty");
        return std::nullopt;
    case kClaimOption: return take_mode(c, scan);
    case kWithCallbookOption: o.with_callbook = true; return std::nullopt;
    case kClaimedOption:
        // "--claimed=" gives an empty value, refused now rather than when the file is opened. The
        // other file options do the same.
        if (*value == '\0') return usage_error("the claim file name is empty");
        o.claimed = value;
        return std::nullopt;
    case 'o':
        // Given twice, the later name replaces the earlier, unlike --answers and --log, which
        // collect.
        o.output = value;
        scan.output_given = true;
        if (o.output.empty()) return usage_error("the output file name is empty");
        return std::nullopt;
    case 'F': o.force = true; return std::nullopt;
    case 'f':
        if (!parse_format(value, o.format))
            return usage_error("invalid format '" + std::string(value) + "' (text, json, tsv, html or svg)");
        scan.format_given = true;
        return std::nullopt;
    case kAnswersOption:
        if (*value == '\0') return usage_error("the answers file name is empty");
        // Each use adds a file, in the order given.
        o.answers.emplace_back(value);
        return std::nullopt;
    case kMaxSheetOption:
        // On failure max_sheet keeps its former value, and the error ends the parse.
        if (!parse_size(value, o.max_sheet))
            return usage_error("invalid --max-sheet '" + std::string(value) + "' (a size such as 64M, 1G)");
        scan.max_sheet_given = true;
        return std::nullopt;
    case kBackgroundOption:
        if (std::string_view(value) == "light") o.background = Background::light;
        else if (std::string_view(value) == "dark") o.background = Background::dark;
        else if (std::string_view(value) == "auto") o.background = Background::automatic;
        else return usage_error("invalid background '" + std::string(value) + "' (light, dark or auto)");
        // Shares the flag of --color, so check_mode needs one test for both.
        scan.colour_given = true;
        return std::nullopt;
    case kLogOption:
        if (*value == '\0') return usage_error("the log file name is empty");
        o.logs.emplace_back(value);
        return std::nullopt;
    case kColorOption:
        if (!parse_colour(value, o.colour))
            return usage_error("invalid colour choice '" + std::string(value) + "' (auto, always or never)");
        scan.colour_given = true;
        return std::nullopt;
    default:
        if (is_view_option(c)) {
            // The error text comes without the program's name, which usage_error adds.
            if (const auto error = parse_view_option(c, value, o.views)) return usage_error(*error);
            scan.views_given = true;
            return std::nullopt;
        }
        // Here arrive '?' and ':', getopt_long's signs for a refusal. optopt is its global and
        // holds the letter or value concerned until the next call.
        return refused_option(c, optopt, last);
    }
}

// The options that go only with some modes, checked once all are read;
// the mode of a CALL is set here, and --needed's default format. A usage
// error, or the interactive program's options, to answer at once.
std::optional<Options> check_mode(Scan& scan) {
    Options& o = scan.o;
    // Both this and the rules below judge the finished scan, so "--output x --annotate" is as good
    // as the other order.
    if (scan.output_given && scan.mode != Action::annotate && scan.mode != Action::needed &&
        scan.mode != Action::book)
        return usage_error("--output goes with --annotate or --needed");
    if (scan.forget_given && scan.mode != Action::book) return usage_error("--forget goes with --book");
    // Without a mode or an operand this would be the interactive program, which does not take the
    // option.
    if (o.no_book && (scan.mode == Action::book || (scan.mode == Action::run && o.operands.empty())))
        return usage_error("--no-book goes with --annotate, --report, --needed, --batch or a CALL");
    // --force can come before --output, which is why this waits until here.
    if (o.force && !scan.output_given) return usage_error("--force goes with --output");
    if ((scan.refresh_given || scan.jobs_given) && scan.mode != Action::lookup)
        return usage_error("--refresh and --lookup-jobs go with --lookup");
    if (o.no_callbook && scan.mode != Action::annotate && scan.mode != Action::report && scan.mode != Action::needed)
        return usage_error("--no-callbook goes with --annotate, --report or --needed");
    if (scan.colour_given && scan.mode != Action::report)
        return usage_error(scan.o.background != Background::automatic ? "--background goes with --report"
                                                                        : "--color goes with --report");
    if ((o.with_callbook || !o.claimed.empty()) && scan.mode != Action::claim)
        return usage_error("--with-callbook and --claimed go with --claim");
    // The mode of a CALL is still Action::run at this point, told from the interactive program by
    // its operands.
    if (!o.logs.empty() && scan.mode != Action::batch && !(scan.mode == Action::run && !o.operands.empty()))
        return usage_error("--log goes with a CALL or --batch");
    // Must come before the switch, which turns a CALL's mode into resolve; refused_views
    // recognises a CALL by Action::run.
    if (const auto refused = refused_views(o, scan.views_given, scan.mode)) return usage_error(*refused);
    switch (scan.mode) {
    case Action::batch:
        if (!o.operands.empty())
            return usage_error("--batch reads its calls from standard input: unexpected argument '" +
                               o.operands.front() + "'");
        break;
    case Action::annotate:
        if (scan.format_given) return usage_error("--format does not go with --annotate");
        break;
    case Action::report:
    case Action::claim: break;
    case Action::lookup:
        // A lookup's result goes into the book, so options that shape output or answers are
        // refused, and --no-book with them.
        if (scan.output_given || scan.format_given || scan.colour_given || scan.views_given || !o.answers.empty() ||
            o.no_book)
            return usage_error("--lookup takes logs, --lookup-jobs and --refresh alone");
        break;
    case Action::book:
        if (!o.operands.empty()) return usage_error("unexpected argument '" + o.operands.front() + "'");
        if (!o.answers.empty()) return usage_error("--answers does not go with --book");
        if (scan.colour_given || scan.views_given) return usage_error("--book lists the answers book alone");
        if (o.format != Format::text && o.format != Format::tsv && o.format != Format::json)
            return usage_error("--book writes tsv or json");
        if (scan.forget_given && (scan.output_given || scan.format_given))
            return usage_error("--forget writes nothing but the book");
        // The book has no text form: text, whether by default or asked for, becomes tsv.
        o.format = o.format == Format::json ? Format::json : Format::tsv;
        break;
    case Action::needed:
        // The sheet is TSV; "text" is the default everywhere else.
        if (o.format == Format::text) o.format = Format::tsv;
        break;
    default:
        // With neither a mode nor an operand this is the interactive program, where options meant
        // for the front ends are refused one by one.
        if (o.operands.empty()) {
            if (scan.format_given) return usage_error("--format needs a CALL, --batch, --report or --needed");
            if (!o.answers.empty())
                return usage_error("--answers goes with --annotate, --report, --needed, --batch or a CALL");
            if (scan.max_sheet_given)
                return usage_error("--max-sheet goes with --annotate, --report, --needed, --batch or a CALL");
            // The action was not touched during the scan, so it is the same default that
            // parse_options returns for an empty command line.
            return o;  // the interactive program
        }
        // CALL ER 136: the region given by hand, in two words.
        if (o.operands.size() == 3 && (o.operands[1] == "ER" || o.operands[1] == "er" || o.operands[1] == "Er"))
            o.operands = {o.operands[0], o.operands[1] + " " + o.operands[2]};
        // By now "DL1ABC ER 136" has become the two operands "DL1ABC" and "ER 136". Three words
        // without that middle ER are refused, naming the third.
        if (o.operands.size() > 2) return usage_error("unexpected argument '" + o.operands[2] + "'");
        // Set after the rules above, which expect Action::run for a CALL; refused_standard_input
        // sees the new value.
        scan.mode = Action::resolve;
        break;
    }
    return std::nullopt;
}

// Standard input holds one thing: the answers, or the log (the calls).
std::optional<std::string> refused_standard_input(const Options& o, Action mode) {
    // A log is read from standard input when no operand is given or one of them is "-". --lookup
    // is absent because check_mode has already refused --answers, --log and --claimed for it.
    const bool log_from_stdin =
        mode == Action::batch ||
        ((mode == Action::annotate || mode == Action::report || mode == Action::needed || mode == Action::claim) &&
         (o.operands.empty() || std::find(o.operands.begin(), o.operands.end(), "-") != o.operands.end()));
    const long answers_from_stdin = std::count(o.answers.begin(), o.answers.end(), "-");
    // Two readers of one stream would each get part of it, so the combination is refused before
    // anything is read.
    if (answers_from_stdin > 0 && log_from_stdin)
        return std::string("--answers - reads standard input, which holds the ") +
               (mode == Action::batch ? "calls" : "log") + " here";
    if (answers_from_stdin > 1) return "--answers - can be given once";
    const long logs_from_stdin = std::count(o.logs.begin(), o.logs.end(), "-");
    // --log goes with a CALL or --batch alone, so the rivals here are the calls of a batch and the
    // answers.
    if (logs_from_stdin > 0 && (mode == Action::batch || answers_from_stdin > 0))
        return std::string("--log - reads standard input, which holds the ") +
               (mode == Action::batch ? "calls" : "answers") + " here";
    if (logs_from_stdin > 1) return "--log - can be given once";
    // --claimed goes with --claim, where the logs are operands, so the --log count does not matter
    // here.
    if (o.claimed == "-" && (log_from_stdin || answers_from_stdin > 0))
        return "--claimed - reads standard input, which holds the log here";
    return std::nullopt;
}

}  // namespace

Options parse_options(int argc, const char* const* argv) {
    // No arguments give default Options, which main runs as the interactive program.
    if (argc <= 1 || argv == nullptr) return {};
    // getopt_long moves the operands behind the options: it works on a copy.
    std::vector<std::string> storage(argv, argv + argc);
    // Before the pointers are taken: writing out a prefix may move a string's characters, and a
    // pointer taken earlier would dangle.
    keep_earlier_abbreviations(storage);
    std::vector<char*> args;
    // getopt_long wants writable char pointers. They point into `storage`, which must outlive the
    // scan and not change during it.
    for (std::string& arg : storage) args.push_back(arg.data());
    // An argument vector ends with a null pointer at index argc, as main's own does.
    args.push_back(nullptr);

    Scan scan;
    // Silences getopt_long's own messages; refused_option words them instead, and they travel in
    // the Options.
    opterr = 0;
    optind = 0;  // a fresh scan, also when called again
    for (;;) {
        const int c = getopt_long(argc, args.data(), kShortOptions, kLongOptions, nullptr);
        if (c == -1) break;
        // optind is the next argument to read, so the one before it was usually read last. The
        // bounds keep the index inside `args`, and an empty text stands in otherwise.
        const std::string_view last = optind >= 1 && optind <= argc ? args[optind - 1] : "";
        // The first answer ends the scan, whatever arguments are left.
        if (auto answer = take_option(c, optarg, last, scan)) return std::move(*answer);
    }
    // By now the operands stand behind the options, so they run from optind to the end, those
    // after "--" included. They are copied as strings because `storage` ends with this function.
    for (int i = optind; i < argc; ++i) scan.o.operands.push_back(args[static_cast<std::size_t>(i)]);

    // Needs the operands gathered just above, since they tell a CALL from the interactive program.
    if (auto answer = check_mode(scan)) return std::move(*answer);
    // Uses the mode that check_mode may just have changed.
    if (const auto refused = refused_standard_input(scan.o, scan.mode)) return usage_error(*refused);
    // Set last, when each check has passed, so a mode reaches the caller with its options already
    // agreed.
    scan.o.action = scan.mode;
    return std::move(scan.o);
}

}  // namespace tarven
