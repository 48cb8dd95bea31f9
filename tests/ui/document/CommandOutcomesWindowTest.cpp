// What the running program leaves after a user's commands, given by keys and clicks
// through the X server: the replace dialog's one file, auto-rotation with no layout
// open, a stamp switched off after its file went away, the page after Select all and
// Delete, Print now while a print runs, a picture replaced in a black-ink layout, the
// pictures of a layout whose ink turns back to colour, and its stamp on the screen and on
// the proof after a trip to grey.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/docview.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/uiaction.h>

#include "ui/support/FileChooserUser.h"
#include "ui/support/LayoutOnScreen.h"
#include "ui/support/ManagedProgramTest.h"
#include "app/AppCore.h"
#include "core/imaging/JpegFixtures.h"
#include "document/LayoutDocument.h"
#include "document/ObjectSettingCommands.h"
#include "host/ApplicationState.h"
#include "host/HostService.h"
#include "host/LayoutView.h"
#include "host/ToolWindows.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "model/Relayout.h"
#include "platform/system/FourCC.h"
#include "platform/system/Paths.h"
#include "platform/system/StringTable.h"
#include "support/RunCommand.h"
#include "support/TestFolders.h"
#include "support/printing/FileQueueOutput.h"
#include "ui/CGPApp.h"
#include "ui/CMainFrame.h"
#include "ui/dialogs/CAutoRotateDlg.h"
#include "ui/dialogs/CMediaPresetPage.h"
#include "ui/dialogs/CPrintPresetDlg.h"
#include "ui/dialogs/ImageStampDlg.h"
#include "ui/document/GPDocument.h"
#include "ui/document/WxSettingsDialogs.h"
#include "ui/printpane/CMainFormView.h"
#include "printing/PrintPaneSections.h"
#include "ui/shell/CChildFrame.h"
#include "ui/shell/CommandIds.h"
#include "ui/shell/LayoutPane.h"
#include "ui/support/RealInput.h"
#include "ui/view/CImagePreviewDlg.h"
#include "ui/view/CPreviewPane.h"
#include "ui/view/FrameToolWindows.h"
#include "view/EditCommands.h"
#include "view/LayoutViewCore.h"
#include "view/PrintJob.h"

namespace fs = std::filesystem;

wxIMPLEMENT_APP_NO_MAIN(CGPApp);

namespace vx::test {
namespace {

CMainFrame* Frame() { return CMainFrame::Get(); }

/// The red, green and blue of the pictures' files at x, y: a gradient beside a red of their own.
void JpegPixel(int width, int height, uint8_t red, int x, int y, uint8_t* c) {
    c[0] = red;
    c[1] = uint8_t(60 + y * 120 / height);
    c[2] = uint8_t(90 + x * 120 / width);
}

std::vector<uint8_t> Jpeg(int width, int height, uint8_t red) {
    JpegFixture j;
    j.width = width;
    j.height = height;
    j.densityUnit = 1;
    j.xDensity = j.yDensity = 150;
    j.pixel = [=](int x, int y, uint8_t* c) { JpegPixel(width, height, red, x, y, c); };
    return EncodeJpeg(j);
}

/// The grey a black-ink layout shows for a colour of its file: the luminance, with the
/// screen's weights.
int Luminance(const uint8_t* c) { return int(0.30 * c[0] + 0.59 * c[1] + 0.11 * c[2] + 0.5); }

class CommandOutcomes : public ManagedProgramTest {
protected:
    static void SetUpTestSuite() {
        StartWindowManager();
        dialogs = new WxSettingsDialogs;
        ProgramRun::Setup setup;
        setup.prepare = [](const fs::path& root) {
            // File queues alone: no print server is reached.
            server = new ScopedEnv("CUPS_SERVER", (root / "no-cups.sock").string());
            output = root / "Druckausgabe";
            fs::create_directories(output);
            WriteShippedFileQueue(root / "user", output);
        };
        setup.shapeTemplate = [](CLayoutSetting& layout) { layout.SetColor(2); };
        setup.dialogs = dialogs;
        StartRun(setup, wxSize(1100, 900));
    }
    static void TearDownTestSuite() {
        EndRun();
        delete server;
        server = nullptr;
        EndWindowManager();
    }

    /// An automatic layout of count pictures, none selected, no stamp, the page fitted.
    void Pictures(int count) {
        layout->SetImageStampInUse(0);
        layout->Texts().imageStampPath.clear();
        for (CLayoutObj* p = layout->GetFirstItem(); p; p = p->NextItem()) p->SetSelected(1);
        if (layout->GetFirstItem()) MenuCommand(kCmdEditClear);
        ASSERT_EQ(layout->GetFirstItem(), nullptr);
        for (int i = 0; i < count; ++i) {
            const fs::path path = run->Root() / ("bild" + std::to_string(i) + ".jpg");
            WriteBytes(path, Jpeg(1200, 800, uint8_t(40 + 40 * i)));
            ASSERT_EQ(doc->Core().AddImageFile(path), 1);
        }
        for (CLayoutObj* p = layout->GetFirstItem(); p; p = p->NextItem()) p->SetSelected(0);
        layout->SetCurrentItem(nullptr);
        ASSERT_EQ(Relayout(*layout), 1);
        Pane()->Core().ZoomToFit();
        Repaint(Frame());
    }
    static LayoutPane* Pane() { return Frame()->LayoutWindow()->RightPane(); }
    static wxRect ViewRect() { return {Pane()->ClientToScreen(wxPoint(0, 0)), Pane()->GetClientSize()}; }

