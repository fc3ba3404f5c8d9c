// The award page and the README's pictures in a real browser: headless
// Chromium loads the page and the picture the program writes
// (--report --format=html|svg), and the test reads back what it made of
// them (the DOM, the positions of the characters, screenshots).
//
// With TARVEN_PICTURES_DIR set (make screenshots does), the page's
// screenshots and its picture are also written there for the README.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include <nlohmann/json.hpp>

#include "e2e/award_tiles.h"
#include "unit/award/award_logs.h"
#include "e2e/run_command.h"
#include "award/report.h"
#include "regions/regions.h"

namespace tarven::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path kSource = TARVEN_SOURCE_DIR;
// A hung browser fails the test instead of hanging it.
constexpr std::chrono::seconds kBrowserTimeout{30};


std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Headless Chromium with a profile of its own in `folder`.
CommandResult chromium(const TempFolder& folder, std::vector<std::string> args) {
    std::vector<std::string> argv = {"chromium",
                                     "--headless",
                                     "--no-sandbox",
                                     "--disable-gpu",
                                     "--no-first-run",
                                     "--hide-scrollbars",
                                     "--user-data-dir=" + (folder.path() / "profile").string()};
    argv.insert(argv.end(), args.begin(), args.end());
    CommandOptions options;
    options.timeout = kBrowserTimeout;
    options.env = {"HOME=" + folder.path().string()};
    return run_command(argv, options);
}

std::string file_url(const fs::path& path) { return "file://" + fs::absolute(path).string(); }

// The width and height in a PNG's header; 0, 0 when it is none.
std::pair<unsigned, unsigned> png_size(const std::string& png) {
    if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return {0, 0};
    auto be32 = [&](std::size_t at) {
        unsigned v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(png[at + i]);
        return v;
    };
    return {be32(16), be32(20)};
}

// ---- The page of a log, as the program writes it ----------------------------

struct LogPage {
    Json report;       // tarven --report --format=json
    std::string html;  // tarven --report --format=html
    std::string svg;   // tarven --report --format=svg
};

// `log` as named from `folder`, so the page names it as a user would.
LogPage page_of(const fs::path& log, const fs::path& folder = {}) {
    LogPage out;
    CommandOptions in_folder;
    in_folder.cwd = folder;
    const auto run = [&in_folder](std::vector<std::string> args) { return run_command(args, in_folder); };
    const CommandResult report = run({TARVEN_BINARY, "--report", "--format=json", log.string()});
    EXPECT_EQ(report.status, 0) << report.err;
    out.report = Json::parse(report.out);
    const CommandResult html = run({TARVEN_BINARY, "--report", "--format=html", log.string()});
    EXPECT_EQ(html.status, 0) << html.err;
    out.html = html.out;
    const CommandResult svg = run({TARVEN_BINARY, "--report", "--format=svg", log.string()});
    EXPECT_EQ(svg.status, 0) << svg.err;
    out.svg = svg.out;
    return out;
}

std::string country_class(std::string_view name) {
    std::string out;
    for (char c : name) out += c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The tiles a browser made of the markup equal the report of the log.
void expect_tiles_as_reported(const std::vector<TileSeen>& tiles, const Json& report) {
    std::map<int, const Json*> reported;
    for (const Json& r : report["regions"]) reported[r["region"].get<int>()] = &r;
    ASSERT_EQ(tiles.size(), static_cast<std::size_t>(kRegionCount));
    std::map<int, int> seen;
    for (const TileSeen& t : tiles) {
        const int n = std::stoi(t.number);
        ++seen[n];
        const auto r = reported.find(n);
        const std::string state = r == reported.end()          ? "missing"
                                  : (*r->second)["confirmed"] ? "confirmed"
                                                              : "worked";
        EXPECT_EQ(t.state, state) << n;
        EXPECT_EQ(t.colour, block_colour(static_cast<RegionNumber>(n))) << n;
        if (r != reported.end()) {
            EXPECT_EQ(t.country, country_class((*r->second)["country"].get<std::string>())) << n;
            EXPECT_NE(t.title.find((*r->second)["name"].get<std::string>()), std::string::npos) << t.title;
        }
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kRegionCount));
    for (const auto& [n, times] : seen) EXPECT_EQ(times, 1) << n;
}

