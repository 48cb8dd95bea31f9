/*
 * Carries the file commands of a layout document: New from a template or the defaults, Open, Save,
 * Save As, Close with the save question, and Load image over files and folders. Every document
 * enters a process-wide list on construction, and New and Open walk that list to close the layouts
 * of other documents. Each command refuses while the application busy flag is set and holds a
 * BusyScope while it works, releasing it before it starts a nested command that checks the flag.
 * New and Open read and prepare the incoming layout before closing the old one, and they put the
 * shared template summary back on every way out. Host services are looked up on each call and may
 * be absent, in which case the steps that need them are skipped.
 */
#include "document/LayoutDocument.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "document/LayoutXmlReader.h"
#include "document/LayoutXmlWriter.h"
#include "host/ApplicationState.h"
#include "host/DocumentServices.h"
#include "host/HostService.h"
#include "host/PrintSettingsPane.h"
#include "host/Shell.h"
#include "host/ToolWindows.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "model/DocumentName.h"
#include "model/ImageAdding.h"
#include "model/ImageLabels.h"
#include "model/LayoutOperations.h"
#include "model/ObjectList.h"
#include "model/LayoutViewRefresh.h"
#include "model/Relayout.h"
#include "model/CUndoEntry.h"
#include "model/UndoStore.h"
#include "model/ViewStateBlock.h"
#include "platform/system/Format.h"
#include "platform/system/MessagePort.h"
#include "platform/system/Paths.h"
#include "platform/system/Ports.h"
#include "platform/system/StringTable.h"
#include "platform/system/Utf8.h"
#include "templates/TemplateInfo.h"
#include "templates/TemplateSummary.h"

namespace fs = std::filesystem;

