#include "ui/PrintStatusDialog.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace vx {
namespace {

/// How often the job's progress calls let events through at most.
constexpr std::chrono::milliseconds kPumpInterval{30};
/// How long the job waits at most for its window's first painting.
constexpr std::chrono::milliseconds kFirstPaintLimit{2000};
/// Events one pump hands on at most, so that a stream of them cannot hold up the job.
constexpr int kEventsPerPump = 200;

wxString Utf8(const std::string& s) { return wxString::FromUTF8(s.c_str()); }

}  // namespace

PrintStatusDialog::PrintStatusDialog(wxWindow* owner, std::function<void()> onCancel)
    : wxDialog(owner, kId, wxString::FromUTF8("Druckstatus"), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxCLOSE_BOX | wxSYSTEM_MENU),
      mOnCancel(std::move(onCancel)) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, kFixedText, wxString::FromUTF8("Drucken erfolgt...\nBitte warten Sie.")),
               0, wxALL, 10);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    mProgress = new wxGauge(this, kProgress, 10, wxDefaultPosition, wxSize(240, -1), wxGA_HORIZONTAL | wxGA_SMOOTH);
    row->Add(mProgress, 1, wxALIGN_CENTER_VERTICAL);
    mPercent = new wxStaticText(this, kPercent, " 0 %", wxDefaultPosition, wxSize(48, -1), wxALIGN_RIGHT);
    row->Add(mPercent, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 8);
    sizer->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    mStatus = new wxStaticText(this, kStatus, "status", wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE);
    // One size that shows each of the job's texts whole, second lines included: the
    // window does not change its size while the job runs.
    wxSize fit(0, 0);
    for (const std::string& text : CPrintStatusDlg::WidestStatusTexts()) {
        mStatus->SetLabel(Utf8(text));
        mStatus->InvalidateBestSize();
        fit.IncTo(mStatus->GetBestSize());
    }
    mStatus->SetLabel("status");
    mStatus->SetMinSize(fit);
    sizer->Add(mStatus, 0, wxEXPAND | wxALL, 10);
    sizer->Add(new wxButton(this, wxID_CANCEL, wxString::FromUTF8("Abbrechen")), 0, wxALIGN_CENTER | wxBOTTOM, 10);
    SetSizerAndFit(sizer);
    SetEscapeId(wxID_CANCEL);
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC dc(this);
        mPainted = true;
    });

    // Cancel only reports; the job closes the window when it has stopped.
    const auto cancel = [this] {
        if (mOnCancel) mOnCancel();
    };
    Bind(wxEVT_BUTTON, [cancel](wxCommandEvent&) { cancel(); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [cancel](wxCloseEvent& e) {
        if (e.CanVeto()) {
            e.Veto();
            cancel();
        } else {
            e.Skip();
        }
    });
}

WxPrintStatusWindow::WxPrintStatusWindow(wxWindow* owner) : mOwner(owner ? wxGetTopLevelParent(owner) : nullptr) {}

WxPrintStatusWindow::~WxPrintStatusWindow() { Destroy(); }

bool WxPrintStatusWindow::Create(std::function<void()> onCancel) {
    if (mDialog) return true;
    mDialog = new PrintStatusDialog(mOwner.get(), std::move(onCancel));
    ++sOpen;
    if (mOwner) mDialog->CentreOnParent();
    mDialog->Show();
    // Mapped but not yet painted, the window shows black or what lay beneath it, and
    // the toolkit paints it only from the event loop: the job starts once it shows.
    const auto deadline = std::chrono::steady_clock::now() + kFirstPaintLimit;
    while (mDialog && !mDialog->Painted() && std::chrono::steady_clock::now() < deadline) {
        HandOnEvents();
        if (mDialog && !mDialog->Painted()) wxMilliSleep(5);
    }
    if (mDialog) mDialog->Update();
    mLastPump = std::chrono::steady_clock::now();
    return mDialog != nullptr;
}

void WxPrintStatusWindow::Destroy() {
    if (!mDialog) return;
    PrintStatusDialog* dialog = std::exchange(mDialog, nullptr);
    --sOpen;
    dialog->Hide();
    dialog->Destroy();
}

bool WxPrintStatusWindow::IsOwnerEnabled() const { return mOwner && mOwner->IsEnabled(); }

void WxPrintStatusWindow::EnableOwner(bool enable) {
    if (mOwner) mOwner->Enable(enable);
}

void WxPrintStatusWindow::SetBarRange(int32_t lower, int32_t upper) {
    mLower = lower;
    if (mDialog) mDialog->Progress()->SetRange(std::max(1, int(std::max<int64_t>(int64_t(upper) - lower, 0))));
    mChanged = true;
}

void WxPrintStatusWindow::SetBarPos(int32_t position) {
    if (!mDialog) return;
    wxGauge* bar = mDialog->Progress();
    const int64_t value = std::clamp<int64_t>(int64_t(position) - mLower, 0, bar->GetRange());
    bar->SetValue(int(value));
    mChanged = true;
}

void WxPrintStatusWindow::SetPercentText(const std::string& text) {
    if (mDialog) mDialog->Percent()->SetLabel(Utf8(text));
    mChanged = true;
}

void WxPrintStatusWindow::SetStatusText(const std::string& text) {
    if (mDialog) mDialog->Status()->SetLabel(Utf8(text));
    mChanged = true;
}

bool WxPrintStatusWindow::Pump() {
    if (!wxTheApp) return false;
    // An event handled here may itself end in a progress call.
    if (mPumping) return true;
    // A change is shown at the next pump; without one the pumps are spaced out.
    const auto now = std::chrono::steady_clock::now();
    if (!mChanged && now - mLastPump < kPumpInterval) return true;
    mLastPump = now;
    mChanged = false;
    mPumping = true;
    HandOnEvents();
    // What changed since is painted now, not on some later pump.
    if (mDialog) mDialog->Update();
    mPumping = false;
    return true;
}

void WxPrintStatusWindow::HandOnEvents() {
    if (!mDialog) {
        wxTheApp->Yield(true);
        return;
    }
    // Only the status window takes input meanwhile; paints everywhere still run.
    wxWindowDisabler others(mDialog);
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (loop && loop->IsYielding()) {
        // A job started from an event that a yield handed on: a yield does not nest,
        // so the toolkit's events are handed on one by one.
        for (int i = 0; i < kEventsPerPump && loop->Pending(); ++i) loop->Dispatch();
        wxTheApp->ProcessPendingEvents();
    } else {
        wxTheApp->Yield(true);
    }
}

}  // namespace vx
