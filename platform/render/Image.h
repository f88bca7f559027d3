#pragma once
// A picture in memory: 8-bit RGBA pixels, rows from the top. Text labels,
// sprites and screenshots all travel as images. A picture made from code may
// carry the function that makes its pixels instead of the pixels: its size is
// known at once and the pixels are made the first time anything reads them
// (the renderer uploading it, a test looking at it), so a picture a run never
// shows is never made.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform
{

/// An image's bytes, read like a vector; bytes made later are made at the first read and kept.
/// Not for first reads from several threads at once.
class Pixels
{
public:
    using Bytes = std::vector<std::uint8_t>;
    using value_type = std::uint8_t;
    using size_type = std::size_t;
    using iterator = Bytes::iterator;
    using const_iterator = Bytes::const_iterator;

    Pixels() = default;
    Pixels(Bytes bytes) : bytes_(std::move(bytes)) {}
    Pixels(std::initializer_list<std::uint8_t> bytes) : bytes_(bytes) {}
    /// Bytes that `make` makes the first time they are read.
    static Pixels MadeLater(std::function<Bytes()> make)
    {
        Pixels pixels;
        pixels.make_ = std::move(make);
        return pixels;
    }
    /// A copy holds the bytes themselves (the original makes them first).
    Pixels(const Pixels& other) : bytes_(other.Read()) {}
    Pixels(Pixels&& other) noexcept : bytes_(std::move(other.bytes_)), make_(std::move(other.make_))
    {
        other.make_ = nullptr;
    }
    Pixels& operator=(const Pixels& other)
    {
        if (this != &other) *this = Bytes(other.Read());
        return *this;
    }
    Pixels& operator=(Pixels&& other) noexcept
    {
        if (this == &other) return *this;
        bytes_ = std::move(other.bytes_);
        make_ = std::move(other.make_);
        other.make_ = nullptr;
        return *this;
    }
    Pixels& operator=(Bytes bytes)
    {
        bytes_ = std::move(bytes);
        make_ = nullptr;
        return *this;
    }
    Pixels& operator=(std::initializer_list<std::uint8_t> bytes) { return *this = Bytes(bytes); }

    /// False while the bytes wait to be made.
    bool Made() const { return !make_; }
    /// The bytes, made now if they were not yet.
    const Bytes& Read() const
    {
        if (make_)
        {
            const std::function<Bytes()> make = std::move(make_);
            make_ = nullptr;
            bytes_ = make();
        }
        return bytes_;
    }
    Bytes& Write()
    {
        Read();
        return bytes_;
    }

    const std::uint8_t* data() const { return Read().data(); }
    std::uint8_t* data() { return Write().data(); }
    std::size_t size() const { return Read().size(); }
    bool empty() const { return Read().empty(); }
    const std::uint8_t& operator[](std::size_t i) const { return Read()[i]; }
    std::uint8_t& operator[](std::size_t i) { return Write()[i]; }
    const_iterator begin() const { return Read().begin(); }
    const_iterator end() const { return Read().end(); }
    iterator begin() { return Write().begin(); }
    iterator end() { return Write().end(); }
    void resize(std::size_t n) { Write().resize(n); }
    void assign(std::size_t n, std::uint8_t value) { Write().assign(n, value); }
    template <class It> void assign(It first, It last) { Write().assign(first, last); }
    iterator insert(const_iterator at, std::initializer_list<std::uint8_t> bytes)
    {
        return Write().insert(at, bytes);
    }

    friend bool operator==(const Pixels& a, const Pixels& b) { return a.Read() == b.Read(); }
    friend bool operator==(const Pixels& a, const Bytes& b) { return a.Read() == b; }

private:
    mutable Bytes bytes_;
    mutable std::function<Bytes()> make_;
};

struct Image
{
    int width = 0;
    int height = 0;
    /// width × height × 4 bytes, row by row from the top.
    Pixels rgba;
    /// What the picture is ("coin", "hardPlay"); empty for text and screenshots.
    std::string name;
};

using ImagePtr = std::shared_ptr<const Image>;

} // namespace platform
