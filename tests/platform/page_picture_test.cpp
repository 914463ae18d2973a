// Pages as one picture: an upright A4 page 1,080 pixels across, every page
// at that scale, each right under the one before, whatever papers they are
// on.
#include "platform/page_picture.h"

#include <gtest/gtest.h>

namespace songhuo {
namespace {

PageLayout sheet(double width, double height) { return {Paper::A4Portrait, "", width, height, {}}; }

TEST(PagePictureTest, EveryPageAtTheScaleOfAnA4PageAcrossAPhoneOneUnderTheOther) {
    const struct {
        const char* what;
        std::vector<PageLayout> pages;
        int width, height;
        std::vector<int> tops;
    } cases[] = {
        {"one A4 page", {sheet(210, 297)}, 1080, 1527, {0}},
        {"a statement of three pages", {sheet(210, 297), sheet(210, 297), sheet(210, 297)}, 1080, 4582, {0, 1527, 3055}},
        {"A4 lying wide", {sheet(297, 210)}, 1527, 1080, {0}},
        {"the 241 mm form", {sheet(241, 140)}, 1239, 720, {0}},
        {"A5 landscape", {sheet(210, 148)}, 1080, 761, {0}},
        // A wider page widens the picture; none is drawn larger than another.
        {"A4 over A4 lying wide", {sheet(210, 297), sheet(297, 210)}, 1527, 2607, {0, 1527}},
        {"no pages", {}, 0, 0, {}},
        {"pages of no size", {sheet(0, 0)}, 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PicturePlan plan = picturePlan(c.pages);
        EXPECT_EQ(plan.width, c.width);
        EXPECT_EQ(plan.height, c.height);
        if (c.height == 0) continue;
        EXPECT_EQ(plan.tops, c.tops);
        EXPECT_DOUBLE_EQ(plan.pixelsPerMm, 1080 / 210.0);
    }
}

}  // namespace
}  // namespace songhuo
