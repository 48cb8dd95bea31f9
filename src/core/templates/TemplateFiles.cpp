/*
 * Does the file work of template management: pointing a template's relative image paths at a new
 * folder name, setting its category, copying a standard template with its images into a user
 * template, and deleting a template with the pictures it names. Each file change first passes
 * TemplateFileStep, a process-wide step counter that FailTemplateFileStepForTests can arm so that
 * one chosen step fails. Template XML is read whole, parsed from memory with libxml2, edited
 * through LayoutElement, FirstObject and the quoted-text helpers, and written back with
 * SaveTemplateDocument. Copies record what they make in CreatedFiles so that a failure can remove
 * it. Deletion moves the template file aside first.
 */
#include "templates/TemplateFiles.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <libxml/parser.h>
#include <libxml/xpath.h>

#include "platform/system/AtomicFile.h"
#include "platform/system/Paths.h"
#include "platform/system/Utf8.h"
#include "templates/TemplateSummary.h"
#include "templates/XmlText.h"
#include "templates/XmlValueForms.h"

namespace vx {

namespace {
// gStepsTaken counts every step taken; gFailAt holds the absolute step number that fails, and 0
// means none.
std::atomic<int> gStepsTaken{0};
std::atomic<int> gFailAt{0};
}  // namespace

bool TemplateFileStep() {
    // The step is counted before the check, so a failing step still counts. Example: with 5 steps
    // taken, FailTemplateFileStepForTests(2) sets failAt to 7. Step 6 passes, step 7 fails, and
    // step 8 passes again.
    const int step = ++gStepsTaken;
    const int failAt = gFailAt.load();
    return failAt == 0 || step != failAt;
}

int FailTemplateFileStepForTests(int n) {
    const int taken = gStepsTaken.load();
    // n is counted from the steps taken so far and is stored as an absolute step number.
    gFailAt = n == 0 ? 0 : taken + n;
    return taken;
}

bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (!TemplateFileStep()) return false;
    // With RENAME_NOREPLACE the kernel refuses an existing target with EEXIST, so the check and
    // the rename happen as one step. MoveAside relies on that errno.
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

}  // namespace vx

// Renaming, recategorising and copying templates.