    /// The pointer over window, then a click; the keys go where the pointer is.
    static void ClickOn(wxWindow* window, wxPoint at = wxDefaultPosition) {
        ASSERT_NE(window, nullptr);
        if (at == wxDefaultPosition) at = wxPoint(window->GetSize().x / 2, window->GetSize().y / 2);
        wxUIActionSimulator sim;
        sim.MouseMove(window->GetScreenPosition() + at);
        Settle(2);
        sim.MouseClick();
        Settle(5);
    }
    static void Key(int key, int modifiers = wxMOD_NONE) {
        wxUIActionSimulator sim;
        sim.Char(key, modifiers);
        Settle(10);
    }

    /// Runs command, whose dialog act drives inside its modal loop; the dialog is
    /// cancelled when act left it open. The dialog's end code, or none while it stayed.
    std::optional<int> WithDialog(int command, const std::function<void(wxDialog&)>& act) {
        return WithDialog([command] { MenuCommand(command); }, act);
    }
    /// The same for a dialog that open brings up.
    std::optional<int> WithDialog(const std::function<void()>& open, const std::function<void(wxDialog&)>& act) {
        std::optional<int> ended;
        bool opened = false;
        hook->answer = [&](wxDialog& dialog) -> std::optional<int> {
            if (dynamic_cast<wxMessageDialog*>(&dialog) || opened) return std::nullopt;
            opened = true;
            wxTheApp->CallAfter([&, d = &dialog] {
                // The toolkit calls a dialog shown at once; the clicks need it on the screen.
                EXPECT_TRUE(WaitUntil([d] { return Viewable(d); })) << "the dialog did not come on the screen";
                act(*d);
                if (!d->IsModal()) ended = d->GetReturnCode();
                else d->EndModal(wxID_CANCEL);
            });
            return wxID_NONE;
        };
        open();
        hook->answer = nullptr;
        EXPECT_TRUE(opened) << "no dialog opened";
        return ended;
    }
    /// The messages shown since mark.
    std::vector<std::string> ShownSince(size_t mark) const {
        return {hook->shown.begin() + std::min(mark, hook->shown.size()), hook->shown.end()};
    }

    /// Where the centre of an item of page 1 shows on the screen.
    static wxPoint ScreenCentre(const CLayoutObj& item) { return ItemCentreOnScreen(*Pane(), item); }
    /// Where a point of a rectangle of page 1 shows on the screen, given as the fractions
    /// of its width and height from its top left corner.
    static wxPoint ScreenAt(const LayoutRect& r, double fx, double fy) {
        return PageToScreen(*Pane(), r.left + (r.right - r.left) * fx, r.top + (r.bottom - r.top) * fy);
    }

