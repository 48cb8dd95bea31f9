// A layout whose picture files are gone, opened in the running program: the question
// about each missing picture, answered through its buttons, and the file picker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/docview.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "ui/support/FileChooserUser.h"
#include "ui/support/ProgramRun.h"
#include "ui/support/RealInput.h"
#include "ui/StartedProgram.h"
#include "core/imaging/JpegFixtures.h"
#include "host/DocumentServices.h"
#include "host/HostService.h"
#include "host/ImageNotFoundPrompt.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "support/TestFolders.h"
#include "ui/CGPApp.h"
#include "ui/CMainFrame.h"
#include "ui/document/GPDocument.h"
#include "ui/document/ImageNotFoundDialog.h"
#include "ui/shell/CommandIds.h"

namespace fs = std::filesystem;

namespace vx {
namespace {

// 0 is not the id of any button. Answer handles it by closing the dialog through its close box.
constexpr int kCloseBox = 0;

/// What the questions and pickers of one load showed, and their scripted answers: per
/// question a button (or the close box), per picker a file.
class Answers {
public:
    // Holds one button per question, by its index. A question beyond the end of the list gets
    // Skip.
    std::vector<int> buttons;
    // Holds one file per picker, in order. A picker beyond the end of the list is cancelled.
    std::vector<fs::path> picks;

    std::vector<std::string> captions;
    std::vector<std::string> texts;
    std::vector<std::vector<std::string>> labels;
    std::vector<bool> icons;
    std::vector<wxString> pickerFolders;
    std::vector<wxString> pickerFilters;
    // If this is empty, no screenshot is taken.
    std::string shot;  // the first question's picture, by this name

    // The constructor replaces the run hook's answer and the destructor clears it. Only one
    // Answers or ShownBoxes may be alive at a time, so tests scope them one after the other.
    Answers() {
        test::RunHook().answer = [this](wxDialog& dialog) { return Enter(dialog); };
    }
    ~Answers() { test::RunHook().answer = nullptr; }

private:
    // Returns nullopt for a dialog it does not handle, which leaves that dialog to the run hook.
    std::optional<int> Enter(wxDialog& dialog) {
        // The picker's own nested modal step is checked first, before the dialog type tests below.
        if (mPicker.Answering(&dialog)) return wxID_NONE;  // the picker's own modal step
        if (auto* question = dynamic_cast<CImageNotFoundDlg*>(&dialog)) {
            Record(*question);
            // Record has just appended a caption, so the count minus one is this question's index.
            // For example, the second question uses buttons[1].
            const size_t index = captions.size() - 1;
            const int button = index < buttons.size() ? buttons[index] : kImageNotFoundSkip;
            // The answer is deferred so that it runs inside the question's modal loop, after the
            // dialog has been shown.
            wxTheApp->CallAfter([this, question, button, index] { Answer(*question, button, index); });
            return wxID_NONE;  // shown, modal, as the user gets it
        }
        if (auto* picker = dynamic_cast<wxFileDialog*>(&dialog)) {
            pickerFolders.push_back(picker->GetDirectory());
            pickerFilters.push_back(picker->GetWildcard());
            // With one pick, the first picker (one folder recorded) selects picks[0]. A second
            // picker would record two folders and get Cancel.
            if (pickerFolders.size() > picks.size()) return wxID_CANCEL;
            return mPicker.Answer(*picker, test::ChooserAnswer::Select(picks[pickerFolders.size() - 1]));
        }
        return std::nullopt;
    }

    // Only direct children are walked. The text keeps the label of the last static text. The icon
    // counts only if a bitmap with id 2018 holds a valid image.
    void Record(CImageNotFoundDlg& question) {
        captions.push_back(std::string(question.GetTitle().utf8_str()));
        std::string text;
        std::vector<std::string> names;
        bool icon = false;
        for (wxWindow* child : question.GetChildren()) {
            if (auto* label = dynamic_cast<wxStaticText*>(child)) text = label->GetLabel().utf8_str();
            if (auto* button = dynamic_cast<wxButton*>(child))
                names.push_back(std::to_string(button->GetId()) + " " + std::string(button->GetLabel().utf8_str()));
            if (auto* bitmap = dynamic_cast<wxStaticBitmap*>(child)) icon = bitmap->GetId() == 2018 && bitmap->GetBitmap().IsOk();
        }
        texts.push_back(text);
        labels.push_back(names);
        icons.push_back(icon);
    }

