/*
 * Decides, for a numeric edit field, whether a text is a well-formed number in range, and what a
 * keystroke or Delete turns the field into. Each key handler first builds the text the key would
 * produce (TextAfterChar, TextAfterDelete). CheckText then classifies that text, and Decide maps
 * the class to accept, reject or replace-with-limit. The values stored by SetParams drive every
 * check, and LimitText writes a limit the way the field shows numbers.
 */
#include "dialogs/NumEditRules.h"

#include <algorithm>

#include "platform/system/Format.h"
#include "platform/system/Numbers.h"

namespace vx::dialogs {
namespace {

// Decimal places allowed per format code: code 2 accepts "1.234" but not "1.2345". A result of -1
// places no limit on decimals, and in LimitText it makes the limit a whole number.
int MaxDecimals(int16_t code) {
    switch (code) {
        case 1: return 2;
        case 2: return 3;
        case 5: return 1;
        default: return -1;  // not counted
    }
}

// The field holds ASCII only (the key filter lets nothing else in), so character
// offsets are byte offsets; anything else is clamped into the text.
void ClampRange(std::string_view text, long& from, long& to) {
    const long n = static_cast<long>(text.size());
    from = std::clamp(from, 0L, n);
    to = std::clamp(to, 0L, n);
    // A selection given backwards (caret before anchor) is swapped, so the erase length to - from
    // is never negative.
    if (from > to) std::swap(from, to);
}

}  // namespace

void NumEditRules::SetParams(double minimum, double maximum, bool wholeNumbersOnly, int16_t formatCode,
                             int textLimit, bool checkOnLeave) {
    mMinimum = minimum;
    mMaximum = maximum;
    mWholeNumbersOnly = wholeNumbersOnly;
    mFormatCode = formatCode;
    mTextLimit = textLimit;
    mCheckOnLeave = checkOnLeave;
}

NumEditRules::Check NumEditRules::CheckText(std::string_view text) const {
    // An empty text counts as valid so the user can clear the field while typing.
    if (text.empty()) return Check::Valid;
    bool started = false, point = false;
    int decimals = 0;
    for (char c : text) {
        // Spaces are allowed only before the first sign, digit or point: " 12" passes, "1 2" is
        // malformed.
        if (c == ' ') {
            if (started) return Check::Malformed;
        } else if (c == '-') {
            // A minus is accepted only as the first non-space character, and only when the minimum
            // is below zero.
            if (started || !(mMinimum < 0.0)) return Check::Malformed;
            started = true;
        } else if (c == '.') {
            if (point || mWholeNumbersOnly) return Check::Malformed;
            point = started = true;
        } else if (c >= '0' && c <= '9') {
            started = true;
            if (point) ++decimals;
        } else {
            return Check::Malformed;
        }
    }
    const int maxDecimals = MaxDecimals(mFormatCode);
    if (maxDecimals >= 0 && decimals > maxDecimals) return Check::Malformed;
    const double value = AtoF(text);
    if (value > mMaximum) return Check::AboveMaximum;
    if (value < mMinimum) return Check::BelowMinimum;
    return Check::Valid;
}

bool NumEditRules::IsValidText(std::string_view text) const { return CheckText(text) == Check::Valid; }

std::string NumEditRules::LimitText(double limit) const {
    // Whole-number fields write the limit with "%d" after truncation, so a maximum of 99.9 shows
    // as "99". Otherwise the limit gets the format's decimals, e.g. two for code 1.
    const int decimals = mWholeNumbersOnly ? -1 : MaxDecimals(mFormatCode);
    if (decimals < 0) return FormatC("%d", TruncToInt32(limit));
    return FormatFixed(limit, decimals);
}

std::optional<std::string> NumEditRules::ClampText(std::string_view text) const {
    const double value = AtoF(text);
    if (value > mMaximum) return LimitText(mMaximum);
    if (value < mMinimum) return LimitText(mMinimum);
    return std::nullopt;
}

bool NumEditRules::MayHold(std::string_view text) const {
    const Check check = CheckText(text);
    // Typing toward a positive minimum passes through smaller numbers ("5" on the way
    // to 50 in a 10..100 field); leaving the field and the dialog's OK check the range.
    return check == Check::Valid || (check == Check::BelowMinimum && mMinimum > 0.0);
}

// Malformed text is rejected and the field stays as it was. Text above the maximum is replaced by
// the maximum. Text below a positive minimum is accepted, as in MayHold. Text below a minimum of
// zero or less, such as "-5" in a -3..10 field, is replaced by the minimum.
NumEditKeyResult NumEditRules::Decide(const std::string& wouldBe) const {
    switch (CheckText(wouldBe)) {
        case Check::Valid: return {true, std::nullopt};
        case Check::Malformed: return {};
        case Check::AboveMaximum: return {false, LimitText(mMaximum)};
        case Check::BelowMinimum:
            if (mMinimum > 0.0) return {true, std::nullopt};
            return {false, LimitText(mMinimum)};
    }
    return {};
}

NumEditKeyResult NumEditRules::OnChar(std::string_view text, long from, long to, char32_t key) const {
    // The decimal key of a German number pad types a comma; dropping it would turn
    // "10,5" into 105.
    const char32_t typed = key == ',' ? U'.' : key;
    // Any other key gets the default result: not accepted, and nothing to put in its place.
    const bool considered = typed == kBackspace || typed == ' ' || typed == '+' || typed == '-' || typed == '.' ||
                            (typed >= '0' && typed <= '9');
    if (!considered) return {};
    NumEditKeyResult result = Decide(TextAfterChar(text, from, to, typed));
    // When a comma became a point and the result is accepted, typeInstead tells the control to
    // insert '.' in place of ','.
    if (result.accept && typed != key) result.typeInstead = typed;
    return result;
}

NumEditKeyResult NumEditRules::OnDelete(std::string_view text, long from, long to) const {
    return Decide(TextAfterDelete(text, from, to));
}

std::optional<std::string> NumEditRules::OnLeave(std::string_view text) const {
    // Without check-on-leave, or with an empty field, the text stays; otherwise ClampText returns
    // a limit only when the value is out of range.
    if (!mCheckOnLeave || text.empty()) return std::nullopt;
    return ClampText(text);
}

std::string TextAfterChar(std::string_view text, long from, long to, char32_t key) {
    ClampRange(text, from, to);
    std::string out(text);
    if (key == NumEditRules::kBackspace) {
        if (from == to) {
            // Backspace with the caret at offset 0 and no selection leaves the text unchanged.
            if (from == 0) return out;
            out.erase(static_cast<size_t>(from - 1), 1);
        } else {
            out.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
        }
        return out;
    }
    out.replace(static_cast<size_t>(from), static_cast<size_t>(to - from), 1, static_cast<char>(key));
    return out;
}

std::string TextAfterDelete(std::string_view text, long from, long to) {
    ClampRange(text, from, to);
    std::string out(text);
    if (from == to) {
        // Delete with the caret at the end of the text and no selection leaves it unchanged.
        if (from < static_cast<long>(out.size())) out.erase(static_cast<size_t>(from), 1);
    } else {
        out.erase(static_cast<size_t>(from), static_cast<size_t>(to - from));
    }
    return out;
}

}  // namespace vx::dialogs