    /// A red picture with a yellow stamp across its middle on the automatic layout, saved:
    /// InkFile writes it again with an ink and a medium of its own.
    void SaveRedPictureWithYellowStamp() {
        Pictures(0);
        const fs::path red = run->Root() / "Rot.jpg", yellow = run->Root() / "Stempel.jpg";
        WriteBytes(red, SolidJpeg(600, 400, 220, 30, 30));
        WriteBytes(yellow, SolidJpeg(600, 300, kStampColour[0], kStampColour[1], kStampColour[2]));
        ASSERT_EQ(doc->Core().AddImageFile(red), 1);
        ASSERT_EQ(Relayout(*layout), 1);
        layout->SetImageStampInUse(1);
        layout->Texts().imageStampPath = yellow.string();
        const fs::path saved = run->Root() / "Tinte.kqf";
        ASSERT_TRUE(doc->Core().SaveLayoutFile(doc->Core().GetLayout(), saved));
        inkLayout = ReadFileBytes(saved);
        ASSERT_NE(inkLayout.find("<Color>"), std::string::npos);
        ASSERT_NE(inkLayout.find("<MediaTypeID>"), std::string::npos);
    }
    /// The saved layout with ink and medium, in a file of its own each time: the open one
    /// is not read again.
    fs::path InkFile(const char* ink, int medium) {
        std::string s = std::regex_replace(inkLayout, std::regex("<Color>[^<]*</Color>"),
                                           std::string("<Color>") + ink + "</Color>");
        s = std::regex_replace(s, std::regex("<MediaTypeID>[^<]*</MediaTypeID>"),
                               "<MediaTypeID>" + std::to_string(medium) + "</MediaTypeID>");
        const fs::path file = run->Root() / ("Tinte" + std::to_string(++inkFiles) + ".kqf");
        WriteFileBytes(file, s);
        return file;
    }
    /// Opens the layout file, fitted to the view and painted.
    void OpenLayout(const fs::path& file) {
        RunningApp().DocManager()->OpenLayoutFile(file);
        Settle(20);
        doc = OpenDocument();
        layout = doc ? doc->Core().GetLayout() : nullptr;
        if (!layout) return;
        Pane()->Core().ZoomToFit();
        Repaint(Frame());
    }
    /// Where the red picture of the saved layout lies: it keeps its proportions inside the
    /// item's frame, and the stamp lies across its middle.
    LayoutRect PictureRect() const {
        const CImageObj& item = *static_cast<const CImageObj*>(layout->GetFirstItem());
        const LayoutRect r = item.GetRect(), frame = item.GetFrame();
        const double left = r.left + frame.left, top = r.top + frame.top;
        const double w = double(r.right) - frame.right - left, h = double(r.bottom) - frame.bottom - top;
        const double pw = std::min(w, h * 600 / 400), ph = pw * 400 / 600;
        return LayoutRect{int32_t(left + (w - pw) / 2), int32_t(top + (h - ph) / 2), int32_t(left + (w + pw) / 2),
                          int32_t(top + (h + ph) / 2)};
    }
    /// The print-settings pane; asked anew each time, as opening a layout makes it again.
    static CMainFormView* Form() { return static_cast<CMainFormView*>(Frame()->LayoutWindow()->LeftPane()); }
    /// The pane's Mehr... button, the presets dialog's second tab, an ink's button, OK.
    void PickInk(int button) {
        const std::optional<int> ended =
            WithDialog([] { ClickOn(Form()->PaneControl(kPaneMorePrint)); }, [button](wxDialog& d) {
                auto* presets = dynamic_cast<CPrintPresetDlg*>(&d);
                ASSERT_NE(presets, nullptr);
                presets->Tabs()->SetSelection(1);
                Settle(5);
                ClickOn(presets->MediaPage()->Ink(button), wxPoint(8, 8));
                ClickOn(d.FindWindow(wxID_OK));
            });
        EXPECT_EQ(ended, std::optional<int>(wxID_OK));
    }

    static constexpr uint8_t kStampColour[3] = {240, 220, 20};
    static constexpr int kGlossy = 1, kPlainPaper = 5;  // "Fotopapier Hochglanz": every ink; "Normalpapier": no Greyvance
    static inline ScopedEnv* server = nullptr;
    static inline fs::path output;
    std::string inkLayout;
    int inkFiles = 0;
};

/// A user choosing one picture in the toolkit's image file dialog: the full path typed
/// through the X server (the "/" opens the dialog's location field), then Return, which
/// the first time may only take the field's completion. The run's hook shows the dialog.
class TypedImageChoice {
public:
    int shown = 0;