namespace vx {
namespace {

namespace fs = std::filesystem;

struct XmlDocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using XmlDoc = std::unique_ptr<xmlDoc, XmlDocFree>;

// NONET stops the parser from fetching anything over the network. NOERROR and NOWARNING keep
// libxml2 from printing its reports.
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

// Read through our own reader: libxml2 would take some file names as URIs.
XmlDoc ParseTemplateFile(const fs::path& path) {
    std::string bytes;
    // xmlReadMemory takes an int length, so a file longer than INT32_MAX bytes is refused rather
    // than cut short.
    if (!ReadWholeFile(path, bytes) || bytes.size() > size_t(INT32_MAX)) return nullptr;
    EnsureXmlParser();
    return XmlDoc(xmlReadMemory(bytes.data(), int(bytes.size()), nullptr, nullptr, kParseOptions));
}

bool IsElement(const xmlNode* n, const char* name) {
    return n && n->type == XML_ELEMENT_NODE && xmlStrEqual(n->name, BAD_CAST name);
}

// Skips text and comment children. A null parent gives null, which lets LayoutElement chain calls
// without checks.
xmlNodePtr FirstChildElement(xmlNodePtr parent, const char* name) {
    for (xmlNodePtr n = parent ? parent->children : nullptr; n; n = n->next)
        if (IsElement(n, name)) return n;
    return nullptr;
}

// The same nodes as "/root[1]/layout[1]/<name>[1]", without an XPath evaluation each.
xmlNodePtr LayoutElement(xmlDocPtr doc, const char* name) {
    xmlNodePtr root = xmlDocGetRootElement(doc);
    // A document whose root element is not "root" has no layout elements as far as this code is
    // concerned.
    if (!IsElement(root, "root")) return nullptr;
    return FirstChildElement(FirstChildElement(root, "layout"), name);
}

xmlNodePtr FirstObject(xmlDocPtr doc) {
    xmlNodePtr root = xmlDocGetRootElement(doc);
    return IsElement(root, "root") ? FirstChildElement(root, "object") : nullptr;
}

/// The element's text in the quoted form, quotes removed.
std::string QuotedText(xmlNodePtr node) {
    std::string text;
    // A null node gives an empty string, so callers only need to test the returned text.
    if (xmlChar* content = node ? xmlNodeGetContent(node) : nullptr) {
        text = reinterpret_cast<const char*>(content);
        xmlFree(content);
    }
    StripQuotes(text);
    return text;
}

bool SetQuotedText(xmlNodePtr node, std::string_view text) {
    // Fails when the text has no quoted XML form or the element cannot be set; callers then stop
    // before saving.
    const std::optional<std::string> quoted = ToXmlText(text, true);
    return quoted && SetXmlElementText(node, *quoted);
}

/// Unlinks and frees node together with the blank text that follows it (its line break).
void RemoveElement(xmlNodePtr node) {
    // Only a blank text node right after the element goes with it, so the file does not keep an
    // empty line where the element was.
    xmlNodePtr next = node->next;
    if (next && next->type == XML_TEXT_NODE && xmlIsBlankNode(next)) {
        xmlUnlinkNode(next);
        xmlFreeNode(next);
    }
    xmlUnlinkNode(node);
    xmlFreeNode(node);
}

bool SaveTemplateDocument(xmlDocPtr doc, const fs::path& path) {
    const std::optional<std::string> bytes = DumpXmlDocument(doc);
    // The step is checked after the document is dumped and before anything is written, so an
    // injected failure leaves the file untouched.
    if (!bytes || !TemplateFileStep()) return false;
    return bool(WriteFileAtomically(path, *bytes));
}

bool SetCategoryElement(const fs::path& path, std::string_view category, std::initializer_list<const char*> names) {
    XmlDoc doc = ParseTemplateFile(path);
    if (!doc) return false;
    // Only the first name present in the layout is set. Example: a file with NameGenre but no
    // NameMyTemplate gets its NameGenre set. A file with none of the names is not written and
    // gives false.
    for (const char* name : names)
        if (xmlNodePtr node = LayoutElement(doc.get(), name))
            return SetQuotedText(node, category) && SaveTemplateDocument(doc.get(), path);
    return false;
}

enum class FileCopy { Ok, Exists, Failed };

FileCopy CopyFileNoReplace(const fs::path& from, const fs::path& to) {
    if (!TemplateFileStep()) return FileCopy::Failed;
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return FileCopy::Failed;
    struct stat st {};
    // fstat on the open descriptor checks the same file that will be read; only regular files are
    // copied.
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return FileCopy::Failed;
    }
    // O_EXCL also refuses a dangling link at the target instead of writing through it.
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, st.st_mode & 0777);
    if (out < 0) {
        // errno is saved before close, which may change it.
        const bool exists = errno == EEXIST;
        ::close(in);
        return exists ? FileCopy::Exists : FileCopy::Failed;
    }
    bool ok = true;
    bool kernelCopy = true;
    std::vector<char> buffer;
    for (;;) {
        if (kernelCopy) {
            // Null offsets make the kernel advance both file positions, up to 1 GiB per call; a
            // return of 0 means end of file.
            const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t(1) << 30, 0);
            if (n > 0) continue;
            if (n == 0) break;
            if (errno == EINTR) continue;
            // These errors mean the kernel cannot copy this pair of files, for example across file
            // systems. The loop then goes on with read and write from the current positions; any
            // other error fails the copy.
            if (errno != ENOSYS && errno != EXDEV && errno != EINVAL && errno != EOPNOTSUPP) {
                ok = false;
                break;
            }
            kernelCopy = false;  // the offsets are where the kernel left them
            buffer.resize(size_t(1) << 20);
        }
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        // write may take fewer bytes than offered, so the loop resumes at done. A return of 0
        // counts as failure so the loop cannot spin.
        for (ssize_t done = 0; done < n && ok;) {
            const ssize_t w = ::write(out, buffer.data() + done, size_t(n - done));
            if (w > 0)
                done += w;
            else if (w < 0 && errno == EINTR)
                continue;
            else
                ok = false;
        }
        if (!ok) break;
    }
    ::close(in);
    // Closing the target can report a delayed write error, so it counts toward the result.
    if (::close(out) != 0) ok = false;
    if (!ok) {
        ::unlink(to.c_str());
        return FileCopy::Failed;
    }
    return FileCopy::Ok;
}

bool MakeFolder(const fs::path& folder, CreatedFiles& made) {
    std::error_code ec;
    // A folder that already exists is not recorded, so RemoveAll never removes a folder the copy
    // did not make.
    if (fs::is_directory(folder, ec)) return true;
    if (!TemplateFileStep() || ::mkdir(folder.c_str(), 0777) != 0) return false;
    made.folders.push_back(folder);
    return true;
}