TEST(BrowserTest, ThePageOfALogShowsWhatItsReportSays) {
    TempFolder folder;
    const LogPage log = page_of(fs::path("doc") / "example.adi", kSource);
    const fs::path html = folder.write("award.html", log.html);
    const fs::path svg = folder.write("award.svg", log.svg);

    // Debian's tidy finds no error in the page (exit status 2 is errors).
    const CommandResult tidy = run_command({"tidy", "-q", "-e", html.string()});
    ASSERT_TRUE(tidy.started);
    EXPECT_LT(tidy.status, 2) << tidy.err;

    const CommandResult dom = chromium(folder, {"--dump-dom", file_url(html)});
    ASSERT_EQ(dom.status, 0) << dom.err;
    expect_tiles_as_reported(region_tiles_in(dom.out), log.report);
    // The tables as the browser built them: a row for each member state the
    // report names, and the question with its country.
    for (const Json& c : log.report["countries"])
        EXPECT_NE(dom.out.find("</span>" + c["country"].get<std::string>() + "</th>"), std::string::npos)
            << c["country"];
    EXPECT_NE(dom.out.find("<th scope=\"row\">England</th><td>Please insert the number of the County:"),
              std::string::npos);
    EXPECT_NE(dom.out.find("<th scope=\"rowgroup\" colspan=\"6\">177 Ionian Islands, Greece</th></tr>\n"
                           "<tr><td class=\"date\">2024-04-02</td>"),
              std::string::npos);
    EXPECT_NE(dom.out.find("<td>SV8ABC</td>"), std::string::npos);

    // The picture alone is well-formed SVG with the same tiles.
    const CommandResult picture = chromium(folder, {"--dump-dom", file_url(svg)});
    ASSERT_EQ(picture.status, 0) << picture.err;
    EXPECT_EQ(picture.out.find("parsererror"), std::string::npos) << picture.out.substr(0, 2000);
    expect_tiles_as_reported(region_tiles_in(picture.out), log.report);

    // Screenshots at a desktop's and at a phone's width.
    const std::pair<const char*, std::pair<unsigned, unsigned>> shots[] = {{"award.png", {1100, 1500}},
                                                                          {"award-phone.png", {390, 1500}}};
    const char* pictures = std::getenv("TARVEN_PICTURES_DIR");
    for (const auto& [name, size] : shots) {
        const fs::path png = folder.path() / name;
        const CommandResult shot =
            chromium(folder, {"--screenshot=" + png.string(),
                              "--window-size=" + std::to_string(size.first) + "," + std::to_string(size.second),
                              file_url(html)});
        ASSERT_EQ(shot.status, 0) << shot.err;
        EXPECT_EQ(png_size(read_file(png)), size) << name;
        if (pictures != nullptr && *pictures != '\0') fs::copy_file(png, fs::path(pictures) / name, fs::copy_options::overwrite_existing);
    }
    if (pictures != nullptr && *pictures != '\0')
        fs::copy_file(svg, fs::path(pictures) / "award.svg", fs::copy_options::overwrite_existing);
}

// ---- The page on a phone and on a desktop ----------------------------------

// The test's own page: the report in a frame of the given width, measured
// once it has loaded; the report itself holds no script.
constexpr const char* kFitScript = R"(
document.getElementById('page').addEventListener('load', () => {
  const doc = document.getElementById('page').contentDocument;
  const r = {scrollWidth: doc.documentElement.scrollWidth, overflowing: [], brokenDates: [], spots: 0};
  for (const box of doc.querySelectorAll('.scroll, .map')) {
    const table = box.querySelector('table');
    const name = table ? table.className : box.className;
    if (box.scrollWidth > box.clientWidth) r.overflowing.push(name);
  }
  for (const cell of doc.querySelectorAll('td.date')) {
    const range = doc.createRange();
    range.selectNodeContents(cell);
    if (range.getClientRects().length > 1) r.brokenDates.push(cell.textContent);
  }
  r.spots = doc.querySelectorAll('a.spot').length;
  const named = doc.getElementById('region-56');
  r.targetShown = named ? getComputedStyle(named).display : 'none';
  r.nameHidden = getComputedStyle(doc.getElementById('region-57')).display;
  document.getElementById('out').textContent = 'MEASURED' + JSON.stringify(r) + 'END';
});
)";

