#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/settings.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include "core/imaging/JpegFixtures.h"
#include "core/templates/OrganizerFolder.h"
#include "document/LayoutDocument.h"
#include "host/HostService.h"
#include "host/ToolWindows.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "platform/system/StringTable.h"
#include "ui/CGPApp.h"
#include "ui/CMainFrame.h"
#include "ui/controls/CIconButton.h"
#include "ui/controls/COwnerDrawListCtrl.h"
#include "ui/dialogs/CCropDlg.h"
#include "ui/dialogs/CSelectTemplateDlg.h"
#include "ui/dialogs/CTemplateOrganizeDlg.h"
#include "ui/dialogs/CategoryDialogs.h"
#include "ui/dialogs/TemplateListControls.h"
#include "ui/document/GPDocument.h"
#include "ui/document/WxSettingsDialogs.h"
#include "ui/printpane/CMainFormView.h"
#include "ui/shell/CChildFrame.h"
#include "ui/shell/CommandIds.h"
#include "ui/shell/LayoutPane.h"
#include "ui/shell/ToolkitSizes.h"
#include "ui/support/LayoutOnScreen.h"
#include "ui/support/RealInput.h"
#include "ui/support/SecondStart.h"
#include "ui/support/ManagedProgramTest.h"
#include "ui/support/ToolkitComplaints.h"
#include "ui/view/CImageInfoWnd.h"
#include "ui/view/CImagePreviewDlg.h"
#include "ui/view/FrameToolWindows.h"
#include "view/EditCommands.h"
#include "view/PreviewZoom.h"

// Last, as X's headers define names that wx's use.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace fs = std::filesystem;

wxIMPLEMENT_APP_NO_MAIN(CGPApp);

namespace vx::test {
namespace {

constexpr int kCmdCrop = 33101;
constexpr int kPictureWidth = 600;
constexpr int kPictureHeight = 400;

/// Lets the program run until done() holds or ms have passed.
bool WaitFor(const std::function<bool()>& done, int ms = int(std::chrono::milliseconds(kHangLimit).count())) {
    return WaitUntil(done, std::chrono::milliseconds(ms));
}

wxPoint ScreenCentre(wxWindow* window, const wxRect& client) {
    return window->ClientToScreen(wxPoint(client.x + client.width / 2, client.y + client.height / 2));
}

wxPoint ScreenCentre(wxWindow* window) { return ScreenCentre(window, wxRect(window->GetClientSize())); }

/// The keys go where a user's would: the pointer rests on the window, and without a
/// window manager the server gives the keys to the window under it.
void PointAt(wxWindow* window) {
    MovePointer(ScreenCentre(window));
    WaitFor([window] { return window->IsShownOnScreen(); });
    Settle(5);
}

/// The program started again as a user left it: the image information window on, two
/// templates of the user category "Kunden", a picture file to load.
class UserInput : public ManagedProgramTest {
protected:
    static void SetUpTestSuite() {
        StartWindowManager();
        dialogs = new WxSettingsDialogs;
        ProgramRun::Setup setup;
        setup.dialogs = dialogs;
        setup.prepare = [](const fs::path& root) {
            const fs::path user = root / "user";
            fs::create_directories(user / "Templates");
            std::ofstream(user / "VellicorEX_Preferences.ini", std::ios::binary)
                << "User\r\n\tdefault\r\n\tinfoShow:true\r\n\tinfoOrigin:760,300\r\n\tdone\r\n";
            for (const char* name : {"Kundenkarte", "Preisliste"})
                WriteFile(user / "Templates" / (std::string(name) + ".kqt"),
                          OrganizerTemplate("<NameMyTemplate>\"Kunden\"</NameMyTemplate>\n", {}));
            WriteFile(user / "VellicorEX_TemplatePref.ini", "[USR_TEMPLATE_FOLDER]\nUsrTemplate0=\"Kunden\"\n");
            JpegFixture jpeg;
            jpeg.width = kPictureWidth;
            jpeg.height = kPictureHeight;
            jpeg.pixel = [](int x, int y, uint8_t* c) {
                c[0] = uint8_t(60 + x / 4);
                c[1] = uint8_t(90 + y / 4);
                c[2] = 150;
            };
            WriteBytes(root / "Strand.jpg", EncodeJpeg(jpeg));
        };
        StartRun(setup, wxSize(1000, 760));
    }
    static void TearDownTestSuite() {
        EndRun();
        EndWindowManager();
    }
    static fs::path Templates() { return run->Root() / "user" / "Templates"; }
    static std::vector<std::string> TemplateFiles() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Templates()))
            if (entry.path().extension() == ".kqt") names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::string CategoryFile() { return ReadFileBytes(run->Root() / "user" / "VellicorEX_TemplatePref.ini"); }

    /// Runs the organiser from its menu command and steps inside it; the delete questions
    /// are answered with OK. Fails when the steps leave it open.
    static void WithOrganizer(const std::function<void(CTemplateOrganizeDlg&)>& steps) {
        WithDialog<CTemplateOrganizeDlg>(kCmdOrganiseTemplates, steps, false);
    }

    /// Runs command and steps inside the modal dialog of kind Dialog it opens; the delete
    /// questions are answered with OK. A dialog the steps leave open is cancelled, and
    /// unless mayStayOpen that fails the test.
    template <class Dialog>
    static void WithDialog(int command, const std::function<void(Dialog&)>& steps, bool mayStayOpen) {
        bool ran = false;
        hook->answer = [&](wxDialog& dialog) -> std::optional<int> {
            if (dynamic_cast<CConfirmDeletionDlg*>(&dialog)) return wxID_OK;
            auto* wanted = dynamic_cast<Dialog*>(&dialog);
            if (!wanted || ran) return std::nullopt;
            ran = true;
            wxTheApp->CallAfter([wanted, &steps, mayStayOpen] {
                PointAt(wanted);
                steps(*wanted);
                if (wanted->IsModal()) {
                    if (!mayStayOpen) ADD_FAILURE() << "the dialog is still open";
                    wanted->EndModal(wxID_CANCEL);
                }
            });
            return wxID_NONE;
        };
        MenuCommand(command);
        hook->answer = nullptr;
        EXPECT_TRUE(ran) << "the dialog did not open";
    }

    /// The information window on, away from the pictures; two pictures added to an empty
    /// layout and "a.jpg" alone chosen by a click, which the window shows. Null when it
    /// did not come so far.
    CImageInfoWnd* ShowOneChosenPicture();
};

