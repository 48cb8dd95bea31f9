// What a user saves and how the program names it, on the running program: the preview
// pictures of saved layouts and templates, the recent files in the menu, the names in
// Save As and in the save question.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/mstream.h>
#include <wx/msgdlg.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include "ui/support/FileChooserUser.h"
#include "ui/support/RealInput.h"
#include "ui/support/RunningProgramTest.h"
#include "app/AppCore.h"
#include "core/imaging/JpegFixtures.h"
#include "document/LayoutDocument.h"
#include "document/LayoutXmlWriter.h"
#include "host/DocumentServices.h"
#include "host/HostService.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "model/PageGeometry.h"
#include "model/Relayout.h"
#include "model/ViewStateBlock.h"
#include "platform/system/Base64.h"
#include "platform/system/Paths.h"
#include "support/RunCommand.h"
#include "support/TestFolders.h"
#include "templates/TemplateFolders.h"
#include "templates/TemplateInfo.h"
#include "ui/CGPApp.h"
#include "ui/CMainFrame.h"
#include "ui/dialogs/CSelectTemplateDlg.h"
#include "ui/dialogs/TemplateListControls.h"
#include "ui/dialogs/TemplatePages.h"
#include "ui/document/GPDocument.h"
#include "ui/document/WxSettingsDialogs.h"
#include "ui/shell/CChildFrame.h"
#include "ui/shell/CommandIds.h"
#include "ui/shell/LayoutPane.h"
#include "ui/shell/MenuTable.h"

namespace fs = std::filesystem;

wxIMPLEMENT_APP_NO_MAIN(CGPApp);

namespace vx {
namespace {

using test::MenuCommand;
using test::Settle;

constexpr int kCmdSaveTemplateAs = 32805;
constexpr int kCmdFreeLayout = 32901;

CMainFrame* Frame() { return CMainFrame::Get(); }
std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }

/// The window side's dialogs; the save-as-template dialog answers the test's fields and
/// the template chooser, when asked for, the test's template.
struct TestDialogs : SettingsDialogs {
    WxSettingsDialogs real;
    SaveTemplateAsFields answer;
    std::optional<fs::path> chosenTemplate;
    bool Has(Dialog dialog) override { return dialog == Dialog::SaveTemplateAs || real.Has(dialog); }
    bool RunAutoRotate(CLayoutSetting& layout) override { return real.RunAutoRotate(layout); }
    std::optional<fs::path> ChooseTemplate() override { return chosenTemplate; }
    bool RunSaveTemplateAs(SaveTemplateAsFields& fields) override {
        fields = answer;
        return true;
    }
};

/// The user at the toolkit's file dialog: each time it shows, what its name field holds
/// is noted, the folder gone to (when one is given), then Ctrl+A, the typed name and Return
/// go to it through the X server. A dialog without a step left is cancelled.
class TypingUser {
public:
    struct Step {
        std::string typed;
        fs::path folder;         // empty: where the dialog opened
        bool selectAll = true;   // else typed over what the dialog selected itself
    };

