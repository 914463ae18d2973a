// Pages as one picture to send to a phone (a chat's picture, read where it
// lands): the printed pages' own drawing, one under the other, black on
// white, at the scale that puts an upright A4 page across a phone's screen
// of 1,080 pixels, read without zooming. Every page keeps that scale, so
// that the text of a page lying wide or of a wider note is as sharp when
// the phone zooms in. Every host draws the items of each page at the place
// given here, so that the picture is the same in every program.
#pragma once

#include <vector>

#include "platform/page_layout.h"

namespace songhuo {

// What a phone's screen shows across at its full resolution: an upright A4
// page (210 mm) is this many pixels wide.
inline constexpr int kPictureWidth = 1080;
inline constexpr double kPicturePixelsPerMm = kPictureWidth / 210.0;

struct PicturePlan {
    int width = 0, height = 0;  // pixels; nothing to draw where either is 0
    double pixelsPerMm = 0;     // the same for every page
    std::vector<int> tops;      // each page's top edge, from the picture's top
};

// As wide as the widest page, each right under the one before; nothing
// where no page has a size.
PicturePlan picturePlan(const std::vector<PageLayout>& pages);

}  // namespace songhuo