/// Clicks the item of the "MyTemplate" root with text (child -1: the root itself).
void ClickTreeItem(CTemplateOrganizeDlg& dialog, const std::string& text, int child = 0) {
    CTemplateTreeCtrl* tree = dialog.Tree();
    wxTreeItemId found;
    for (; !found.IsOk(); ++child) {
        const wxTreeItemId item = dialog.TreeItem(2, child);
        if (!item.IsOk()) break;
        if (tree->GetItemText(item).utf8_string() == text) found = item;
        if (child < 0) break;
    }
    ASSERT_TRUE(found.IsOk()) << text;
    wxRect rect;
    ASSERT_TRUE(tree->GetBoundingRect(found, rect, true));
    ClickAt(ScreenCentre(tree, rect));
    Settle(5);
}

/// A point on the name of the line with text: in the picture views the name lies under
/// the picture.
wxPoint NamePoint(CTemplateListCtrl* list, const std::string& text) {
    const long line = list->FindItem(-1, wxString::FromUTF8(text));
    wxRect r;
    if (line < 0 || !list->GetItemRect(line, r)) return wxDefaultPosition;
    if (list->InReportView()) return list->ClientToScreen(wxPoint(r.x + 3 * list->GetCharWidth(), r.y + r.height / 2));
    return list->ClientToScreen(wxPoint(r.x + r.width / 2, r.GetBottom() - list->GetCharHeight() / 2 - 1));
}

void ChooseView(CTemplateOrganizeDlg& dialog, int view) {
    wxChoice* choice = dialog.ViewCombo();
    choice->SetSelection(view);
    wxCommandEvent chosen(wxEVT_CHOICE, choice->GetId());
    chosen.SetEventObject(choice);
    chosen.SetInt(view);
    choice->ProcessWindowEvent(chosen);
    Settle(5);
}

/// The control inside window that the keys go to, null for none.
wxWindow* KeyControl(wxWindow* window) {
    for (wxWindow* child : window->GetChildren())
        if (TakesKeys(child)) return KeyControl(child) ? KeyControl(child) : child;
    return nullptr;
}

bool Editing(CTemplateOrganizeDlg& dialog) {
    return dialog.List()->GetEditControl() != nullptr || dialog.Tree()->GetEditControl() != nullptr;
}

/// A name edited in the organiser as a user does it: the way into the edit, the name
/// typed in German letters, the key that ends it; what reached the template folder and
/// the category file, and whether the organiser stayed open.
TEST_F(UserInput, OrganizerRenamesWithF2AndASlowSecondClick) {
    struct Case {
        const char* name;
        int view;            // 0 report list, 1 small pictures
        int line;            // the template's line, -1: the user category in the tree
        bool slowClick;      // else F2
        std::string typed;
        int endKey;  // WXK_RETURN or WXK_ESCAPE
    };
    const std::vector<Case> cases = {
        {"F2 in the list", 0, 0, false, "Größe_ä", WXK_RETURN},
        {"slow click among the pictures", 1, 1, true, "Straße", WXK_RETURN},
        {"slow click in the list, Escape", 0, 1, true, "Weg", WXK_ESCAPE},
        {"F2 among the pictures, Escape", 1, 0, false, "Weg", WXK_ESCAPE},
        {"F2 in the tree", 0, -1, false, "Kundenö", WXK_RETURN},
        {"slow click in the tree, Escape", 1, -1, true, "Weg", WXK_ESCAPE},
    };
    std::string category = "Kunden";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> before = TemplateFiles();
        std::string old;
        WithOrganizer([&](CTemplateOrganizeDlg& dialog) {
            ChooseView(dialog, c.view);
            // The category chosen as a user does: a click unless it is chosen already (a
            // click on the chosen one would edit its name).
            if (c.line < 0) ClickTreeItem(dialog, LoadString(IDS_TREE_ROOT_MY_TEMPLATE), -1);
            const wxTreeItemId chosen = dialog.Tree()->GetSelection();
            if (!chosen.IsOk() || dialog.Tree()->GetItemText(chosen).utf8_string() != category) {
                ClickTreeItem(dialog, category);
                ASSERT_TRUE(WaitFor([&] {
                    const wxTreeItemId now = dialog.Tree()->GetSelection();
                    return now.IsOk() && dialog.Tree()->GetItemText(now).utf8_string() == category;
                })) << "the click chose the category";
            }
            ASSERT_TRUE(WaitFor([&] { return dialog.List()->GetItemCount() == 2; })) << "the category's templates";
            if (c.line < 0) {
                if (c.slowClick) {
                    Settle(60);  // longer than a double click
                    ClickTreeItem(dialog, category);
                }
            } else {
                old = dialog.List()->GetItemText(c.line).utf8_string();
                const wxPoint at = NamePoint(dialog.List(), old);
                ClickAt(at);
                if (c.slowClick) {
                    Settle(60);
                    ClickAt(at);
                }
            }
            if (!c.slowClick) PressKey(WXK_F2);
            if (!WaitFor([&] { return Editing(dialog); })) {
                Shot(&dialog, "userinput/" + Under() + "/organizer-" + std::string(c.name) + "-no-edit.png");
                FAIL() << "no name edit opened";
            }
            Settle(5);
            TypeText(c.typed);
            wxTextCtrl* edit = c.line < 0 ? dialog.Tree()->GetEditControl() : dialog.List()->GetEditControl();
            ASSERT_NE(edit, nullptr) << "the edit closed while typing";
            EXPECT_EQ(edit->GetValue().utf8_string(), c.typed) << "the typed keys replace the name";
            Shot(&dialog, "userinput/" + Under() + "/organizer-" + std::string(c.name) + ".png");
            PressKey(c.endKey);
            EXPECT_TRUE(WaitFor([&] { return !Editing(dialog); })) << "the edit ended";
            ASSERT_TRUE(QueuedWorkDone());
            EXPECT_TRUE(dialog.IsModal()) << "the organiser stays open";
            PressKey(WXK_ESCAPE);
            EXPECT_TRUE(WaitFor([&] { return !dialog.IsModal(); })) << "Escape closes the organiser";
        });
        std::vector<std::string> expected = before;
        if (c.line >= 0 && c.endKey == WXK_RETURN) {
            std::replace(expected.begin(), expected.end(), old, c.typed + ".kqt");
            std::sort(expected.begin(), expected.end());
        }
        EXPECT_EQ(TemplateFiles(), expected);
        if (c.line < 0 && c.endKey == WXK_RETURN) category = c.typed;
        EXPECT_NE(CategoryFile().find("\"" + category + "\""), std::string::npos) << CategoryFile();
    }
}

