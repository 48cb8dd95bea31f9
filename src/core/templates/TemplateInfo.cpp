/*
 * A bounds-checked array of template summaries kept in a std::vector, plus two arrays shared by
 * the whole process: the catalog and the one-record current summary. Every accessor that takes an
 * index goes through Checked, so a negative or too-large index throws std::out_of_range. The two
 * shared arrays are function-local statics, built on their first call.
 */
#include "templates/TemplateInfo.h"

#include <stdexcept>
#include <utility>

namespace vx {

size_t CTemplateInfoArray::Checked(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= mItems.size())
        throw std::out_of_range("template summary index");
    return static_cast<size_t>(index);
}

TemplateInfo CTemplateInfoArray::GetAt(int index) const { return mItems[Checked(index)]; }

void CTemplateInfoArray::SetAt(int index, const TemplateInfo& info) { mItems[Checked(index)] = info; }

// The reference allows changes in place, and it lasts only until the array next grows, shrinks or
// is reassigned.
TemplateInfo& CTemplateInfoArray::ElementAt(int index) { return mItems[Checked(index)]; }

const TemplateInfo& CTemplateInfoArray::ElementAt(int index) const { return mItems[Checked(index)]; }

int CTemplateInfoArray::Add(const TemplateInfo& info) {
    mItems.push_back(info);
    return GetSize() - 1;
}

int CTemplateInfoArray::Add(TemplateInfo&& info) {
    mItems.push_back(std::move(info));
    return GetSize() - 1;
}

void CTemplateInfoArray::SetSize(int count) {
    if (count < 0) throw std::out_of_range("template summary count");
    mItems.resize(static_cast<size_t>(count));
}

void CTemplateInfoArray::RemoveAt(int index) { mItems.erase(mItems.begin() + static_cast<std::ptrdiff_t>(Checked(index))); }

CTemplateInfoArray& TemplateCatalog() {
    static CTemplateInfoArray catalog;
    return catalog;
}

CTemplateInfoArray& CurrentTemplateInfo() {
    static CTemplateInfoArray current;
    return current;
}

// The array is emptied first, so it then holds exactly this record at index 0.
void SetCurrentTemplateInfo(const TemplateInfo& info) {
    CTemplateInfoArray& current = CurrentTemplateInfo();
    current.SetSize(0);
    current.Add(info);
}

}  // namespace vx
