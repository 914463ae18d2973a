// A PNG file of a picture in greys, one byte a pixel (0 black, 255 white):
// what the pictures for the customer's phone are saved and copied as, the
// same bytes from both programs. Each row is filtered "up" (the white
// between lines of text is then all zeros) and the whole deflated by zlib.
#pragma once

#include <cstddef>
#include <string>

namespace songhuo {

// The rows of width pixels, stride bytes apart, the top row first; empty
// where the picture has no pixels or zlib fails.
std::string greyPng(const unsigned char* pixels, int width, int height, std::size_t stride);

}  // namespace songhuo
