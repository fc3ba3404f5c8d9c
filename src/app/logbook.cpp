// `tarven --annotate` and `tarven --report`: ADIF logbooks.
#include "app/front_ends.h"

namespace tarven {

int annotate_command(const Options&, std::FILE* err) {
    std::fputs("tarven: --annotate is not built yet\n", err);
    return kExitNotPlaced;
}

int report_command(const Options&, std::FILE*, std::FILE* err) {
    std::fputs("tarven: --report is not built yet\n", err);
    return kExitNotPlaced;
}

}  // namespace tarven
