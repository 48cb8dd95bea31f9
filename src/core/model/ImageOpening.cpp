// Making image items and opening their files: the item factory, identification, the
// per-format description, colour space and preview.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <system_error>
#include <utility>

#include "host/ApplicationState.h"
#include "host/HostService.h"
#include "host/QuickTimePresent.h"
#include "imaging/DibPixels.h"
#include "imaging/EpsReader.h"
#include "imaging/FileByteSource.h"
#include "imaging/ImageFileType.h"
#include "imaging/JpegMetadata.h"
#include "imaging/PsdReader.h"
#include "imaging/TiffMetadata.h"
#include "imaging/TransformPixelBuffer.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"
#include "model/GreyConversion.h"
#include "model/ImageAdding.h"
#include "model/ImageGeometry.h"
#include "model/ImageInfoReaders.h"
#include "model/ImageOpenHooks.h"
#include "model/ObjectList.h"
#include "model/PictureLoader.h"
#include "model/WorkingBitmapError.h"
#include "platform/system/FourCC.h"
#include "platform/system/Ports.h"
#include "platform/system/StringTable.h"

namespace vx {
namespace {

// The colour-space codes stored in the item. OpenImageFile refuses any item that ends up with the
// CMYK code.
constexpr uint32_t kSpaceRgb = FourCC("RGB ");
constexpr uint32_t kSpaceGrey = FourCC("GRAY");
constexpr uint32_t kSpaceCmyk = FourCC("CMYK");

// The preview's longer side.
constexpr int kPreviewSide = 300;
// Importers' pictures above this on a side are not taken.
constexpr int kMaxImportedSide = 8000;

// Opens for reading, as the file must be readable before any reader runs. Non-blocking,
// so that a FIFO put in the file's place meanwhile cannot stall the program.
bool CheckReadable(const std::filesystem::path& path, bool& regular) {
    // Cleared first so that a failed open never reports a regular file to the caller.
    regular = false;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        char buffer[256];
        // The reason text only goes into the error message shown to the user; the caller just gets
        // false.
        const char* reason = strerror_r(error, buffer, sizeof buffer);
        Messages().Show(IDS_FILE_NOT_READABLE_REASON, {std::string(reason)}, Icon::Error, Buttons::Ok);
        return false;
    }
    struct stat st {};
    // fstat runs on the descriptor that was just opened, so the answer describes that file rather
    // than a fresh lookup of the path.
    regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    close(fd);
    return true;
}

// The default branch of OpenImageFile accepts only these types, and only when the importer
// supplied a description.
bool IsImporterType(uint32_t type) {
    return type == FourCC("PICT") || type == FourCC("8BPS") || type == FourCC("PNGf");
}

// One component means grey and three mean RGB. Any other count, such as 4, is taken as CMYK.
uint32_t JpegSpace(int components) {
    return components == 1 ? kSpaceGrey : components == 3 ? kSpaceRgb : kSpaceCmyk;
}

// When no application state is registered this gives false, so the file's thumbnails are used.
bool HighQualityThumbnails() {
    ApplicationState* app = HostService<ApplicationState>();
    return app && app->Preferences().highQualityThumbnails != 0;
}

// The thumbnail the file carries for the codec; null without one.
DibBufferPtr ReadFileThumbnail(CImageObj& item, uint32_t codec) {
    const std::filesystem::path& path = item.GetFilePath();
    switch (codec) {
        // EPS (codec "raw ") and PSD files give only their thumbnail; the Exif record is not
        // touched.
        case FourCC("raw "): return ReadEpsThumbnail(path);
        case FourCC("8BPS"): return ReadPsdThumbnail(path);
        case FourCC("jpeg"): {
            // The description read only part of the Exif block; the orientation that
            // the automatic rotation follows is read here.
            ExifRecord record = item.GetExif();
            DibBufferPtr thumbnail = ReadJpegMetadata(path, record);
            item.SetExif(std::move(record));
            return thumbnail;
        }
        case FourCC("tiff"): {
            ExifRecord record;
            DibBufferPtr thumbnail;
            // The Exif record is replaced only when the TIFF metadata read succeeds, yet the
            // thumbnail can still be null.
            if (ReadTiffMetadata(path, record, &thumbnail)) item.SetExif(std::move(record));
            return thumbnail;
        }
        default: return nullptr;
    }
}

// The rectangle a preview is decoded to: the pixel size, its longer side brought down
// to 300, in the item's orientation.
Rect16 PreviewTarget(const ImageDescription& d, int rotate) {
    // Example: 1200 x 800 gives h = 300 * 800 / 1200 = 200 and w = 300. For 3000 x 2 the short
    // side would round to 0 and is held at 1. Pictures smaller than 300 on both sides keep their
    // size.
    int w = d.width, h = d.height;
    if (w >= kPreviewSide || h >= kPreviewSide) {
        if (w >= h) {
            h = std::max(1, int(int64_t(kPreviewSide) * h / w));
            w = kPreviewSide;
        } else {
            w = std::max(1, int(int64_t(kPreviewSide) * w / h));
            h = kPreviewSide;
        }
    }
    // A quarter turn swaps the sides, so 1200 x 800 becomes a 200 x 300 target.
    if (ExchangesSides(rotate)) std::swap(w, h);
    Rect16 target;
    target.Set(0, 0, int16_t(w), int16_t(h));
    return target;
}

}  // namespace

