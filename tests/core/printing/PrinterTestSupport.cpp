/*
 * Test helpers for the printer manager suites. ScriptedModules hands out each driver module
 * wrapped in a ScriptedModule; every call on it is appended to the shared `calls` log, and Fails
 * then decides whether the call returns its operation's failure value instead of being forwarded.
 * TestModels writes descriptor texts into a fresh temporary folder and reads a catalogue from it,
 * and TestModelModules keeps one such catalogue and locator for the whole process. The recording
 * services log their calls by name so that tests can compare call sequences. DumpLayout writes a
 * layout as "name=value" lines that RecordFields can split again, and ShippedPrinters assembles
 * queues, scripted modules, recorders and a manager, and checks the current-printer invariant when
 * it is destroyed.
 */
#include "PrinterTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "model/ItemFactory.h"
#include "model/ObjectList.h"
#include "platform/driver/DescribedModuleLocator.h"

namespace vx::test {
namespace {

// A module that numbers its calls through the owning ScriptedModules.
class ScriptedModule : public DriverModule {
public:
    // Holds a reference to the owner, so the ScriptedModules that loaded this module must outlive
    // it; `printer` is the queue name stamped on every logged call.
    ScriptedModule(std::unique_ptr<DriverModule> inner, ScriptedModules& owner, std::string printer)
        : mInner(std::move(inner)), mOwner(owner), mPrinter(std::move(printer)) {}

    // Forwarded without logging or failing, so Provides never counts toward `failCall`.
    bool Provides(DriverOperation op) const override { return mInner->Provides(op); }
    int Open(std::string_view printer, std::string_view port, int mode, const std::string* settings,
             DriverHandle& handle) override {
        // A failing Open returns 1 without reaching the inner module, so the caller's handle is
        // never filled in.
        return Failed(DriverOperation::Open) ? 1 : mInner->Open(printer, port, mode, settings, handle);
    }
    int GetDriverInfo(DriverHandle h, DriverInfo& info) override {
        return Failed(DriverOperation::GetDriverInfo) ? 0 : mInner->GetDriverInfo(h, info);
    }
    int GetCommandLevel(DriverHandle h, DriverItem item) override {
        // The item is logged with the call, so a `refuse` predicate can fail the call for one item
        // only.
        return Failed(DriverOperation::GetCommandLevel, item) ? -1 : mInner->GetCommandLevel(h, item);
    }
    int GetRange(DriverHandle h, DriverItem item, const DriverWords& q, DriverValue& v) override {
        // The query words are logged as well, so a refusal can depend on what was asked, not just
        // on the item.
        return Failed(DriverOperation::GetRange, item, q) ? kDriverRefused : mInner->GetRange(h, item, q, v);
    }
    int GetData(DriverHandle h, DriverItem item, const DriverWords& q, DriverValue& v) override {
        return Failed(DriverOperation::GetData, item, q) ? kDriverRefused : mInner->GetData(h, item, q, v);
    }
    int SetData(DriverHandle h, DriverItem item, const DriverWords& v) override {
        // For SetData the logged words are the value being written, which is what `refuse`
        // predicates such as a PrintMode check look at.
        return Failed(DriverOperation::SetData, item, v) ? kDriverRefused : mInner->SetData(h, item, v);
    }
    std::unique_ptr<PrintDevice> CreateDC(DriverHandle h) override {
        // A failing CreateDC yields no device.
        return Failed(DriverOperation::CreateDC) ? nullptr : mInner->CreateDC(h);
    }
    int ResetDC(DriverHandle h, PrintDevice& d) override {
        return Failed(DriverOperation::ResetDC) ? 0 : mInner->ResetDC(h, d);
    }
    int DeleteDC(DriverHandle h, std::unique_ptr<PrintDevice> d) override {
        // When the call fails, `d` is not passed on and is destroyed as this method returns.
        return Failed(DriverOperation::DeleteDC) ? 0 : mInner->DeleteDC(h, std::move(d));
    }
    std::string GetDevMode(DriverHandle h) override {
        // A failing GetDevMode answers with an empty settings string.
        return Failed(DriverOperation::GetDevMode) ? std::string() : mInner->GetDevMode(h);
    }
    int UpdateDevMode(DriverHandle h, const std::string& s) override {
        return Failed(DriverOperation::UpdateDevMode) ? kDriverRefused : mInner->UpdateDevMode(h, s);
    }
    int Close(DriverHandle h) override { return Failed(DriverOperation::Close) ? 0 : mInner->Close(h); }

private:
    // Logs first and only then asks Fails, because Fails compares the log size with `failCall`:
    // with failCall 3, the third logged call makes the size 3 and fails, and every later call
    // makes it 4 or more and goes through.
    bool Failed(DriverOperation op, std::optional<DriverItem> item = std::nullopt, const DriverWords& words = {}) {
        mOwner.calls.push_back({op, item, words, mPrinter});
        return mOwner.Fails(mOwner.calls.back());
    }

