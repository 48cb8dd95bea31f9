#include "ui/support/GalleryFixture.h"

#include <dlfcn.h>

#include <wx/clipbrd.h>
#include <wx/sizer.h>

#include "ui/controls/CNumEdit.h"

namespace {

// The toolkit's own windows (an entry's menu is one) are no wx windows. wx has loaded
// the toolkit, so its list of top-level windows is looked up at run time.
struct ToolkitList {
    void* data;
    ToolkitList* next;
    ToolkitList* prev;
};

int VisibleToplevels() {
    auto list = reinterpret_cast<ToolkitList* (*)()>(dlsym(RTLD_DEFAULT, "gtk_window_list_toplevels"));
    auto visible = reinterpret_cast<int (*)(void*)>(dlsym(RTLD_DEFAULT, "gtk_widget_get_visible"));
    auto release = reinterpret_cast<void (*)(ToolkitList*)>(dlsym(RTLD_DEFAULT, "g_list_free"));
    if (!list || !visible || !release) return -1;
    int n = 0;
    ToolkitList* all = list();
    for (ToolkitList* l = all; l; l = l->next)
        if (visible(l->data)) ++n;
    release(all);
    return n;
}

// Ctrl+V with the right Ctrl key: the simulator only knows one Ctrl, so the key goes
// to the X server's test extension directly (wx has loaded it).
bool PressRightCtrlV() {
    using DisplayFn = void* (*)();
    using KeycodeFn = unsigned char (*)(void*, unsigned long);
    using FakeKeyFn = int (*)(void*, unsigned, int, unsigned long);
    using FlushFn = int (*)(void*);
    auto display = reinterpret_cast<DisplayFn>(dlsym(RTLD_DEFAULT, "gdk_x11_get_default_xdisplay"));
    auto keycode = reinterpret_cast<KeycodeFn>(dlsym(RTLD_DEFAULT, "XKeysymToKeycode"));
    auto fake = reinterpret_cast<FakeKeyFn>(dlsym(RTLD_DEFAULT, "XTestFakeKeyEvent"));
    auto flush = reinterpret_cast<FlushFn>(dlsym(RTLD_DEFAULT, "XFlush"));
    if (!display || !keycode || !fake || !flush) return false;
    void* dpy = display();
    const unsigned ctrl = keycode(dpy, 0xffe4);  // Control_R
    const unsigned v = keycode(dpy, 'v');
    if (!dpy || !ctrl || !v) return false;
    fake(dpy, ctrl, 1, 0);
    fake(dpy, v, 1, 0);
    fake(dpy, v, 0, 0);
    fake(dpy, ctrl, 0, 0);
    flush(dpy);
    return true;
}

// The decimal key of the number pad as a German keyboard sends it: the comma's keypad
// symbol. The key's symbols are swapped for the press and put back after it; pump lets
// the toolkit see each change.
template <class PumpFn> bool PressGermanPadDecimalKey(PumpFn pump) {
    using DisplayFn = void* (*)();
    using KeycodeFn = unsigned char (*)(void*, unsigned long);
    using GetMapFn = unsigned long* (*)(void*, unsigned char, int, int*);
    using ChangeMapFn = int (*)(void*, int, int, unsigned long*, int);
    using FakeKeyFn = int (*)(void*, unsigned, int, unsigned long);
    using SyncFn = int (*)(void*, int);
    using FreeFn = int (*)(void*);
    auto display = reinterpret_cast<DisplayFn>(dlsym(RTLD_DEFAULT, "gdk_x11_get_default_xdisplay"));
    auto keycode = reinterpret_cast<KeycodeFn>(dlsym(RTLD_DEFAULT, "XKeysymToKeycode"));
    auto getMap = reinterpret_cast<GetMapFn>(dlsym(RTLD_DEFAULT, "XGetKeyboardMapping"));
    auto changeMap = reinterpret_cast<ChangeMapFn>(dlsym(RTLD_DEFAULT, "XChangeKeyboardMapping"));
    auto fake = reinterpret_cast<FakeKeyFn>(dlsym(RTLD_DEFAULT, "XTestFakeKeyEvent"));
    auto sync = reinterpret_cast<SyncFn>(dlsym(RTLD_DEFAULT, "XSync"));
    auto release = reinterpret_cast<FreeFn>(dlsym(RTLD_DEFAULT, "XFree"));
    if (!display || !keycode || !getMap || !changeMap || !fake || !sync || !release) return false;
    void* dpy = display();
    if (!dpy) return false;
    unsigned char key = keycode(dpy, 0xffae);  // KP_Decimal
    if (!key) key = keycode(dpy, 0xff9f);      // KP_Delete
    if (!key) return false;
    int perKey = 0;
    unsigned long* old = getMap(dpy, key, 1, &perKey);
    if (!old || perKey < 1) return false;
    unsigned long separator[2] = {0xffac, 0xffac};  // KP_Separator on both levels
    changeMap(dpy, key, 2, separator, 1);
    sync(dpy, 0);
    pump();
    fake(dpy, key, 1, 0);
    fake(dpy, key, 0, 0);
    sync(dpy, 0);
    pump();
    changeMap(dpy, key, perKey, old, 1);
    release(old);
    sync(dpy, 0);
    pump();
    return true;
}

using NumEditWindow = Gallery;

TEST_F(NumEditWindow, TypedKeysFollowTheRangeAndNothingIsPasted) {
    auto* edit = new CNumEdit(mPanel, wxID_ANY, "", wxPoint(10, 10), wxSize(160, -1));
    edit->SetParams(0, 100, false, 1, 9);
    Pump();
    edit->SetFocus();
    Pump();
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == edit; }));
    // Keys that must change nothing are followed by a caret key: once the caret stands
    // where that key puts it, the keys before it have been handled.
    const auto caretKey = [&](int key, long at) {
        mSim.Char(key);
        return PumpUntil([&] { return edit->GetInsertionPoint() == at; });
    };

    Type("50");
    EXPECT_TRUE(PumpUntil([&] { return edit->GetValue() == "50"; })) << edit->GetValue();
    Type("0");
    EXPECT_TRUE(PumpUntil([&] { return edit->GetValue() == "100.00"; })) << edit->GetValue();
    edit->SetInsertionPointEnd();
    Type("x-");
    ASSERT_TRUE(caretKey(WXK_HOME, 0)) << "the keys were not handled";
    EXPECT_EQ(edit->GetValue(), "100.00");

    // Text the field would take if typed ("1" and "5" make 15 or 51): only the guards
    // against pasting keep it out, not the range.
    edit->SetValue("1");
    edit->SetInsertionPointEnd();
    const auto offer = [](bool primary) {
        wxClipboardLocker lock;
        wxTheClipboard->UsePrimarySelection(primary);
        const bool set = !!lock && wxTheClipboard->SetData(new wxTextDataObject("5"));
        wxTheClipboard->UsePrimarySelection(false);
        return set;
    };
    ASSERT_TRUE(offer(false));
    // A paste is answered later, through the X server, in the order asked: once a paste
    // into a plain field after it has come, one the number field let through has come too.
    auto* plain = new wxTextCtrl(mPanel, wxID_ANY, "", wxPoint(10, 60), wxSize(160, -1));
    const auto pastesAnswered = [&] {
        plain->Clear();
        plain->SetFocus();
        if (!PumpUntil([&] { return wxWindow::FindFocus() == plain; })) return false;
        mSim.Char('v', wxMOD_CONTROL);
        const bool answered = PumpUntil([&] { return !plain->GetValue().empty(); });
        edit->SetFocus();
        const bool back = PumpUntil([&] { return wxWindow::FindFocus() == edit; });
        // The caret at the end, nothing chosen: Home then moves it, as a sign.
        edit->SetInsertionPointEnd();
        return back && answered;
    };
    ASSERT_TRUE(pastesAnswered()) << "a paste into a plain field never came";
    mSim.Char('v', wxMOD_CONTROL);
    ASSERT_TRUE(caretKey(WXK_HOME, 0)) << "the keys were not handled";
    ASSERT_TRUE(pastesAnswered()) << "a paste into a plain field never came";
    EXPECT_EQ(edit->GetValue(), "1") << "Ctrl+V";
    ASSERT_TRUE(PressRightCtrlV());
    ASSERT_TRUE(caretKey(WXK_HOME, 0)) << "the keys were not handled";
    ASSERT_TRUE(pastesAnswered()) << "a paste into a plain field never came";
    EXPECT_EQ(edit->GetValue(), "1") << "the right Ctrl key's Ctrl+V";
    mSim.Char(WXK_INSERT, wxMOD_SHIFT);
    ASSERT_TRUE(caretKey(WXK_HOME, 0)) << "the keys were not handled";
    ASSERT_TRUE(pastesAnswered()) << "a paste into a plain field never came";
    EXPECT_EQ(edit->GetValue(), "1") << "Shift+Insert";

    const int before = VisibleToplevels();
    ASSERT_GT(before, 0);
    edit->SetInsertionPointEnd();
    ClickAt(edit, wxMOUSE_BTN_RIGHT);
    // An open menu would take this key: the caret stays and the wait fails as well.
    EXPECT_TRUE(caretKey(WXK_HOME, 0)) << "the click was not handled, or a menu took the keys";
    EXPECT_EQ(VisibleToplevels(), before) << "the entry's own menu opened";
    mSim.Char(WXK_ESCAPE);
    edit->SetInsertionPointEnd();
    // The primary selection last: a field that gets the focus offers its own text there.
    ASSERT_TRUE(offer(true));
    ClickAt(edit, wxMOUSE_BTN_MIDDLE);
    ASSERT_TRUE(caretKey(WXK_HOME, 0)) << "the click was not handled";
    ASSERT_TRUE(pastesAnswered()) << "a paste into a plain field never came";
    EXPECT_EQ(edit->GetValue(), "1") << "the middle button";

    // Text put in by the program around the filter is taken back too.
    edit->WriteText("abc");
    EXPECT_EQ(edit->GetValue(), "1");
    SavePng(edit, "CNumEdit.png");
}

