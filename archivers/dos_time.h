// DOS date and time stamps (local time, two-second steps), as archive
// headers and the member record carry them.
#pragma once

#include <cstdint>
#include <ctime>

namespace archivers {

std::time_t FromDosDateTime(uint16_t date, uint16_t time);
// Times before 1980 become 1980-01-01 00:00, the first DOS time.
void ToDosDateTime(std::time_t when, uint16_t& date, uint16_t& time);

}  // namespace archivers
