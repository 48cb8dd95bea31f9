/*
 * Keeps a menu in step with a recent-file list: item i shows the list's i-th menu text and carries
 * the command kCmdOpenLast plus i. The menu is rebuilt only when the count, a label or an id
 * differs.
 */
#include "ui/shell/RecentFileMenu.h"

#include <vector>

#include <wx/menu.h>

#include "app/RecentFileList.h"
#include "ui/shell/CommandIds.h"

namespace vx {

void FillRecentFileMenu(wxMenu& menu, const RecentFileList& recent) {
    std::vector<wxString> labels;
    for (size_t i = 0; i < recent.Size(); ++i) labels.push_back(wxString::FromUTF8(recent.MenuText(i)));
    const wxMenuItemList& items = menu.GetMenuItems();
    bool same = items.size() == labels.size();
    size_t i = 0;
    for (auto it = items.begin(); same && it != items.end(); ++it, ++i)
        same = (*it)->GetItemLabel() == labels[i] && (*it)->GetId() == ToWxId(kCmdOpenLast + int(i));
    // Unchanged items stay. Any difference removes every item and appends all labels again, so ids
    // restart at kCmdOpenLast.
    if (same) return;
    while (menu.GetMenuItemCount() > 0) menu.Destroy(menu.FindItemByPosition(0));
    for (i = 0; i < labels.size(); ++i) menu.Append(ToWxId(kCmdOpenLast + int(i)), labels[i]);
}

bool IsRecentFileCommand(int command) {
    return command >= kCmdOpenLast && command < kCmdOpenLast + int(RecentFileList::kMaxEntries);
}

}  // namespace vx
