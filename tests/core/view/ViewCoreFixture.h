/*
 * Provides the fixture for the layout view core tests, built from two fakes. FakeViewWindow stands
 * in for the window port: it records invalidations, redraw switches, scroll bars, page prompts and
 * frame commands, and queues posted tasks until RunPosted. ZoomRecordingTools records each zoom
 * pair it is given. ViewCoreTest builds a three-page free layout and installs the application
 * state, ports, tool windows and a one-view shell, all before the core exists. SetUp then opens
 * the layout in a LayoutViewCore wired to the fake window.
 */
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/model/LayoutFixture.h"
#include "host/HostService.h"
#include "host/Shell.h"
#include "host/ToolWindows.h"
#include "model/UndoStore.h"
#include "support/OneViewShell.h"
#include "support/RecordingApplicationState.h"
#include "support/RecordingPorts.h"
#include "view/CGPView.h"
#include "view/LayoutViewCore.h"
#include "view/ZoomPageBar.h"

namespace vx::test {

/// A window of a given client size that records what the view logic asks of it and
/// keeps posted tasks until RunPosted.
struct FakeViewWindow : ViewWindowPort {
    PixelPoint client{400, 300};
    PixelPoint ppi{96, 96};
    int invalidations = 0;
    std::vector<PixelRect> rects;
    std::vector<std::pair<PixelRect, PixelRect>> rulerBands;
    std::vector<bool> redraws;
    int paints = 0;
    ScrollSizes shownSizes;
    PixelPoint shownPosition;
    std::deque<std::function<void()>> posted;
    // Left empty, so AskPageNumber gives no answer unless a test sets one.
    std::optional<int> pageAnswer;
    std::vector<std::pair<int, int>> pagesAsked;
    std::vector<int> frameCommands;

    PixelPoint ClientSize() const override { return client; }
    PixelPoint PixelsPerInch() const override { return ppi; }
    FitMetrics Metrics() const override { return {2, 4, 17}; }
    void SetRedraw(bool on) override { redraws.push_back(on); }
    // A null rectangle counts as a whole-client invalidation, and any other is kept, so tests can
    // tell the two apart.
    void InvalidateClient(const PixelRect* rect) override {
        if (rect) rects.push_back(*rect);
        else ++invalidations;
    }
    void InvalidateRulerBands(const PixelRect& top, const PixelRect& left) override { rulerBands.emplace_back(top, left); }
    void PaintNow() override { ++paints; }
    void ShowScrollBars(const ScrollSizes& sizes, PixelPoint position) override {
        shownSizes = sizes;
        shownPosition = position;
    }
    // Tasks are only queued here, so a posted task's effect shows only after RunPosted.
    void Post(std::function<void()> task) override { posted.push_back(std::move(task)); }
    std::optional<int> AskPageNumber(int current, int count) override {
        pagesAsked.emplace_back(current, count);
        return pageAnswer;
    }
    void PostFrameCommand(int id) override { frameCommands.push_back(id); }
    // Drains in posting order until empty, so tasks posted while draining run in the same call.
    // Each task is moved out and popped before it runs.
    void RunPosted() {
        while (!posted.empty()) {
            auto task = std::move(posted.front());
            posted.pop_front();
            task();
        }
    }
};

/// Tool windows whose zoom box is a bar logic when given one; records the ratios.
struct ZoomRecordingTools : NoToolWindows {
    std::vector<ZoomRatio> zooms;
    ZoomPageBarLogic* bar = nullptr;
    // The pair is always recorded; it is forwarded only when a test has attached a bar, since bar
    // starts null.
    void SetZoom(int32_t n, int32_t d) override {
        zooms.push_back({n, d});
        if (bar) bar->SetZoom(n, d);
    }
    std::vector<std::filesystem::path> ChooseImageFiles(const std::filesystem::path&) override { return {}; }
};

/// A free layout of three pages of 1200 x 1000 units (margins 100) open in a view of
/// 400 x 300 pixels, with the application's state, undo store, ports and shell.
struct ViewCoreTest : testing::Test {
    TestLayout t;
    UndoStore undo;
    InstalledApplicationState app;
    RecordingMessagePort messages;
    RecordingStatusPort status;
    ScopedPorts ports{&messages, nullptr, &status};
    ZoomRecordingTools tools;
    // Members are built in declaration order, so these services are installed before view and core
    // are constructed and removed after they are destroyed.
    ScopedHostService<ToolWindows> installTools{&tools};
    OneViewShell shell;
    ScopedHostService<Shell> installShell{&shell};
    CGPView view;
    FakeViewWindow window;
    LayoutViewCore core{view, window};

    // The undo store, active layout and shell view are set before OnInitialUpdate so the core
    // finds them when it opens the layout.
    void SetUp() override {
        t.layout.SetType(kRecordTypeLayout);
        t.layout.SetFree(1);
        t.layout.SetPageNumber(3);
        app.undo = &undo;
        app.active = &t.layout;
        shell.view = &core;
        core.OnInitialUpdate(&t.layout);
    }

    // Reads the zoom as stored in the layout's view state block, not as the core reports it.
    ZoomRatio Zoom() const {
        const ViewStateBlock* b = t.layout.GetViewState();
        return {b->zoomNumerator, b->zoomDenominator};
    }
    // Writes straight into the view state, bypassing the core, so nothing is redrawn or announced.
    void SetZoomPair(ZoomRatio z) {
        t.layout.GetViewState()->zoomNumerator = z.numerator;
        t.layout.GetViewState()->zoomDenominator = z.denominator;
    }
    CommandState State(int id) {
        CommandState s;
        core.OnUpdateCommand(id, s);
        return s;
    }
};

}  // namespace vx::test