    std::unique_ptr<DriverModule> mInner;
    ScriptedModules& mOwner;
    std::string mPrinter;
};

// Points are written as "x,y", rectangles as "left,top,right,bottom", integral values in decimal,
// and any other alternative as "?"; for example LayoutPoint{4209, 2976} becomes "4209,2976".
std::string Text(const PropertyValue& v) {
    return std::visit(
        [](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, LayoutPoint>) return std::to_string(x.x) + "," + std::to_string(x.y);
            else if constexpr (std::is_same_v<T, LayoutRect>)
                return std::to_string(x.left) + "," + std::to_string(x.top) + "," + std::to_string(x.right) + "," +
                       std::to_string(x.bottom);
            else if constexpr (std::is_integral_v<T>) return std::to_string(x);
            else return "?";
        },
        v);
}

// Writes one "prefix name=value" line per property of the record and leaves out Link and Bitmap
// values.
void DumpProperties(std::ostringstream& out, CObjNode& record, const std::string& prefix) {
    for (const CPropertyMember& m : record.InitPropertyNames()) {
        if (m.Type() == ValueType::Link || m.Type() == ValueType::Bitmap) continue;
        // Reading the layout margins through their name normalises and stores them.
        if (m.Name() == "mLayoutAreaMgn") {
            out << prefix << m.Name() << "=" << Text(static_cast<CLayoutSetting&>(record).GetLayoutAreaMgn()) << "\n";
            continue;
        }
        out << prefix << m.Name() << "=" << Text(m.Get()) << "\n";
    }
}

}  // namespace

// Chooses the locator registered for the queue name, or the fallback otherwise. A null module is
// returned unwrapped, so a queue that cannot load logs no calls.
std::unique_ptr<DriverModule> ScriptedModules::Load(const PrintQueue& queue) {
    auto it = byQueue.find(queue.name);
    std::unique_ptr<DriverModule> inner = (it == byQueue.end() ? mFallback : *it->second).Load(queue);
    if (!inner) return nullptr;
    return std::make_unique<ScriptedModule>(std::move(inner), *this, queue.name);
}

bool ScriptedModules::Fails(const DriverCall& call) const {
    // A `failCall` of zero or less turns off counting. Either the call number or the `refuse`
    // predicate can fail a call.
    return (failCall > 0 && static_cast<int>(calls.size()) == failCall) || (refuse && refuse(call));
}

TestModels::TestModels(const std::vector<std::string>& descriptors) {
    // The static counter gives every TestModels in the process its own folder, and remove_all
    // clears anything left in it from an earlier run.
    static int counter = 0;
    mFolder = std::filesystem::path(::testing::TempDir()) / ("vx-models-" + std::to_string(++counter));
    std::filesystem::remove_all(mFolder);
    std::filesystem::create_directories(mFolder);
    // Files are named model0.xml, model1.xml and so on. The XML declaration is prepended, so a
    // descriptor holds only the element. Each stream is a temporary that closes at the end of its
    // statement, before the folder is read.
    for (size_t i = 0; i < descriptors.size(); ++i)
        std::ofstream(mFolder / ("model" + std::to_string(i) + ".xml"))
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" << descriptors[i];
    mCatalogue = ModelCatalogue::LoadFolder(mFolder);
}

std::unique_ptr<LayoutSnapshot> RecordingLayoutServices::SnapshotLayout(CLayoutSetting&) {
    // Counts live snapshots and logs "FreeLayoutSnapshots" when one is destroyed, so a test sees
    // when the caller drops it; the services object must outlive every snapshot.
    struct Snapshot : LayoutSnapshot {
        RecordingLayoutServices& owner;
        explicit Snapshot(RecordingLayoutServices& o) : owner(o) { ++owner.snapshotsAlive; }
        ~Snapshot() override {
            --owner.snapshotsAlive;
            owner.log.push_back("FreeLayoutSnapshots");
        }
    };
    log.push_back("SnapshotLayout");
    return std::make_unique<Snapshot>(*this);
}

void RecordingLayoutServices::RestoreLayoutSnapshot(CLayoutSetting&, LayoutSnapshot&) {
    log.push_back("RestoreLayoutSnapshot");
}

int RecordingLayoutServices::Relayout(CLayoutSetting& layout) {
    log.push_back("Relayout");
    // The hook runs before the scripted result is returned, so a test can change the page counts
    // the caller will read after relayout.
    if (onRelayout) onRelayout(layout);
    return relayoutResult;
}

bool RecordingImagingServices::ProfileFileExists(const std::string& d) {
    return std::find(existing.begin(), existing.end(), d) != existing.end();
}

bool RecordingImagingServices::IsPlainProfile(const std::string& d) {
    return std::find(plain.begin(), plain.end(), d) != plain.end();
}

