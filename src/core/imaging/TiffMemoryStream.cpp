/*
 * Adapts a read-only block of memory to libtiff's client procedures. Each procedure casts the
 * handle back to the TiffMemoryStream given to OpenTiffFromMemory and forwards to Read, Seek or
 * Size, while writes fail and mapping is declined.
 */
#include "imaging/TiffMemoryStream.h"

#include <cstdio>
#include <cstring>

namespace vx {

TiffMemoryStream TiffMemoryStream::ForReading(const uint8_t* data, size_t size) {
    return TiffMemoryStream(data, data ? size : 0);
}

int64_t TiffMemoryStream::Read(void* out, int64_t n) {
    if (n < 0) return -1;
    // The first test keeps Size() - mPosition from going negative after a seek past the end. A
    // refused read leaves the position where it was.
    if (mPosition > Size() || n > Size() - mPosition) return 0;
    if (n > 0) std::memcpy(out, mData + mPosition, size_t(n));
    mPosition += n;
    return n;
}

int64_t TiffMemoryStream::Seek(int64_t offset, int whence) {
    int64_t base = 0;
    if (whence == SEEK_CUR) base = mPosition;
    else if (whence == SEEK_END) base = Size();
    else if (whence != SEEK_SET) return -1;
    // Refuses a sum that would overflow or go below 0; positions beyond the end are allowed.
    if ((offset > 0 && base > INT64_MAX - offset) || base + offset < 0) return -1;
    mPosition = base + offset;
    return mPosition;
}

namespace {

TiffMemoryStream& StreamOf(thandle_t h) { return *static_cast<TiffMemoryStream*>(h); }

tmsize_t ReadProc(thandle_t h, void* out, tmsize_t n) { return tmsize_t(StreamOf(h).Read(out, n)); }
tmsize_t WriteProc(thandle_t, void*, tmsize_t) { return -1; }  // read only
toff_t SeekProc(thandle_t h, toff_t offset, int whence) {
    // libtiff passes negative offsets (SEEK_CUR, SEEK_END) as wrapped unsigned values.
    return toff_t(StreamOf(h).Seek(int64_t(offset), whence));
}
int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t h) { return toff_t(StreamOf(h).Size()); }
// Not mapped: libtiff reads through ReadProc, which checks every length.
int MapProc(thandle_t, void**, toff_t*) { return 0; }
void UnmapProc(thandle_t, void*, toff_t) {}

}  // namespace

TiffFile OpenTiffFromMemory(TiffMemoryStream& stream) {
    return OpenTiffClient("FomMemory", "r", &stream, ReadProc, WriteProc, SeekProc, CloseProc,
                          SizeProc, MapProc, UnmapProc);
}

}  // namespace vx
