/*
 * Shrinks an RGBA image by averaging the source area under each output pixel. ShrunkSize settles
 * the new size, Spans works out the source range and weights along one axis, and ShrunkToFit
 * multiplies the column and row weights together. Keeping the axes apart means the weights are
 * computed once per column and row, not per pixel.
 */
#include "platform/paint/Resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::paint
{

namespace
{
// For each output column (or row), the source pixels it covers and how much of each.
struct Span
{
    int first = 0;
    std::vector<float> weights;
};

// The weights of a span add up to 1. From 5 pixels to 2 the step is 2.5: the first span starts at
// 0 with weights 0.4, 0.4, 0.2, the second at 2 with 0.2, 0.4, 0.4.
std::vector<Span> Spans(int from, int to)
{
    std::vector<Span> spans(static_cast<std::size_t>(to));
    const double step = double(from) / double(to);
    for (int i = 0; i < to; ++i)
    {
        const double start = i * step, end = (i + 1) * step;
        Span& span = spans[std::size_t(i)];
        span.first = int(std::floor(start));
        // The cap keeps a rounding error in end from reaching past the last source pixel.
        const int last = std::min(from - 1, int(std::ceil(end)) - 1);
        for (int s = span.first; s <= last; ++s)
            span.weights.push_back(float((std::min(end, s + 1.0) - std::max(start, double(s))) / step));
    }
    return spans;
}
} // namespace

void ShrunkSize(int& width, int& height, int longestSide)
{
    const int longest = std::max(width, height);
    if (longestSide < 1 || longest <= longestSide) return;
    const double k = double(longestSide) / double(longest);
    // A thin side never vanishes: 4000 x 10 shrunk to 100 gives 100 x 0.25, which becomes 100 x 1.
    width = std::max(1, int(std::lround(width * k)));
    height = std::max(1, int(std::lround(height * k)));
}

Image ShrunkToFit(const Image& image, int longestSide)
{
    const int longest = std::max(image.width, image.height);
    // A pixel buffer that does not match the stated size also returns the image unchanged, since
    // the loops below index by that size.
    if (longestSide < 1 || longest <= longestSide ||
        image.rgba.size() != std::size_t(image.width) * image.height * 4)
        return image;
    Image out;
    out.name = image.name;
    out.width = image.width;
    out.height = image.height;
    ShrunkSize(out.width, out.height, longestSide);
    out.rgba.resize(std::size_t(out.width) * out.height * 4);
    const std::vector<Span> columns = Spans(image.width, out.width);
    const std::vector<Span> rows = Spans(image.height, out.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
        {
            // Colour weighted by alpha (premultiplied), alpha by area.
            float sum[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            const Span& row = rows[std::size_t(y)];
            const Span& column = columns[std::size_t(x)];
            for (std::size_t j = 0; j < row.weights.size(); ++j)
                for (std::size_t i = 0; i < column.weights.size(); ++i)
                {
                    const float w = row.weights[j] * column.weights[i];
                    const std::uint8_t* p = &image.rgba[(std::size_t(row.first + int(j)) * image.width +
                                                         std::size_t(column.first + int(i))) *
                                                        4];
                    // Opaque red and fully transparent blue in equal parts sum to alpha 127.5,
                    // stored as 128, while the colour stays pure red.
                    const float a = w * float(p[3]);
                    for (int c = 0; c < 3; ++c)
                        sum[c] += a * float(p[c]);
                    sum[3] += a;
                }
            std::uint8_t* o = &out.rgba[(std::size_t(y) * out.width + x) * 4];
            // Dividing by the summed alpha makes the colour straight again; with no alpha there is
            // nothing to divide by, so it is black.
            for (int c = 0; c < 3; ++c)
                o[c] = sum[3] > 0.0f ? std::uint8_t(std::clamp(sum[c] / sum[3], 0.0f, 255.0f) + 0.5f) : 0;
            o[3] = std::uint8_t(std::clamp(sum[3], 0.0f, 255.0f) + 0.5f);
        }
    return out;
}

} // namespace platform::paint
