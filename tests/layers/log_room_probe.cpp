// A program of the logbook's room alone: it annotates standard input to
// standard output, so every part below the logbook is linked in.
#include <unistd.h>

#include "log/annotate.h"

namespace {

class FdSink : public tarven::ByteSink {
public:
    void write(std::string_view bytes) override { (void)!::write(1, bytes.data(), bytes.size()); }
};

}  // namespace

int main() {
    tarven::FdSource in(0);
    FdSink out;
    const tarven::LogCounts counts = tarven::annotate_log(in, out, [](const tarven::LogNotice&) {});
    return counts.malformed == 0 ? 0 : 1;
}