/// A name given with F2, typed and ended with Return: the renamed template or user
/// category stays chosen in the list and in the tree, so that F2 edits it again and
/// Escape then ends only that edit.
TEST_F(UserInput, OrganizerKeepsTheRenamedItemChosen) {
    struct Case {
        const char* name;
        bool tree;  // the user category, else the list's first template
        int view;   // 0 report list, 1 small pictures
        std::string typed;
    };
    const std::vector<Case> cases = {
        {"a template in the list", false, 0, "Angebot"},
        {"a template among the pictures", false, 1, "Muster_ü"},
        {"a user category in the tree", true, 0, "Partnerß"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WithOrganizer([&](CTemplateOrganizeDlg& dialog) {
            ChooseView(dialog, c.view);
            const wxTreeItemId item = dialog.TreeItem(2, 0);
            ASSERT_TRUE(item.IsOk()) << "a user category";
            std::string category = dialog.Tree()->GetItemText(item).utf8_string();
            if (dialog.Tree()->GetSelection() != item) ClickTreeItem(dialog, category);
            ASSERT_TRUE(WaitFor([&] { return dialog.List()->GetItemCount() > 0; })) << "the category's templates";
            Settle(10);
            std::string expected = c.typed;
            if (c.tree) {
                // The tree has the keys since the organiser opened (a click on the chosen
                // name would edit it).
                category = c.typed;
            } else {
                ClickAt(NamePoint(dialog.List(), dialog.List()->GetItemText(0).utf8_string()));
                expected += ".kqt";
            }
            PressKey(WXK_F2);
            ASSERT_TRUE(WaitFor([&] { return Editing(dialog); })) << "the first F2";
            Settle(5);
            TypeText(c.typed);
            PressKey(WXK_RETURN);
            ASSERT_TRUE(WaitFor([&] { return !Editing(dialog); })) << "Return ends the edit";
            CTemplateTreeCtrl* tree = dialog.Tree();
            CTemplateListCtrl* list = dialog.List();
            const auto chosenLine = [list] { return list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); };
            const auto chosenCategory = [tree] {
                const wxTreeItemId chosen = tree->GetSelection();
                return chosen.IsOk() ? tree->GetItemText(chosen).utf8_string() : std::string("(none)");
            };
            // The list and tree are built again after the rename.
            EXPECT_TRUE(WaitFor([&] {
                return chosenCategory() == category &&
                       (c.tree || (chosenLine() >= 0 && list->GetItemText(chosenLine()).utf8_string() == expected));
            })) << "chosen: " << chosenCategory() << " / line " << chosenLine();
            Settle(10);
            Shot(&dialog, "userinput/" + Under() + "/organizer-renamed-" + std::string(c.name) + ".png");
            PressKey(WXK_F2);
            EXPECT_TRUE(WaitFor([&] { return Editing(dialog); })) << "F2 again edits the renamed name";
            wxTextCtrl* edit = c.tree ? tree->GetEditControl() : list->GetEditControl();
            if (edit) {
                EXPECT_EQ(edit->GetValue().utf8_string(), expected);
            }
            PressKey(WXK_ESCAPE);
            EXPECT_TRUE(WaitFor([&] { return !Editing(dialog); }));
            ASSERT_TRUE(QueuedWorkDone());
            EXPECT_TRUE(dialog.IsModal()) << "Escape ended the edit only";
            PressKey(WXK_ESCAPE);
            EXPECT_TRUE(WaitFor([&] { return !dialog.IsModal(); })) << "Escape closes the organiser";
        });
        const std::vector<std::string> files = TemplateFiles();
        if (!c.tree) {
            EXPECT_NE(std::find(files.begin(), files.end(), c.typed + ".kqt"), files.end()) << "renamed";
        }
    }
}

/// Escape and Tab with nothing being edited, after a delete, and the title bar's close
/// request: the organiser closes at once, every time, or stays open as the key says.
TEST_F(UserInput, OrganizerClosesAtOnceAndOnlyWhenAsked) {
    const std::vector<std::string> before = TemplateFiles();
    ASSERT_FALSE(before.empty());
    // Tab walks the controls and leaves the organiser open; Escape then closes it.
    WithOrganizer([&](CTemplateOrganizeDlg& dialog) {
        ClickTreeItem(dialog, LoadString(IDS_TREE_ROOT_MY_TEMPLATE), -1);
        WaitFor([&] { return KeyControl(&dialog) != nullptr; });
        for (int i = 0; i < 3; ++i) {
            const wxWindow* before = KeyControl(&dialog);
            PressKey(WXK_TAB);
            EXPECT_TRUE(WaitFor([&] { return KeyControl(&dialog) != before; })) << "Tab " << i;
        }
        EXPECT_TRUE(dialog.IsModal());
        PressKey(WXK_ESCAPE);
        EXPECT_TRUE(WaitFor([&] { return !dialog.IsModal(); }));
    });
    // After a template was deleted through its button, Escape still closes.
    WithOrganizer([&](CTemplateOrganizeDlg& dialog) {
        ClickTreeItem(dialog, dialog.Tree()->GetItemText(dialog.TreeItem(2, 0)).utf8_string());
        ASSERT_TRUE(WaitFor([&] { return dialog.List()->GetItemCount() > 0; }));
        ClickAt(NamePoint(dialog.List(), dialog.List()->GetItemText(0).utf8_string()));
        ASSERT_TRUE(WaitFor([&] { return dialog.DeleteTemplateButton()->IsEnabled(); }));
        ClickInto(dialog.DeleteTemplateButton());
        ASSERT_TRUE(WaitFor([&] { return TemplateFiles().size() == before.size() - 1; })) << "deleted";
        Settle(10);
        Shot(&dialog, "userinput/" + Under() + "/organizer-after-delete.png");
        PressKey(WXK_ESCAPE);
        EXPECT_TRUE(WaitFor([&] { return !dialog.IsModal(); })) << "Escape after a delete";
    });
    // The close request, repeatedly, with a template chosen and with a name being edited:
    // it ends the dialog (a dialog still open is a failure of WithOrganizer).
    for (int attempt = 0; attempt < 8; ++attempt) {
        const bool editing = attempt % 2 == 1;
        WithOrganizer([&](CTemplateOrganizeDlg& dialog) {
            ClickTreeItem(dialog, dialog.Tree()->GetItemText(dialog.TreeItem(2, 0)).utf8_string());
            ASSERT_TRUE(WaitFor([&] { return dialog.List()->GetItemCount() > 0; }));
            ClickAt(NamePoint(dialog.List(), dialog.List()->GetItemText(0).utf8_string()));
            if (editing) {
                PressKey(WXK_F2);
                ASSERT_TRUE(WaitFor([&] { return Editing(dialog); }));
                TypeText("Entwurf");
            }
            RequestClose(&dialog);
            WaitFor([&] { return !dialog.IsModal(); }, 60000);
        });
    }
    const std::vector<std::string> after = TemplateFiles();
    EXPECT_EQ(after.size(), before.size() - 1);
    for (const std::string& name : after) EXPECT_EQ(name.find("Entwurf"), std::string::npos) << name;
}

