#pragma once
// A picture in memory: 8-bit RGBA pixels, rows from the top. Text labels,
// sprites and screenshots all travel as images.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform
{

struct Image
{
    int width = 0;
    int height = 0;
    /// width × height × 4 bytes, row by row from the top.
    std::vector<std::uint8_t> rgba;
    /// What the picture is ("coin", "hardPlay"); empty for text and screenshots.
    std::string name;
};

using ImagePtr = std::shared_ptr<const Image>;

} // namespace platform
