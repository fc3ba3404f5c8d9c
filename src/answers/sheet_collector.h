// The answers sheet's rows from a walk through a log.
#pragma once

#include "answers/annotate.h"
#include "answers/needed_sheet.h"

namespace tarven {

// Feeds the sheet with every contact that waits for an answer (asked, or
// its answer refused), and with every contact that an answers file's
// answer placed: the sheet is where that answer is kept, so its row stays
// when the sheet is written again over itself.
class SheetCollector final : public LogVisitor {
public:
    explicit SheetCollector(NeededSheet& sheet) : sheet_(sheet) {}

    void judged(const AdifSegment& segment, const AdifSegment& record, const Contact& c) override;

private:
    NeededSheet& sheet_;
};

}  // namespace tarven