    void Answer(CImageNotFoundDlg& question, int button, size_t index) {
        // The dialog is given time to settle before it is pictured or pressed.
        test::Settle(10);
        // Only the first question is pictured, and only when a name is set.
        if (index == 0 && !shot.empty()) test::Shot(&question, "startup/" + shot);
        if (button == kCloseBox) {
            question.Close();
            return;
        }
        wxWindow* pressed = question.FindWindow(button);
        ASSERT_NE(pressed, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, pressed->GetId());
        click.SetEventObject(pressed);
        // Processing the event in the window acts like a real click on that button.
        pressed->ProcessWindowEvent(click);
    }

    test::FileChooserUser mPicker;
};

/// Pictures in "Da" that are there, two in "Weg" that is gone, and their copies in
/// "Gefunden" where the user finds them.
class MissingPicture : public testing::Test {
protected:
    // One 240 by 160 JPEG is encoded once for the whole suite. Its red channel follows x. It is
    // written to "Da" and "Gefunden". "Weg" is never created, so a and b stay missing.
    static void SetUpTestSuite() {
        test::JpegFixture jpeg;
        jpeg.width = 240;
        jpeg.height = 160;
        jpeg.pixel = [](int x, int, uint8_t* c) {
            c[0] = uint8_t(x);
            c[1] = 90;
            c[2] = 160;
        };
        const std::vector<uint8_t> bytes = test::EncodeJpeg(jpeg);
        for (const char* file : {"Da/c.jpg", "Da/d.jpg", "Gefunden/a.jpg", "Gefunden/b.jpg", "Gefunden/stempel.jpg"}) {
            fs::create_directories((Root() / file).parent_path());
            test::WriteBytes(Root() / file, bytes);
        }
    }
    // Every test needs the running program.
    void SetUp() override { ASSERT_TRUE(test::ProgramStarted()); }

    static fs::path Root() { return test::RunFolder() / "Bilder"; }
    // Points into the folder that is never created.
    static fs::path Gone(const char* name) { return Root() / "Weg" / name; }

    // Writes the directory quoted, with a trailing slash, and the file name quoted separately.
    static std::string ImageElement(const fs::path& file) {
        return "<image><Dir>\"" + file.parent_path().string() + "/\"</Dir><File>\"" + file.filename().string() +
               "\"</File></image>";
    }

    /// A layout as another program writes it: a, c, b, d, with a and b in the gone folder.
    static fs::path WriteLayout(const std::string& name, const std::string& layoutChildren, bool pictures) {
        // Passing false leaves the object list empty. The image stamp test uses this.
        std::string objects;
        if (pictures)
            objects = ImageElement(Gone("a.jpg")) + ImageElement(Root() / "Da/c.jpg") + ImageElement(Gone("b.jpg")) +
                      ImageElement(Root() / "Da/d.jpg");
        return WriteObjects(name, layoutChildren, objects);
    }

    static fs::path WriteObjects(const std::string& name, const std::string& layoutChildren, const std::string& objects) {
        const fs::path file = test::RunFolder() / name;
        // The header is fixed. The layout children are inserted as they are given.
        test::WriteFileBytes(file, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root><header><Version>1500</Version>"
                                   "<Platform>Win</Platform><OSVersion>x</OSVersion></header>\n<layout>" +
                                       layoutChildren + "</layout>\n<object>" + objects + "</object></root>\n");
        return file;
    }

    /// Opens the file as File Open does; the open layout afterwards.
    static CLayoutSetting* Open(const fs::path& file) {
        // The settle after opening lets the deferred answers and any pickers run to the end. The
        // result is null when no document is open.
        test::RunningApp().DocManager()->OpenLayoutFile(file);
        test::Settle(20);
        GPDocument* doc = test::OpenDocument();
        return doc ? doc->Core().GetLayout() : nullptr;
    }

