// The program started under a German environment: the toolkit's own texts (its file
// dialogs' buttons and places, its titles and messages) come out German, while every
// number the program formats and parses reads as it does under "C".
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glib.h>
#include <gtk/gtk.h>
#include <locale.h>

#include <wx/docview.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/string.h>

#include "ui/support/ProgramRun.h"
#include "ui/support/RealInput.h"
#include "host/DocumentServices.h"
#include "host/HostService.h"
#include "platform/system/CLocale.h"
#include "platform/system/Folders.h"
#include "platform/system/Format.h"
#include "platform/system/Numbers.h"
#include "ui/CGPApp.h"
#include "ui/CMainFrame.h"
#include "ui/document/WxSettingsDialogs.h"
#include "ui/shell/CommandIds.h"

namespace fs = std::filesystem;

wxIMPLEMENT_APP_NO_MAIN(CGPApp);

namespace vx::test {
namespace {

constexpr const char* kGerman = "de_DE.UTF-8";

/// What the program and the libraries it calls make of numbers, as text: C's printf and
/// strtod, wx's Format and ToDouble, the program's own formatters and readers.
std::vector<std::string> NumberResults() {
    std::vector<std::string> out;
    char text[96];
    std::snprintf(text, sizeof text, "%.2f %g %.1e", 1234.5, 0.25, 1500.0);
    out.push_back(text);
    out.push_back(FormatFixed(std::strtod("12.75", nullptr), 3));
    out.push_back(FormatFixed(std::atof("0.5,5"), 2));
    out.push_back(std::to_string(2.5));
    out.push_back(FormatFixed(2.5, 1) + " " + FormatC("%.3f mm", 32.0));
    out.push_back(FormatFixed(ParseDouble("1.25").value_or(-1), 2));
    out.push_back(wxString::Format("%.1f", 10.5).ToStdString());
    double parsed = -1;
    const bool read = wxString("3.5").ToDouble(&parsed);
    out.push_back((read ? "read " : "refused ") + FormatFixed(parsed, 2));
    const lconv* conv = std::localeconv();
    out.push_back(std::string("point '") + conv->decimal_point + "' group '" + conv->thousands_sep + "'");
    return out;
}

/// The run under LANG=de_DE.UTF-8, no other locale variable set.
class ProgramLocale : public testing::Test {
protected:
    static void SetUpTestSuite() {
        for (const char* name : {"LC_ALL", "LANGUAGE", "LC_MESSAGES", "LC_CTYPE", "LC_NUMERIC", "LC_TIME"})
            env.push_back(std::make_unique<ScopedEnv>(name, std::nullopt));
        env.push_back(std::make_unique<ScopedEnv>("LANG", kGerman));
        // The file chooser keeps its settings in memory, not in the user's.
        env.push_back(std::make_unique<ScopedEnv>("GSETTINGS_BACKEND", "memory"));
        dialogs = new WxSettingsDialogs;
        ProgramRun::Setup setup;
        setup.dialogs = dialogs;
        run = new ProgramRun(setup);
    }
    static void TearDownTestSuite() {
        delete run;
        run = nullptr;
        delete dialogs;
        dialogs = nullptr;
        env.clear();
    }

