/*
 * Keeps a material's colours under their property names and reads colours written as hex text into
 * the same 0 to 1 channels.
 */
#include "platform/render/Material.h"

#include <cctype>

namespace platform
{

Material::Material(std::string name, Vec4 baseColor, bool transparent)
    : name_(std::move(name)), transparent_(transparent)
{
    colors_[BaseColor] = baseColor;
}

Vec4 Material::GetColor(const std::string& property) const
{
    // find adds no entry, so asking for a colour leaves HasColor as it was.
    auto it = colors_.find(property);
    return it == colors_.end() ? Vec4(1.0f) : it->second;
}

bool ParseHexColor(const std::string& text, Vec4& out)
{
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        return false;
    const auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    // Alpha starts at 1, so the six-digit form comes out opaque.
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const std::size_t count = (text.size() - 1) / 2;
    for (std::size_t i = 0; i < count; ++i)
    {
        const int hi = hex(text[1 + 2 * i]), lo = hex(text[2 + 2 * i]);
        if (hi < 0 || lo < 0)
            return false;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Reached only once each digit has parsed, so a failure leaves `out` untouched.
    out = Vec4(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

} // namespace platform
