// The texts of --help and --version, and the answer to them or to a usage
// error.
#include "app/options.h"

#include <cstdio>
#include <string>

#include "text/text.h"

namespace tarven {

namespace {

// Hands the whole text to the stream and says whether all of it got through. Stdio may only copy
// the bytes into its buffer, so the count fwrite returns is no proof that they were delivered; the
// flush settles that. On a full disk a text short enough for the buffer gives a full count from
// fwrite, and only fflush fails. An empty text counts as written, since 0 bytes out of 0 match.
// The stream stays open, and the cause of a failure is not passed on, only false.
bool write_all(std::FILE* stream, const std::string& text) {
    // With an item size of 1, fwrite returns a number of bytes, which can be compared with the
    // text's size directly. The result is kept rather than returned at once, so that the flush
    // below still runs after a short write.
    const bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    // The flush stands first because && stops at the first false operand: whatever part of the
    // text was accepted is still pushed out when `written` is false. The ferror test also catches
    // an error flag left on the stream by earlier output, which neither of the other two results
    // need show.
    return std::fflush(stream) == 0 && written && !std::ferror(stream);
}

}  // namespace

// The text is one literal built from adjacent pieces, which the compiler joins with nothing
// between them, so each line has to carry its own \n. Nothing here is generated from the option
// parser: a new option, default or exit status must be entered by hand. A description that runs on
// is indented two columns deeper than the one it continues, which keeps it from looking like a new
// entry.
std::string help_text() {
    // Several promises below are kept by the logbook commands and must change along with them. No
    // FILE means standard input because inputs_of() turns an empty operand list into "-". The
    // sheet of --needed is TSV for the default format because needed_command() tests only for json
    // and writes TSV otherwise. A usage error and an unusable answers file share one status
    // because both return kExitUsage.
    return "Usage: tarven [OPTION]\n"
           "  or:  tarven [-f FORMAT] CALL [ANSWER]\n"
           "  or:  tarven -b [-f FORMAT] < CALLS\n"
           "  or:  tarven -a [-o OUT] [FILE]...\n"
           "  or:  tarven -r [-f FORMAT] [--color=WHEN] [--background=BG] [VIEW OPTION]...\n"
           "         [FILE]...\n"
           "  or:  tarven -n [-f FORMAT] [-o SHEET] [FILE]...\n"
           "  or:  tarven --book [-f FORMAT] [-o SHEET]\n"
           "  or:  tarven --book --forget CALL\n"
           "  or:  tarven --claim [-f FORMAT] [--claimed=CLAIM] [FILE]...\n"
           "  or:  tarven --lookup [--lookup-jobs=N] [--refresh] [FILE]...\n"
           "Tell which Euro-Region a worked amateur-radio station belongs to, and from\n"
           "which date contacts with its country count, from its callsign and at most\n"
           "one follow-up answer; show any of the 242 Euro-Regions by its number, or\n"
           "page through the colour-coded list of all of them.\n"
           "\n"
           "Without an operand the program runs in the terminal, which must have at least\n"
           "80 columns and 24 rows, and is driven from the keyboard; Ctrl+C ends it.\n"
           "With CALL it answers for that callsign and ends. ANSWER answers the question\n"
           "the country's rule asks (postal-code figures, a province code, a county\n"
           "number, a region or DOK letter, an IOTA number), read as the question reads\n"
           "it; an answer that begins with '-' goes after '--': tarven -- EI2ABC -1\n"
           "The answer ER NUMBER places the call in that region whatever the rules say.\n"
           "\n"
           "  -b, --batch          read lines 'CALL [ANSWER]' from standard input (blank\n"
           "                         lines and lines starting with # are skipped) and\n"
           "                         write one result a line\n"
           "  -a, --annotate       add APP_TARVEN_ER, APP_TARVEN_ER_NAME or\n"
           "                         APP_TARVEN_STATUS to every contact of ADIF logs\n"
           "  -o, --output=OUT     with --annotate: write the log to OUT, which may be\n"
           "                         the input, instead of standard output; with\n"
           "                         --needed: write the sheet to OUT, keeping the\n"
           "                         answers already filled in it\n"
           "      --force          with --output: replace OUT even when it is read-only\n"
           "                         or another program holds it open for writing\n"
           "  -r, --report         show the award's progress in ADIF logs\n"
           "  -n, --needed         write the answers sheet: a row for each call of ADIF\n"
           "                         logs that waits for an answer (TSV, or JSON)\n"
           "      --answers=FILE   take answers from a filled-in sheet (columns call and\n"
           "                         answer; may be given more than once, a later\n"
           "                         file wins) for --annotate, --report, --needed,\n"
           "                         --batch and CALL\n"
           "      --no-book        neither read nor write the answers book for this run\n"
           "      --book           list the answers book (the answers given that placed\n"
           "                         contacts, kept in ~/.local/share/tarven/) as a\n"
           "                         sheet\n"
           "      --forget=CALL    with --book: remove CALL from the book and its\n"
           "                         callbook entry\n"
           "      --lookup         look up in the online callbook set up in\n"
           "                         ~/.config/tarven/callbook.conf (HamQTH or QRZ)\n"
           "                         every station of the logs that waits for an\n"
           "                         answer, and keep what it says beside the book\n"
           "      --lookup-jobs=N  with --lookup: at most N requests at once (1 to 16,\n"
           "                         default 4)\n"
           "      --refresh        with --lookup: fetch again the stations already\n"
           "                         fetched (otherwise after 180 days)\n"
           "      --no-callbook    with --annotate, --report or --needed: leave the\n"
           "                         callbook's entries out of this run\n"
           "      --max-sheet=SIZE  refuse an answers sheet larger than SIZE bytes\n"
           "                         (K, M, G: KiB, MiB, GiB; default 64M)\n"
           "  -f, --format=FORMAT  text (the default), json or tsv; html or svg for\n"
           "                         --report; the sheet of --needed is tsv (text)\n"
           "                         or json\n"
           "      --color=WHEN     with --report: colour the text always, never or\n"
           "                         auto (the default: on a terminal, unless NO_COLOR)\n"
           "      --background=BG  with --report: the terminal's background is light or\n"
           "                         dark, for darker or brighter colours (default\n"
           "                         auto: as COLORFGBG says, else dark)\n"
           "      --band=LIST      with --report or --needed: only these bands (20m,\n"
           "                         70cm; from FREQ when there is no BAND)\n"
           "      --mode=LIST      with --report or --needed: only these ADIF modes or\n"
           "                         submodes (FT4 alone), or cw, phone or digital\n"
           "      --since=DATE     with --report or --needed: only contacts of DATE\n"
           "      --until=DATE       (YYYY-MM-DD) or after, or before\n"
           "      --station=LIST   with --report or --needed: only contacts logged by\n"
           "                         these calls (STATION_CALLSIGN, else OPERATOR)\n"
           "      --confirmed-by=LIST  with --report: the confirmations that count, of\n"
           "                         qsl, lotw, eqsl and dcl (default qsl,lotw)\n"
           "      --by=band|mode   with --report: a matrix of region by band or mode\n"
           "      --qsl-wanted     with --report: the regions worked but not confirmed,\n"
           "                         with their contacts\n"
           "      --with-contacts  with --report in html or json: the contacts behind\n"
           "                         each region, linked from its tile and cells\n"
           "      --log=FILE       with a CALL or --batch: say whether the station is\n"
           "                         needed by this log (new region, new on --band,\n"
           "                         worked, confirmed); a batch line may begin with a\n"
           "                         cluster spot's frequency in kHz\n"
           "      --claim          the award claim: a confirmed contact a region (text,\n"
           "                         tsv, json or an html page)\n"
           "      --claimed=CLAIM  with --claim: leave out the regions of an earlier\n"
           "                         claim (its TSV): an endorsement\n"
           "      --with-callbook  with --claim: count contacts placed only by a\n"
           "                         callbook\n"
           "  -h, --help           display this help and exit\n"
           "  -V, --version        output version information and exit\n"
           "\n"
           "A FILE of - is standard input, which is also read when no FILE is given.\n"
           "Long options may be abbreviated while they stay unambiguous (--an is\n"
           "--annotate, --ans is --answers). --answers - reads the answers from standard\n"
           "input when it holds no log.\n"
           "Set NO_COLOR to a non-empty value to show the screens without colour.\n"
           "\n"
           "Exit status:\n"
           "  0    the call is placed; the program ended with its farewell; a batch,\n"
           "       an annotation, a report or a sheet used all of its input\n"
           "  1    the call is not placed; a batch line or a log record could not be\n"
           "       used; reading or writing failed; the terminal was lost; the\n"
           "       callbook could not be reached or refused the login\n"
           "  2    a usage error; an answers file that cannot be used; no terminal\n"
           "       for the interactive program; no callbook set up, or one that\n"
           "       cannot be used\n"
           "  3    the call's rule needs an answer, or refused the one given\n"
           "  130  Ctrl+C\n"
           "\n"
           "Report bugs to the TARVEN Tool maintainers, with the callsign and the\n"
           "answers typed. Full documentation: man tarven\n";
}

// TARVEN_VERSION has to be a macro that expands to a string literal, since it is joined to its
// neighbours at compile time; a std::string or a number there would not compile.
std::string version_text() {
    // The space before TARVEN_VERSION is required: a name directly after a closing quote is read
    // as a literal suffix and the macro would not be expanded. The version ends the first line,
    // where a script can pick it out.
    return "tarven (TARVEN Tool) " TARVEN_VERSION "\n"
           "Copyright (C) 2026 the TARVEN Tool maintainers.\n"
           "License MIT: <https://opensource.org/license/mit>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

// Settles the actions that need no further work and returns the exit status for them. Requested
// texts go to `out`, so that they can be piped or paged, while complaints go to `err` and leave
// `out` empty. The status is 0 when the text was delivered, 1 when it was not, and kExitUsage for
// a usage error, in line with the table at the end of help_text().
int answer_options(const Options& options, std::FILE* out, std::FILE* err) {
    switch (options.action) {
    case Action::help:
    // The braces give `text` a scope of its own. Without them the jump to a later case would pass
    // over its initialisation, which C++ does not allow.
    case Action::version: {
        // Both actions share this branch so that the write check and its statuses are the same for
        // the two texts; only the chosen one is built.
        const std::string text = options.action == Action::help ? help_text() : version_text();
        if (write_all(out, text)) return 0;
        // The message can give no reason, because write_all() returns only true or false. It goes
        // to `err`, as `out` is the stream that has just failed.
        std::fprintf(err, "%s: write error\n", kProgram);
        return 1;
    }
    case Action::usage_error:
        // The newline is added after visible_text() has run, so it ends the message whatever that
        // call does to control characters in the quoted part. The result of write_all() is dropped
        // on purpose: with `err` unwritable there is nowhere left to complain, and the status
        // still tells the shell.
        write_all(err, visible_text(options.error) + "\n");  // it may quote what was typed
        return kExitUsage;
    // Any other action gets 0 with nothing written, the same value as a help text that was
    // delivered. A caller therefore has to look at options.action, not at this result, to know
    // whether the program still has work to do.
    default: return 0;
    }
}

}  // namespace tarven