// Defaults for an item made without a prototype. The size is 1260 x 1260, which is 3.5 inch at
// 1/360 inch. The ratio is 1000 per mille on both axes, and labels and captions use the default
// font face.
void InitImageObjDefaults(CImageObj& item) {
    item.SetSelected(1);
    item.SetChanged(1);
    item.SetPosition(0, 0);
    item.SetSize(1260, 1260);
    item.SetOnview(0);
    item.SetViewImage({0, 0, 0, 0});
    item.SetDblClickSelected(0);

    item.SetUseZelFile(3);
    item.SetSizeMethod(1);
    item.SetSizeRatioMode(1);
    // Runs after SetSize so that the pixel size starts equal to the size just set.
    item.SetSizePixel(item.GetSize());
    item.SetSizeRatio({1000, 1000});
    item.SetCropSizeUnit(2);
    item.SetCropRes(72);
    item.SetLabelLocation(1);
    item.SetLabelFontSize(50);
    item.SetCaptionUpsideDown(1);
    item.SetCaptionFontSize(50);
    item.SetProfileUseEmbed(1);
    item.SetProfileSource(1);
    item.SetProfileIntent(1);
    item.SetEnableColorMatch(1);
    // The position was set to (0, 0) above, so the page-top offset starts at (0, 0) as well.
    item.SetOffsetFromPageTop(item.GetPosition());

    item.SetFrameColorValue(0x00FFFFFF);
    item.SetCropFrameColor(0);
    item.SetLabelFontColor(0);
    item.SetCaptionFontColor(0);
    item.SetLabelFontName(std::string(kDefaultImageFontFace));
    item.SetCaptionFontName(std::string(kDefaultImageFontFace));
}

