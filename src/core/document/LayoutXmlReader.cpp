/*
 * Loads a layout XML document with libxml2 into a layout record: a new one built from the
 * application defaults, or a template passed in as target. Parse walks the root's children in
 * order. The header is checked for three distinct elements, the layout element applies its rules
 * to the layout and its base image, and the object element creates image, free text and free line
 * items through per-context rule indexes. One reader object carries the scope, current folder,
 * item count, caches and user choices across the whole walk. Load then replaces uninstalled
 * profiles, updates the template summary, reports refused pictures and hands back the owned
 * record; a failure, cancel or discard deletes it instead.
 */
#include "document/LayoutXmlReader.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include "colourmanagement/ImageProfiles.h"
#include "colourmanagement/ProfileCatalogue.h"
#include "document/ImageItemOpener.h"
#include "document/LayoutPaths.h"
#include "document/LayoutXmlNames.h"
#include "document/LayoutXmlRules.h"
#include "host/ApplicationState.h"
#include "host/HostService.h"
#include "host/ImageNotFoundPrompt.h"
#include "host/Shell.h"
#include "host/ToolWindows.h"
#include "host/ViewServices.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "model/CLineObj.h"
#include "model/CTextObj.h"
#include "model/FreeLineItem.h"
#include "model/FreeTextItem.h"
#include "model/ImageLabels.h"
#include "model/LayoutLimits.h"
#include "model/ObjectList.h"
#include "model/RefusedFiles.h"
#include "platform/colour/ColourProfile.h"
#include "platform/system/MessagePort.h"
#include "platform/system/Ports.h"
#include "platform/system/StringTable.h"
#include "platform/system/SystemLanguage.h"
#include "templates/TemplateInfo.h"
#include "templates/TemplateSummary.h"
#include "templates/XmlText.h"
#include "view/FontAvailability.h"

namespace fs = std::filesystem;

namespace vx {
namespace {

// Deleter for unique_ptr, so the parser context is freed on every return path of Parse.
struct ParserContextFree {
    void operator()(xmlParserCtxt* c) const noexcept { xmlFreeParserCtxt(c); }
};
// Frees the parsed tree when Parse returns; every NameOf view and node pointer into it is only
// valid until then.
struct DocFree {
    void operator()(xmlDoc* d) const noexcept { xmlFreeDoc(d); }
};

// A view of the node's name bytes (UTF-8 as libxml2 stores it), valid only while the document
// lives.
std::string_view NameOf(const xmlNode* n) { return reinterpret_cast<const char*>(n->name); }

/// The rules of a context by element name.
class RuleIndex {
public:
    // Keys view the kLayoutXmlNames entry of each rule's name index, so Find matches element names
    // byte for byte; emplace keeps the first rule if two share a name.
    explicit RuleIndex(XmlContext context) {
        for (const XmlRule& r : LayoutXmlRules(context)) mRules.emplace(kLayoutXmlNames[size_t(r.name)], &r);
    }
    // Null for an element name the context has no rule for; every caller treats that as an
    // unreadable file.
    const XmlRule* Find(std::string_view name) const {
        auto it = mRules.find(name);
        return it == mRules.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<std::string_view, const XmlRule*> mRules;
};

// The four indexes are built once, on the first call; any context not listed here, Header
// included, gets the Layout index.
const RuleIndex& Rules(XmlContext context) {
    static const std::array<RuleIndex, 4> kIndex = {RuleIndex(XmlContext::Layout), RuleIndex(XmlContext::Image),
                                                    RuleIndex(XmlContext::FreeText), RuleIndex(XmlContext::FreeLine)};
    switch (context) {
        case XmlContext::Image: return kIndex[1];
        case XmlContext::FreeText: return kIndex[2];
        case XmlContext::FreeLine: return kIndex[3];
        default: return kIndex[0];
    }
}

// Stored paths may carry either separator, so both count when checking or adding a trailing one.
bool IsSeparator(char c) { return c == '/' || c == '\\'; }

/// A usable image file: an absolute path (a stored Windows path is not one) to a file.
bool IsImageFileThere(const fs::path& path) {
    // The error_code overload makes a failed stat give false instead of throwing.
    std::error_code ec;
    return path.is_absolute() && fs::is_regular_file(path, ec);
}

/// Which image files exist, by folder: a folder is listed once rather than each of its
/// files asked for (a layout names hundreds of files in a few folders). Forget() after
/// the user had a chance to change the folders.
class ImageFileIndex {
public:
    // Example: /a/b/c.jpg keys the folder "/a/b"; the first query lists it once, and later files
    // in /a/b are answered from that set. A relative path or one without a file name is reported
    // missing, which leads the caller to ask the user.
    bool IsThere(const fs::path& path) {
        if (!path.is_absolute() || !path.has_filename()) return false;
        // try_emplace inserts an empty optional; added tells whether this folder still has to be
        // listed.
        auto [it, added] = mFolders.try_emplace(path.parent_path().string());
        if (added) it->second = List(it->first);
        if (!it->second) return IsImageFileThere(path);  // not listable (searchable only): ask for the file
        return it->second->count(path.filename().string()) != 0;
    }
    void Forget() { mFolders.clear(); }

private:
    using Names = std::unordered_set<std::string>;

