#include "platform/render/ImageFile.h"

#include <stb_image_write.h>

namespace platform
{

bool SavePng(const Image& image, const std::filesystem::path& path)
{
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4)
        return false;
    return stbi_write_png(path.string().c_str(), image.width, image.height, 4, image.rgba.data(),
                          image.width * 4) != 0;
}

} // namespace platform
