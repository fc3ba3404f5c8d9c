// The farewell's date and time.
#pragma once

#include <string>

#include "app/session.h"

namespace tarven {

// The time taken to the nearest second: 50 hundredths or more count as one
// more second, carried on to the minutes, hours and, past midnight, the date.
LocalTime round_to_second(LocalTime time);

std::string format_date(const LocalTime& time);  // mm-dd-yyyy
std::string format_time(const LocalTime& time);  // hh:mm:ss

}  // namespace tarven
