/*
 * Connects the path-based format readers to an image item. Each wrapper takes the item's file path
 * and passes it to the matching reader. On success it stores the description and the
 * embedded-profile flag in the item; on failure it clears the description.
 */
#include "model/ImageInfoReaders.h"

#include "imaging/BmpReader.h"
#include "imaging/EpsReader.h"
#include "imaging/JpegReader.h"
#include "imaging/TiffReader.h"
#include "model/CImageObj.h"
#include "platform/system/FourCC.h"

namespace vx {
namespace {

// Shared ending for the TIFF, BMP and EPS wrappers. When the read fails, mFileEmbedded is left as
// it was.
bool Described(CImageObj& item, bool ok, const ImageDescription& description, bool embedded) {
    if (!ok) {
        item.SetDescription(std::nullopt);
        return false;
    }
    item.SetDescription(description);
    item.SetFileEmbedded(embedded ? 1 : 0);
    return true;
}

}  // namespace

bool ReadJpegInfo(CImageObj& item, int* messageId) {
    JpegFileInfo info;
    if (!ReadJpegInfo(item.GetFilePath(), info, messageId)) {
        item.SetDescription(std::nullopt);
        return false;
    }
    item.SetDescription(info.description);
    item.SetExif(info.exif);
    // Only CMYK data sets the colour space here; in any other case the item keeps its earlier
    // value.
    if (info.cmyk) item.SetColorSpace(FourCC("CMYK"));
    // The embedded flag records whether the JPEG carries an ICC profile.
    item.SetFileEmbedded(info.hasIccProfile ? 1 : 0);
    return true;
}

bool ReadTiffInfo(CImageObj& item, int* messageId) {
    ImageDescription description;
    bool embedded = false;
    const bool ok = ReadTiffInfo(item.GetFilePath(), description, embedded, messageId);
    return Described(item, ok, description, embedded);
}

bool ReadBmpInfo(CImageObj& item, int* messageId) {
    ImageDescription description;
    const bool ok = ReadBmpInfo(item.GetFilePath(), description, messageId);
    return Described(item, ok, description, false);
}

bool ReadEpsInfo(CImageObj& item, int* messageId) {
    ImageDescription description;
    bool embedded = false;
    const bool ok = ReadEpsInfo(item.GetFilePath(), description, embedded, messageId);
    return Described(item, ok, description, embedded);
}

}  // namespace vx
