#pragma once
// Shrinking a picture to the size it is shown at: each new pixel is the
// average of the source pixels under it (weighted by how much of each it
// covers and by their alpha, so see-through edges keep their colour).

#include "platform/render/Image.h"

namespace platform::paint
{

/// `image` scaled down so that neither side exceeds `longestSide` pixels, keeping its shape and
/// name; an image that fits already comes back as it is.
Image ShrunkToFit(const Image& image, int longestSide);
/// The width and height ShrunkToFit gives a picture of `width` x `height` pixels.
void ShrunkSize(int& width, int& height, int longestSide);

} // namespace platform::paint