    explicit TypingUser(std::vector<Step> steps) : mSteps(std::move(steps)) {}
    std::optional<int> Enter(wxDialog& dialog) {
        if (mUser.Answering(&dialog)) return wxID_NONE;  // the toolkit's second pass
        auto* chooser = dynamic_cast<wxFileDialog*>(&dialog);
        if (!chooser) return std::nullopt;
        if (mNext >= mSteps.size()) return mUser.Answer(*chooser, test::ChooserAnswer::Cancel());
        const Step& step = mSteps[mNext++];
        test::ChooserAnswer answer = test::ChooserAnswer::Type(step.typed, step.folder, step.selectAll);
        static int shots = 0;
        answer.shot = "uisaveddocument/typed-" + std::to_string(++shots) + ".png";
        return mUser.Answer(*chooser, answer);
    }
    const std::vector<std::string>& ShownNames() const { return mUser.ShownNames(); }
    bool Stuck() const { return mUser.GaveUp(); }

private:
    std::vector<Step> mSteps;
    size_t mNext = 0;
    test::FileChooserUser mUser;
};

/// The test's pictures: one colour each.
constexpr int kPictureWide = 600, kPictureHigh = 400;
std::vector<uint8_t> Jpeg(uint8_t r, uint8_t g, uint8_t b) {
    test::JpegFixture j;
    j.width = kPictureWide;
    j.height = kPictureHigh;
    j.pixel = [=](int, int, uint8_t* c) {
        c[0] = r;
        c[1] = g;
        c[2] = b;
    };
    return test::EncodeJpeg(j);
}

/// The Preview element of a saved file, decoded.
wxImage PreviewOf(const fs::path& file) {
    const std::string text = test::ReadFileBytes(file);
    const size_t start = text.find("<Preview>");
    const size_t end = text.find("</Preview>");
    if (start == std::string::npos || end == std::string::npos) return {};
    std::optional<std::vector<uint8_t>> jpeg = Base64Decode(text.substr(start + 9, end - start - 9));
    if (!jpeg) return {};
    wxMemoryInputStream in(jpeg->data(), jpeg->size());
    return wxImage(in, wxBITMAP_TYPE_JPEG);
}

// The template New makes the layout from, as its file states it (checked below): A4 in
// portrait, 2976 x 4209 units of 1/360 inch, no layout margins, no banner. Its preview
// worked out by hand: the paper's longer side, its height, gets the picture's 128 pixels,
// so 128/4209 pixel a unit on both axes; its width, 2976 * 128 / 4209 = 90.5 pixels, is
// 90 whole pixels, centred on the grey: from x = (128 - 90) / 2 = 19 to 109.
constexpr const char* kTemplatePaper = "<Paper>0,0,4209,2976</Paper>";
constexpr const char* kTemplateMargins = "<LayoutMargin>0,0,0,0</LayoutMargin>";
constexpr int32_t kPaperWide = 2976, kPaperHigh = 4209;
constexpr double kPixelsPerUnit = 128.0 / kPaperHigh;
constexpr int kPageLeft = 19, kPageRight = 109;

/// A picture's place in the 128 x 128 preview, in pixels.
struct PreviewRect {
    double left, top, right, bottom;
};

/// Where each picture of the layout lies in the preview, by the figures above: the
/// picture (kPictureWide x kPictureHigh) whole in its frame, centred.
std::vector<PreviewRect> PicturePlaces(CLayoutSetting& layout) {
    std::vector<PreviewRect> places;
    for (CLayoutObj* o = layout.GetFirstItem(); o; o = o->NextItem()) {
        if (o->GetKind() != kKindImage) continue;
        const LayoutRect r = GetItemRectByKind(*o);
        const double frameWide = r.right - r.left, frameHigh = r.bottom - r.top;
        const double fit = std::min(frameWide / kPictureWide, frameHigh / kPictureHigh);
        const double left = r.left + (frameWide - kPictureWide * fit) / 2;
        const double top = r.top + (frameHigh - kPictureHigh * fit) / 2;
        places.push_back({kPageLeft + left * kPixelsPerUnit, top * kPixelsPerUnit,
                          kPageLeft + (left + kPictureWide * fit) * kPixelsPerUnit,
                          (top + kPictureHigh * fit) * kPixelsPerUnit});
    }
    return places;
}

struct Rgb {
    int r, g, b;
};

/// The colour around p in image (a 3 x 3 mean), scaled from 128 x 128 to its size.
Rgb ColourAt(const wxImage& image, wxPoint p) {
    const double sx = image.GetWidth() / 128.0, sy = image.GetHeight() / 128.0;
    const int x0 = int(p.x * sx), y0 = int(p.y * sy);
    int r = 0, g = 0, b = 0, n = 0;
    for (int y = y0 - 1; y <= y0 + 1; ++y)
        for (int x = x0 - 1; x <= x0 + 1; ++x) {
            if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight()) continue;
            r += image.GetRed(x, y), g += image.GetGreen(x, y), b += image.GetBlue(x, y), ++n;
        }
    return n ? Rgb{r / n, g / n, b / n} : Rgb{-1, -1, -1};
}

