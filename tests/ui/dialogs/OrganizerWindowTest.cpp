/*
 * Exercises the template organiser and its helper dialogs through real windows: the category add
 * and delete dialogs, save-as, and the organiser's tree, list and drop target. Tests queue their
 * steps with CallAfter so they run inside ShowModal's loop. They act through button events,
 * simulated keys and mouse clicks, or direct calls on the drop target. They then check the
 * recorded message ids, the controller fields, the category file and the bytes in the test
 * template folder. ModalAnswers answers the nested modal dialogs the organiser opens, either
 * ending them at once or pressing their own buttons. Small helpers map list lines to their texts
 * and catalogue records, and tree items to the points a click needs.
 */
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/modalhook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/templates/OrganizerFolder.h"
#include "ui/support/GalleryFixture.h"
#include "platform/system/StringTable.h"
#include "templates/OrganizerModel.h"
#include "templates/SaveTemplateAsController.h"
#include "templates/TemplateCatalogLookup.h"
#include "ui/controls/CIconButton.h"
#include "ui/dialogs/CSaveTemplateAsDlg.h"
#include "ui/dialogs/CTemplateOrganizeDlg.h"
#include "ui/dialogs/CategoryDialogs.h"
#include "ui/dialogs/TemplateDropTarget.h"
#include "ui/dialogs/TemplateListControls.h"

namespace fs = std::filesystem;

