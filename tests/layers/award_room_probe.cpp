// A program of the logbook rooms alone: it annotates standard input to
// standard output and tallies the award, so every room below is linked in.
#include <unistd.h>

#include "award/award.h"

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
    tarven::AwardReport report;
    return counts.malformed == 0 && report.worked() == 0 ? 0 : 1;
}