    static std::vector<fs::path> Pictures(const CLayoutSetting* layout) {
        std::vector<fs::path> out;
        // Walks the objects in layout order and keeps only the image paths.
        for (CLayoutObj* o = layout ? layout->GetFirstItem() : nullptr; o; o = o->NextItem())
            if (o->GetKind() == kKindImage) out.push_back(static_cast<CImageObj*>(o)->GetFilePath());
        return out;
    }
};

// Trace: a is missing, so a question is asked and answered Search, and the picker selects
// Gefunden/a.jpg. Then b is found in that same folder without a question. So there is one caption,
// and the paths follow layout order.
TEST_F(MissingPicture, SearchKeepsThePickedFileAndFindsTheNextInItsFolderWithoutAsking) {
    const fs::path file = WriteLayout("Suchen.kqf", "", true);
    Answers answers;
    answers.buttons = {kImageNotFoundSearch};
    answers.picks = {Root() / "Gefunden/a.jpg"};
    answers.shot = "missing-picture-question.png";
    CLayoutSetting* layout = Open(file);
    ASSERT_NE(layout, nullptr);

    EXPECT_EQ(answers.captions, std::vector<std::string>{Gone("a.jpg").string()}) << "asked once, for a";
    ASSERT_EQ(answers.texts.size(), 1u);
    EXPECT_EQ(answers.texts[0],
              "Bild nicht gefunden.\n  Weiter: Bild laden überspringen.\n  Suchen: Mit dem nächsten Schritt zur "
              "Suche des Bildes fortfahren.\n  Stopp: Bilder laden anhalten.");
    EXPECT_EQ(answers.labels[0], (std::vector<std::string>{"1 Suchen", "2 Stopp", "2020 Weiter"}));
    EXPECT_TRUE(answers.icons[0]);
    ASSERT_EQ(answers.pickerFolders.size(), 1u);
    // The first entry of the picker's filter is the one for all pictures.
    EXPECT_TRUE(answers.pickerFilters[0].StartsWith("Alle Bilder")) << answers.pickerFilters[0];
    EXPECT_EQ(Pictures(layout), (std::vector<fs::path>{Root() / "Gefunden/a.jpg", Root() / "Da/c.jpg",
                                                       Root() / "Gefunden/b.jpg", Root() / "Da/d.jpg"}));
    test::Repaint(CMainFrame::Get());
    test::Shot(CMainFrame::Get(), "startup/missing-picture-found.png");
}

// Picked paths change the layout, so it is modified. After saving and opening it again, no
// question is asked and the layout is unmodified.
TEST_F(MissingPicture, PicturesFoundElsewhereMarkTheLayoutChangedAndSaveKeepsThem) {
    const fs::path file = WriteLayout("Umgezogen.kqf", "", true);
    {
        Answers answers;
        answers.buttons = {kImageNotFoundSearch};
        answers.picks = {Root() / "Gefunden/a.jpg"};
        ASSERT_NE(Open(file), nullptr);
        GPDocument* doc = test::OpenDocument();
        ASSERT_NE(doc, nullptr);
        EXPECT_TRUE(doc->IsModified()) << "Speichern is enabled, the close asks";
        ASSERT_TRUE(doc->Save());
        EXPECT_FALSE(doc->IsModified());
        ASSERT_TRUE(wxDocManager::GetDocumentManager()->CloseDocument(doc));
        test::Settle(10);
    }
    // Opened again: nothing is missing any more.
    Answers answers;
    CLayoutSetting* layout = Open(file);
    ASSERT_NE(layout, nullptr);
    EXPECT_TRUE(answers.captions.empty());
    EXPECT_EQ(Pictures(layout), (std::vector<fs::path>{Root() / "Gefunden/a.jpg", Root() / "Da/c.jpg",
                                                       Root() / "Gefunden/b.jpg", Root() / "Da/d.jpg"}));
    EXPECT_FALSE(test::OpenDocument()->IsModified());
}

// Trace: a is asked and answered Weiter, c loads, b is asked and answered Stopp, and d is never
// read. No picker opens. On the second open, the close box on a stops the load, so no picture is
// read.
TEST_F(MissingPicture, WeiterSkipsOnePictureStoppAndTheCloseBoxSkipTheRest) {
    const fs::path file = WriteLayout("Weiter.kqf", "", true);
    {
        Answers answers;
        answers.buttons = {kImageNotFoundSkip, kImageNotFoundStop};
        CLayoutSetting* layout = Open(file);
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(answers.captions, (std::vector<std::string>{Gone("a.jpg").string(), Gone("b.jpg").string()}));
        EXPECT_TRUE(answers.pickerFolders.empty());
        EXPECT_EQ(Pictures(layout), std::vector<fs::path>{Root() / "Da/c.jpg"}) << "d comes after Stopp";
        EXPECT_FALSE(test::OpenDocument()->IsModified()) << "a skipped picture is no change to save";
    }
    // The same file again: a close box is Stopp, even before any picture was read.
    ASSERT_TRUE(wxDocManager::GetDocumentManager()->CloseDocument(test::OpenDocument()));
    test::Settle(10);
    Answers answers;
    answers.buttons = {kCloseBox};
    CLayoutSetting* layout = Open(file);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(answers.captions, std::vector<std::string>{Gone("a.jpg").string()});
    EXPECT_EQ(Pictures(layout), std::vector<fs::path>{});
}

// The stamp is given only in the layout children, with no pictures. The picked file ends up in the
// layout's stamp path.
TEST_F(MissingPicture, AMissingImageStampIsAskedForAndThePickedFileKept) {
    const fs::path file =
        WriteLayout("Stempel.kqf", "<ImageStampFileName>\"" + Gone("stempel.jpg").string() + "\"</ImageStampFileName>", false);
    Answers answers;
    answers.buttons = {kImageNotFoundSearch};
    answers.picks = {Root() / "Gefunden/stempel.jpg"};
    CLayoutSetting* layout = Open(file);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(answers.captions, std::vector<std::string>{Gone("stempel.jpg").string()});
    EXPECT_EQ(layout->Texts().imageStampPath, (Root() / "Gefunden/stempel.jpg").string());
}

/// The message boxes of the run as the screen shows them: each one's label texts read
/// from its window, then answered with Return (its default button); a save question is
/// answered No without showing, other questions are the run's.
class ShownBoxes {
public:
    // Holds the label texts of each box that was shown, in order.
    std::vector<std::vector<std::string>> shown;
    // Holds each save question that was answered No.
    std::vector<std::string> questions;

