#pragma once
// Images to and from files: screenshots are written as PNG, pictures read from PNG.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/render/Image.h"

namespace platform
{

/// Writes `image` as an 8-bit RGBA PNG; false when the image is malformed or the file cannot be written.
bool SavePng(const Image& image, const std::filesystem::path& path);

/// Largest picture LoadPng accepts, in pixels on either side.
inline constexpr int MaxPngSide = 4096;
/// A picture's size in pixels.
struct PictureSize
{
    int width = 0;
    int height = 0;
};
/// The size of the picture in a PNG file, read from its header alone; nothing, with `error` set
/// to why, when LoadPng would refuse the file without decoding it (unreadable, not a PNG, too
/// large). A file whose header is sound may still fail to decode.
std::optional<PictureSize> ReadPngSize(const std::filesystem::path& path, std::string& error);

/// Reads a PNG file as 8-bit RGBA; nothing, with `error` set to why, when it cannot be read,
/// is not a PNG or is larger than MaxPngSide on a side.
std::optional<Image> LoadPng(const std::filesystem::path& path, std::string& error);

} // namespace platform
