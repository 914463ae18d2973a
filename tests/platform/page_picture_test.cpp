// Pages as one picture: the widest across 1,080 pixels, every page at that
// scale, each right under the one before, whatever papers they are on.
#include "platform/page_picture.h"

#include <gtest/gtest.h>

namespace songhuo {
namespace {

PageLayout sheet(double width, double height) { return {Paper::A4Portrait, "", width, height, {}}; }

TEST(PagePictureTest, TheWidestPageAcrossThePictureAndThePagesOneUnderTheOther) {
    const struct {
        const char* what;
        std::vector<PageLayout> pages;
        int height;
        std::vector<int> tops;
    } cases[] = {
        {"one A4 page", {sheet(210, 297)}, 1527, {0}},
        {"a statement of three pages", {sheet(210, 297), sheet(210, 297), sheet(210, 297)}, 4582, {0, 1527, 3055}},
        {"the 241 mm form", {sheet(241, 140)}, 627, {0}},
        {"A5 landscape", {sheet(210, 148)}, 761, {0}},
        // A narrower page keeps the scale of the widest: no page is drawn
        // larger than another.
        {"A4 over A5 upright", {sheet(210, 297), sheet(148, 210)}, 2607, {0, 1527}},
        {"no pages", {}, 0, {}},
        {"pages of no size", {sheet(0, 0)}, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const PicturePlan plan = picturePlan(c.pages);
        EXPECT_EQ(plan.height, c.height);
        EXPECT_EQ(plan.width, c.height == 0 ? 0 : kPictureWidth);
        if (c.height == 0) continue;
        EXPECT_EQ(plan.tops, c.tops);
        double widest = 0;
        for (const PageLayout& p : c.pages) widest = std::max(widest, p.width);
        EXPECT_DOUBLE_EQ(plan.pixelsPerMm, kPictureWidth / widest);
    }
}

}  // namespace
}  // namespace songhuo
