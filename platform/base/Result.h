#pragma once
// A value or one error message: what loaders and factories hand back instead of throwing.

#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace platform
{

template <class T> class [[nodiscard]] Result
{
public:
    /// A successful result holding `value`.
    Result(T value) : value_(std::move(value)) {}

    /// A failed result; `message` says what was wrong (file, field, expectation).
    static Result Failure(std::string message)
    {
        Result r;
        r.error_ = std::move(message);
        return r;
    }

    /// Whether a value is held.
    bool IsOk() const { return value_.has_value(); }
    explicit operator bool() const { return IsOk(); }

    /// The value; only valid when IsOk().
    const T& Value() const&
    {
        assert(value_);
        return *value_;
    }
    T& Value() &
    {
        assert(value_);
        return *value_;
    }
    T&& Value() &&
    {
        assert(value_);
        return std::move(*value_);
    }

    /// The error message; empty when IsOk().
    const std::string& Error() const { return error_; }

private:
    Result() = default;

    std::optional<T> value_;
    std::string error_;
};

} // namespace platform