// Allocation and working-bitmap failures give null instead of propagating. When list is given, the
// item is appended and numbered, and null means the append failed. Without a list, the caller owns
// the returned item.
CImageObj* CreateImageObj(const CImageObj* prototype, CLayoutObj** list, std::string_view name) {
    std::unique_ptr<CImageObj> item;
    try {
        item.reset(new CImageObj(true, name));
        if (prototype) {
            item->CopyFrom(*prototype, false);
            item->SetName(name);  // the copy took the prototype's
        } else {
            InitImageObjDefaults(*item);
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    } catch (const WorkingBitmapError&) {
        return nullptr;
    }
    if (list) {
        // The label number is one above the highest number used by any image already in the list,
        // or 1 when the list has none. Example: labels 2 and 5 give 6; gaps are not filled again.
        int16_t number = 1;
        for (CLayoutObj* p = *list; p; p = p->NextItem())
            if (p->GetKind() == kKindImage) {
                const int16_t used = static_cast<CImageObj*>(p)->GetLabelNumber();
                if (used >= number) number = int16_t(used + 1);
            }
        item->SetLabelNumber(number);
        // The raw pointer is taken before the unique_ptr is handed to AppendObject.
        CImageObj* raw = item.get();
        return AppendObject(list, item) ? raw : nullptr;
    }
    return item.release();
}

// Gives DetermineColorSpace's 1 for an item that was described and is not CMYK. Otherwise it gives
// 0 and sets refusal, when given, to a string id. The steps run in order: reject non-regular
// paths, check readability, identify the type (with the importer as fallback), take the file
// facts, describe, then set the colour space.
int OpenImageFile(CImageObj* item, const std::filesystem::path& path, int* refusal) {
    // Only image items of the layout record type are opened. Anything else gives 0 and leaves
    // refusal untouched.
    if (!item || item->GetKind() != kKindImage || item->GetType() != kRecordTypeLayout) return 0;
    // Starts as the unsupported-format id; each format reader may overwrite it with its own
    // message id.
    int reason = IDS_IMAGE_FORMAT_UNSUPPORTED;
    auto refuse = [&](int id) {
        if (refusal) *refusal = id;
        return 0;
    };

    // Folders, FIFOs and devices never reach a reader, which could block on them.
    std::error_code ec;
    // The error_code form does not throw. A missing path gets the not_found status, for which
    // exists() is false, so a missing file passes this check and is dealt with below.
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return refuse(IDS_FILE_NOT_READABLE);
    // Identifying reads the file: one there that the user may not read would come out
    // as a wrong format, and the user would mend the picture instead of the permission.
    bool regular = false;
    // CheckReadable is skipped for a missing path. The refusal then comes from the importer branch
    // or from the second check further down.
    if (status.type() != std::filesystem::file_type::not_found && !CheckReadable(path, regular))
        return refuse(IDS_FILE_NOT_READABLE);

    uint32_t type = 0;
    std::optional<ImportedImageInfo> imported;
    // A nonzero result is treated as an unidentified type. The type is reset, and the importer
    // hook is asked only when QuickTime is present.
    if (DetectImageFileType(path, type) != 0) {
        type = 0;
        if (QuickTimePresent == 1) {
            imported = GetImageOpenHooks().importer(path);
            if (!imported) return refuse(std::filesystem::exists(status) ? reason : IDS_FILE_NOT_READABLE);
            type = imported->fileType;
            // Two importer type codes are renamed before the switch below.
            if (type == FourCC("BMPf")) type = FourCC("BMP ");
            if (type == FourCC("EPS ")) type = FourCC("EPSF");
        }
    }
    // The type is stored even when it is 0.
    item->SetFileType(type);

    // The second check is the one whose regular result counts. A file that is not regular, or
    // whose facts cannot be taken, is refused.
    if (!CheckReadable(path, regular) || !regular || !item->TakeFileFacts(path))
        return refuse(IDS_FILE_NOT_READABLE);
    // Both flags are reset before describing; the readers or the importer branch may set
    // mFileEmbedded again.
    item->SetFileEmbedded(0);
    item->SetZelFile(0);

    bool described = false;
    switch (type) {
        case kFileTypeEps: described = ReadEpsInfo(*item, &reason); break;
        case kFileTypeJpeg: described = ReadJpegInfo(*item, &reason); break;
        case kFileTypeTiff: described = ReadTiffInfo(*item, &reason); break;
        case kFileTypeBmp: described = ReadBmpInfo(*item, &reason); break;
        // Other types are described only from the importer's data, and only for the importer's
        // picture types.
        default:
            if (!imported || !IsImporterType(type)) return refuse(reason);
            // A side above 8000 pixels is refused; exactly 8000 is accepted.
            if (imported->description.width > kMaxImportedSide || imported->description.height > kMaxImportedSide)
                return refuse(IDS_IMAGE_SIZE_OUT_OF_RANGE);
            item->SetDescription(imported->description);
            if (imported->hasEmbeddedProfile) item->SetFileEmbedded(1);
            described = true;
            break;
    }
    // A reader can report success and still leave no description, so both conditions must hold.
    if (!described || !item->GetDescription()) return refuse(reason);

    // The colour space is determined first because the Zel query below applies only to RGB
    // results.
    const int ok = DetermineColorSpace(*item);
    if ((type == kFileTypeJpeg || type == kFileTypeTiff) && item->GetColorSpace() == kSpaceRgb)
        item->SetZelFile(GetImageOpenHooks().queryZelFile(path));
    // A CMYK picture is fully described and then refused as unsupported, even when ok is 1.
    if (item->GetColorSpace() == kSpaceCmyk) return refuse(IDS_IMAGE_FORMAT_UNSUPPORTED);
    return ok ? ok : refuse(IDS_IMAGE_FORMAT_UNSUPPORTED);
}

// Sets the colour space and depth from the codec. JPEG rereads its frame header for the component
// count, PSD rereads its space and depth, and TIFF rereads its space. Other codecs follow the
// description. Gives 0, leaving both fields untouched, when there is no description or a header
// cannot be read.
int DetermineColorSpace(CImageObj& item) {
    const std::optional<ImageDescription>& d = item.GetDescription();
    if (!d) return 0;
    uint32_t space = 0;
    int depth = d->depth;
    switch (d->codecType) {
        case FourCC("jpeg"): {
            FileByteSource file;
            int width = 0, height = 0, components = 0;
            if (!file.Open(item.GetFilePath()) || !ReadJpegFrameHeader(file, width, height, components)) return 0;
            space = JpegSpace(components);
            // JPEG depth is derived from the components: 1 gives 8 bits, 3 give 24 and 4 give 32.
            depth = components * 8;
            break;
        }
        case FourCC("8BPS"): {
            FileByteSource file;
            uint16_t psdDepth = 0;
            if (!file.Open(item.GetFilePath()) || !ReadPsdHeader(file, space, psdDepth)) return 0;
            depth = psdDepth;
            break;
        }
        case FourCC("tiff"): {
            FileByteSource file;
            if (!file.Open(item.GetFilePath()) || !ReadTiffColorSpace(file, space)) return 0;
            break;
        }
        case FourCC("EFF "): space = kSpaceRgb; break;
        case FourCC("raw "):
            // A 16-bit raw depth has no colour space here, so opening such a file fails.
            if (depth == 16) return 0;
            // Example: 32 bits or more give CMYK, 24 give RGB, and anything lower gives grey.
            space = depth >= 32 ? kSpaceCmyk : depth >= 24 ? kSpaceRgb : kSpaceGrey;
            break;
        default:
            // Palette pictures of 1 and 4 bits may be in colour: the preview decides.
            space = kSpaceRgb;
            break;
    }
    item.SetColorSpace(space);
    item.SetColorDepth(int16_t(depth));
    return 1;
}

// With high quality off, the preview is the file's own thumbnail turned by mRotate, when the file
// has one. Otherwise it is the picture decoded into PreviewTarget. mColorBright is set from the
// preview, and an RGB item of 8 bits or less may switch to grey. Null is returned when there is no
// description, when decoding fails, or after the memory message when turning fails.
DibBufferPtr LoadImagePreview(CImageObj& item) {
    const std::optional<ImageDescription>& d = item.GetDescription();
    if (!d) return nullptr;
    const int rotate = item.GetRotate();
    // JPEG and TIFF files are read even when high quality leaves their thumbnail unused:
    // the item's Exif record (the orientation the automatic rotation follows, the labels)
    // comes with it.
    const bool highQuality = HighQualityThumbnails();
    const bool carriesExif = d->codecType == FourCC("jpeg") || d->codecType == FourCC("tiff");
    DibBufferPtr preview;
    if (!highQuality || carriesExif) preview = ReadFileThumbnail(item, d->codecType);
    // With high quality on, the thumbnail just read is dropped, so the picture is always decoded.
    if (highQuality) preview.reset();
    if (preview) {
        if (rotate != 0 && !TransformPixelBuffer(preview, rotate)) {
            Messages().Show(IDS_NOT_ENOUGH_MEMORY, {}, Icon::Error, Buttons::Ok);
            return nullptr;
        }
    } else {
        Rect16 target = PreviewTarget(*d, rotate);
        preview = LoadPictureBuffer(item, kPictureModePreview, target);
    }
    if (!preview) return nullptr;
    // Brightness is measured on the preview, not on the full picture.
    item.SetColorBright(int16_t(MeanChannelValue(preview.get())));
    if (item.GetColorDepth() <= 8 && item.GetColorSpace() == kSpaceRgb)
        item.SetColorSpace(DetectGreyPreview(preview.get()));
    return preview;
}

// Reads 4 bytes per pixel and compares the first three; any pixel with unequal channels makes the
// picture RGB. A buffer with no bits or an empty rectangle counts as grey. Rows are stepped by
// rowBytes, which skips any padding at the row ends.
uint32_t DetectGreyPreview(const DibBuffer* dib) {
    const uint8_t* bits = DibBuffer::GetBits(dib);
    const Rect16 rect = DibBuffer::GetRect(dib);
    if (!bits || rect.Width() <= 0 || rect.Height() <= 0) return kSpaceGrey;
    const int32_t rowBytes = DibBuffer::GetRowBytes(dib);
    for (int y = 0; y < rect.Height(); ++y) {
        // The 64-bit product keeps a large y times rowBytes from overflowing int.
        const uint8_t* p = bits + int64_t(y) * rowBytes;
        for (int x = 0; x < rect.Width(); ++x, p += 4)
            if (p[0] != p[1] || p[1] != p[2]) return kSpaceRgb;
    }
    return kSpaceGrey;
}

// Only image items not marked as save files get a working bitmap, and nothing more happens when
// storing the preview fails. In a layout whose colour setting is not 2, the bitmap is converted to
// grey. The colour-mode mark is then cleared.
void EnsureWorkingBitmap(CImageObj& item) {
    if (item.GetKind() != kKindImage || item.IsSaveFile() != 0) return;
    if (!item.SetWorkingBitmap(LoadImagePreview(item))) return;
    const CLayoutSetting* layout = item.GetOwner();
    if (layout && layout->GetColor() != 2) ConvertToGrey(item, false);
    item.SetColorModeMark(0);
}

// Unlinks item from list when it is found there, then deletes it. An item not in the list is
// deleted all the same. The release keeps the returned unique_ptr from freeing the item before the
// delete below.
void DeleteLayoutObject(CLayoutObj* item, CLayoutObj** list) {
    if (!item) return;
    if (list) {
        int index = 0;
        for (CLayoutObj* p = *list; p; p = p->NextItem(), ++index)
            if (p == item) {
                (void)RemoveObjectAt(list, index).release();
                break;
            }
    }
    delete item;
}

}  // namespace vx
