#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/window.h>

#include "core/view/ViewFixture.h"
#include "platform/gfx/Colour.h"
#include "platform/system/Folders.h"
#include "platform/system/StringTable.h"
#include "support/RecordingPorts.h"
#include "support/TestFolders.h"
#include "ui/ViewPainter.h"
#include "ui/support/PaintedViewWindow.h"
#include "ui/support/RealInput.h"
#include "ui/support/Screen.h"
#include "view/CGPView.h"
#include "view/RenderState.h"

namespace {

class ViewTestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

/// A view whose pictures can be made to fail.
struct FailingView : vx::CGPView {
    bool fail = false;

protected:
    void RenderImage(const vx::CImageObj& item, unsigned parts) override {
        if (fail) throw std::bad_alloc();
        CGPView::RenderImage(item, parts);
    }
};

using ViewWindow = vx::test::PaintedViewWindow;

/// Paints the window again; returns once the paint ran and what it queued after itself
/// (a failure's message) has run.
void Repaint(ViewWindow& window) {
    const int paints = window.paints;
    window.Refresh();
    EXPECT_TRUE(vx::test::WaitUntil([&] { return window.paints > paints; })) << "no paint";
    EXPECT_TRUE(vx::test::QueuedWorkDone()) << "the queue did not run";
}

/// What the screen shows of the window.
wxImage Shot(ViewWindow& window) {
    return vx::test::ScreenShot(wxRect(window.ClientToScreen(wxPoint(0, 0)), wxSize(800, 600)));
}

uint32_t Rgb(const wxImage& image, int x, int y) {
    return uint32_t(image.GetRed(x, y)) << 16 | uint32_t(image.GetGreen(x, y)) << 8 | image.GetBlue(x, y);
}

/// A point of the window and the colour (0xRRGGBB) it should show.
struct Pixel {
    int x, y;
    uint32_t rgb;
    const char* what;
};

/// Whether the screen comes to show every pixel, waited for with the hang limit.
testing::AssertionResult Shows(ViewWindow& window, const std::vector<Pixel>& pixels) {
    wxImage shot;
    const auto wrong = [&] {
        std::string text;
        for (const Pixel& p : pixels)
            if (const uint32_t rgb = Rgb(shot, p.x, p.y); rgb != p.rgb)
                text += std::string(" ") + p.what + " " + wxString::Format("%06X, not %06X", rgb, p.rgb).utf8_string();
        return text;
    };
    vx::test::WaitUntil([&] {
        shot = Shot(window);
        return wrong().empty();
    });
    const std::string text = wrong();
    if (text.empty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the screen shows" << text;
}

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(ViewTestApp);

TEST(ViewWindow, ShowsThePageAndFallsBackToTheButtonFace) {
    int argc = 1;
    char arg0[] = "vellicorex-view-test";
    char* argv[] = {arg0, nullptr};
    ASSERT_TRUE(wxEntryStart(argc, argv));
    ASSERT_TRUE(wxTheApp->CallOnInit());
    wxInitAllImageHandlers();

    // Working bitmaps live in the temporary folder.
    vx::test::TestRoot root;
    vx::test::ScopedEnv temp("VELLICOREX_TEMP_DIR", (root.Path() / "temp").string());
    ASSERT_TRUE(vx::CreateTempFolder());
    vx::test::RecordingMessagePort messages;
    vx::test::ScopedPorts ports(&messages);
    auto layout = vx::test::MakeA4Layout();
    vx::test::AddPictureItem(*layout, 1200, 2400, 900, 600, vx::test::kPictureColour);

    auto* frame = new wxFrame(nullptr, wxID_ANY, "Layout", wxPoint(0, 0));
    FailingView view;
    auto* window = new ViewWindow(frame, view);
    view.Attach(window, layout.get());
    frame->SetClientSize(800, 600);
    frame->Show();
    ASSERT_TRUE(vx::test::WaitUntil([&] { return window->paints > 0; })) << "never painted";
    Repaint(*window);
    EXPECT_EQ(window->last, vx::PaintResult::Drawn);

    EXPECT_TRUE(Shows(*window, {{5, 5, 0xB4B4B4u, "desk"},
                                {501, 300, 0x4D4D4Du, "right shadow"},
                                {400, 442, 0x4D4D4Du, "bottom shadow"},
                                {310, 300, 0xFFFFFFu, "layout-area margin"},
                                {400, 300, 0xC0E0FFu, "background"},
                                {411, 340, 0xD05030u, "picture"}}));
    const std::filesystem::path out = vx::test::OutputFolder() / "ui-view-window.png";
    std::filesystem::create_directories(out.parent_path());
    EXPECT_TRUE(Shot(*window).SaveFile(out.string(), wxBITMAP_TYPE_PNG));

    // Failing paints show the button face; the message comes once, after the paint.
    const uint32_t face = [] {
        const uint32_t c = vx::gfx::GetSystemColours().buttonFace;
        return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
    }();
    // A changed layout shows with the next paint.
    layout->SetPaperColor(0x00FF00);
    Repaint(*window);
    EXPECT_TRUE(Shows(*window, {{400, 300, 0x00FF00u, "paper"}}));
    view.fail = true;
    Repaint(*window);
    Repaint(*window);
    EXPECT_EQ(window->last, vx::PaintResult::Failed);
    EXPECT_TRUE(Shows(*window, {{400, 300, face, "button face"}}));
    EXPECT_EQ(messages.Ids(), std::vector<int>{vx::IDS_NOT_ENOUGH_MEMORY});
    view.fail = false;
    Repaint(*window);
    EXPECT_EQ(window->last, vx::PaintResult::Drawn);
    view.fail = true;
    Repaint(*window);
    EXPECT_EQ(messages.Ids().size(), 2u);
    view.fail = false;
    // The busy paint starts from the layout on the screen, so a face left by the failing
    // paint above cannot stand for it.
    Repaint(*window);
    ASSERT_TRUE(Shows(*window, {{400, 300, 0x00FF00u, "paper before the busy paint"}}));

    // While the print job holds the render lock a paint draws only the button face.
    vx::RenderState& rs = vx::InstallRenderState();
    ASSERT_TRUE(rs.Acquire(vx::kRenderPrinting, false));
    Repaint(*window);
    EXPECT_EQ(window->last, vx::PaintResult::Busy);
    EXPECT_TRUE(Shows(*window, {{400, 300, face, "button face"}}));
    EXPECT_EQ(rs.LockOwner(), vx::kRenderPrinting);
    rs.Release();

    // A resized window gets a surface of its new size.
    frame->SetClientSize(640, 480);
    Repaint(*window);
    EXPECT_EQ(window->last, vx::PaintResult::Drawn);
    EXPECT_EQ(window->Painter().Surface().Width(), 640);
    EXPECT_EQ(window->Painter().Surface().Height(), 480);
    EXPECT_EQ(messages.Ids().size(), 2u);

    frame->Destroy();
    layout.reset();
    vx::RemoveTempFolder();
    wxTheApp->ProcessIdle();
    wxTheApp->OnExit();
    wxEntryCleanup();
}