/// A name the copy may use inside a folder: no folder part and no way up.
bool IsPlainFileName(std::string_view name) {
    // Any "..", even inside a name such as "a..b.jpg", is refused along with folder separators and
    // ".".
    return !name.empty() && name.find_first_of("/\\") == std::string_view::npos &&
           name.find("..") == std::string_view::npos && name != ".";
}

}  // namespace

fs::path TemplateImageFolder(const fs::path& templatePath) {
    const std::string name = templatePath.filename().string();
    // Strips whatever follows the last dot. Example: "/t/Card.kqt" gives "/t/Card". "Card" and
    // ".kqt" give an empty path.
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return {};
    return templatePath.parent_path() / name.substr(0, dot);
}

std::string RenameRelativeFolder(std::string_view text, std::string_view base, bool folderOnly) {
    // Changed text comes back with '/' in place of '\\'; text returned unchanged keeps its
    // original separators.
    std::string t(text);
    for (char& c : t)
        if (c == '\\') c = '/';
    const size_t last = t.rfind('/');
    if (last == std::string::npos) return std::string(text);
    size_t start = 0;  // where the component to replace begins
    size_t end = last;  // and ends (exclusive)
    // Example with folderOnly and "./Foto": last=1, start=2, end=6, giving "./Card" for base
    // "Card". "./Foto/" ends in '/' and takes the other branch, giving "./Card/".
    if (folderOnly && last + 1 < t.size()) {
        start = last + 1;
        end = t.size();
    } else {
        if (last == 0) return std::string(text);
        // Example "./Foto/s.jpg": last=6, previous=1, start=2, end=6, component "Foto", giving
        // "./Card/s.jpg". Text such as "/s.jpg" has no folder component and returns at the check
        // above.
        const size_t previous = t.rfind('/', last - 1);
        start = previous == std::string::npos ? 0 : previous + 1;
    }
    const std::string_view component = std::string_view(t).substr(start, end - start);
    // "./s.jpg" names the template's own folder, not an image folder.
    if (component.empty() || component == "." || component == "..") return std::string(text);
    return t.substr(0, start) + std::string(base) + t.substr(end);
}

bool RewriteTemplateRelativePaths(const fs::path& templatePath) {
    // base is the last component of the image folder, which is the template's file name without
    // its extension.
    const std::string base = TemplateImageFolder(templatePath).filename().string();
    if (base.empty()) return false;
    XmlDoc doc = ParseTemplateFile(templatePath);
    if (!doc) return false;
    if (xmlNodePtr stamp = LayoutElement(doc.get(), "RelativeStampFileName")) {
        const std::string text = QuotedText(stamp);
        // Empty texts are skipped. The first text that cannot be set returns before saving, so the
        // file keeps its old bytes.
        if (!text.empty() && !SetQuotedText(stamp, RenameRelativeFolder(text, base, false))) return false;
    }
    xmlNodePtr object = FirstObject(doc.get());
    // Only image elements directly inside the first object element are rewritten.
    for (xmlNodePtr image = object ? object->children : nullptr; image; image = image->next) {
        if (!IsElement(image, "image")) continue;
        xmlNodePtr folder = FirstChildElement(image, "RelativeDir");
        const std::string text = QuotedText(folder);
        if (!text.empty() && !SetQuotedText(folder, RenameRelativeFolder(text, base, true))) return false;
    }
    return SaveTemplateDocument(doc.get(), templatePath);
}