TEST_F(NumEditWindow, LeavingWithCheckOnLeaveClampsWithoutHoldingTheFocus) {
    auto* edit = new CNumEdit(mPanel, wxID_ANY, "", wxPoint(10, 10), wxSize(160, -1));
    auto* other = new wxTextCtrl(mPanel, wxID_ANY, "", wxPoint(10, 60), wxSize(160, -1));
    edit->SetParams(10, 100, false, 1, 9, true);
    edit->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == edit; }));
    Type("5");
    EXPECT_TRUE(PumpUntil([&] { return edit->GetValue() == "5"; })) << edit->GetValue();
    other->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == other; }));
    EXPECT_EQ(edit->GetValue(), "10.00");
}

TEST_F(NumEditWindow, TypedCommaAndThePadsDecimalKeyGiveThePoint) {
    auto* edit = new CNumEdit(mPanel, wxID_ANY, "", wxPoint(10, 10), wxSize(160, -1));
    edit->SetParams(0, 812.8, false, 1, 9);  // a length in mm
    edit->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == edit; }));

    Type("10,5");
    EXPECT_TRUE(PumpUntil([&] { return edit->GetValue() == "10.5"; })) << edit->GetValue();
    Type(",7");
    EXPECT_TRUE(PumpUntil([&] { return edit->GetValue() == "10.57"; }))
        << edit->GetValue() << ": a second decimal sign is dropped";

    edit->SetValue("");
    Type("12");
    ASSERT_TRUE(PressGermanPadDecimalKey([] { Pump(); }));
    Type("25");
    EXPECT_TRUE(PumpUntil([&] { return edit->GetValue() == "12.25"; })) << edit->GetValue();
    SavePng(edit, "CNumEditDecimalComma.png");

    // A comma over a selection stands in for it, as any typed key does.
    edit->SetSelection(0, -1);
    Type(",");
    EXPECT_TRUE(PumpUntil([&] { return edit->GetValue() == "."; })) << edit->GetValue();
}

}  // namespace
