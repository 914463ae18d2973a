// Pages as one picture to send to a phone (a chat's picture, read where it
// lands): the printed pages' own drawing, one under the other, black on
// white, at a scale that a phone shows across its screen without zooming.
// Every host draws the items of each page at the place given here, so that
// the picture is the same in every program.
#pragma once

#include <vector>

#include "platform/page_layout.h"

namespace songhuo {

// What a phone's screen shows across at its full resolution: an A4 page is
// this many pixels wide.
inline constexpr int kPictureWidth = 1080;

struct PicturePlan {
    int width = 0, height = 0;  // pixels; nothing to draw where either is 0
    double pixelsPerMm = 0;     // the same for every page
    std::vector<int> tops;      // each page's top edge, from the picture's top
};

// The widest page across the whole width, every page at its scale, each
// right under the one before.
PicturePlan picturePlan(const std::vector<PageLayout>& pages);

}  // namespace songhuo
