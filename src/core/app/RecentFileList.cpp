/*
 * Keeps recent file paths in memory, most recent first. Read and Write move them to and from the
 * settings store section under keys "File1" upward. Add makes a path absolute and normal before it
 * moves it to the front, so the same file is listed once. MenuText builds the numbered, mnemonic
 * menu label.
 */
#include "app/RecentFileList.h"

#include <algorithm>
#include <system_error>

#include "app/SettingsStore.h"

namespace vx {
namespace {

// Index 0 gives "File1".
std::string EntryKey(size_t index) { return "File" + std::to_string(index + 1); }

}  // namespace

void RecentFileList::Read(const SettingsStore& store) {
    mEntries.clear();
    for (size_t i = 0; i < kMaxEntries; ++i) {
        std::string text = store.GetString(kSection, EntryKey(i));
        // A missing key leaves no gap: if only "File2" holds a name, it becomes entry 0.
        if (text.empty()) continue;
        std::filesystem::path path(text);
        if (std::find(mEntries.begin(), mEntries.end(), path) == mEntries.end()) mEntries.push_back(path);
    }
}

bool RecentFileList::Write(SettingsStore& store) const {
    return store.Batch([this](SettingsStore& s) {
        // The whole section is removed before the rewrite, so keys beyond the current count do not
        // survive. The result is Batch's.
        s.Remove(kSection);
        for (size_t i = 0; i < mEntries.size(); ++i) s.SetString(kSection, EntryKey(i), mEntries[i].string());
    });
}

void RecentFileList::Add(const std::filesystem::path& path) {
    // The store cannot keep a name with a line break.
    if (path.empty() || path.native().find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) return;
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(path, ec);
    // If the absolute path cannot be made, the path is kept as given.
    if (ec) absolute = path;
    // Normalising makes "a/./b" and "a/b" compare equal, so the removal below finds the earlier
    // entry.
    absolute = absolute.lexically_normal();
    mEntries.erase(std::remove(mEntries.begin(), mEntries.end(), absolute), mEntries.end());
    mEntries.insert(mEntries.begin(), absolute);
    if (mEntries.size() > kMaxEntries) mEntries.resize(kMaxEntries);
}

void RecentFileList::RemoveFirst() { Remove(0); }

void RecentFileList::Remove(size_t index) {
    // An index past the end does nothing.
    if (index < mEntries.size()) mEntries.erase(mEntries.begin() + static_cast<std::ptrdiff_t>(index));
}

std::string RecentFileList::MenuText(size_t index) const {
    // at throws for an index past the end.
    std::string name = mEntries.at(index).filename().string();
    // The mnemonic is the number's last digit: the tenth is "1&0", so that 1 chooses the
    // first entry alone and 0 the tenth.
    const std::string number = std::to_string(index + 1);
    std::string text = number.substr(0, number.size() - 1) + '&' + number.back() + ' ';
    for (char c : name) {
        // '&' is doubled so it shows as itself: "A&B" becomes "A&&B".
        if (c == '&') text += '&';
        text += c;
    }
    return text;
}

}  // namespace vx
