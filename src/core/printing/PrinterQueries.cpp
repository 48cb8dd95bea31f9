/*
 * Answers two printer questions: the class of a model named in the shipped catalogue, and the
 * nearest paper size the printer manager finds for a layout's paper. The paper query comes in two
 * forms, one taking a given manager and one taking the program-wide instance.
 */
#include "printing/PrinterQueries.h"

#include "platform/driver/ModelCatalogue.h"
#include "printing/CPrinterManager.h"

namespace vx {

int GetPrinterModelClass(std::string_view modelName) {
    // 0 is kept for an empty name, which is never looked up.
    if (modelName.empty()) return 0;
    std::shared_ptr<const PrinterModel> model = ModelCatalogue::Shipped().Find(modelName);
    // A name that is not in the catalogue counts as class 1.
    return model ? model->modelClass : 1;
}

int32_t QueryPrinterPaperCaps(CPrinterManager& manager, int32_t& paperLength, int32_t& paperWidth, int32_t banner,
                              int32_t paperOrient, LayoutPoint paper) {
    // Any nonzero orientation flag becomes true; the manager takes the width before the length,
    // the reverse of this function's parameters.
    return manager.FindNearestPaperSize(paper.x, paper.y, paperOrient != 0, banner, paperWidth, paperLength);
}

int32_t QueryPrinterPaperCaps(int32_t& paperLength, int32_t& paperWidth, int32_t banner, int32_t paperOrient,
                              LayoutPoint paper) {
    CPrinterManager* manager = CPrinterManager::GetInstance();
    if (!manager) {
        // Without a manager both sizes are zeroed, so the caller never reads stale values.
        paperLength = paperWidth = 0;
        return 0;
    }
    return QueryPrinterPaperCaps(*manager, paperLength, paperWidth, banner, paperOrient, paper);
}

}  // namespace vx