// At a phone's 390 px no scroll sideways but in the map's and the matrix's
// own boxes, every table wrapped to fit, no date broken; at 1280 px none
// at all. A tap on a tile (its link, followed here) shows its name.
TEST(BrowserTest, ThePageFitsAPhoneAndADesktop) {
    TempFolder folder;
    const CommandResult page =
        run_command({TARVEN_BINARY, "--report", "--format=html", "--by=band", "--qsl-wanted",
                     (kSource / "doc" / "example.adi").string(),
                     (kSource / "tests" / "fixtures" / "report" / "views.adi").string()});
    ASSERT_EQ(page.status, 0) << page.err;
    folder.write("page.html", page.out);
    for (const int width : {390, 1280}) {
        SCOPED_TRACE(width);
        const fs::path wrapper = folder.write(
            "fit-" + std::to_string(width) + ".html",
            "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>fit</title><style>body{margin:0}"
            "iframe{border:0;display:block}</style></head><body><iframe id=\"page\" width=\"" +
                std::to_string(width) + "\" height=\"800\" src=\"page.html#region-56\"></iframe><pre id=\"out\">"
                "</pre><script>" + std::string(kFitScript) + "</script></body></html>");
        const CommandResult dom = chromium(
            folder, {"--allow-file-access-from-files", "--virtual-time-budget=5000", "--dump-dom", file_url(wrapper)});
        ASSERT_EQ(dom.status, 0) << dom.err;
        const std::size_t from = dom.out.find("MEASURED{");
        ASSERT_NE(from, std::string::npos) << dom.out.substr(0, 2000);
        const std::size_t to = dom.out.find("}END", from);
        ASSERT_NE(to, std::string::npos);
        const Json r = Json::parse(dom.out.substr(from + 8, to + 1 - from - 8));
        EXPECT_LE(r["scrollWidth"].get<int>(), width) << r.dump();
        for (const Json& name : r["overflowing"]) {
            const std::string box = name.get<std::string>();
            // The map and the matrix scroll in their own boxes on a phone.
            const bool own = width < 400 && (box == "map" || box == "matrix");
            EXPECT_TRUE(own) << box << " " << r.dump();
        }
        EXPECT_TRUE(r["brokenDates"].empty()) << r.dump();
        EXPECT_EQ(r["spots"], kRegionCount);
        EXPECT_EQ(r["targetShown"], "block");
        EXPECT_EQ(r["nameHidden"], "none");
    }
}

// The page with its matrix and every contact to ask a QSL for: no error
// for tidy either.
TEST(BrowserTest, TidyFindsNoErrorInThePageOfAMatrix) {
    TempFolder folder;
    const CommandResult page = run_command({TARVEN_BINARY, "--report", "--format=html", "--by=band",
                                            (kSource / "tests" / "fixtures" / "report" / "views.adi").string()});
    ASSERT_EQ(page.status, 0) << page.err;
    ASSERT_NE(page.out.find("id=\"breakdown\""), std::string::npos);
    const fs::path html = folder.write("matrix.html", page.out);
    const CommandResult tidy = run_command({"tidy", "-q", "-e", html.string()});
    ASSERT_TRUE(tidy.started);
    EXPECT_LT(tidy.status, 2) << tidy.err;
}

// Every section, and texts that need escaping or are not UTF-8: still no
// error for tidy.
TEST(BrowserTest, TidyFindsNoErrorInAPageWithEverySection) {
    ViewOptions options;
    options.by = ViewBy::band;
    AwardReport report = test::mixed_report(options);
    static const std::string odd = "<i>\"Q&A\"</i> 'x' \xFF\x01";
    ContactFields fields;
    fields.band = "20m";
    fields.mode = odd;
    report.add(test::placed_contact(136, odd, false, Date{2024, 3, 12}), fields);
    report.add(test::waiting_contact(odd, "United Kingdom", odd), ContactFields{});
    report.add(test::waiting_contact("G4XYZ", "United Kingdom", odd), ContactFields{});
    TempFolder folder;
    const fs::path html = folder.write("every-section.html", render_html(report, odd));
    const CommandResult tidy = run_command({"tidy", "-q", "-e", html.string()});
    ASSERT_TRUE(tidy.started);
    EXPECT_LT(tidy.status, 2) << tidy.err;
}