/// The crop dialog on a chosen picture: Tab walks its fields, text typed into the width
/// field, Enter takes it into the layout, Escape takes nothing.
TEST_F(UserInput, CropDialogTakesTypedSizesWithEnterAndNothingWithEscape) {
    ASSERT_EQ(doc->Core().AddImageFile(run->Root() / "Strand.jpg"), 1);
    Settle(10);
    MenuCommand(kCmdSelectAll);
    auto* image = dynamic_cast<CImageObj*>(layout->GetCurrentItem());
    ASSERT_NE(image, nullptr);
    const auto cropWidth = [&] { return kPictureWidth - image->GetCrop().left - image->GetCrop().right; };
    const auto cropHeight = [&] { return kPictureHeight - image->GetCrop().top - image->GetCrop().bottom; };

    struct Case {
        const char* name;
        std::string width;     // typed into the width field, empty: nothing
        int endKey;  // WXK_RETURN or WXK_ESCAPE
        int expectedWidth;
    };
    const std::vector<Case> cases = {
        {"typed, Escape", "250", WXK_ESCAPE, kPictureWidth},
        {"typed, Enter", "300", WXK_RETURN, 300},
        {"nothing typed, Enter", "", WXK_RETURN, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int heightBefore = cropHeight();
        bool opened = false;
        hook->answer = [&](wxDialog& dialog) -> std::optional<int> {
            auto* crop = dynamic_cast<CCropDlg*>(&dialog);
            if (!crop) return std::nullopt;
            opened = true;
            wxTheApp->CallAfter([crop, &c] {
                PointAt(crop);
                auto* width = dynamic_cast<wxTextCtrl*>(crop->FindWindow(CCropDlg::kIdWidth));
                auto* height = dynamic_cast<wxTextCtrl*>(crop->FindWindow(CCropDlg::kIdHeight));
                ASSERT_NE(width, nullptr);
                ASSERT_NE(height, nullptr);
                // "Zuschneiden" first: the fields take sizes only then.
                ClickInto(crop->FindWindow(CCropDlg::kIdModeCrop));
                ASSERT_TRUE(WaitFor([&] { return width->IsEnabled(); })) << "cropping on";
                ClickInto(width);
                ASSERT_TRUE(WaitFor([&] { return TakesKeys(width); })) << "the click focuses the field";
                PressKey(WXK_TAB);
                EXPECT_TRUE(WaitFor([&] { return TakesKeys(height); })) << "Tab goes on to the height";
                PressKey(WXK_TAB, wxMOD_SHIFT);
                EXPECT_TRUE(WaitFor([&] { return TakesKeys(width); })) << "Shift+Tab comes back";
                EXPECT_TRUE(crop->IsModal());
                if (!c.width.empty()) {
                    PressKey('a', wxMOD_CONTROL);
                    TypeText(c.width);
                    EXPECT_EQ(width->GetValue().utf8_string(), c.width);
                }
                Shot(crop, "userinput/" + Under() + "/crop-" + std::string(c.name) + ".png");
                PressKey(c.endKey);
                EXPECT_TRUE(WaitFor([&] { return !crop->IsModal(); })) << "the key closes the dialog";
                if (crop->IsModal()) crop->EndModal(wxID_CANCEL);
            });
            return wxID_NONE;
        };
        MenuCommand(kCmdCrop);
        hook->answer = nullptr;
        ASSERT_TRUE(opened);
        EXPECT_EQ(cropWidth(), c.expectedWidth);
        if (c.endKey == WXK_ESCAPE) {
            EXPECT_EQ(cropHeight(), heightBefore);
        }
    }
}

/// A connection of the test's own, for asking the window manager and the restarted program.
Display* OwnDisplay() {
    static Display* display = XOpenDisplay(nullptr);
    return display;
}

/// Pings the program that owns window as a window manager does (_NET_WM_PING) and waits for
/// its answer. The toolkit reads its next event from the server only once it has handled
/// the one before: an answer tells that the input the server gave it before is handled.
bool AnswersPing(unsigned long window) {
    Display* d = OwnDisplay();
    if (!d) return false;
    static long stamp = 0;
    ++stamp;
    const Window root = DefaultRootWindow(d);
    const Atom protocols = XInternAtom(d, "WM_PROTOCOLS", False), ping = XInternAtom(d, "_NET_WM_PING", False);
    // The answer goes to the root window, to whoever watches its children.
    XSelectInput(d, root, SubstructureNotifyMask);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(ping);
    event.xclient.data.l[1] = stamp;
    event.xclient.data.l[2] = long(window);
    XSendEvent(d, window, False, NoEventMask, &event);
    XFlush(d);
    const bool answered = WaitFor([&] {
        while (XPending(d)) {
            XEvent got;
            XNextEvent(d, &got);
            if (got.type == ClientMessage && got.xclient.message_type == protocols &&
                Atom(got.xclient.data.l[0]) == ping && got.xclient.data.l[1] == stamp)
                return true;
        }
        return false;
    });
    XSelectInput(d, root, NoEventMask);
    XSync(d, True);
    return answered;
}

/// Waits until the window manager let the last click go on (it holds the pointer while
/// it acts on a click into a window: activates, raises), then until the program that owns
/// window answered a ping sent after that: the click is handled. Whether both came.
bool ClickHandledBy(unsigned long window) {
    Display* d = OwnDisplay();
    if (!d) return false;
    const bool released = WaitFor([d] {
        const int grab = XGrabPointer(d, DefaultRootWindow(d), False, 0, GrabModeAsync, GrabModeAsync, None, None,
                                      CurrentTime);
        if (grab == GrabSuccess) XUngrabPointer(d, CurrentTime);
        XSync(d, False);
        return grab == GrabSuccess;
    });
    return released && AnswersPing(window);
}

/// With a window manager, waits until it made the top-level window the active one.
/// Whether it did, or no window manager runs.
bool ActivatedUnderManager(wxWindow* topLevel) {
    return RunningWindowManager().empty() || WaitFor([topLevel] { return ActiveWindow() == XWindowOf(topLevel); });
}

FrameToolWindows* Tools() { return dynamic_cast<FrameToolWindows*>(HostService<ToolWindows>()); }

int StackPlace(wxWindow* window) {
    const std::vector<unsigned long> order = ClientStacking();
    const auto at = std::find(order.begin(), order.end(), XWindowOf(window));
    return at == order.end() ? -1 : int(at - order.begin());
}

/// The image information window, as the last run left it on: above the main window after
/// the start and after a click into the layout; opened with a picture chosen, it shows
/// that picture's values at once.
TEST_F(UserInput, InformationWindowStaysAboveAndShowsTheChosenPicture) {
    CMainFrame* frame = CMainFrame::Get();
    ASSERT_NE(Tools(), nullptr);
    CImageInfoWnd* info = Tools()->InfoWindow();
    ASSERT_NE(info, nullptr) << "shown as the preferences ask";
    WaitFor([&] { return StackPlace(info) >= 0 && StackPlace(frame) >= 0; });
    ASSERT_GE(StackPlace(frame), 0);
    EXPECT_TRUE(WaitFor([&] { return StackPlace(info) > StackPlace(frame); })) << "after the start";
    Shot(wxRect(0, 0, 1280, 1024), "userinput/" + Under() + "/info-after-start.png");

    // A click into the layout, away from the information window (which covers the
    // layout's lower left corner).
    LayoutPane* pane = frame->LayoutWindow()->RightPane();
    const wxPoint intoLayout = pane->GetScreenRect().GetBottomRight() - wxPoint(40, 40);
    ASSERT_FALSE(info->GetScreenRect().Contains(intoLayout)) << "the click misses the information window";
    ClickAt(intoLayout);
    ASSERT_TRUE(ClickHandledBy(XWindowOf(frame))) << "the click was handled";
    EXPECT_TRUE(ActivatedUnderManager(frame)) << "the click activated the main window";
    EXPECT_TRUE(WaitFor([&] { return StackPlace(info) > StackPlace(frame); })) << "after a click into the layout";
    Shot(wxRect(0, 0, 1280, 1024), "userinput/" + Under() + "/info-after-click.png");

    // As at a start with the window on: the window manager meets the information window
    // before the main window is on the screen.
    frame->Hide();
    Settle(20);
    MenuCommand(FrameToolWindows::kToggleImageInfo);
    MenuCommand(FrameToolWindows::kToggleImageInfo);
    info = Tools()->InfoWindow();
    ASSERT_NE(info, nullptr);
    Settle(20);
    frame->Show();
    ASSERT_TRUE(WaitFor([&] { return StackPlace(frame) >= 0; }));
    Settle(20);
    ClickAt(intoLayout);
    ASSERT_TRUE(ClickHandledBy(XWindowOf(frame))) << "the click was handled";
    EXPECT_TRUE(ActivatedUnderManager(frame)) << "the click activated the main window";
    EXPECT_TRUE(WaitFor([&] { return StackPlace(info) > StackPlace(frame); }))
        << "shown before the main window, after a click into the layout";
    Shot(wxRect(0, 0, 1280, 1024), "userinput/" + Under() + "/info-shown-first-after-click.png");

    // Opened again with a picture just loaded into a new layout, which leaves it chosen.
    MenuCommand(kCmdNew);
    Settle(20);
    GPDocument* fresh = OpenDocument();
    ASSERT_NE(fresh, nullptr);
    ASSERT_EQ(fresh->Core().AddImageFile(run->Root() / "Strand.jpg"), 1);
    Settle(20);
    ASSERT_EQ(fresh->Core().GetLayout()->GetSelected(), 1);
    MenuCommand(FrameToolWindows::kToggleImageInfo);
    ASSERT_EQ(Tools()->InfoWindow(), nullptr);
    MenuCommand(FrameToolWindows::kToggleImageInfo);
    info = Tools()->InfoWindow();
    ASSERT_NE(info, nullptr);
    Settle(20);
    EXPECT_EQ(info->List()->GetItemText(1, 2), "Strand.jpg") << "the name row at once";
    EXPECT_FALSE(info->List()->GetItemText(6, 2).empty()) << "the pixel row at once";
    Shot(info, "userinput/" + Under() + "/info-opened-on-a-picture.png");
}

/// The value column of the image information window's rows.
std::vector<std::string> InfoValues(CImageInfoWnd* info) {
    std::vector<std::string> values;
    for (long row = 0; row < info->List()->GetItemCount(); ++row)
        values.push_back(info->List()->GetItemText(row, 2).utf8_string());
    return values;
}

/// Whether the window shows its rows without a picture's values.
bool InfoCleared(CImageInfoWnd* info) {
    const std::vector<std::string> values = InfoValues(info);
    return values.size() == 26 &&
           std::all_of(values.begin(), values.end(), [](const std::string& value) { return value.empty(); });
}

/// The shown values, for a failure's message.
std::string Shown(CImageInfoWnd* info) {
    std::string all;
    for (const std::string& value : InfoValues(info)) all += "\"" + value + "\" ";
    return all;
}

CImageInfoWnd* UserInput::ShowOneChosenPicture() {
    if (!Tools()->InfoWindow()) MenuCommand(FrameToolWindows::kToggleImageInfo);
    CImageInfoWnd* info = Tools()->InfoWindow();
    EXPECT_NE(info, nullptr);
    if (!info) return nullptr;
    info->Move(wxPoint(wxGetDisplaySize().x - info->GetSize().x, 0));
    // A layout of its own, where the two pictures lie side by side at the page's top.
    if (layout->GetFirstItem()) MenuCommand(kCmdNew);
    doc = OpenDocument();
    layout = doc ? doc->Core().GetLayout() : nullptr;
    EXPECT_NE(layout, nullptr);
    if (!layout || layout->GetFirstItem()) return nullptr;
    AddTwoPictures();
    MenuCommand(kCmdSelectNone);
    CLayoutObj* picture = nullptr;
    for (CLayoutObj* p = layout->GetFirstItem(); p; p = p->NextItem())
        if (p->GetKind() == kKindImage && static_cast<CImageObj*>(p)->GetFilePath().filename() == "a.jpg") picture = p;
    EXPECT_NE(picture, nullptr);
    if (!picture) return nullptr;
    CMainFrame* frame = CMainFrame::Get();
    const wxPoint at = ItemCentreOnScreen(*frame->LayoutWindow()->RightPane(), *picture);
    EXPECT_FALSE(info->GetScreenRect().Contains(at)) << "the click misses the information window";
    ClickAt(at);
    EXPECT_TRUE(ClickHandledBy(XWindowOf(frame))) << "the click was handled";
    const bool shown = WaitFor([&] { return InfoValues(info).size() > 1 && InfoValues(info)[1] == "a.jpg"; });
    EXPECT_TRUE(shown) << "the chosen picture: " << Shown(info);
    EXPECT_EQ(layout->GetSelected(), 1);
    return shown && layout->GetSelected() == 1 ? info : nullptr;
}

/// A picture chosen with the information window on, then its layout closed (or replaced
/// by Ctrl+N at once): the window shows no values once the layout is gone, nor beside the
/// new, empty layout.
TEST_F(UserInput, InformationWindowLetsGoOfTheClosedLayoutsPicture) {
    struct Case {
        const char* name;
        const char* shot;
        bool closeFirst;
    };
    const Case cases[] = {{"Datei > Schließen, then Ctrl+N", "closed", true},
                          {"Ctrl+N over the open layout", "replaced", false}};
    CMainFrame* frame = CMainFrame::Get();
    hook->answer = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CImageInfoWnd* info = ShowOneChosenPicture();
        ASSERT_NE(info, nullptr);
        if (c.closeFirst) {
            MenuCommand(kCmdClose);
            ASSERT_EQ(OpenDocument(), nullptr) << "the layout closed";
            EXPECT_TRUE(InfoCleared(info)) << "without a layout: " << Shown(info);
            Shot(wxRect(0, 0, 1280, 1024), "userinput/" + Under() + "/info-" + c.shot + "-no-layout.png");
        }
        ASSERT_TRUE(BringKeysTo(frame));
        PressKey('N', wxMOD_CONTROL);
        // The closed layout had pictures, the new one has none.
        const auto opened = [] {
            GPDocument* open = OpenDocument();
            CLayoutSetting* shown = open ? open->Core().GetLayout() : nullptr;
            return shown && !shown->GetFirstItem();
        };
        ASSERT_TRUE(WaitFor(opened)) << "a new, empty layout opened";
        Settle(10);
        doc = OpenDocument();
        layout = doc->Core().GetLayout();
        EXPECT_TRUE(InfoCleared(info)) << "beside the new layout: " << Shown(info);
        Shot(wxRect(0, 0, 1280, 1024), "userinput/" + Under() + "/info-" + c.shot + "-new-layout.png");
    }
}