    static inline ProgramRun* run = nullptr;
    static inline WxSettingsDialogs* dialogs = nullptr;
    static inline std::vector<std::unique_ptr<ScopedEnv>> env;
};

TEST_F(ProgramLocale, TheToolkitSpeaksGermanAndNumbersStayAsUnderC) {
    const locale_t german = newlocale(LC_ALL_MASK, kGerman, locale_t(0));
    ASSERT_NE(german, locale_t(0)) << kGerman << " is not installed (scripts/setup generates it)";
    freelocale(german);
    ASSERT_TRUE(fs::exists("/usr/share/locale/de/LC_MESSAGES/gtk30.mo"))
        << "GTK's German texts are missing (scripts/setup installs libgtk-3-common)";
    ASSERT_TRUE(run->Started());

    EXPECT_STREQ(std::setlocale(LC_MESSAGES, nullptr), kGerman);
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    // The file chooser's buttons and places, as GTK translates them.
    EXPECT_STREQ(g_dgettext("gtk30", "_Cancel"), "_Abbrechen");
    EXPECT_STREQ(g_dgettext("gtk30", "_Open"), "Ö_ffnen");
    EXPECT_STREQ(g_dgettext("gtk30", "Other Locations"), "Andere Orte");
    EXPECT_STREQ(g_dgettext("gtk30", "Recent"), "Zuletzt verwendet");
    // The system's error texts, which messages quote, keep their umlauts.
    const std::string reason = std::strerror(EINVAL);
    EXPECT_NE(reason.find("ültig"), std::string::npos) << reason;

    const std::vector<std::string> here = NumberResults();
    std::vector<std::string> underC;
    {
        ScopedCLocale c;
        underC = NumberResults();
    }
    EXPECT_EQ(here, underC);
    EXPECT_EQ(here[0], "1234.50 0.25 1.5e+03");
    EXPECT_EQ(here[1], "12.750");
    EXPECT_EQ(here[7], "read 3.50");
    EXPECT_EQ(here[8], "point '.' group ''");

    // A file dialog of the program's kind, shown for a look.
    wxFileDialog dialog(CMainFrame::Get(), wxString::FromUTF8("Bild laden"), run->Root().string(), "",
                        "JPEG (*.jpg)|*.jpg", wxFD_OPEN);
    dialog.Show();
    Settle(40);
    Shot(wxRect(wxPoint(0, 0), wxGetDisplaySize()), "ui-file-dialog-german.png");
    dialog.Hide();
    Settle(5);
}

std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }

/// The run's dialogs answered by the run's hook, while the main window's title is read
/// when the template chooser opens.
struct TitleAtChooser : SettingsDialogs {
    SettingsDialogs* run = nullptr;
    std::string title;
    bool Has(Dialog dialog) override { return run->Has(dialog); }
    bool RunAutoRotate(CLayoutSetting& layout) override { return run->RunAutoRotate(layout); }
    std::optional<fs::path> ChooseTemplate() override {
        // The main window renews its title at idle time, as it does behind the open chooser.
        wxTheApp->ProcessIdle();
        title = Utf8(CMainFrame::Get()->GetTitle());
        return run->ChooseTemplate();
    }
};

// What a German user meets of the toolkit's own texts: the titles and buttons of the file
// and colour dialogs, the main window's title while the template chooser is open, and the
// message of the user manual without a browser (the test machine has none).
TEST_F(ProgramLocale, TheToolkitsTitlesButtonsAndMessagesAreGerman) {
    ASSERT_TRUE(run->Started());
    struct Seen {
        std::string title, message;
        std::vector<std::string> texts;
    };
    std::vector<Seen> seen;
    struct Unhook {
        ~Unhook() { run->Hook().answer = nullptr; }
    } unhook;
    int shots = 0;
    run->Hook().answer = [&seen, &shots](wxDialog& dialog) -> std::optional<int> {
        if (auto* message = dynamic_cast<wxMessageDialog*>(&dialog)) {
            seen.push_back({Utf8(message->GetTitle()), Utf8(message->GetMessage()), {}});
            return std::nullopt;  // the run's own answer
        }
        // A native dialog: shown for a look and read from its widgets, then cancelled.
        dialog.Show();
        Settle(40);
        Seen s;
        GtkWidget* widget = dialog.GetHandle();
        s.title = gtk_window_get_title(GTK_WINDOW(widget)) ? gtk_window_get_title(GTK_WINDOW(widget)) : "";
        s.texts = ShownLabelTexts(&dialog);
        seen.push_back(s);
        Shot(wxRect(wxPoint(0, 0), wxGetDisplaySize()), "ui-german-dialog-" + std::to_string(++shots) + ".png");
        dialog.Hide();
        Settle(5);
        return wxID_CANCEL;
    };
    // What the toolkits would show untranslated.
    const std::vector<std::string> english = {
        "Select a file", "Choose colour", "Cancel", "Open", "Save", "Select", "Custom", "Size", "Modified",
        "Recent", "Other Locations", "Type", "Home", "Failed",
    };
    struct Row {
        const char* what;
        int command;
        std::string title, message;
        std::vector<std::string> buttons;
    };
    const std::string manual = "file://" + (DataFolder() / "help" / "index.htm").string();
    const std::vector<Row> rows = {
        {"open", kCmdOpen, "Öffnen", "", {"Abbrechen", "Öffnen"}},
        {"save as", kCmdSaveAs, "Speichern unter", "", {"Abbrechen", "Speichern"}},
        {"load image", kCmdLoadImage, "Öffnen", "", {"Abbrechen", "Öffnen"}},
        {"other background colour", 32925, "Farbe wählen", "", {"Abbrechen", "Auswählen"}},
        {"user manual", kCmdManual, "VellicorEX Fehler",
         "Konnte die URL „" + manual + "“ nicht im voreingestellten Browser öffnen.", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        seen.clear();
        MenuCommand(row.command);
        // Logged errors are shown at idle time, as the main loop does.
        wxTheApp->ProcessIdle();
        Settle(20);
        ASSERT_EQ(seen.size(), 1u) << (seen.empty() ? "" : seen.back().title);
        const Seen& s = seen[0];
        EXPECT_EQ(s.title, row.title);
        EXPECT_EQ(s.message.substr(0, row.message.size()), row.message) << s.message;
        for (const std::string& button : row.buttons)
            EXPECT_NE(std::find(s.texts.begin(), s.texts.end(), button), s.texts.end()) << button;
        for (const std::string& text : s.texts)
            EXPECT_EQ(std::find(english.begin(), english.end(), text), english.end()) << text;
    }

    TitleAtChooser chooser;
    chooser.run = HostService<SettingsDialogs>();
    ASSERT_NE(chooser.run, nullptr);
    {
        ScopedHostService<SettingsDialogs> install(&chooser);
        // The open layout keeps the window, and its title, until a template is chosen.
        MenuCommand(kCmdNew);
        Settle(20);
        EXPECT_EQ(chooser.title, "TEVRA Vellicor EX - Untitled-1");
        // With none open, the window names the program alone: no toolkit word for a layout
        // that is not there yet.
        ASSERT_TRUE(wxDocManager::GetDocumentManager()->CloseDocuments(true));
        Settle(20);
        MenuCommand(kCmdNew);
        Settle(20);
    }
    EXPECT_EQ(chooser.title, "TEVRA Vellicor EX");
}

}  // namespace
}  // namespace vx::test