    TypedImageChoice(AnsweringHook& hook, const fs::path& path) : mHook(hook) {
        mHook.answer = [this, path](wxDialog& dialog) -> std::optional<int> {
            if (mUser.Answering(&dialog)) return wxID_NONE;  // the toolkit's second pass
            auto* chooser = dynamic_cast<wxFileDialog*>(&dialog);
            if (!chooser) return std::nullopt;
            ++shown;
            return mUser.Answer(*chooser, ChooserAnswer::Type(PathText(path), {}, false));
        };
    }
    ~TypedImageChoice() { mHook.answer = nullptr; }
    bool Stuck() const { return mUser.GaveUp(); }

private:
    AnsweringHook& mHook;
    FileChooserUser mUser;
};

/// The command of the item a menu of the main window's menu bar highlighted last, as the
/// keys move through it.
struct MenuHighlights : wxEvtHandler {
    int last = 0;
    explicit MenuHighlights(const char* title) {
        wxMenuBar* bar = Frame()->GetMenuBar();
        const int index = bar ? bar->FindMenu(wxString::FromUTF8(title)) : wxNOT_FOUND;
        mMenu = index == wxNOT_FOUND ? nullptr : bar->GetMenu(size_t(index));
        if (mMenu) mMenu->Bind(wxEVT_MENU_HIGHLIGHT, &MenuHighlights::Seen, this);
    }
    ~MenuHighlights() override {
        if (mMenu) mMenu->Unbind(wxEVT_MENU_HIGHLIGHT, &MenuHighlights::Seen, this);
    }
    bool Found() const { return mMenu != nullptr; }

private:
    void Seen(wxMenuEvent& event) {
        last = FromWxId(event.GetMenuId());
        event.Skip();
    }
    wxMenu* mMenu = nullptr;
};

/// How far the pixels of a square of 9 x 9 around point are from grey: the largest
/// difference between two channels of one pixel.
int Colourfulness(wxPoint point) {
    const wxImage shot = ScreenShot(wxRect(point - wxPoint(4, 4), wxSize(9, 9)));
    int most = 0;
    for (int y = 0; y < shot.GetHeight(); ++y)
        for (int x = 0; x < shot.GetWidth(); ++x) {
            const int r = shot.GetRed(x, y), g = shot.GetGreen(x, y), b = shot.GetBlue(x, y);
            most = std::max({most, std::abs(r - g), std::abs(g - b), std::abs(r - b)});
        }
    return most;
}

/// The mean of the red, green and blue of the square of 9 x 9 around point.
int GreyLevel(wxPoint point) {
    const wxImage shot = ScreenShot(wxRect(point - wxPoint(4, 4), wxSize(9, 9)));
    long sum = 0;
    for (int y = 0; y < shot.GetHeight(); ++y)
        for (int x = 0; x < shot.GetWidth(); ++x) sum += shot.GetRed(x, y) + shot.GetGreen(x, y) + shot.GetBlue(x, y);
    return int(sum / std::max(1, 3 * shot.GetWidth() * shot.GetHeight()));
}

/// Waits until a PDF lies complete in folder, alone: a print ended there. The PDFs there.
std::vector<fs::path> OnePrintIn(const fs::path& folder) {
    std::vector<fs::path> pdfs;
    WaitUntil([&] {
        pdfs = PdfsIn(folder);
        return pdfs.size() == 1 && !fs::exists(pdfs[0].string() + ".part");
    });
    return pdfs;
}

/// R, G, B of the first page of a PDF at a point, in points from its top left corner,
/// as poppler draws it at 72 pixels per inch; -1s when it cannot.
std::array<int, 3> PaperAt(const fs::path& pdf, int x, int y) {
    const std::string ppm = RunCommand("pdftoppm -r 72 -f 1 -l 1 -x " + std::to_string(x) + " -y " + std::to_string(y) +
                                       " -W 1 -H 1 '" + pdf.string() + "'");
    int width = 0, height = 0, max = 0, used = 0;
    if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &max, &used) != 3 || width != 1 || height != 1 ||
        ppm.size() < size_t(used) + 4)
        return {-1, -1, -1};
    const auto* p = reinterpret_cast<const uint8_t*>(ppm.data() + used + 1);
    return {p[0], p[1], p[2]};
}

TEST_F(CommandOutcomes, SelectAllAndDeleteLeaveNoPieceOfTheHandlesOnThePage) {
    Pictures(6);
    ClickOn(Pane(), wxPoint(4, 4));  // the desk: the view takes the keys, nothing chosen
    Key('A', wxMOD_CONTROL);
    const auto selected = [&] {
        int n = 0;
        for (CLayoutObj* p = layout->GetFirstItem(); p; p = p->NextItem()) n += p->GetSelected();
        return n;
    };
    EXPECT_TRUE(WaitUntil([&] { return selected() == 6; })) << "Ctrl+A never chose every picture";
    ASSERT_EQ(selected(), 6) << "Ctrl+A chose every picture";
    Shot(ViewRect(), "commandoutcomes/select-all.png");
    Key(WXK_DELETE);
    EXPECT_TRUE(WaitUntil([&] { return layout->GetFirstItem() == nullptr; })) << "Delete left pictures";
    EXPECT_EQ(layout->GetFirstItem(), nullptr);
    // Only what the delete asked for has been painted: the page as the user sees it.
    const wxImage shown = Shot(ViewRect(), "commandoutcomes/after-delete.png");
    Repaint(Frame());
    const wxImage full = Shot(ViewRect(), "commandoutcomes/after-delete-repainted.png");
    EXPECT_EQ(DifferingPixels(shown, full), 0) << "pieces of the handles stayed on the page";
}

TEST_F(CommandOutcomes, ReplacingAPictureChoosesOneFileWhileLoadingChoosesSeveral) {
    Pictures(2);
    layout->GetFirstItem()->SetSelected(1);
    layout->SetCurrentItem(layout->GetFirstItem());
    struct Chooser {
        bool shown = false;
        bool several = false;
    };
    for (const auto& [command, several] : {std::pair{33002, false}, std::pair{int(kCmdLoadImage), true}}) {
        SCOPED_TRACE(command);
        Chooser chooser;
        hook->answer = [&](wxDialog& dialog) -> std::optional<int> {
            auto* files = dynamic_cast<wxFileDialog*>(&dialog);
            if (!files) return std::nullopt;
            chooser.shown = true;
            chooser.several = files->HasFlag(wxFD_MULTIPLE);
            return wxID_CANCEL;
        };
        MenuCommand(command);
        hook->answer = nullptr;
        ASSERT_TRUE(chooser.shown);
        EXPECT_EQ(chooser.several, several);
    }
}

