#pragma once
// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms), for any
// year. The UTC text forms, the days of the calendar and the property lists all count with these.
#include <cstdint>

namespace quorvel::CivilDays {

struct Date {
    int64_t year;
    int64_t month;  // 1-12
    int64_t day;    // 1-31
};

int64_t from(int64_t year, int64_t month, int64_t day);
Date date(int64_t days);
// 1 for Sunday through 7 for Saturday.
int64_t weekday(int64_t days);

}  // namespace quorvel::CivilDays