// Writes the properties, then the nine texts in a fixed order, the input resolution, the view
// state if there is one, each item with its index, and finally the current item's id, so two equal
// layouts give equal strings.
std::string DumpLayout(CLayoutSetting& layout) {
    std::ostringstream out;
    DumpProperties(out, layout, "");
    const LayoutTexts& t = layout.Texts();
    for (const std::string* s : {&t.printerModel, &t.paperSizeName, &t.mediaTypeName, &t.paperSourceName,
                                 &t.printerName, &t.headerText, &t.footerText, &t.printerProfile, &t.monitorProfile})
        out << "text=" << *s << "\n";
    out << "input resolution=" << layout.GetInputResolution() << "\n";
    if (const ViewStateBlock* v = layout.GetViewState())
        out << "view=" << v->zoomNumerator << "/" << v->zoomDenominator << " " << v->statusA << "\n";
    int index = 0;
    // Items are numbered from 0 in list order, giving prefixes such as "item 0 ".
    for (CLayoutObj* item = layout.GetFirstItem(); item; item = item->NextItem(), ++index) {
        const std::string prefix = "item " + std::to_string(index) + " ";
        out << prefix << "id=" << item->GetObjectId() << " kind=" << item->GetKind() << "\n";
        DumpProperties(out, *item, prefix);
    }
    // Writes 0 when there is no current item.
    out << "current=" << (layout.GetCurrentItem() ? layout.GetCurrentItem()->GetObjectId() : 0) << "\n";
    return out.str();
}

// Splits each line at its first '=', so a value may itself contain '='. Lines without '=' are
// skipped, and for a repeated key the last line wins.
std::map<std::string, std::string> RecordFields(const std::string& record) {
    std::map<std::string, std::string> fields;
    std::istringstream in(record);
    for (std::string line; std::getline(in, line);)
        if (size_t eq = line.find('='); eq != std::string::npos) fields[line.substr(0, eq)] = line.substr(eq + 1);
    return fields;
}

// Both statics are built on the first call and shared by every test after that. The models are
// constructed first, so the catalogue outlives the locator that reads it.
DriverModuleLocator& TestModelModules() {
    static const TestModels models({
        R"(<printer-model format="1" name="TEVRA Rolle" family="48" class="1" resolution="720"
            items="203 205" inks="2" layout-flags="3" largest-width="3290" largest-length="150000">
          <paper id="100" width="2100" height="3300" name="330 mm"/>
          <source id="256" name="Rolle" roll="1" roll-options="1" papers="100" media="1"
                  margins="30 0 30 0" maximum-margins="30 0 30 0"/>
          <medium id="1" name="Papier" profile="Papier.icc"><ink id="2" modes="2"/></medium>
        </printer-model>)",
        R"(<printer-model format="1" name="TEVRA Breit" family="48" class="1" resolution="720"
            items="203" inks="2" layout-flags="3" largest-width="3290" largest-length="150000">
          <paper id="50000" width="2100" height="2970" name="Papier 50000"/>
          <source id="40000" name="Fach 40000" papers="50000" media="60000"
                  margins="30 30 30 140" maximum-margins="30 30 30 30"/>
          <medium id="60000" name="Medium 60000" profile="Medium.icc"><ink id="2" modes="2"/></medium>
        </printer-model>)",
    });
    static DescribedModuleLocator locator(models.Catalogue());
    return locator;
}

// The item gets its owner and position before it is appended. The raw pointer is taken beforehand
// because the append may take ownership out of `item`, and the id is read after the append.
uint32_t AddImage(CLayoutSetting& layout, int32_t x, int32_t y) {
    std::unique_ptr<CLayoutObj> item = DefaultItemFactory().Create(kKindImage, "Bild");
    item->SetOwner(&layout);
    item->SetPosition(x, y);
    CLayoutObj* raw = item.get();
    EXPECT_TRUE(AppendObject(layout.ItemListHead(), item));
    return raw->GetObjectId();
}

void ExpectPrinterInvariant(const CPrinterManager& manager) {
    EXPECT_EQ(!manager.CurrentPrinter().empty(), manager.IsDriverOpen()) << "current: " << manager.CurrentPrinter();
    if (manager.IsDriverOpen()) {
        EXPECT_EQ(manager.CurrentPrinter(), manager.DriverPrinterName());
    }
}

// The scripted modules fall back to SystemDriverModules for every queue without an entry of its
// own, and P44 is the default queue.
ShippedPrinters::ShippedPrinters() : modules(SystemDriverModules()) {
    queues.Add("P44", "TEVRA Proof 44").isDefault = true;
    queues.Add("P24", "TEVRA Proof 24");
    queues.Add("PA3", "TEVRA Proof A3");
    manager = std::make_unique<CPrinterManager>(queues, modules);
    manager->BindServices(&layouts, &imaging, nullptr);
}

ShippedPrinters::~ShippedPrinters() {
    // Runs the invariant check at the end of every test that uses this fixture, for as long as a
    // manager exists.
    if (manager) ExpectPrinterInvariant(*manager);
}

// The printer name is set before the layout is bound, and no printer is selected for an empty
// name.
std::unique_ptr<CLayoutSetting> ShippedPrinters::BoundLayout(const std::string& printer) {
    auto layout = std::make_unique<CLayoutSetting>(true);
    layout->Texts().printerName = printer;
    manager->BindLayout(layout.get());
    if (!printer.empty()) manager->SelectPrinter(printer, -1);
    return layout;
}

}  // namespace vx::test
