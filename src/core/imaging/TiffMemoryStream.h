#pragma once
#include <cstddef>
#include <cstdint>

#include "imaging/TiffHandle.h"

namespace vx {

/// A file in memory for libtiff to read: the caller's bytes, which must outlive the
/// stream and are never written or grown (the program reads TIFF pictures embedded in
/// other files, and writes none). Positions past the end read nothing.
class TiffMemoryStream {
public:
    static TiffMemoryStream ForReading(const uint8_t* data, size_t size);
    TiffMemoryStream(const TiffMemoryStream&) = delete;
    TiffMemoryStream& operator=(const TiffMemoryStream&) = delete;

    /// n bytes from the position, or 0 when fewer than n are left (the position stays);
    /// -1 for a negative n.
    int64_t Read(void* out, int64_t n);
    /// whence 0 from the start, 1 from the position, 2 from the end (SEEK_SET, SEEK_CUR,
    /// SEEK_END); the new position, or -1 when it would be negative.
    int64_t Seek(int64_t offset, int whence);
    int64_t Position() const { return mPosition; }
    int64_t Size() const { return int64_t(mSize); }
    const uint8_t* Data() const { return mData; }

private:
    TiffMemoryStream(const uint8_t* data, size_t size) : mData(data), mSize(size) {}

    const uint8_t* mData;
    size_t mSize;
    int64_t mPosition = 0;
};

/// libtiff reading the stream (under the name "FomMemory"); the stream must outlive the
/// handle. Null when libtiff refuses the contents.
TiffFile OpenTiffFromMemory(TiffMemoryStream& stream);

}  // namespace vx
