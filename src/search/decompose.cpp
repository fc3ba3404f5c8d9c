// A callsign split into the characters the routing and the rules decide on.
#include <ostream>

#include "search/search.h"

namespace tarven {

CallsignParts decompose(std::string_view call) {
    CallsignParts p;
    p.call.assign(call);
    decompose_pieces(call, p);
    return p;
}

void decompose_pieces(std::string_view call, CallsignParts& p) {
    // Character n (from 1), or the empty text when the call is shorter.
    auto char_at = [call](std::size_t n) { return n <= call.size() ? call.substr(n - 1, 1) : std::string_view(); };
    p.tail = call.size() < 2 ? call : call.substr(call.size() - 2);
    p.first = char_at(1);
    p.second = char_at(2);
    p.area = char_at(3);
    p.third = p.area;
    p.fourth = char_at(4);
    if (p.tail.size() == 2 && p.tail[0] == '/') p.area = p.tail.view().substr(1);
}

void PrintTo(const Piece& piece, std::ostream* os) { *os << '"' << piece.view() << '"'; }

}  // namespace tarven
