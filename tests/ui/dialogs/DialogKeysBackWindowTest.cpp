#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtk/gtk.h>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "core/imaging/JpegFixtures.h"
#include "app/MainFrameCommands.h"
#include "dialogs/HeaderFooterController.h"
#include "dialogs/ImageSizeController.h"
#include "document/ObjectSettingCommands.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "ui/CGPApp.h"
#include "ui/CMainFrame.h"
#include "ui/controls/CDisabledItemCombo.h"
#include "ui/controls/CIconButton.h"
#include "ui/controls/ControlUtilities.h"
#include "ui/dialogs/CAutoRotateDlg.h"
#include "ui/dialogs/CCutLineDlg.h"
#include "ui/dialogs/CDuplicateDlg.h"
#include "ui/dialogs/CHeaderFooterDlg.h"
#include "ui/dialogs/CImageSizeDlg.h"
#include "ui/dialogs/CLabelDlg.h"
#include "ui/dialogs/CMarginDlg.h"
#include "ui/dialogs/COutputColorDlg.h"
#include "ui/dialogs/CPaperPresetPage.h"
#include "ui/dialogs/CPreferencesDlg.h"
#include "ui/dialogs/CPrintPresetDlg.h"
#include "ui/dialogs/CSaveTemplateAsDlg.h"
#include "ui/dialogs/CTemplateOrganizeDlg.h"
#include "ui/dialogs/CategoryDialogs.h"
#include "ui/document/ApplicationDialogs.h"
#include "ui/document/FileDialogs.h"
#include "ui/document/GPDocument.h"
#include "ui/printpane/CDirectPrintDlg.h"
#include "ui/printpane/CMainFormView.h"
#include "ui/shell/CChildFrame.h"
#include "ui/shell/CommandIds.h"
#include "ui/shell/LayoutPane.h"
#include "ui/support/FileChooserUser.h"
#include "ui/support/RealInput.h"
#include "ui/support/LayoutOnScreen.h"
#include "ui/support/ManagedProgramTest.h"
#include "ui/view/CImageInfoWnd.h"
#include "ui/view/CImagePreviewDlg.h"
#include "ui/view/FrameToolWindows.h"
#include "document/PrintCommands.h"
#include "host/HostService.h"
#include "host/ToolWindows.h"
#include "platform/system/Paths.h"
#include "support/TestFolders.h"
#include "view/EditCommands.h"

wxIMPLEMENT_APP_NO_MAIN(CGPApp);

// Where the keys go in the running program's dialogs and tool windows, pressed through the
// X server as a user who works by keys presses them: right after the start, after a
// question asked inside a dialog, in a tool window without a control. Without a window
// manager, and under one (VX_WINDOW_MANAGER=openbox).

namespace vx::test {
namespace {

namespace fs = std::filesystem;

std::string Utf8(const wxString& s) { return std::string(s.utf8_str()); }

CMainFrame* Frame() { return CMainFrame::Get(); }

/// The title a dialog shows: a file chooser keeps its own as its message.
std::string Title(wxDialog& dialog) {
    if (auto* chooser = dynamic_cast<wxFileDialog*>(&dialog)) return Utf8(chooser->GetMessage());
    return Utf8(dialog.GetTitle());
}

/// Whether the main window's file menu is open on the screen.
bool FileMenuOpen() {
    wxMenuBar* bar = Frame() ? Frame()->GetMenuBar() : nullptr;
    wxMenu* file = bar && bar->GetMenuCount() > 0 ? bar->GetMenu(0) : nullptr;
    return file && file->m_menu && gtk_widget_get_mapped(file->m_menu);
}

/// A point of the screen that no window covers: the keys cannot follow the pointer there.
wxPoint AwayFromEveryWindow() {
    const wxSize screen = wxGetDisplaySize();
    return {screen.x - 10, screen.y - 14};
}

class DialogKeysBack : public ManagedProgramTest {
protected:
    static void SetUpTestSuite() {
        StartWindowManager();
        StartRunWithDialogs(wxSize(1100, 900));
    }
    static void TearDownTestSuite() {
        EndRun();
        EndWindowManager();
    }

    /// Two pictures in the automatic layout New opened.
    void WithTwoPictures() {
        if (Images() == 0) AddTwoPictures();
        Settle();
    }

