#include "platform/render/ImageFile.h"

#include "platform/base/FileRead.h"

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

namespace
{
// 4096 x 4096 RGBA is 64 MB decoded; a compressed file that large is not a picture of ours.
constexpr std::uintmax_t MaxFileBytes = 64u << 20;
constexpr unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The signature and the header chunk, which holds the picture's size.
constexpr std::size_t HeaderBytes = 33;

// Whether the file's size can be read and is not too large for a picture of ours.
bool FileFits(const std::filesystem::path& path, std::string& error)
{
    std::error_code ec;
    const std::uintmax_t bytes = std::filesystem::file_size(path, ec);
    if (ec)
    {
        error = "cannot be read (" + ec.message() + ")";
        return false;
    }
    if (bytes > MaxFileBytes)
    {
        error = "is larger than " + std::to_string(MaxFileBytes >> 20) + " MB";
        return false;
    }
    return true;
}

// The size the PNG data at `data` declares, checked against what LoadPng accepts.
std::optional<PictureSize> SizeOf(const std::vector<unsigned char>& data, std::string& error)
{
    PictureSize size;
    int channels = 0;
    if (data.size() < sizeof Signature || !std::equal(Signature, Signature + 8, data.begin()) ||
        !stbi_info_from_memory(data.data(), static_cast<int>(data.size()), &size.width, &size.height,
                               &channels))
    {
        error = "is not a PNG file";
        return std::nullopt;
    }
    if (size.width <= 0 || size.height <= 0 || size.width > MaxPngSide || size.height > MaxPngSide)
    {
        error = "is " + std::to_string(size.width) + "x" + std::to_string(size.height) + " pixels; at most " +
                std::to_string(MaxPngSide) + " on a side is read";
        return std::nullopt;
    }
    return size;
}

// The file's bytes.
std::optional<std::vector<unsigned char>> ReadBytes(const std::filesystem::path& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> data;
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof())
    {
        error = "cannot be read";
        return std::nullopt;
    }
    return data;
}
} // namespace

std::optional<PictureSize> ReadPngSize(const std::filesystem::path& path, std::string& error)
{
    // Read for every level icon at start: one open and one read, the checks on what was opened.
    const OpenedFile opened(path);
    if (!opened.IsOpen() || !opened.IsRegular())
    {
        // Said as a look at the path says it; a file that is there but cannot be opened cannot be read.
        if (FileFits(path, error)) error = "cannot be read";
        return std::nullopt;
    }
    if (opened.Size() > MaxFileBytes)
    {
        error = "is larger than " + std::to_string(MaxFileBytes >> 20) + " MB";
        return std::nullopt;
    }
    std::vector<unsigned char> header(HeaderBytes);
    const auto got = opened.ReadAt(0, header);
    if (!got)
    {
        error = "cannot be read";
        return std::nullopt;
    }
    header.resize(*got);
    return SizeOf(header, error);
}

std::optional<Image> LoadPng(const std::filesystem::path& path, std::string& error)
{
    if (!FileFits(path, error)) return std::nullopt;
    const auto data = ReadBytes(path, error);
    if (!data) return std::nullopt;
    const auto size = SizeOf(*data, error);
    if (!size) return std::nullopt;
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels =
        stbi_load_from_memory(data->data(), static_cast<int>(data->size()), &width, &height, &channels, 4);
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
