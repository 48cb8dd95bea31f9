/*
 * Loads pictures silently: a missing or unreadable file gives false or an invalid bitmap.
 */
#include "ui/controls/DataPictures.h"

#include <system_error>

#include <wx/log.h>

#include "platform/system/Paths.h"

bool LoadDataPicture(const std::filesystem::path& path, wxImage& image, wxBitmapType type) {
    std::error_code error;
    // The error_code overload does not throw, so a missing path, a directory or a failing check
    // all give false before the toolkit is asked.
    if (!std::filesystem::is_regular_file(path, error)) return false;
    wxLogNull quiet;
    return image.LoadFile(wxString::FromUTF8(vx::PathText(path)), type) && image.IsOk();
}

wxBitmap LoadDataBitmap(const std::filesystem::path& path, wxBitmapType type) {
    wxImage image;
    return LoadDataPicture(path, image, type) ? wxBitmap(image) : wxBitmap();
}
