#pragma once
#include <filesystem>

#include <wx/bitmap.h>
#include <wx/image.h>

/// Loads a picture of the program's own data folder into image. A missing or damaged
/// file answers false and shows nothing: the toolkit's own message box would hold up
/// the program (at start-up behind its main window) over a picture it can do without.
bool LoadDataPicture(const std::filesystem::path& path, wxImage& image, wxBitmapType type = wxBITMAP_TYPE_PNG);
/// LoadDataPicture as a bitmap; an invalid one when the picture could not be loaded.
wxBitmap LoadDataBitmap(const std::filesystem::path& path, wxBitmapType type = wxBITMAP_TYPE_PNG);
