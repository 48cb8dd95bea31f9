/*
 * Connects the wxWidgets document/view framework to the core layout document. GPDocument forwards
 * every framework hook it overrides (new, open, save, close, modified state) to its CGPDoc. Its
 * event table routes the layout's menu commands and their menu states to the arrangement,
 * object-setting, template and output command classes. GPDocManager sends open requests to
 * OpenLayoutFile, which refuses unreadable paths with a message, raises the window of a layout
 * that is already open, and otherwise creates the document through CreateOrForget. The layout
 * window is put off: OnCreate only records the flags, and OnNewDocument or OnOpenDocument build
 * the view once the core document has succeeded.
 */
#include "ui/document/GPDocument.h"

#include <algorithm>
#include <limits>
#include <system_error>

#include <wx/app.h>
#include <wx/stdpaths.h>

#include "document/ArrangementCommands.h"
#include "document/DocumentCommands.h"
#include "document/ObjectSettingCommands.h"
#include "document/TemplateCommands.h"
#include "document/OutputCommands.h"
#include "host/ApplicationState.h"
#include "host/HostService.h"
#include "model/CLayoutSetting.h"
#include "model/DocumentName.h"
#include "platform/system/Format.h"
#include "platform/system/MessagePort.h"
#include "platform/system/Paths.h"
#include "platform/system/Ports.h"
#include "platform/system/StringTable.h"
#include "templates/TemplateFolders.h"
#include "ui/document/FileDialogs.h"
#include "ui/shell/CommandIds.h"
#include "ui/shell/MenuTable.h"

namespace fs = std::filesystem;

