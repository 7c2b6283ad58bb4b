#pragma once
// Time and date texts of recordings and pictures, from the numbers the tables store.

#include <string>

namespace velmora
{

// The time separator of the user's locale (":" when the locale gives none that fits a
// Windows-1252 character).
char GLB_time_separator();

// hhmm as four digits with the separator after the second and "h" appended: 730 gives
// "07:30h", 5 gives "00:05h". A negative time (not recorded) gives "".
std::string recording_time_text(int hhmm, char separator = GLB_time_separator());

// ddmmyy as six digits, "-" after day and month, and the century 20 before a year whose first
// digit is 0 to 3, else 19: 10305 gives "01-03-2005", 10545 "01-05-1945". A negative date (not
// recorded) gives "".
std::string recording_date_text(int ddmmyy);

} // namespace velmora
