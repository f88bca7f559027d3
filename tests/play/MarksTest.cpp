// Concealed screws authored in a level file and the colour-blind symbols, through the real level:
// the file's field builds screws under the concealing material, taps uncover them, and the pause
// screen's toggle stores "#colorblind" and shows or hides every screw's and box's symbol at once.

#include <string>

#include "board/ColorSymbol.h"
#include "data/LevelFile.h"
#include "platform/render/MeshRenderer.h"
#include "tests/play/HudFixture.h"

namespace play
{
namespace
{

using boltworks::ScrewView;

// A stack whose two inner screws are concealed, and the rest of each colour on open bolts.
constexpr const char* StackLevel = R"({
  "name": "Concealed",
  "settings": {"OpenSlots": 2, "OpenWaitSlots": 5, "MinZoom": 0, "MaxZoom": 1.2},
  "parts": [{"name": "Plate", "shape": "box", "size": [0.8, 0.5, 0.06], "position": [0, 0, 0],
             "rotation": [0, 0, 0], "color": "#F6C177",
             "bolts": ["Stack", "Reds", "Blues", "Greens"]}],
  "bolts": [
    {"name": "Stack", "position": [0, 0, -0.04], "rotation": [0, 180, 0],
     "screws": ["Green", "Blue", "Red"], "concealed": [0, 1]},
    {"name": "Reds", "position": [-0.25, 0, -0.04], "rotation": [0, 180, 0], "screws": ["Red", "Red"]},
    {"name": "Blues", "position": [0.25, 0, -0.04], "rotation": [0, 180, 0], "screws": ["Blue", "Blue"]},
    {"name": "Greens", "position": [0, 0.15, -0.04], "rotation": [0, 180, 0], "screws": ["Green", "Green"]}
  ]
})";

class Marks : public HudFixture
{
protected:
    void LoadStack()
    {
        const platform::Result<boltworks::LevelFile> level =
            boltworks::ParseLevel(StackLevel, "concealed.json");
        ASSERT_TRUE(level) << level.Error();
        LoadWith(level.Value());
    }
    static const platform::Material* MaterialOf(const ScrewView& screw)
    {
        return screw.GetNode().GetComponent<platform::MeshRenderer>()->MainMaterial();
    }
    bool Concealed(const ScrewView& screw) { return MaterialOf(screw) == content.unknownMaterial.get(); }
    // The mark a screw's or box's node carries as its own child.
    static const platform::MeshRenderer& MarkOf(const platform::Node& node)
    {
        for (std::size_t i = 0; i < node.ChildCount(); ++i)
            if (node.Child(i).Name() == "Mark") return *node.Child(i).GetComponent<platform::MeshRenderer>();
        ADD_FAILURE() << node.Name() << " has no mark";
        static const platform::MeshRenderer none;
        return none;
    }
    // What the mark shows: "" when hidden, else the symbol's name.
    static std::string Shows(const platform::Node& node)
    {
        const platform::MeshRenderer& mark = MarkOf(node);
        if (!mark.GetNode().ActiveSelf() || !mark.mesh) return "";
        return mark.mesh->name.substr(std::string("mark-").size());
    }
    static std::string SymbolName(ColorType color)
    {
        return std::string(boltworks::ColorSymbolName(boltworks::SymbolOf(color)));
    }
    void PressColorBlind()
    {
        TapButton("pauseButton");
        Step(Frames(0.3f));
        TapButton("colorBlindButton");
        TapButton("pauseContinueButton");
        Step(Frames(0.1f));
    }
};

TEST_F(Marks, ConcealedScrewsFromTheFileKeepTheNeutralLookUntilEachIsUncovered)
{
    Store(boltworks::KeyConstants::ColorBlind, 1);
    LoadStack();
    ScrewView& green = Screw("Stack", 0);
    ScrewView& blue = Screw("Stack", 1);
    ScrewView& red = Screw("Stack", 2);
    // Concealed screws keep the mesh of their colour under the concealing material, and no symbol gives
    // the colour away.
    for (ScrewView* screw : {&green, &blue})
    {
        EXPECT_TRUE(screw->isUnknown);
        EXPECT_TRUE(Concealed(*screw));
        EXPECT_EQ(Shows(screw->GetNode()), "");
    }
    EXPECT_EQ(boltworks::ColorLook::Of(*blue.GetNode().GetComponent<platform::MeshRenderer>()),
              content.colors.GetScrewLook(ColorType::Blue));
    EXPECT_FALSE(red.isUnknown);
    EXPECT_EQ(MaterialOf(red), Level().Color.get());
    EXPECT_EQ(Shows(red.GetNode()), SymbolName(ColorType::Red));

    // Each tap uncovers the new top of the stack, and only that one.
    Tap("Stack");
    EXPECT_TRUE(red.IsHide);
    EXPECT_EQ(MaterialOf(blue), Level().Color.get());
    EXPECT_TRUE(Concealed(green));
    Step();
    EXPECT_EQ(Shows(blue.GetNode()), SymbolName(ColorType::Blue));
    EXPECT_EQ(Shows(green.GetNode()), "");
    Settle();
    Tap("Stack");
    Step();
    EXPECT_EQ(MaterialOf(green), Level().Color.get());
    EXPECT_EQ(Shows(green.GetNode()), SymbolName(ColorType::Green));
}

