#pragma once
// The board's input lock, held by name: the intro, a tutorial, the pause, the
// buy screen, a booster at work and the end of the level each hold it for
// themselves, and the board takes input only while nobody holds it. So one
// holder letting go (the pause closing) never frees the board while another
// (a booster's sequence, the ended level) still holds it.

#include <cstdint>

namespace boltworks
{

class LevelManager;

enum class LockHolder : std::uint8_t
{
    /// The level's opening sequence.
    Intro,
    /// A tutorial waiting for the player.
    Tutorial,
    /// The pause screen.
    Pause,
    /// The buy screen.
    BuyScreen,
    /// A booster's sequence on the board (the wait slot, recolouring, the revive's unlock).
    Booster,
    /// The level has ended; only a revive lets go of this one.
    LevelEnd,
    /// Writers that name no holder: SetLockState and plain assignments to IsBlock.
    Other,
};

class BoardLock
{
public:
    /// `holder` holds the board; holding twice is holding once.
    void Lock(LockHolder holder) { held |= Bit(holder); }
    /// `holder` lets go; the others keep holding. The level end is not let go this way.
    void Unlock(LockHolder holder)
    {
        if (holder != LockHolder::LevelEnd) held &= static_cast<std::uint8_t>(~Bit(holder));
    }
    bool IsHeldBy(LockHolder holder) const { return (held & Bit(holder)) != 0; }
    /// True while any holder holds the board.
    bool IsLocked() const { return held != 0; }
    operator bool() const { return IsLocked(); }
    /// A plain write holds or lets go for LockHolder::Other only.
    BoardLock& operator=(bool state)
    {
        state ? Lock(LockHolder::Other) : Unlock(LockHolder::Other);
        return *this;
    }

private:
    friend class LevelManager;

    static constexpr std::uint8_t Bit(LockHolder holder)
    {
        return static_cast<std::uint8_t>(1u << static_cast<unsigned>(holder));
    }
    /// The revive brings an ended level back.
    void ReleaseLevelEnd() { held &= static_cast<std::uint8_t>(~Bit(LockHolder::LevelEnd)); }

    std::uint8_t held = 0;
};

} // namespace boltworks