    ShownBoxes() {
        test::RunHook().answer = [this](wxDialog& dialog) -> std::optional<int> {
            auto* message = dynamic_cast<wxMessageDialog*>(&dialog);
            if (!message) return std::nullopt;
            // A box with a No button is a question. Only the save question is answered here. Any
            // other question is returned as nullopt.
            if (message->GetMessageDialogStyle() & wxNO) {
                const std::string question(message->GetMessage().utf8_str());
                if (question.rfind("Möchten Sie", 0) != 0) return std::nullopt;  // the run's own answer
                questions.push_back(question);
                return wxID_NO;
            }
            // Information boxes are really shown, then read and dismissed with Return once they
            // are on screen.
            wxTheApp->CallAfter([this, message] { Read(*message); });
            return wxID_NONE;  // shown, modal, as the user gets it
        };
    }
    ~ShownBoxes() { test::RunHook().answer = nullptr; }

private:
    void Read(wxMessageDialog& box) {
        // The box is waited for by the program's window title. A result of zero means it never
        // appeared.
        EXPECT_NE(test::WaitForWindow("VellicorEX"), 0u) << "the message is not on the screen";
        test::Settle(5);
        shown.push_back(test::ShownLabelTexts(&box));
        test::PressKey(WXK_RETURN);  // "OK"
    }
};

// There are two cases: a text file named .jpg, and a valid JPEG with no permissions. Each layout
// also lists c.jpg, which loads. The first case expects one box and the second expects two. A
// dropped file makes the layout modified, so closing asks the save question. Answering No leaves
// the file's bytes unchanged.
TEST_F(MissingPicture, AFileThatIsNoPictureIsNamedAndTheLayoutAsksToBeSavedOnClose) {
    const fs::path text = Root() / "Text" / "notiz.jpg";
    fs::create_directories(text.parent_path());
    test::WriteFileBytes(text, "Einkaufsliste: Brot, Milch.\n");
    // A good picture (libjpeg-turbo's cjpeg made it) that the user may not read.
    const fs::path denied = Root() / "Gesperrt" / "gesperrt.jpg";
    fs::create_directories(denied.parent_path());
    fs::copy_file(test::SourceFolder() / "tests" / "fixtures" / "jpeg" / "cjpeg-64x48.jpg", denied,
                  fs::copy_options::overwrite_existing);
    // With no permissions at all, the JPEG is unreadable for an ordinary user.
    fs::permissions(denied, fs::perms::none);
    const struct Case {
        fs::path picture;
        const char* layout;
        std::vector<std::string> boxes;  // each by one of its texts
    } cases[] = {
        {text, "Unlesbar.kqf",
         {"Diese Dateien wurden nicht in das Layout übernommen:\nnotiz.jpg – Bildformat nicht unterstützt."}},
        // The opener's box says why with the system's words; the list names the file.
        {denied, "Gesperrt.kqf",
         {"Datei nicht lesbar.\n" + std::string(std::strerror(EACCES)),
          "Diese Dateien wurden nicht in das Layout übernommen:\ngesperrt.jpg – Datei nicht lesbar."}},
    };
    // What an earlier test left open is closed first, its question the run's.
    wxDocManager::GetDocumentManager()->CloseDocuments();
    // The documents are closed before ShownBoxes is installed, so their save questions are
    // answered by the run and not recorded here.
    test::Settle(10);
    ShownBoxes boxes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        const fs::path file = WriteObjects(c.layout, "", ImageElement(c.picture) + ImageElement(Root() / "Da/c.jpg"));
        const std::string before = test::ReadFileBytes(file);
        // Both records are cleared for each case so that only this layout's boxes are compared.
        boxes.shown.clear();
        boxes.questions.clear();
        CLayoutSetting* layout = nullptr;
        {
            // Root, as the test runs in CI, would read the file regardless.
            test::UserPermissions asAUser;
            layout = Open(file);
        }
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(Pictures(layout), std::vector<fs::path>{Root() / "Da/c.jpg"});
        ASSERT_EQ(boxes.shown.size(), c.boxes.size()) << testing::PrintToString(boxes.shown);
        // Boxes are matched in order. Each expected text only has to be one of that box's labels.
        for (size_t i = 0; i < c.boxes.size(); ++i)
            EXPECT_NE(std::find(boxes.shown[i].begin(), boxes.shown[i].end(), c.boxes[i]), boxes.shown[i].end())
                << testing::PrintToString(boxes.shown[i]);
        GPDocument* doc = test::OpenDocument();
        ASSERT_NE(doc, nullptr);
        EXPECT_TRUE(doc->IsModified());

        test::MenuCommand(kCmdClose);
        test::Settle(10);
        EXPECT_EQ(boxes.questions,
                  std::vector<std::string>{"Möchten Sie \"" + std::string(c.layout) + "\" vor dem Schließen speichern?"});
        EXPECT_EQ(test::OpenDocument(), nullptr);
        // The file's bytes are compared with their state before the open.
        EXPECT_EQ(test::ReadFileBytes(file), before) << "No to the question saves nothing";
    }

