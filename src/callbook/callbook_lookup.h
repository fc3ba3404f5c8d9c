// Many stations looked up at once, a few requests at a time: each answer
// handed to the calling thread as it arrives, so that it is kept at once.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "callbook/callbook_client.h"

namespace tarven {

struct LookupRunEnd {
    bool stopped = false;  // the service could not be used: `why`
    std::string why;
    std::size_t handed = 0;  // results handed over
};

// Looks up `calls` on `jobs` connections (at least one). `take` runs on
// the calling thread for each result, in the order they arrive; false from
// it stops the run (no further request is begun). A result that stops the
// run (a wrong password, lookups used up, the service down) is not handed.
LookupRunEnd run_lookups(CallbookSession& session, const std::vector<std::string>& calls, unsigned jobs,
                         const std::function<bool(const std::string& call, const StationLookup& result)>& take);

}  // namespace tarven
