#include "tools/killtest/Rounds.h"

#include <algorithm>

namespace killtest
{

namespace
{
// The prices and the revive the README documents.
struct Offer
{
    const char* name;
    int price;
};
constexpr Offer Boosters[] = {{"AddSlot", 300}, {"Recolor", 450}, {"Magnet", 600}};
constexpr int ContainerPrice = 600;
constexpr int RevivePrice = 800;
constexpr const char* Tutorials[] = {"#tutorial_1", "#tutorial_2", "#tutorial_3", "#tutorial_4"};

int Uniform(Rng& rng, int lo, int hi)
{
    return std::uniform_int_distribution<int>(lo, hi)(rng);
}

template <class T> const T& Pick(Rng& rng, const std::vector<T>& from)
{
    return from[static_cast<std::size_t>(Uniform(rng, 0, static_cast<int>(from.size()) - 1))];
}

Json Set(const std::string& key, int value)
{
    return {{"do", "set"}, {"key", key}, {"int", value}};
}
Json Wait(double seconds)
{
    return {{"do", "wait"}, {"seconds", seconds}};
}
Json Press(const std::string& button)
{
    return {{"do", "tap"}, {"button", button}};
}

bool ButtonOn(const Json& state, const char* name)
{
    const Json& b = state["ui"]["buttons"][name];
    return b.is_object() && b["shown"] == true && b["enabled"] == true;
}

// Waits (up to `seconds`) until the level takes taps: after its opening, a screen, a booster.
bool WaitForBoard(Reference& ref, double seconds)
{
    for (double waited = 0.0;; waited += 0.1)
    {
        const Json& level = ref.State()["level"];
        if (!ref.Ok() || !level.is_object()) return false;
        if (level["isBlock"] == false) return true;
        if (waited >= seconds) return false;
        ref.Do(Wait(0.1));
    }
}

// Waits frame by frame (up to `frames`) until the button takes a press.
bool WaitForButton(Reference& ref, const char* name, int frames)
{
    for (int i = 0; i < frames && ref.Ok(); ++i)
    {
        if (ButtonOn(ref.State(), name)) return true;
        ref.Do({{"do", "frames"}, {"count", 2}});
    }
    return ButtonOn(ref.State(), name);
}

// A tap on a bolt whose outer screw has (`fits`) or has not an open box of its colour with room, mostly;
// any bolt with screws when there is none such. Null when no bolt with screws is on the screen.
Json TapBolt(const Json& level, Rng& rng, bool fits)
{
    std::vector<std::string> matching, other;
    for (const Json& bolt : level["bolts"])
    {
        const Json& at = bolt["screen"];
        if (bolt["screws"].empty() || !at.is_array() || at[0] < 0 || at[0] > 540 || at[1] < 0 || at[1] > 960)
            continue;
        const Json& outer = bolt["screws"].back();
        bool room = false;
        for (const Json& box : level["boxes"])
            room = room || (box["active"] == true && box["block"] == false && box["hide"] == false &&
                            box["color"] == outer && box["busy"].get<int>() < 3);
        (room == fits ? matching : other).push_back(bolt["name"]);
    }
    // Now and then any bolt: the preferred ones may all be held by parts in front of them.
    if (!other.empty() && Uniform(rng, 0, 2) == 0)
        matching.insert(matching.end(), other.begin(), other.end());
    const auto& from = matching.empty() ? other : matching;
    if (from.empty()) return nullptr;
    return {{"do", "tap"}, {"bolt", Pick(rng, from)}};
}

int LockedBoxes(const Json& level)
{
    int n = 0;
    for (const Json& box : level["boxes"])
        n += box["block"] == true;
    return n;
}

// Stored writes the way the game's own operations make them, mixed with play: one row each.
class RandomWrites
{
public:
    RandomWrites(const std::vector<Level>& levels, Rng& rng) : levels_(levels), rng_(rng)
    {
        moves_ = {
            {20, [this] { Add(Set("#money", Uniform(rng_, 0, 100'000))); }},
            {8, [this] { Add(Set("#level", Uniform(rng_, 0, static_cast<int>(levels_.size()) - 1))); }},
            {8, [this] { Add(Set("#fake_level", ++fakeLevel_)); }},
            {15,
             [this] {
                 Add(Set(std::string("#ability_") + Boosters[Uniform(rng_, 0, 2)].name, Uniform(rng_, 0, 9)));
             }},
            {6,
             [this]
             {
                 static const char* const flags[] = {"#first_game", "#tutorial_1", "#tutorial_2",
                                                     "#tutorial_3", "#tutorial_4", "#all_open"};
                 Add(Set(flags[Uniform(rng_, 0, 5)], 1));
             }},
            {6, [this] { Add(Set(Uniform(rng_, 0, 1) ? "#audio" : "#vibration", Uniform(rng_, 0, 1))); }},
            {5, [this] { Order(); }},
            {20, [this] { Tap(); }},
            {12, [this] { Add(Wait(Uniform(rng_, 1, 30) / 100.0)); }},
        };
        for (const auto& [weight, make] : moves_)
            weights_ += weight;
    }

    void Play(Reference& ref)
    {
        ref_ = &ref;
        for (int i = Uniform(rng_, 20, 60); i > 0 && ref.Ok(); --i)
        {
            int pick = Uniform(rng_, 1, weights_);
            for (const auto& [weight, make] : moves_)
                if ((pick -= weight) <= 0)
                {
                    make();
                    break;
                }
        }
    }

private:
    void Add(const Json& command) { ref_->Do(command); }
    void Order()
    {
        std::vector<std::string> names;
        for (const Level& l : levels_)
            names.push_back(l.scene);
        std::shuffle(names.begin(), names.end(), rng_);
        std::string text;
        for (const std::string& n : names)
            text += (text.empty() ? "" : ",") + n;
        Add({{"do", "set"}, {"key", "#levels"}, {"string", text}});
    }
    void Tap()
    {
        const Json& level = ref_->State()["level"];
        if (!level.is_object()) return Add(Wait(0.1));
        const Json tap = TapBolt(level, rng_, Uniform(rng_, 0, 1) == 0);
        Add(tap.is_null() ? Wait(0.1) : tap);
    }

    const std::vector<Level>& levels_;
    Rng& rng_;
    std::vector<std::pair<int, std::function<void()>>> moves_;
    int weights_ = 0;
    int fakeLevel_ = 1;
    Reference* ref_ = nullptr;
};

// A purchase on the buy screen (a booster the level offers, or a locked box), frame by frame from the
// press of buy (or the free grant) to past the end of the icon's flight.
bool PlayPurchase(Reference& ref, Rng& rng)
{
    if (!WaitForBoard(ref, 8.0)) return false;
    const Json& state = ref.State();
    std::vector<Offer> offers;
    for (const Offer& b : Boosters)
        if (state["ui"]["objects"][std::string("abilities.") + b.name + ".blocker"] == false)
            offers.push_back(b);
    const Json& level = state["level"];
    std::vector<Json> locked;
    for (const Json& box : level["boxes"])
        if (box["block"] == true && box["screen"].is_array()) locked.push_back(box["screen"]);
    if (!locked.empty() && level["boxIndex"].get<std::size_t>() < level["levelColors"].size())
        offers.push_back({"Container", ContainerPrice});
    if (offers.empty()) return false;
    const Offer offer = Pick(rng, offers);
    const bool box = std::string(offer.name) == "Container";

    ref.Do(Set("#money", offer.price + Uniform(rng, 0, 3000)));
    if (box)
    {
        const Json at = Pick(rng, locked);
        ref.Do({{"do", "tap"}, {"x", at[0]}, {"y", at[1]}});
    }
    else
    {
        ref.Do(Set(std::string("#ability_") + offer.name, 0));
        ref.Do(Press(std::string("abilities.") + offer.name));
    }
    if (!WaitForButton(ref, "buyButton", 60)) return false;
    // The credit is stored at the press; the flight (about 1.1 s) only shows it.
    ref.FrameByFrame(Press(Uniform(rng, 0, 3) == 0 ? "adButton" : "buyButton"), 75,
                     [](const Json&) { return false; });
    ref.Do(Wait(0.3));
    return ref.Ok();
}

// A won level: the last screws frame by frame up to the win (which pays its reward), then the press of
// continue or the roulette's claim frame by frame until the next level has begun.
bool PlayReward(Reference& ref, Rng& rng)
{
    ref.Do(Set("#money", Uniform(rng, 0, 5000)));
    if (!WaitForBoard(ref, 8.0)) return false;
    const std::string scene = ref.State()["scene"];
    for (int step = 0, retries = 0; step < 200 && ref.Ok(); ++step)
    {
        const Json& level = ref.State()["level"];
        if (!level.is_object()) return false;
        if (level["endScreen"] == "win") break;
        if (level["endScreen"] == "loss")
        {
            if (++retries > 3) return false;
            ref.Do(Press("retryButton"));
            ref.Do(Wait(0.5));
            if (!WaitForBoard(ref, 8.0)) return false;
            continue;
        }
        if (level["screws"]["current"] == 0)
        {
            ref.FrameByFrame({{"do", "frames"}, {"count", 1}}, 600,
                             [](const Json& s)
                             { return s["level"].is_object() && !s["level"]["endScreen"].is_null(); });
            continue;
        }
        const Json tap = TapBolt(level, rng, true);
        if (tap.is_null()) return false;
        ref.DoAll({tap, Wait(0.35)});
    }
    if (!ref.Ok() || ref.State()["level"]["endScreen"] != "win") return false;
    const char* exit = Uniform(rng, 0, 4) < 3 ? "roulette.adButton" : "continueButton";
    if (!WaitForButton(ref, exit, 60)) return false;
    int after = 0;
    ref.FrameByFrame(Press(exit), 600, [&](const Json& s) { return s["scene"] != scene && ++after > 5; });
    ref.Do(Wait(0.3));
    return ref.Ok() && ref.State()["scene"] != scene;
}

// A lost level revived: taps that fill the wait row, then the revive frame by frame until its box is in.
bool PlayRevive(Reference& ref, Rng& rng)
{
    ref.Do(Set("#money", RevivePrice + Uniform(rng, 0, 2000)));
    if (!WaitForBoard(ref, 8.0) || LockedBoxes(ref.State()["level"]) == 0) return false;
    for (int step = 0; step < 100 && ref.Ok(); ++step)
    {
        const Json& level = ref.State()["level"];
        if (!level.is_object() || level["endScreen"] == "win") return false;
        if (level["endScreen"] == "loss") break;
        // A few quick taps on bolts whose screws have no box, as a hurried player's.
        std::vector<Json> taps;
        for (int i = 0; i < 3; ++i)
            if (Json tap = TapBolt(level, rng, false); !tap.is_null()) taps.push_back(std::move(tap));
        taps.push_back(Wait(0.2));
        ref.DoAll(taps);
    }
    if (!ref.Ok() || ref.State()["level"]["endScreen"] != "loss") return false;
    if (!WaitForButton(ref, "reviveButton", 60) || ref.State()["ui"]["objects"]["withRevive"] != true)
    {
        ref.Do(Press("retryButton"));
        return false;
    }
    ref.FrameByFrame(Press("reviveButton"), 100, [](const Json&) { return false; });
    ref.Do(Wait(0.3));
    return ref.Ok();
}
} // namespace

void SetUpPlayer(Reference& ref)
{
    ref.Do(Set("#first_game", 1));
    for (const char* key : Tutorials)
        ref.Do(Set(key, 1));
}

std::vector<Round> MakeRounds(const std::vector<Level>& levels, Rng& rng)
{
    auto writes = std::make_shared<RandomWrites>(levels, rng);
    const int last = static_cast<int>(levels.size()) - 1;
    const auto level = [&levels, last](int i)
    { return levels[static_cast<std::size_t>(std::min(i, last))].scene; };
    // The first level is won by sorting alone; the later ones have boxes to buy and to revive with. The
    // reward and the revive play small levels, which keeps their frame-by-frame stretches short.
    return {
        {"writes and play", [&rng, level, last] { return level(Uniform(rng, 0, last)); },
         [writes](Reference& ref, const std::string&)
         {
             writes->Play(ref);
             return true;
         }},
        {"purchase", [&rng, level, last] { return level(Uniform(rng, 1, std::max(1, last))); },
         [&rng](Reference& ref, const std::string&) { return PlayPurchase(ref, rng); }},
        {"reward", [&rng, level] { return level(Uniform(rng, 0, 3) / 3); },
         [&rng](Reference& ref, const std::string&) { return PlayReward(ref, rng); }},
        {"revive", [&rng, level] { return level(Uniform(rng, 1, 2)); },
         [&rng](Reference& ref, const std::string&) { return PlayRevive(ref, rng); }},
    };
}

} // namespace killtest
