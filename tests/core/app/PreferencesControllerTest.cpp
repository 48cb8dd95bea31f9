/*
 * Tests for PreferencesController, which copies AppPreferences and a layout's unit into editable
 * dialog state when it is built and writes them back only on Apply. Lengths are kept as whole
 * layout units and shown as text in millimetres (unit 1) or inches (unit 2), each field with its
 * own unit list. Apply checks each field against RangeFor of that field's unit, reports the first
 * failure through the installed message port and writes nothing then. A direct-print store of
 * eight printer-name slots is edited with ChoosePrinter, Add, ChooseStoreEntry and Delete.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/PreferencesController.h"
#include "host/ApplicationState.h"
#include "model/CLayoutSetting.h"
#include "support/RecordingApplicationState.h"
#include "support/RecordingPorts.h"

namespace vx {
namespace {

// Pairs of a printer name and its model name; the tests choose printers and store entries by the
// first name.
const std::vector<PrinterEntry> kPrinters{
    {"TEVRA Proof 24 (Büro)", "TEVRA Proof 24"},
    {"TEVRA Proof 44 (Datei)", "TEVRA Proof 44"},
    {"TEVRA Proof A3 (Labor)", "TEVRA Proof A3"},
};

class PreferencesControllerTest : public testing::Test {
protected:
    // Built on the fixture's preferences and layout, so a test sees what Apply writes by reading
    // them afterwards.
    PreferencesController Make(bool documentOpen = true) {
        return PreferencesController(preferences, layout, documentOpen, kPrinters);
    }

    AppPreferences preferences;
    CLayoutSetting layout{true};
    test::RecordingMessagePort messages;
    // Installs the recording port, so the range messages Apply shows land in messages.shown.
    test::ScopedPorts ports{&messages};
};

TEST_F(PreferencesControllerTest, StartsFromThePreferences) {
    // quickPrint 1 shows as QuickPrintChoice 0, and confirmationDialogs 0 shows unchecked while
    // the box stays enabled.
    preferences.quickPrint = 1;
    preferences.startDocument = 2;
    preferences.confirmationDialogs = 0;
    preferences.highQualityThumbnails = 1;
    preferences.directPrintPrinters = {"", "A", "", "B", "", "", "", ""};
    PreferencesController c = Make();
    EXPECT_EQ(c.Unit(), 1);
    // The default grid is 70 units; at 14.17 units per mm (10.0 mm is 141.7 units below) that is
    // 4.94 mm, shown as "4.9".
    EXPECT_EQ(c.GridText(), "4.9");
    EXPECT_EQ(c.ArrowStepText(), "4.9");
    EXPECT_EQ(c.StartChoice(), 2);
    EXPECT_EQ(c.QuickPrintChoice(), 0);
    EXPECT_TRUE(c.ConfirmationEnabled());
    EXPECT_FALSE(c.Confirmation());
    EXPECT_TRUE(c.Thumbnails());
    EXPECT_EQ(c.StoreEntries(), (std::vector<std::string>{"A", "B"}));
    // The store keeps them from its first slot on.
    ASSERT_EQ(c.Apply(), 0);
    EXPECT_EQ(preferences.directPrintPrinters, (std::array<std::string, 8>{"A", "B", "", "", "", "", "", ""}));
}

TEST_F(PreferencesControllerTest, UnitSwitchShowsInchesAndKeepsTheValues) {
    PreferencesController c = Make();
    c.SetUnit(2);
    EXPECT_EQ(c.GridUnit(), 2);
    EXPECT_EQ(c.ArrowStepUnit(), 2);
    // 70 units at 360 per inch is 0.194 in, shown as "0.19".
    EXPECT_EQ(c.GridText(), "0.19");
    EXPECT_EQ(c.ArrowStepText(), "0.19");
    // Back and forth never drifts: the shown text is not read again.
    c.SetUnit(1);
    c.SetUnit(2);
    EXPECT_EQ(c.Apply(), 0);
    // Still 70: reading "0.19" back would have given 68.4 units.
    EXPECT_EQ(preferences.gridX, 70);
    EXPECT_EQ(preferences.gridY, 70);
    EXPECT_EQ(preferences.arrowKeyStep, 70);
    EXPECT_EQ(preferences.unit, 2);
    EXPECT_EQ(layout.GetUnit(), 2);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PreferencesControllerTest, FieldUnitListConvertsOnlyItsField) {
    PreferencesController c = Make();
    c.SetArrowStepUnit(2);
    EXPECT_EQ(c.ArrowStepText(), "0.19");
    EXPECT_EQ(c.GridText(), "4.9");
    EXPECT_EQ(c.GridUnit(), 1);
    EXPECT_EQ(c.Unit(), 1);
}

TEST_F(PreferencesControllerTest, EditedTextIsReadInItsUnitBeforeASwitch) {
    PreferencesController c = Make();
    c.EditGridText("10.0");  // 141.7 units
    c.SetGridUnit(2);
    // 141.7 units / 360 = 0.394 in, shown "0.39"; Apply rounds the units to 142.
    EXPECT_EQ(c.GridText(), "0.39");
    ASSERT_EQ(c.Apply(), 0);
    EXPECT_EQ(preferences.gridX, 142);
    c.SetGridUnit(1);
    // The kept units give "10.0" again, not the inch text converted back.
    EXPECT_EQ(c.GridText(), "10.0");
}

TEST_F(PreferencesControllerTest, GridOutsideTheRangeIsRefusedWithTheRangeMessage) {
    PreferencesController c = Make();
    c.EditGridText("0.9");  // 13 units
    // 13 units is below the 14-unit minimum (0.99 mm), so Apply returns kGridEdit, shows the range
    // message and writes nothing.
    EXPECT_EQ(c.Apply(), PreferencesController::kGridEdit);
    ASSERT_EQ(messages.Ids(), std::vector<int>{10410});
    EXPECT_EQ(messages.shown[0].text,
              "Der eingegebene Wert ist außerhalb des gültigen Bereiches.\nGültiger Bereich: 0.99 mm - 812.80 mm");
    EXPECT_EQ(preferences.gridX, 70);

    c.EditGridText("1.0");  // 14 units
    EXPECT_EQ(c.Apply(), 0);
    // The one grid text sets both gridX and gridY.
    EXPECT_EQ(preferences.gridX, 14);
    EXPECT_EQ(preferences.gridY, 14);
}

TEST_F(PreferencesControllerTest, ArrowStepIsCheckedInItsOwnUnit) {
    PreferencesController c = Make();
    c.SetArrowStepUnit(2);
    // 32.01 in exceeds the inch maximum of 32.0, although the dialog's unit is still millimetres.
    c.EditArrowStepText("32.01");
    EXPECT_EQ(c.Apply(), PreferencesController::kArrowStepEdit);
    ASSERT_EQ(messages.Ids(), std::vector<int>{10429});
    EXPECT_EQ(preferences.arrowKeyStep, 70);
}

TEST_F(PreferencesControllerTest, OkWritesEveryChoice) {
    PreferencesController c = Make();
    c.SetStartChoice(1);
    // Choice 0 is stored as quickPrint 1, the inverse of the reading in the first test.
    c.SetQuickPrintChoice(0);
    c.SetConfirmation(false);
    c.SetThumbnails(true);
    c.ChoosePrinter("TEVRA Proof 44 (Datei)");
    ASSERT_TRUE(c.Add());
    EXPECT_EQ(c.Apply(), 0);
    EXPECT_EQ(preferences.startDocument, 1);
    EXPECT_EQ(preferences.quickPrint, 1);
    EXPECT_EQ(preferences.confirmationDialogs, 0);
    EXPECT_EQ(preferences.highQualityThumbnails, 1);
    EXPECT_EQ(preferences.directPrintPrinters[0], "TEVRA Proof 44 (Datei)");
}

TEST_F(PreferencesControllerTest, CancelLeavesEverythingAsItWas) {
    const AppPreferences before = preferences;
    layout.SetUnit(1);
    {
        // Inner scope: the controller is destroyed without Apply, as on Cancel.
        PreferencesController c = Make();
        c.SetUnit(2);
        c.EditGridText("9.00");
        c.SetQuickPrintChoice(0);
        c.ChoosePrinter("TEVRA Proof 44 (Datei)");
        c.Add();
    }
    EXPECT_EQ(preferences.unit, before.unit);
    EXPECT_EQ(preferences.gridX, before.gridX);
    EXPECT_EQ(preferences.quickPrint, before.quickPrint);
    EXPECT_EQ(preferences.directPrintPrinters, before.directPrintPrinters);
    EXPECT_EQ(layout.GetUnit(), 1);
}

TEST_F(PreferencesControllerTest, WithoutADocumentOkWritesTheDefaultLayoutsUnit) {
    CLayoutSetting defaults{true};
    // With documentOpen false the given layout stands for the default layout and receives the
    // unit.
    PreferencesController c(preferences, defaults, false, kPrinters);
    c.SetUnit(2);
    EXPECT_EQ(c.Apply(), 0);
    EXPECT_EQ(defaults.GetUnit(), 2);
}

TEST_F(PreferencesControllerTest, WithADocumentOkWritesItsUnitAndTheDefaultLayoutsForNewOnes) {
    // Installs an application state whose default layout is app.defaults; the first controller
    // below is dropped without Apply.
    test::InstalledApplicationState app;
    app.defaults.SetUnit(1);
    layout.SetUnit(1);
    {
        PreferencesController c = Make();
        c.SetUnit(2);
    }
    EXPECT_EQ(app.defaults.GetUnit(), 1) << "cancelled";
    PreferencesController c = Make();
    c.SetUnit(2);
    EXPECT_EQ(c.Apply(), 0);
    EXPECT_EQ(layout.GetUnit(), 2);
    // With a document open, Apply sets both the document's layout and the default layout for new
    // documents.
    EXPECT_EQ(app.defaults.GetUnit(), 2);
}

TEST_F(PreferencesControllerTest, ModelTextAndIconFollowTheChosenPrinter) {
    PreferencesController c = Make();
    // No printer chosen yet: icon 0 and nothing to add.
    EXPECT_EQ(c.ModelIconId(), 0);
    EXPECT_FALSE(c.CanAdd());
    const struct {
        const char* printer;
        const char* model;
        int icon;
    } cases[] = {
        {"TEVRA Proof 44 (Datei)", "Proof 44", 346},
        {"TEVRA Proof 24 (Büro)", "Proof 24", 347},
        {"TEVRA Proof A3 (Labor)", "Proof A3", 345},
    };
    // The model text is the model name without its first word.
    for (const auto& k : cases) {
        c.ChoosePrinter(k.printer);
        EXPECT_EQ(c.ModelText(), k.model);
        EXPECT_EQ(c.ModelIconId(), k.icon);
    }
}

TEST_F(PreferencesControllerTest, StoreAddRules) {
    PreferencesController c = Make();
    c.ChoosePrinter("TEVRA Proof 44 (Datei)");
    EXPECT_TRUE(c.CanAdd());
    EXPECT_TRUE(c.Add());
    EXPECT_FALSE(c.CanAdd());  // already stored
    EXPECT_FALSE(c.Add());
    c.ChoosePrinter("TEVRA Proof 24 (Büro)");
    EXPECT_TRUE(c.CanAdd());

    // All eight slots filled; a controller made afterwards reads them.
    preferences.directPrintPrinters = {"1", "2", "3", "4", "5", "6", "7", "8"};
    PreferencesController full = Make();
    full.ChoosePrinter("TEVRA Proof 24 (Büro)");
    // No free slot is left, so even a printer not yet stored cannot be added.
    EXPECT_FALSE(full.CanAdd());
    EXPECT_FALSE(full.Add());
}

TEST_F(PreferencesControllerTest, DeletingMovesLaterEntriesUp) {
    preferences.directPrintPrinters = {"1", "2", "3", "4", "5", "6", "7", "8"};
    PreferencesController c = Make();
    // CanDelete follows the flag it is given: false answers false even with entries stored.
    EXPECT_FALSE(c.CanDelete(false));
    EXPECT_TRUE(c.CanDelete(true));
    c.ChooseStoreEntry("3");
    ASSERT_TRUE(c.Delete());
    ASSERT_EQ(c.Apply(), 0);
    // Later entries move up one slot and the last slot empties.
    EXPECT_EQ(preferences.directPrintPrinters, (std::array<std::string, 8>{"1", "2", "4", "5", "6", "7", "8", ""}));
    c.ChoosePrinter("TEVRA Proof 44 (Datei)");
    EXPECT_TRUE(c.Add());
    ASSERT_EQ(c.Apply(), 0);
    // The freed last slot takes the new printer.
    EXPECT_EQ(preferences.directPrintPrinters[7], "TEVRA Proof 44 (Datei)");
    c.ChooseStoreEntry("nicht da");
    // A name not in the store deletes nothing and returns false.
    EXPECT_FALSE(c.Delete());
}

TEST_F(PreferencesControllerTest, FieldRangesFollowTheUnit) {
    // 812.8 mm is 32 in × 25.4, the inch maximum below.
    EXPECT_DOUBLE_EQ(PreferencesController::RangeFor(1).maximum, 812.8);
    EXPECT_EQ(PreferencesController::RangeFor(1).formatCode, 5);
    EXPECT_DOUBLE_EQ(PreferencesController::RangeFor(2).maximum, 32.0);
    EXPECT_EQ(PreferencesController::RangeFor(2).formatCode, 1);
}

}  // namespace
}  // namespace vx
