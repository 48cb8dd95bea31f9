/*
 * Tests CGPDoc, the layout document: Save, Save As, the save question before closing, New from a
 * template, Open, the naming of documents, and loading pictures into the layout. Scripted host
 * services answer every dialog. ScriptedDocumentServices takes save dialog answers from a queue,
 * ScriptedSettingsDialogs returns the chosen template, the fixture's message recorder returns
 * preset answers, and ChoosingToolWindows returns the picked image files. TestOwner plays the
 * window side, so a close goes through SaveModified and DeleteLayout the way the program does it.
 * The fixture destructor resets any injected write failure and checks that the busy flag was
 * cleared, so every test must leave it at zero.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>

#include "LayoutLoadFixtures.h"
#include "document/DocumentCommands.h"
#include "document/LayoutDocument.h"
#include "document/LayoutXmlWriter.h"
#include "host/DocumentServices.h"
#include "model/DocumentName.h"
#include "model/ImageAdding.h"
#include "model/UndoStore.h"
#include "model/ViewStateBlock.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/Format.h"
#include "platform/system/Paths.h"
#include "platform/system/StringTable.h"
#include "support/RecordingHost.h"
#include "templates/TemplateInfo.h"
#include "view/CGPView.h"

namespace fs = std::filesystem;

namespace vx {
namespace {

using test::Images;

// Records each save dialog call. throwInDialog throws before recording, and acceptProposal returns
// the proposed folder and name unchanged. Otherwise the n-th call returns answers[n-1], and
// nullopt (Cancel) once the answers run out: with one answer, the second call finds asked.size() 2
// > 1.
struct ScriptedDocumentServices : DocumentServices {
    std::vector<std::optional<SaveLayoutChoice>> answers;  // one per dialog; Cancel when used up
    struct Asked {
        fs::path folder;
        std::string name;
        bool relative;
    };
    std::vector<Asked> asked;
    std::vector<fs::path> recent;
    fs::path documents;
    bool throwInDialog = false;
    bool acceptProposal = false;  // OK on the proposed folder and name

    std::optional<SaveLayoutChoice> ChooseSaveLayoutPath(const fs::path& folder, const std::string& name,
                                                         bool relative) override {
        if (throwInDialog) throw std::runtime_error("dialog failed");
        asked.push_back({folder, name, relative});
        if (acceptProposal) return SaveLayoutChoice{folder / name, relative};
        // asked has already grown, so the first call reads answers[0].
        return asked.size() <= answers.size() ? answers[asked.size() - 1] : std::nullopt;
    }
    void AddRecentFile(const fs::path& path) override { recent.push_back(path); }
    fs::path DocumentsFolder() override { return documents; }
    void RenewMainTitle() override {}
};

// Every dialog is available and auto-rotate declines. ChooseTemplate counts calls and returns
// chosenTemplate: an empty optional means the chooser was cancelled, while an empty path means no
// template was found.
struct ScriptedSettingsDialogs : SettingsDialogs {
    std::optional<fs::path> chosenTemplate;
    int choices = 0;
    bool Has(Dialog) override { return true; }
    bool RunAutoRotate(CLayoutSetting&) override { return false; }
    std::optional<fs::path> ChooseTemplate() override {
        ++choices;
        return chosenTemplate;
    }
};

// Records the start folder and counts the dialogs, then returns the prepared file list. Info
// window calls are recorded so tests can check which picture was shown and how often the rows were
// reset.
struct ChoosingToolWindows : test::ScriptedToolWindows {
    std::vector<fs::path> chosen;
    std::vector<const CLayoutObj*> infoShown;
    int infoResets = 0;
    std::vector<fs::path> ChooseImageFiles(const fs::path& start) override {
        startFolders.push_back(start);
        ++dialogs;
        return chosen;
    }
    void ShowImageInfo(const CLayoutObj& item, int) override { infoShown.push_back(&item); }
    void ResetImageInfoRows() override { ++infoResets; }
};

// Lets a test claim that a view is being created, which changes the buttons of the save question.
struct CreatingShell : test::RecordingShell {
    bool creating = false;
    bool IsViewCreating() override { return creating; }
};

/// The framework document around a CGPDoc as the window side behaves: a close asks
/// SaveModified and frees the layout when allowed.
struct TestOwner : DocumentOwner {
    CGPDoc* doc = nullptr;
    int closed = 0;
    std::string title;
    fs::path path;
    // A refused SaveModified returns false and keeps the layout; closed counts only finished
    // closes. doc must be set before the first close.
    bool CloseDocument() override {
        if (!doc->SaveModified()) return false;
        doc->DeleteLayout();
        ++closed;
        return true;
    }
    void SetDocumentTitle(const std::string& t) override { title = t; }
    void SetDocumentPath(const fs::path& p) override { path = p; }
};

// The owner is declared first, so it is built before the document that points to it and outlives
// it; the constructor then links the owner back.
struct OwnedDoc {
    TestOwner owner;
    CGPDoc doc{&owner};
    OwnedDoc() { owner.doc = &doc; }
};

std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class LayoutDocument : public test::LayoutLoadTest {
protected:
    // The undo store is attached so loads can record undo steps, and the pane so saves can reset
    // it. The documents folder is created because Save As proposes it as the start folder.
    LayoutDocument() {
        app.undo = &undo;
        shell.pane = &pane;
        services.documents = root.Path() / "Dokumente";
        fs::create_directories(services.documents);
    }
    ~LayoutDocument() override {
        FailAtomicWriteStepForTests(AtomicWriteStep::None);
        EXPECT_EQ(AppBusyFlag(), 0) << "the busy flag was left set";
    }

    /// A layout as New or Open leaves it: with view state, profiles the reader accepts.
    std::unique_ptr<CLayoutSetting> MakeLayout() {
        // The profiles are set so the written file can be read back by Open and New.
        auto layout = test::MakeSavableLayout();
        layout->SetColorIntentRGB(1);
        layout->SetColorIntentSimulation(3);
        LayoutTexts& t = layout->Texts();
        t.rgbSourceProfile = t.simulationProfile = t.monitorProfile = t.printerProfile = test::kTestProfile;
        layout->GetBaseImage()->SetSourceProfile(test::kTestProfile);
        layout->GetBaseImage()->SetSimulationProfile(test::kTestProfile);
        layout->RenewViewState();
        return layout;
    }
    // Writes real layout XML, so Open and New read a file the reader accepts.
    fs::path WriteLayoutFile(const std::string& relative) {
        const fs::path p = root.Path() / relative;
        fs::create_directories(p.parent_path());
        auto layout = MakeLayout();
        EXPECT_TRUE(SaveLayoutXml(p, *layout));
        return p;
    }
    /// A document holding a changed layout saved before at path (empty: never saved).
    void Give(CGPDoc& doc, const fs::path& path = {}, bool dirty = true) {
        auto layout = MakeLayout();
        layout->Texts().documentPath = path.string();
        layout->SetSavedLayout(path.empty() ? 0 : 1);
        layout->SetDirty(dirty ? 1 : 0);
        doc.AdoptLayout(std::move(layout));
    }

    UndoStore undo;
    CreatingShell shell;
    test::RecordingPrintSettingsPane pane;
    // Each installer is declared after the object it installs, so it is built after that object
    // and removed before it.
    ScopedHostService<Shell> installShell{&shell};
    ScriptedDocumentServices services;
    ScopedHostService<DocumentServices> installServices{&services};
    ScriptedSettingsDialogs settings;
    ScopedHostService<SettingsDialogs> installSettings{&settings};
};

TEST(LayoutDocumentPaths, RootLengthAndRelativePaths) {
    // The root "/" counts one character; a relative or empty path has none.
    EXPECT_EQ(GetPathRootLength("/home/a.kqf"), 1u);
    EXPECT_EQ(GetPathRootLength("a.kqf"), 0u);
    EXPECT_EQ(GetPathRootLength(""), 0u);

    CLayoutSetting layout(true);
    // Relative paths need an absolute document path and absolute image paths; one relative image,
    // such as c.jpg, blocks them.
    EXPECT_TRUE(CanSaveRelativePaths(layout, "/home/u/a.kqf"));
    EXPECT_FALSE(CanSaveRelativePaths(layout, "a.kqf"));
    test::AddImage(layout, "/media/stick/b.jpg");
    EXPECT_TRUE(CanSaveRelativePaths(layout, "/home/u/a.kqf"));
    test::AddImage(layout, "c.jpg");
    EXPECT_FALSE(CanSaveRelativePaths(layout, "/home/u/a.kqf"));
}

TEST_F(LayoutDocument, SaveOfALayoutNeverSavedAsLayoutOpensSaveAs) {
    CGPDoc doc;
    Give(doc);
    // Never saved as a layout, so plain Save is not offered and OnFileSave goes to the Save As
    // dialog instead.
    EXPECT_FALSE(doc.CanSave());
    doc.OnFileSave();
    ASSERT_EQ(services.asked.size(), 1u);
    // Give leaves the untitled number at 0, so the proposal carries 0.
    EXPECT_EQ(services.asked[0].name, FormatTemplate(LoadString(IDS_UNTITLED_LAYOUT), {0LL}) + ".kqf");
    EXPECT_EQ(services.asked[0].folder, services.documents);

    const fs::path saved = root.Path() / "a.kqf";
    CGPDoc other;
    Give(other, saved);
    EXPECT_TRUE(other.CanSave());
    other.GetLayout()->SetDirty(0);
    EXPECT_FALSE(other.CanSave());
    other.GetLayout()->SetDirty(1);
    {
        BusyScope busy;
        // While busy, neither Save nor Save As is offered, even for a changed layout with a path.
        EXPECT_FALSE(other.CanSave());
        EXPECT_FALSE(other.CanSaveAs());
    }
    other.OnFileSave();
    EXPECT_TRUE(fs::exists(saved));
    EXPECT_EQ(other.GetLayout()->GetDirty(), 0);
    // A successful save clears the change flag and resets the print settings pane once.
    EXPECT_EQ(pane.resets, 1);
}

// Yes saves and allows the close, No allows it without writing, Cancel refuses it. The refusal is
// read on first, a document other than the one asked.
TEST_F(LayoutDocument, SaveModifiedAnswers) {
    const struct Case {
        int answer;
        bool allowed, written, refused;
    } cases[] = {
        {kIdYes, true, true, false},
        {kIdNo, true, false, false},
        {kIdCancel, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        const fs::path path = root.Path() / ("m" + std::to_string(c.answer) + ".kqf");
        CGPDoc first;
        CGPDoc doc;
        Give(doc, path);
        messages.shown.clear();
        messages.answer = c.answer;
        EXPECT_EQ(doc.SaveModified(), c.allowed);
        ASSERT_EQ(messages.Ids(), std::vector<int>{IDS_SAVE_BEFORE_CLOSING});
        EXPECT_EQ(messages.shown[0].text, "Möchten Sie \"" + path.filename().string() + "\" vor dem Schließen speichern?");
        EXPECT_EQ(messages.shown[0].buttons, Buttons::YesNoCancel);
        EXPECT_EQ(fs::exists(path), c.written);
        EXPECT_EQ(first.CloseRefused(), c.refused);
    }
}

// The folder does not exist, so the save fails. The error follows the question, the close is
// refused and the layout stays changed.
TEST_F(LayoutDocument, SaveModifiedWithAFailedSaveRefusesTheClose) {
    CGPDoc first;
    CGPDoc doc;
    Give(doc, root.Path() / "gibt es nicht" / "a.kqf");
    messages.answer = kIdYes;
    EXPECT_FALSE(doc.SaveModified());
    EXPECT_EQ(messages.Ids(), (std::vector<int>{IDS_SAVE_BEFORE_CLOSING, IDS_FILE_NOT_SAVED}));
    EXPECT_TRUE(first.CloseRefused());
    EXPECT_EQ(doc.GetLayout()->GetDirty(), 1);
}

// While a view is being created, Cancel is not offered: only Yes and No.
TEST_F(LayoutDocument, SaveModifiedOffersOnlyYesAndNoWhileAViewIsCreated) {
    shell.creating = true;
    CGPDoc doc;
    Give(doc, root.Path() / "a.kqf");
    messages.answer = kIdNo;
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_EQ(messages.shown.at(0).buttons, Buttons::YesNo);
}

// A document without a layout, or with an unchanged one, closes without any question.
TEST_F(LayoutDocument, SaveModifiedLetsCleanOrEmptyDocumentsClose) {
    CGPDoc empty;
    EXPECT_TRUE(empty.SaveModified());
    CGPDoc clean;
    Give(clean, root.Path() / "a.kqf", false);
    EXPECT_TRUE(clean.SaveModified());
    EXPECT_TRUE(messages.shown.empty());
}

// A relative-path layout with a relative image cannot be saved that way. OK saves with relative
// paths switched off; Cancel writes nothing and keeps the flag.
TEST_F(LayoutDocument, RelativePathQuestion) {
    for (int answer : {kIdOk, kIdCancel}) {
        SCOPED_TRACE(answer);
        const fs::path path = root.Path() / ("r" + std::to_string(answer) + ".kqf");
        CGPDoc doc;
        Give(doc, path);
        doc.GetLayout()->SetRelative(1);
        test::AddImage(*doc.GetLayout(), "kein/absoluter/pfad.jpg");
        messages.shown.clear();
        messages.answer = answer;
        doc.OnFileSave();
        EXPECT_EQ(messages.Ids(), std::vector<int>{IDS_RELATIVE_PATHS_IMPOSSIBLE});
        EXPECT_EQ(fs::exists(path), answer == kIdOk);
        EXPECT_EQ(doc.GetLayout()->GetRelative(), answer == kIdOk ? 0 : 1);
    }
}

// Only the exact lower-case ".kqf" counts as the extension: "plan.KQF" gets ".kqf" appended. A
// good Save As updates the stored path, owner path, default path, flags and recent list together.
TEST_F(LayoutDocument, SaveAsAppendsTheExtensionUnlessItIsExactlyKqf) {
    const struct Case {
        const char* chosen;
        const char* written;
    } cases[] = {{"plan", "plan.kqf"}, {"plan.kqf", "plan.kqf"}, {"plan.KQF", "plan.KQF.kqf"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        // A separate folder per case keeps an earlier case's file from raising the replace
        // question.
        const fs::path folder = root.Path() / ("x" + std::string(c.chosen));
        fs::create_directories(folder);
        OwnedDoc d;
        Give(d.doc);
        services.asked.clear();
        services.answers = {SaveLayoutChoice{folder / c.chosen, false}};
        EXPECT_TRUE(d.doc.DoSaveAs());
        EXPECT_TRUE(fs::exists(folder / c.written));
        EXPECT_EQ(d.doc.GetLayout()->Texts().documentPath, (folder / c.written).string());
        EXPECT_EQ(d.owner.path, folder / c.written);
        EXPECT_EQ(d.doc.DefaultPath(), (folder / c.written).string());
        EXPECT_EQ(d.doc.GetLayout()->GetDirty(), 0);
        EXPECT_EQ(d.doc.GetLayout()->GetSavedLayout(), 1);
        EXPECT_EQ(services.recent.back(), folder / c.written);
    }
    EXPECT_TRUE(messages.shown.empty());
}

// For a template (saved layout 0), a final .kqt in any case becomes .kqf and the dialog starts in
// the documents folder. A saved layout keeps its name as it is and starts in its own folder.
TEST_F(LayoutDocument, SaveAsProposesTheLayoutExtensionForATemplatesName) {
    const struct Case {
        const char* path;  // the layout's path
        int savedLayout;
        const char* proposed;
    } cases[] = {
        {"Vorlagen/Foto_A4.kqt", 0, "Foto_A4.kqf"}, {"Vorlagen/Foto_A4.KQT", 0, "Foto_A4.kqf"},
        {"Vorlagen/Foto.A4.Kqt", 0, "Foto.A4.kqf"}, {"Ablage/plan.kqf", 1, "plan.kqf"},
        {"Ablage/Karte.kqt.kqf", 1, "Karte.kqt.kqf"}, {"Ablage/Karte.kqtx", 1, "Karte.kqtx"},
        {"Ablage/Karte-kqt", 1, "Karte-kqt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const fs::path path = root.Path() / c.path;
        CGPDoc doc;
        Give(doc, path);
        doc.GetLayout()->SetSavedLayout(c.savedLayout);
        services.asked.clear();
        services.answers.clear();  // Cancel
        EXPECT_FALSE(doc.DoSaveAs());
        ASSERT_EQ(services.asked.size(), 1u);
        EXPECT_EQ(services.asked[0].name, c.proposed);
        EXPECT_EQ(services.asked[0].folder, c.savedLayout ? path.parent_path() : services.documents);
        EXPECT_EQ(doc.GetLayout()->Texts().documentPath, path.string()) << "Cancel changes nothing";
    }

    // A new layout from a template, saved with the proposed name, is a layout file of
    // its own, and the template stays as it was.
    const fs::path tpl = WriteLayoutFile("Vorlagen/Foto_A4.kqt");
    const std::string templateBytes = Bytes(tpl);
    settings.chosenTemplate = tpl;
    OwnedDoc d;
    ASSERT_TRUE(d.doc.OnNewDocument());
    services.asked.clear();
    services.acceptProposal = true;
    EXPECT_TRUE(d.doc.DoSaveAs());
    EXPECT_TRUE(fs::exists(services.documents / "Foto_A4.kqf"));
    // The template extension is replaced, not extended.
    EXPECT_FALSE(fs::exists(services.documents / "Foto_A4.kqt.kqf"));
    EXPECT_EQ(d.owner.path, services.documents / "Foto_A4.kqf");
    EXPECT_EQ(Bytes(tpl), templateBytes);
}

// One rule names the document wherever the program names it: the file part of the
// layout's own path, or "Untitled-N" (".kqf" where a file is named) while it has none;
// a new layout carries its template's path, which is not its own. Save As alone proposes
// the template's name for it, with the layout extension, in the documents folder.
TEST_F(LayoutDocument, EveryPlaceNamesTheDocumentByOneRule) {
    enum class Made { FromTemplate, FromDefaults, FromTemplateSaved, SavedLayout, OpenedTemplate, NeverSaved };
    const struct Case {
        const char* name;
        Made made;
        const char* fileName;  // "N": the untitled number
        const char* title;     // of the view and the print job
        const char* window;    // the main window's, where the document sets it
        const char* proposed;  // by Save As
        const char* folder;    // where Save As starts: "" the documents folder
    } cases[] = {
        {"new from a template", Made::FromTemplate, "Untitled-N.kqf", "Untitled-N", "", "Version_B_A3.kqf", ""},
        {"new without a template", Made::FromDefaults, "Untitled-N.kqf", "Untitled-N", "", "Untitled-N.kqf", ""},
        {"new from a template, saved", Made::FromTemplateSaved, "Urlaub.kqf", "Urlaub.kqf", "Urlaub", "Urlaub.kqf",
         "Ablage"},
        {"a layout file", Made::SavedLayout, "plan.kqf", "plan.kqf", "plan", "plan.kqf", "Ablage"},
        {"an opened template", Made::OpenedTemplate, "Karte.kqt", "Karte.kqt", "Karte", "Karte.kqf", ""},
        {"never saved", Made::NeverSaved, "Untitled-N.kqf", "Untitled-N", "", "Untitled-N.kqf", ""},
    };
    const fs::path version = WriteLayoutFile("Vorlagen/Version_B_A3.kqt");
    const fs::path plan = WriteLayoutFile("Ablage/plan.kqf");
    const fs::path card = WriteLayoutFile("Vorlagen/Karte.kqt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OwnedDoc d;
        // Only FromDefaults chooses no template; the other cases set one whether they use it or
        // not.
        settings.chosenTemplate = c.made == Made::FromDefaults ? fs::path() : version;
        switch (c.made) {
            case Made::FromTemplate:
            case Made::FromDefaults: ASSERT_TRUE(d.doc.OnNewDocument()); break;
            case Made::FromTemplateSaved:
                ASSERT_TRUE(d.doc.OnNewDocument());
                services.answers = {SaveLayoutChoice{root.Path() / "Ablage" / "Urlaub.kqf", false}};
                services.asked.clear();
                ASSERT_TRUE(d.doc.DoSaveAs());
                EXPECT_EQ(services.recent.back().filename(), "Urlaub.kqf");
                break;
            case Made::SavedLayout: ASSERT_TRUE(d.doc.OnOpenDocument(plan)); break;
            case Made::OpenedTemplate: ASSERT_TRUE(d.doc.OnOpenDocument(card)); break;
            case Made::NeverSaved:
                Give(d.doc);
                // 7 makes the untitled number differ from the 0 that Give leaves.
                d.doc.GetLayout()->GetViewState()->untitledNumber = 7;
                break;
        }
        CLayoutSetting& layout = *d.doc.GetLayout();
        layout.SetDirty(1);
        const std::string number = std::to_string(layout.GetViewState()->untitledNumber);
        // Replaces the first N only in texts beginning with "Untitled-". With number 7,
        // "Untitled-N.kqf" becomes "Untitled-7.kqf"; other names stay as written.
        const auto expect = [&](std::string text) {
            if (const size_t n = text.find('N'); n != std::string::npos && text.rfind("Untitled-", 0) == 0)
                text.replace(n, 1, number);
            return text;
        };
        EXPECT_EQ(DocumentFileName(layout), expect(c.fileName));
        EXPECT_EQ(DocumentTitle(layout), expect(c.title));
        // The document sets the main window title only once the layout has its own file; untitled
        // layouts leave it empty.
        EXPECT_EQ(d.owner.title, c.window);
        // The view names the window and the print job.
        CGPView view;
        view.Attach(nullptr, &layout);
        EXPECT_EQ(view.FrameTitleText(), expect(c.title));
        // The save question.
        messages.shown.clear();
        messages.answer = kIdCancel;
        EXPECT_FALSE(d.doc.SaveModified());
        ASSERT_EQ(messages.shown.size(), 1u);
        EXPECT_EQ(messages.shown[0].text,
                  "Möchten Sie \"" + expect(c.fileName) + "\" vor dem Schließen speichern?");
        // Save As, cancelled.
        services.asked.clear();
        services.answers.clear();
        EXPECT_FALSE(d.doc.DoSaveAs());
        ASSERT_EQ(services.asked.size(), 1u);
        EXPECT_EQ(services.asked[0].name, expect(c.proposed));
        EXPECT_EQ(services.asked[0].folder, *c.folder ? root.Path() / c.folder : services.documents);
        layout.SetDirty(0);
    }
}

// "plan" gains ".kqf", which exists, so the replace question appears. No reopens the dialog with
// the typed name, and the exhausted answers then cancel. The old file and the change flag stay.
TEST_F(LayoutDocument, SaveAsOverAnExistingFileAsksAndNoKeepsIt) {
    const fs::path existing = root.Path() / "plan.kqf";
    std::ofstream(existing) << "alter Plan";
    CGPDoc doc;
    Give(doc);
    services.answers = {SaveLayoutChoice{root.Path() / "plan", false}};  // then Cancel
    messages.answer = kIdNo;
    EXPECT_FALSE(doc.DoSaveAs());
    ASSERT_EQ(messages.Ids(), std::vector<int>{IDS_REPLACE_EXISTING_FILE});
    EXPECT_EQ(messages.shown[0].text, "Die Datei „plan.kqf“ ist bereits vorhanden.\nMöchten Sie sie ersetzen?");
    ASSERT_EQ(services.asked.size(), 2u) << "No reopens the dialog";
    EXPECT_EQ(services.asked[1].name, "plan");
    EXPECT_EQ(Bytes(existing), "alter Plan");
    EXPECT_EQ(doc.GetLayout()->GetDirty(), 1);

    messages.shown.clear();
    messages.answer = kIdYes;
    // Clearing asked makes the first answer be handed out again, and Yes now overwrites the file.
    services.asked.clear();
    EXPECT_TRUE(doc.DoSaveAs());
    EXPECT_NE(Bytes(existing), "alter Plan");
}

// The write fails at the rename, after replacing was confirmed. The error is shown, and the stored
// path, comment, relative flag, change flag and default path are as before. The old file is intact
// and no temporary file is left beside it.
TEST_F(LayoutDocument, AFailedSaveAsPutsEverythingBack) {
    const fs::path existing = root.Path() / "alt" / "plan.kqf";
    fs::create_directories(existing.parent_path());
    std::ofstream(existing) << "alter Plan";
    const fs::path before = root.Path() / "vorher.kqf";
    CGPDoc doc;
    Give(doc, before);
    CLayoutSetting& layout = *doc.GetLayout();
    layout.Texts().comment = "Kommentar";
    layout.SetRelative(1);
    services.answers = {SaveLayoutChoice{existing, true}};
    messages.answer = kIdYes;
    FailAtomicWriteStepForTests(AtomicWriteStep::Rename);
    EXPECT_FALSE(doc.DoSaveAs());
    FailAtomicWriteStepForTests(AtomicWriteStep::None);
    EXPECT_EQ(messages.Ids(), (std::vector<int>{IDS_REPLACE_EXISTING_FILE, IDS_FILE_NOT_SAVED}));
    EXPECT_EQ(messages.shown[1].icon, Icon::Error);
    EXPECT_EQ(layout.Texts().documentPath, before.string());
    EXPECT_EQ(layout.Texts().comment, "Kommentar");
    EXPECT_EQ(layout.GetRelative(), 1);
    EXPECT_EQ(layout.GetDirty(), 1);
    EXPECT_EQ(doc.DefaultPath(), "");
    EXPECT_EQ(Bytes(existing), "alter Plan");
    size_t files = 0;
    for (auto& e : fs::directory_iterator(existing.parent_path())) files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u) << "a temporary file was left";
}

TEST_F(LayoutDocument, SaveAsPresetsTheRelativeBoxAndFallsBackToAbsolutePaths) {
    CGPDoc doc;
    Give(doc);
    doc.GetLayout()->SetRelative(1);
    test::AddImage(*doc.GetLayout(), "relativ.jpg");
    // The dialog preset follows the layout's relative flag. Both choices keep relative on with a
    // relative image, so each raises the question, answered from the queue: Cancel, then OK.
    services.answers = {SaveLayoutChoice{root.Path() / "a.kqf", true}, SaveLayoutChoice{root.Path() / "b.kqf", true}};
    messages.answers = {kIdCancel, kIdOk};
    EXPECT_FALSE(doc.DoSaveAs());
    EXPECT_TRUE(services.asked.at(0).relative);
    EXPECT_FALSE(fs::exists(root.Path() / "a.kqf"));
    // The cancelled save leaves the layout without a stored path.
    EXPECT_EQ(doc.GetLayout()->Texts().documentPath, "");
    EXPECT_TRUE(doc.DoSaveAs());
    EXPECT_TRUE(fs::exists(root.Path() / "b.kqf"));
    EXPECT_EQ(doc.GetLayout()->GetRelative(), 0);
    EXPECT_EQ(messages.Ids(), (std::vector<int>{IDS_RELATIVE_PATHS_IMPOSSIBLE, IDS_RELATIVE_PATHS_IMPOSSIBLE}));
}

// The exception must pass through DoSaveAs with the busy flag cleared and the toolbar refreshed
// again, the last time with 255.
TEST_F(LayoutDocument, TheBusyFlagIsClearedWhenTheDialogThrows) {
    CGPDoc doc;
    Give(doc);
    services.throwInDialog = true;
    EXPECT_THROW(doc.DoSaveAs(), std::runtime_error);
    EXPECT_EQ(AppBusyFlag(), 0);
    ASSERT_GE(shell.toolBarRefreshes.size(), 2u);
    EXPECT_EQ(shell.toolBarRefreshes.back(), 255);
}

// Each New raises the untitled counter by one. The layout counts as a template, not as a saved
// layout, and the canonical template path goes to the recent list.
TEST_F(LayoutDocument, NewLoadsTheTemplateAndNumbersUntitledLayouts) {
    const fs::path tpl = WriteLayoutFile("Vorlagen/Karte.kqt");
    settings.chosenTemplate = tpl;
    const uint16_t start = UntitledLayoutCounter();
    OwnedDoc a;
    ASSERT_TRUE(a.doc.OnNewDocument());
    EXPECT_EQ(a.doc.GetLayout()->GetViewState()->untitledNumber, start + 1);
    EXPECT_EQ(a.doc.GetLayout()->GetSavedLayout(), 0);
    EXPECT_EQ(a.doc.GetLayout()->GetSavedTemplate(), 1);
    EXPECT_EQ(a.doc.TemplateFileName(), "Karte.kqt");
    EXPECT_EQ(services.recent.back(), fs::canonical(tpl));

    OwnedDoc b;
    ASSERT_TRUE(b.doc.OnNewDocument());
    EXPECT_EQ(b.doc.GetLayout()->GetViewState()->untitledNumber, start + 2);
    // The second New closes the first, unchanged layout through its owner without a question.
    EXPECT_EQ(a.owner.closed, 1) << "the clean old layout is closed";
}

// Without a template, New copies the application defaults into a layout of its own. It has no
// template name and adds nothing to the recent list.
TEST_F(LayoutDocument, NewWithoutAnyTemplateStartsFromTheDefaultLayout) {
    app.defaults.SetPaperSize(9);
    app.defaults.SetPaperLength(2970);
    settings.chosenTemplate = fs::path();  // the chooser found no template
    const uint16_t start = UntitledLayoutCounter();
    const size_t recentBefore = services.recent.size();
    OwnedDoc a;
    ASSERT_TRUE(a.doc.OnNewDocument());
    CLayoutSetting* layout = a.doc.GetLayout();
    ASSERT_NE(layout, nullptr);
    EXPECT_NE(layout, &app.defaults);
    EXPECT_EQ(layout->GetPaperSize(), 9);
    EXPECT_EQ(layout->GetPaperLength(), 2970);
    EXPECT_EQ(layout->GetViewState()->untitledNumber, start + 1);
    EXPECT_EQ(layout->GetSavedTemplate(), 1);
    EXPECT_EQ(a.doc.TemplateFileName(), "");
    EXPECT_EQ(services.recent.size(), recentBefore) << "no file to remember";
    EXPECT_TRUE(messages.shown.empty());
}

// Every failure leaves the counter, the old layout and its owner untouched. The old layout is
// changed only in the refused case, so that is the only case with a save question.
TEST_F(LayoutDocument, NewThatCannotGoOnKeepsTheOldLayout) {
    const fs::path tpl = WriteLayoutFile("Vorlagen/Karte.kqt");
    const fs::path broken = Touch("Vorlagen/kaputt.kqt", "kein xml");
    const struct Case {
        const char* name;
        std::optional<fs::path> chosen;
        int answer;  // to the save question of the old layout
        bool prepares;
        int shownLast;
    } cases[] = {
        {"chooser cancelled", std::nullopt, kIdNo, true, 0},
        {"close refused", tpl, kIdCancel, true, IDS_SAVE_BEFORE_CLOSING},
        {"template unreadable", broken, kIdNo, true, IDS_FILE_NOT_READABLE},
        {"not prepared", tpl, kIdNo, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OwnedDoc old;
        Give(old.doc, root.Path() / "alt.kqf", c.answer == kIdCancel);
        CLayoutSetting* oldLayout = old.doc.GetLayout();
        settings.chosenTemplate = c.chosen;
        app.prepareResult = c.prepares;
        messages.shown.clear();
        messages.answer = c.answer;
        const uint16_t counter = UntitledLayoutCounter();
        OwnedDoc fresh;
        EXPECT_FALSE(fresh.doc.OnNewDocument());
        EXPECT_EQ(fresh.doc.GetLayout(), nullptr);
        EXPECT_EQ(UntitledLayoutCounter(), counter);
        EXPECT_EQ(old.doc.GetLayout(), oldLayout);
        EXPECT_EQ(old.owner.closed, 0);
        if (c.shownLast) {
            ASSERT_FALSE(messages.shown.empty());
            EXPECT_EQ(messages.shown.back().id, c.shownLast);
        } else {
            EXPECT_TRUE(messages.shown.empty());
        }
    }
    // prepareResult is shared fixture state, so it is restored for later code.
    app.prepareResult = true;
}

TEST_F(LayoutDocument, OpenSetsTheFlagsByExtensionAndRefusesMissingFiles) {
    const fs::path layoutFile = WriteLayoutFile("Arbeit/Fotos.kqf");
    const fs::path templateFile = WriteLayoutFile("Arbeit/Karte.KQT");
    OwnedDoc a;
    // The ".." is resolved, and the stored path is the canonical file. The window title is the
    // stem.
    ASSERT_TRUE(a.doc.OnOpenDocument(root.Path() / "Arbeit" / ".." / "Arbeit" / "Fotos.kqf"));
    EXPECT_EQ(a.owner.title, "Fotos");
    EXPECT_EQ(a.doc.GetLayout()->Texts().documentPath, fs::canonical(layoutFile).string());
    EXPECT_EQ(a.doc.GetLayout()->GetSavedLayout(), 1);

    OwnedDoc b;
    ASSERT_TRUE(b.doc.OnOpenDocument(templateFile));
    // ".KQT" in capitals still opens as a template.
    EXPECT_EQ(b.doc.GetLayout()->GetSavedLayout(), 0);
    EXPECT_EQ(b.doc.GetLayout()->GetSavedTemplate(), 1);
    EXPECT_EQ(b.doc.TemplateFileName(), "Karte.KQT");
    EXPECT_EQ(a.owner.closed, 1);

    OwnedDoc c;
    // A missing file shows only the unreadable-file message and closes nothing.
    EXPECT_FALSE(c.doc.OnOpenDocument(root.Path() / "fehlt.kqf"));
    EXPECT_EQ(messages.Ids(), std::vector<int>{IDS_FILE_NOT_READABLE});
    EXPECT_NE(b.doc.GetLayout(), nullptr) << "a missing file does not close the open layout";
}

// Opening the file that is already open and changed asks whether to discard it. No keeps it as it
// was; Yes closes it without a second question.
TEST_F(LayoutDocument, OpeningTheOpenChangedFileAsksBeforeDiscarding) {
    const fs::path file = WriteLayoutFile("Fotos.kqf");
    OwnedDoc open;
    ASSERT_TRUE(open.doc.OnOpenDocument(file));
    open.doc.GetLayout()->SetDirty(1);
    CLayoutSetting* layout = open.doc.GetLayout();

    messages.answer = kIdNo;
    OwnedDoc again;
    EXPECT_FALSE(again.doc.OnOpenDocument(file));
    EXPECT_EQ(messages.Ids(), std::vector<int>{IDS_DISCARD_CURRENT_LAYOUT});
    EXPECT_EQ(open.doc.GetLayout(), layout);
    EXPECT_EQ(layout->GetDirty(), 1);

    messages.shown.clear();
    messages.answer = kIdYes;
    OwnedDoc third;
    EXPECT_TRUE(third.doc.OnOpenDocument(file));
    EXPECT_EQ(messages.Ids(), std::vector<int>{IDS_DISCARD_CURRENT_LAYOUT}) << "the close does not ask again";
    EXPECT_EQ(open.doc.GetLayout(), nullptr);
}

// The new file is read first: one that fails, or a close the user refuses, leaves the
// open layout, its changes and its template summary as they were.
TEST_F(LayoutDocument, OpenReadsTheFileBeforeItAsksAboutTheOpenLayout) {
    const fs::path good = WriteLayoutFile("Fotos.kqf");
    const struct Case {
        const char* name;
        fs::path file;
        int answer;  // to the save question of the open layout
        std::vector<int> shown;
    } cases[] = {
        {"damaged", Touch("kaputt.kqf", "<?xml version=\"1.0\"?><Layout"), kIdNo, {IDS_FILE_NOT_READABLE}},
        {"not a layout", Touch("fremd.kqf", "<?xml version=\"1.0\"?><html/>"), kIdNo, {IDS_FILE_NOT_READABLE}},
        {"close cancelled", good, kIdCancel, {IDS_SAVE_BEFORE_CLOSING}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OwnedDoc old;
        Give(old.doc, root.Path() / "alt.kqf");
        CLayoutSetting* oldLayout = old.doc.GetLayout();
        TemplateInfo summary;
        summary.Path = (root.Path() / "alt.kqf").string();
        // A summary naming the old file is installed, so the test can see that a failed open
        // restores it.
        SetCurrentTemplateInfo(summary);
        messages.shown.clear();
        messages.answer = c.answer;
        OwnedDoc fresh;
        EXPECT_FALSE(fresh.doc.OnOpenDocument(c.file));
        EXPECT_EQ(messages.Ids(), c.shown);
        EXPECT_EQ(fresh.doc.GetLayout(), nullptr);
        EXPECT_TRUE(fresh.doc.PathName().empty());
        EXPECT_EQ(old.doc.GetLayout(), oldLayout);
        EXPECT_EQ(oldLayout->GetDirty(), 1);
        EXPECT_EQ(old.owner.closed, 0);
        ASSERT_EQ(CurrentTemplateInfo().GetSize(), 1);
        EXPECT_EQ(CurrentTemplateInfo().GetAt(0).Path, summary.Path);
    }
    // The summary is global state, so it is emptied for later tests.
    CurrentTemplateInfo().RemoveAll();
}

// Saving the closing layout under a name renews the summary with the saved file's; the
// layout that takes its place shows its own.
TEST_F(LayoutDocument, NewAndOpenShowTheirOwnSummaryAfterTheOldLayoutWasSavedOnTheWay) {
    struct CatalogueEntry {
        // Keeps one entry in the catalogue during the test and empties both lists afterwards, even
        // when an assertion fails.
        CatalogueEntry() { TemplateCatalog().Add(TemplateInfo{}); }
        ~CatalogueEntry() {
            TemplateCatalog().RemoveAll();
            CurrentTemplateInfo().RemoveAll();
        }
    } entry;
    const fs::path tpl = WriteLayoutFile("Vorlagen/Kontaktbogen.kqt");
    const fs::path file = WriteLayoutFile("Fotos.kqf");
    settings.chosenTemplate = tpl;
    messages.answer = kIdYes;
    for (bool viaNew : {true, false}) {
        SCOPED_TRACE(viaNew ? "New" : "Open");
        const fs::path saved = root.Path() / (viaNew ? "roll.kqf" : "rolle.kqf");
        services.answers = {SaveLayoutChoice{saved, false}};
        services.asked.clear();
        OwnedDoc old;
        Give(old.doc);  // changed, never saved: the question's Yes saves it under a name
        OwnedDoc fresh;
        ASSERT_TRUE(viaNew ? fresh.doc.OnNewDocument() : fresh.doc.OnOpenDocument(file));
        ASSERT_TRUE(fs::exists(saved));
        EXPECT_EQ(old.owner.closed, 1);
        ASSERT_EQ(CurrentTemplateInfo().GetSize(), 1);
        // The summary is that of the new template or opened file, not that of the old layout saved
        // on the way.
        EXPECT_EQ(CurrentTemplateInfo().GetAt(0).Path, fs::canonical(viaNew ? tpl : file).string());
    }
}

// Only a layout opened from or saved to a file is that file's open document: a layout
// made from a template is not the template.
TEST_F(LayoutDocument, OnlyALayoutOpenedOrSavedIsItsFilesOpenDocument) {
    const fs::path tpl = WriteLayoutFile("Vorlagen/Kontaktbogen.kqt");
    settings.chosenTemplate = tpl;
    OwnedDoc made;
    ASSERT_TRUE(made.doc.OnNewDocument());
    // New stores the template's canonical path, yet the template is not found as an open document.
    // After Save As only the saved file is found, and a template opened directly is found.
    EXPECT_EQ(PathFromStored(made.doc.GetLayout()->Texts().documentPath), fs::canonical(tpl));
    EXPECT_EQ(FindOpenDocument(tpl), nullptr);
    const fs::path saved = root.Path() / "Dokumente" / "Kontaktbogen.kqf";
    services.answers = {SaveLayoutChoice{saved, false}};
    ASSERT_TRUE(made.doc.DoSaveAs());
    EXPECT_EQ(FindOpenDocument(saved), &made.doc);
    EXPECT_EQ(FindOpenDocument(tpl), nullptr);

    OwnedDoc opened;
    ASSERT_TRUE(opened.doc.OnOpenDocument(tpl));
    EXPECT_EQ(FindOpenDocument(tpl), &opened.doc);
}

// Replaces the image adder with one that records each file name and returns a scripted outcome per
// name, kAddDone by default, adding a selected picture when done. The destructor puts the previous
// adder back. The document holds an unchanged, never saved layout.
class LoadImage : public LayoutDocument {
protected:
    LoadImage() {
        previousAdder = SetImageFileAdder([this](CLayoutSetting& layout, const fs::path& path) {
            added.push_back(path.filename().string());
            // count is checked before operator[], so unlisted names never get an entry.
            const int outcome = outcomes.count(path.filename().string()) ? outcomes[path.filename().string()] : kAddDone;
            // Chosen beside those chosen before, as the program adds a picture.
            if (outcome == kAddDone) test::AddImage(layout, path.string())->SetSelected(1);
            return outcome;
        });
        Give(doc, {}, false);
        doc.GetLayout()->SetFree(0);
    }
    ~LoadImage() override { SetImageFileAdder(previousAdder); }

    ImageFileAdder previousAdder;
    std::map<std::string, int> outcomes;
    std::vector<std::string> added;
    ChoosingToolWindows tools;
    ScopedHostService<ToolWindows> installTools{&tools};
    CGPDoc doc;
};

// The second of three files decides the outcome. Done goes on through all three; removed again,
// size out of range, out of memory and item limit stop after the second; nothing goes on to the
// third but reports unsupported. statusA ends at 2 whenever the second is not done, and each load
// records undo code 36.
TEST_F(LoadImage, OutcomesEndTheLoopAsTheyShould) {
    const struct Case {
        int second;  // outcome of the second of three files
        int result;
        int status;
        int done;
        size_t tried;
    } cases[] = {
        {kAddDone, 0, kStatusReady, 3, 3},       {kAddRemovedAgain, 1, kStatusReady, 2, 2},
        {kAddSizeOutOfRange, 2, kStatusReady, 2, 2}, {kAddOutOfMemory, 4, kStatusReady, 2, 2},
        {kAddItemLimit, 4, kStatusReady, 2, 2},  {kAddNothing, 3, kStatusUnsupported, 2, 3},
    };
    tools.chosen = {Touch("a.jpg"), Touch("b.jpg"), Touch("c.jpg")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        outcomes = {{"b.jpg", c.second}};
        added.clear();
        status.updates.clear();
        EXPECT_EQ(doc.OnLoadImage(), c.result);
        EXPECT_EQ(added.size(), c.tried);
        EXPECT_EQ(status.updates.back().code, c.status);
        EXPECT_EQ(doc.GetLayout()->GetViewState()->statusA, c.done);
        EXPECT_EQ(undo.GetLastUndoCode(), 36);
    }
    EXPECT_EQ(tools.startFolders.back(), services.documents);
}

// An empty choice returns 0. With import locked, no dialog is even opened.
TEST_F(LoadImage, CancelAndImportLockDoNothing) {
    EXPECT_EQ(doc.OnLoadImage(), 0);
    EXPECT_EQ(tools.dialogs, 1);
    app.importLocked = true;
    tools.chosen = {Touch("a.jpg")};
    EXPECT_EQ(doc.OnLoadImage(), 0);
    EXPECT_EQ(tools.dialogs, 1);
    EXPECT_TRUE(added.empty());
}

// Hidden files and hidden folders are skipped, subfolders are walked, and linked folders are not
// followed, so the loop back to the folder ends too.
TEST_F(LoadImage, FoldersAreWalkedInNameOrderWithoutHiddenFilesOrLinkedFolders) {
    Touch("Ordner/b.jpg");
    Touch("Ordner/A.jpg");
    Touch("Ordner/.versteckt.jpg");
    Touch("Ordner/.cache/x.jpg");
    Touch("Ordner/c/d.jpg");
    Touch("Anderswo/e.jpg");
    fs::create_directory_symlink(root.Path() / "Anderswo", root.Path() / "Ordner" / "link");
    fs::create_directory_symlink(root.Path() / "Ordner", root.Path() / "Ordner" / "c" / "schleife");
    tools.chosen = {root.Path() / "Ordner"};
    EXPECT_EQ(doc.OnLoadImage(), 0);
    EXPECT_EQ(added, (std::vector<std::string>{"A.jpg", "b.jpg", "d.jpg"}));
    EXPECT_EQ(Images(*doc.GetLayout()).size(), 3u);
}

// A shown information window keeps one picture only while it is the one chosen: the
// loaded pictures come chosen beside it.
TEST_F(LoadImage, TheInformationWindowShowsThePictureOnlyWhileItIsTheOneChosen) {
    const struct Case {
        const char* name;
        int files;
        bool windowShown;
        int resets;
    } cases[] = {
        {"two pictures beside one chosen", 2, true, 1},
        {"nothing loaded", 0, true, 0},
        {"the window not shown", 2, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLayoutSetting& layout = *doc.GetLayout();
        // Earlier pictures are unselected, so exactly one picture is chosen before the load.
        for (CImageObj* earlier : Images(layout)) earlier->SetSelected(0);
        CImageObj* first = test::AddImage(layout, (root.Path() / "erstes.jpg").string());
        first->SetSelected(1);
        layout.SetCurrentItem(first);
        app.preferences.imageInfoWindow = c.windowShown;
        tools.chosen.clear();
        for (int i = 0; i < c.files; ++i) tools.chosen.push_back(Touch("neu" + std::to_string(i) + ".jpg"));
        tools.infoShown.clear();
        tools.infoResets = 0;
        doc.OnLoadImage();
        // Rows are reset once only when the window is shown and pictures were loaded; no picture
        // is ever shown, since more than one is chosen afterwards.
        EXPECT_EQ(tools.infoResets, c.resets);
        EXPECT_EQ(tools.infoShown, std::vector<const CLayoutObj*>{});
    }
}

// With quick print and no confirmation dialogs, the loaded pictures are gone again afterwards and
// the status returns to ready.
TEST_F(LoadImage, QuickPrintPutsTheLayoutBackAsBeforeTheLoad) {
    app.preferences.quickPrint = 1;
    app.preferences.confirmationDialogs = 0;
    tools.chosen = {Touch("a.jpg"), Touch("b.jpg")};
    doc.OnLoadImage();
    EXPECT_TRUE(Images(*doc.GetLayout()).empty());
    EXPECT_EQ(status.updates.back().code, kStatusReady);
}

}  // namespace
}  // namespace vx
