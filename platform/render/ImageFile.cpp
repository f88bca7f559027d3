#include "platform/render/ImageFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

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

std::optional<Image> LoadPng(const std::filesystem::path& path, std::string& error)
{
    // 4096 x 4096 RGBA is 64 MB decoded; a compressed file that large is not a picture of ours.
    constexpr std::uintmax_t MaxFileBytes = 64u << 20;
    std::error_code ec;
    const std::uintmax_t bytes = std::filesystem::file_size(path, ec);
    if (ec)
    {
        error = "cannot be read (" + ec.message() + ")";
        return std::nullopt;
    }
    if (bytes > MaxFileBytes)
    {
        error = "is larger than " + std::to_string(MaxFileBytes >> 20) + " MB";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof())
    {
        error = "cannot be read";
        return std::nullopt;
    }
    static constexpr unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    int width = 0, height = 0, channels = 0;
    const int size = static_cast<int>(data.size());
    if (data.size() < sizeof Signature || !std::equal(Signature, Signature + 8, data.begin()) ||
        !stbi_info_from_memory(data.data(), size, &width, &height, &channels))
    {
        error = "is not a PNG file";
        return std::nullopt;
    }
    if (width <= 0 || height <= 0 || width > MaxPngSide || height > MaxPngSide)
    {
        error = "is " + std::to_string(width) + "x" + std::to_string(height) + " pixels; at most " +
                std::to_string(MaxPngSide) + " on a side is read";
        return std::nullopt;
    }
    unsigned char* pixels = stbi_load_from_memory(data.data(), size, &width, &height, &channels, 4);
    if (!pixels)
    {
        error = std::string("cannot be decoded (") + stbi_failure_reason() + ")";
        return std::nullopt;
    }
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.assign(pixels, pixels + std::size_t(width) * std::size_t(height) * 4);
    stbi_image_free(pixels);
    return image;
}

} // namespace platform
