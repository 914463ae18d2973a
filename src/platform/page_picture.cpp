#include "platform/page_picture.h"

#include <algorithm>
#include <cmath>

namespace songhuo {

PicturePlan picturePlan(const std::vector<PageLayout>& pages) {
    PicturePlan plan;
    double widest = 0;
    for (const PageLayout& page : pages) widest = std::max(widest, page.width);
    if (widest <= 0) return plan;
    plan.pixelsPerMm = kPicturePixelsPerMm;
    plan.width = static_cast<int>(std::lround(widest * plan.pixelsPerMm));
    // Each top rounded from the millimetres added up, so that a long month
    // gathers no rounding between its pages.
    double mm = 0;
    for (const PageLayout& page : pages) {
        plan.tops.push_back(static_cast<int>(std::lround(mm * plan.pixelsPerMm)));
        mm += std::max(0.0, page.height);
    }
    plan.height = static_cast<int>(std::lround(mm * plan.pixelsPerMm));
    if (plan.height <= 0) plan = {};
    return plan;
}

}  // namespace songhuo