/// A picture chosen with the information window on, then a later start hands three
/// more over with -FM and the question is answered "Ja": the handed-over pictures come
/// chosen beside it, so the window shows none of them.
TEST_F(UserInput, InformationWindowShowsNoPictureOnceAHandOverChoosesSeveral) {
    CImageInfoWnd* info = ShowOneChosenPicture();
    ASSERT_NE(info, nullptr);
    const fs::path folder = run->Root() / "handed-over";
    fs::create_directories(folder);
    for (const char* name : {"c.jpg", "d.jpg", "e.jpg"})
        fs::copy_file(run->Root() / "a.jpg", folder / name, fs::copy_options::overwrite_existing);
    const int before = Images();
    const size_t asked = hook->shown.size();
    hook->answer = nullptr;  // the question: "Ja"
    ASSERT_EQ(RunSecondStart(VX_PROGRAM, {"-FM", "c.jpg", "d.jpg", "e.jpg"}, folder), 0);
    // The program runs what was handed over at an idle moment.
    const bool ran = WaitFor([&] {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
        return HandedOverRequestsRan() && Images() == before + 3;
    });
    ASSERT_TRUE(ran) << Images() << " pictures";
    ASSERT_GT(hook->shown.size(), asked);
    EXPECT_EQ(hook->shown[asked].rfind("Vellicor EX wurde von einem anderen Programm aufgerufen.", 0), 0u);
    Settle(10);
    EXPECT_EQ(layout->GetSelected(), 4) << "the handed-over pictures come chosen beside the first";
    EXPECT_TRUE(InfoCleared(info)) << "with several chosen: " << Shown(info);
    Shot(wxRect(0, 0, 1280, 1024), "userinput/" + Under() + "/info-after-hand-over.png");
    // The tests after this one begin on an empty layout, with no picture chosen.
    MenuCommand(kCmdNew);
}


