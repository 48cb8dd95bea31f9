/*
 * Tests for SettingsStore, an INI file written through on each change, and for the window
 * placement and recent-file list stored in it. Each Set saves the file at once, so a new store on
 * the same path reads what an earlier one wrote; a batch saves once. Values that cannot be parsed
 * read as zero or the given default, and a failed write leaves the file's bytes as they were.
 * WindowPlacement turns ten comma-separated numbers into a placement and back, and
 * MoveOntoDisplays pulls a rectangle lying on no display onto the primary one. RecentFileList
 * keeps up to ten absolute paths, newest first, and writes them as File1 to FileN.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/RecentFileList.h"
#include "app/SettingsStore.h"
#include "app/WindowPlacement.h"
#include "platform/system/AtomicFile.h"
#include "support/TestFolders.h"

namespace fs = std::filesystem;

namespace vx {
namespace {

class SettingsFolder : public testing::Test {
protected:
    // Clears any injected write failure so it cannot reach later tests.
    void TearDown() override { FailAtomicWriteStepForTests(AtomicWriteStep::None); }
    test::TestRoot root;
    // Each test gets its own empty root, so the file starts absent.
    fs::path file = root.Path() / "VellicorEX_Settings.ini";
};

using SettingsStoreTest = SettingsFolder;

TEST_F(SettingsStoreTest, WritesThroughAndReadsBackInANewStore) {
    {
        // The store is dropped without any save call; the values survive only because each Set
        // writes the file.
        SettingsStore store(file);
        EXPECT_TRUE(store.SetInt("Window", "left", -40));
        EXPECT_TRUE(store.SetString("Settings", "WindowPos", "0,1,2,3,4,5,6,7,8,9"));
        EXPECT_TRUE(store.SetSwitch(SettingsStore::kHideQuickTimeAlert, 3));
        // All 32 bits of a switch are kept.
        EXPECT_TRUE(store.SetSwitch(SettingsStore::kHideUsersAlert, 0xFFFFFFFFu));
    }
    SettingsStore again(file);
    EXPECT_EQ(again.GetInt("Window", "left"), -40);
    EXPECT_EQ(again.GetInt("window", "LEFT"), -40);  // names ignore case, as registry names did
    EXPECT_EQ(again.GetString("Settings", "WindowPos"), "0,1,2,3,4,5,6,7,8,9");
    // kHideQuickTimeAlert names the entry read as "HideQTAlert".
    EXPECT_EQ(again.GetSwitch("HideQTAlert"), 3u);
    EXPECT_EQ(again.GetSwitch("HideUsersAlert"), 0xFFFFFFFFu);
    // The switches lead the file, before any section.
    EXPECT_LT(test::ReadFileBytes(file).find("HideQTAlert=3"), test::ReadFileBytes(file).find("[Window]"));
}

TEST_F(SettingsStoreTest, WhatCannotBeReadIsZero) {
    // Text, a trailing letter, a negative number and an over-large int, an empty value and a plain
    // one.
    test::WriteFileBytes(file,
             "HideQTAlert=zwei\nHideHDDSpaceAlert=1x\nHideUsersAlert=-1\n"
             "[Window]\nleft=99999999999\ntop=\nright=12\n");
    SettingsStore store(file);
    EXPECT_EQ(store.GetSwitch("HideQTAlert"), 0u);
    EXPECT_EQ(store.GetSwitch("HideHDDSpaceAlert"), 0u);
    EXPECT_EQ(store.GetSwitch("HideUsersAlert"), 0xFFFFFFFFu);  // the same 32 bits
    // 99999999999 does not fit an int and reads as 0, not clamped.
    EXPECT_EQ(store.GetInt("Window", "left"), 0);
    // An empty value counts as absent, so the given default 7 comes back.
    EXPECT_EQ(store.GetInt("Window", "top", 7), 7);
    EXPECT_EQ(store.GetInt("Window", "right"), 12);
    EXPECT_EQ(store.GetInt("Nowhere", "x"), 0);

    fs::remove(file);
    fs::create_directory(file);  // unreadable: a folder in its place
    SettingsStore broken(file);
    // A file that cannot be read gives zeros, as an empty store does.
    EXPECT_EQ(broken.GetSwitch("HideQTAlert"), 0u);
}

TEST_F(SettingsStoreTest, TextValuesComeBackExactly) {
    // Leading and trailing blanks, quotes, '=', ';' and the empty string must all survive a save
    // and reload unchanged.
    const std::vector<std::string> values = {"/home/anna/Layout mit Leerzeichen.kqf ", "  links",
                                             "\"in Anführungszeichen\"", "\"", "a=b;c", ""};
    {
        SettingsStore store(file);
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_TRUE(store.SetString("Recent File List", "File" + std::to_string(i + 1), values[i]));
        // A value holding a line feed or carriage return is refused with false and nothing is
        // stored, as the default read after it shows.
        EXPECT_FALSE(store.SetString("Recent File List", "File9", "/a\nFile10=/etc/passwd"));
        EXPECT_FALSE(store.SetString("Recent File List", "File9", "/a\rb"));
        EXPECT_EQ(store.GetString("Recent File List", "File9", "fehlt"), "fehlt");
    }
    SettingsStore again(file);
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(again.GetString("Recent File List", "File" + std::to_string(i + 1)), values[i]);
    EXPECT_EQ(again.GetString("Recent File List", "File10", "fehlt"), "fehlt");
}

TEST_F(SettingsStoreTest, AFailedWriteIsIgnoredAndKeepsTheFile) {
    SettingsStore store(file);
    ASSERT_TRUE(store.SetSwitch(SettingsStore::kHideDiskSpaceAlert, 1));
    const std::string before = test::ReadFileBytes(file);
    // Makes the rename step of the atomic write fail.
    FailAtomicWriteStepForTests(AtomicWriteStep::Rename);
    // The set reports failure but still changes the in-memory value, while the file keeps its
    // earlier bytes.
    EXPECT_FALSE(store.SetSwitch(SettingsStore::kHideDiskSpaceAlert, 0));
    EXPECT_EQ(store.GetSwitch(SettingsStore::kHideDiskSpaceAlert), 0u);  // for this run
    EXPECT_EQ(test::ReadFileBytes(file), before);

    // The parent folder does not exist, so the write cannot succeed.
    SettingsStore nowhere(root.Path() / "missing" / "s.ini");
    EXPECT_FALSE(nowhere.SetInt("Window", "show", 1));
}

TEST_F(SettingsStoreTest, ABatchWritesOnce) {
    SettingsStore store(file);
    int writes = 0;
    // The hook lambda captures nothing and reaches the local count through this static pointer.
    static int* counter = nullptr;
    counter = &writes;
    SetAtomicWriteStepHookForTests([](AtomicWriteStep step) {
        if (step == AtomicWriteStep::Rename) ++*counter;
    });
    EXPECT_TRUE(store.Batch([](SettingsStore& s) {
        EXPECT_TRUE(s.SetInt("Window", "left", 1));
        EXPECT_TRUE(s.SetInt("Window", "top", 2));
        EXPECT_TRUE(s.Remove("Recent File List"));
    }));
    SetAtomicWriteStepHookForTests(nullptr);
    // Three changes inside Batch reach the rename step once, so the file is written once.
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(SettingsStore(file).GetInt("Window", "top"), 2);
}

// ---- window placement ----

TEST(WindowPlacementText, TenNumbersRoundTripNineAreIgnored) {
    // Ten numbers in the order they are formatted: two flags, four coordinates, then the
    // rectangle.
    WindowPlacement p{0, 3, -1, -1, -8, -8, ScreenRect{10, 20, 810, 620}};
    EXPECT_EQ(FormatWindowPlacement(p), "0,3,-1,-1,-8,-8,10,20,810,620");
    EXPECT_EQ(ParseWindowPlacement(FormatWindowPlacement(p)), p);

    const std::vector<std::pair<const char*, bool>> cases = {
        {"0,1,2,3,4,5,6,7,8,9", true},
        {" 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 trailing", true},  // as sscanf: blanks before numbers, rest ignored
        {"0,1,2,3,4,5,6,7,8", false},
        {"0,1,2,3,4,5,6,7,8,", false},
        {"0;1;2;3;4;5;6;7;8;9", false},
        {"0,1,2,3,4,x,6,7,8,9", false},
        {"", false},
    };
    // Like sscanf: ten numbers with blanks before them parse and trailing text is ignored; nine, a
    // trailing comma, semicolons, a letter or empty text give nothing.
    for (const auto& [text, ok] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseWindowPlacement(text).has_value(), ok);
    }
}

using WindowPlacementStore = SettingsFolder;

TEST_F(WindowPlacementStore, TheWindowRectangleWinsOverThePlacement) {
    const std::vector<ScreenRect> displays = {{0, 0, 1280, 1024}};
    SettingsStore store(file);
    // Nothing stored yet, so there is no start rectangle.
    EXPECT_FALSE(ReadStartupRect(store, displays).has_value());

    WriteWindowPlacement(store, WindowPlacement{7, 1, 0, 0, 0, 0, ScreenRect{100, 100, 900, 700}});
    // The flags 7 are written as 0.
    EXPECT_EQ(store.GetString("Settings", "WindowPos"), "0,1,0,0,0,0,100,100,900,700");  // flags 0
    EXPECT_EQ(ReadStartupRect(store, displays), (ScreenRect{100, 100, 900, 700}));

    WriteWindowRect(store, ScreenRect{50, 60, 1050, 860}, kShowMaximized);
    SettingsStore again(file);
    // The "Window" rectangle written later wins over the stored placement.
    EXPECT_EQ(ReadStartupRect(again, displays), (ScreenRect{50, 60, 1050, 860}));
    EXPECT_EQ(ReadShowState(again), kShowMaximized);

    // An empty "Window" rectangle leaves the placement.
    WriteWindowRect(again, ScreenRect{0, 0, 0, 0}, kShowNormal);
    EXPECT_EQ(ReadStartupRect(again, displays), (ScreenRect{100, 100, 900, 700}));
    // Nine numbers: no placement.
    again.SetString("Settings", "WindowPos", "0,1,0,0,0,0,100,100,900");
    // The placement no longer parses and the "Window" rectangle is empty, so there is no start
    // rectangle.
    EXPECT_FALSE(ReadStartupRect(again, displays).has_value());
}

TEST_F(WindowPlacementStore, TheShowStateDefaultsToNormalAndIsNeverHidden) {
    SettingsStore store(file);
    EXPECT_EQ(ReadShowState(store), kShowNormal);
    // A stored hide state reads as normal, so the window never starts hidden.
    store.SetInt("Window", "show", kShowHide);
    EXPECT_EQ(ReadShowState(store), kShowNormal);
    store.SetInt("Window", "show", kShowMinimized);
    EXPECT_EQ(ReadShowState(store), kShowMinimized);
}

TEST(WindowPlacementDisplays, ARectangleOnNoDisplayReturnsToThePrimaryOne) {
    // The primary display comes first; the second lies to its right.
    const std::vector<ScreenRect> two = {{0, 0, 1280, 1024}, {1280, 0, 3200, 1080}};
    struct Case {
        const char* name;
        ScreenRect in, out;
    };
    // An 800-wide rectangle right of all moves so its right edge meets the primary's 1280: 480 to
    // 1280. One above all moves its top to 0, keeping its 600 height. A 4000 x 2000 one, larger
    // than the primary, becomes the primary.
    const std::vector<Case> cases = {
        {"on the primary", {100, 100, 900, 700}, {100, 100, 900, 700}},
        {"on the second", {2000, 100, 2800, 700}, {2000, 100, 2800, 700}},
        {"partly visible", {-700, -10, 100, 590}, {-700, -10, 100, 590}},
        {"right of all", {4000, 100, 4800, 700}, {480, 100, 1280, 700}},
        {"above all", {100, -900, 900, -300}, {100, 0, 900, 600}},
        {"larger than the primary", {-5000, -5000, -1000, -3000}, {0, 0, 1280, 1024}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MoveOntoDisplays(c.in, two), c.out);
    }
    // With no displays the rectangle is returned unchanged.
    EXPECT_EQ(MoveOntoDisplays({4000, 0, 4100, 100}, {}), (ScreenRect{4000, 0, 4100, 100}));
}

// ---- recent files ----

TEST(RecentFiles, MostRecentFirstTenAtMostNoDuplicates) {
    RecentFileList list;
    // Twelve adds keep the last ten: layout12 first, layout3 last.
    for (int i = 1; i <= 12; ++i) list.Add("/daten/layout" + std::to_string(i) + ".kqf");
    ASSERT_EQ(list.Size(), 10u);
    EXPECT_EQ(list.At(0), "/daten/layout12.kqf");
    EXPECT_EQ(list.At(9), "/daten/layout3.kqf");
    list.Add("/daten/./layout7.kqf");  // the same file moves up
    EXPECT_EQ(list.Size(), 10u);
    // The path is stored in normal form, without "./".
    EXPECT_EQ(list.At(0), "/daten/layout7.kqf");
    EXPECT_EQ(list.At(1), "/daten/layout12.kqf");
    list.RemoveFirst();
    EXPECT_EQ(list.At(0), "/daten/layout12.kqf");
    EXPECT_EQ(list.Size(), 9u);

    RecentFileList empty;
    // RemoveFirst on an empty list does nothing, and a path with a line break is not added.
    empty.RemoveFirst();
    empty.Add("/daten/zwei\nZeilen.kqf");
    EXPECT_TRUE(empty.Empty());
    empty.Add("relativ.kqf");
    // A relative path is stored as an absolute one.
    EXPECT_TRUE(empty.At(0).is_absolute());
}

TEST(RecentFiles, TheMenuShowsBareFileNames) {
    RecentFileList list;
    list.Add("/home/anna/Aufträge/Müller & Söhne.kqf");
    list.Add("/tmp/b.kqf");
    // Newest first, bare file names, and '&' doubled so the menu shows it literally.
    EXPECT_EQ(list.MenuText(0), "&1 b.kqf");
    EXPECT_EQ(list.MenuText(1), "&2 Müller && Söhne.kqf");
}

// Each entry has a digit of its own as its mnemonic: 1 to 9, and 0 for the tenth.
TEST(RecentFiles, EveryEntryHasADigitOfItsOwn) {
    RecentFileList list;
    // Adding from l10 down to l1 leaves l1 first.
    for (int i = 10; i >= 1; --i) list.Add("/daten/l" + std::to_string(i) + ".kqf");
    ASSERT_EQ(list.Size(), 10u);
    const std::vector<std::string> expected = {"&1 l1.kqf", "&2 l2.kqf", "&3 l3.kqf", "&4 l4.kqf", "&5 l5.kqf",
                                               "&6 l6.kqf", "&7 l7.kqf", "&8 l8.kqf", "&9 l9.kqf", "1&0 l10.kqf"};
    std::vector<std::string> labels;
    for (size_t i = 0; i < list.Size(); ++i) labels.push_back(list.MenuText(i));
    EXPECT_EQ(labels, expected);
}

using RecentFilesStore = SettingsFolder;

TEST_F(RecentFilesStore, WrittenAsFile1ToFileNAndReadBack) {
    SettingsStore store(file);
    // A stale entry from a longer list.
    store.SetString("Recent File List", "File9", "/alt/vergessen.kqf");
    RecentFileList list;
    list.Add("/a/eins.kqf");
    list.Add("/a/zwei.kqf");
    ASSERT_TRUE(list.Write(store));
    EXPECT_EQ(store.GetString("Recent File List", "File1"), "/a/zwei.kqf");
    EXPECT_EQ(store.GetString("Recent File List", "File2"), "/a/eins.kqf");
    // Write clears slots beyond its entries, so File9 reads empty.
    EXPECT_EQ(store.GetString("Recent File List", "File9"), "");

    SettingsStore again(file);
    again.SetString("Recent File List", "File5", "/a/zwei.kqf");  // a repeat is read once
    RecentFileList read;
    read.Read(again);
    // Read goes from File1 on and drops the repeat in File5.
    EXPECT_EQ(read.Entries(), (std::vector<fs::path>{"/a/zwei.kqf", "/a/eins.kqf"}));
}

}  // namespace
}  // namespace vx
