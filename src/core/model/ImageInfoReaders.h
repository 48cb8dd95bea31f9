#pragma once

namespace vx {

class CImageObj;

// The readers that describe an item's file by its type. Each fills the item's
// description and `mFileEmbedded`; on failure the item is left without a description,
// the result is false and `messageId`, when given, names the reason (10417 unreadable,
// 10526 a kind not read here, 10444 a picture too large, 10413 out of memory).

/// JPEG: also the Exif record, and `mColorSpace` 'CMYK' for CMYK data.
bool ReadJpegInfo(CImageObj& item, int* messageId = nullptr);
/// TIFF of a kind the decoders take (uncompressed strips, see TiffReader.h).
bool ReadTiffInfo(CImageObj& item, int* messageId = nullptr);
/// Bitmap files of the own library; they carry no profile.
bool ReadBmpInfo(CImageObj& item, int* messageId = nullptr);
/// A photo editor's EPS with its "%ImageData:" line.
bool ReadEpsInfo(CImageObj& item, int* messageId = nullptr);

}  // namespace vx
