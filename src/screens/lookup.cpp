// "ER Lookup": one region by its number, or the colour-coded list of all.
#include "screens/screens.h"

namespace tarven {

namespace {

// The list's pages: three columns of up to 19 entries each.
struct ListColumn {
    int column;
    RegionNumber from, to;
};
constexpr int kFirstListRow = 3;
constexpr ListColumn kPages[][3] = {
    {{1, 1, 19}, {25, 20, 38}, {48, 39, 57}},
    {{1, 58, 76}, {25, 77, 95}, {48, 96, 114}},
    {{1, 115, 133}, {25, 134, 152}, {48, 153, 171}},
    {{1, 172, 190}, {25, 191, 209}, {48, 210, 228}},
    {{1, 229, 242}, {0, 0, -1}, {0, 0, -1}},
};

void set_block_colour(Console& c, RegionNumber n) {
    if (const int colour = block_colour(n); colour >= 0) c.set_colour(colour);
}

Next complete_list(Session& s) {
    Console& c = s.console;
    c.clear_screen();
    c.move_to(1, 2);
    c.print_line("Complete list of Euro-Regions");
    bool first_page = true;
    for (const auto& page : kPages) {
        if (!first_page) c.clear_screen();
        first_page = false;
        // Each column is printed whole before the next, so an entry wider
        // than its column is covered by the next column's entry.
        for (const ListColumn& col : page) {
            for (RegionNumber n = col.from; n <= col.to; ++n) {
                c.move_to(kFirstListRow + (n - col.from), col.column);
                set_block_colour(c, n);
                c.print_number(n);
                c.print_line(region_name(n));
            }
        }
        c.print_line("");
        c.print_line("Hit any key");
        c.wait_key();
    }
    return {main_menu};
}

}  // namespace

Next region_lookup(Session& s) {
    Console& c = s.console;
    for (;;) {
        c.clear_screen();
        c.move_to(1, 15);
        c.set_colour(kYellow);
        c.print_line("Euro-Region Lookup");
        c.print_line("");
        const RegionNumber n = c.ask_number("Enter a number from 1 to 242, type 0 for the list: ");
        c.print_line("");
        if (n == 0) return complete_list(s);
        if (n < 0 || n > kRegionCount) continue;

        set_block_colour(c, n);
        c.print_text("The ER nr.");
        c.print_number(n);
        c.print_line("is: " + std::string(region_name(n)));
        c.set_colour(kLightCyan);
        c.print_line("");
        return {c.ask_yes_no("another search? (y/n) ") == "Y" ? main_menu : farewell};
    }
}

}  // namespace tarven
