#pragma once
// What the ink tests share: the media they open a layout on, a layout file on the proof
// printer, a presets dialog whose user picks an ink, and the working bitmap's middle.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/TemplateChangeMarks.h"
#include "host/PrintPresetsDialog.h"
#include "imaging/DibBuffer.h"
#include "model/CImageObj.h"
#include "model/CLayoutSetting.h"

namespace vx::test {

constexpr int kGlossy = 1;      // "Fotopapier Hochglanz": every ink
constexpr int kPlainPaper = 5;  // "Normalpapier": no Greyvance

/// A layout file on printer "P44", A4 from the sheet feeder, with the ink word and medium
/// given; layoutExtra stands inside <layout>, objects after it.
inline std::string InkLayoutFile(const char* ink, int medium, const std::string& layoutExtra,
                                 const std::string& objects) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root><header><Version>1500</Version>"
           "<Platform>Win</Platform><OSVersion>x</OSVersion></header>\n<layout>"
           "<PrinterName>\"P44\"</PrinterName><PrinterModel>\"TEVRA Proof 44\"</PrinterModel>"
           "<PaperSourceID>4</PaperSourceID><PaperSizeID>9</PaperSizeID><MediaTypeID>" +
           std::to_string(medium) + "</MediaTypeID><Color>" + ink + "</Color>" + layoutExtra + "</layout>\n" +
           objects + "</root>\n";
}

/// A presets dialog whose user picks an ink and presses OK.
struct InkPicked : PrintPresetsDialog {
    explicit InkPicked(int16_t ink) : ink(ink) {}
    bool Run(CLayoutSetting& layout, TemplateChangeMarks& marks) override {
        layout.SetColor(ink);
        marks.Mark(kRowInk);
        return true;
    }
    int16_t ink;
};

/// R, G, B of the working bitmap's middle pixel; -1s without a bitmap.
inline std::array<int, 3> WorkingMiddle(const CImageObj* item) {
    std::vector<uint8_t> bytes;
    if (!item || !item->GetWorkingTempBuffer() || !item->GetWorkingTempBuffer()->ReadAll(bytes) ||
        bytes.size() <= DibBuffer::kHeaderBytes)
        return {-1, -1, -1};
    const size_t pixels = (bytes.size() - DibBuffer::kHeaderBytes) / 4;
    const uint8_t* p = bytes.data() + DibBuffer::kHeaderBytes + 4 * (pixels / 2);
    return {p[2], p[1], p[0]};
}

}  // namespace vx::test