std::vector<std::string> FilesNamedInImageFolder(const fs::path& templatePath, const fs::path& imageFolder) {
    std::vector<std::string> names;
    XmlDoc doc = ParseTemplateFile(templatePath);
    xmlNodePtr root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    if (!root) return names;
    // Paths are made absolute and lexically normal so that "./Foto/../Foto" and "Foto" compare
    // equal; if fs::absolute fails, the path is used as given.
    const auto normal = [](const fs::path& path) {
        std::error_code ec;
        const fs::path absolute = fs::absolute(path, ec);
        return (ec ? path : absolute).lexically_normal();
    };
    const fs::path wanted = normal(imageFolder);
    const auto text = [](xmlNodePtr node) {
        std::string content;
        if (xmlChar* raw = xmlNodeGetContent(node)) {
            content = reinterpret_cast<const char*>(raw);
            xmlFree(raw);
        }
        return FromXmlText(content);
    };
    const fs::path base = templatePath.parent_path();
    auto take = [&](const fs::path& file) {
        const std::string name = PathText(file.filename());
        // Only files whose resolved folder is imageFolder are kept. A name may appear more than
        // once; DeleteTemplateFiles drops the repeats.
        if (IsPlainFileName(name) && normal(file).parent_path() == wanted) names.push_back(name);
    };
    // The folder of an image carries over to the next images until one names another,
    // as the writer leaves it out; it starts at the file's own folder.
    fs::path folder = base;
    xmlNodePtr objects = FirstChildElement(root, "object");
    for (xmlNodePtr n = objects ? objects->children : nullptr; n; n = n->next) {
        if (!IsElement(n, "image")) continue;
        // RelativeDir wins over Dir when an image has both.
        if (xmlNodePtr dir = FirstChildElement(n, "RelativeDir"))
            folder = ResolveStoredPath(base, text(dir));
        else if (xmlNodePtr absolute = FirstChildElement(n, "Dir"))
            folder = PathFromStored(text(absolute));
        // Only the last component of File is used, joined to the carried folder.
        if (xmlNodePtr file = FirstChildElement(n, "File")) take(folder / PathFromStored(text(file)).filename());
    }
    if (xmlNodePtr layout = FirstChildElement(root, "layout")) {
        // The relative stamp path is preferred over the absolute one.
        if (xmlNodePtr stamp = FirstChildElement(layout, "RelativeStampFileName"))
            take(ResolveStoredPath(base, text(stamp)));
        else if (xmlNodePtr stamp = FirstChildElement(layout, "ImageStampFileName"))
            take(PathFromStored(text(stamp)));
    }
    return names;
}

bool SetUserCategoryInFile(const fs::path& templatePath, std::string_view category) {
    return SetCategoryElement(templatePath, category, {"NameMyTemplate"});
}

bool SetTemplateCategoryInFile(const fs::path& templatePath, std::string_view category) {
    return SetCategoryElement(templatePath, category, {"NameMyTemplate", "NameGenre", "NameOutputImageForm"});
}

void CreatedFiles::RemoveAll() {
    std::error_code ec;
    // Newest first, so files inside a made folder go before that folder. Errors are ignored, and a
    // folder that is not empty stays.
    for (auto it = files.rbegin(); it != files.rend(); ++it) fs::remove(*it, ec);
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) fs::remove(*it, ec);
    files.clear();
    folders.clear();
}

ImageCopy CopyImageFile(xmlNodePtr fileElement, const fs::path& sourceFolder, const fs::path& destinationFolder,
                        CreatedFiles& made) {
    std::error_code ec;
    // LeftOut is not a failure: the template keeps its reference without a copy.
    if (!fileElement || sourceFolder.empty() || destinationFolder.empty() || !fs::is_directory(sourceFolder, ec))
        return ImageCopy::LeftOut;
    const std::string name = QuotedText(fileElement);
    if (!IsPlainFileName(name) || !fs::is_regular_file(sourceFolder / name, ec)) return ImageCopy::LeftOut;
    // Copying a file onto itself would only truncate it.
    if (fs::equivalent(sourceFolder, destinationFolder, ec)) return ImageCopy::Copied;
    if (!MakeFolder(destinationFolder, made)) return ImageCopy::Failed;
    const fs::path source = sourceFolder / name;
    switch (CopyFileNoReplace(source, destinationFolder / name)) {
        case FileCopy::Ok: made.files.push_back(destinationFolder / name); return ImageCopy::Copied;
        case FileCopy::Failed: return ImageCopy::Failed;
        case FileCopy::Exists: break;
    }
    // Example: when "s.jpg" is taken, "s[0].jpg", "s[1].jpg" and so on are tried. ".hidden" has
    // its dot at 0, so it becomes ".hidden[0]" with no extension.
    const size_t dot = name.rfind('.');
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    const std::string extension = stem.size() == name.size() ? std::string() : name.substr(dot);
    for (int n = 0; n < 1000; ++n) {
        const std::string candidate = stem + "[" + std::to_string(n) + "]" + extension;
        switch (CopyFileNoReplace(source, destinationFolder / candidate)) {
            case FileCopy::Ok:
                made.files.push_back(destinationFolder / candidate);
                // The File element is renamed only once the copy exists; if that fails, the copy
                // is still listed in made for removal.
                return SetQuotedText(fileElement, candidate) ? ImageCopy::Copied : ImageCopy::Failed;
            case FileCopy::Failed: return ImageCopy::Failed;
            case FileCopy::Exists: break;
        }
    }
    // Reached once all 1000 candidate names are taken.
    return ImageCopy::Failed;
}