TEST_F(CommandOutcomes, AutoRotationWithNoLayoutOpenSetsTheDefaultsForNewLayouts) {
    CLayoutSetting& defaults = RunningApp().Core()->DefaultLayoutSetting();
    defaults.SetAutoRotate(0);
    MenuCommand(kCmdClose);
    ASSERT_EQ(OpenDocument() ? OpenDocument()->Core().GetLayout() : nullptr, nullptr) << "the layout closed";
    wxMenuItem* item = MenuItem(33614);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsEnabled()) << "Autom. Drehung with no layout open";
    const std::optional<int> ended = WithDialog(33614, [](wxDialog& d) {
        ClickOn(d.FindWindow(3538), wxPoint(8, 8));  // "Querformat (rechts)"
        Shot(&d, "commandoutcomes/auto-rotate-no-layout.png");
        ClickOn(d.FindWindow(wxID_OK));
    });
    EXPECT_EQ(ended, std::optional<int>(wxID_OK));
    EXPECT_EQ(defaults.GetAutoRotate(), 2);
    defaults.SetAutoRotate(0);
    // The next tests work on a layout.
    wxDocManager::GetDocumentManager()->CreateDocument(wxEmptyString, wxDOC_NEW);
    Settle(20);
    ASSERT_NE(Frame()->LayoutWindow(), nullptr);
}

TEST_F(CommandOutcomes, AStampWhoseFileWentAwayIsSwitchedOffAndThePagesStillPrint) {
    Pictures(1);
    const fs::path stamp = run->Root() / "Stempel.jpg";
    WriteBytes(stamp, Jpeg(400, 300, 220));
    EXPECT_EQ(WithDialog(32922,
                         [&](wxDialog& d) {
                             ClickOn(d.FindWindow(3859), wxPoint(8, 8));  // "Ein"
                             if (auto* dialog = dynamic_cast<CImageStampDlg*>(&d)) dialog->ChooseFile(stamp);
                             ClickOn(d.FindWindow(wxID_OK));
                         }),
              std::optional<int>(wxID_OK));
    ASSERT_EQ(layout->GetImageStampInUse(), 1);
    fs::remove(stamp);

    const size_t mark = hook->shown.size();
    EXPECT_EQ(WithDialog(32922,
                         [](wxDialog& d) {
                             ClickOn(d.FindWindow(3800), wxPoint(8, 8));  // "Aus"
                             Shot(&d, "commandoutcomes/stamp-off.png");
                             ClickOn(d.FindWindow(wxID_OK));
                         }),
              std::optional<int>(wxID_OK))
        << "the dialog stayed open";
    EXPECT_EQ(ShownSince(mark), std::vector<std::string>{});
    EXPECT_EQ(layout->GetImageStampInUse(), 0);

    // A stamp switched off is not printed, so its missing file stops no print.
    for (const fs::path& pdf : PdfsIn(output)) fs::remove(pdf);
    MenuCommand(kCmdPrint);
    const std::vector<fs::path> pdfs = OnePrintIn(output);
    EXPECT_EQ(pdfs.size(), 1u);
    EXPECT_EQ(ShownSince(mark), std::vector<std::string>{});
}

TEST_F(CommandOutcomes, PrintNowIsGreyWhileAPrintRunsAndItsShortcutStartsNoSecond) {
    Pictures(6);
    for (const fs::path& pdf : PdfsIn(output)) fs::remove(pdf);
    const size_t mark = hook->shown.size();
    bool seenRunning = false;
    std::optional<bool> greyWhileRunning;
    // Once the job lets events through, the user presses Ctrl+P over the layout; the key
    // arrives while the job still runs.
    bool returned = false;
    std::function<void()> during = [&] {
        if (!PrintJob::AnyRunning()) {
            if (!seenRunning && !returned) wxTheApp->CallAfter(during);
            return;
        }
        if (seenRunning) return;
        seenRunning = true;
        wxMenuItem* item = MenuItem(kCmdPrint);
        greyWhileRunning = item && !item->IsEnabled();
        wxUIActionSimulator sim;
        sim.MouseMove(Pane()->GetScreenPosition() + wxPoint(4, 4));
        sim.Char('P', wxMOD_CONTROL);
        // A menu that was not updated yet sends the command all the same.
        MenuCommand(kCmdPrint);
    };
    wxTheApp->CallAfter(during);
    MenuCommand(kCmdPrint);
    returned = true;
    OnePrintIn(output);
    Settle(20);
    ASSERT_TRUE(seenRunning) << "the job let no events through";
    EXPECT_EQ(greyWhileRunning, std::optional<bool>(true)) << "Jetzt drucken while a print runs";
    EXPECT_EQ(ShownSince(mark), std::vector<std::string>{});
    EXPECT_EQ(PdfsIn(output).size(), 1u) << "one print, not a second";
    EXPECT_FALSE(PrintJob::AnyRunning());
    wxMenuItem* item = MenuItem(kCmdPrint);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsEnabled()) << "Jetzt drucken once the print ended";
}

