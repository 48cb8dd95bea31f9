/*
 * Helps the file dialogs that save and open layouts: it checks a chosen name, turns filter text
 * into case-insensitive patterns, and strips pattern extensions a dialog may have appended to a
 * chosen name. ToDialogFilter produces the bracketed patterns, and WithoutFilterPattern reads the
 * same filter form back to find the tails to strip. Both therefore rely on the same
 * description|patterns field layout.
 */
#include "document/FileDialogRules.h"

#include <algorithm>
#include <vector>

#include "platform/system/Paths.h"

namespace vx {

bool IsAcceptableLayoutFileName(const std::filesystem::path& chosen) {
    // The base name ends at the last dot, so ".kqf" alone has none.
    const std::string name = PathText(chosen.filename());
    // For "my.layout.kqf" the base is "my.layout"; for "notes", with no dot, rfind gives npos and
    // the whole name is kept.
    const std::string base = name.substr(0, name.rfind('.'));
    // A base made only of spaces is refused, as is an empty one.
    if (base.empty() || base.find_first_not_of(' ') == std::string::npos) return false;
    return base.find_first_of("\\/:,;*?<>|\"%") == std::string::npos;
}

namespace {

std::string CaseInsensitivePattern(std::string_view pattern) {
    std::string out;
    bool inBrackets = false;
    for (char c : pattern) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        // Letters inside an existing [...] set are copied as written; sets are not nested, so the
        // first ']' ends one.
        if (c == '[') inBrackets = true;
        if (c == ']') inBrackets = false;
        if (!letter || inBrackets) {
            out += c;
            continue;
        }
        // Setting bit 0x20 lowers an ASCII letter and clearing it raises it: 'K' becomes "[kK]"
        // and 'q' becomes "[qQ]".
        const char lower = static_cast<char>(c | 0x20);
        const char upper = static_cast<char>(lower & ~0x20);
        out += '[';
        out += lower;
        out += upper;
        out += ']';
    }
    return out;
}

}  // namespace

std::string ToDialogFilter(std::string_view filter) {
    std::string text;
    for (char c : filter)
        if (c != '\n' && c != '\r') text += c;
    while (!text.empty() && text.back() == '|') text.pop_back();
    // Fields alternate: description, patterns; only the patterns change.
    std::string out;
    size_t start = 0;
    for (int field = 0;; ++field) {
        const size_t bar = text.find('|', start);
        const std::string_view part = std::string_view(text).substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        // Odd fields are patterns, so "Layouts|*.kqf" becomes "Layouts|*.[kK][qQ][fF]".
        out += field % 2 ? CaseInsensitivePattern(part) : std::string(part);
        if (bar == std::string::npos) break;
        out += '|';
        start = bar + 1;
    }
    return out;
}

std::filesystem::path WithoutFilterPattern(const std::filesystem::path& chosen, std::string_view dialogFilter) {
    // The patterns' extensions that hold a wildcard: "*.[kK][qQ][fF]" gives ".[kK][qQ][fF]".
    std::vector<std::string> appended;
    size_t start = 0;
    // After the last field, start moves past the end and the loop stops; an empty filter still
    // yields one empty field.
    for (int field = 0; start <= dialogFilter.size(); ++field) {
        const size_t bar = std::min(dialogFilter.find('|', start), dialogFilter.size());
        std::string_view part = dialogFilter.substr(start, bar - start);
        while (field % 2 && !part.empty()) {
            const size_t semicolon = std::min(part.find(';'), part.size());
            const std::string_view pattern = part.substr(0, semicolon);
            // Only patterns starting with "*." whose text from the dot on holds '[', '*' or '?'
            // are kept: "*.kqf" is skipped, "*.[kK][qQ][fF]" gives ".[kK][qQ][fF]".
            if (pattern.size() > 2 && pattern.substr(0, 2) == "*." &&
                pattern.find_first_of("[*?", 1) != std::string_view::npos)
                appended.emplace_back(pattern.substr(1));
            part.remove_prefix(std::min(semicolon + 1, part.size()));
        }
        start = bar + 1;
    }
    std::string name = PathText(chosen.filename());
    // Tails are compared literally and stripping repeats until none matches, so "a.[kK][qQ][fF]"
    // becomes "a"; a name no longer than the tail is kept whole.
    for (bool stripped = true; stripped;) {
        stripped = false;
        for (const std::string& tail : appended)
            if (name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0) {
                name.erase(name.size() - tail.size());
                stripped = true;
            }
    }
    return chosen.parent_path() / std::filesystem::path(name);
}

}  // namespace vx