    /// Where the middle of an item shows on the screen.
    static wxPoint OnScreen(const CLayoutObj& item) {
        return ItemCentreOnScreen(*Frame()->LayoutWindow()->RightPane(), item);
    }

    /// Runs act inside the modal loop of the first dialog that open() opens, once the
    /// dialog is on the screen, and inner inside the loop of a dialog that one opens (others
    /// are cancelled); cancels each afterwards when its act left it open. Message boxes
    /// inside are shown as the user sees them and answered by answer. Whether the dialog
    /// opened.
    bool WithDialog(const std::function<void()>& open, const std::function<void(wxDialog&)>& act,
                    const std::function<void(wxDialog&)>& inner = {}) {
        wxDialog* outer = nullptr;
        wxDialog* nested = nullptr;
        const auto run = [](wxDialog* d, const std::function<void(wxDialog&)>& acting) {
            wxTheApp->CallAfter([d, &acting] {
                const bool shown = WaitForWindow(Title(*d)) != 0;
                EXPECT_TRUE(shown) << Title(*d) << " not on the screen";
                if (shown) acting(*d);
                Settle(5);
                if (d->IsModal()) d->EndModal(wxID_CANCEL);
            });
        };
        hook->answer = [&](wxDialog& dialog) -> std::optional<int> {
            if (auto* message = dynamic_cast<wxMessageDialog*>(&dialog)) {
                questions.push_back(Utf8(message->GetMessage()));
                asking = message;
                if (!answer) return wxID_YES;
                wxTheApp->CallAfter([this] { answer(); });
                return wxID_NONE;  // shown, modal, as the user gets it
            }
            // A file chooser comes twice, as itself and as the dialog it is.
            if (&dialog == outer || &dialog == nested) return wxID_NONE;
            if (outer && (!inner || nested)) return wxID_CANCEL;
            (outer ? nested : outer) = &dialog;
            run(&dialog, &dialog == outer ? act : inner);
            return wxID_NONE;
        };
        open();
        hook->answer = nullptr;
        Settle(5);
        return outer != nullptr;
    }