namespace vx {

namespace {
// Text crosses between std::string and wxString as UTF-8 in both directions, so paths and titles
// with non-ASCII characters survive the round trip.
wxString Wx(const std::string& text) { return wxString::FromUTF8(text); }
fs::path PathOf(const wxString& text) { return fs::path(std::string(text.utf8_str())); }
// Null before the application object exists or while it has no top window; ChooseSaveLayoutPath
// passes that null on as the dialog's parent.
wxWindow* TopWindow() { return wxTheApp ? wxTheApp->GetTopWindow() : nullptr; }
}  // namespace

// The document's own commands by command id; the main frame sees only what no
// document takes.
wxBEGIN_EVENT_TABLE(GPDocument, wxDocument)
    EVT_MENU(ToWxId(32900), GPDocument::OnSettingCommand)
    EVT_UPDATE_UI(ToWxId(32900), GPDocument::OnUpdateSettingCommand)
    EVT_MENU(ToWxId(32901), GPDocument::OnSettingCommand)
    EVT_UPDATE_UI(ToWxId(32901), GPDocument::OnUpdateSettingCommand)
    EVT_MENU(ToWxId(32804), GPDocument::OnTemplateCommand)
    EVT_UPDATE_UI(ToWxId(32804), GPDocument::OnUpdateTemplateCommand)
    EVT_MENU(ToWxId(32805), GPDocument::OnTemplateCommand)
    EVT_UPDATE_UI(ToWxId(32805), GPDocument::OnUpdateTemplateCommand)
    EVT_MENU(ToWxId(33303), GPDocument::OnSettingCommand)
    EVT_UPDATE_UI(ToWxId(33303), GPDocument::OnUpdateSettingCommand)
    EVT_MENU(ToWxId(33304), GPDocument::OnSettingCommand)
    EVT_UPDATE_UI(ToWxId(33304), GPDocument::OnUpdateSettingCommand)
    EVT_MENU(ToWxId(33909), GPDocument::OnSettingCommand)
    EVT_UPDATE_UI(ToWxId(33909), GPDocument::OnUpdateSettingCommand)
    EVT_MENU(ToWxId(33101), GPDocument::OnSettingCommand)
    EVT_UPDATE_UI(ToWxId(33101), GPDocument::OnUpdateSettingCommand)
    EVT_MENU(ToWxId(33600), GPDocument::OnSettingCommand)
    EVT_UPDATE_UI(ToWxId(33600), GPDocument::OnUpdateSettingCommand)
    EVT_MENU(ToWxId(32914), GPDocument::OnSettingCommand)
    EVT_UPDATE_UI(ToWxId(32914), GPDocument::OnUpdateSettingCommand)
    EVT_MENU(ToWxId(32915), GPDocument::OnSettingCommand)
    EVT_UPDATE_UI(ToWxId(32915), GPDocument::OnUpdateSettingCommand)
    EVT_MENU(ToWxId(32916), GPDocument::OnSettingCommand)
    EVT_UPDATE_UI(ToWxId(32916), GPDocument::OnUpdateSettingCommand)
    EVT_MENU(ToWxId(32917), GPDocument::OnSettingCommand)
    EVT_UPDATE_UI(ToWxId(32917), GPDocument::OnUpdateSettingCommand)
    EVT_MENU(ToWxId(32918), GPDocument::OnSettingCommand)
    EVT_UPDATE_UI(ToWxId(32918), GPDocument::OnUpdateSettingCommand)
    EVT_MENU(ToWxId(32903), GPDocument::OnSettingCommand)
    EVT_UPDATE_UI(ToWxId(32903), GPDocument::OnUpdateSettingCommand)
    EVT_MENU(ToWxId(32904), GPDocument::OnSettingCommand)
    EVT_UPDATE_UI(ToWxId(32904), GPDocument::OnUpdateSettingCommand)
    EVT_MENU(ToWxId(32905), GPDocument::OnSettingCommand)
    EVT_UPDATE_UI(ToWxId(32905), GPDocument::OnUpdateSettingCommand)
    EVT_MENU(ToWxId(32906), GPDocument::OnSettingCommand)
    EVT_UPDATE_UI(ToWxId(32906), GPDocument::OnUpdateSettingCommand)
    EVT_MENU(ToWxId(32907), GPDocument::OnSettingCommand)
    EVT_UPDATE_UI(ToWxId(32907), GPDocument::OnUpdateSettingCommand)
    EVT_MENU(ToWxId(32908), GPDocument::OnSettingCommand)
    EVT_UPDATE_UI(ToWxId(32908), GPDocument::OnUpdateSettingCommand)
    EVT_MENU(ToWxId(32910), GPDocument::OnSettingCommand)
    EVT_UPDATE_UI(ToWxId(32910), GPDocument::OnUpdateSettingCommand)
    EVT_MENU(ToWxId(32911), GPDocument::OnSettingCommand)
    EVT_UPDATE_UI(ToWxId(32911), GPDocument::OnUpdateSettingCommand)
    EVT_MENU(ToWxId(32921), GPDocument::OnSettingCommand)
    EVT_UPDATE_UI(ToWxId(32921), GPDocument::OnUpdateSettingCommand)
    EVT_MENU(ToWxId(33601), GPDocument::OnSettingCommand)
    EVT_UPDATE_UI(ToWxId(33601), GPDocument::OnUpdateSettingCommand)
    EVT_MENU(ToWxId(33002), GPDocument::OnSettingCommand)
    EVT_UPDATE_UI(ToWxId(33002), GPDocument::OnUpdateSettingCommand)
    EVT_MENU(ToWxId(32924), GPDocument::OnSettingCommand)
    EVT_UPDATE_UI(ToWxId(32924), GPDocument::OnUpdateSettingCommand)
    EVT_MENU(ToWxId(32923), GPDocument::OnSettingCommand)
    EVT_UPDATE_UI(ToWxId(32923), GPDocument::OnUpdateSettingCommand)
    EVT_MENU(ToWxId(32925), GPDocument::OnSettingCommand)
    EVT_UPDATE_UI(ToWxId(32925), GPDocument::OnUpdateSettingCommand)
    EVT_MENU(ToWxId(33309), GPDocument::OnSettingCommand)
    EVT_UPDATE_UI(ToWxId(33309), GPDocument::OnUpdateSettingCommand)
    EVT_MENU(ToWxId(33310), GPDocument::OnSettingCommand)
    EVT_UPDATE_UI(ToWxId(33310), GPDocument::OnUpdateSettingCommand)
    EVT_MENU(ToWxId(32926), GPDocument::OnSettingCommand)
    EVT_UPDATE_UI(ToWxId(32926), GPDocument::OnUpdateSettingCommand)
    EVT_MENU(ToWxId(32902), GPDocument::OnSettingCommand)
    EVT_UPDATE_UI(ToWxId(32902), GPDocument::OnUpdateSettingCommand)
    EVT_MENU(ToWxId(33103), GPDocument::OnSettingCommand)
    EVT_UPDATE_UI(ToWxId(33103), GPDocument::OnUpdateSettingCommand)
    EVT_MENU(ToWxId(33100), GPDocument::OnSettingCommand)
    EVT_UPDATE_UI(ToWxId(33100), GPDocument::OnUpdateSettingCommand)
    EVT_MENU(ToWxId(33104), GPDocument::OnSettingCommand)
    EVT_UPDATE_UI(ToWxId(33104), GPDocument::OnUpdateSettingCommand)
    EVT_MENU(ToWxId(33008), GPDocument::OnSettingCommand)
    EVT_UPDATE_UI(ToWxId(33008), GPDocument::OnUpdateSettingCommand)
    EVT_MENU(ToWxId(33000), GPDocument::OnSettingCommand)
    EVT_UPDATE_UI(ToWxId(33000), GPDocument::OnUpdateSettingCommand)
    EVT_MENU(ToWxId(33007), GPDocument::OnSettingCommand)
    EVT_UPDATE_UI(ToWxId(33007), GPDocument::OnUpdateSettingCommand)
    EVT_MENU(ToWxId(33009), GPDocument::OnSettingCommand)
    EVT_UPDATE_UI(ToWxId(33009), GPDocument::OnUpdateSettingCommand)
    EVT_MENU(ToWxId(32808), GPDocument::OnOutputCommand)
    EVT_UPDATE_UI(ToWxId(32808), GPDocument::OnUpdateOutputCommand)
    EVT_MENU(ToWxId(33211), GPDocument::OnOutputCommand)
    EVT_UPDATE_UI(ToWxId(33211), GPDocument::OnUpdateOutputCommand)
    EVT_MENU(ToWxId(33200), GPDocument::OnOutputCommand)
    EVT_UPDATE_UI(ToWxId(33200), GPDocument::OnUpdateOutputCommand)
    EVT_MENU(ToWxId(33201), GPDocument::OnOutputCommand)
    EVT_UPDATE_UI(ToWxId(33201), GPDocument::OnUpdateOutputCommand)
    EVT_MENU(ToWxId(33202), GPDocument::OnOutputCommand)
    EVT_UPDATE_UI(ToWxId(33202), GPDocument::OnUpdateOutputCommand)
    EVT_MENU(ToWxId(33209), GPDocument::OnOutputCommand)
    EVT_UPDATE_UI(ToWxId(33209), GPDocument::OnUpdateOutputCommand)
    EVT_MENU(ToWxId(33210), GPDocument::OnOutputCommand)
    EVT_UPDATE_UI(ToWxId(33210), GPDocument::OnUpdateOutputCommand)
    EVT_MENU(ToWxId(33207), GPDocument::OnOutputCommand)
    EVT_UPDATE_UI(ToWxId(33207), GPDocument::OnUpdateOutputCommand)
    EVT_MENU(ToWxId(33212), GPDocument::OnOutputCommand)
    EVT_UPDATE_UI(ToWxId(33212), GPDocument::OnUpdateOutputCommand)
    EVT_MENU(ToWxId(33908), GPDocument::OnOutputCommand)
    EVT_UPDATE_UI(ToWxId(33908), GPDocument::OnUpdateOutputCommand)
    EVT_MENU(ToWxId(32922), GPDocument::OnOutputCommand)
    EVT_UPDATE_UI(ToWxId(32922), GPDocument::OnUpdateOutputCommand)
    EVT_MENU(ToWxId(33312), GPDocument::OnOutputCommand)
    EVT_UPDATE_UI(ToWxId(33312), GPDocument::OnUpdateOutputCommand)
    EVT_MENU(ToWxId(32807), GPDocument::OnOutputCommand)
    EVT_UPDATE_UI(ToWxId(32807), GPDocument::OnUpdateOutputCommand)
    EVT_UPDATE_UI(ToWxId(33311), GPDocument::OnUpdateOutputCommand)
    EVT_MENU(ToWxId(57607), GPDocument::OnPrintCommand)
    EVT_UPDATE_UI(ToWxId(57607), GPDocument::OnUpdatePrintCommand)
    EVT_MENU(ToWxId(32811), GPDocument::OnPrintCommand)
    EVT_UPDATE_UI(ToWxId(32811), GPDocument::OnUpdatePrintCommand)
wxEND_EVENT_TABLE()

GPDocument::GPDocument() = default;

// Finds the wrapper by identity: each GPDocument holds its CGPDoc as a member, so comparing the
// address of Core() with core picks out exactly one document. Null when there is no manager, no
// core, or the core belongs to no open document.
GPDocument* GPDocument::Of(const CGPDoc* core) {
    wxDocManager* manager = wxDocManager::GetDocumentManager();
    if (!manager || !core) return nullptr;
    for (wxDocument* doc : manager->GetDocumentsVector())
        if (auto* gp = dynamic_cast<GPDocument*>(doc); gp && &gp->Core() == core) return gp;
    return nullptr;
}

// Walks the static event table up to its closing entry, which has no handler. Only EVT_MENU
// entries count, so an id listed only with EVT_UPDATE_UI (33311 in the table above) gives false.
// The id is converted with ToWxId first because the table holds toolkit ids.
bool GPDocument::HandlesCommand(int commandId) {
    const int id = ToWxId(commandId);
    for (const wxEventTableEntry* e = sm_eventTableEntries; e->m_fn; ++e)
        if (e->m_eventType == wxEVT_MENU && e->m_id == id) return true;
    return false;
}

// Both paths return true, so the framework goes on to OnNewDocument or OnOpenDocument; the flags
// are kept for CreatePendingView.
bool GPDocument::OnCreate(const wxString&, long flags) {
    // The layout window comes with the main window; until a view class is registered a
    // document lives without one.
    if (!GetDocumentTemplate() || !GetDocumentTemplate()->GetViewClassInfo()) return true;
    // A layout's window waits for its layout: it would take the place of the open
    // layout's window while the chooser may still be cancelled, the file turn out
    // unreadable or the user keep the open layout.
    mViewFlags = flags;
    mViewPending = true;
    return true;
}

// Runs at most once per document because the flag is cleared before the view is made. A document
// whose template has no view class never sets the flag and gets true here. False when the template
// fails to make the view, which makes the caller's New or Open fail.
bool GPDocument::CreatePendingView() {
    if (!mViewPending) return true;
    mViewPending = false;
    return GetDocumentTemplate()->CreateView(this, mViewFlags) != nullptr;
}

// The order matters: first the core layout, then the window, then the framework's title and saved
// state. SetDocumentSaved(false) marks the document as never having had a file, and Modify(false)
// clears the framework's own flag.
bool GPDocument::OnNewDocument() {
    if (!mDoc.OnNewDocument()) return false;
    if (!CreatePendingView()) return false;
    SetTitle(Wx(DocumentTitle(*mDoc.GetLayout())));
    SetDocumentSaved(false);
    Modify(false);
    return true;
}

// The core gets the converted path. The filename set afterwards is the core's PathName, which may
// differ from the text requested, and the true argument notifies the views.
bool GPDocument::OnOpenDocument(const wxString& file) {
    if (!mDoc.OnOpenDocument(PathOf(file))) return false;
    if (!CreatePendingView()) return false;
    // The window came after the title: naming the file renews the main window's title.
    SetFilename(Wx(PathText(mDoc.PathName())), true);
    SetDocumentSaved(true);
    Modify(false);
    return true;
}

// The core decides whether to ask about unsaved changes; false keeps the document open.
bool GPDocument::OnSaveModified() { return mDoc.SaveModified(); }

// Only drops the core's layout; returning true lets the close go on.
bool GPDocument::OnCloseDocument() {
    mDoc.DeleteLayout();
    return true;
}

// The core's save reports no result, so success is read back from the modified state. A save that
// fails or is cancelled leaves the layout dirty and yields false.
bool GPDocument::Save() {
    mDoc.OnFileSave();
    return !IsModified();
}

// The core runs the whole Save As, its dialog included.
bool GPDocument::SaveAs() { return mDoc.DoSaveAs(); }

// Each command gets a fresh command object over the core document. The arrangement class claims
// its ids first, and every other id in the setting group falls to the object-setting commands.
void GPDocument::OnSettingCommand(wxCommandEvent& event) {
    const int id = FromWxId(event.GetId());
    if (ArrangementCommands::Handles(id))
        ArrangementCommands(mDoc).OnCommand(id);
    else
        ObjectSettingCommands(mDoc).OnCommand(id);
}

// A default-constructed static stands in for the preferences when no ApplicationState service is
// registered, so the state functions always get a reference. A check mark is set only for ids that
// IsCheckCommand names. The menu text is set only when the state supplies one, so an empty text
// keeps the item's current label.
void GPDocument::OnUpdateSettingCommand(wxUpdateUIEvent& event) {
    const int id = FromWxId(event.GetId());
    static AppPreferences fallback;
    ApplicationState* app = HostService<ApplicationState>();
    const AppPreferences& preferences = app ? app->Preferences() : fallback;
    const BoundDialogs dialogs = BoundDialogs::Of(HostService<SettingsDialogs>());
    const CommandState state = ArrangementCommands::Handles(id)
                                   ? ArrangementCommands::State(id, mDoc.GetLayout(), preferences, dialogs)
                                   : ObjectSettingCommands::State(id, mDoc.GetLayout(), preferences, dialogs);
    event.Enable(state.enabled);
    if (IsCheckCommand(id)) event.Check(state.checked);
    if (!state.text.empty()) event.SetText(Wx(state.text));
}

void GPDocument::OnTemplateCommand(wxCommandEvent& event) { TemplateCommands(mDoc).OnCommand(FromWxId(event.GetId())); }

// Only enables or disables: the template items get no check mark or new text here.
void GPDocument::OnUpdateTemplateCommand(wxUpdateUIEvent& event) {
    static AppPreferences fallback;
    ApplicationState* app = HostService<ApplicationState>();
    const CommandState state = TemplateCommands::State(FromWxId(event.GetId()), mDoc.GetLayout(),
                                                       app ? app->Preferences() : fallback,
                                                       BoundDialogs::Of(HostService<SettingsDialogs>()));
    event.Enable(state.enabled);
}

void GPDocument::OnOutputCommand(wxCommandEvent& event) { OutputCommands(mDoc).OnCommand(FromWxId(event.GetId())); }

// Unlike the other groups, output states also depend on whether the core reports the layout panel
// as shown.
void GPDocument::OnUpdateOutputCommand(wxUpdateUIEvent& event) {
    const int id = FromWxId(event.GetId());
    const CommandState state = OutputCommands::State(id, mDoc.GetLayout(), mDoc.LayoutPanelShown(),
                                                     BoundDialogs::Of(HostService<SettingsDialogs>()));
    event.Enable(state.enabled);
    if (IsCheckCommand(id)) event.Check(state.checked);
    if (!state.text.empty()) event.SetText(Wx(state.text));
}

// The framework's modified state comes from the layout's dirty flag, not from wxDocument's own
// flag, so the Modify calls above do not change what this returns. With no layout the document
// counts as unmodified.
bool GPDocument::IsModified() const {
    const CLayoutSetting* layout = mDoc.GetLayout();
    return layout && layout->GetDirty();
}

// Goes through the manager when there is one, so the framework also removes the document from its
// list; otherwise it calls plain Close.
bool GPDocument::CloseDocument() {
    wxDocManager* manager = GetDocumentManager();
    return manager ? manager->CloseDocument(this) : Close();
}

void GPDocument::SetDocumentTitle(const std::string& title) { SetTitle(Wx(title)); }

// Naming the file notifies the views, and SetDocumentSaved marks the document as having a file.
void GPDocument::SetDocumentPath(const fs::path& path) {
    SetFilename(Wx(PathText(path)), true);
    SetDocumentSaved(true);
}

// Description "Layout", filter "*" so any path matches, no default folder, default extension kqf,
// and the document and view type names. The null document class info leaves creation to
// DoCreateDocument.
GPDocTemplate::GPDocTemplate(wxDocManager* manager, wxClassInfo* viewClass)
    : wxDocTemplate(manager, "Layout", "*", "", "kqf", "GPDocument", "GPView", nullptr, viewClass) {}

// The recent files are the application's list, which the main window shows: the
// framework keeps no list of its own.
GPDocManager::GPDocManager() : wxDocManager(0, false) { Initialize(); }

// No framework history object exists: AddFileToHistory sends files to the application's list
// instead.
wxFileHistory* GPDocManager::OnCreateFileHistory() { return nullptr; }

// Does nothing when no DocumentServices service is registered.
void GPDocManager::AddFileToHistory(const wxString& file) {
    if (DocumentServices* services = HostService<DocumentServices>()) services->AddRecentFile(PathOf(file));
}

// Every request that is not New goes through the core's open-request rules (PathOfOpenRequest) and
// OpenLayoutFile. For New, an empty path loses wxDOC_SILENT and a non-empty one gains it; for
// example, wxDOC_NEW|wxDOC_SILENT with an empty path becomes plain wxDOC_NEW.
wxDocument* GPDocManager::CreateDocument(const wxString& path, long flags) {
    if (!(flags & wxDOC_NEW)) return OpenLayoutFile(PathOfOpenRequest(std::string(path.utf8_str())));
    // The framework refuses a silent New without a path; with the one template it
    // asks nothing anyway.
    return CreateOrForget(path, path.empty() ? flags & ~long(wxDOC_SILENT) : flags | wxDOC_SILENT);
}

wxDocument* GPDocManager::CreateOrForget(const wxString& path, long flags) {
    // New and Open close the open layout themselves once the new one is there; the
    // framework's limit would close it first, and a cancelled chooser or a file that
    // fails would leave none.
    struct LimitLifted {
        wxDocManager& manager;
        // The limit is read before SetMaxDocsOpen changes it, so the destructor restores the
        // original maximum on every return path.
        const int limit = manager.GetMaxDocsOpen();
        ~LimitLifted() { manager.SetMaxDocsOpen(limit); }
    } lifted{*this};
    // With the limit at the int maximum, the base class never closes an open document to make
    // room.
    SetMaxDocsOpen(std::numeric_limits<int>::max());
    // A snapshot of the open documents, so that only documents added by this call can be deleted
    // below.
    const wxDocVector before = GetDocumentsVector();
    wxDocument* made = wxDocManager::CreateDocument(path, flags);
    if (made) return made;
    // The framework deletes a failed document through its last view; one without views
    // is deleted here.
    for (wxDocument* doc : GetDocumentsVector())
        if (std::find(before.begin(), before.end(), doc) == before.end() && doc->GetViewsVector().empty()) delete doc;
    return nullptr;
}

// The request must resolve to an existing file. An empty canonical path shows the unreadable-file
// message and opens nothing.
wxDocument* GPDocManager::OpenLayoutFile(const fs::path& request) {
    if (CanonicalFilePath(request).empty()) {
        Messages().Show(IDS_FILE_NOT_READABLE, {}, Icon::Error, Buttons::Ok);
        return nullptr;
    }
    // A layout that is already open is not loaded twice: its document is returned, and its window
    // is raised when it has a view with a frame. doc is null if the core belongs to no framework
    // document.
    if (CGPDoc* open = FindOpenDocument(request)) {
        GPDocument* doc = GPDocument::Of(open);
        if (doc && doc->GetFirstView() && doc->GetFirstView()->GetFrame()) doc->GetFirstView()->GetFrame()->Raise();
        return doc;
    }
    // Silent creation with a path, so the framework shows no chooser of its own.
    return CreateOrForget(Wx(PathText(request)), wxDOC_SILENT);
}

std::optional<SaveLayoutChoice> WxDocumentServices::ChooseSaveLayoutPath(const fs::path& folder,
                                                                        const std::string& fileName, bool relative) {
    return RunSaveLayoutDialog(TopWindow(), folder, fileName, relative);
}

void WxDocumentServices::AddRecentFile(const fs::path&) {
    // The application keeps the list (AppDocumentServices); the framework has none.
}

// Creates the folder when it is missing. A failure is only recorded in error and the path is
// returned anyway, so the folder may not exist.
fs::path WxDocumentServices::DocumentsFolder() {
    fs::path folder = PathOf(wxStandardPaths::Get().GetDocumentsDir());
    std::error_code error;
    fs::create_directories(folder, error);
    return folder;
}


}  // namespace vx