/// A later start of the built program in folders of its own below root, from the
/// preferences file preferences (its lines after "User"; none: the file the last start in
/// root left), watched from outside; the template its start asks for is taken as it comes.
class Restart {
public:
    Restart(const fs::path& root, const std::string& preferences) {
        for (const char* folder : {"user", "temp", "home"}) fs::create_directories(root / folder);
        mPreferences = root / "user" / "VellicorEX_Preferences.ini";
        if (!preferences.empty() || !fs::exists(mPreferences))
            std::ofstream(mPreferences, std::ios::binary) << "User\r\n\tdefault\r\n" << preferences << "\tdone\r\n";
        const std::vector<std::string> env = {"VELLICOREX_USER_DIR=" + (root / "user").string(),
                                              "VELLICOREX_TEMP_DIR=" + (root / "temp").string(),
                                              "HOME=" + (root / "home").string(), "TMPDIR=" + (root / "temp").string(),
                                              "XDG_CONFIG_HOME=" + (root / "home").string()};
        SilenceStartupWarnings(env);
        mPid = SpawnProgram(VX_PROGRAM, {}, root, env);
    }
    ~Restart() { End(); }
    Restart(const Restart&) = delete;
    Restart& operator=(const Restart&) = delete;

    /// Whether its layout window came, after the template chooser if one came first.
    bool Started() {
        if (mPid <= 0) return false;
        if (!WaitFor([&] { return Find("TEVRA Vellicor EX - ") != 0 || Find("Vorlage") != 0; })) return false;
        Settle(20);
        if (const unsigned long chooser = Find("Vorlage")) {
            MovePointer(WindowRect(chooser).GetPosition() + wxPoint(40, 40));
            PressKey(WXK_RETURN);
        }
        return WaitFor([&] { return Find("TEVRA Vellicor EX - ") != 0; });
    }
    /// Its top-level window whose title starts with prefix, not one of the program running
    /// in this process; 0 when none.
    unsigned long Find(const std::string& prefix) const {
        for (unsigned long w : ClientStacking())
            if (WindowProcess(w) == mPid && WindowTitle(w).rfind(prefix, 0) == 0) return w;
        return 0;
    }
    /// Ends it as a session's end does (as its close box); its exit status, -1 when it did
    /// not end.
    int End() {
        if (mPid <= 0) return -1;
        kill(mPid, SIGTERM);
        const int status = WaitServing(mPid, 60);
        mPid = -1;
        return status;
    }
    std::string Preferences() const { return ReadFileBytes(mPreferences); }

private:
    pid_t mPid = -1;
    fs::path mPreferences;
};

/// A point as a pair, which a failure prints.
std::pair<int, int> XY(wxPoint p) { return {p.x, p.y}; }

/// The size of a top-level X window without the frame a window manager puts around it.
std::pair<int, int> OwnSize(unsigned long window) {
    const wxSize size = WindowRect(window).GetSize();
    return {size.x, size.y};
}

/// The titles of the screen's windows, for a failure's message.
std::string Titles() {
    std::string all;
    for (unsigned long w : ClientStacking()) all += "\"" + WindowTitle(w) + "\" ";
    return all;
}

/// The image information window of a real restart with it on, watched from outside:
/// above the main window once the start is over and after a click into the layout.
TEST_F(UserInput, InformationWindowOfARestartStaysAboveTheMainWindow) {
    Restart restart(run->Root() / "restart", "\tinfoShow:true\r\n\tinfoOrigin:760,300\r\n");
    const auto place = [](unsigned long window) {
        const std::vector<unsigned long> order = ClientStacking();
        return int(std::find(order.begin(), order.end(), window) - order.begin());
    };
    ASSERT_TRUE(restart.Started()) << "a layout opened: " << Titles();
    ASSERT_TRUE(WaitFor([&] { return restart.Find("Bildinformation") != 0; })) << Titles();
    const unsigned long frame = restart.Find("TEVRA Vellicor EX"), info = restart.Find("Bildinformation");
    EXPECT_TRUE(WaitFor([&] { return place(info) > place(frame); })) << "after the start: " << Titles();
    const wxRect frameRect = WindowRect(frame);
    ClickAt(frameRect.GetBottomRight() - wxPoint(80, 80));
    ASSERT_TRUE(ClickHandledBy(frame)) << "the window manager and the restarted program handled the click";
    if (!RunningWindowManager().empty()) {
        EXPECT_EQ(ActiveWindow(), frame) << "the click activated the main window";
    }
    EXPECT_TRUE(WaitFor([&] { return place(info) > place(frame); })) << "after a click into the layout: " << Titles();
    Shot(wxRect(0, 0, 1280, 1024), "userinput/" + Under() + "/restart-after-click.png");
}

