/*
 * Gives tests their folders and scoped changes to the process. SourceFolder and OutputFolder are
 * found from the executable's folder, and FolderContents turns a tree into a map that can be
 * compared. TestRoot, ScopedEnv, ScopedLocale and UserPermissions each save what they change in
 * the constructor and put it back in the destructor. Guards made in one scope therefore unwind in
 * reverse order.
 */
#include "support/TestFolders.h"

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "platform/system/Folders.h"

namespace vx::test {

// Passed at run time rather than compiled in, so that objects do not depend on where
// the clone lies.
std::filesystem::path SourceFolder() {
    // A set but empty variable falls through to the cache, as if it were unset.
    if (const char* v = std::getenv("VX_SOURCE_DIR"); v && *v) return v;
    std::ifstream cache(ExecutableFolder() / ".." / "CMakeCache.txt");
    const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
    // rfind(key, 0) == 0 is a prefix test, so "CMAKE_HOME_DIRECTORY:INTERNAL=/src/vx" yields
    // "/src/vx"; a missing cache file ends the loop at once and the function throws.
    for (std::string line; std::getline(cache, line);)
        if (line.rfind(key, 0) == 0) return line.substr(key.size());
    throw std::runtime_error("source folder unknown: run the tests through ctest or set VX_SOURCE_DIR");
}

std::filesystem::path OutputFolder() {
    const std::filesystem::path p = ExecutableFolder() / ".." / "test-output";
    std::filesystem::create_directories(p);
    // The folder is made before the path is normalised, and create_directories throws when it
    // cannot make it; lexically_normal removes the "..".
    return p.lexically_normal();
}

std::map<std::string, std::string> FolderContents(const std::filesystem::path& folder) {
    std::map<std::string, std::string> entries;
    const auto add = [&](const std::filesystem::path& p) {
        struct stat st {};
        if (lstat(p.c_str(), &st) != 0) return;
        // st_mode holds the file-type bits as well as the permissions, so a file replaced by a
        // directory of the same mode still differs.
        std::string what = std::to_string(st.st_mode) + " " + std::to_string(st.st_uid);
        // Only regular files carry the time and bytes; a directory's own mtime is left out, so a
        // changed directory shows only through its changed entries.
        if (S_ISREG(st.st_mode))
            what += " " + std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + " " +
                    ReadFileBytes(p);
        std::error_code ec;
        // An unreadable link target leaves ec set and an empty path, giving " -> " with nothing
        // after it.
        if (S_ISLNK(st.st_mode)) what += " -> " + std::filesystem::read_symlink(p, ec).string();
        // The folder itself maps to ".", since a path relative to itself is ".".
        entries[p.lexically_relative(folder).string()] = what;
    };
    add(folder);
    // A walk error ends the loop quietly and keeps the entries gathered so far.
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        add(it->path());
    return entries;
}

TestRoot::TestRoot() {
    const char* base = std::getenv("TMPDIR");
    // mkdtemp writes the six X's in place, so tmpl then holds the name of the folder it made.
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/vx-test-XXXXXX";
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    mPath = tmpl;
}

TestRoot::~TestRoot() {
    std::error_code ec;
    // Errors are swallowed through ec, so the destructor never throws.
    std::filesystem::remove_all(mPath, ec);
}

ScopedEnv::ScopedEnv(const char* name, std::optional<std::string> value) : mName(name) {
    // An unset variable leaves mOld empty, so the destructor unsets it rather than setting it to
    // an empty value.
    if (const char* old = std::getenv(name)) mOld = old;
    if (value) setenv(name, value->c_str(), 1);
    else unsetenv(name);
}

ScopedEnv::~ScopedEnv() {
    if (mOld) setenv(mName.c_str(), mOld->c_str(), 1);
    else unsetenv(mName.c_str());
}

ScopedLocale::ScopedLocale(const char* name) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    // The name is copied because setlocale may overwrite the returned string on its next call.
    mOld = old ? old : "C";
    // A failed switch leaves the locale as it was, and the destructor still restores mOld.
    mActive = std::setlocale(LC_ALL, name) != nullptr;
}

ScopedLocale::~ScopedLocale() { std::setlocale(LC_ALL, mOld.c_str()); }

std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

namespace {
// The calling thread's capabilities, through the kernel's own interface (no libcap).
struct Capabilities {
    // Version 3 with pid 0 addresses the calling thread; capabilities below 32, both of these
    // among them, live in data[0].
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3]{};
    void Read() {
        if (syscall(SYS_capget, &header, data) != 0)
            throw std::system_error(errno, std::generic_category(), "capget");
    }
    void Write() {
        if (syscall(SYS_capset, &header, data) != 0)
            throw std::system_error(errno, std::generic_category(), "capset");
    }
};
constexpr unsigned kPastPermissions = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
}  // namespace

UserPermissions::UserPermissions() {
    Capabilities caps;
    caps.Read();
    mEffective = caps.data[0].effective;
    // Only the effective set is cleared; the permitted set keeps both, which is what lets the
    // destructor raise them again.
    caps.data[0].effective &= ~kPastPermissions;
    caps.Write();
}

UserPermissions::~UserPermissions() {
    try {
        Capabilities caps;
        caps.Read();
        caps.data[0].effective = mEffective;
        caps.Write();
    } catch (const std::exception&) {
        // The permitted set still holds them; only this thread's checks stay strict.
    }
}

}  // namespace vx::test