TEST_F(Marks, TheToggleStoresTheKeyAndSymbolsComeAndGoOnTheLiveLevel)
{
    LoadStack();
    EXPECT_FALSE(Shown("colorBlindOn")) << "off on a fresh install";
    const auto allHidden = [&]
    {
        for (const auto* bolt : {"Stack", "Reds", "Blues", "Greens"})
            for (const ScrewView* screw : Bolt(bolt).Screws)
                EXPECT_EQ(Shows(screw->GetNode()), "") << screw->GetNode().Name();
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ(Shows(Box(b).GetNode()), "") << "box " << b;
    };
    allHidden();

    PressColorBlind();
    EXPECT_EQ(Stored(boltworks::KeyConstants::ColorBlind), 1);
    EXPECT_TRUE(Shown("colorBlindOn"));
    for (const auto* bolt : {"Reds", "Blues", "Greens"})
        for (const ScrewView* screw : Bolt(bolt).Screws)
            EXPECT_EQ(Shows(screw->GetNode()), SymbolName(screw->Color)) << screw->GetNode().Name();
    // Open boxes show their colour's symbol; locked ones are grey and show none.
    for (int b = 0; b < 4; ++b)
        EXPECT_EQ(Shows(Box(b).GetNode()), b < 2 ? SymbolName(Box(b).ColorType) : "") << "box " << b;

    // A screw keeps its symbol in its box, and a full box that comes back in the next colour shows
    // that colour's symbol.
    const ColorType first = Box(0).ColorType;
    std::vector<std::string> taps;
    for (const auto* bolt : {"Stack", "Reds", "Blues", "Greens"})
        for (const ScrewView* screw : Bolt(bolt).Screws)
            if (screw->Color == first && !screw->isUnknown) taps.push_back(bolt);
    ASSERT_FALSE(taps.empty());
    Tap(taps[0]);
    Settle();
    const ScrewView* boxed = Box(0).slots[0]->TempScrew;
    ASSERT_NE(boxed, nullptr);
    EXPECT_EQ(Shows(boxed->GetNode()), SymbolName(first));

    // Off again: every symbol goes at once, and the stored value follows.
    PressColorBlind();
    EXPECT_EQ(Stored(boltworks::KeyConstants::ColorBlind), 0);
    EXPECT_FALSE(Shown("colorBlindOn"));
    allHidden();
}

TEST_F(Marks, AStoredModeWrittenDuringTheLevelShowsOnTheNextFrame)
{
    LoadStack();
    ASSERT_EQ(Shows(Bolt("Reds").Screws.front()->GetNode()), "");
    // As a script's write or another screen stores it, past the level's own toggle.
    for (const int stored : {1, 0, 1})
    {
        SCOPED_TRACE(stored);
        Store(boltworks::KeyConstants::ColorBlind, stored);
        Step();
        EXPECT_EQ(Shown("colorBlindOn"), stored == 1);
        for (const ScrewView* screw : Bolt("Reds").Screws)
            EXPECT_EQ(Shows(screw->GetNode()), stored == 1 ? SymbolName(screw->Color) : "");
        EXPECT_EQ(Shows(Box(0).GetNode()), stored == 1 ? SymbolName(Box(0).ColorType) : "");
    }
    // The toggle still flips the value it finds.
    PressColorBlind();
    EXPECT_EQ(Stored(boltworks::KeyConstants::ColorBlind), 0);
    EXPECT_EQ(Shows(Box(0).GetNode()), "");
}

TEST_F(Marks, ARepaintedBoxShowsItsNewColoursSymbol)
{
    Store(boltworks::KeyConstants::ColorBlind, 1);
    LoadStack();
    const ColorType first = Box(0).ColorType;
    ASSERT_NE(first, ColorType::None);
    // Fill the first box with its three screws, digging into the stack when none is on top; the box
    // comes back in the level's next colour.
    for (int guard = 0; guard < 12 && Box(0).ColorType == first; ++guard)
    {
        std::string bolt = "Stack";
        for (const auto* name : {"Reds", "Blues", "Greens", "Stack"})
            if (const ScrewView* top = Bolt(name).GetLastScrew(); top && top->Color == first) bolt = name;
        ASSERT_NE(Bolt(bolt).GetLastScrew(), nullptr);
        Tap(bolt);
        Settle();
    }
    ASSERT_NE(Box(0).ColorType, first);
    EXPECT_EQ(Shows(Box(0).GetNode()), SymbolName(Box(0).ColorType));
}

} // namespace
} // namespace play