/// Both tool windows of a real restart with them on come at the places the preferences
/// file keeps (vertical value first), read from the X server, and the next exit writes
/// the same places back.
TEST_F(UserInput, ToolWindowsOfARestartOpenWhereTheyWereAndKeepTheirPlaces) {
    struct Tool {
        const char* title;
        const char* key;
        wxPoint place;
    };
    const std::vector<Tool> tools = {{"Bildvorschau", "scopeOrigin", {300, 200}},
                                     {"Bildinformation", "infoOrigin", {760, 300}}};
    std::string preferences = "\tinfoShow:true\r\n\tscopeShow:true\r\n";
    const auto origin = [](const Tool& t) {
        return "\t" + std::string(t.key) + ":" + std::to_string(t.place.y) + "," + std::to_string(t.place.x) + "\r\n";
    };
    for (const Tool& t : tools) preferences += origin(t);
    Restart restart(run->Root() / "places", preferences);
    ASSERT_TRUE(restart.Started()) << Titles();
    for (const Tool& t : tools) {
        SCOPED_TRACE(t.title);
        ASSERT_TRUE(WaitFor([&] { return restart.Find(t.title) != 0; })) << Titles();
        // Placed once the window manager has framed it.
        const auto at = [&] { return XY(FrameOrigin(restart.Find(t.title))); };
        WaitFor([&] { return at() == XY(t.place); });
        EXPECT_EQ(at(), XY(t.place));
    }
    Shot(wxRect(0, 0, 1280, 1024), "userinput/" + Under() + "/restart-tool-windows.png");
    ASSERT_EQ(restart.End(), 0);
    const std::string written = restart.Preferences();
    for (const Tool& t : tools) EXPECT_NE(written.find(origin(t)), std::string::npos) << t.key << " in\n" << written;
}

/// Both tool windows moved by the window manager as a user drags them, then ten starts
/// one after another, each ended as a session's end ends it: every start opens them where
/// the user left them, the preview at its own 450 x 450 as it opens from the menu, and
/// every exit keeps that.
TEST_F(UserInput, ToolWindowsMovedByTheUserOpenThereAtEveryStart) {
    struct Tool {
        const char* title;
        wxPoint first;  // where the first start's file puts it
        wxPoint left;   // where the user leaves it
    };
    const std::vector<Tool> tools = {{"Bildvorschau", {300, 495}, {700, 150}},
                                     {"Bildinformation", {300, 60}, {150, 500}}};
    const std::pair<int, int> previewSize(kPreviewWindowSize, kPreviewWindowSize);
    const fs::path root = run->Root() / "moved";
    for (int start = 1; start <= 10; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        Restart restart(root, start == 1 ? "\tinfoShow:true\r\n\tscopeShow:true\r\n\tscopeOrigin:495,300\r\n"
                                           "\tinfoOrigin:60,300\r\n"
                                         : "");
        ASSERT_TRUE(restart.Started()) << Titles();
        for (const Tool& t : tools) {
            SCOPED_TRACE(t.title);
            ASSERT_TRUE(WaitFor([&] { return restart.Find(t.title) != 0; })) << Titles();
            const unsigned long window = restart.Find(t.title);
            const auto at = [&] { return XY(FrameOrigin(window)); };
            if (start == 1) {
                // Once it has come where the file puts it: it moves itself there.
                WaitFor([&] { return at() == XY(t.first); });
                MoveTopWindow(window, t.left);
            }
            WaitFor([&] { return at() == XY(t.left); });
            EXPECT_EQ(at(), XY(t.left));
            if (std::string(t.title) == "Bildvorschau") {
                WaitFor([&] { return OwnSize(window) == previewSize; });
                EXPECT_EQ(OwnSize(window), previewSize) << "its own size";
            }
        }
        // Work in the main window, which brings the tool windows back above it.
        const unsigned long frame = restart.Find("TEVRA Vellicor EX");
        ClickAt(WindowRect(frame).GetBottomRight() - wxPoint(80, 80));
        EXPECT_TRUE(ClickHandledBy(frame)) << "the click reached the main window";
        if (start == 1 || start == 10)
            Shot(wxRect(0, 0, 1280, 1024), "userinput/" + Under() + "/moved-start-" + std::to_string(start) + ".png");
        ASSERT_EQ(restart.End(), 0);
        const std::string written = restart.Preferences();
        EXPECT_NE(written.find("\tscopeSize:450\r\n"), std::string::npos) << written;
        if (start > 1 && HasFailure()) break;  // the next starts only repeat it
    }

    // Opened from the menu in this run: the same own size.
    if (Tools()->PreviewWindow() && Tools()->PreviewWindow()->IsShown())
        MenuCommand(FrameToolWindows::kToggleImagePreview);
    MenuCommand(FrameToolWindows::kToggleImagePreview);
    CImagePreviewDlg* preview = Tools()->PreviewWindow();
    ASSERT_NE(preview, nullptr);
    WaitFor([&] { return Viewable(preview) && OwnSize(XWindowOf(preview)) == previewSize; });
    EXPECT_EQ(OwnSize(XWindowOf(preview)), previewSize) << "opened from the menu";
    Shot(preview, "userinput/" + Under() + "/preview-from-the-menu.png");
    MenuCommand(FrameToolWindows::kToggleImagePreview);
}

/// A list row's colour where no text lies: in the margin a cell keeps free at the right
/// end of the last column.
std::string RowColour(wxListCtrl* list, long row) {
    wxRect rect;
    if (!list->GetItemRect(row, rect)) return "no row";
    int right = rect.x;
    for (int c = 0; c < list->GetColumnCount(); ++c) right += list->GetColumnWidth(c);
    const wxPoint at = list->ClientToScreen(wxPoint(right - 3, rect.y + rect.height / 2));
    const wxImage shot = ScreenShot(wxRect(at, wxSize(1, 1)));
    return wxColour(shot.GetRed(0, 0), shot.GetGreen(0, 0), shot.GetBlue(0, 0)).GetAsString(wxC2S_CSS_SYNTAX).utf8_string();
}

std::string Css(const wxColour& colour) { return colour.GetAsString(wxC2S_CSS_SYNTAX).utf8_string(); }