    std::vector<std::string> questions;
    wxMessageDialog* asking = nullptr;  // the last question, while answer runs
    std::function<void()> answer;
};

/// The place of an X window in the screen's stacking order of top-level windows, -1 when
/// it is not there.
int StackPlace(unsigned long window) {
    const std::vector<unsigned long> order = ClientStacking();
    const auto it = std::find(order.begin(), order.end(), window);
    return it == order.end() ? -1 : int(it - order.begin());
}

// The labels dialog opened by keys right after the start, as the first dialog of the run:
// the keys reach its first control, Tab goes on from there, Alt+Down opens a list.
TEST_F(DialogKeysBack, TheLabelsDialogTakesKeysRightAfterTheStart) {
    WithTwoPictures();
    ASSERT_FALSE(HasFatalFailure());
    CLayoutObj* first = layout->GetFirstItem();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->GetKind(), kKindImage);
    auto* image = static_cast<CImageObj*>(first);
    const auto labelsBefore = image->GetLabelSelection();
    ClickAt(OnScreen(*first));
    ASSERT_TRUE(WaitUntil([&] { return first->GetSelected() != 0; })) << "the click chose no picture";
    bool ended = false;
    const bool opened = WithDialog(
        [] {
            PressKey('o', wxMOD_ALT);
            PressKey('l');
            PressKey(WXK_RETURN);
        },
        [&](wxDialog& d) {
            auto& dialog = dynamic_cast<CLabelDlg&>(d);
            wxListCtrl* items = dialog.Items();
            EXPECT_TRUE(WaitUntil([&] { return TakesKeys(items) && KeysReach(&d); }))
                << "the first control has no keys";
            // Space ticks the row the keys are on, Down goes on to the next.
            PressKey(WXK_DOWN);
            const long row = items->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
            EXPECT_GE(row, 0) << "Down finds no row";
            const bool ticked = row >= 0 && items->IsItemChecked(row);
            PressKey(WXK_SPACE);
            EXPECT_TRUE(row >= 0 && items->IsItemChecked(row) != ticked) << "Space ticks no row";
            PressKey(WXK_TAB);
            EXPECT_TRUE(TakesKeys(dialog.Combinations())) << "Tab does not go on to the combinations";
            PressKey(WXK_DOWN, wxMOD_ALT);
            EXPECT_TRUE(WaitUntil([&] { return ListOpen(dialog.Combinations()); }))
                << "Alt+Down opens no list";
            PressKey(WXK_ESCAPE);
            EXPECT_TRUE(WaitUntil([&] { return !ListOpen(dialog.Combinations()); }));
            ASSERT_TRUE(d.IsModal()) << "Escape in the open list ended the dialog";
            PressKey(WXK_ESCAPE);
            ended = WaitUntil([&] { return !d.IsModal(); }) && d.GetReturnCode() == wxID_CANCEL;
        });
    EXPECT_TRUE(opened) << "the menu's keys opened no labels dialog";
    EXPECT_TRUE(ended) << "Escape does not cancel";
    EXPECT_EQ(image->GetLabelSelection(), labelsBefore) << "Cancel keeps the labels as they were";
}

// Druckvoreinstellungen on an automatic layout with pictures: another paper chosen by keys
// asks before the pictures are re-arranged; after "Ja" the keys are back on the paper list,
// so that Escape cancels the dialog, and Cancel puts the old paper back in the layout and
// in the print-settings pane.
TEST_F(DialogKeysBack, AfterTheQuestionEscapeCancelsThePrintPresets) {
    WithTwoPictures();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(layout->GetFree(), 0) << "an automatic layout";
    auto* pane = dynamic_cast<CMainFormView*>(Frame()->LayoutWindow()->LeftPane());
    ASSERT_NE(pane, nullptr);
    auto* panePaper = dynamic_cast<wxChoice*>(pane->FindWindow(CMainFormView::kPaperCombo));
    ASSERT_NE(panePaper, nullptr);
    const int paperBefore = layout->GetPaperSize();
    const wxString paneBefore = panePaper->GetStringSelection();
    questions.clear();
    bool answered = false;
    answer = [&] {
        EXPECT_NE(WaitForWindow("VellicorEX"), 0u) << "the question is not on the screen";
        // The toolkit's own message box is no window of ours to ask whether the keys reach
        // it; a lost Return shows below, as the paper that does not change.
        Settle(5);
        PressKey(WXK_RETURN);  // "Ja"
        answered = true;
    };
    bool chosen = false, cancelled = false;
    const bool opened = WithDialog([] { MenuCommand(32807); }, [&](wxDialog& d) {
        auto& dialog = dynamic_cast<CPrintPresetDlg&>(d);
        auto* paper = dynamic_cast<wxChoice*>(dialog.PaperPage()->FindWindow(CPaperPresetPage::kSize));
        ASSERT_NE(paper, nullptr);
        ASSERT_TRUE(BringKeysTo(&d));
        for (int i = 0; i < 10 && !TakesKeys(paper); ++i) PressKey(WXK_TAB);
        ASSERT_TRUE(TakesKeys(paper)) << "Tab does not reach the paper list";
        const int before = paper->GetSelection();
        PressKey(WXK_DOWN, wxMOD_ALT);
        ASSERT_TRUE(WaitUntil([&] { return ListOpen(paper); })) << "Alt+Down";
        PressKey(before + 1 < int(paper->GetCount()) ? WXK_DOWN : WXK_UP);
        PressKey(WXK_RETURN);
        ASSERT_TRUE(WaitUntil([&] { return answered; })) << "no question came";
        chosen = WaitUntil([&] { return layout->GetPaperSize() != paperBefore; });
        ASSERT_TRUE(d.IsModal()) << "the dialog ended with the question";
        EXPECT_TRUE(WaitUntil([&] { return TakesKeys(paper) && KeysReach(&d); }))
            << "the keys are not back on the paper list";
        PressKey(WXK_ESCAPE);
        cancelled = WaitUntil([&] { return !d.IsModal(); }) &&
                    d.GetReturnCode() == wxID_CANCEL;
    });
    answer = nullptr;
    ASSERT_TRUE(opened) << "Druckvoreinstellungen did not open";
    EXPECT_EQ(questions, std::vector<std::string>{"Bilder werden automatisch entsprechend den aktuellen Einstellungen "
                                                  "im Dialogfeld \"Bildausrichtung\" neu angeordnet."});
    EXPECT_TRUE(chosen) << "the new paper did not reach the layout";
    EXPECT_TRUE(cancelled) << "Escape after the question does not cancel the dialog";
    EXPECT_EQ(layout->GetPaperSize(), paperBefore) << "Cancel puts the old paper back";
    EXPECT_EQ(panePaper->GetStringSelection(), paneBefore) << "the pane shows the old paper";
}

// Without a printer the direct-print window holds no button that takes the focus: Escape
// closes it all the same, pressed right after the menu opened it or after a click on its
// title bar, and so does its close box.
TEST_F(DialogKeysBack, EscapeClosesTheDirectPrintWindowWithoutPrinters) {
    struct Way {
        const char* name;
        bool bringKeys;
        std::function<void(wxWindow*)> close;
    };
    const std::vector<Way> ways = {
        {"Escape after opening", false, [](wxWindow*) { PressKey(WXK_ESCAPE); }},
        {"Escape after activating", true, [](wxWindow*) { PressKey(WXK_ESCAPE); }},
        {"the close box", true, [](wxWindow* window) { RequestClose(window); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_EQ(CDirectPrintDlg::Instance(), nullptr);
        MenuCommand(CDirectPrintDlg::kToggleCommand);
        CDirectPrintDlg* window = CDirectPrintDlg::Instance();
        ASSERT_NE(window, nullptr);
        for (int i = 0; i < CDirectPrintDlg::kButtons; ++i) EXPECT_FALSE(window->Button(i)->IsEnabled()) << i;
        ASSERT_NE(WaitForWindow(Utf8(window->GetTitle())), 0u);
        if (way.bringKeys) ASSERT_TRUE(BringKeysTo(window));
        else EXPECT_TRUE(WaitUntil([&] { return KeysReach(window); })) << "the new window has no keys";
        way.close(window);
        EXPECT_TRUE(WaitUntil([] { return CDirectPrintDlg::Instance() == nullptr; }))
            << way.name << " does not close the window";
        if (CDirectPrintDlg* open = CDirectPrintDlg::Instance()) {
            open->Destroy();
            WaitUntil([] { return CDirectPrintDlg::Instance() == nullptr; });
        }
    }
}

// A question that comes right after a dialog or a file chooser ends stands above the tool
// windows that lie over its place, as the X server stacks them: the main window takes the
// keys back from the dialog and hands them on to the question, and its activation on the
// way must not bring the tool windows over the question.
TEST_F(DialogKeysBack, AQuestionAfterADialogStandsAboveTheToolWindows) {
    WithTwoPictures();
    ASSERT_FALSE(HasFatalFailure());
    auto* tools = dynamic_cast<FrameToolWindows*>(HostService<ToolWindows>());
    ASSERT_NE(tools, nullptr);
    if (!tools->InfoWindow()) MenuCommand(FrameToolWindows::kToggleImageInfo);
    if (!tools->PreviewWindow() || !tools->PreviewWindow()->IsShown())
        MenuCommand(FrameToolWindows::kToggleImagePreview);
    const std::vector<wxTopLevelWindow*> toolWindows = {tools->InfoWindow(), tools->PreviewWindow()};
    // Over the middle of the main window, where a question comes.
    const wxRect frame = Frame()->GetScreenRect();
    const wxPoint middle(frame.x + frame.width / 2, frame.y + frame.height / 2);
    int shift = -60;
    for (wxTopLevelWindow* window : toolWindows) {
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return Viewable(window); })) << Utf8(window->GetTitle());
        const wxSize size = window->GetSize();
        const wxPoint place(middle.x - size.x / 2 + shift, middle.y - size.y / 2);
        MoveTopWindow(XWindowOf(window), place);
        EXPECT_TRUE(WaitUntil([&] { return FrameOrigin(XWindowOf(window)) == place; })) << Utf8(window->GetTitle());
        shift += 120;
    }