// A layout printed in black ink shows its pictures grey: Bild ersetzen, chosen from the
// Objekt menu by keys and answered in the file dialog by typing, shows the new picture
// grey too, after a repaint and after the layout is opened again; the item keeps the
// file's colours for printing.
TEST_F(CommandOutcomes, APictureReplacedInABlackInkLayoutShowsGrey) {
    // The points looked at show the pictures: in a colour layout they are colourful there.
    layout->SetColor(2);
    Pictures(2);
    ASSERT_NE(layout->GetFirstItem(), nullptr);
    ASSERT_NE(layout->GetFirstItem()->NextItem(), nullptr);
    EXPECT_GT(Colourfulness(ScreenCentre(*layout->GetFirstItem())), 40) << "the point shows no picture";
    EXPECT_GT(Colourfulness(ScreenCentre(*layout->GetFirstItem()->NextItem())), 40) << "the point shows no picture";

    layout->SetColor(1);  // "Schwarz"
    Pictures(2);
    CLayoutObj* first = layout->GetFirstItem();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->NextItem(), nullptr);
    const fs::path red = run->Root() / "Rot.jpg";
    const uint8_t redColour[3] = {210, 40, 30};
    JpegFixture j;
    j.width = 1200;
    j.height = 800;
    j.pixel = [&](int, int, uint8_t* c) { std::copy(redColour, redColour + 3, c); };
    WriteBytes(red, EncodeJpeg(j));
    // Each picture's file at its middle, as the screen shows it in black ink.
    uint8_t middle[2][3];
    for (int i = 0; i < 2; ++i) JpegPixel(1200, 800, uint8_t(40 + 40 * i), 600, 400, middle[i]);
    // The white paper and the desk are grey too: the level tells the picture.
    const auto expectGrey = [this](const CLayoutObj& item, const uint8_t* file, const char* what) {
        const wxPoint at = ScreenCentre(item);
        EXPECT_LE(Colourfulness(at), 4) << what;
        EXPECT_NEAR(GreyLevel(at), Luminance(file), 4) << what << ": not the file's grey";
    };
    expectGrey(*first, middle[0], "the added pictures show grey");
    expectGrey(*first->NextItem(), middle[1], "the added pictures show grey");

    // A click chooses the picture; the Objekt menu by its key, down to "Bild ersetzen".
    ClickAt(ScreenCentre(*first));
    ASSERT_TRUE(WaitUntil([&] { return first->GetSelected() != 0; })) << "the click chose the picture";
    {
        MenuHighlights highlights("Objekt");
        ASSERT_TRUE(highlights.Found());
        PressKey('o', wxMOD_ALT);
        for (int i = 0; i < 20 && highlights.last != kCmdReplaceImage; ++i) PressKey(WXK_DOWN);
        ASSERT_EQ(highlights.last, int(kCmdReplaceImage)) << "the menu's keys reach Bild ersetzen";
    }
    Shot(wxRect(wxPoint(0, 0), wxGetDisplaySize()), "commandoutcomes/" + Under() + "/replace-menu.png");
    {
        TypedImageChoice user(*hook, red);
        PressKey(WXK_RETURN);
        ASSERT_TRUE(WaitUntil([&] { return user.shown == 1 && static_cast<CImageObj*>(first)->GetFilePath() == red; },
                              std::chrono::seconds(60)))
            << "the typed file replaced the picture";
        EXPECT_FALSE(user.Stuck());
    }
    EXPECT_EQ(static_cast<CImageObj*>(first)->GetColorSpace(), FourCC("RGB ")) << "printed in its colours";
    Settle(20);
    Shot(ViewRect(), "commandoutcomes/" + Under() + "/replaced-black-ink.png");
    expectGrey(*first, redColour, "the replacing picture shows grey");
    expectGrey(*first->NextItem(), middle[1], "the other picture stays grey");
    Repaint(Frame());
    expectGrey(*first, redColour, "after a repaint");

    // Saved and opened again.
    const fs::path file = run->Root() / "Schwarz.kqf";
    ASSERT_TRUE(doc->Core().SaveLayoutFile(doc->Core().GetLayout(), file));
    RunningApp().DocManager()->OpenLayoutFile(file);
    Settle(20);
    GPDocument* again = OpenDocument();
    ASSERT_NE(again, nullptr);
    layout = again->Core().GetLayout();
    ASSERT_NE(layout, nullptr);
    ASSERT_EQ(layout->GetColor(), 1);
    first = layout->GetFirstItem();
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(static_cast<CImageObj*>(first)->GetFilePath(), red);
    Pane()->Core().ZoomToFit();
    Repaint(Frame());
    Shot(ViewRect(), "commandoutcomes/" + Under() + "/replaced-black-ink-reopened.png");
    expectGrey(*first, redColour, "after opening the layout again");
}

