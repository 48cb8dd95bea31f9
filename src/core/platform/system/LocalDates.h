#pragma once
#include <ctime>
#include <string>

namespace vx {

/// Dates and times as the user reads them: the short date and the time without seconds
/// of the user's LC_TIME locale. A "C" or "POSIX" locale (or one the system lacks) gives
/// the German "dd.MM.yyyy" and "HH:MM". A named locale (such as "en_US.UTF-8") takes its
/// place; null means the locale the process took for LC_TIME. The process's own locale
/// is never changed.
std::string ShortDateText(int year, int month, int day, const char* localeName = nullptr);
/// Date and time of a broken-down local time, joined by a blank.
std::string ShortDateTimeText(const std::tm& local, const char* localeName = nullptr);

}  // namespace vx