std::string Text(const Rgb& c) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}
bool IsRed(const Rgb& c) { return c.r > 150 && c.g < 90 && c.b < 90; }
bool IsBlue(const Rgb& c) { return c.b > 150 && c.r < 90 && c.g < 110; }
bool IsPaper(const Rgb& c) { return c.r > 215 && c.g > 215 && c.b > 215; }
bool IsBackground(const Rgb& c) { return std::abs(c.r - 170) < 25 && std::abs(c.g - 170) < 25 && std::abs(c.b - 170) < 25; }

/// The picture shows the page where the figures put it, and each picture at its place:
/// the first red, the second blue, from 3 pixels inside each of its edges, and neither
/// 3 pixels beyond them; paper 3 pixels inside the page's sides, grey 3 pixels beyond.
/// A page or picture a few pixels off its place fails.
void ExpectPictures(const wxImage& image, const std::vector<PreviewRect>& places, const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(image.IsOk());
    ASSERT_EQ(places.size(), 2u);
    constexpr int kIn = 3;
    const auto at = [](double x, double y) { return wxPoint(int(std::lround(x)), int(std::lround(y))); };
    const std::pair<const char*, bool (*)(const Rgb&)> colours[] = {{"red", IsRed}, {"blue", IsBlue}};
    for (size_t i = 0; i < places.size(); ++i) {
        const PreviewRect& r = places[i];
        const auto& [name, is] = colours[i];
        const double cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
        SCOPED_TRACE(std::string(name) + " picture at " + std::to_string(r.left) + "," + std::to_string(r.top) + " to " +
                     std::to_string(r.right) + "," + std::to_string(r.bottom));
        const std::pair<const char*, wxPoint> inside[] = {{"centre", at(cx, cy)},
                                                          {"left edge", at(r.left + kIn, cy)},
                                                          {"right edge", at(r.right - kIn, cy)},
                                                          {"top edge", at(cx, r.top + kIn)},
                                                          {"bottom edge", at(cx, r.bottom - kIn)}};
        for (const auto& [where, p] : inside) {
            const Rgb c = ColourAt(image, p);
            EXPECT_TRUE(is(c)) << name << " picture, inside its " << where << " at " << p.x << "," << p.y << ": "
                               << Text(c);
        }
        const std::pair<const char*, wxPoint> beyond[] = {{"left edge", at(r.left - kIn, cy)},
                                                          {"right edge", at(r.right + kIn, cy)},
                                                          {"top edge", at(cx, r.top - kIn)},
                                                          {"bottom edge", at(cx, r.bottom + kIn)}};
        for (const auto& [where, p] : beyond) {
            const Rgb c = ColourAt(image, p);
            EXPECT_FALSE(is(c)) << name << " picture, beyond its " << where << " at " << p.x << "," << p.y << ": "
                                << Text(c);
        }
    }
    // Below the pictures, at the page's sides.
    const int y = int(std::lround(std::max(places[0].bottom, places[1].bottom))) + 2 * kIn + 10;
    ASSERT_LT(y, 128);
    struct Side {
        const char* where;
        wxPoint p;
        bool (*is)(const Rgb&);
    };
    const Side sides[] = {{"inside the page's left side", wxPoint(kPageLeft + kIn, y), IsPaper},
                          {"inside the page's right side", wxPoint(kPageRight - 1 - kIn, y), IsPaper},
                          {"beyond the page's left side", wxPoint(kPageLeft - 1 - kIn, y), IsBackground},
                          {"beyond the page's right side", wxPoint(kPageRight + kIn, y), IsBackground}};
    for (const auto& [where, p, is] : sides) {
        const Rgb c = ColourAt(image, p);
        EXPECT_TRUE(is(c)) << where << " at " << p.x << "," << p.y << ": " << Text(c);
    }
}