    // Nullopt when the folder cannot be opened; otherwise the names of its regular files, with
    // symbolic links followed.
    static std::optional<Names> List(const std::string& folder) {
        std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
        if (!dir) return std::nullopt;
        Names names;
        while (const dirent* e = readdir(dir.get())) {
            bool regular = e->d_type == DT_REG;
            // Some filesystems leave d_type unknown, and a link's own type says nothing about its
            // target, so these entries are stat'ed relative to the open folder: a link to a
            // regular file counts, a dangling one does not.
            if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
                struct stat st {};
                regular = fstatat(dirfd(dir.get()), e->d_name, &st, 0) == 0 && S_ISREG(st.st_mode);
            }
            if (regular) names.emplace(e->d_name);
        }
        return names;
    }

    // Folder path to its regular file names, or nullopt for a folder that could not be listed;
    // kept until Forget.
    std::unordered_map<std::string, std::optional<Names>> mFolders;
};

/// Where the file dialog of the missing-image search starts: the user's documents
/// folder as the desktop names it (XDG_DOCUMENTS_DIR in user-dirs.dirs, "Dokumente" on
/// a German desktop), else ~/Documents, else the home folder.
fs::path DocumentsFolder() {
    // Without HOME the result is an empty path, which becomes the dialog's starting folder.
    const char* home = std::getenv("HOME");
    if (!home || !*home) return {};
    const fs::path homeFolder(home);
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // If user-dirs.dirs cannot be opened the loop reads nothing and the fallbacks below apply.
    std::ifstream dirs((config && *config ? fs::path(config) : homeFolder / ".config") / "user-dirs.dirs");
    std::error_code ec;
    for (std::string line; std::getline(dirs, line);) {
        static constexpr std::string_view kKey = "XDG_DOCUMENTS_DIR=\"";
        // The size check rejects a line that is only the key, whose sole quote is the opening one.
        // Example: XDG_DOCUMENTS_DIR="$HOME/Docs" gives the value $HOME/Docs.
        if (!line.starts_with(kKey) || line.size() < kKey.size() + 1 || line.back() != '"') continue;
        std::string value = line.substr(kKey.size(), line.size() - kKey.size() - 1);
        // substr(5) drops the five characters of "$HOME", so $HOME/Docs becomes the home folder
        // followed by /Docs.
        if (value.starts_with("$HOME")) value = homeFolder.string() + value.substr(5);
        // A relative or missing folder is passed over, so a later matching line can still win.
        if (fs::path(value).is_absolute() && fs::is_directory(value, ec)) return value;
    }
    const fs::path documents = homeFolder / "Documents";
    return fs::is_directory(documents, ec) ? documents : homeFolder;
}

// Prefers the host's font service and falls back to the built-in check; true means the face can be
// used as it now stands.
bool EnsureFont(std::string& face, bool& warn) {
    if (ViewServices* services = HostService<ViewServices>()) return services->EnsureFontAvailable(face, warn);
    return EnsureFontAvailable(face, warn);
}

// Chooses which language's Comment element the rules read; the host's setting wins over the
// system's.
int ReaderLanguage() {
    if (ApplicationState* app = HostService<ApplicationState>()) return app->GetSystemLanguage();
    return GetSystemLanguage();
}

/// One load: the record being filled, the current items and folder, and the flags.
class LayoutXmlReader {
public:
    // Only a template target is filled in place; any other target is ignored, and EnsureRecord
    // builds a fresh owned record.
    LayoutXmlReader(const fs::path& path, CLayoutSetting* target)
        : mTarget(target && target->GetTemplate() ? target : nullptr) {
        mDocumentPath = AbsolutePathText(path);
        mFolder = mDocumentPath;
        mScope.documentPath = mDocumentPath;
        mScope.language = ReaderLanguage();
    }

    LayoutLoad Load();

private:
    // Cancelled is kept apart from Unreadable so Load can report the user's stop instead of a bad
    // file.
    enum class Walk : uint8_t { Ok, Unreadable, Cancelled };