// A layout whose ink turns back to colour shows its picture and its stamp in colour
// again: after Druckvoreinstellungen's OK with Farbe, after the pane's medium becomes
// Normalpapier, which offers no Greyvance, and right after opening a Greyvance layout
// on Normalpapier. Each road starts from the same layout opened in grey.
TEST_F(CommandOutcomes, ThePictureAndTheStampShowColourAgainWhenTheInkTurnsBackToColour) {
    // Each road opens the saved layout again with its own ink and medium.
    ASSERT_NO_FATAL_FAILURE(SaveRedPictureWithYellowStamp());
    const auto pictureStrip = [&] { return ScreenAt(PictureRect(), 0.5, 0.06); };
    const auto stampMiddle = [&] { return ScreenAt(PictureRect(), 0.5, 0.5); };

    struct Road {
        const char* what;
        const char* ink;
        std::function<void()> turn;
    };
    const Road roads[] = {
        {"Druckvoreinstellungen", "Black", [&] { PickInk(CMediaPresetPage::kColour); }},
        {"Normalpapier in the pane", "Greyvance",
         [&] {
             auto* media = static_cast<wxChoice*>(Form()->PaneControl(kPaneMediaCombo));
             const int plain = media->FindString("Normalpapier");
             ASSERT_GE(plain, 0);
             media->SetSelection(plain);
             wxCommandEvent chosen(wxEVT_CHOICE, media->GetId());
             chosen.SetEventObject(media);
             chosen.SetInt(plain);
             media->GetEventHandler()->ProcessEvent(chosen);
             Settle(10);
         }},
        {"opened on Normalpapier", "Greyvance", [&] { OpenLayout(InkFile("Greyvance", kPlainPaper)); }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        OpenLayout(InkFile(road.ink, kGlossy));
        ASSERT_NE(layout, nullptr);
        ASSERT_NE(layout->GetColor(), 2);
        ASSERT_NE(layout->GetFirstItem(), nullptr);
        ASSERT_NE(layout->GetStampImage(), nullptr) << "the stamp was built";
        // Grey, and darker than the paper: the picture's grey (87) and the stamp's (204).
        const auto grey = [](wxPoint at) { return ScreenShot(wxRect(at, wxSize(1, 1))).GetRed(0, 0); };
        EXPECT_LE(Colourfulness(pictureStrip()), 4) << "the picture shows grey first";
        EXPECT_NEAR(grey(pictureStrip()), 87, 12);
        EXPECT_LE(Colourfulness(stampMiddle()), 4) << "the stamp shows grey first";
        EXPECT_NEAR(grey(stampMiddle()), 204, 12);

        road.turn();
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->GetColor(), 2);
        Repaint(Frame());
        Shot(ViewRect(), "commandoutcomes/" + Under() + "/ink-back-to-colour-" + std::to_string(inkFiles) + ".png");
        EXPECT_GT(Colourfulness(pictureStrip()), 100) << "the picture in colour again";
        EXPECT_GT(Colourfulness(stampMiddle()), 100) << "the stamp in colour again";
    }
}

// The stamp reads on the screen and on the colour proof after a trip to a grey ink and
// back to Farbe as it read before; first opened, the screen shows its file's colour.
TEST_F(CommandOutcomes, TheStampReadsAfterATripToGreyAsItDidBefore) {
    if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    ASSERT_NO_FATAL_FAILURE(SaveRedPictureWithYellowStamp());
    struct Reading {
        std::array<int, 3> screen, paper;
    };
    // The stamp's middle in colour on the screen, then printed to the file queue.
    const auto read = [&](const std::string& when) {
        Reading r{};
        const wxPoint at = ScreenAt(PictureRect(), 0.5, 0.5);
        Repaint(Frame());
        EXPECT_TRUE(WaitUntil([&] { return Colourfulness(at) > 100; })) << "the stamp never showed in colour " << when;
        const wxImage pixel = ScreenShot(wxRect(at, wxSize(1, 1)));
        r.screen = {pixel.GetRed(0, 0), pixel.GetGreen(0, 0), pixel.GetBlue(0, 0)};
        Shot(ViewRect(), "commandoutcomes/" + Under() + "/stamp-" + when + ".png");
        for (const fs::path& pdf : PdfsIn(output)) fs::remove(pdf);
        MenuCommand(kCmdPrint);
        const std::vector<fs::path> pdfs = OnePrintIn(output);
        EXPECT_EQ(pdfs.size(), 1u) << "no proof printed " << when;
        if (pdfs.size() != 1) return r;
        // 360 layout units are 72 points.
        const LayoutRect picture = PictureRect();
        r.paper = PaperAt(pdfs[0], (picture.left + picture.right) / 10, (picture.top + picture.bottom) / 10);
        return r;
    };
    struct Trip {
        const char* ink;
        int button;
        int16_t color;
    };
    const Trip trips[] = {{"Schwarz", CMediaPresetPage::kBlack, 1}, {"Greyvance", CMediaPresetPage::kMonoPhoto, 256}};
    for (const Trip& trip : trips) {
        SCOPED_TRACE(trip.ink);
        OpenLayout(InkFile("Color", kGlossy));
        ASSERT_NE(layout, nullptr);
        ASSERT_EQ(layout->GetColor(), 2);
        ASSERT_NE(layout->GetStampImage(), nullptr) << "the stamp was built";
        const Reading before = read(std::string(trip.ink) + "-before");
        for (size_t c = 0; c < 3; ++c) {
            // The screen is sRGB without a monitor profile: the file's colour as its
            // decoder gives it, which JPEG's steps at quality 90 move by a level or two.
            EXPECT_NEAR(before.screen[c], kStampColour[c], 2) << "on the screen first opened, channel " << c;
            // The proof carries it through the glossy medium's profile, which moves this
            // yellow by a level or two; the red picture beneath is 190 away in green.
            EXPECT_NEAR(before.paper[c], before.screen[c], 8) << "on paper first opened, channel " << c;
        }

        PickInk(trip.button);
        ASSERT_EQ(layout->GetColor(), trip.color);
        Repaint(Frame());
        EXPECT_TRUE(WaitUntil([&] { return Colourfulness(ScreenAt(PictureRect(), 0.5, 0.5)) <= 4; }))
            << "the stamp never showed grey";
        PickInk(CMediaPresetPage::kColour);
        ASSERT_EQ(layout->GetColor(), 2);
        const Reading after = read(std::string(trip.ink) + "-after");
        // Both exactly: the screen's pixels are read as painted, and the proof's bands are
        // stored without loss, so poppler draws a flat area's middle as it was printed.
        EXPECT_EQ(after.screen, before.screen) << "on the screen";
        EXPECT_EQ(after.paper, before.paper) << "on paper";
    }
}