bool CopyTemplateImages(xmlDocPtr doc, const fs::path& sourcePath, const fs::path& newPath, CreatedFiles& made) {
    const fs::path sourceFolder = TemplateImageFolder(sourcePath);
    const fs::path newFolder = TemplateImageFolder(newPath);
    const std::string base = newFolder.filename().string();
    if (base.empty()) return false;
    if (xmlNodePtr stamp = LayoutElement(doc, "RelativeStampFileName")) {
        std::string text = QuotedText(stamp);
        if (!text.empty()) {
            // The stamp text is pointed at the new folder and the folder is made whenever the
            // stamp text is not empty, even if no stamp file is copied.
            if (!SetQuotedText(stamp, RenameRelativeFolder(text, base, false)) || !MakeFolder(newFolder, made))
                return false;
            for (char& c : text)
                if (c == '\\') c = '/';
            const fs::path stored(text);
            // The stored text from before the rename is resolved against the source template's
            // folder; an absolute path is used as it stands.
            const fs::path source = stored.is_absolute() ? stored : sourcePath.parent_path() / stored;
            const std::string name = stored.filename().string();
            std::error_code ec;
            if (IsPlainFileName(name) && fs::is_regular_file(source, ec)) {
                switch (CopyFileNoReplace(source, newFolder / name)) {
                    case FileCopy::Ok: made.files.push_back(newFolder / name); break;
                    case FileCopy::Exists: break;  // never overwritten
                    case FileCopy::Failed: return false;
                }
            }
        }
    }
    xmlNodePtr object = FirstObject(doc);
    for (xmlNodePtr image = object ? object->children : nullptr; image; image = image->next) {
        if (!IsElement(image, "image")) continue;
        xmlNodePtr folder = FirstChildElement(image, "RelativeDir");
        const std::string text = QuotedText(folder);
        if (!text.empty() && !SetQuotedText(folder, RenameRelativeFolder(text, base, true))) return false;
        // Images that are left out pass; only a failed copy stops the loop.
        if (CopyImageFile(FirstChildElement(image, "File"), sourceFolder, newFolder, made) == ImageCopy::Failed)
            return false;
    }
    return true;
}

bool WriteCopiedTemplate(const fs::path& sourcePath, const fs::path& newPath, std::string_view category) {
    XmlDoc doc = ParseTemplateFile(sourcePath);
    if (!doc) return false;
    xmlNodePtr genre = LayoutElement(doc.get(), "NameGenre");
    xmlNodePtr mask = LayoutElement(doc.get(), "NameOutputImageForm");
    if (!genre && !mask) return false;
    // The user category takes the place of NameGenre when there is one, otherwise of
    // NameOutputImageForm. The other element is removed, so only the user category remains.
    xmlNodePtr replaced = genre ? genre : mask;
    if (genre && mask) RemoveElement(mask);
    // A standard template may carry an empty user category, which would be read first.
    while (xmlNodePtr old = LayoutElement(doc.get(), "NameMyTemplate")) RemoveElement(old);
    xmlNodePtr user = xmlNewDocNode(doc.get(), nullptr, BAD_CAST "NameMyTemplate", nullptr);
    if (!user) return false;
    if (!SetQuotedText(user, category)) {
        xmlFreeNode(user);
        return false;
    }
    // xmlReplaceNode unlinks replaced and leaves it to the caller to free.
    xmlReplaceNode(replaced, user);
    xmlFreeNode(replaced);

    CreatedFiles made;
    // All edits so far are in memory only, so the source file is never written. Images are copied
    // before the template file exists.
    bool ok = CopyTemplateImages(doc.get(), sourcePath, newPath, made);
    if (ok) {
        // Written whole under a hidden name first, then put in place without replacing.
        const fs::path hidden = newPath.parent_path() / ("." + newPath.filename().string() + ".copy");
        ok = SaveTemplateDocument(doc.get(), hidden);
        if (ok) {
            made.files.push_back(hidden);
            // Fails if something appeared at newPath in the meantime; RemoveAll then removes the
            // hidden file with the images.
            ok = RenameNoReplace(hidden, newPath);
            // Once renamed, the hidden name no longer exists and is dropped from the list.
            if (ok) made.files.pop_back();
        }
    }
    if (!ok) made.RemoveAll();
    return ok;
}

}  // namespace vx