namespace vx {
namespace {

// Fixture for these tests; the parent frame mFrame and the input simulator mSim used below are
// reached through it.
class OrganizerWindow : public Gallery {
protected:
    /// Clicks the user category name in the organiser's tree, as the user does.
    void SelectCategory(CTemplateOrganizeDlg& dialog, const OrganizerModel& model, const std::string& name);
};

// Sends a button event with the button's id straight into the button's handler chain, so no mouse
// is needed and it works while a modal loop runs; command events travel on up to the dialog.
void Press(wxWindow* button) {
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

// Expects the dialog to have a child with id wxID_OK.
void PressOk(wxDialog& dialog) { Press(dialog.FindWindow(wxID_OK)); }

/// Answers the modal dialogs that open over owner while it lives: act gets each one
/// and returns the code to end it with, or wxID_NONE to show it.
class ModalAnswers : public wxModalDialogHook {
public:
    // Registers at once, so every modal dialog shown during the hook's lifetime passes through
    // Enter.
    ModalAnswers(wxDialog* owner, std::function<int(wxDialog*)> act) : mOwner(owner), mAct(std::move(act)) {
        Register();
    }
    // Unregisters so the hook does not act on dialogs of later tests.
    ~ModalAnswers() override { Unregister(); }
    // Titles of the answered dialogs in the order they opened; tests count them to know how many
    // questions were asked.
    std::vector<wxString> titles;

protected:
    // The owner itself returns wxID_NONE and is shown normally. Any other dialog is recorded and
    // act decides: a real id ends it unshown with that code, while wxID_NONE shows it, typically
    // after act has queued a CallAfter that presses one of its buttons.
    int Enter(wxDialog* dialog) override {
        if (dialog == mOwner) return wxID_NONE;
        titles.push_back(dialog->GetTitle());
        return mAct(dialog);
    }
    // Nothing is needed when a dialog closes.
    void Exit(wxDialog*) override {}

private:
    wxDialog* mOwner;
    std::function<int(wxDialog*)> mAct;
};

/// The texts of the list's lines in order.
std::vector<std::string> LineTexts(const wxListCtrl* list) {
    std::vector<std::string> texts;
    // Lines are read in display order, converted from wxString to UTF-8.
    for (long i = 0; i < list->GetItemCount(); ++i) texts.push_back(list->GetItemText(i).utf8_string());
    return texts;
}

// Searches from the start for an exact label and returns -1 when no line has it; tests compare
// against -1 or use >= 0.
long LineOf(wxListCtrl* list, const std::string& text) { return list->FindItem(-1, wxString::FromUTF8(text)); }

/// The catalogue record behind a line of the list: what a drag of that line carries.
const TemplateInfo& RecordOf(const wxListCtrl* list, long line) {
    // Each line's item data holds its index into the template catalogue.
    return TemplateCatalog().ElementAt(static_cast<int>(list->GetItemData(line)));
}

/// The child of the "MyTemplate" root with text, as the tree shows it now.
wxTreeItemId UserCategoryItem(const CTemplateOrganizeDlg& dialog, const std::string& text) {
    // Walks the children of tree root 2 until one has the text. It returns the first invalid item
    // when none matches, so callers check IsOk.
    for (int child = 0;; ++child) {
        const wxTreeItemId item = dialog.TreeItem(2, child);
        if (!item.IsOk() || dialog.Tree()->GetItemText(item).utf8_string() == text) return item;
    }
}

// Uses the label's rectangle only, so a click at this point lands on the item text; with x 10 and
// width 41, for example, the centre x is 10 + 20 = 30.
wxPoint CentreOf(const wxTreeCtrl* tree, const wxTreeItemId& item) {
    wxRect rect;
    EXPECT_TRUE(tree->GetBoundingRect(item, rect, true));
    return {rect.x + rect.width / 2, rect.y + rect.height / 2};
}

wxPoint CentreOf(wxListCtrl* list, long line) {
    wxRect rect;
    // Same centring as for the tree, on the list line's label rectangle.
    EXPECT_TRUE(list->GetItemRect(line, rect, wxLIST_RECT_LABEL));
    return {rect.x + rect.width / 2, rect.y + rect.height / 2};
}

// Clicks as a user would, then pumps until the model reports the new selection, because the
// click's handlers run asynchronously. ASSERT_TRUE returns early from this function when the name
// is not in the tree.
void OrganizerWindow::SelectCategory(CTemplateOrganizeDlg& dialog, const OrganizerModel& model,
                                     const std::string& name) {
    const wxTreeItemId item = UserCategoryItem(dialog, name);
    ASSERT_TRUE(item.IsOk()) << name;
    ClickAt(dialog.Tree(), wxMOUSE_BTN_LEFT, CentreOf(dialog.Tree(), item));
    EXPECT_TRUE(PumpUntil([&] { return model.TreeSelectionText() == name; })) << name;
}

/// The template file base + ".kqt" and its image folder, with every byte.
std::map<std::string, std::string> FilesOf(const test::OrganizerFolder& folder, const std::string& base) {
    // Collects the .kqt file, the image folder entry and everything below that folder.
    const std::string file = "Templates/" + base + ".kqt", images = "Templates/" + base;
    std::map<std::string, std::string> files;
    for (const auto& [path, bytes] : folder.Snapshot())
        if (path == file || path == images || path.rfind(images + "/", 0) == 0) files[path] = bytes;
    return files;
}

TEST_F(OrganizerWindow, AddCategoryChecksTheNameAndTrimsIt) {
    test::RecordingMessagePort messages;
    test::ScopedPorts ports(&messages);
    // The existing user categories passed in are "MyTemp" and "Kunden"; the expected title ends in
    // a space.
    CAddCategoryDlg dialog(mFrame, {"MyTemp", "Kunden"});
    EXPECT_EQ(dialog.GetTitle(), wxString::FromUTF8("Benutzerkategorie hinzufügen "));
    // CallAfter runs this inside the loop that ShowModal starts below.
    dialog.CallAfter([&] {
        Pump(150);
        SavePng(&dialog, "add_category.png");
        // Three refused entries in a row: the dialog must stay modal, and together they produce
        // exactly the two message ids checked at the end, in that order.
        for (const char* refused : {"bildmaske", "a:b", ""}) {
            dialog.NameEdit()->SetValue(wxString::FromUTF8(refused));
            PressOk(dialog);
        }
        EXPECT_TRUE(dialog.IsModal());
        dialog.NameEdit()->SetFocus();
        dialog.NameEdit()->SetValue(wxString());
        Pump(50);
        // Typed through the keyboard with surrounding spaces; the result must come back trimmed to
        // "Partner".
        Type(" Partner ");
        Pump(100);
        PressOk(dialog);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(messages.Ids(), (std::vector<int>{IDS_USER_CATEGORY_EXISTS, IDS_CATEGORY_NAME_CHARS}));
    EXPECT_EQ(dialog.GetCategoryName(), "Partner");
}

TEST_F(OrganizerWindow, ReturnCancelsBothDeletionDialogs) {
    CDeleteTemplateDlg deleteTemplate(mFrame, "Foto.kqt");
    CDeleteCategoryDlg deleteCategory(mFrame, "Kunden");
    // Both dialogs are run one after the other, each with its own queued Return key press.
    for (wxDialog* dialog : std::vector<wxDialog*>{&deleteTemplate, &deleteCategory}) {
        dialog->CallAfter([&, dialog] {
            Pump(150);
            SavePng(dialog, dialog->GetId() == CDeleteTemplateDlg::kResourceId ? "delete_template.png"
                                                                                : "delete_category.png");
            mSim.Char(WXK_RETURN);
        });
        // Return must end each dialog with wxID_CANCEL, not OK.
        EXPECT_EQ(dialog->ShowModal(), wxID_CANCEL);
    }
    EXPECT_EQ(deleteTemplate.NameText()->GetLabel(), "Foto.kqt");
    EXPECT_EQ(deleteTemplate.NameText()->GetId(), 3887);
    EXPECT_EQ(deleteCategory.NameText()->GetId(), 3890);
    EXPECT_EQ(deleteCategory.GetTitle(), wxString::FromUTF8("Benutzerkategorie löschen"));
}

TEST_F(OrganizerWindow, SaveAsTakesATypedNameAndAsksBeforeReplacing) {
    test::OrganizerFolder folder;
    SaveTemplateAsFields fields;
    fields.note = "Notiz";
    fields.saveWithImages = 1;
    // The controller is built on the existing "Foto.kqt" path, from which the dialog proposes
    // "Foto(0).kqt" as the new name.
    SaveTemplateAsController controller(fields, TemplateCatalog(), UserCategoryList(),
                                        (folder.templates / "Foto.kqt").string(), folder.templates);
    CSaveTemplateAsDlg dialog(mFrame, controller);
    EXPECT_EQ(dialog.NameEdit()->GetValue(), "Foto(0).kqt");
    EXPECT_EQ(dialog.CategoryCombo()->GetStringSelection(), "MyTemp");
    EXPECT_TRUE(dialog.WithImagesCheck()->GetValue());
    EXPECT_EQ(dialog.NoteEdit()->GetValue(), "Notiz");
    // The recording message port answers the replace question with No.
    folder.messages.answer = kIdNo;
    dialog.CallAfter([&] {
        Pump(150);
        SavePng(&dialog, "save_template_as.png");
        dialog.NameEdit()->SetValue("Reise");
        // "Reise" names an existing template, so OK asks before replacing; with No the dialog
        // stays open.
        PressOk(dialog);  // asked, answered No: stays
        EXPECT_TRUE(dialog.IsModal());
        dialog.NameEdit()->SetFocus();
        dialog.NameEdit()->SetValue(wxString());
        Pump(50);
        Type("Plan");
        dialog.CategoryCombo()->SetSelection(dialog.CategoryCombo()->FindString("Kunden"));
        dialog.WithImagesCheck()->SetValue(false);
        Pump(100);
        PressOk(dialog);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(folder.messages.Ids(), std::vector<int>{IDS_TEMPLATE_REPLACE_QUESTION});
    // Only the name typed last reaches the fields, with ".kqt" appended; the note stays as given
    // and the images box, cleared, becomes 0.
    EXPECT_EQ(fields.name, "Plan.kqt");
    EXPECT_EQ(fields.category, "Kunden");
    EXPECT_EQ(fields.note, "Notiz");
    EXPECT_EQ(fields.saveWithImages, 0);
}

TEST_F(OrganizerWindow, DeletesACategoryAndATemplateThroughTheButtons) {
    test::OrganizerFolder folder;
    OrganizerModel model(TemplateCatalog(), UserCategoryList(), BuiltinCategoryKeys(), {}, folder.CategoryFile());
    model.Open();
    CTemplateOrganizeDlg dialog(mFrame, model);
    EXPECT_EQ(dialog.GetTitle(), "Vorlagen organisieren");
    EXPECT_EQ(dialog.FindWindow(wxID_OK)->GetLabel(), wxString::FromUTF8("Schließen"));
    // The add-category dialog is shown and filled in through a queued step. Every other dialog,
    // here the two delete confirmations, is ended at once with wxID_OK, which answers yes.
    ModalAnswers answers(&dialog, [&](wxDialog* asked) {
        if (auto* add = dynamic_cast<CAddCategoryDlg*>(asked)) {
            add->CallAfter([add] {
                add->NameEdit()->SetValue("Partner");
                PressOk(*add);
            });
            return static_cast<int>(wxID_NONE);
        }
        return static_cast<int>(wxID_OK);
    });
    dialog.CallAfter([&] {
        Pump(200);
        SavePng(&dialog, "organizer_first.png");
        // Adding a category is only possible once the user-category root is selected.
        EXPECT_FALSE(dialog.AddCategoryButton()->IsEnabled());
        EXPECT_EQ(dialog.List()->GetItemCount(), 1);

        dialog.Tree()->SelectItem(dialog.TreeItem(2));
        Pump(100);
        EXPECT_TRUE(dialog.AddCategoryButton()->IsEnabled());
        Press(dialog.AddCategoryButton());
        Pump(150);
        // The new category appears in the list together with the two existing ones.
        EXPECT_EQ(UserCategoryList(), (std::vector<std::string>{"Kunden", "MyTemp", "Partner"}));

        // "Kunden" is the only category of "Kundenkarte.kqt": it stays.
        dialog.Tree()->SelectItem(dialog.TreeItem(2, 0));
        Pump(100);
        EXPECT_EQ(dialog.Tree()->GetItemText(dialog.TreeItem(2, 0)), "Kunden");
        EXPECT_FALSE(dialog.DeleteCategoryButton()->IsEnabled());

        // "Partner" under "MyTemplate", selected as a click would.
        dialog.Tree()->SelectItem(dialog.TreeItem(2, 2));
        Pump(100);
        EXPECT_EQ(dialog.Tree()->GetItemText(dialog.TreeItem(2, 2)), "Partner");
        EXPECT_TRUE(dialog.DeleteCategoryButton()->IsEnabled());
        // A category with no template of its own can be deleted; the confirmation is answered by
        // the hook.
        Press(dialog.DeleteCategoryButton());
        Pump(100);
        EXPECT_EQ(UserCategoryList(), (std::vector<std::string>{"Kunden", "MyTemp"}));

        // "Foto.kqt" under "Kategorie".
        dialog.Tree()->SelectItem(dialog.TreeItem(0));
        Pump(100);
        ASSERT_EQ(dialog.List()->GetItemCount(), 1);
        dialog.List()->ShowSelected(0);
        Pump(200);
        EXPECT_TRUE(dialog.DeleteTemplateButton()->IsEnabled());
        SavePng(&dialog, "organizer_selected.png");
        // The last template under the standard category is deleted, which empties the list and
        // disables the button again.
        Press(dialog.DeleteTemplateButton());
        Pump(100);
        EXPECT_EQ(dialog.List()->GetItemCount(), 0);
        EXPECT_FALSE(dialog.DeleteTemplateButton()->IsEnabled());
        // The OK button, labelled "Schließen", closes the organiser.
        Press(dialog.FindWindow(wxID_OK));
    });
    dialog.ShowModal();
    // Three modal dialogs were answered: the add dialog and two delete confirmations.
    EXPECT_EQ(answers.titles.size(), 3u);
    // The category file is rewritten with only the remaining user categories.
    EXPECT_EQ(test::ReadFileBytes(folder.CategoryFile()),
              "[USR_TEMPLATE_FOLDER]\nUsrTemplate0=\"Kunden\"\nUsrTemplate1=\"MyTemp\"\n");
    EXPECT_FALSE(fs::exists(folder.templates / "Foto.kqt"));
    EXPECT_FALSE(fs::exists(folder.templates / "Foto"));
    // The other template's pictures are untouched by deleting "Foto".
    EXPECT_TRUE(fs::exists(folder.templates / "Reise" / "c.jpg"));
    EXPECT_EQ(TemplateCatalog().GetSize(), 3);
    EXPECT_TRUE(folder.messages.shown.empty());
}

TEST_F(OrganizerWindow, EscapeEndsALabelEditBeforeItClosesTheDialog) {
    test::OrganizerFolder folder;
    OrganizerModel model(TemplateCatalog(), UserCategoryList(), BuiltinCategoryKeys(), {}, folder.CategoryFile());
    model.Open();
    CTemplateOrganizeDlg dialog(mFrame, model);
    bool editing = false, openAfterEscape = false, editAfterEscape = true;
    dialog.CallAfter([&] {
        Pump(150);
        dialog.Tree()->SetFocus();
        // Opens the label editor on the first user category, as a rename would start.
        dialog.Tree()->EditLabel(dialog.TreeItem(2, 0));
        Pump(150);
        editing = dialog.Tree()->GetEditControl() != nullptr;
        if (editing) dialog.Tree()->GetEditControl()->SetFocus();
        Pump(50);
        mSim.Char(WXK_ESCAPE);
        // The first Escape must only close the label editor.
        PumpUntil([&] { return dialog.Tree()->GetEditControl() == nullptr; });
        // What the key's handlers queued runs before the dialog is looked at.
        bool queuedDone = false;
        // Queued calls run in order, so once this marker has run, everything the key's handlers
        // queued has run too.
        dialog.CallAfter([&queuedDone] { queuedDone = true; });
        PumpUntil([&] { return queuedDone; });
        openAfterEscape = dialog.IsModal();
        editAfterEscape = dialog.Tree()->GetEditControl() != nullptr;
        // The second Escape, with no editor open, must close the dialog. The wxID_OK expected from
        // ShowModal shows it did, since the fallback below would end it with wxID_CANCEL.
        mSim.Char(WXK_ESCAPE);
        Pump(200);
        if (dialog.IsModal()) dialog.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_TRUE(editing);
    EXPECT_TRUE(openAfterEscape);
    EXPECT_FALSE(editAfterEscape);
    // The category list is unchanged, because the aborted edit renamed nothing.
    EXPECT_EQ(UserCategoryList(), (std::vector<std::string>{"Kunden", "MyTemp"}));
}

TEST_F(OrganizerWindow, TheOpenLayoutsTemplateIsRefusedBeforeAsking) {
    test::OrganizerFolder folder;
    CLayoutSetting open(true);
    // The active layout is opened from "Foto.kqt", the template about to be deleted.
    open.Texts().documentPath = (folder.templates / "Foto.kqt").string();
    folder.app.active = &open;
    OrganizerModel model(TemplateCatalog(), UserCategoryList(), BuiltinCategoryKeys(), {}, folder.CategoryFile());
    model.Open();
    CTemplateOrganizeDlg dialog(mFrame, model);
    ModalAnswers answers(&dialog, [](wxDialog*) { return static_cast<int>(wxID_OK); });
    // Every byte is recorded, so the check below proves the refusal touched nothing.
    const auto before = folder.Snapshot();
    dialog.CallAfter([&] {
        dialog.List()->ShowSelected(0);
        Pump(150);
        Press(dialog.DeleteTemplateButton());
        Press(dialog.FindWindow(wxID_OK));
    });
    dialog.ShowModal();
    // No confirmation was shown: the template in use is refused with a message before any
    // question.
    EXPECT_EQ(answers.titles.size(), 0u);
    EXPECT_EQ(folder.messages.Ids(), std::vector<int>{IDS_TEMPLATE_IN_USE});
    EXPECT_EQ(folder.Snapshot(), before);
    // open lives on this test's stack, so the folder's application state must not keep pointing at
    // it.
    folder.app.active = nullptr;
}

/// A drop as it arrives from a drag of the list's line: the data carries the line's
/// record path; the pointer enters the tree, moves over the point and lets go there.
/// def is what the keyboard asks for (copy with Ctrl), which the target ignores.
struct DropResult {
    // over is the OnDragOver result; data is the OnData result, or wxDragNone when OnDrop refused
    // the drop.
    wxDragResult over, data;
};
DropResult DropLine(CTemplateDropTarget* target, const wxListCtrl* list, long line, wxPoint at, wxDragResult def) {
    // Hands the target the line's record path as the drag data, then replays enter, move and drop
    // at one point.
    target->SetDroppedPath(RecordOf(list, line).Path);
    target->OnEnter(at.x, at.y, def);
    const wxDragResult over = target->OnDragOver(at.x, at.y, def);
    // A refused OnDrop ends the drop without OnData being called.
    if (!target->OnDrop(at.x, at.y)) return {over, wxDragNone};
    return {over, target->OnData(at.x, at.y, def)};
}

TEST_F(OrganizerWindow, SelectRenameDropAndDeleteThroughTheControls) {
    test::OrganizerFolder folder;
    const fs::path t = folder.templates;
    const auto start = folder.Snapshot();
    const auto foto = FilesOf(folder, "Foto");
    OrganizerModel model(TemplateCatalog(), UserCategoryList(), BuiltinCategoryKeys(), {}, folder.CategoryFile());
    model.Open();
    CTemplateOrganizeDlg dialog(mFrame, model);
    CTemplateTreeCtrl* tree = dialog.Tree();
    CTemplateListCtrl* list = dialog.List();

    // The delete question is shown, pictured and answered with its own buttons.
    int answer = wxID_CANCEL;
    ModalAnswers answers(&dialog, [&](wxDialog* asked) {
        asked->CallAfter([&, asked] {
            Pump(150);
            SavePng(asked, answer == wxID_OK ? "organizer_flow_5_question_yes.png" : "organizer_flow_4_question_no.png");
            Press(asked->FindWindow(answer));
        });
        return static_cast<int>(wxID_NONE);
    });
    const auto selectCategory = [&](const std::string& name) { SelectCategory(dialog, model, name); };
    // The folder's Listing must equal its ScannedListing after each change.
    const auto catalogueAgreesWithTheFiles = [&] { EXPECT_EQ(folder.Listing(), folder.ScannedListing()); };

    const auto flow = [&] {
        Pump(200);

        // Selecting "Kunden" lists its templates, a template of it and another category
        // included; nothing on disk changes.
        selectCategory("Kunden");
        // "Mix.kqt" belongs to "Kunden" and "Reise" (Listing writes its categories as
        // "Kunden:Reise"), and it is listed under either.
        EXPECT_EQ(LineTexts(list), (std::vector<std::string>{"Kundenkarte.kqt", "Mix.kqt"}));
        EXPECT_EQ(folder.Snapshot(), start);
        SavePng(&dialog, "organizer_flow_1_kunden.png");

        // Renamed in the list's label editor: typed, ended with Return. Escape first
        // drops what was typed and leaves the dialog open.
        selectCategory("MyTemp");
        ASSERT_EQ(LineTexts(list), std::vector<std::string>{"Reise.kqt"});
        wxTextCtrl* edit = list->EditLabel(LineOf(list, "Reise.kqt"));
        ASSERT_NE(edit, nullptr);
        edit->SetFocus();
        edit->SelectAll();
        Pump(50);
        Type("Anders");
        // Escape discards "Anders"; the label, the files and the dialog stay as they were.
        mSim.Char(WXK_ESCAPE);
        EXPECT_TRUE(PumpUntil([&] { return list->GetEditControl() == nullptr; }));
        EXPECT_TRUE(dialog.IsModal()) << "Escape ends the edit, not the dialog";
        EXPECT_EQ(LineTexts(list), std::vector<std::string>{"Reise.kqt"});
        EXPECT_EQ(folder.Snapshot(), start);

        edit = list->EditLabel(LineOf(list, "Reise.kqt"));
        ASSERT_NE(edit, nullptr);
        edit->SetFocus();
        edit->SelectAll();
        Pump(50);
        Type("Urlaub");
        EXPECT_EQ(edit->GetValue(), "Urlaub");
        SavePng(&dialog, "organizer_flow_2_rename.png");
        // Return commits the rename. The .kqt file and its picture folder both move to the new
        // name, and the file's RelativeDir is rewritten to "./Urlaub/".
        mSim.Char(WXK_RETURN);
        EXPECT_TRUE(PumpUntil([&] { return LineOf(list, "Urlaub.kqt") >= 0; }));
        EXPECT_TRUE(dialog.IsModal()) << "Return ends the edit, not the dialog";
        EXPECT_EQ(list->GetEditControl(), nullptr);
        EXPECT_FALSE(fs::exists(t / "Reise.kqt"));
        EXPECT_FALSE(fs::exists(t / "Reise"));
        EXPECT_EQ(test::ReadFileBytes(t / "Urlaub" / "c.jpg"), std::string(1000, 'c'));
        EXPECT_NE(test::ReadFileBytes(t / "Urlaub.kqt").find("<RelativeDir>\"./Urlaub/\"</RelativeDir>"), std::string::npos);
        EXPECT_EQ(folder.Listing(), (std::vector<std::string>{"Foto.kqt|Personal Photo", "Kundenkarte.kqt|Kunden",
                                                              "Mix.kqt|Kunden:Reise", "Urlaub.kqt|MyTemp"}));
        catalogueAgreesWithTheFiles();
        EXPECT_TRUE(folder.messages.shown.empty());
        SavePng(&dialog, "organizer_flow_2_renamed.png");

        // The user template dropped on "Kunden" moves there, Ctrl held or not.
        CTemplateDropTarget* target = tree->DropTarget();
        ASSERT_NE(target, nullptr);
        // The drag asks for a copy, as with Ctrl held, but a user template is moved: both results
        // are wxDragMove.
        const DropResult moved =
            DropLine(target, list, LineOf(list, "Urlaub.kqt"), CentreOf(tree, UserCategoryItem(dialog, "Kunden")), wxDragCopy);
        EXPECT_EQ(moved.over, wxDragMove);
        EXPECT_EQ(moved.data, wxDragMove);
        EXPECT_TRUE(PumpUntil([&] { return list->GetItemCount() == 0; })) << "MyTemp is empty now";
        // The move rewrites the category stored in the file; the picture keeps its bytes.
        EXPECT_NE(test::ReadFileBytes(t / "Urlaub.kqt").find("<NameMyTemplate>\"Kunden\"</NameMyTemplate>"),
                  std::string::npos);
        EXPECT_EQ(test::ReadFileBytes(t / "Urlaub" / "c.jpg"), std::string(1000, 'c'));
        EXPECT_EQ(folder.Listing(), (std::vector<std::string>{"Foto.kqt|Personal Photo", "Kundenkarte.kqt|Kunden",
                                                              "Mix.kqt|Kunden:Reise", "Urlaub.kqt|Kunden"}));
        catalogueAgreesWithTheFiles();
        SavePng(&dialog, "organizer_flow_3_moved.png");

        // The standard template dropped on "Kunden" is copied with its pictures; the
        // highlight shows where it goes while the pointer is over the category.
        tree->SelectItem(dialog.TreeItem(0));
        EXPECT_TRUE(PumpUntil([&] { return LineTexts(list) == std::vector<std::string>{"Foto.kqt"}; }));
        const wxPoint kunden = CentreOf(tree, UserCategoryItem(dialog, "Kunden"));
        target->SetDroppedPath(RecordOf(list, 0).Path);
        // For a standard template the target answers copy even when a move is requested, and it
        // highlights the category under the pointer.
        EXPECT_EQ(target->OnDragOver(kunden.x, kunden.y, wxDragMove), wxDragCopy);
        EXPECT_EQ(tree->DropHighlight(), UserCategoryItem(dialog, "Kunden"));
        Pump(100);
        SavePng(&dialog, "organizer_flow_3_drop_over_kunden.png");
        const DropResult copied = DropLine(target, list, 0, kunden, wxDragMove);
        EXPECT_EQ(copied.over, wxDragCopy);
        EXPECT_EQ(copied.data, wxDragCopy);
        // The highlight is removed once the drop is done.
        EXPECT_FALSE(tree->DropHighlight().IsOk());
        EXPECT_TRUE(PumpUntil(
            [&] { return fs::exists(t / "Foto_copy(0).kqt") && UserCategoryItem(dialog, "Kunden").IsOk(); }));
        Pump(100);
        const std::string copy = test::ReadFileBytes(t / "Foto_copy(0).kqt");
        EXPECT_NE(copy.find("<NameMyTemplate>\"Kunden\"</NameMyTemplate>"), std::string::npos) << copy;
        // The copy carries the user category and no "NameGenre" entry, and gets all three pictures
        // under its own folder.
        EXPECT_EQ(copy.find("NameGenre"), std::string::npos) << copy;
        EXPECT_EQ(test::ReadFileBytes(t / "Foto_copy(0)" / "a.jpg"), std::string(3000, 'a'));
        EXPECT_EQ(test::ReadFileBytes(t / "Foto_copy(0)" / "b.jpg"), std::string(2000, 'b'));
        EXPECT_EQ(test::ReadFileBytes(t / "Foto_copy(0)" / "s.jpg"), "stamp");
        // The source template's file and pictures stay byte for byte as they were.
        EXPECT_EQ(FilesOf(folder, "Foto"), foto);
        const int record = FindTemplateByFileName(TemplateCatalog(), "Foto_copy(0).kqt");
        ASSERT_GE(record, 0);
        EXPECT_EQ(TemplateCatalog().ElementAt(record).IsUserTemplate, 1);
        EXPECT_EQ(folder.Listing(),
                  (std::vector<std::string>{"Foto.kqt|Personal Photo", "Foto_copy(0).kqt|Kunden", "Kundenkarte.kqt|Kunden",
                                            "Mix.kqt|Kunden:Reise", "Urlaub.kqt|Kunden"}));
        catalogueAgreesWithTheFiles();

        // The copy deleted from "Kunden": No keeps every byte, Yes takes file and pictures.
        selectCategory("Kunden");
        EXPECT_EQ(LineTexts(list), (std::vector<std::string>{"Foto_copy(0).kqt", "Kundenkarte.kqt", "Mix.kqt", "Urlaub.kqt"}));
        // A real click selects the line; the model's current record confirms it.
        ClickAt(list, wxMOUSE_BTN_LEFT, CentreOf(list, LineOf(list, "Foto_copy(0).kqt")));
        EXPECT_TRUE(PumpUntil([&] { return model.CurrentRecord().Path == (t / "Foto_copy(0).kqt").string(); }));
        EXPECT_TRUE(dialog.DeleteTemplateButton()->IsEnabled());
        SavePng(&dialog, "organizer_flow_4_copy_selected.png");
        const auto beforeNo = folder.Snapshot();
        const auto listingBeforeNo = folder.Listing();
        // With No the delete changes neither the files nor the listing, and the line stays.
        answer = wxID_CANCEL;
        Press(dialog.DeleteTemplateButton());
        Pump(100);
        EXPECT_EQ(folder.Snapshot(), beforeNo);
        EXPECT_EQ(folder.Listing(), listingBeforeNo);
        EXPECT_NE(LineOf(list, "Foto_copy(0).kqt"), -1);

        // With Yes the copy's file and its picture folder are removed, and the original "Foto"
        // files stay.
        answer = wxID_OK;
        Press(dialog.DeleteTemplateButton());
        Pump(100);
        EXPECT_FALSE(fs::exists(t / "Foto_copy(0).kqt"));
        EXPECT_FALSE(fs::exists(t / "Foto_copy(0)"));
        EXPECT_EQ(FilesOf(folder, "Foto"), foto);
        EXPECT_EQ(LineTexts(list), (std::vector<std::string>{"Kundenkarte.kqt", "Mix.kqt", "Urlaub.kqt"}));
        EXPECT_EQ(folder.Listing(), (std::vector<std::string>{"Foto.kqt|Personal Photo", "Kundenkarte.kqt|Kunden",
                                                              "Mix.kqt|Kunden:Reise", "Urlaub.kqt|Kunden"}));
        catalogueAgreesWithTheFiles();
        SavePng(&dialog, "organizer_flow_5_deleted.png");
    };
    dialog.CallAfter([&] {
        flow();
        // An ASSERT inside flow returns early from it with the dialog still open; this closes it
        // so ShowModal returns.
        if (dialog.IsModal()) dialog.EndModal(wxID_OK);
    });
    dialog.ShowModal();
    // Two delete questions were shown: the one answered No and the one answered Yes.
    EXPECT_EQ(answers.titles.size(), 2u);
    EXPECT_TRUE(folder.messages.shown.empty());
    // The category file ends byte for byte as in the starting snapshot.
    EXPECT_EQ(test::ReadFileBytes(folder.CategoryFile()), start.at("VellicorEX_TemplatePref.ini"));
}

TEST_F(OrganizerWindow, SaveAsTakesANameInOtherLettersAsTheSameTemplate) {
    test::OrganizerFolder folder;
    // A folder not belonging to any template, used to show that such a name is refused.
    test::WriteFile(folder.templates / "Sommer" / "eigen.jpg", "own");  // a folder of the user's own
    const auto start = folder.Snapshot();
    SaveTemplateAsFields fields;
    SaveTemplateAsController controller(fields, TemplateCatalog(), UserCategoryList(), {}, folder.templates);
    CSaveTemplateAsDlg dialog(mFrame, controller);
    folder.messages.answer = kIdNo;
    // Sixty characters, typed without the extension.
    const std::string sixty(60, 'x');
    // Clears the name field and types the text through the keyboard, as a user does.
    const auto typeName = [&](const char* typed) {
        dialog.NameEdit()->SetFocus();
        dialog.NameEdit()->SetValue(wxString());
        Pump(50);
        Type(typed);
    };
    dialog.CallAfter([&] {
        Pump(150);
        // Reise.kqt exists: typed in other letters it is the same template, so replacing
        // it is asked; No keeps the dialog open.
        typeName("reise.KQT");
        SavePng(&dialog, "save_template_as_case.png");
        PressOk(dialog);
        EXPECT_TRUE(dialog.IsModal());
        // A folder of that name is the user's: refused, with the name.
        typeName("sommer");
        PressOk(dialog);
        EXPECT_TRUE(dialog.IsModal());
        // Sixty characters typed without the extension are what the limit allows.
        typeName(sixty.c_str());
        EXPECT_EQ(dialog.NameEdit()->GetValue().utf8_string(), sixty);
        SavePng(&dialog, "save_template_as_sixty.png");
        PressOk(dialog);
    });
    EXPECT_EQ(dialog.ShowModal(), wxID_OK);
    EXPECT_EQ(folder.messages.Ids(), (std::vector<int>{IDS_TEMPLATE_REPLACE_QUESTION, IDS_TEMPLATE_NAME_TAKEN}));
    ASSERT_EQ(folder.messages.shown.size(), 2u);
    // The refusal names the folder as it is spelled on disk, "Sommer", not as typed.
    EXPECT_EQ(folder.messages.shown[1].text,
              "Der Name „Sommer“ ist im Vorlagenordner bereits vergeben.\nBitte wählen Sie einen anderen Namen.");
    // The extension is appended to the sixty characters. The controller only fills the fields, so
    // the folder is unchanged.
    EXPECT_EQ(fields.name, sixty + ".kqt");
    EXPECT_EQ(folder.Snapshot(), start);
}

TEST_F(OrganizerWindow, CaseVariantsNeverShareAFolderAndTheUsersOwnFilesStay) {
    test::OrganizerFolder folder;
    const fs::path t = folder.templates;
    // A file of the user's own in the picture folder of "Reise.kqt".
    test::WriteFile(t / "Reise" / "notiz.txt", "meine Notiz");
    OrganizerModel model(TemplateCatalog(), UserCategoryList(), BuiltinCategoryKeys(), {}, folder.CategoryFile());
    model.Open();
    CTemplateOrganizeDlg dialog(mFrame, model);
    CTemplateListCtrl* list = dialog.List();
    ModalAnswers answers(&dialog, [&](wxDialog* asked) {
        asked->CallAfter([&, asked] {
            Pump(150);
            SavePng(asked, "organizer_case_delete_question.png");
            Press(asked->FindWindow(wxID_OK));
        });
        return static_cast<int>(wxID_NONE);
    });
    const auto selectCategory = [&](const std::string& name) { SelectCategory(dialog, model, name); };
    // Renames through the list's label editor: select all, type, Return, then wait for the editor
    // to close and pump once more for the refresh.
    const auto rename = [&](const std::string& line, const char* typed) {
        wxTextCtrl* edit = list->EditLabel(LineOf(list, line));
        ASSERT_NE(edit, nullptr) << line;
        edit->SetFocus();
        edit->SelectAll();
        Pump(50);
        Type(typed);
        EXPECT_EQ(edit->GetValue().utf8_string(), typed);
        mSim.Char(WXK_RETURN);
        EXPECT_TRUE(PumpUntil([&] { return list->GetEditControl() == nullptr; }));
        Pump(150);
    };

    const auto flow = [&] {
        Pump(200);
        selectCategory("Kunden");
        ASSERT_EQ(LineTexts(list), (std::vector<std::string>{"Kundenkarte.kqt", "Mix.kqt"}));
        const auto start = folder.Snapshot();

        // "Reise.kqt" and its folder are another template's: refused, nothing changes.
        rename("Kundenkarte.kqt", "Reise.KQT");
        EXPECT_EQ(LineTexts(list), (std::vector<std::string>{"Kundenkarte.kqt", "Mix.kqt"}));
        EXPECT_EQ(folder.Snapshot(), start);

        // Typed in capitals, the extension is stored small, so the next start finds it.
        rename("Kundenkarte.kqt", "Sommer.KQT");
        EXPECT_TRUE(PumpUntil([&] { return LineOf(list, "Sommer.kqt") >= 0; }));
        EXPECT_TRUE(fs::is_regular_file(t / "Sommer.kqt"));
        EXPECT_FALSE(fs::exists(t / "Sommer.KQT"));
        EXPECT_EQ(folder.Listing(), folder.ScannedListing());
        SavePng(&dialog, "organizer_case_renamed.png");

        // Deleting "Reise.kqt" takes its picture, not the user's note, which keeps the folder.
        selectCategory("MyTemp");
        ASSERT_EQ(LineTexts(list), std::vector<std::string>{"Reise.kqt"});
        ClickAt(list, wxMOUSE_BTN_LEFT, CentreOf(list, LineOf(list, "Reise.kqt")));
        EXPECT_TRUE(PumpUntil([&] { return model.CurrentRecord().Path == (t / "Reise.kqt").string(); }));
        // The confirmation is answered Yes by the hook.
        Press(dialog.DeleteTemplateButton());
        Pump(150);
        EXPECT_EQ(list->GetItemCount(), 0);
        SavePng(&dialog, "organizer_case_deleted.png");
    };
    dialog.CallAfter([&] {
        flow();
        if (dialog.IsModal()) dialog.EndModal(wxID_OK);
    });
    dialog.ShowModal();
    // Only the one delete question was shown; the refused rename raised no message.
    EXPECT_EQ(answers.titles.size(), 1u);
    EXPECT_TRUE(folder.messages.shown.empty());
    EXPECT_FALSE(fs::exists(t / "Reise.kqt"));
    // Deleting removes the template's picture, but the note keeps its folder and its bytes.
    EXPECT_FALSE(fs::exists(t / "Reise" / "c.jpg"));
    EXPECT_EQ(test::ReadFileBytes(t / "Reise" / "notiz.txt"), "meine Notiz");
    // The standard template's pictures are untouched.
    EXPECT_EQ(test::ReadFileBytes(t / "Foto" / "a.jpg"), std::string(3000, 'a'));
}

}  // namespace
}  // namespace vx