// The Bildvorschau shows its picture in the ink the layout takes, at once and all of it:
// grey after Druckvoreinstellungen's OK with Schwarz, the part the dialog covered as much
// as the rest, and in colour after Farbe; read from the screen.
TEST_F(CommandOutcomes, TheImagePreviewShowsTheInkTheLayoutTakes) {
    Pictures(0);
    const fs::path red = run->Root() / "Rot.jpg";
    WriteBytes(red, SolidJpeg(600, 400, 220, 30, 30));
    ASSERT_EQ(doc->Core().AddImageFile(red), 1);
    ASSERT_EQ(Relayout(*layout), 1);
    Pane()->Core().ZoomToFit();
    Repaint(Frame());
    CLayoutObj* picture = layout->GetFirstItem();
    ASSERT_NE(picture, nullptr);
    auto* tools = dynamic_cast<FrameToolWindows*>(HostService<ToolWindows>());
    ASSERT_NE(tools, nullptr);
    // The preview comes up on the layout's right, clear of the pane's buttons, where the
    // presets dialog covers a part of it.
    AppPreferences& preferences = HostService<ApplicationState>()->Preferences();
    preferences.imagePreviewX = Frame()->GetScreenRect().GetRight() - 500;
    preferences.imagePreviewY = Frame()->GetScreenPosition().y + 200;

    // A double click on the picture shows it in the preview.
    ClickAt(ScreenCentre(*picture), 1, 2);
    CImagePreviewDlg* preview = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        preview = tools->PreviewWindow();
        return preview && Viewable(preview) && preview->Renderer().ShownId() == int64_t(picture->GetObjectId());
    })) << "the double click showed the picture in the preview";
    // Nine points spread over the picture in the pane.
    const auto points = [&] {
        const PreviewZoom& zoom = preview->Renderer().Zoom();
        std::vector<wxPoint> at;
        for (const double fy : {0.2, 0.5, 0.8})
            for (const double fx : {0.2, 0.5, 0.8})
                at.push_back(preview->Pane()->ClientToScreen(wxPoint(zoom.ImageLeft() + int(zoom.ScaledWidth() * fx),
                                                                     zoom.ImageTop() + int(zoom.ScaledHeight() * fy))));
        return at;
    };
    const auto shows = [&](bool colour) {
        for (const wxPoint at : points())
            if (colour ? Colourfulness(at) < 120 : Colourfulness(at) > 4) return false;
        return true;
    };
    EXPECT_TRUE(WaitUntil([&] { return shows(true); })) << "the preview shows the red picture";

    PickInk(CMediaPresetPage::kBlack);
    ASSERT_EQ(layout->GetColor(), 1);
    EXPECT_TRUE(WaitUntil([&] { return shows(false); })) << "the preview grey after Schwarz";
    Shot(preview->GetScreenRect(), "commandoutcomes/" + Under() + "/preview-black-ink.png");
    for (const wxPoint at : points())
        EXPECT_NEAR(ScreenShot(wxRect(at, wxSize(1, 1))).GetRed(0, 0), 87, 6) << "the red picture's grey";

    PickInk(CMediaPresetPage::kColour);
    ASSERT_EQ(layout->GetColor(), 2);
    EXPECT_TRUE(WaitUntil([&] { return shows(true); })) << "the preview in colour after Farbe";
    Shot(preview->GetScreenRect(), "commandoutcomes/" + Under() + "/preview-colour.png");

    MenuCommand(FrameToolWindows::kToggleImagePreview);
    EXPECT_FALSE(preview->IsShown()) << "hidden again for the tests that follow";
}

}  // namespace
}  // namespace vx::test
