/*
 * Holds one program run for a whole suite in static members: StartRun or StartRunWithDialogs
 * starts it before the tests, EndRun ends it after them, and each test's SetUp checks that the run
 * came up with a layout window and finds that window's document and layout for the helpers to work
 * on.
 */
#include "RunningProgramTest.h"

#include <wx/docview.h>

#include "core/imaging/JpegFixtures.h"
#include "document/ArrangementCommands.h"
#include "document/LayoutDocument.h"
#include "model/CLayoutObj.h"
#include "model/CLayoutSetting.h"
#include "ui/CMainFrame.h"
#include "ui/document/GPDocument.h"
#include "ui/document/WxSettingsDialogs.h"
#include "view/LayoutViewCore.h"

namespace vx::test {

void RunningProgramTest::StartRun(const ProgramRun::Setup& setup, wxSize frameSize) {
    run = new ProgramRun(setup);
    hook = &run->Hook();
    started = run->Started();
    CMainFrame* frame = CMainFrame::Get();
    // A document is made only when start-up succeeded and left no layout window, so a layout that
    // start-up opened is the one the tests use.
    if (started && frame && !frame->LayoutWindow())
        wxDocManager::GetDocumentManager()->CreateDocument(wxEmptyString, wxDOC_NEW);
    if (frame) frame->SetSize(frameSize);
    Settle(20);
}

void RunningProgramTest::StartRunWithDialogs(wxSize frameSize) {
    // The fixture owns the dialogs; EndRun deletes the run first, while the dialogs it was set up
    // with still exist.
    dialogs = new WxSettingsDialogs;
    ProgramRun::Setup setup;
    setup.shapeTemplate = [](CLayoutSetting& layout) { layout.SetColor(2); };
    setup.dialogs = dialogs;
    StartRun(setup, frameSize);
}

// The hook pointer belongs to the run, so it is cleared together with it.
void RunningProgramTest::EndRun() {
    delete run;
    run = nullptr;
    hook = nullptr;
    delete dialogs;
    dialogs = nullptr;
}

void RunningProgramTest::SetUp() {
    ASSERT_TRUE(started) << "start-up refused";
    ASSERT_NE(CMainFrame::Get(), nullptr);
    // When the layout window is missing, the first message the hook recorded as shown explains
    // why.
    ASSERT_NE(CMainFrame::Get()->LayoutWindow(), nullptr) << (hook->shown.empty() ? "" : hook->shown.front());
    doc = OpenDocument();
    ASSERT_NE(doc, nullptr);
    layout = doc->Core().GetLayout();
    ASSERT_NE(layout, nullptr);
}

void RunningProgramTest::MakeFreeLayoutWithTwoPictures(int morePages) {
    MenuCommand(kCmdFreeLayout);
    AddTwoPictures();
    // An assertion inside AddTwoPictures returns only from that call, so a fatal failure is
    // checked again here.
    if (HasFatalFailure()) return;
    CLayoutObj* first = layout->GetFirstItem();
    // Moves the second item 200 units right and down from the first: with the first at (100, 100)
    // it goes to (300, 300).
    first->NextItem()->SetPosition(first->GetPosition().x + 200, first->GetPosition().y + 200);
    for (int i = 0; i < morePages; ++i) MenuCommand(kCmdInsertPageAfter);
    Settle();
}

void RunningProgramTest::AddTwoPictures() {
    for (const char* name : {"a.jpg", "b.jpg"}) {
        JpegFixture jpeg;
        jpeg.width = 600;
        jpeg.height = 400;
        jpeg.pixel = [name](int, int, uint8_t* c) {
            c[0] = name[0] == 'a' ? 200 : 40;
            c[1] = 90;
            c[2] = name[0] == 'a' ? 40 : 200;
        };
        WriteBytes(run->Root() / name, EncodeJpeg(jpeg));
        ASSERT_EQ(doc->Core().AddImageFile(run->Root() / name), 1);
    }
}

int RunningProgramTest::Images() const {
    int n = 0;
    // The comparison adds 1 for an image item and 0 for any other.
    for (CLayoutObj* p = layout->GetFirstItem(); p; p = p->NextItem()) n += p->GetKind() == kKindImage;
    return n;
}

void FileQueueSuite::SetUp() {
    // The suite starts its own run, so only the run and the main window are checked here.
    ASSERT_TRUE(run && run->Started()) << "start-up refused";
    ASSERT_NE(CMainFrame::Get(), nullptr);
}

}  // namespace vx::test