// ---- The README's pictures of the terminal ---------------------------------

// Each picture in a frame of its own, loaded as an SVG file as an <img>
// would; the script writes where the browser put each character.
constexpr const char* kMeasureScript = R"(
window.addEventListener('load', () => {
  const out = [];
  for (const frame of document.querySelectorAll('iframe')) {
    const doc = frame.contentDocument;
    const picture = {file: frame.dataset.file, texts: []};
    if (!doc || !doc.documentElement || doc.documentElement.localName !== 'svg') {
      picture.error = 'not loaded as SVG';
    } else {
      for (const t of doc.querySelectorAll('text')) {
        const xs = [];
        for (let i = 0; i < t.getNumberOfChars(); ++i) xs.push(t.getStartPositionOfChar(i).x);
        picture.texts.push({x: Number(t.getAttribute('x')), width: Number(t.getAttribute('textLength')),
                            text: t.textContent, xs});
      }
    }
    out.push(picture);
  }
  document.getElementById('result').textContent = JSON.stringify(out);
});
)";

// UTF-16 units, as a browser counts the characters of a text.
std::size_t utf16_length(const std::string& utf8) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if ((b & 0xC0) != 0x80) n += b >= 0xF0 ? 2 : 1;
    }
    return n;
}

TEST(BrowserTest, TerminalPicturesKeepTheTerminalsColumns) {
    constexpr double kCellWidth = 10;  // tests/tools/screenshot.cpp
    constexpr double kLeft = 10;       // the margin before the first column
    std::vector<fs::path> pictures;
    for (const fs::directory_entry& e : fs::directory_iterator(kSource / "doc")) {
        if (e.path().extension() == ".svg" && read_file(e.path()).find("monospace") != std::string::npos)
            pictures.push_back(e.path());
    }
    std::sort(pictures.begin(), pictures.end());
    ASSERT_GE(pictures.size(), 4u);  // the menu, a search, the list, the report

    TempFolder folder;
    std::string page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>\n";
    for (const fs::path& p : pictures) {
        page += "<iframe width=\"840\" height=\"540\" data-file=\"" + p.filename().string() + "\" src=\"" +
                file_url(p) + "\"></iframe>\n";
    }
    page += "<pre id=\"result\"></pre>\n<script>" + std::string(kMeasureScript) + "</script></body></html>\n";
    const fs::path html = folder.write("measure.html", page);
    const CommandResult dom = chromium(folder, {"--allow-file-access-from-files", "--dump-dom", file_url(html)});
    ASSERT_EQ(dom.status, 0) << dom.err;
    const std::size_t start = dom.out.find("<pre id=\"result\">");
    const std::size_t end = dom.out.find("</pre>", start);
    ASSERT_NE(start, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    const Json measured =
        Json::parse(unescape_markup(std::string_view(dom.out).substr(start + 17, end - start - 17)));
    ASSERT_EQ(measured.size(), pictures.size()) << dom.out.substr(start, 500);

    for (const Json& picture : measured) {
        const std::string file = picture["file"];
        SCOPED_TRACE(file);
        ASSERT_FALSE(picture.contains("error")) << picture["error"];
        ASSERT_FALSE(picture["texts"].empty());
        for (const Json& t : picture["texts"]) {
            const std::string text = t["text"];
            const double x = t["x"];
            const std::size_t cells = utf16_length(text);
            // Each text starts at a column and spans one cell a character.
            const double column = (x - kLeft) / kCellWidth;
            EXPECT_DOUBLE_EQ(column, std::floor(column)) << text;
            EXPECT_DOUBLE_EQ(t["width"].get<double>(), kCellWidth * static_cast<double>(cells)) << text;
            // Every character, blanks included, where the terminal has it: a
            // collapsed run of blanks leaves fewer characters, stretched.
            const Json& xs = t["xs"];
            ASSERT_EQ(xs.size(), cells) << "'" << text << "' at column " << column;
            for (std::size_t i = 0; i < cells; ++i) {
                EXPECT_NEAR(xs[i].get<double>(), x + kCellWidth * static_cast<double>(i), 1.0)
                    << "'" << text << "' character " << i;
            }
        }
    }
}

}  // namespace
}  // namespace tarven::test
