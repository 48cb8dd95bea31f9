#include "platform/system/LocalDates.h"

#include <langinfo.h>
#include <locale.h>

#include <cctype>
#include <clocale>
#include <string_view>

#include "platform/system/Utf8.h"

namespace vx {
namespace {

// A German program: without a language of its own the user reads German dates.
constexpr const char* kGermanDate = "%d.%m.%Y";
constexpr const char* kGermanTime = "%H:%M";

bool IsPlainC(std::string_view name) {
    return name.empty() || name == "C" || name == "POSIX" || name.starts_with("C.");
}

/// The LC_TIME part of one locale, kept per thread: headers are rebuilt at every draw.
class TimeLocale {
public:
    ~TimeLocale() { Release(); }
    /// The locale of that name, or none for a C locale or one the system lacks.
    locale_t Get(const std::string& name) {
        if (name != mName) {
            Release();
            mName = name;
            if (!IsPlainC(name)) mLocale = newlocale(LC_TIME_MASK, name.c_str(), locale_t(0));
        }
        return mLocale;
    }

private:
    void Release() {
        if (mLocale != locale_t(0)) freelocale(mLocale);
        mLocale = locale_t(0);
    }
    std::string mName;
    locale_t mLocale = locale_t(0);
};

locale_t LocaleOf(const char* localeName) {
    thread_local TimeLocale cache;
    if (localeName) return cache.Get(localeName);
    const char* current = std::setlocale(LC_TIME, nullptr);
    return cache.Get(current ? current : "C");
}

bool IsPunctuation(char c) { return static_cast<unsigned char>(c) < 0x80 && std::ispunct(static_cast<unsigned char>(c)); }

// The time format without its seconds: composite conversions are spelled out, then the
// seconds go with the separator before them ("%H:%M:%S" → "%H:%M") or, where a locale
// writes units after the numbers, with the unit after them.
void AppendWithoutSeconds(std::string& out, std::string_view format, locale_t locale, int depth) {
    size_t conversionEnd = out.size();
    bool skipUnit = false;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 >= format.size()) {
            if (skipUnit && format[i] != ' ') continue;
            skipUnit = false;
            out += format[i];
            continue;
        }
        skipUnit = false;
        size_t j = i + 1;
        if ((format[j] == 'E' || format[j] == 'O') && j + 1 < format.size()) ++j;
        const char c = format[j];
        const std::string_view conversion = format.substr(i, j - i + 1);
        i = j;
        if (depth < 3 && (c == 'T' || c == 'r' || c == 'X')) {
            const char* inner = c == 'T' ? "%H:%M:%S" : nl_langinfo_l(c == 'r' ? T_FMT_AMPM : T_FMT, locale);
            if (!inner || !*inner) inner = c == 'r' ? "%I:%M:%S %p" : "%H:%M:%S";
            AppendWithoutSeconds(out, inner, locale, depth + 1);
        } else if (c == 'S') {
            if (out.size() > conversionEnd && IsPunctuation(out.back()))
                out.pop_back();
            else
                skipUnit = true;
        } else {
            out += conversion;
        }
        conversionEnd = out.size();
    }
}

std::string Format(const std::tm& when, const std::string& format, locale_t locale) {
    char text[128];
    const size_t n = locale != locale_t(0) ? strftime_l(text, sizeof text, format.c_str(), &when, locale)
                                            : std::strftime(text, sizeof text, format.c_str(), &when);
    return std::string(text, n);
}

struct Formats {
    std::string date;
    std::string time;
};

Formats FormatsOf(locale_t locale) {
    if (locale == locale_t(0)) return {kGermanDate, kGermanTime};
    Formats f;
    const char* date = nl_langinfo_l(D_FMT, locale);
    f.date = date && *date ? date : kGermanDate;
    const char* time = nl_langinfo_l(T_FMT, locale);
    AppendWithoutSeconds(f.time, time && *time ? time : "%H:%M:%S", locale, 0);
    if (f.time.find('%') == std::string::npos) f.time = kGermanTime;
    return f;
}

// The text in the locale's forms; a locale whose texts are no UTF-8 (a Latin-1 locale's
// month name) gives the German forms instead, so nothing undrawable reaches the page.
std::string Write(const std::tm& when, bool withTime, const char* localeName) {
    locale_t locale = LocaleOf(localeName);
    const Formats f = FormatsOf(locale);
    std::string text = Format(when, f.date, locale);
    if (withTime) text += ' ' + Format(when, f.time, locale);
    if (IsValidUtf8(text) && !text.empty()) return text;
    text = Format(when, kGermanDate, locale_t(0));
    if (withTime) text += ' ' + Format(when, kGermanTime, locale_t(0));
    return text;
}

}  // namespace

std::string ShortDateText(int year, int month, int day, const char* localeName) {
    std::tm when{};
    when.tm_year = year - 1900;
    when.tm_mon = month - 1;
    when.tm_mday = day;
    // A weekday for the locales that write one; a copy, so that a damaged day is
    // written as it is, not moved into the next month.
    std::tm normal = when;
    if (timegm(&normal) != std::time_t(-1)) {
        when.tm_wday = normal.tm_wday;
        when.tm_yday = normal.tm_yday;
    }
    return Write(when, false, localeName);
}

std::string ShortDateTimeText(const std::tm& local, const char* localeName) { return Write(local, true, localeName); }

}  // namespace vx
