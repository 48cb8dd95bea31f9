/*
 * Declares the template chooser dialog. It is a wxDialog that also derives from TemplateBrowser
 * over a TemplateChooserModel, so the list, tree, notebook, model reference and sync flag it uses
 * come from that base. The header holds the window ids of its controls, accessors to them, and the
 * handlers and sync steps its implementation binds.
 */
#pragma once
#include <string>

#include <wx/dialog.h>

#include "templates/TemplateChooserModel.h"
#include "ui/dialogs/TemplateBrowser.h"

class wxChoice;
class wxNotebook;
class wxListEvent;
class wxTreeEvent;

namespace vx {

class CTemplateListCtrl;
class CTemplateTreeCtrl;
class CTemplatePreviewPage;
class CTemplatePropertyPage;

/// "Vorlage wählen": the templates of the catalogue, filtered by printer, paper size,
/// paper source and a category or image-mask tree; "Öffnen" hands back the chosen path.
class CSelectTemplateDlg : public wxDialog, public TemplateBrowser<TemplateChooserModel> {
public:
    // Window ids of the controls. The three filter ids are compared in OnFilterChoice, so they
    // must stay distinct.
    enum {
        kPrinterId = 3884,
        kPaperSizeId = 1031,
        kPaperSourceId = 1020,
        kTreeModeId = 3883,
        kTreeId = 1000,
        kViewId = 1021,
        kListId = 3827,
        kTabId = 3712,
    };

    CSelectTemplateDlg(wxWindow* parent, TemplateChooserModel& model);

    // Forwards to the model, so the path reflects the model's current choice, even after the
    // dialog has closed.
    const std::string& ChosenPath() const { return mModel.ChosenPath(); }

    wxChoice* PrinterCombo() const { return mPrinter; }
    wxChoice* ViewCombo() const { return mView; }
    CTemplateTreeCtrl* Tree() const { return mTree; }
    CTemplateListCtrl* List() const { return mList; }
    wxNotebook* Tabs() const { return mTabs; }
    CTemplatePropertyPage* PropertyPage() const { return mPropertyPage; }

private:
    void Build();
    void SyncCombos();
    void SyncTree();
    // Overrides of the base's sync steps: the base may call them, and they also set the OK
    // button's enabled state.
    void SyncList() override;
    void SyncPages() override;
    void OnFilterChoice(wxCommandEvent& event);
    void OnTreeModeChoice(wxCommandEvent& event);
    void OnTreeExpansion(wxTreeEvent& event);
    void OnListSelected(wxListEvent& event);
    void OnListActivated(wxListEvent& event);

    // Each control pointer is null until Build creates it, and the wx parent window owns the
    // control afterwards.
    wxChoice* mPrinter = nullptr;
    wxChoice* mPaperSize = nullptr;
    wxChoice* mPaperSource = nullptr;
    wxChoice* mTreeMode = nullptr;
    wxChoice* mView = nullptr;
    wxButton* mOk = nullptr;
};

}  // namespace vx
