/*
 * A printer setup module whose answers come from a shared model descriptor instead of a device.
 * Open creates a printer's settings, either from the model's defaults or from a settings record,
 * and keeps them in mOpen under a process-unique handle. Every later call looks up that handle
 * first. GetRange and GetData go through Answer, which checks the handle and the model's item
 * before dispatching to Range or Data through a member pointer. SetData edits a copy of the
 * settings and commits it only if Apply and the model's fault check both accept it.
 */
#include "platform/driver/DataDrivenModule.h"

#include <algorithm>
#include <atomic>

#include "platform/driver/PageGeometry.h"
#include "platform/driver/SettingsRecord.h"
#include "platform/system/Folders.h"
#include "platform/system/Paths.h"

namespace vx {
namespace {

// Handles are unique in the process, so that a handle of one module never names a
// printer of another.
DriverHandle NextHandle() {
    // The counter is atomic so that modules on different threads never hand out the same value.
    // The loop skips 0 when the counter wraps, so no handle is ever 0.
    static std::atomic<DriverHandle> next{0};
    DriverHandle h;
    do h = ++next; while (h == 0);
    return h;
}

int32_t MostPrintModes(const PrinterModel& model) {
    // Starts at 1, so a model with no media or inks still reports one print mode.
    int32_t most = 1;
    for (const ModelMedium& m : model.media)
        for (const InkOnMedium& ink : m.inks) most = std::max(most, ink.modes);
    return most;
}

// The word count SetData demands. Print mode takes four words (mode word, quality, medium, ink, in
// the order Apply reads them), the special mode record takes three, and every other item takes
// one.
size_t ValueWords(DriverItem item) {
    switch (item) {
    case DriverItem::PrintMode: return 4;
    case DriverItem::SpecialMode: return 3;
    default: return 1;
    }
}

// Black ink and the black-and-white photo mode both print greys only.
DeviceInk InkOf(const PrinterSettings& s) { return s.ink == kInkColour ? DeviceInk::Colour : DeviceInk::Grey; }

}  // namespace

DataDrivenModule::DataDrivenModule(std::shared_ptr<const PrinterModel> model) : mModel(std::move(model)) {}

DataDrivenModule::OpenPrinter* DataDrivenModule::Find(DriverHandle handle) {
    auto it = mOpen.find(handle);
    return it == mOpen.end() ? nullptr : &it->second;
}

std::filesystem::path DataDrivenModule::ProfilePath(int32_t medium) const {
    const ModelMedium* m = mModel->Medium(medium);
    return m ? DataFolder() / "icc" / m->profile : std::filesystem::path();
}

int DataDrivenModule::Open(std::string_view printer, std::string_view port, int mode,
                           const std::string* settings, DriverHandle& handle) {
    PrinterSettings s;
    // Mode 0 starts from the model's defaults. Mode 2 reads the caller's record and fails if it
    // cannot be read. Any other mode, or mode 2 without a record, is refused. The handle is
    // written only on success.
    if (mode == 0) {
        s = PrinterSettings::Defaults(*mModel);
    } else if (mode == 2 && settings) {
        std::optional<PrinterSettings> read = SettingsRecord::Read(*mModel, *settings);
        if (!read) return kOpenBadSettings;
        s = *read;
    } else {
        return kOpenBadMode;
    }
    handle = NextHandle();
    mOpen[handle] = OpenPrinter{std::string(printer), std::string(port), s};
    return 0;
}

int DataDrivenModule::GetDriverInfo(DriverHandle handle, DriverInfo& info) {
    if (!Find(handle)) return 0;
    info.family = static_cast<uint16_t>(mModel->family);
    info.model = mModel->name;
    return 1;
}

int DataDrivenModule::GetCommandLevel(DriverHandle handle, DriverItem item) {
    if (!Find(handle)) return kDriverNoHandle;
    return mModel->HasItem(item) ? 1 : -1;
}

int DataDrivenModule::Answer(DriverHandle handle, DriverItem item, const DriverWords& query, DriverValue& value,
                             Answerer answerer) {
    OpenPrinter* p = Find(handle);
    if (!p) return kDriverNoHandle;
    if (!mModel->HasItem(item)) return kDriverRefused;
    DriverValue out;
    // The answer is built in a fresh value and moved out only on success, so a refusal leaves the
    // caller's value unchanged.
    if (int r = (this->*answerer)(p->settings, item, query, out); r != 0) return r;
    value = std::move(out);
    return 0;
}

int DataDrivenModule::GetRange(DriverHandle handle, DriverItem item, const DriverWords& query,
                               DriverValue& range) {
    return Answer(handle, item, query, range, &DataDrivenModule::Range);
}

int DataDrivenModule::Range(const PrinterSettings& s, DriverItem item, const DriverWords& query,
                            DriverValue& out) const {
    const PrinterModel& m = *mModel;
    const ModelSource* source = m.Source(s.source);
    switch (item) {
    case DriverItem::PaperOld: out.words = source->papers; return 0;
    case DriverItem::Media: out.words = source->media; return 0;
    case DriverItem::Source:
        for (const ModelSource& src : m.sources) out.words.push_back(src.id);
        return 0;
    // Answers 1 (greys only) when the model lists no colour ink, and 0 otherwise.
    case DriverItem::Monochrome: out.words = {m.HasInk(kInkColour) ? 0 : 1}; return 0;
    case DriverItem::PrintMode: out.words = {MostPrintModes(m)}; return 0;
    case DriverItem::LayoutFlags: out.words = {m.layoutFlags}; return 0;
    // A source that does not take roll paper offers no roll options.
    case DriverItem::RollOptions: out.words = {source->roll ? source->rollOptions : 0}; return 0;
    case DriverItem::HighSpeed: out.words = {1}; return 0;
    case DriverItem::Inks: out.words = m.inks; return 0;
    case DriverItem::SpecialMode:
        // {ink, 15}: the media on which that ink allows "Ultrafine".
        if (query.size() != 2 || query[1] != kUltrafine) return kDriverRefused;
        for (const ModelMedium& md : m.media)
            if (const InkOnMedium* ink = md.Ink(query[0]); ink && ink->ultrafine) out.words.push_back(md.id);
        return 0;
    case DriverItem::InkOnMedium: {
        // {medium, ink}: {ink allowed on the medium, its number of print modes}.
        const ModelMedium* md = query.size() == 2 ? m.Medium(query[0]) : nullptr;
        if (!md) return kDriverRefused;
        // An ink the model lacks counts as not allowed even if the medium lists it. Example: an
        // allowed ink with 3 modes gives {1, 3}, and an unknown ink gives {0, 0}. An unknown
        // medium, or a query that is not two words, is refused.
        const InkOnMedium* ink = m.HasInk(query[1]) ? md->Ink(query[1]) : nullptr;
        out.words = {ink ? 1 : 0, ink ? ink->modes : 0};
        return 0;
    }
    default: return kDriverRefused;
    }
}

int DataDrivenModule::GetData(DriverHandle handle, DriverItem item, const DriverWords& query,
                              DriverValue& value) {
    return Answer(handle, item, query, value, &DataDrivenModule::Data);
}

int DataDrivenModule::Data(const PrinterSettings& s, DriverItem item, const DriverWords& query,
                           DriverValue& out) const {
    const PrinterModel& m = *mModel;
    switch (item) {
    case DriverItem::Orientation: out.words = {s.orientation}; return 0;
    case DriverItem::PaperOld:
        // A model with the newer form answers only the older form's range.
        if (m.HasItem(DriverItem::Paper)) return kDriverRefused;
        out.words = CurrentPaper(m, s).Words();
        return 0;
    case DriverItem::Paper: out.words = CurrentPaper(m, s).Words(); return 0;
    case DriverItem::Source: out.words = {s.source}; return 0;
    case DriverItem::Media: out.words = {s.medium}; return 0;
    case DriverItem::PrintMode: out.words = PrintModeRecord{s.modeWord, s.quality, s.medium, s.ink}.Words(); return 0;
    case DriverItem::LayoutFlags: out.words = {s.layoutFlags}; return 0;
    case DriverItem::RollOptions: out.words = {s.rollOptions}; return 0;
    case DriverItem::HighSpeed: out.words = {s.highSpeed}; return 0;
    case DriverItem::SpecialMode: out.words = s.special.Words(); return 0;
    case DriverItem::Names: {
        if (query.size() != 2) return kDriverRefused;
        const int32_t id = query[1];
        // query[0] picks the kind of name and query[1] the id. The profile-path kind also looks up
        // the medium and answers the full path of its profile as text. An unknown kind or id is
        // refused.
        const ModelPaper* paper = query[0] == kNamePaper ? m.Paper(id) : nullptr;
        const ModelSource* source = query[0] == kNameSource ? m.Source(id) : nullptr;
        const ModelMedium* medium = query[0] == kNameMedium || query[0] == kNameProfilePath ? m.Medium(id) : nullptr;
        if (paper) out.text = paper->name;
        else if (source) out.text = source->name;
        else if (medium && query[0] == kNameMedium) out.text = medium->name;
        else if (medium) out.text = PathText(ProfilePath(id));
        else return kDriverRefused;
        return 0;
    }
    default: return kDriverRefused;
    }
}

int DataDrivenModule::SetData(DriverHandle handle, DriverItem item, const DriverWords& value) {
    OpenPrinter* p = Find(handle);
    if (!p) return kDriverNoHandle;
    // Checking the exact word count here lets Apply index v without its own bounds checks.
    if (!mModel->HasItem(item) || value.size() != ValueWords(item)) return kDriverRefused;
    PrinterSettings next = p->settings;
    if (int r = Apply(next, item, value); r != 0) return r;
    // The fault check runs on the whole edited copy, so a value that clashes with the rest of the
    // settings is refused as well, and the stored settings stay as they were.
    if (PrinterSettings::Fault(*mModel, next)) return kDriverRefused;
    p->settings = next;
    return 0;
}

int DataDrivenModule::Apply(PrinterSettings& s, DriverItem item, const DriverWords& v) const {
    switch (item) {
    case DriverItem::Orientation: s.orientation = v[0]; return 0;
    case DriverItem::PaperOld:
        if (mModel->HasItem(DriverItem::Paper)) return kDriverRefused;
        s.paper = v[0];
        return 0;
    case DriverItem::Paper: s.paper = v[0]; return 0;
    case DriverItem::Source:
        // An unknown source id is refused before ChangeSource is called.
        if (!mModel->Source(v[0])) return kDriverRefused;
        s.ChangeSource(*mModel, v[0]);
        return 0;
    case DriverItem::PrintMode:
        s.modeWord = v[0];
        s.quality = v[1];
        s.medium = v[2];
        s.ink = v[3];
        // Every print-mode write ends "Ultrafine"; a later change of quality must not
        // leave the printer in it.
        s.special.mode = 0;
        return 0;
    case DriverItem::Centring: s.centring = v[0]; return 0;
    case DriverItem::ColourHandling: s.colourHandling = v[0]; return 0;
    case DriverItem::LayoutFlags: s.layoutFlags = v[0]; return 0;
    case DriverItem::RollOptions: s.rollOptions = v[0]; return 0;
    case DriverItem::HighSpeed: s.highSpeed = v[0]; return 0;
    case DriverItem::SpecialMode: s.special = SpecialModeRecord{v[0], v[1], v[2]}; return 0;
    default: return kDriverRefused;  // media are set through item 70; the rest are ranges
    }
}

std::unique_ptr<PrintDevice> DataDrivenModule::CreateDC(DriverHandle handle) {
    OpenPrinter* p = Find(handle);
    if (!p) return nullptr;
    // The device receives the current capabilities, the selected medium's profile path (empty if
    // the model has no such medium), and grey or colour ink as chosen by InkOf.
    return std::make_unique<PrintDevice>(CurrentDeviceCaps(*mModel, p->settings), ProfilePath(p->settings.medium),
                                         InkOf(p->settings));
}

int DataDrivenModule::ResetDC(DriverHandle handle, PrintDevice& device) {
    OpenPrinter* p = Find(handle);
    // The device calls answer 1 for success and 0 for an unknown handle, unlike the numbered codes
    // of the data calls.
    if (!p) return 0;
    device.Reset(CurrentDeviceCaps(*mModel, p->settings), ProfilePath(p->settings.medium), InkOf(p->settings));
    return 1;
}

int DataDrivenModule::DeleteDC(DriverHandle handle, std::unique_ptr<PrintDevice> device) {
    // The device is destroyed when this returns, whatever the answer.
    return Find(handle) && device ? 1 : 0;
}

std::string DataDrivenModule::GetDevMode(DriverHandle handle) {
    OpenPrinter* p = Find(handle);
    return p ? SettingsRecord::Write(*mModel, p->settings) : std::string();
}

int DataDrivenModule::UpdateDevMode(DriverHandle handle, const std::string& settings) {
    OpenPrinter* p = Find(handle);
    if (!p) return kDriverNoHandle;
    // A record that cannot be read is refused and the current settings are kept. A readable record
    // replaces them whole.
    std::optional<PrinterSettings> read = SettingsRecord::Read(*mModel, settings);
    if (!read) return kDriverRefused;
    p->settings = *read;
    return 0;
}

// Answers 1 if the handle was open and 0 otherwise. Later calls with this handle report that it is
// unknown.
int DataDrivenModule::Close(DriverHandle handle) { return mOpen.erase(handle) ? 1 : 0; }

}  // namespace vx
