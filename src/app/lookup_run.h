// tarven --lookup: the stations of logs that wait for an answer looked up
// in the online callbook, each answer kept in the program's database as it
// arrives.
#pragma once

#include <cstdio>
#include <optional>

#include "answers/callbook_entry.h"
#include "app/options.h"

namespace tarven {

int lookup_command(const Options& options, std::FILE* err);

// An entry older than this is fetched again.
inline constexpr int kCallbookDays = 180;
// Whether a station whose entry is `entry` (none: never fetched) is looked
// up on `today`.
bool needs_lookup(const std::optional<CallbookEntry>& entry, const Date& today, bool refresh);

}  // namespace tarven
