/*
 * Tests that a StartupBindings object installs its services while it lives and removes them all
 * when destroyed: the host services, the picture-loader hooks, the wait cursor's indicator, the
 * missing-picture prompt and the monitor profile name. The fixture restores the picture-loader
 * hooks and clears the profile descriptions in its destructor, so no test passes global state on
 * to the next. LoadCmykPicture writes a small TIFF and loads it through LoadPictureBuffer. A test
 * can then compare the bytes from a load with colour management against a load without it. In each
 * test the bindings are built first and the services are queried inside their scope.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "../colourmanagement/CatalogueFolders.h"
#include "../imaging/JpegFixtures.h"
#include "../imaging/TiffFixtures.h"
#include "../imaging/TestBuffers.h"
#include "app/SettingsStore.h"
#include "app/StartupBindings.h"
#include "colourmanagement/DeviceProfiles.h"
#include "document/LayoutXmlReader.h"
#include "document/WaitCursor.h"
#include "host/HostService.h"
#include "host/ViewServices.h"
#include "imaging/ImageFileType.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "model/ImageInfoReaders.h"
#include "model/PictureLoader.h"
#include "model/ProfileDescriptions.h"
#include "printing/BusyIndicator.h"
#include "printing/PrinterSetupServices.h"
#include "support/RecordingApplicationState.h"
#include "support/RecordingHost.h"
#include "support/RecordingImageNotFoundPrompt.h"
#include "support/RecordingPorts.h"
#include "support/TestFolders.h"

namespace fs = std::filesystem;

namespace vx {
namespace {

class Bindings : public testing::Test {
protected:
    Bindings() {
        folders.AddDefaults();
        // SetPictureLoaderHooks returns the hooks it replaces. Setting empty hooks and putting the
        // returned ones straight back reads the current hooks without changing them.
        saved = SetPictureLoaderHooks({});
        SetPictureLoaderHooks(saved);
    }
    ~Bindings() override {
        // Puts back whatever hooks were present before the test, even if a test or a
        // StartupBindings left others installed.
        SetPictureLoaderHooks(saved);
        SetProfileDescriptions({});
    }

    /// A white CMYK picture (no ink) loaded for the screen. CMYK JPEGs are refused by
    /// the JPEG reader, so the picture is a TIFF.
    std::vector<uint8_t> LoadCmykPicture() {
        // A 4 by 4 picture has 16 pixels, and the tests expect 64 bytes back from it, which is 4
        // bytes per pixel.
        test::TiffFixture fixture;
        fixture.width = fixture.length = 4;
        fixture.photometric = PHOTOMETRIC_SEPARATED;
        fixture.samples = 4;
        const fs::path path = root.Path() / "cmyk.tif";
        test::WriteBytes(path, test::EncodeTiff(fixture));
        CLayoutSetting layout(true);
        CImageObj item(true);
        // The layout lives only for this load; the item points to it as its owner.
        item.SetOwner(&layout);
        item.SetFilePath(path);
        EXPECT_TRUE(ReadTiffInfo(item));
        item.SetFileType(kFileTypeTiff);
        item.SetColorSpace(FourCC("CMYK"));
        item.SetSourceProfile("");  // the CMYK default
        Rect16 target;
        target.Set(0, 0, 4, 4);
        // Scale 1 into a 4 by 4 target. A null buffer gives an empty vector, and the callers' size
        // assertions then report the failure.
        DibBufferPtr buffer = LoadPictureBuffer(item, 1, target);
        return buffer ? test::AllPixels(buffer.get()) : std::vector<uint8_t>();
    }

    test::TestRoot root;
    test::CatalogueFolders folders;
    test::RecordingMessagePort messages;
    test::ScopedPorts ports{&messages};
    test::RecordingApplicationState app;
    test::RecordingShell shell;
    PictureLoaderHooks saved;
};

// Loads the same picture twice under one binding. The second load uses a colorManage hook that
// does nothing and reports success, so the colour step is the only difference between the two
// results.
TEST_F(Bindings, ACmykPictureIsColourManagedOnceBound) {
    std::vector<uint8_t> managed, plain;
    {
        StartupBindings bindings({&app, &shell});
        managed = LoadCmykPicture();
        // The same load with colour management taken out again.
        const PictureLoaderHooks bound = SetPictureLoaderHooks({});
        PictureLoaderHooks unmanaged = bound;
        unmanaged.colorManage = [](DibBuffer*, CImageObj&, int) { return true; };
        SetPictureLoaderHooks(unmanaged);
        plain = LoadCmykPicture();
        SetPictureLoaderHooks(bound);
    }
    // On failure, the recorded message ids show what the load complained about.
    ASSERT_EQ(managed.size(), 64u) << testing::PrintToString(messages.Ids());
    ASSERT_EQ(plain.size(), 64u);
    EXPECT_NE(managed, plain) << "the picture went through the CMYK profile";
    // Paper white of the CMYK default is darker than the screen's white.
    EXPECT_LT(managed[0], 250);
    EXPECT_EQ(managed[3], 255);
}

TEST_F(Bindings, HostServicesComeAndGo) {
    {
        StartupBindings bindings({&app, &shell});
        EXPECT_EQ(HostService<ApplicationState>(), &app);
        EXPECT_EQ(HostService<Shell>(), &shell);
        EXPECT_NE(HostService<ViewServices>(), nullptr);
        ASSERT_NE(HostService<PrinterSetupServices>(), nullptr);
        // With only the application state and the shell bound, the output colour dialog reports
        // false.
        EXPECT_FALSE(HostService<PrinterSetupServices>()->RunOutputColorDialog());
    }
    // Once the bindings are destroyed, every lookup is null again.
    EXPECT_EQ(HostService<ApplicationState>(), nullptr);
    EXPECT_EQ(HostService<Shell>(), nullptr);
    EXPECT_EQ(HostService<ViewServices>(), nullptr);
    EXPECT_EQ(HostService<PrinterSetupServices>(), nullptr);

    // The shell comes later than the bindings, with the main frame.
    StartupBindings bindings({&app, nullptr});
    // A null shell at construction leaves the Shell service unset until BindShell supplies one.
    EXPECT_EQ(HostService<Shell>(), nullptr);
    bindings.BindShell(&shell, nullptr);
    EXPECT_EQ(HostService<Shell>(), &shell);
}

/// Counts the wait cursor's turns.
struct CountingBusy final : BusyIndicator {
    int begun = 0;
    int shown = 0;
    void BeginBusy() override { ++begun, ++shown; }
    void EndBusy() override { --shown; }
};

// The long steps of the core and the layout reader ask the window side through these;
// bound only to the printer manager, they showed no cursor and asked nothing.
TEST_F(Bindings, TheWaitCursorAndTheMissingPictureQuestionReachTheWindowSide) {
    CountingBusy busy;
    test::RecordingImageNotFoundPrompt prompt;
    // The folder "weg" is never created, so loading the layout has to ask the prompt about this
    // path.
    const fs::path missing = root.Path() / "weg" / "a.jpg";
    // A minimal layout file with one image object whose Dir and File point at the missing picture.
    test::WriteFileBytes(root.Path() / "l.kqf",
                         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root><header><Version>1500</Version>"
                         "<Platform>Win</Platform><OSVersion>x</OSVersion></header><layout></layout><object>"
                         "<image><Dir>\"" + missing.parent_path().string() + "/\"</Dir><File>\"a.jpg\"</File>"
                         "</image></object></root>\n");
    {
        HostBindingPorts ports;
        ports.application = &app;
        ports.shell = &shell;
        ports.busy = &busy;
        ports.imageNotFound = &prompt;
        StartupBindings bindings(ports);
        {
            // The counts show that constructing a WaitCursor begins the busy state and destroying
            // it ends it.
            WaitCursor wait;
            EXPECT_EQ(busy.shown, 1);
        }
        EXPECT_EQ(busy.begun, 1);
        EXPECT_EQ(busy.shown, 0);
        messages.answer = kIdYes;  // the test's folders hold none of the layout's profiles
        const LayoutLoad load = LoadLayoutXml(root.Path() / "l.kqf");
        EXPECT_TRUE(load.Ok()) << testing::PrintToString(messages.Ids());
        // The prompt is asked exactly once, with the full path of the missing picture.
        EXPECT_EQ(prompt.asked, (std::vector<std::string>{missing.string()}));
    }
    // Gone with the bindings: the window side may be gone too.
    { WaitCursor wait; }
    // begun stays at 1 because a WaitCursor made after the bindings are gone no longer reaches the
    // indicator.
    EXPECT_EQ(busy.begun, 1);
    EXPECT_EQ(HostService<BusyIndicator>(), nullptr);
    EXPECT_EQ(HostService<ImageNotFoundPrompt>(), nullptr);
}

// While a settings store is bound, the name stored in it wins over the monitorProfile callback.
// With nothing stored, the result is the unbound fallback rather than the callback's "nicht.icc".
// Without a store, the callback answers. Destroying the bindings brings back the fallback.
TEST_F(Bindings, TheMonitorProfileFollowsTheSettingsStore) {
    SettingsStore store(root.Path() / "VellicorEX_Settings.ini");
    const std::string fallback = GetMonitorProfileName();
    {
        HostBindingPorts ports{&app, nullptr};
        ports.monitorProfile = [] { return std::string("nicht.icc"); };
        ports.settings = &store;
        StartupBindings bindings(ports);
        EXPECT_EQ(GetMonitorProfileName(), fallback) << "none chosen";
        const auto choose = [&](const char* profile) {
            store.SetString(SettingsStore::kMonitorProfileSection, SettingsStore::kMonitorProfileKey, profile);
        };
        choose("Bildschirm.icc");
        EXPECT_EQ(GetMonitorProfileName(), "Bildschirm.icc");
        // A full path is returned exactly as it was stored.
        choose("/opt/farben/eizo.icc");
        EXPECT_EQ(GetMonitorProfileName(), "/opt/farben/eizo.icc");
    }
    EXPECT_EQ(GetMonitorProfileName(), fallback);
    {
        HostBindingPorts ports{&app, nullptr};
        ports.monitorProfile = [] { return std::string("gewählt.icc"); };
        StartupBindings bindings(ports);
        EXPECT_EQ(GetMonitorProfileName(), "gewählt.icc");
    }
}

}  // namespace
}  // namespace vx