    Walk Parse();
    bool ReadHeaderXml(const xmlNode* header);
    Walk ReadLayoutXmlElements(const xmlNode* layout);
    Walk ReadObjectsXml(const xmlNode* objects);
    bool ReadImageXml(const xmlNode* image);
    bool ReadFreeTextXml(const xmlNode* text);
    bool ReadFreeLineXml(const xmlNode* line);
    bool ResolveImageFile(const std::string& shownName, fs::path& found);
    void MarkChangedOnLoad();
    void ReplaceMissingProfiles();
    bool ProfileInstalled(const std::string& description);
    bool SourceProfileAvailable(const CImageObj& image);
    void DeleteRecord();

    bool EnsureRecord();
    bool Text(const xmlNode* element);
    void CheckFont(std::string& face);
    void RemoveItem(CLayoutObj* item);
    bool RoomForItem() const;
    void ResolveStamp();

    // Not owned; set only for a template target.
    CLayoutSetting* mTarget;
    // Owns the new record when there is no target; returned to the caller by a successful Load and
    // deleted otherwise.
    std::unique_ptr<CLayoutSetting> mOwned;
    // Whichever record is being filled, target or owned; null until EnsureRecord runs and again
    // after DeleteRecord.
    CLayoutSetting* mLayout = nullptr;
    // Passed to every ParseXmlRule; image points at the base image inside the layout element and
    // at the current item while an image element is read.
    XmlScope mScope;
    std::string mDocumentPath;
    std::string mFolder;        // the folder of the next image's File: at first the document's own path
    fs::path mSearchFolder;     // where the user last found a missing image
    // Passed to every font check; CheckFont reads it after a failed check to decide whether the
    // layout is thrown away.
    bool mWarnFonts = true;
    // Set when the font message is cancelled or the default profiles are refused; stops reading
    // images, skips the profile question and ends the load as Declined.
    bool mDiscard = false;
    // Set by the Stop answer: later image elements are passed over, while free texts and lines are
    // still read.
    bool mSkipImages = false;
    int mItems = 0;  // items in the layout's list, kept here rather than counted per item
    // Counted before any image is read, so progress shows the total from the first image on,
    // including images later skipped.
    int32_t mImagesTotal = 0;
    int32_t mImagesRead = 0;
    // Rewritten by each Text call, so it only holds the element being handled.
    std::string mText;  // the current element's text
    // Answers of the profile catalogue by name: a layout's images mostly share a few
    // profiles, and each question looks at the colour folders again.
    std::unordered_map<std::string, bool> mInstalled;
    // Keyed by the source profile plus the two flags folded in by SourceProfileAvailable.
    std::unordered_map<std::string, bool> mSourceAvailable;
    ImageFileIndex mFiles;
    std::vector<RefusedFile> mRefused;  // pictures left out because their files do not read
};

/// The element's own text. Entity references fail: nothing from a DTD is expanded.
bool LayoutXmlReader::Text(const xmlNode* element) {
    // Joins every text and CDATA child, so a<![CDATA[b]]>c reads as abc; child elements and
    // comments are ignored. Any entity reference node left by the parser fails the read.
    mText.clear();
    for (const xmlNode* n = element->children; n; n = n->next) {
        if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
            if (n->content) mText += reinterpret_cast<const char*>(n->content);
        } else if (n->type == XML_ENTITY_REF_NODE) {
            return false;
        }
    }
    return true;
}

bool LayoutXmlReader::EnsureRecord() {
    // Idempotent. Both the layout and the object readers call it, so an object element that comes
    // before the layout element still has a record to fill.
    if (mLayout) return true;
    if (mTarget) {
        mLayout = mTarget;
    } else {
        try {
            // NewLayoutFromDefaults throws std::bad_alloc, which is turned into an unreadable
            // result instead of leaving the reader.
            mOwned = NewLayoutFromDefaults();
            mOwned->Texts().documentPath = mDocumentPath;
        } catch (const std::bad_alloc&) {
            return false;
        }
        mLayout = mOwned.get();
    }
    mScope.layout = mLayout;
    // A template target may already hold items; counting them keeps RoomForItem's limit on the
    // total.
    mItems = CountObjects(mLayout->ItemListHead());
    // Guarantees the base image that image-target rules of the layout element write into.
    if (!mLayout->GetBaseImage()) mLayout->SetBaseImage(std::make_unique<CImageObj>(true, "BaseImage"));
    mScope.image = mLayout->GetBaseImage();
    return true;
}

// Only an owned record is deleted; a template target keeps whatever was read into it. mLayout is
// cleared first so nothing afterwards writes into the record being handed away.
void LayoutXmlReader::DeleteRecord() {
    if (!mOwned) return;
    mLayout = nullptr;
    // reset afterwards drops the record itself when there is no application service.
    if (ApplicationState* app = HostService<ApplicationState>()) app->DeleteLayoutRecord(std::move(mOwned), nullptr);
    mOwned.reset();
}

/// A face that is not installed is replaced; the first replacement asks the user, and a
/// Cancel there throws the layout away.
void LayoutXmlReader::CheckFont(std::string& face) {
    // An available face returns at once. A failed check means the face changed, so the layout is
    // marked dirty; if mWarnFonts is still set afterwards, the load is discarded.
    if (EnsureFont(face, mWarnFonts)) return;
    mLayout->SetDirty(1);
    if (mWarnFonts) mDiscard = true;
}

void LayoutXmlReader::RemoveItem(CLayoutObj* item) {
    // Clears the current item first so the layout never points at a removed item; the count drops
    // only when the item was really found and removed.
    if (mLayout->GetCurrentItem() == item) mLayout->SetCurrentItem(nullptr);
    if (RemoveObjectById(mLayout->ItemListHead(), item)) --mItems;
}

/// We never write more items than a layout holds: a file with more is not ours.
bool LayoutXmlReader::RoomForItem() const { return mItems < kMaxLayoutObjects; }

bool LayoutXmlReader::ReadHeaderXml(const xmlNode* header) {
    // Counts each known header element by its index. An unknown or repeated element fails at once;
    // for example, a second element of index 1 finds its count already at 1. Only element names
    // are checked, never their text.
    std::array<int, 3> seen{};
    for (const xmlNode* n = header->children; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        const int at = FindInLayoutXmlContext(XmlContext::Header, NameOf(n));
        if (at < 0 || seen[size_t(at)]++) return false;
    }
    return seen == std::array<int, 3>{1, 1, 1};
}

LayoutXmlReader::Walk LayoutXmlReader::ReadLayoutXmlElements(const xmlNode* layout) {
    if (!EnsureRecord()) return Walk::Unreadable;
    // Image-target rules of the layout element write into the base image.
    mScope.image = mLayout->GetBaseImage();
    const RuleIndex& rules = Rules(XmlContext::Layout);
    for (const xmlNode* n = layout->children; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        // Cancelling is checked before each element, so a stop takes effect between elements.
        if (Progress().IsCancelled()) return Walk::Cancelled;
        const XmlRule* rule = rules.Find(NameOf(n));
        if (!rule || !Text(n)) return Walk::Unreadable;
        if (rule->form == XmlForm::Special) continue;  // the preview is for choosers, not for the layout
        // Text is still checked for special elements before they are skipped, so an entity
        // reference inside them still fails the read.
        if (!ParseXmlRule(*rule, mScope, mText)) return Walk::Unreadable;
        switch (rule->name) {
            // After rule 37 is read, the header/footer face is checked and possibly replaced in
            // place.
            case 37: CheckFont(mLayout->HeaderFooterFont().face); break;
            case 94:
            case 100: {
                CImageObj& base = *mScope.image;
                // The face is copied out, checked and set back, since CheckFont needs a string it
                // can change.
                std::string face = rule->name == 94 ? base.GetLabelFontName() : base.GetCaptionFontName();
                CheckFont(face);
                rule->name == 94 ? base.SetLabelFontName(std::move(face)) : base.SetCaptionFontName(std::move(face));
                break;
            }
            case 108:
            // After rule 108 or 109 is read, the image stamp path is checked and may be looked for
            // with the user.
            case 109: ResolveStamp(); break;
            default: break;
        }
    }
    CImageObj& base = *mLayout->GetBaseImage();
    // Runs after all elements, so it sees the final size method whatever order the file gives them
    // in.
    base.SetImageOption(base.GetSizeMethod() == 2 ? 1 : base.GetImageOptionDimens());
    if (ApplicationState* app = HostService<ApplicationState>()) app->PrepareNewLayout(*mLayout);
    // Read again after the host call, so the scope uses the base image as it stands now.
    mScope.image = mLayout->GetBaseImage();
    return Walk::Ok;
}

void LayoutXmlReader::ResolveStamp() {
    std::string& stamp = mLayout->Texts().imageStampPath;
    // An empty stamp means none, and a stamp file that exists is kept. Otherwise the user is
    // asked: Skip or Stop leave the stored path unchanged (Stop also stops the remaining images),
    // while Search stores the chosen file.
    if (stamp.empty() || IsImageFileThere(stamp)) return;
    fs::path found;
    if (!ResolveImageFile(stamp, found)) return;
    stamp = found.string();
    MarkChangedOnLoad();
}

void LayoutXmlReader::MarkChangedOnLoad() {
    // Dirty makes a save possible; changed-on-load records that the load itself altered the
    // layout.
    mLayout->SetDirty(1);
    mLayout->SetChangedOnLoad(true);
}

LayoutXmlReader::Walk LayoutXmlReader::ReadObjectsXml(const xmlNode* objects) {
    if (!EnsureRecord()) return Walk::Unreadable;
    // The first pass only counts image elements for the progress total.
    for (const xmlNode* n = objects->children; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE && NameOf(n) == kLayoutXmlNames[kXmlImage]) ++mImagesTotal;
    for (const xmlNode* n = objects->children; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        if (Progress().IsCancelled()) return Walk::Cancelled;
        const std::string_view name = NameOf(n);
        bool ok = true;
        if (name == kLayoutXmlNames[kXmlImage]) {
            // Skipped images use no item slot and do not advance progress; an unknown element name
            // fails the whole read.
            if (!mDiscard && !mSkipImages) ok = ReadImageXml(n);
        } else if (name == kLayoutXmlNames[kXmlFreeText]) {
            ok = ReadFreeTextXml(n);
        } else if (name == kLayoutXmlNames[kXmlFreeLine]) {
            ok = ReadFreeLineXml(n);
        } else {
            ok = false;
        }
        if (!ok) return Walk::Unreadable;
    }
    return Walk::Ok;
}

bool LayoutXmlReader::ReadImageXml(const xmlNode* element) {
    // More items than a layout holds is treated as an unreadable file, not trimmed.
    if (!RoomForItem()) return false;
    CImageObj* item = ImageItems().CreateImageObj(mLayout->GetBaseImage(), mLayout->ItemListHead(), "StdImage");
    if (!item) return false;
    ++mItems;
    item->SetOwner(mLayout);
    item->SetType(kRecordTypeLayout);
    // Example: the third of ten images stores 3 and 10 in the view state and in the status text.
    if (ViewStateBlock* state = mLayout->GetViewState()) {
        state->statusA = ++mImagesRead;
        state->statusB = mImagesTotal;
    }
    StatusBar().UpdateStatusText(kStatusLoading, {(long long)mImagesRead, (long long)mImagesTotal});

    // Image-target rules now write into this item; the base image is restored right after the
    // loop, on every exit path.
    mScope.image = item;
    const RuleIndex& rules = Rules(XmlContext::Image);
    std::string fileName;
    std::string path;
    bool haveFile = false;
    bool ok = true;
    for (const xmlNode* n = element->children; n && ok; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        const XmlRule* rule = rules.Find(NameOf(n));
        if (!rule || !Text(n)) {
            ok = false;
            break;
        }
        switch (rule->name) {
            case kXmlRelativeDir:
            case kXmlDir: {
                // An empty folder fails the read. A relative folder is resolved against the
                // document's path, and a trailing separator is ensured. mFolder persists, so a
                // later image without its own folder element uses this one.
                std::string folder = FromXmlText(mText);
                if (folder.empty()) {
                    ok = false;
                    break;
                }
                if (rule->name == kXmlRelativeDir) folder = ResolveRelativePath(mDocumentPath, folder).string();
                if (folder.empty() || !IsSeparator(folder.back())) folder += '/';
                mFolder = std::move(folder);
                break;
            }
            case kXmlFile: {
                std::string stored = FromXmlText(mText);
                // Only the last path part is kept, with either separator. Example: C:\pics\a.jpg
                // with mFolder /home/u/pics/ gives /home/u/pics/a.jpg.
                const size_t cut = stored.find_last_of("/\\");
                fileName = cut == std::string::npos ? stored : stored.substr(cut + 1);
                path = mFolder;
                if (path.empty() || !IsSeparator(path.back())) path += '/';
                path += fileName;
                haveFile = true;
                break;
            }
            default:
                // Rules 158 and 164 hold the item's label and caption faces, which are checked
                // after they are read.
                ok = ParseXmlRule(*rule, mScope, mText);
                if (ok && (rule->name == 158 || rule->name == 164)) {
                    std::string face = rule->name == 158 ? item->GetLabelFontName() : item->GetCaptionFontName();
                    CheckFont(face);
                    rule->name == 158 ? item->SetLabelFontName(std::move(face))
                                      : item->SetCaptionFontName(std::move(face));
                }
                break;
        }
    }
    mScope.image = mLayout->GetBaseImage();
    if (!ok) return false;

    fs::path file = path;
    bool foundElsewhere = false;
    // Lookup order: the stored path through the folder index, then the same name in the folder
    // where the user last found a file, then the prompt. If the prompt finds nothing, the item is
    // removed and the load goes on.
    if (haveFile && !mFiles.IsThere(file)) {
        if (!mSearchFolder.empty() && !fileName.empty() && mFiles.IsThere(mSearchFolder / fileName)) {
            file = mSearchFolder / fileName;
        } else if (!ResolveImageFile(path, file)) {
            RemoveItem(item);
            return true;
        }
        // Set both for the search folder and for a file the user chose.
        foundElsewhere = true;
    }
    item->SetFilePath(file);
    // The message used unless the opener reports a different reason.
    int refusal = IDS_IMAGE_FORMAT_UNSUPPORTED;
    if (!haveFile || !ImageItems().OpenImageFile(*item, file, refusal)) {
        // There but not readable as an image: the layout goes on without it, and the
        // user must learn of it before a save loses the picture for good.
        RemoveItem(item);
        StatusBar().UpdateStatusText(kStatusUnreadable);
        // An image without a File element is removed and the layout marked changed, but it is not
        // listed in the message.
        if (haveFile) mRefused.push_back({file, refusal});
        MarkChangedOnLoad();
        return true;
    }
    // Only a save keeps where the user found the picture: the next open would ask again.
    if (foundElsewhere) MarkChangedOnLoad();
    // Only reached once the file has opened as an image.
    ImageItems().EnsureWorkingBitmap(*item);
    ImageItems().RecalcFrameCaption(*item);
    return true;
}

bool LayoutXmlReader::ReadFreeTextXml(const xmlNode* element) {
    if (!RoomForItem()) return false;
    CTextObj* item = CreateTextObject(mLayout, mLayout->ItemListHead());
    if (!item) return false;
    ++mItems;
    mScope.text = item;
    const RuleIndex& rules = Rules(XmlContext::FreeText);
    for (const xmlNode* n = element->children; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        const XmlRule* rule = rules.Find(NameOf(n));
        // Any unknown element, entity reference or refused value fails the whole read.
        if (!rule || !Text(n) || !ParseXmlRule(*rule, mScope, mText)) return false;
        // After rule 182 the item's font face is checked, with the font set back as a whole.
        if (rule->name == 182) {
            FontSpec font = item->GetFont();
            CheckFont(font.face);
            item->SetFont(std::move(font));
        }
    }
    MeasureFreeText(*item);  // without a measurer the stored box stands
    return true;
}

bool LayoutXmlReader::ReadFreeLineXml(const xmlNode* element) {
    if (!RoomForItem()) return false;
    CLineObj* item = CreateLineObject(mLayout, mLayout->ItemListHead());
    if (!item) return false;
    ++mItems;
    mScope.line = item;
    const RuleIndex& rules = Rules(XmlContext::FreeLine);
    for (const xmlNode* n = element->children; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        const XmlRule* rule = rules.Find(NameOf(n));
        if (!rule || !Text(n) || !ParseXmlRule(*rule, mScope, mText)) return false;
    }
    // Computed once, from all the values read, so the order of the elements does not matter.
    ComputeFreeLineGeometry(*item);
    return true;
}

/// Asks the user about a missing file shown as shownName. "Suchen" lets them choose
/// one, whose folder is then tried first for later missing images; "Stopp" loads no
/// more images; anything else skips this one.
bool LayoutXmlReader::ResolveImageFile(const std::string& shownName, fs::path& found) {
    // Without a prompt service every missing image is skipped without a question.
    ImageNotFoundPrompt* prompt = HostService<ImageNotFoundPrompt>();
    const int answer = prompt ? prompt->Ask(shownName) : kImageNotFoundSkip;
    mFiles.Forget();  // the user may have put files back meanwhile
    if (answer == kImageNotFoundStop) {
        mSkipImages = true;
        return false;
    }
    if (answer != kImageNotFoundSearch) return false;
    ToolWindows* windows = HostService<ToolWindows>();
    if (!windows) return false;
    // The chosen file must be an absolute path to a regular file; anything else counts as skipping
    // this image.
    const std::optional<fs::path> chosen = windows->ChooseImageFile(DocumentsFolder());
    if (!chosen || !IsImageFileThere(*chosen)) return false;
    found = *chosen;
    // ReadImageXml tries this folder before asking again for later missing images.
    mSearchFolder = found.parent_path();
    return true;
}

bool LayoutXmlReader::ProfileInstalled(const std::string& description) {
    // The first question for a description asks the catalogue; repeats are answered from the map.
    auto [it, added] = mInstalled.try_emplace(description, false);
    if (added) it->second = ProfileFileExists(description);
    return it->second;
}

bool LayoutXmlReader::SourceProfileAvailable(const CImageObj& image) {
    // Everything the availability depends on besides the catalogue.
    std::string key = image.GetSourceProfile();
    // The NUL keeps the profile name apart from the flags. Example: profile P, using the flag file
    // but no embedded profile, gives the key P, NUL, 1, 0.
    key += '\0';
    key += image.GetUseZelFile() != 0 ? '1' : '0';
    key += image.GetFileEmbedded() && image.GetProfileUseEmbed() ? '1' : '0';
    auto [it, added] = mSourceAvailable.try_emplace(std::move(key), false);
    if (added) it->second = IsImageSourceProfileAvailable(image);
    return it->second;
}

/// Profiles that are not installed are replaced by the defaults of their kind, which
/// the user must accept.
void LayoutXmlReader::ReplaceMissingProfiles() {
    bool replaced = false;
    // Returns true when the description is not installed. replaced is set even when no default
    // exists, and the description is then left unchanged.
    auto replace = [&](std::string& description, uint32_t classCode, std::optional<std::string> file) {
        if (ProfileInstalled(description)) return false;
        replaced = true;
        std::optional<std::string> fallback =
            GetProfileDescriptionOrDefault(classCode, file ? std::optional<std::string_view>(*file) : std::nullopt);
        if (fallback) description = std::move(*fallback);
        return true;
    };
    // CMYK proofing needs a CMYK profile; every other mode takes an RGB one.
    auto simulationClass = [](int mode) { return mode == kColourModeCmyk ? kSpaceCmyk : kSpaceRgb; };

    LayoutTexts& t = mLayout->Texts();
    // The four layout-wide profiles are checked first, then the profiles of each image item.
    replace(t.rgbSourceProfile, kSpaceRgb, std::nullopt);
    const int proof = mLayout->GetColorProof();
    replace(t.simulationProfile, simulationClass(proof), GetDefaultProfileNameForMode(proof));
    replace(t.monitorProfile, kClassMonitor, std::nullopt);
    // A printer profile that is not installed takes the monitor default as well.
    replace(t.printerProfile, kClassMonitor, std::nullopt);

    for (CLayoutObj* item = mLayout->GetFirstItem(); item; item = item->NextItem()) {
        if (item->GetKind() != kKindImage) continue;
        auto& image = static_cast<CImageObj&>(*item);
        // Gray images are skipped, so none of their profiles are checked.
        if (image.GetColorSpace() == kSpaceGray) continue;
        bool changed = false;
        if (!SourceProfileAvailable(image)) {
            replaced = changed = true;
            // Any space other than CMYK takes the RGB default.
            const uint32_t space = image.GetColorSpace() == kSpaceCmyk ? kSpaceCmyk : kSpaceRgb;
            if (std::optional<std::string> d = GetProfileDescriptionOrDefault(space, std::nullopt))
                image.SetSourceProfile(std::move(*d));
        }
        // Copied because replace changes its argument in place; the result is set back only when
        // it was replaced.
        std::string simulation = image.GetSimulationProfile();
        const int mode = image.GetColorProof();
        if (replace(simulation, simulationClass(mode), GetDefaultProfileNameForMode(mode))) {
            image.SetSimulationProfile(std::move(simulation));
            changed = true;
        }
        // The label text is rebuilt only for images whose profiles changed.
        if (changed) BuildImageLabelText(image);
    }
    // One question covers every replacement; any answer other than Yes discards the layout.
    if (replaced &&
        Messages().Show(IDS_DEFAULT_PROFILES_USED, {}, Icon::Warning, Buttons::YesNo) != kIdYes)
        mDiscard = true;
}

LayoutXmlReader::Walk LayoutXmlReader::Parse() {
    EnsureXmlParser();
    std::unique_ptr<xmlParserCtxt, ParserContextFree> context(xmlNewParserCtxt());
    if (!context) return Walk::Unreadable;
    // No network, no entity substitution, no DTD, and no libxml2 output on stderr. The
    // indentation between elements is not kept (values are never blank-only: the writer
    // quotes texts) and short texts live inside their nodes: half the nodes, no copies.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOBLANKS |
                        XML_PARSE_COMPACT;
    std::unique_ptr<xmlDoc, DocFree> doc(xmlCtxtReadFile(context.get(), mDocumentPath.c_str(), nullptr, options));
    // A missing tree or a document that is not well-formed both count as unreadable.
    if (!doc || !context->wellFormed) return Walk::Unreadable;
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    // The root must carry the format's root name.
    if (!root || NameOf(root) != kLayoutXmlNames[kXmlRoot]) return Walk::Unreadable;
    bool sawLayout = false;
    // Children are handled in file order and may repeat; the header is optional, and objects
    // before the layout element still get a record through EnsureRecord.
    for (const xmlNode* n = root->children; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        const std::string_view name = NameOf(n);
        Walk walk = Walk::Ok;
        if (name == kLayoutXmlNames[kXmlHeader]) {
            if (!ReadHeaderXml(n)) walk = Walk::Unreadable;
        } else if (name == kLayoutXmlNames[kXmlLayout]) {
            walk = ReadLayoutXmlElements(n);
            sawLayout = true;
        } else if (name == kLayoutXmlNames[kXmlObject]) {
            walk = ReadObjectsXml(n);
        } else {
            walk = Walk::Unreadable;
        }
        // The first non-Ok result ends the walk and is passed on unchanged.
        if (walk != Walk::Ok) return walk;
    }
    // A document without its layout settings is not a layout file.
    return sawLayout ? Walk::Ok : Walk::Unreadable;
}

LayoutLoad LayoutXmlReader::Load() {
    const Walk walk = Parse();
    if (walk != Walk::Ok) {
        // The layout open before stays, and so does its summary.
        DeleteRecord();
        // Cancelled is reported as such; every other failure counts as an unreadable file.
        return {walk == Walk::Cancelled ? LayoutLoadStatus::Cancelled : LayoutLoadStatus::Unreadable, nullptr};
    }
    // A layout the user already threw away needs no profile question.
    if (!mDiscard) ReplaceMissingProfiles();
    if (!mDiscard) {
        // The summary is read from the file on its own; if that fails, the current template
        // information is cleared.
        TemplateInfo summary;
        if (ReadTemplateSummary(mDocumentPath, summary)) SetCurrentTemplateInfo(summary);
        else CurrentTemplateInfo().RemoveAll();
    }
    // The status is reset after every walk that completed, whether the layout is then kept or
    // discarded.
    StatusBar().UpdateStatusText(kStatusReady);
    if (mDiscard) {
        DeleteRecord();
        return {LayoutLoadStatus::Declined, nullptr};
    }
    // All pictures that could not be read are named in one message, shown only when the layout is
    // kept.
    if (!mRefused.empty())
        Messages().Show(IDS_IMAGES_NOT_TAKEN, {RefusedFilesText(mRefused)}, Icon::Error, Buttons::Ok);
    // The percent is derived again from the stored line height. Example: height 30 at size 20
    // gives 150.
    const int32_t size = mLayout->HeaderFooterFont().size;
    mLayout->SetHeaderFooterLineHeightPercent(NearestLineSpacingPercent(mLayout->GetHeaderFooterLineHeight(), size));
    // mOwned is null when the file was read into a template target.
    return {LayoutLoadStatus::Loaded, std::move(mOwned)};
}

}  // namespace