class SavedDocumentWindow : public test::RunningProgramTest {
protected:
    static void SetUpTestSuite() {
        testDialogs = new TestDialogs;
        test::ProgramRun::Setup setup;
        setup.shapeTemplate = [](CLayoutSetting& layout) { layout.SetColor(2); };
        setup.dialogs = testDialogs;
        StartRun(setup, wxSize(1100, 900));
    }
    static void TearDownTestSuite() {
        EndRun();
        delete testDialogs;
        testDialogs = nullptr;
    }
    void SetUp() override {
        RunningProgramTest::SetUp();
        hook->answer = nullptr;
        hook->shown.clear();
    }
    void TearDown() override { hook->answer = nullptr; }

    /// Lets user answer the file dialogs and every message be recorded as the run does.
    void AnswerFileDialogs(TypingUser& user) {
        hook->answer = [&user](wxDialog& dialog) { return user.Enter(dialog); };
    }
    static void PressOnLayout(int key, int modifiers) {
        Frame()->LayoutWindow()->RightPane()->SetFocus();
        Settle();
        wxUIActionSimulator sim;
        sim.MouseMove(Frame()->LayoutWindow()->RightPane()->GetScreenRect().GetPosition() + wxPoint(80, 80));
        sim.Char(key, modifiers);
        Settle(30);
    }
    /// A layout file of the program's own at path.
    static bool WriteLayout(const fs::path& path) {
        fs::create_directories(path.parent_path());
        auto made = test::RunningApp().Core()->CreateDefaultLayout(nullptr, nullptr);
        return made && SaveLayoutXml(path, *made);
    }

    static inline TestDialogs* testDialogs = nullptr;
};

