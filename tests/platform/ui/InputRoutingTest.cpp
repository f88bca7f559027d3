/*
 * Builds small interfaces from boxes, sends them mouse and touch events and checks who hears of
 * them. Three views have to agree: the callbacks of the buttons, the queries that tell whether a
 * pointer or press belongs to the interface, and the input that game code reads behind it. Scenes
 * are made by a callback that adds nodes to a canvas, where nodes made later lie in front of
 * earlier ones. Counters and logs are declared before the scene whose callbacks refer to them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiGroup.h"
#include "platform/ui/UiImage.h"
#include "tests/platform/ui/UiScene.h"

using namespace uitest;

namespace
{
/// What lies over (or near) the button at the back.
enum class Cover
{
    None,
    BlockingGroup,
    PassThroughGroup,
    BlockingGroupElsewhere,
    BlockingGroupBehind,
    Button,
    // Has an image and a button but no group, so nothing in it stops a press once the button is
    // off.
    SwitchedOffButton,
};

struct RouteCase
{
    const char* name;
    Cover cover;
    bool backInteractable;
    // Set on the group around the button, to show that a button obeys its parent's switch as well
    // as its own.
    bool backGroupInteractable;
    int backClicks;
    int coverClicks;
    // Expected from both queries. It is false in the last two cases: a button that cannot be
    // pressed does not claim the pointer for the interface.
    bool overUi;
};

const RouteCase routeCases[] = {
    {"nothing in the way", Cover::None, true, true, 1, 0, true},
    {"a blocking group in front catches it", Cover::BlockingGroup, true, true, 0, 0, true},
    {"a group that does not block lets it through", Cover::PassThroughGroup, true, true, 1, 0, true},
    {"a blocking group elsewhere is no obstacle", Cover::BlockingGroupElsewhere, true, true, 1, 0, true},
    {"a blocking group behind is no obstacle", Cover::BlockingGroupBehind, true, true, 1, 0, true},
    {"the button in front gets it", Cover::Button, true, true, 0, 1, true},
    {"a switched-off button in front lets it through", Cover::SwitchedOffButton, true, true, 1, 0, true},
    {"a switched-off button ignores it", Cover::None, false, true, 0, 0, false},
    {"a switched-off group's button ignores it", Cover::None, true, false, 0, 0, false},
};
} // namespace

TEST(UiInput, PressesGoToTheTopmostInteractableWidgetUnlessABlockingGroupIsInFront)
{
    // Inside the back button, which spans 100 to 300 both ways, and inside covers placed at 50,
    // which reach 350, but outside the one that starts at 400.
    const Vec2 tapAt{150, 150};
    for (const RouteCase& c : routeCases)
    {
        SCOPED_TRACE(c.name);
        int backClicks = 0;
        int coverClicks = 0;
        UiScene ui(
            [&](Scene& s, Node& canvas)
            {
                const auto cover = [&](Vec2 corner) -> Node&
                {
                    Node& n = Box(s, canvas, "Cover", corner, {300, 300});
                    // Covers all carry an image, so the cases also show that an image alone does
                    // not hold back a press.
                    n.AddComponent<UiImage>();
                    return n;
                };
                // Has to come before the button's holder is made, since the order of creation
                // decides what lies in front. The other covers are added after it.
                if (c.cover == Cover::BlockingGroupBehind)
                    cover({50, 50}).AddComponent<UiGroup>().blocksInput = true;

                Node& holder = s.CreateNode("Holder", &canvas);
                holder.AddComponent<UiGroup>().interactable = c.backGroupInteractable;
                auto& back = Box(s, holder, "Back", {100, 100}, {200, 200}).AddComponent<Button>();
                back.interactable = c.backInteractable;
                back.onClick.Add([&] { ++backClicks; });

                switch (c.cover)
                {
                case Cover::BlockingGroup:
                    cover({50, 50}).AddComponent<UiGroup>().blocksInput = true;
                    break;
                case Cover::PassThroughGroup:
                    cover({50, 50}).AddComponent<UiGroup>().blocksInput = false;
                    break;
                case Cover::BlockingGroupElsewhere:
                    cover({400, 400}).AddComponent<UiGroup>().blocksInput = true;
                    break;
                case Cover::Button:
                case Cover::SwitchedOffButton:
                {
                    auto& front = cover({50, 50}).AddComponent<Button>();
                    // The two cases differ in nothing but this flag: switched on, the front button
                    // takes the click; switched off, the one at the back does.
                    front.interactable = c.cover == Cover::Button;
                    front.onClick.Add([&] { ++coverClicks; });
                    break;
                }
                case Cover::None:
                case Cover::BlockingGroupBehind:
                    break;
                }
            });

        ui.Tap(tapAt);
        EXPECT_EQ(backClicks, c.backClicks);
        EXPECT_EQ(coverClicks, c.coverClicks);
        // Asked after the tap is over: the queries go on answering for the pointer's last place
        // and the latest press.
        EXPECT_EQ(PointerOverBlockingUi(ui.GetScene()), c.overUi);
        EXPECT_EQ(PressStartedOnUi(ui.GetScene()), c.overUi);
    }
}

TEST(UiInput, PressReleaseAndClickFireInOrderOnlyForPressesThatEndOverTheSameButton)
{
    // Mouse and finger go through the same steps and must give the same callbacks in the same
    // order.
    enum class Pointer
    {
        Mouse,
        Touch
    };
    for (const Pointer pointer : {Pointer::Mouse, Pointer::Touch})
    {
        SCOPED_TRACE(pointer == Pointer::Mouse ? "mouse" : "touch");
        std::vector<std::string> heard;
        UiScene ui(
            [&](Scene& s, Node& canvas)
            {
                for (const char* name : {"A", "B"})
                {
                    // A spans x 0 to 200 and B 300 to 500, which leaves a gap between them for the
                    // press at 250.
                    const float x = name[0] == 'A' ? 0.0f : 300.0f;
                    auto& button = Box(s, canvas, name, {x, 0}, {200, 200}).AddComponent<Button>();
                    const std::string tag = name;
                    // The tag is captured by copy because it ends with this pass of the loop,
                    // while the callbacks run later.
                    button.onPointerDown.Add([&, tag] { heard.push_back(tag + " down"); });
                    button.onPointerUp.Add([&, tag] { heard.push_back(tag + " up"); });
                    button.onClick.Add([&, tag] { heard.push_back(tag + " click"); });
                }
            });
        // The touch number has to be the same in down, move and up, or the events would not belong
        // to one finger.
        const auto press = [&](Vec2 p)
        { ui.Send(pointer == Pointer::Mouse ? InputEvent::PointerDown(0, p) : InputEvent::TouchDown(7, p)); };
        const auto move = [&](Vec2 p)
        { ui.Send(pointer == Pointer::Mouse ? InputEvent::PointerMove(p) : InputEvent::TouchMove(7, p)); };
        const auto release = [&](Vec2 p)
        { ui.Send(pointer == Pointer::Mouse ? InputEvent::PointerUp(0, p) : InputEvent::TouchUp(7, p)); };

        press({50, 50});
        EXPECT_EQ(heard, (std::vector<std::string>{"A down"}));
        // Moving within the button does not spoil the click.
        move({60, 60});
        release({60, 60});
        EXPECT_EQ(heard, (std::vector<std::string>{"A down", "A up", "A click"}));

        heard.clear();
        press({50, 50});
        move({350, 50});
        release({350, 50});
        // The button that was pressed still hears the release, so it can end its pressed state,
        // but gets no click. B hears nothing, as the press was not its own.
        EXPECT_EQ(heard, (std::vector<std::string>{"A down", "A up"})) << "released over another button";

        heard.clear();
        press({250, 50});
        move({350, 50});
        release({350, 50});
        EXPECT_TRUE(heard.empty()) << "a press that began between the buttons belongs to neither";
    }
}

TEST(UiInput, PressAndReleaseWithinOneFrameIsAClick)
{
    int clicks = 0;
    UiScene ui(
        [&](Scene& s, Node& canvas) {
            Box(s, canvas, "Button", {0, 0}, {100, 100})
                .AddComponent<Button>()
                .onClick.Add([&] { ++clicks; });
        });
    // Both events wait in the queue for a single step. Looking just at the button's state at the
    // end of the frame would miss the press altogether.
    ui.runtime.GetInput().Queue(InputEvent::PointerDown(0, {50, 50}));
    ui.runtime.GetInput().Queue(InputEvent::PointerUp(0, {50, 50}));
    ui.Step();
    EXPECT_EQ(clicks, 1);
}

TEST(UiInput, TheBoardLearnsWhetherAPressBeganOnTheInterface)
{
    UiScene ui(
        [&](Scene& s, Node& canvas) {
            Box(s, canvas, "Top Bar", {0, 800}, {540, 160}).AddComponent<UiGroup>().blocksInput = true;
        });
    Scene& scene = ui.GetScene();
    ui.Press({100, 850});
    EXPECT_TRUE(PointerOverBlockingUi(scene));
    EXPECT_TRUE(PressStartedOnUi(scene));
    // Leaves the bar, which spans y 800 to 960, with the button still down. From here the two
    // queries part: one follows the pointer, the other remembers where the press began.
    ui.Move({100, 300});
    ui.Release({100, 300});
    EXPECT_FALSE(PointerOverBlockingUi(scene));
    EXPECT_TRUE(PressStartedOnUi(scene)) << "a drag that began on the bar is still the interface's";

    // A new press on the open board replaces the remembered one.
    ui.Press({100, 300});
    EXPECT_FALSE(PointerOverBlockingUi(scene));
    EXPECT_FALSE(PressStartedOnUi(scene));
}

namespace
{
/// Records what game code behind the interface reads of the primary button each frame.
struct PointerSpy : ComponentOf<PointerSpy>
{
    int downs = 0, ups = 0, heldFrames = 0;
    float axisTravel = 0.0f;
    void AfterFrame() override
    {
        const Input& input = GetScene().Get<Input>();
        downs += input.GetPointerDown(0) ? 1 : 0;
        ups += input.GetPointerUp(0) ? 1 : 0;
        // Counts frames, not presses, so a button held over two frames adds 2.
        heldFrames += input.GetPointer(0) ? 1 : 0;
        // Absolute values keep movements in opposite directions from cancelling out.
        axisTravel += std::abs(input.GetAxis("Mouse X")) + std::abs(input.GetAxis("Mouse Y"));
    }
};
} // namespace

TEST(UiInput, APressThatBeganOnTheInterfaceNeverReachesTheGameBehindIt)
{
    struct Case
    {
        const char* name;
        Vec2 pressAt;
        bool mouse;
        // Also fixes the forecast asked for before the press, which must be the exact opposite.
        bool reachesGame;
    };
    // A button, a blocking bar and a switched-off button over the board; the rest is board.
    const Case cases[] = {
        {"a press on a button", {100, 100}, true, false},
        {"a finger on a button", {100, 100}, false, false},
        {"a press on a blocking bar", {270, 900}, true, false},
        {"a press on a switched-off button", {400, 100}, true, true},
        {"a press on the board", {270, 500}, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PointerSpy* spy = nullptr;
        UiScene ui(
            [&](Scene& s, Node& canvas)
            {
                // The pointer is good for as long as this case's scene lives; the next case builds
                // another scene and spy.
                spy = &s.CreateNode("Board").AddComponent<PointerSpy>();
                Box(s, canvas, "Button", {50, 50}, {100, 100}).AddComponent<Button>();
                Box(s, canvas, "Bar", {0, 800}, {540, 160}).AddComponent<UiGroup>().blocksInput = true;
                Box(s, canvas, "Off", {350, 50}, {100, 100}).AddComponent<Button>().interactable = false;
            });
        // Asked beforehand, the interface says where a press will go, and asking presses nothing.
        ui.Step();
        EXPECT_EQ(PressWouldStartOnUi(ui.GetScene(), c.pressAt), !c.reachesGame);
        EXPECT_FALSE(PressWouldStartOnUi(ui.GetScene(), {270, 500}));
        // Runs a frame after the questions, so a press caused by asking would show up in the spy's
        // counts.
        ui.Step();
        EXPECT_EQ(spy->downs + spy->ups + spy->heldFrames, 0);

        // 200 further along y lies clear of the widgets: from the button at y 100 it leads to 300,
        // from the bar at 900 to 1100, past its end at 960.
        const Vec2 away = c.pressAt + Vec2(0.0f, 200.0f);
        ui.Send(c.mouse ? InputEvent::PointerDown(0, c.pressAt) : InputEvent::TouchDown(3, c.pressAt));
        // Dragged off the interface, over the board, and let go there.
        ui.Send(c.mouse ? InputEvent::PointerMove(away) : InputEvent::TouchMove(3, away));
        ui.Send(c.mouse ? InputEvent::PointerUp(0, away) : InputEvent::TouchUp(3, away));
        EXPECT_EQ(spy->downs, c.reachesGame ? 1 : 0);
        EXPECT_EQ(spy->ups, c.reachesGame ? 1 : 0);
        // The frames of the press and of the drag count as held; the frame of the release does
        // not.
        EXPECT_EQ(spy->heldFrames, c.reachesGame ? 2 : 0);
        // The drag itself must stay hidden too, or the game would move something during a press it
        // never saw.
        EXPECT_EQ(spy->axisTravel > 0.0f, c.reachesGame);
        // The capture is checked one frame after the release, not in the release frame itself.
        ui.Step();
        EXPECT_FALSE(ui.runtime.GetInput().PointerCaptured()) << "only while the press lasts";

        // The next press on the board is the board's again.
        ui.Tap({270, 500});
        // One more than before in either case: 1 + 1 where the first press reached the game, 0 + 1
        // where the interface kept it.
        EXPECT_EQ(spy->downs, c.reachesGame ? 2 : 1);
        EXPECT_EQ(spy->ups, c.reachesGame ? 2 : 1);
    }
}