    // Every picture read: nothing to tell, nothing to save.
    boxes.shown.clear();
    boxes.questions.clear();
    const fs::path whole = WriteObjects("Lesbar.kqf", "", ImageElement(Root() / "Da/c.jpg"));
    ASSERT_NE(Open(whole), nullptr);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(test::OpenDocument()->IsModified());
    test::MenuCommand(kCmdClose);
    test::Settle(10);
    EXPECT_TRUE(boxes.questions.empty());
}

/// New with the template chosen: the chooser is answered through the program's seam.
struct ChosenTemplate final : SettingsDialogs {
    // Has and RunAutoRotate are forwarded to this service. Only the template choice is replaced.
    SettingsDialogs* real = nullptr;
    fs::path path;
    bool Has(Dialog dialog) override { return real->Has(dialog); }
    bool RunAutoRotate(CLayoutSetting& layout) override { return real->RunAutoRotate(layout); }
    std::optional<fs::path> ChooseTemplate() override { return path; }
};

TEST_F(MissingPicture, ATemplateWithPicturesAsksTheSameQuestion) {
    ChosenTemplate chooser;
    // The real service is captured before the chooser is installed, because installing replaces
    // it.
    chooser.real = HostService<SettingsDialogs>();
    ASSERT_NE(chooser.real, nullptr);
    chooser.path = WriteLayout("Vorlage.kqt", "", true);
    ScopedHostService<SettingsDialogs> installed(&chooser);
    Answers answers;
    // a and b are both asked because Skip chooses no folder to look in. Both are skipped, so only
    // c and d remain.
    answers.buttons = {kImageNotFoundSkip, kImageNotFoundSkip};
    // New takes the chosen template. The settle lets the deferred answers finish.
    wxDocManager::GetDocumentManager()->CreateDocument(wxEmptyString, wxDOC_NEW);
    test::Settle(20);
    GPDocument* doc = test::OpenDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(answers.captions, (std::vector<std::string>{Gone("a.jpg").string(), Gone("b.jpg").string()}));
    EXPECT_EQ(Pictures(doc->Core().GetLayout()), (std::vector<fs::path>{Root() / "Da/c.jpg", Root() / "Da/d.jpg"}));
}

}  // namespace
}  // namespace vx
