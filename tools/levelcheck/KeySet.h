#pragma once
// A set of fixed-size keys for the search's memo: the keys packed one after another in one
// buffer, found through an open-addressed table of their indices. Much smaller than a set of
// strings for the millions of board states a large level can have.

#include <cstdint>
#include <string>
#include <vector>

namespace boltworks::check
{

class KeySet
{
public:
    /// Every key has exactly `keySize` bytes.
    explicit KeySet(std::size_t keySize);

    /// Adds the key; false when it was already there.
    bool Insert(const std::string& key);
    bool Contains(const std::string& key) const;
    std::size_t Size() const { return count_; }
    /// Calls `f` with every key, in the order they were added.
    template <class F> void ForEach(F&& f) const
    {
        std::string key(keySize_, '\0');
        for (std::size_t k = 0; k < count_; ++k)
        {
            key.assign(&keys_[k * keySize_], keySize_);
            f(key);
        }
    }
    /// Memory held, in bytes.
    std::size_t Bytes() const { return keys_.capacity() + slots_.capacity() * sizeof(std::uint32_t); }

private:
    std::uint64_t Hash(const char* key) const;
    /// The table slot holding `key`, or the empty slot where it would go.
    std::size_t Find(const char* key, std::uint64_t hash) const;
    void Grow();

    std::size_t keySize_;
    std::vector<char> keys_;
    /// 0 for an empty slot, else the key's index plus one.
    std::vector<std::uint32_t> slots_;
    std::size_t count_ = 0;
};

} // namespace boltworks::check