// Deleting templates.

namespace vx {
namespace {

namespace fs = std::filesystem;

// Error stands for an lstat failure other than ENOENT, such as a parent folder that cannot be
// searched.
enum class EntryKind { Missing, Folder, Other, Error };

// lstat: a link is an entry of its own, never what it names.
EntryKind KindOf(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT ? EntryKind::Missing : EntryKind::Error;
    return S_ISDIR(st.st_mode) ? EntryKind::Folder : EntryKind::Other;
}

// Renames path to a hidden unused name beside it.
bool MoveAside(const fs::path& path, fs::path& aside) {
    // The process id keeps concurrent processes apart; attempts 0 to 99 are tried in turn.
    const std::string base = "." + path.filename().string() + ".deleting-" + std::to_string(::getpid()) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        aside = path.parent_path() / (base + std::to_string(attempt));
        errno = 0;
        if (RenameNoReplace(path, aside)) return true;
        // Stops at any failure other than a taken name. An injected step failure leaves errno at 0
        // and stops here too.
        if (errno != EEXIST) return false;
    }
    return false;
}

// Puts a moved-aside entry back under its name; what could not be deleted stays.
void PutBack(const fs::path& aside, const fs::path& original) {
    // With NOREPLACE, if something new took the original name, the file stays under its hidden
    // name. The result is ignored.
    if (KindOf(aside) != EntryKind::Missing) (void)::renameat2(AT_FDCWD, aside.c_str(), AT_FDCWD, original.c_str(), RENAME_NOREPLACE);
}

}  // namespace

bool DeleteTemplateFiles(const fs::path& templateFile) {
    // Only a file or link is deleted as the template; a missing path, a folder or an lstat error
    // gives false.
    if (KindOf(templateFile) != EntryKind::Other) return false;
    const fs::path folder = TemplateImageFolder(templateFile);
    const EntryKind folderKind = folder.empty() ? EntryKind::Missing : KindOf(folder);
    if (folderKind == EntryKind::Error) return false;
    struct stat st {};
    // A link where the folder would be reads as Other. It is removed as a link, and whatever it
    // points to is neither read nor touched.
    const bool linkedFolder =
        folderKind == EntryKind::Other && ::lstat(folder.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
    // Read before the file goes: only what it names is the template's, whatever else the
    // folder holds is the user's.
    std::vector<fs::path> pictures;
    if (folderKind == EntryKind::Folder) {
        // Write and search permission on the folder is checked before anything moves, so pictures
        // that could not be unlinked fail early.
        if (!TemplateFileStep() || ::access(folder.c_str(), W_OK | X_OK) != 0) return false;
        for (const std::string& name : FilesNamedInImageFolder(templateFile, folder)) {
            const fs::path picture = folder / name;
            const EntryKind kind = KindOf(picture);
            // An entry that cannot be checked aborts while everything is still in place.
            // Subfolders are never removed, and repeats are listed once.
            if (kind == EntryKind::Error) return false;
            if (kind == EntryKind::Other && std::find(pictures.begin(), pictures.end(), picture) == pictures.end())
                pictures.push_back(picture);
        }
    }
    if (linkedFolder) pictures.push_back(folder);
    fs::path fileAside;
    // From here on, the file is put back only while nothing has been removed yet.
    if (!MoveAside(templateFile, fileAside)) return false;
    bool removedAny = false;
    for (const fs::path& picture : pictures) {
        if (TemplateFileStep() && ::unlink(picture.c_str()) == 0) {
            removedAny = true;
        } else if (!removedAny) {
            PutBack(fileAside, templateFile);
            return false;
        }
    }
    // The file is removed last. If that fails after pictures went, the deletion still counts and
    // the hidden file stays.
    if (!TemplateFileStep() || ::unlink(fileAside.c_str()) != 0) {
        if (removedAny) return true;
        PutBack(fileAside, templateFile);
        return false;
    }
    // rmdir only for a real folder; a link was already removed with the pictures.
    if (folderKind == EntryKind::Folder) (void)::rmdir(folder.c_str());  // fails while anything is left
    return true;
}

}  // namespace vx