// A layout saved with Ctrl+S and a template saved with its pictures keep a preview
// that shows each picture where the page puts it; the template chooser shows it too.
TEST_F(SavedDocumentWindow, SavedPreviewsShowEachPictureWhereThePagePutsIt) {
    const fs::path pictures = run->Root() / "Bilder";
    fs::create_directories(pictures);
    test::WriteBytes(pictures / "rot.jpg", Jpeg(220, 20, 20));
    test::WriteBytes(pictures / "blau.jpg", Jpeg(20, 30, 220));
    ASSERT_EQ(doc->Core().AddImageFile(pictures / "rot.jpg"), 1);
    ASSERT_EQ(doc->Core().AddImageFile(pictures / "blau.jpg"), 1);
    ASSERT_EQ(Relayout(*layout), 1);
    layout->SetDirty(1);
    Settle(20);
    // The template as its file states it: the figures the preview was worked out from.
    const std::string templateText = test::ReadFileBytes(run->Root() / "Vorlage.kqt");
    for (const char* stated : {kTemplatePaper, kTemplateMargins, "<Orientation>Portrait</Orientation>",
                               "<Banner>false</Banner>"})
        ASSERT_NE(templateText.find(stated), std::string::npos) << stated;
    ASSERT_EQ(GetPaperSize(*layout), (LayoutPoint{kPaperWide, kPaperHigh}));
    // The pictures lie on the page, within its margins.
    for (CLayoutObj* o = layout->GetFirstItem(); o; o = o->NextItem()) {
        if (o->GetKind() != kKindImage) continue;
        const LayoutRect r = GetItemRectByKind(*o);
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= kPaperWide && r.bottom <= kPaperHigh && r.left < r.right &&
                    r.top < r.bottom)
            << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
    const std::vector<PreviewRect> places = PicturePlaces(*layout);

    // "Speichern unter" names the layout; once it is a layout file, Ctrl+S saves it again.
    const fs::path folder = run->Root() / "Ablage";
    fs::create_directories(folder);
    TypingUser user({{"Farben", folder}});
    AnswerFileDialogs(user);
    MenuCommand(kCmdSaveAs);
    Settle(20);
    hook->answer = nullptr;
    EXPECT_FALSE(user.Stuck());
    const fs::path saved = folder / "Farben.kqf";
    ASSERT_TRUE(fs::is_regular_file(saved)) << test::RunCommand("ls '" + PathText(folder) + "'");
    ExpectPictures(PreviewOf(saved), places, "the layout's preview after Speichern unter");
    fs::remove(saved);
    layout->SetDirty(1);
    PressOnLayout('s', wxMOD_CONTROL);
    ASSERT_TRUE(fs::is_regular_file(saved)) << "Ctrl+S wrote nothing";
    const wxImage layoutPreview = PreviewOf(saved);
    ExpectPictures(layoutPreview, places, "the layout's preview after Ctrl+S");
    layoutPreview.SaveFile(wxString::FromUTF8(PathText(test::OutputFolder() / "uisaveddocument/layout-preview.png")),
                           wxBITMAP_TYPE_PNG);

    // "Vorlage speichern unter", saved with its pictures.
    testDialogs->answer = {"Farben.kqt", "Familie", "Zwei Bilder", 1};
    MenuCommand(kCmdSaveTemplateAs);
    const fs::path templ = GetTemplateFolder() / "Farben.kqt";
    ASSERT_TRUE(fs::is_regular_file(templ));
    const wxImage templatePreview = PreviewOf(templ);
    ExpectPictures(templatePreview, places, "the template's preview");
    templatePreview.SaveFile(
        wxString::FromUTF8(PathText(test::OutputFolder() / "uisaveddocument/template-preview.png")), wxBITMAP_TYPE_PNG);

    // The chooser's preview of the template, as the screen shows it.
    std::optional<wxImage> shown;
    hook->answer = [&](wxDialog& dialog) -> std::optional<int> {
        auto* chooser = dynamic_cast<CSelectTemplateDlg*>(&dialog);
        if (!chooser) return std::nullopt;
        chooser->CallAfter([&shown, chooser] {
            Settle(20);
            // The user's own templates are under "MyTemplate".
            wxTreeCtrl* tree = chooser->Tree();
            std::function<void(wxTreeItemId)> find = [&](wxTreeItemId item) {
                if (!item.IsOk()) return;
                if (Utf8(tree->GetItemText(item)) == "MyTemplate") tree->SelectItem(item);
                wxTreeItemIdValue cookie;
                for (wxTreeItemId c = tree->GetFirstChild(item, cookie); c.IsOk(); c = tree->GetNextChild(item, cookie))
                    find(c);
            };
            find(tree->GetRootItem());
            Settle(20);
            wxListCtrl* list = chooser->List();
            for (long i = 0; i < list->GetItemCount(); ++i)
                if (Utf8(list->GetItemText(i)) == "Farben.kqt")
                    list->SetItemState(i, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                       wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
            Settle(20);
            wxWindow* frame = chooser->FindWindow(CTemplatePreviewPage::kFrameId);
            if (frame) {
                test::Repaint(chooser);
                test::Shot(chooser, "uisaveddocument/chooser.png");
                // The preview is stretched over the frame's inside, its border left out.
                shown = test::ScreenShot(wxRect(frame->ClientToScreen(wxPoint(0, 0)), frame->GetClientSize()));
            }
            chooser->EndModal(wxID_CANCEL);
        });
        return wxID_NONE;
    };
    (void)testDialogs->real.ChooseTemplate();
    hook->answer = nullptr;
    ASSERT_TRUE(shown) << "the chooser showed no preview";
    ExpectPictures(*shown, places, "the chooser's preview");
}

// "Letzte öffnen" lists the ten most recent files by their names alone, from one folder
// and from several; the tenth, chosen with the arrow keys or by its digit 0, opens, and
// 1 opens the first.
TEST_F(SavedDocumentWindow, RecentFilesShowTenEntriesByNameOnly) {
    DocumentServices* services = HostService<DocumentServices>();
    ASSERT_NE(services, nullptr);
    for (bool oneFolder : {true, false}) {
        SCOPED_TRACE(oneFolder ? "one folder" : "several folders");
        std::vector<fs::path> files;
        for (int i = 1; i <= 11; ++i) {
            const fs::path place = run->Root() / (oneFolder ? std::string("Eine") : "Ordner " + std::to_string(i));
            files.push_back(place / ("Layout_" + std::string(oneFolder ? "a" : "b") + std::to_string(i) + ".kqf"));
            ASSERT_TRUE(WriteLayout(files.back()));
        }
        const struct Way {
            const char* name;
            std::vector<int> keys;  // in the open submenu
            size_t opens;           // index into files
        } ways[] = {
            {"down to the tenth, Return", {WXK_DOWN, WXK_DOWN, WXK_DOWN, WXK_DOWN, WXK_DOWN, WXK_DOWN, WXK_DOWN,
                                           WXK_DOWN, WXK_DOWN, WXK_RETURN}, 1},
            {"1", {'1'}, 10},
            {"0", {'0'}, 1},
        };
        for (const Way& way : ways) {
            SCOPED_TRACE(way.name);
            // Opened or saved one after the other: the eleventh pushes the first out.
            for (const fs::path& f : files) services->AddRecentFile(f);
            Settle(10);
            wxMenu* menu = FindSubMenu(Frame()->GetMenuBar(), "Letzte öffnen(&R)");
            ASSERT_NE(menu, nullptr);
            std::vector<std::string> labels, expected;
            for (wxMenuItem* item : menu->GetMenuItems()) labels.push_back(Utf8(item->GetItemLabel()));
            const char* const mnemonics[] = {"&1", "&2", "&3", "&4", "&5", "&6", "&7", "&8", "&9", "1&0"};
            for (int i = 0; i < 10; ++i)
                expected.push_back(std::string(mnemonics[i]) + " " + PathText(files[size_t(10 - i)].filename()));
            EXPECT_EQ(labels, expected);
            // The way's file is not the open one yet: the keys must open it.
            if (GPDocument* before = test::OpenDocument(); before && before->Core().GetLayout()) {
                ASSERT_NE(fs::path(before->Core().GetLayout()->Texts().documentPath), fs::canonical(files[way.opens]));
            }

            // File menu, "Letzte öffnen", then the way's keys: they reach the list once
            // the toolkit has opened both menus.
            int menusOpened = 0;
            const auto opening = [&menusOpened](wxMenuEvent& event) {
                ++menusOpened;
                event.Skip();
            };
            Frame()->Bind(wxEVT_MENU_OPEN, opening);
            PressOnLayout('d', wxMOD_ALT);
            wxUIActionSimulator sim;
            sim.Char('r');
            const bool listOpen = test::WaitUntil([&] { return menusOpened >= 2; });
            Frame()->Unbind(wxEVT_MENU_OPEN, opening);
            ASSERT_TRUE(listOpen) << "Alt+D, R did not open the recent files";
            for (size_t k = 0; k < way.keys.size(); ++k) {
                if (k + 1 == way.keys.size())
                    test::Shot(wxRect(wxPoint(0, 0), wxGetDisplaySize()),
                               std::string("uisaveddocument/recent-") + (oneFolder ? "one" : "several") + ".png");
                sim.Char(way.keys[k]);
                Settle(2);
            }
            const auto isOpen = [&] {
                GPDocument* doc = test::OpenDocument();
                return doc && doc->Core().GetLayout() &&
                       fs::path(doc->Core().GetLayout()->Texts().documentPath) == fs::canonical(files[way.opens]);
            };
            EXPECT_TRUE(test::WaitUntil(isOpen)) << "the chosen file did not open";
            // A key that chose nothing left the menus open; on the layout Escape does nothing.
            sim.Char(WXK_ESCAPE);
            sim.Char(WXK_ESCAPE);
            Settle(20);
            GPDocument* opened = test::OpenDocument();
            ASSERT_NE(opened, nullptr);
            ASSERT_NE(opened->Core().GetLayout(), nullptr);
            EXPECT_EQ(fs::path(opened->Core().GetLayout()->Texts().documentPath), fs::canonical(files[way.opens]));
        }
    }
}

// A refused name brings the dialog back with the name as typed; the next name is
// written as typed, with the layout extension and nothing of the dialog's filter.
TEST_F(SavedDocumentWindow, SaveAsAfterARefusedNameWritesTheNameAsTyped) {
    const fs::path folder = run->Root() / "Namen";
    fs::create_directories(folder);
    TypingUser user({{"x;y", folder}, {"xy", {}, false}});
    AnswerFileDialogs(user);
    MenuCommand(kCmdSaveAs);
    Settle(20);
    hook->answer = nullptr;
    EXPECT_FALSE(user.Stuck());
    ASSERT_EQ(user.ShownNames().size(), 2u);
    EXPECT_EQ(user.ShownNames()[1], "x;y") << "the refused name as typed";
    std::vector<std::string> written;
    for (const auto& e : fs::directory_iterator(folder)) written.push_back(PathText(e.path().filename()));
    EXPECT_EQ(written, std::vector<std::string>{"xy.kqf"});
    EXPECT_EQ(fs::path(doc->Core().GetLayout()->Texts().documentPath), folder / "xy.kqf");
    Settle(10);
    EXPECT_NE(Utf8(Frame()->GetTitle()).find(" - xy"), std::string::npos) << Utf8(Frame()->GetTitle());
    EXPECT_EQ(Utf8(Frame()->GetTitle()).find('['), std::string::npos) << Utf8(Frame()->GetTitle());
}

// A new layout made from a template is "Untitled-N" until it is saved: in the title and
// in the save question of New and of Close. Save As proposes the template's name with the
// layout extension.
TEST_F(SavedDocumentWindow, ANewLayoutIsNamedUntitledButSaveAsProposesItsTemplatesName) {
    const fs::path templ = run->Root() / "Version_B_A3.kqt";
    fs::copy_file(run->Root() / "Vorlage.kqt", templ, fs::copy_options::overwrite_existing);
    testDialogs->chosenTemplate = templ;
    ScopedHostService<SettingsDialogs> chooser(testDialogs);
    const struct Way {
        const char* name;
        std::function<void()> close;
    } ways[] = {
        {"Ctrl+N", [] { PressOnLayout('n', wxMOD_CONTROL); }},
        {"Schließen", [] { MenuCommand(kCmdClose); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        MenuCommand(kCmdNew);
        Settle(20);
        GPDocument* made = test::OpenDocument();
        ASSERT_NE(made, nullptr);
        CLayoutSetting* fresh = made->Core().GetLayout();
        ASSERT_NE(fresh, nullptr);
        ASSERT_EQ(fs::path(fresh->Texts().documentPath).filename(), "Version_B_A3.kqt");
        const std::string untitled = "Untitled-" + std::to_string(fresh->GetViewState()->untitledNumber);
        Settle(10);
        EXPECT_EQ(Utf8(Frame()->GetTitle()).substr(Utf8(Frame()->GetTitle()).rfind(" - ") + 3), untitled);
        MenuCommand(kCmdFreeLayout);
        ASSERT_EQ(fresh->GetDirty(), 1);

        // Yes to the question, then the Save As dialog is cancelled: the layout stays.
        std::vector<std::string> questions;
        TypingUser user({});
        hook->answer = [&](wxDialog& dialog) -> std::optional<int> {
            if (std::optional<int> own = user.Enter(dialog)) return own;
            auto* message = dynamic_cast<wxMessageDialog*>(&dialog);
            if (!message) return std::nullopt;
            questions.push_back(Utf8(message->GetMessage()));
            return wxID_YES;
        };
        way.close();
        Settle(20);
        hook->answer = nullptr;
        questions.erase(std::remove_if(questions.begin(), questions.end(),
                                       [](const std::string& q) { return q.rfind("Möchten Sie", 0) != 0; }),
                        questions.end());
        const std::string question = "Möchten Sie \"" + untitled + ".kqf\" vor dem Schließen speichern?";
        EXPECT_EQ(questions, std::vector<std::string>{question});
        EXPECT_EQ(user.ShownNames(), std::vector<std::string>{"Version_B_A3.kqf"}) << "Save As proposes the template's name";
        ASSERT_EQ(test::OpenDocument(), made) << "the cancelled save keeps the layout";
        fresh->SetDirty(0);
        made->Modify(false);
    }
    testDialogs->chosenTemplate.reset();
}

}  // namespace
}  // namespace vx
