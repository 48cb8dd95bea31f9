#pragma once
#include <gtest/gtest.h>

#include <wx/gdicmn.h>

#include "ProgramRun.h"

namespace vx {
class CLayoutSetting;
class GPDocument;
class WxSettingsDialogs;
}  // namespace vx

namespace vx::test {

/// A suite over one run of the program whose tests work on the layout New opened.
class RunningProgramTest : public testing::Test {
protected:
    /// Starts the run, opens a layout when start-up left none open and gives the main
    /// window its size.
    static void StartRun(const ProgramRun::Setup& setup, wxSize frameSize);
    /// Starts the run with the program's own settings dialogs bound; New opens an
    /// automatic colour layout.
    static void StartRunWithDialogs(wxSize frameSize);
    /// Ends the run, and drops its settings dialogs.
    static void EndRun();
    /// Fails unless the run started with a layout window open; finds its document.
    void SetUp() override;

    /// Makes the layout a free one of 1 + morePages pages with two overlapping pictures
    /// of 600 x 400 on its first, "a.jpg" reddish and "b.jpg" bluish.
    void MakeFreeLayoutWithTwoPictures(int morePages);
    /// Adds "a.jpg" (reddish) and "b.jpg" (bluish), 600 x 400, to the layout.
    void AddTwoPictures();
    /// The image items of the layout.
    int Images() const;

    static inline ProgramRun* run = nullptr;
    static inline AnsweringHook* hook = nullptr;
    static inline bool started = false;
    static inline WxSettingsDialogs* dialogs = nullptr;
    GPDocument* doc = nullptr;
    CLayoutSetting* layout = nullptr;
};

/// A suite over one run whose printers are file queues only; the suite starts it in its
/// SetUpTestSuite.
class FileQueueSuite : public testing::Test {
protected:
    static void TearDownTestSuite() {
        delete run;
        run = nullptr;
    }
    /// Fails unless the run started and its main window is open.
    void SetUp() override;

    static inline FileQueueRun* run = nullptr;
};

}  // namespace vx::test