/// The owner-drawn lists: grey and white rows, the selection across the whole row; an
/// unfocused list shows its selection only where it always shows it (the print-settings
/// pane's "Vorlageneinstellungen").
TEST_F(UserInput, OwnerDrawnListsStripeAndShowTheSelectionAsTheirKindAsks) {
    const std::string grey = Css(wxColour(224, 224, 224));
    const std::string window = Css(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    const std::string highlight = Css(wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT));
    CMainFrame* frame = CMainFrame::Get();
    auto* pane = dynamic_cast<CMainFormView*>(frame->LayoutWindow()->LeftPane());
    ASSERT_NE(pane, nullptr);
    if (!Tools()->InfoWindow()) MenuCommand(FrameToolWindows::kToggleImageInfo);
    CImageInfoWnd* info = Tools()->InfoWindow();
    ASSERT_NE(info, nullptr);
    struct Case {
        const char* name;
        wxListCtrl* list;
        bool showsSelectionAlways;
    };
    const std::vector<Case> cases = {
        {"template settings", pane->TemplateList(), true},
        {"image information", info->List(), false},
    };
    // Beside the pane, where it covers nothing the test looks at.
    info->Move(wxPoint(wxGetDisplaySize().x - info->GetSize().x, 0));
    // A click elsewhere that leaves the layout's choice as it is.
    const wxPoint elsewhere = ScreenCentre(frame->GetStatusBar());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(dynamic_cast<COwnerDrawListCtrl*>(c.list), nullptr) << "an owner-drawn list";
        ASSERT_GE(c.list->GetItemCount(), 4);
        wxWindow* top = wxGetTopLevelParent(c.list);
        top->Raise();
        ASSERT_TRUE(ActivatedUnderManager(top)) << "raised";
        Repaint(top);
        EXPECT_EQ(RowColour(c.list, 0), grey);
        EXPECT_EQ(RowColour(c.list, 1), window);
        wxRect row;
        ASSERT_TRUE(c.list->GetItemRect(2, row));
        ClickAt(c.list->ClientToScreen(wxPoint(8, row.y + row.height / 2)));
        ASSERT_TRUE(WaitFor([&] { return c.list->GetItemState(2, wxLIST_STATE_SELECTED) != 0; }));
        Settle(10);
        EXPECT_EQ(RowColour(c.list, 2), highlight) << "focused: the selection across the row";
        Shot(c.list, "userinput/" + Under() + "/list-" + std::string(c.name) + "-focused.png");
        ClickAt(elsewhere);
        // Under a window manager the click activates the main window, and the list's
        // window shows that it lost the keys once the program knows.
        ASSERT_TRUE(ClickHandledBy(XWindowOf(frame))) << "the click was handled";
        ASSERT_TRUE(ActivatedUnderManager(frame)) << "the click activated the main window";
        if (top != frame && !RunningWindowManager().empty()) {
            ASSERT_TRUE(WaitFor([&] { return !static_cast<wxTopLevelWindow*>(top)->IsActive(); }))
                << "the list's window knows it is no longer active";
        }
        Repaint(top);
        ASSERT_NE(c.list->GetItemState(2, wxLIST_STATE_SELECTED), 0) << "still selected";
        // Without a window manager a click moves no keyboard focus between windows: the
        // information window's list keeps it.
        if (c.showsSelectionAlways || !RunningWindowManager().empty()) {
            EXPECT_EQ(RowColour(c.list, 2), c.showsSelectionAlways ? highlight : grey) << "unfocused";
        }
        Shot(c.list, "userinput/" + Under() + "/list-" + std::string(c.name) + "-unfocused.png");
    }
}

/// The least size a top-level window is held at: the one it asks for, and at least the
/// toolkit's own for it (its menu bar's width), the frame a window manager puts around it
/// taken off; a window of fixed size keeps its own.
wxSize HeldLeastSize(wxTopLevelWindow* window) {
    const wxSize own = WindowRect(XWindowOf(window)).GetSize();
    if (!window->HasFlag(wxRESIZE_BORDER)) return own;
    wxSize least = window->GetMinSize() - (window->GetSize() - own);
    least.IncTo(ToolkitLeastSize(window));
    return least;
}

/// Each top-level window of the program, made smaller than its widgets need, as a user
/// drags its frame under a window manager, or as another client resizes it on a bare
/// display: it keeps its least size, and the toolkit lays it out without complaint.
TEST_F(UserInput, WindowsMadeTooSmallKeepTheirLeastSizeAndLeaveTheToolkitQuiet) {
    const wxSize asked[] = {{421, 399}, {300, 200}, {200, 150}};
    const auto check = [&](wxTopLevelWindow* window, const std::string& name) {
        SCOPED_TRACE(name);
        const unsigned long x = XWindowOf(window);
        ASSERT_NE(x, 0u);
        ASSERT_TRUE(WaitFor([&] { return Viewable(window); }));
        const wxSize before = WindowRect(x).GetSize();
        const wxSize least = HeldLeastSize(window);
        for (const wxSize& size : asked) {
            SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
            const std::pair<int, int> held(std::max(size.x, least.x), std::max(size.y, least.y));
            ToolkitComplaints complaints("userinput/" + Under());
            ResizeTopWindow(x, size);
            WaitFor([&] { return OwnSize(x) == held; });
            Repaint(window);
            EXPECT_EQ(OwnSize(x), held);
            Shot(window, "userinput/" + Under() + "/small-" + name + "-" + std::to_string(size.x) + "x" +
                             std::to_string(size.y) + ".png");
            EXPECT_EQ(complaints.Take(), std::vector<std::string>{});
        }
        ResizeTopWindow(x, before);
        WaitFor([&] { return WindowRect(x).GetSize() == before; });
    };

    check(CMainFrame::Get(), "main-window");
    const auto shown = [](wxTopLevelWindow* window) { return window && window->IsShown(); };
    if (!shown(Tools()->PreviewWindow())) MenuCommand(FrameToolWindows::kToggleImagePreview);
    ASSERT_TRUE(shown(Tools()->PreviewWindow()));
    check(Tools()->PreviewWindow(), "image-preview");
    if (!shown(Tools()->InfoWindow())) MenuCommand(FrameToolWindows::kToggleImageInfo);
    ASSERT_TRUE(shown(Tools()->InfoWindow()));
    check(Tools()->InfoWindow(), "image-information");
    WithDialog<CTemplateOrganizeDlg>(kCmdOrganiseTemplates, [&](CTemplateOrganizeDlg& dialog) { check(&dialog, "organizer"); },
                                     true);
    // New asks for the template in the program's own chooser.
    WxSettingsDialogs real;
    ScopedHostService<SettingsDialogs> chooser(&real);
    WithDialog<CSelectTemplateDlg>(kCmdNew, [&](CSelectTemplateDlg& dialog) { check(&dialog, "template-chooser"); },
                                   true);
}

}  // namespace
}  // namespace vx::test
