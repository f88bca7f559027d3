#pragma once
// Images to and from files: screenshots are written as PNG.

#include <filesystem>

#include "platform/render/Image.h"

namespace platform
{

/// Writes `image` as an 8-bit RGBA PNG; false when the image is malformed or the file cannot be written.
bool SavePng(const Image& image, const std::filesystem::path& path);

} // namespace platform
