/*
 * Keeps keys back to back in a byte buffer and finds them by linear probing in a table of key
 * numbers. Keys are never removed, so a probe may stop at the first empty slot.
 */
#include "tools/levelcheck/KeySet.h"

#include <cstring>

namespace boltworks::check
{

namespace
{
// Must be a power of two, since hashes are reduced with a mask; doubling keeps it so.
constexpr std::size_t FirstSlots = 1024;
} // namespace

KeySet::KeySet(std::size_t keySize) : keySize_(keySize), slots_(FirstSlots, 0) {}

std::uint64_t KeySet::Hash(const char* key) const
{
    std::uint64_t h = 0x243F6A8885A308D3ull ^ keySize_;
    std::size_t i = 0;
    for (; i + 8 <= keySize_; i += 8)
    {
        std::uint64_t word;
        std::memcpy(&word, key + i, 8);
        h = (h ^ word) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    for (; i < keySize_; ++i)
        h = (h ^ static_cast<unsigned char>(key[i])) * 0x100000001B3ull;
    // Folds the high bits down, because the mask keeps only low ones.
    h ^= h >> 32;
    return h * 0xD6E8FEB86659FD93ull;
}

std::size_t KeySet::Find(const char* key, std::uint64_t hash) const
{
    const std::size_t mask = slots_.size() - 1;
    // Ends because Insert leaves at least half the slots empty.
    for (std::size_t i = hash & mask;; i = (i + 1) & mask)
    {
        const std::uint32_t slot = slots_[i];
        if (slot == 0 || std::memcmp(&keys_[(slot - 1) * keySize_], key, keySize_) == 0) return i;
    }
}

bool KeySet::Insert(const std::string& key)
{
    const std::uint64_t hash = Hash(key.data());
    std::size_t i = Find(key.data(), hash);
    if (slots_[i] != 0) return false;
    keys_.insert(keys_.end(), key.begin(), key.begin() + static_cast<std::ptrdiff_t>(keySize_));
    slots_[i] = static_cast<std::uint32_t>(++count_);
    // The 513th key makes 1026 > 1024 and doubles the table.
    if (count_ * 2 > slots_.size()) Grow();
    return true;
}

bool KeySet::Contains(const std::string& key) const
{
    return slots_[Find(key.data(), Hash(key.data()))] != 0;
}

void KeySet::Grow()
{
    slots_.assign(slots_.size() * 2, 0);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t k = 0; k < count_; ++k)
    {
        // Stored keys are distinct, so finding an empty slot needs no comparison.
        std::size_t i = Hash(&keys_[k * keySize_]) & mask;
        while (slots_[i] != 0)
            i = (i + 1) & mask;
        slots_[i] = static_cast<std::uint32_t>(k + 1);
    }
}

} // namespace boltworks::check