namespace vx {

namespace {

// A function-local static, so the list exists before the first document is constructed; the
// constructor appends and the destructor erases.
std::vector<CGPDoc*>& Documents() {
    static std::vector<CGPDoc*> documents;
    return documents;
}

void RefreshToolBar() {
    if (Shell* shell = HostService<Shell>()) shell->RefreshToolBar(255);
}

PrintSettingsPane* ActivePane() {
    Shell* shell = HostService<Shell>();
    return shell ? shell->GetActivePrintSettingsPane() : nullptr;
}

void ResetFormViewInfo() {
    if (PrintSettingsPane* pane = ActivePane()) pane->ResetFormViewInfo();
}

void ClearUndo() {
    if (ApplicationState* app = HostService<ApplicationState>()) app->GetUndoStore().ClearUndo();
}

// Without DocumentServices it falls back to HOME, then to the working directory.
fs::path DocumentsFolder() {
    if (DocumentServices* services = HostService<DocumentServices>()) return services->DocumentsFolder();
    if (const char* home = std::getenv("HOME")) return home;
    return fs::current_path();
}

void AddRecentFile(const fs::path& path) {
    if (DocumentServices* services = HostService<DocumentServices>()) services->AddRecentFile(path);
}

bool StopRequested() { return Progress().IsCancelled(); }

/// One file of Load image or of a folder walk: counts it, adds it and folds its outcome
/// into result. True when the walk has to stop.
bool AddOneFile(CGPDoc& doc, CLayoutSetting& layout, const fs::path& path, int& result) {
    // statusA counts the files tried so far and is shown with statusB in the loading text;
    // OnLoadImage resets both before the walk.
    ViewStateBlock* block = layout.GetViewState();
    if (block) {
        ++block->statusA;
        StatusBar().UpdateStatusText(kStatusLoading, {(long long)block->statusA, (long long)block->statusB});
    }
    // Refused and removed gives 1, size out of range gives 2, and memory or item limit gives 4;
    // each of these ends the walk. Any other outcome except done gives 3, takes back its count and
    // lets the walk go on. Because result is overwritten, the latest code wins: a 3 followed by a
    // 2 leaves 2.
    switch (doc.AddImageFile(path)) {
    case kAddDone:
        return false;
    case kAddRemovedAgain:
        result = 1;
        return true;
    case kAddSizeOutOfRange:
        result = 2;
        return true;
    case kAddOutOfMemory:
    case kAddItemLimit:
        result = 4;
        return true;
    default:
        result = 3;
        if (block) --block->statusA;
        return false;
    }
}

}  // namespace

// Returns a reference so callers can both test and set the flag; without ApplicationState a static
// flag of its own keeps the busy checks working.
int32_t& AppBusyFlag() {
    if (ApplicationState* app = HostService<ApplicationState>()) return app->Preferences().appBusyFlag;
    static int32_t flag = 0;
    return flag;
}

// Shared by all documents; OnNewDocument pre-increments it, so the first new layout of the process
// gets 1.
uint16_t& UntitledLayoutCounter() {
    static uint16_t counter = 0;
    return counter;
}

// The flag is a plain 1 or 0, not a count: the first scope to end clears it for every scope still
// alive.
BusyScope::BusyScope() {
    AppBusyFlag() = 1;
    RefreshToolBar();
}

BusyScope::~BusyScope() { Release(); }

// mHeld makes Release take effect once, so the destructor does nothing after an early Release.
void BusyScope::Release() {
    if (!mHeld) return;
    mHeld = false;
    AppBusyFlag() = 0;
    try {
        RefreshToolBar();
    } catch (...) {  // a destructor must not throw; the flag is what matters
    }
}

// A missing path, or one that is not a regular file such as a folder, gives an empty path; callers
// test for that and show the unreadable-file message.
fs::path CanonicalFilePath(const fs::path& path) {
    std::error_code error;
    fs::path canonical = fs::canonical(path, error);
    if (error || !fs::is_regular_file(canonical, error) || error) return {};
    return canonical;
}

// Only a leading slash on a path longer than one character counts: "/a" gives 1, while "/" and "a"
// give 0.
size_t GetPathRootLength(const std::string& path) {
    return path.size() > 1 && path[0] == '/' ? 1 : 0;
}

// Compares the first n characters only, so with n of 1 the test passes whenever each stored path
// starts with "/"; a relative document path gives n of 0 and refuses at once.
bool CanSaveRelativePaths(const CLayoutSetting& layout, const fs::path& path) {
    const std::string document = PathText(path);
    const size_t n = GetPathRootLength(document);
    if (n == 0) return false;
    auto sameRoot = [&](const std::string& other) {
        return other.size() >= n && other.compare(0, n, document, 0, n) == 0;
    };
    for (const CLayoutObj* item = layout.GetFirstItem(); item; item = item->NextItem()) {
        // Only items of kind 1 are cast to CImageObj and have their file paths checked; other
        // kinds are skipped.
        if (item->GetKind() != 1) continue;
        if (!sameRoot(PathText(static_cast<const CImageObj*>(item)->GetFilePath()))) return false;
    }
    const std::string& stamp = layout.Texts().imageStampPath;
    // An empty stamp path needs no root, so it never blocks relative saving.
    return stamp.empty() || sameRoot(stamp);
}

CGPDoc::CGPDoc(DocumentOwner* owner) : mOwner(owner) { Documents().push_back(this); }

// The document leaves the registry before its layout is freed; anything DeleteLayout throws is
// swallowed, because a destructor must not let it escape.
CGPDoc::~CGPDoc() {
    auto& documents = Documents();
    documents.erase(std::remove(documents.begin(), documents.end(), this), documents.end());
    try {
        DeleteLayout();
    } catch (...) {
    }
}

const std::vector<CGPDoc*>& CGPDoc::OpenDocuments() { return Documents(); }

void CGPDoc::AdoptLayout(std::unique_ptr<CLayoutSetting> layout) {
    // The previous layout goes through DeleteLayout, so undo is cleared and the host record
    // released before the new layout takes its place.
    DeleteLayout();
    mLayout = std::move(layout);
}

std::unique_ptr<CLayoutSetting> CGPDoc::ExchangeLayout(std::unique_ptr<CLayoutSetting> layout) {
    // Unlike AdoptLayout, this clears nothing and hands back the old layout alive.
    return std::exchange(mLayout, std::move(layout));
}

// Without ApplicationState the layout is simply freed. With one, undo is cleared first and
// ownership passes to DeleteLayoutRecord together with the active-slot reference.
void CGPDoc::DeleteLayout() {
    if (!mLayout) return;
    ApplicationState* app = HostService<ApplicationState>();
    if (!app) {
        mLayout.reset();
        return;
    }
    app->GetUndoStore().ClearUndo();
    app->DeleteLayoutRecord(std::move(mLayout), &app->ActiveLayoutSlot());
}

// The oldest document other than this one, in registry order; null when this document is alone.
CGPDoc* CGPDoc::FirstOther() const {
    for (CGPDoc* doc : Documents())
        if (doc != this) return doc;
    return nullptr;
}

bool CGPDoc::CanSave() const {
    // Save is offered only for a dirty layout that was opened or saved as a layout file; any other
    // layout goes through Save As.
    return AppBusyFlag() == 0 && mLayout && mLayout->GetDirty() && mLayout->GetSavedLayout();
}

bool CGPDoc::CanSaveAs() const { return AppBusyFlag() == 0; }

bool CGPDoc::OnNewDocument() {
    if (AppBusyFlag()) return false;
    std::optional<fs::path> chosen;
    {
        // This first scope covers only the template dialog; the load below takes a scope of its
        // own.
        BusyScope busy;
        SettingsDialogs* dialogs = HostService<SettingsDialogs>();
        // No SettingsDialogs leaves chosen unset, and New does nothing. An empty chosen path means
        // the application's default layout.
        if (dialogs) chosen = dialogs->ChooseTemplate();
    }
    if (!chosen) return false;

    // The template is loaded and prepared before the old layout is closed, so that a
    // template that fails leaves the open layout as it was.
    BusyScope busy;
    const bool fromDefaults = chosen->empty();
    const fs::path path = fromDefaults ? fs::path() : CanonicalFilePath(*chosen);
    if (!fromDefaults && path.empty()) {
        Messages().Show(IDS_FILE_NOT_READABLE, {}, Icon::Error, Buttons::Ok);
        return false;
    }
    // Loading overwrites the shared template summary, so the old value is copied here to be put
    // back on every way out.
    const CTemplateInfoArray keptInfo = CurrentTemplateInfo();
    LayoutLoad load;
    if (fromDefaults) {
        // A first start has no template yet: the layout is the application's default one.
        try {
            load.layout = NewLayoutFromDefaults();
            load.status = LayoutLoadStatus::Loaded;
        } catch (const std::bad_alloc&) {
            Messages().Show(IDS_NOT_ENOUGH_MEMORY, {}, Icon::Error, Buttons::Ok);
            return false;
        }
    } else {
        load = LoadLayoutXml(path);
        // Only an unreadable file gets a message; other failure statuses return without one.
        if (!load.Ok()) {
            if (load.status == LayoutLoadStatus::Unreadable)
                Messages().Show(IDS_FILE_NOT_READABLE, {}, Icon::Error, Buttons::Ok);
            return false;
        }
    }
    ApplicationState* app = HostService<ApplicationState>();
    // Puts the summary back and hands the loaded layout to the host's record deletion.
    auto discard = [&] {
        CurrentTemplateInfo() = keptInfo;
        if (app) app->DeleteLayoutRecord(std::move(load.layout), &app->ActiveLayoutSlot());
    };
    if (app && !app->PrepareNewLayout(*load.layout)) {
        discard();
        return false;
    }
    // Released before the others close, because their close may run SaveModified and Save As,
    // which refuse while the flag is set.
    busy.Release();

    // The summary is the template's; saving the layout that closes now would replace it.
    // The default layout has none.
    const CTemplateInfoArray loadedInfo = fromDefaults ? CTemplateInfoArray() : CurrentTemplateInfo();
    // The old summary is current while the others close, so a save during their close writes their
    // own template's summary.
    CurrentTemplateInfo() = keptInfo;
    // Cleared before the loop. A refused close calls RefuseCloseOfOthers on the closing document,
    // which sets this flag when this document is the oldest one besides it.
    mCloseRefused = 0;
    // Iterates a copy, because closing may destroy documents and change the registry.
    for (CGPDoc* other : std::vector<CGPDoc*>(Documents())) {
        if (other == this || !other->GetLayout()) continue;
        other->OnFileClose();
        if (mCloseRefused) {
            discard();
            return false;
        }
    }
    CurrentTemplateInfo() = loadedInfo;
    AdoptLayout(std::move(load.layout));
    const uint16_t number = ++UntitledLayoutCounter();
    if (ViewStateBlock* block = mLayout->GetViewState()) block->untitledNumber = static_cast<int16_t>(number);
    // Marked as coming from a template and never saved as a layout, so Save is not offered and the
    // save question goes through Save As.
    mLayout->SetSavedTemplate(1);
    mLayout->SetSavedLayout(0);
    // For the defaults the path is empty, so the template file name is empty too.
    mTemplateFileName = PathText(path.filename());
    if (!fromDefaults) AddRecentFile(path);
    return true;
}

bool CGPDoc::OnOpenDocument(const fs::path& requested) {
    // The path is resolved first, so the same file reached through a link or dots compares equal
    // to another document's canonical path below.
    const fs::path path = CanonicalFilePath(requested);
    if (path.empty()) {
        Messages().Show(IDS_FILE_NOT_READABLE, {}, Icon::Error, Buttons::Ok);
        return false;
    }
    if (AppBusyFlag()) return false;

    // The file is read before the open layout is asked about or closed: a file that
    // fails leaves that layout as it was.
    const CTemplateInfoArray keptInfo = CurrentTemplateInfo();
    LayoutLoad load;
    {
        BusyScope busy;
        load = LoadLayoutXml(path);
    }
    if (!load.Ok()) {
        if (load.status == LayoutLoadStatus::Unreadable)
            Messages().Show(IDS_FILE_NOT_READABLE, {}, Icon::Error, Buttons::Ok);
        // The summary is restored on failure as well, since loading may already have replaced it.
        CurrentTemplateInfo() = keptInfo;
        return false;
    }
    // The summary is the new file's; saving the layout that closes now would replace it.
    const CTemplateInfoArray loadedInfo = CurrentTemplateInfo();
    CurrentTemplateInfo() = keptInfo;
    ApplicationState* app = HostService<ApplicationState>();
    auto discard = [&] {
        if (app) app->DeleteLayoutRecord(std::move(load.layout), &app->ActiveLayoutSlot());
        load.layout.reset();
    };

    mCloseRefused = 0;
    // With direct printing on, no other document is closed and the open layouts stay as they are.
    const bool directPrinting = app && app->Preferences().directPrint != 0;
    if (!directPrinting) {
        for (CGPDoc* other : std::vector<CGPDoc*>(Documents())) {
            if (other == this || !other->GetLayout()) continue;
            CLayoutSetting& layout = *other->GetLayout();
            // When the file is already open in a dirty document, the user is asked to discard its
            // changes. On yes, the dirty flag is cleared so that the close below does not ask to
            // save them.
            if (!other->PathName().empty() && CanonicalFilePath(other->PathName()) == path && layout.GetDirty()) {
                if (Messages().Show(IDS_DISCARD_CURRENT_LAYOUT, {}, Icon::Question, Buttons::YesNo) != kIdYes) {
                    discard();
                    return false;
                }
                layout.SetDirty(0);
            }
            other->OnFileClose();
            if (mCloseRefused) {
                discard();
                return false;
            }
            // Only the first other document that holds a layout is closed.
            break;
        }
    }
    CurrentTemplateInfo() = loadedInfo;
    AdoptLayout(std::move(load.layout));
    mPathName = path;
    if (mOwner) mOwner->SetDocumentTitle(PathText(path.stem()));
    // A file with the template extension, compared ignoring ASCII case, opens as a template: the
    // template name is kept and the save question goes through Save As. Any other file counts as a
    // saved layout.
    if (EqualsNoCaseAscii(PathText(path.extension()), LoadString(IDS_TEMPLATE_EXTENSION))) {
        mTemplateFileName = PathText(path.filename());
        mLayout->SetSavedLayout(0);
        mLayout->SetSavedTemplate(1);
    } else {
        mTemplateFileName.clear();
        mLayout->SetSavedLayout(1);
        mLayout->SetSavedTemplate(0);
    }
    return true;
}

bool CGPDoc::AskRelativeFallback(CLayoutSetting& layout, const fs::path& path) {
    // True when nothing stops the save: relative paths are off or possible, or the user accepts
    // absolute paths, in which case the layout's relative flag stays off.
    if (!layout.GetRelative() || CanSaveRelativePaths(layout, path)) return true;
    if (Messages().Show(IDS_RELATIVE_PATHS_IMPOSSIBLE, {}, Icon::Warning, Buttons::OkCancel) != kIdOk) return false;
    layout.SetRelative(0);
    return true;
}

void CGPDoc::OnFileSave() {
    if (!mLayout || !mLayout->GetViewState()) return;
    // A layout never saved as a layout file, or one without changes, goes to Save As instead.
    if (!mLayout->GetSavedLayout() || !mLayout->GetDirty()) {
        OnFileSaveAs();
        return;
    }
    if (AppBusyFlag()) return;
    BusyScope busy;
    // Writes to the path stored in the layout itself, not to mPathName.
    const fs::path path = PathFromStored(mLayout->Texts().documentPath);
    if (!AskRelativeFallback(*mLayout, path)) return;
    // Only a successful write resets the pane's form view and clears undo.
    if (SaveLayoutFile(mLayout.get(), path)) {
        ResetFormViewInfo();
        ClearUndo();
    }
}

int CGPDoc::SaveLayoutFile(CLayoutSetting* layout, const fs::path& path) {
    if (!layout) return 0;
    if (!SaveLayoutXml(path, *layout)) {
        Messages().Show(IDS_FILE_NOT_SAVED, {}, Icon::Error, Buttons::Ok);
        return 0;
    }
    // Dirty is cleared only for a layout that has a view state and is not marked as a template;
    // the saved flags change in either case.
    if (layout->GetViewState() && !layout->GetTemplate()) layout->SetDirty(0);
    layout->SetSavedLayout(1);
    layout->SetSavedTemplate(0);
    return 1;
}

bool CGPDoc::DoSaveAs() {
    // No layout counts as success, so a close that asks for Save As can go on.
    if (!mLayout) return true;
    if (AppBusyFlag()) return false;
    BusyScope busy;
    CLayoutSetting& layout = *mLayout;
    // Everything the dialog steps change, put back when the save fails.
    const std::string keptPath = layout.Texts().documentPath;
    const std::string keptComment = layout.Texts().comment;
    const std::string keptDefault = mDefaultPath;
    const auto keptRelative = layout.GetRelative();
    // Puts back the stored path, comment, default path and relative flag that the steps below
    // change.
    auto restore = [&] {
        layout.Texts().documentPath = keptPath;
        layout.Texts().comment = keptComment;
        mDefaultPath = keptDefault;
        layout.SetRelative(keptRelative);
    };

    // A new layout proposes its template's name, though it is "Untitled-N" elsewhere.
    std::string name = SaveAsFileName(layout);
    // A layout without a stored file name proposes its own name in the documents folder. One
    // already saved as a layout proposes the folder its file lies in.
    fs::path folder = DocumentsFolder();
    const fs::path path = PathFromStored(keptPath);
    if (path.filename().empty())
        mDefaultPath = name;
    else if (layout.GetSavedLayout())
        folder = path.parent_path();

    DocumentServices* services = HostService<DocumentServices>();
    fs::path target;
    bool relative = false;
    // Loops until the user picks a path that does not exist or agrees to replace it. A cancelled
    // dialog, or no DocumentServices, returns false with the default path put back.
    for (;;) {
        std::optional<SaveLayoutChoice> choice =
            services ? services->ChooseSaveLayoutPath(folder, name, layout.GetRelative() != 0) : std::nullopt;
        if (!choice) {
            mDefaultPath = keptDefault;
            return false;
        }
        target = choice->path;
        // The extension test is exact: "plan.KQF" becomes "plan.KQF.kqf".
        if (PathText(target.extension()) != LoadString(IDS_LAYOUT_EXTENSION))
            target += LoadString(IDS_LAYOUT_EXTENSION);
        relative = choice->relative;
        std::error_code error;
        // The dialog asks nothing itself: an existing file is replaced only when the user says so.
        if (!fs::exists(target, error) ||
            Messages().Show(IDS_REPLACE_EXISTING_FILE, {PathText(target.filename())}, Icon::Warning, Buttons::YesNo) ==
                kIdYes)
            break;
        // A refused replace reopens the dialog in the chosen folder with the name as typed.
        folder = target.parent_path();
        name = PathText(choice->path.filename());
    }

    // Stored before writing so the saved file carries the new path; restore undoes it and the
    // changes below on cancel or failure.
    layout.Texts().documentPath = PathText(target);
    if (relative && !CanSaveRelativePaths(layout, target)) {
        if (Messages().Show(IDS_RELATIVE_PATHS_IMPOSSIBLE, {}, Icon::Warning, Buttons::OkCancel) != kIdOk) {
            restore();
            return false;
        }
        relative = false;
    }
    mDefaultPath = PathText(target);
    layout.SetRelative(relative ? 1 : 0);
    layout.Texts().comment.clear();

    if (!SaveLayoutFile(&layout, target)) {
        // The template flag is cleared whatever the outcome of the write.
        layout.SetTemplate(0);
        restore();
        return false;
    }
    // Saved as a layout, the document takes the file as its path, title and recent entry. With the
    // template flag set, the layout keeps its previous stored path instead.
    if (!layout.GetTemplate()) {
        mPathName = target;
        if (mOwner) {
            mOwner->SetDocumentTitle(PathText(target.stem()));
            mOwner->SetDocumentPath(target);
        }
        AddRecentFile(target);
        mTemplateFileName.clear();
        if (services) services->RenewMainTitle();
    } else {
        layout.SetTemplate(0);
        layout.Texts().documentPath = keptPath;
    }
    // With a non-empty template catalog, the summary is re-read from the written file and the
    // pane's template text is refreshed.
    if (!TemplateCatalog().IsEmpty()) {
        TemplateInfo info;
        if (ReadTemplateSummary(target, info)) SetCurrentTemplateInfo(info);
        if (PrintSettingsPane* pane = ActivePane()) pane->UpdateTemplateSettingsText(layout);
    }
    // After either kind of save, undo is cleared and the layout marked clean.
    ClearUndo();
    layout.SetDirty(0);
    ResetFormViewInfo();
    return true;
}

void CGPDoc::OnFileClose() {
    // With an owner, the framework's close asks SaveModified itself; without one, the question is
    // asked here and the layout is freed only on consent. The preview pane is rebuilt in both
    // cases, even when the close was refused.
    if (mOwner) {
        mOwner->CloseDocument();
    } else if (SaveModified()) {
        DeleteLayout();
    }
    ToolWindows* tools = HostService<ToolWindows>();
    if (tools) tools->RecreatePreviewPane();
}

std::string CGPDoc::QuestionName() const { return DocumentFileName(*mLayout); }

void CGPDoc::RefuseCloseOfOthers() {
    // Marks the oldest other document, so that New or Open running in that document sees the
    // refusal after closing this one.
    if (CGPDoc* other = FirstOther()) other->SetCloseRefused(true);
}

bool CGPDoc::SaveModified() {
    // A document without a layout has nothing to lose.
    if (!mLayout || !mLayout->GetDirty()) return true;
    if (AppBusyFlag()) return false;
    BusyScope busy;
    Shell* shell = HostService<Shell>();
    // While a view is being created, the question offers no Cancel.
    const bool creating = shell && shell->IsViewCreating();
    const int answer = Messages().Show(IDS_SAVE_BEFORE_CLOSING, {"\"" + QuestionName() + "\""}, Icon::Warning,
                                       creating ? Buttons::YesNo : Buttons::YesNoCancel);
    // No allows the close and leaves the changes unsaved.
    if (answer == kIdNo) return true;
    if (answer == kIdYes) {
        bool saved;
        // A layout saved before is written in place. Otherwise busy is released first, because
        // DoSaveAs refuses while the flag is set.
        if (mLayout->GetSavedLayout() == 1) {
            const fs::path path = PathFromStored(mLayout->Texts().documentPath);
            saved = AskRelativeFallback(*mLayout, path) && SaveLayoutFile(mLayout.get(), path);
            if (saved) ClearUndo();
        } else {
            busy.Release();
            saved = DoSaveAs();
        }
        if (saved) return true;
    }
    // Cancel, or a save that did not happen: the old layout stays open.
    RefuseCloseOfOthers();
    return false;
}

namespace {
// An empty adder means AddImageFile takes the path through AddImageFilesToLayout.
ImageFileAdder& Adder() {
    static ImageFileAdder adder;
    return adder;
}
}  // namespace

ImageFileAdder SetImageFileAdder(ImageFileAdder adder) { return std::exchange(Adder(), std::move(adder)); }

int CGPDoc::AddImageFile(const fs::path& path, int* refusal) {
    if (!mLayout) return kAddNothing;
    // A set adder receives neither the undo store nor refusal; refusal is passed on only through
    // AddImageFilesToLayout.
    if (Adder()) return Adder()(*mLayout, path);
    ApplicationState* app = HostService<ApplicationState>();
    if (!app) return kAddNothing;
    return AddImageFilesToLayout(mLayout.get(), path, app->GetUndoStore(), refusal);
}

int CGPDoc::OnLoadImage() {
    ApplicationState* app = HostService<ApplicationState>();
    // Returns 0 without a layout or ApplicationState, while import is locked, or while the
    // application is busy.
    if (!mLayout || !app || app->ImportLocked() || AppBusyFlag()) return 0;
    CLayoutSetting& layout = *mLayout;
    UndoStore& undo = app->GetUndoStore();
    int result = 0;
    bool quickPrint = false;
    int32_t countBefore = 0;
    std::unique_ptr<CUndoEntry> snapshot;
    {
        BusyScope busy;
        ToolWindows* tools = HostService<ToolWindows>();
        const std::vector<fs::path> paths = tools ? tools->ChooseImageFiles(DocumentsFolder()) : std::vector<fs::path>{};
        // An empty choice, from a cancel or from no ToolWindows, returns 0 before undo is touched;
        // the busy scope still ends on the way out.
        if (paths.empty()) return 0;
        if (ViewStateBlock* block = layout.GetViewState()) block->statusA = block->statusB = 0;
        // A snapshot is taken and an undo step pushed before any file is added, so the whole load
        // undoes as one step; quick print uses the snapshot afterwards.
        undo.SnapshotLayout(layout, snapshot, nullptr);
        undo.PushUndo(layout, 36);
        const bool automatic = !layout.GetFree();
        // Quick print applies only when the preference is 1 and the layout is automatic rather
        // than free.
        quickPrint = app->Preferences().quickPrint == 1 && automatic;
        countBefore = CountObjects(layout.ItemListHead());

        for (const fs::path& path : paths) {
            std::error_code error;
            bool stop = false;
            if (fs::is_directory(path, error)) {
                // A folder's result replaces result only when nonzero, so a folder without
                // problems keeps an earlier code.
                int folderResult = AddImagesFromFolder(*this, path, layout, stop);
                if (folderResult) result = folderResult;
            } else {
                stop = AddOneFile(*this, layout, path, result);
            }
            if (stop || StopRequested()) break;
        }
        // EndImageLoad runs inside the busy scope; quick print and the image info run after it has
        // ended.
        EndImageLoad(layout, automatic, result);
    }
    QuickPrintLoadedImages(layout, undo, snapshot.get(), quickPrint, countBefore);
    ShowChosenImageInfo(layout);
    return result;
}

int AddImagesFromFolder(CGPDoc& doc, const fs::path& folder, CLayoutSetting& layout, bool& stop) {
    int result = 0;
    std::vector<std::pair<std::string, fs::directory_entry>> entries;
    std::error_code error;
    // An iteration error ends the listing without a message; the entries read so far are still
    // added.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string name = PathText(it->path().filename());
        if (name.empty() || name[0] == '.') continue;  // hidden files and folders
        // Sorted by the folded key; the sort is stable, so names with equal keys keep the
        // directory's order.
        entries.emplace_back(FoldForSort(name), *it);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, entry] : entries) {
        std::error_code statusError;
        // symlink_status looks at the entry itself, so a link to a folder is not taken as a folder
        // here.
        const fs::file_status own = entry.symlink_status(statusError);
        if (fs::is_directory(own)) {
            int inner = AddImagesFromFolder(doc, entry.path(), layout, stop);
            if (inner) result = inner;
        } else if (fs::is_symlink(own) && fs::is_directory(entry.path(), statusError)) {
            continue;  // linked folders are not followed (a loop would never end)
        } else {
            // AddOneFile writes result directly, while an inner folder's code replaces it only
            // when nonzero.
            stop = AddOneFile(doc, layout, entry.path(), result);
        }
        // A user cancel is also stored in stop, so each enclosing folder walk and OnLoadImage end
        // as well.
        if (stop || (stop = StopRequested())) break;
    }
    // Every folder, nested ones included, sets the status text at its end: unsupported when the
    // latest code is 3, ready otherwise.
    StatusBar().UpdateStatusText(result == 3 ? kStatusUnsupported : kStatusReady, {});
    return result;
}

}  // namespace vx
