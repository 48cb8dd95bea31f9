#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "templates/TemplateInfo.h"

namespace vx {

/// The record at index, or null when index is outside the array.
const TemplateInfo* TemplateAtIndex(const CTemplateInfoArray& array, int index);

/// The lowest index whose file name (the text after the last '/' or '\') equals
/// fileName exactly; -1 when none does.
int FindTemplateByFileName(const CTemplateInfoArray& array, std::string_view fileName);

/// The lowest index other than except whose file name equals fileName ignoring ASCII
/// case; -1 when none does. A template's name is checked so against the others, as
/// its picture folder would be shared on a file system that ignores case.
int FindOtherTemplateNamed(const CTemplateInfoArray& array, std::string_view fileName, int except);

/// What a template named fileName in folder would meet there, names compared ignoring
/// ASCII case: templateFile, a file of that name (as spelled on disk); other, any other
/// entry of that name or of the name of its picture folder (fileName without its
/// extension), so that a folder of the user's own is never taken as a picture folder.
/// The template at own (its file and its picture folder) does not count.
struct TemplateNameClash {
    std::string templateFile;
    std::string other;
};
TemplateNameClash FindTemplateNameClash(const std::filesystem::path& folder, std::string_view fileName,
                                        const std::filesystem::path& own = {});

/// The lowest index whose path equals path exactly; -1 when none does.
int FindTemplateByPath(const CTemplateInfoArray& array, std::string_view path);

}  // namespace vx
