/*
 * These tests drive the document windows inside a running wx application. The Gallery tests show
 * the missing-image question and the about box, press their buttons and save screenshots of them.
 * The DocumentWindows fixture builds a GPDocManager with one GPDocTemplate and installs a
 * WxMessagePort, so closing, Save As, New and opening all end in modal dialogs. AnsweringHook
 * catches every one of these dialogs, records what it showed and returns a scripted answer, so no
 * test waits for a user. ChangedDocument makes dirty layouts. TearDown deletes each layout and
 * then its document, and puts the previous message port back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/docview.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include "ui/support/GalleryFixture.h"
#include "document/LayoutDocument.h"
#include "host/DocumentServices.h"
#include "host/HostService.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "platform/system/Ports.h"
#include "support/TestFolders.h"
#include "ui/WxPorts.h"
#include "ui/document/ApplicationDialogs.h"
#include "ui/document/FileDialogs.h"
#include "ui/document/GPDocument.h"
#include "ui/document/ImageNotFoundDialog.h"

namespace fs = std::filesystem;

namespace vx {
namespace {

/// Answers every modal dialog instead of showing it and records it; a dialog that is
/// neither a message of the message port nor one of ours fails the test.
class AnsweringHook : public wxModalDialogHook {
public:
    // Holds the text of each message dialog, in the order the dialogs were entered.
    std::vector<std::string> messages;
    std::vector<bool> saveBoxes;  // the relative box preset of each save dialog
    // This is returned for every message dialog. Tests change it between calls to script answers
    // in sequence, for example Cancel first and then No.
    int messageAnswer = wxID_NO;

    // The hook is registered for exactly the lifetime of the local in each test. The destructor
    // unregisters it, so dialogs outside that scope are not caught.
    AnsweringHook() { Register(); }
    ~AnsweringHook() override { Unregister(); }

protected:
    // Returning an id here means wx does not show the dialog, and ShowModal returns that id
    // instead. Save dialogs always get Cancel, so SaveAs never writes a file.
    int Enter(wxDialog* dialog) override {
        if (auto* message = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(std::string(message->GetMessage().utf8_str()));
            return messageAnswer;
        }
        if (auto* save = dynamic_cast<CSaveLayoutDlg*>(dialog)) {
            saveBoxes.push_back(save->Relative());
            return wxID_CANCEL;
        }
        // ADD_FAILURE marks the test failed but does not abort it. Cancel is still returned so the
        // code under test can finish.
        ADD_FAILURE() << "a dialog outside the message port: " << dialog->GetTitle().utf8_str();
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

class DocumentWindows : public Gallery {
protected:
    void SetUp() override {
        Gallery::SetUp();
        // The port that was installed before is kept here and restored in TearDown.
        previous = SetMessagePort(&port);
        manager = new GPDocManager;
        // The template is owned by the manager and is the one ChangedDocument attaches to each
        // document.
        new GPDocTemplate(manager);
        manager->FileHistoryUseMenu(nullptr);
    }
    void TearDown() override {
        // Documents are deleted directly, not closed, so no save question comes up during
        // teardown. Each layout is deleted before its document.
        for (wxDocument* doc : manager->GetDocumentsVector()) {
            static_cast<GPDocument*>(doc)->Core().DeleteLayout();
            delete doc;
        }
        delete manager;
        SetMessagePort(previous);
        Gallery::TearDown();
    }
    /// A framework document holding a changed layout saved before at path.
    GPDocument* ChangedDocument(const fs::path& path, bool relative) {
        auto* doc = new GPDocument;
        // The document is attached to the manager's only template and added to the manager, so
        // CloseDocument and CreateDocument can see it.
        doc->SetDocumentTemplate(manager->GetTemplatesVector().front());
        manager->AddDocument(doc);
        auto layout = std::make_unique<CLayoutSetting>(true);
        layout->Texts().documentPath = path.string();
        // The dirty flag is what makes closing the document ask the save question.
        layout->SetDirty(1);
        layout->SetRelative(relative ? 1 : 0);
        layout->RenewViewState();
        doc->Core().AdoptLayout(std::move(layout));
        return doc;
    }

    WxMessagePort port;
    MessagePort* previous = nullptr;
    GPDocManager* manager = nullptr;
    test::TestRoot root;
};

// The buttons map to answers as follows: 1 gives Search, 2 gives Stop, 2020 gives Skip, and the
// close box (0) also gives Stop. Only the first case saves a picture.
TEST_F(Gallery, ImageNotFoundDialogAnswersByButtonAndCloseBox) {
    const std::string name = "/home/anna/Bilder/Urlaub 2026/IMG_0042.JPG";
    const struct Case {
        int button;  // 0: the close box
        int answer;
    } cases[] = {{1, kImageNotFoundSearch}, {2, kImageNotFoundStop}, {2020, kImageNotFoundSkip}, {0, kImageNotFoundStop}};
    bool pictured = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        CImageNotFoundDlg dialog(mFrame, name);
        EXPECT_EQ(std::string(dialog.GetTitle().utf8_str()), name);
        // The click is queued with CallAfter so it runs inside the modal loop that ShowModal
        // starts. It first waits until the dialog is on screen.
        wxTheApp->CallAfter([&] {
            PumpUntil([&] { return dialog.IsShownOnScreen(); }, 1000);
            Pump(200);
            if (!pictured) {
                SavePng(&dialog, "image-not-found-dialog.png");
                pictured = true;
            }
            if (c.button == 0) {
                dialog.Close();
            } else {
                wxWindow* button = dialog.FindWindow(c.button);
                ASSERT_NE(button, nullptr);
                wxCommandEvent click(wxEVT_BUTTON, c.button);
                click.SetEventObject(button);
                // Sending wxEVT_BUTTON to the button's own handler acts like a click on it.
                button->GetEventHandler()->ProcessEvent(click);
            }
        });
        // Two checks must agree: the modal return code, and the answer the dialog kept.
        EXPECT_EQ(dialog.ShowModal(), c.answer);
        EXPECT_EQ(dialog.Answer(), c.answer);
    }
    EXPECT_TRUE(fs::exists(test::OutputFolder() / "image-not-found-dialog.png"));
}

TEST_F(Gallery, AboutBoxShowsTheBuildVersionAndTheNotices) {
    CAboutDlg about(mFrame);
    // The control with this id shows the build version text, and that text must begin with
    // "Version ".
    EXPECT_EQ(std::string(about.FindWindow(3501)->GetLabel().utf8_str()), BuildVersionText());
    EXPECT_EQ(BuildVersionText().rfind("Version ", 0), 0u);
    auto* notices = dynamic_cast<wxTextCtrl*>(about.FindWindow(3899));
    ASSERT_NE(notices, nullptr);
    EXPECT_NE(notices->GetValue().Find("libtiff"), wxNOT_FOUND);
    about.Show();
    PumpUntil([&] { return about.IsShownOnScreen(); }, 1000);
    Pump(200);
    SavePng(&about, "about-box.png");
    about.Hide();
}

// The first close is answered Cancel, so the document stays and CloseDocument returns false. The
// second is answered No, so the document closes without saving. Both questions name only the file
// name, not its folder.
TEST_F(DocumentWindows, ClosingAChangedLayoutAsksThroughTheMessagePort) {
    AnsweringHook hook;
    GPDocument* doc = ChangedDocument(root.Path() / "Fotos.kqf", false);
    hook.messageAnswer = wxID_CANCEL;
    EXPECT_FALSE(manager->CloseDocument(doc));
    hook.messageAnswer = wxID_NO;
    EXPECT_TRUE(manager->CloseDocument(doc));
    EXPECT_EQ(hook.messages, (std::vector<std::string>(2, "Möchten Sie \"Fotos.kqf\" vor dem Schließen speichern?")));
    EXPECT_TRUE(manager->GetDocumentsVector().empty());
}

// The first SaveAs runs before any DocumentServices is installed, and it shows no save dialog.
// Only the two calls made after installation are recorded: true for the relative layout and false
// for the absolute one.
TEST_F(DocumentWindows, SaveAsPresetsTheRelativeBox) {
    AnsweringHook hook;
    GPDocument* relative = ChangedDocument({}, true);
    EXPECT_FALSE(relative->SaveAs());
    GPDocument* absolute = ChangedDocument({}, false);
    WxDocumentServices services(manager);
    ScopedHostService<DocumentServices> install(&services);
    EXPECT_FALSE(relative->SaveAs());
    EXPECT_FALSE(absolute->SaveAs());
    EXPECT_EQ(hook.saveBoxes, (std::vector<bool>{true, false}));
    EXPECT_TRUE(hook.messages.empty());
}

/// The template chooser: each New takes the next answer; nullopt is its Cancel.
struct ScriptedChooser : SettingsDialogs {
    // The answers are used in order. Once they run out, the chooser returns nullopt, which is
    // Cancel.
    std::vector<std::optional<fs::path>> answers;
    size_t asked = 0;
    bool Has(Dialog dialog) override { return dialog == Dialog::SelectTemplate; }
    bool RunAutoRotate(CLayoutSetting&) override { return false; }
    std::optional<fs::path> ChooseTemplate() override {
        // The open layout is still there while the user chooses.
        EXPECT_EQ(wxDocManager::GetDocumentManager()->GetDocumentsVector().size(), 2u);
        // asked counts every choice that takes an answer from the list.
        return asked < answers.size() ? answers[asked++] : std::nullopt;
    }
};

// Three New calls are traced. In the first, the chooser is cancelled: the result is null, no
// question is asked, and the old layout stays the same and still dirty. In the second, the save
// question is cancelled: the result is null and the old layout stays. In the third, the answer is
// No: the new document replaces the old one.
TEST_F(DocumentWindows, NewKeepsTheOpenLayoutUntilATemplateIsChosen) {
    AnsweringHook hook;
    ScriptedChooser chooser;
    chooser.answers = {std::nullopt, fs::path(), fs::path()};  // Cancel, then twice the default layout
    ScopedHostService<SettingsDialogs> install(&chooser);
    // With a limit of one, New would have to close the open layout. The test checks that this
    // happens only after a template is chosen and the save question is answered.
    manager->SetMaxDocsOpen(1);  // as the program runs: one layout at a time
    GPDocument* old = ChangedDocument(root.Path() / "Fotos.kqf", false);
    CLayoutSetting* oldLayout = old->Core().GetLayout();

    EXPECT_EQ(manager->CreateDocument(wxEmptyString, wxDOC_NEW), nullptr);
    EXPECT_EQ(chooser.asked, 1u);
    EXPECT_TRUE(hook.messages.empty()) << "Cancel in the chooser asks nothing";
    ASSERT_EQ(manager->GetDocumentsVector().size(), 1u);
    EXPECT_EQ(manager->GetDocumentsVector()[0], old);
    EXPECT_EQ(old->Core().GetLayout(), oldLayout);
    EXPECT_EQ(oldLayout->GetDirty(), 1);

    // A template chosen, but Cancel in the save question: the open layout stays.
    const std::string question = "Möchten Sie \"Fotos.kqf\" vor dem Schließen speichern?";
    hook.messageAnswer = wxID_CANCEL;
    EXPECT_EQ(manager->CreateDocument(wxEmptyString, wxDOC_NEW), nullptr);
    EXPECT_EQ(hook.messages, std::vector<std::string>{question});
    ASSERT_EQ(manager->GetDocumentsVector().size(), 1u);
    EXPECT_EQ(manager->GetDocumentsVector()[0], old);
    EXPECT_EQ(old->Core().GetLayout(), oldLayout);

    hook.messages.clear();
    hook.messageAnswer = wxID_NO;
    wxDocument* made = manager->CreateDocument(wxEmptyString, wxDOC_NEW);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(hook.messages, std::vector<std::string>{question});
    ASSERT_EQ(manager->GetDocumentsVector().size(), 1u);
    EXPECT_EQ(manager->GetDocumentsVector()[0], made);
    EXPECT_NE(static_cast<GPDocument*>(made)->Core().GetLayout(), nullptr);
    // After New, the limit reads 1 again.
    EXPECT_EQ(manager->GetMaxDocsOpen(), 1) << "the limit is back for Open";
}

TEST_F(DocumentWindows, AMissingFileGives10417AndNoDocument) {
    AnsweringHook hook;
    hook.messageAnswer = wxID_OK;
    // The path is quoted and followed by a "/p" switch. The error box is answered OK. No document
    // is created, and exactly one message is recorded.
    EXPECT_EQ(manager->CreateDocument("\"" + (root.Path() / "fehlt.kqf").string() + "\" /p", 0), nullptr);
    EXPECT_EQ(hook.messages, std::vector<std::string>{"Datei nicht lesbar."});
    EXPECT_TRUE(manager->GetDocumentsVector().empty());
}

}  // namespace
}  // namespace vx