int16_t NearestLineSpacingPercent(int32_t lineHeight, int32_t fontSize) {
    static constexpr int16_t kSteps[] = {110, 125, 150, 175, 200, 225, 250};
    // 64 bits keep lineHeight*100 from overflowing, and a size of 0 or less counts as 1.
    const int64_t size = fontSize <= 0 ? 1 : fontSize;
    // Rounded division. Example: height 27 at size 20 gives (2700 + 10) / 20 = 135; the distances
    // to 110, 125 and 150 are 25, 10 and 15, so the result is 125.
    const int64_t percent = (int64_t(lineHeight) * 100 + size / 2) / size;
    int16_t best = kSteps[0];
    for (int16_t step : kSteps)
        if (std::llabs(step - percent) < std::llabs(best - percent)) best = step;
    return best;
}

std::unique_ptr<CLayoutSetting> NewLayoutFromDefaults() {
    auto record = std::make_unique<CLayoutSetting>(true);
    if (ApplicationState* app = HostService<ApplicationState>()) {
        const CLayoutSetting& defaults = app->DefaultLayoutSetting();
        // Local settings too: the new layout starts as the application's.
        record->CopyFrom(defaults, false, false, false);
        // Copies both the plain settings and the deeper data of the defaults.
        record->CopyDeep(defaults, false, false, false);
    }
    // The base image and view state are ensured even when there is no application service to copy
    // defaults from.
    if (!record->GetBaseImage()) record->SetBaseImage(std::make_unique<CImageObj>(true, "BaseImage"));
    if (!record->GetViewState()) record->RenewViewState();
    record->SetType(kRecordTypeLayout);
    return record;
}

LayoutLoad LoadLayoutXml(const fs::path& path, CLayoutSetting* target) {
    // An empty path returns the default result, Unreadable with no record, without reading
    // anything.
    if (path.empty()) return {};
    // A fresh reader for each call, so no state carries over from one load to the next.
    return LayoutXmlReader(path, target).Load();
}

}  // namespace vx
