#include "SettingCommandsFixture.h"

namespace vx::test {
namespace {

using Dialog = SettingsDialogs::Dialog;

struct RedrawCase {
    const char* name;
    int command;
    Dialog dialog;
    bool commandRedrawsAnyway = false;  // whatever the answer
};

void Send(CommandFixture& f, int command) {
    if (ArrangementCommands::Handles(command)) f.arrangement.OnCommand(command);
    else f.objects.OnCommand(command);
}

// The layout's view must repaint all of the page once a dialog's OK changed it: the
// closing dialog repaints at most the part it covered.
TEST(SettingsDialogRedraw, AnOkRedrawsTheWholeViewACancelDoesNot) {
    const std::vector<RedrawCase> cases = {
        {"cut lines", kCmdCutLines, Dialog::CutLines},
        {"labels", kCmdLabels, Dialog::Labels},
        {"caption", kCmdCaption, Dialog::Caption},
        // Cancel puts back the live changes and shows that.
        {"alignment", kCmdImageAlign, Dialog::ImageAlign, true},
    };
    for (const RedrawCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool ok : {true, false}) {
            SCOPED_TRACE(ok ? "OK" : "Cancel");
            CommandFixture f;
            CImageObj* image = f.AddImage(true, f.File("a.jpg"));
            f.layout->SetCurrentItem(image);
            f.dialogs.answer = ok;
            Send(f, c.command);
            ASSERT_EQ(f.dialogs.runs.size(), 1u);
            EXPECT_EQ(f.dialogs.runs[0].dialog, c.dialog);
            if (ok) {
                EXPECT_GE(f.host.view.invalidations, 1);
            } else if (!c.commandRedrawsAnyway) {
                EXPECT_EQ(f.host.view.invalidations, 0);
            }
        }
    }
}

TEST(SettingsDialogRedraw, OnlyTheViewOfTheDialogsLayoutRedraws) {
    CommandFixture f;
    CLayoutSetting other(true);
    f.host.shell.viewLayout = &other;
    f.arrangement.OnCommand(kCmdCutLines);
    ASSERT_EQ(f.dialogs.runs.size(), 1u);
    EXPECT_EQ(f.host.view.invalidations, 0);
}

}  // namespace
}  // namespace vx::test