    // Files the choosers are answered with: a text under a picture's name, a layout cut
    // short, a layout already there under the name Save As is given, a picture smaller
    // than the smallest the program takes.
    const fs::path folder = run->Root() / "Fragen";
    fs::create_directories(folder);
    const fs::path text = folder / "text.jpg", cut = folder / "kaputt.kqf", there = folder / "vorhanden.kqf",
                   small = folder / "klein.jpg";
    WriteFileBytes(text, "kein Bild\n");
    WriteFileBytes(cut, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root><header><Version>1500");
    WriteFileBytes(there, "vorhanden\n");
    JpegFixture jpeg;
    jpeg.width = 200;
    jpeg.height = 120;
    WriteBytes(small, EncodeJpeg(jpeg));
    const int16_t pageMaxBefore = layout->GetPageMax();

    FileChooserUser chooser;
    const auto choose = [&](ChooserAnswer answer) {
        return [&chooser, answer](wxDialog& d) {
            auto* files = dynamic_cast<wxFileDialog*>(&d);
            ASSERT_NE(files, nullptr) << Title(d) << " is no file dialog";
            chooser.Answer(*files, answer);
            EXPECT_TRUE(WaitUntil([&] { return !d.IsModal(); })) << "the chooser does not end";
        };
    };
    const auto clickOk = [](wxDialog& d) {
        ASSERT_NE(d.FindWindow(wxID_OK), nullptr);
        ClickInto(d.FindWindow(wxID_OK));
        EXPECT_TRUE(WaitUntil([&] { return !d.IsModal(); })) << "OK does not end it";
    };
    // The tool windows lie over the dialogs' middle, where a click would land on them: the
    // keys reach the field, by Tab from where the dialog has them.
    const auto tabTo = [](wxWindow* control) {
        for (int i = 0; i < 20 && !TakesKeys(control); ++i) PressKey(WXK_TAB);
        return TakesKeys(control);
    };
    const auto typeAndReturn = [&](wxDialog& d, wxTextCtrl* field, const char* typed) {
        ASSERT_TRUE(tabTo(field)) << "Tab does not reach the field";
        PressKey('A', wxMOD_CONTROL);
        TypeText(typed);
        ASSERT_TRUE(WaitUntil([&] { return field->GetValue() == typed; })) << "the field shows " << Utf8(field->GetValue());
        PressKey(WXK_RETURN);
        EXPECT_TRUE(WaitUntil([&] { return !d.IsModal(); })) << "Return does not end it";
    };
    // One page at most and four pictures, all chosen: what needs a second page is refused.
    const auto fullPage = [&] {
        layout->SetPageMax(1);
        while (Images() < 4 && doc->Core().AddImageFile(run->Root() / "a.jpg") == 1) {
        }
        MenuCommand(kCmdSelectAllImages);
    };

    struct Place {
        const char* name;
        std::function<void()> open;
        std::function<void(wxDialog&)> end;  // as the user ends it
        std::string question;
        GtkResponseType reply;  // the question's answer
    };
    const std::vector<Place> places = {
        {"Druckertreiber-Einstellungen, OK", [] { MenuCommand(kCmdPrintWithDriverSettings); }, clickOk,
         "Möchten Sie drucken?", GTK_RESPONSE_NO},
        {"Öffnen, a layout cut short", [] { MenuCommand(kCmdOpen); }, choose(ChooserAnswer::Type(PathText(cut), {}, false)),
         "Datei nicht lesbar.", GTK_RESPONSE_OK},
        {"Bild ersetzen, a text named .jpg",
         [] {
             MenuCommand(kCmdSelectAllImages);
             MenuCommand(kCmdReplaceImage);
         },
         choose(ChooserAnswer::Type(PathText(text), {}, false)), "Bildformat nicht unterstützt.", GTK_RESPONSE_OK},
        // "Ja": the chooser that "Nein" brings back is no part of this.
        {"Speichern unter, a name that is there", [] { MenuCommand(kCmdSaveAs); },
         choose(ChooserAnswer::Type(PathText(there))),
         "Die Datei „vorhanden.kqf“ ist bereits vorhanden.\nMöchten Sie sie ersetzen?", GTK_RESPONSE_YES},
        // One picture to a row.
        {"Bildgröße, a width that needs a second page",
         [&] {
             fullPage();
             MenuCommand(kCmdImageSize);
         },
         [&](wxDialog& d) {
             auto* sizes = dynamic_cast<CImageSizeDlg*>(&d);
             ASSERT_NE(sizes, nullptr) << Title(d);
             wxWindow* page = sizes->Tabs()->GetPage(0);
             auto* dimensions = dynamic_cast<wxRadioButton*>(page->FindWindow(dialogs::kDimensionsRadio));
             auto* width = dynamic_cast<wxTextCtrl*>(page->FindWindow(dialogs::kWidthEdit));
             ASSERT_TRUE(dimensions && width);
             ASSERT_TRUE(BringKeysTo(&d));
             if (!dimensions->GetValue()) {
                 ASSERT_TRUE(tabTo(dimensions)) << "Tab does not reach the dimensions";
                 PressKey(WXK_SPACE);
                 ASSERT_TRUE(WaitUntil([&] { return dimensions->GetValue() && width->IsEnabled(); }))
                     << "Space does not choose the dimensions";
             }
             typeAndReturn(d, width, "180");
         },
         "Die Gesamtpapierlänge darf 15 m nicht überschreiten.", GTK_RESPONSE_OK},
        {"Mehrfach duplizieren, a copy that needs a second page",
         [&] {
             fullPage();
             MenuCommand(kCmdEditDuplicateSeveral);
         },
         [&](wxDialog& d) {
             auto* count = dynamic_cast<wxTextCtrl*>(d.FindWindow(CDuplicateDlg::kIdCount));
             ASSERT_NE(count, nullptr) << Title(d);
             ASSERT_TRUE(BringKeysTo(&d));
             typeAndReturn(d, count, "1");
         },
         "Die Gesamtpapierlänge darf 15 m nicht überschreiten.", GTK_RESPONSE_OK},
        // A header and a footer nearly a third of the paper's narrow side high, the most
        // they take. The footer first, then back to the header: an area's text, once
        // ticked, takes the keys and keeps Tab.
        {"Kopf-/Fußzeile, a header and a footer that need a second page",
         [&] {
             fullPage();
             MenuCommand(kFrameCmdHeaderFooter);
         },
         [&](wxDialog& d) {
             using H = dialogs::HeaderFooterController;
             ASSERT_TRUE(BringKeysTo(&d));
             const auto reach = [&](int id, int modifiers) {
                 wxWindow* control = d.FindWindow(id);
                 for (int i = 0; i < 30 && control && !TakesKeys(control); ++i) PressKey(WXK_TAB, modifiers);
                 return control && TakesKeys(control);
             };
             const auto height = [&](int id, int modifiers) {
                 ASSERT_TRUE(reach(id, modifiers)) << "the keys do not reach the height " << id;
                 auto* field = dynamic_cast<wxTextCtrl*>(d.FindWindow(id));
                 PressKey('A', wxMOD_CONTROL);
                 TypeText("69");
                 ASSERT_TRUE(WaitUntil([&] { return field->GetValue() == "69"; })) << Utf8(field->GetValue());
             };
             const auto tick = [&](int id, int modifiers) {
                 ASSERT_TRUE(reach(id, modifiers)) << "the keys do not reach the box " << id;
                 auto* box = dynamic_cast<wxCheckBox*>(d.FindWindow(id));
                 if (!box->GetValue()) PressKey(WXK_SPACE);
                 ASSERT_TRUE(WaitUntil([&] { return box->GetValue(); })) << "Space does not tick it";
             };
             height(H::kFooterHeight, wxMOD_NONE);
             tick(H::kFooterText, wxMOD_NONE);
             tick(H::kHeaderText, wxMOD_SHIFT);
             height(H::kHeaderHeight, wxMOD_SHIFT);
             ClickInto(d.FindWindow(wxID_OK));
             EXPECT_TRUE(WaitUntil([&] { return !d.IsModal(); })) << "OK does not end it";
         },
         "Die Gesamtpapierlänge darf 15 m nicht überschreiten.", GTK_RESPONSE_OK},
        {"Bild laden, a picture too small", [] { MenuCommand(kCmdLoadImage); },
         choose(ChooserAnswer::Type(PathText(small), {}, false)),
         "Die Bildgröße ist außerhalb des gültigen Bereiches.", GTK_RESPONSE_OK},
    };
    for (size_t i = 0; i < places.size(); ++i) {
        const Place& place = places[i];
        SCOPED_TRACE(place.name);
        questions.clear();
        bool asked = false;
        answer = [&] {
            asked = true;
            const unsigned long box = WaitForWindow("VellicorEX");
            ASSERT_NE(box, 0u) << "the question is not on the screen";
            // What came before the question is handled then: a window manager has made it
            // the active window, after the main window took the keys back on the way.
            if (!RunningWindowManager().empty()) {
                EXPECT_TRUE(WaitUntil([&] { return ActiveWindow() == box; })) << "the question is not active";
            }
            Settle(10);
            for (wxTopLevelWindow* window : toolWindows) {
                const unsigned long tool = XWindowOf(window);
                EXPECT_TRUE(WindowRect(tool).Intersects(WindowRect(box))) << Utf8(window->GetTitle()) << " lies beside it";
                EXPECT_GT(StackPlace(box), StackPlace(tool)) << Utf8(window->GetTitle()) << " lies over the question";
            }
            Shot(wxRect(0, 0, 1280, 1024), "keysback/" + Under() + "/question-after-dialog-" + std::to_string(i + 1) + ".png");
            if (asking) gtk_dialog_response(GTK_DIALOG(asking->GetHandle()), place.reply);
        };
        // The dialog or chooser itself comes above the tool windows too.
        const auto aboveThenEnd = [&](wxDialog& d) {
            ASSERT_TRUE(WaitUntil([&] { return Viewable(&d); })) << Title(d) << " is not on the screen";
            const unsigned long dialog = XWindowOf(&d);
            for (wxTopLevelWindow* window : toolWindows)
                EXPECT_GT(StackPlace(dialog), StackPlace(XWindowOf(window)))
                    << Utf8(window->GetTitle()) << " lies over " << Title(d);
            place.end(d);
        };
        const bool opened = WithDialog(place.open, aboveThenEnd);
        answer = nullptr;
        EXPECT_TRUE(opened) << "no dialog opened";
        EXPECT_TRUE(asked) << "no question came";
        EXPECT_EQ(questions, std::vector<std::string>{place.question});
        EXPECT_FALSE(chooser.GaveUp()) << "the chooser was cancelled at the limit";
    }
    layout->SetPageMax(pageMaxBefore);
    for (int command : {FrameToolWindows::kToggleImageInfo, FrameToolWindows::kToggleImagePreview})
        MenuCommand(command);
}

template <class Dialog>
bool Is(wxDialog& dialog) {
    return dynamic_cast<Dialog*>(&dialog) != nullptr;
}

/// A dialog the keys open from the main window: Alt with the menu's letter, then the item's.
struct OpenedByKeys {
    const char* name;
    int menu;
    int item;
    bool (*opens)(wxDialog&);
    bool inOrganiser;  // "Benutzerkategorie hinzufügen", opened inside the organiser
};

// Without a window manager nobody gives the keys to a window when a dialog's window goes:
// the window that opened the dialog takes them back, on the control that had them. Each
// dialog opened by keys and closed by Escape with the pointer away from every window; then
// Alt+D opens the file menu. A dialog inside the organiser gives them back to the
// organiser, whose next Escape closes it.
TEST_F(DialogKeysBack, AfterADialogEndsTheWindowThatOpenedItHasTheKeys) {
    const std::vector<OpenedByKeys> dialogs = {
        {"Druckvoreinstellungen", 'd', 'f', Is<CPrintPresetDlg>, false},
        {"Vorlage speichern unter", 'd', 'e', Is<CSaveTemplateAsDlg>, false},
        {"Bild laden", 'd', 'l', Is<CGetImageDlg>, false},
        {"Öffnen", 'd', 'o', Is<CFileOpenDlg>, false},
        {"Seitenränder", 'l', 'p', Is<CMarginDlg>, false},
        {"Schneidlinien", 'l', 'c', Is<CCutLineDlg>, false},
        {"Kopf-/Fußzeile", 'l', 'h', Is<CHeaderFooterDlg>, false},
        {"Management Ausgabefarben", 'l', 'm', Is<COutputColorDlg>, false},
        {"Voreinstellungen", 'e', 'l', Is<CPreferencesDlg>, false},
        {"Vorlagen organisieren", 'e', 'g', Is<CTemplateOrganizeDlg>, false},
        {"Automatisch drehen", 'e', 'r', Is<CAutoRotateDlg>, false},
        {"Über", 'h', 'a', Is<CAboutDlg>, false},
        {"Benutzerkategorie hinzufügen", 'e', 'g', Is<CTemplateOrganizeDlg>, true},
    };
    const wxPoint away = AwayFromEveryWindow();
    const auto escape = [&](wxDialog& d) {
        MovePointer(away);
        EXPECT_TRUE(WaitUntil([&] { return KeysReach(&d); })) << "the dialog has no keys";
        PressKey(WXK_ESCAPE);
        EXPECT_TRUE(WaitUntil([&] { return !d.IsModal(); })) << "Escape does not end it";
    };
    for (size_t i = 0; i < dialogs.size(); ++i) {
        const OpenedByKeys& row = dialogs[i];
        SCOPED_TRACE(row.name);
        MovePointer(away);
        Frame()->Raise();
        ASSERT_TRUE(WaitUntil([] { return KeysReach(Frame()); }))
            << "the main window has no keys to start from";
        // A control that is not the window's first: the keys come back to it, not to the window.
        auto* pane = dynamic_cast<CMainFormView*>(Frame()->LayoutWindow()->LeftPane());
        ASSERT_NE(pane, nullptr);
        wxWindow* holder = pane->FindWindow(CMainFormView::kPaperCombo);
        ASSERT_NE(holder, nullptr);
        holder->SetFocus();
        ASSERT_TRUE(WaitUntil([&] { return TakesKeys(holder); }));
        bool nestedOpened = false, organiserClosed = false;
        const bool opened = WithDialog(
            [&] {
                PressKey(row.menu, wxMOD_ALT);
                PressKey(row.item);
            },
            [&](wxDialog& d) {
                for (wxWindow* window : wxTopLevelWindows)
                    if (window->IsShownOnScreen()) {
                        EXPECT_FALSE(window->GetScreenRect().Contains(away)) << Utf8(window->GetLabel());
                    }
                EXPECT_TRUE(row.opens(d)) << "the keys opened " << Title(d);
                if (!row.inOrganiser) return escape(d);
                auto& organiser = dynamic_cast<CTemplateOrganizeDlg&>(d);
                organiser.Tree()->SelectItem(organiser.TreeItem(2));  // "MyTemplate"
                ASSERT_TRUE(WaitUntil([&] { return organiser.AddCategoryButton()->IsEnabled(); }));
                ClickInto(organiser.AddCategoryButton());
                ASSERT_TRUE(d.IsModal());
                MovePointer(away);
                EXPECT_TRUE(WaitUntil([&] { return KeysReach(&d); })) << "the organiser does not get the keys back";
                PressKey(WXK_ESCAPE);
                organiserClosed = WaitUntil([&] { return !d.IsModal(); });
            },
            [&](wxDialog& d) {
                nestedOpened = Is<CAddCategoryDlg>(d);
                escape(d);
            });
        ASSERT_TRUE(opened) << "the keys opened no dialog";
        if (row.inOrganiser) {
            EXPECT_TRUE(nestedOpened) << "the button opened no \"Benutzerkategorie hinzufügen\"";
            EXPECT_TRUE(organiserClosed) << "Escape does not close the organiser";
            continue;
        }
        const bool back = WaitUntil([] { return KeysReach(Frame()); });
        EXPECT_TRUE(back) << "the main window does not get the keys back";
        EXPECT_TRUE(TakesKeys(holder)) << "the paper list does not get the keys back";
        if (!back) continue;  // the keys go nowhere: Alt+D would only take its time
        PressKey('d', wxMOD_ALT);
        const bool menu = WaitUntil(FileMenuOpen);
        EXPECT_TRUE(menu) << "Alt+D does not open the file menu";
        if (menu) Shot(Frame(), "keysback/" + Under() + "/" + std::to_string(i + 1) + "-file-menu.png");
        PressKey(WXK_ESCAPE);
        EXPECT_TRUE(WaitUntil([] { return !FileMenuOpen(); }));
    }
}

}  // namespace
}  // namespace vx::test
