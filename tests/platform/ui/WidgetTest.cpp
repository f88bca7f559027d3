/*
 * Drives a slider and a text field with simulated input, one frame per event, and records what
 * their listeners hear. The scenes use one unit per pixel, so pointer positions can be worked out
 * directly from the widget rectangles. The slider test runs the same steps on both axes. The text
 * test follows a field from unfocused to focused and back, with typed text queued first and
 * handled on the next frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Slider.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TextLabel.h"
#include "tests/platform/ui/UiScene.h"

using namespace uitest;

TEST(UiSlider, DraggingAlongTheTrackSetsTheValueAndTellsListeners)
{
    for (const Slider::Axis axis : {Slider::Axis::Horizontal, Slider::Axis::Vertical})
    {
        const bool across = axis == Slider::Axis::Horizontal;
        SCOPED_TRACE(across ? "horizontal" : "vertical");
        // Index into Vec2 for the axis under test, so the same checks serve x and y.
        const int i = across ? 0 : 1;
        Slider* slider = nullptr;
        std::vector<float> heard;
        UiScene ui(
            [&](Scene& s, Node& canvas)
            {
                // The track runs from 100 to 300 along its axis and is 40 thick, which puts its
                // middle line at 120.
                Node& track = Box(s, canvas, "Track", {100, 100}, across ? Vec2(200, 40) : Vec2(40, 200));
                slider = &track.AddComponent<Slider>();
                slider->axis = axis;
                // A range that does not start at 0 catches a mix-up between value and fraction:
                // the value is 10 + 20 * t, so t = 0.25 gives 15.
                slider->minValue = 10.0f;
                slider->maxValue = 30.0f;
                Node& handle = s.CreateNode("Handle", &track);
                slider->handle = &handle.AddComponent<UiRect>();
                slider->handle->size = {20, 20};
                slider->onValueChanged.Add([&](float v) { heard.push_back(v); });
            });
        // A point `t` of the way along the track, on its middle line.
        const auto along = [&](float t)
        {
            Vec2 p(120.0f);
            p[i] = 100.0f + 200.0f * t;
            return p;
        };
        const auto heardNear = [&](std::vector<float> want)
        {
            // The order and the number of calls matter, not just the values, so an extra
            // notification fails here.
            if (heard.size() != want.size()) return false;
            for (std::size_t k = 0; k < want.size(); ++k)
                if (std::abs(heard[k] - want[k]) > 1e-4f) return false;
            return true;
        };

        EXPECT_FLOAT_EQ(slider->Value(), 10.0f);
        // At the minimum the handle's centre sits on the very end of the track, so half of it
        // sticks out.
        EXPECT_NEAR(slider->handle->PixelRect().Center()[i], 100.0f, 1e-3f);

        // Lands at 150 while the handle covers 90 to 110, so this press hits the track and not the
        // handle.
        ui.Press(along(0.25f));
        EXPECT_FLOAT_EQ(slider->Value(), 15.0f) << "a press on the track jumps there";
        ui.Move(along(0.75f));
        EXPECT_FLOAT_EQ(slider->Value(), 25.0f);
        EXPECT_NEAR(slider->handle->PixelRect().Center()[i], along(0.75f)[i], 1e-3f) << "the handle follows";
        // Pixel 400 is 100 past the end of the track; the drag goes on outside it and the value
        // stops at 30.
        ui.Move(along(1.5f));
        ui.Release(along(1.5f));
        EXPECT_FLOAT_EQ(slider->Value(), 30.0f) << "held to the range";
        ui.Move(along(0.5f));
        EXPECT_FLOAT_EQ(slider->Value(), 30.0f) << "released: moving does nothing";
        // Three calls for one press and two moves: the release at an unchanged value and the later
        // move without a press add nothing.
        EXPECT_TRUE(heardNear({15.0f, 25.0f, 30.0f}));

        // Caught off-centre, the handle keeps its place under the pointer.
        slider->SetValue(20.0f, false);
        // Gives the handle a frame to reach its new place at 200 before it is pressed.
        ui.Step();
        Vec2 grab = along(0.5f);
        // Still on the handle, which reaches 10 to each side of 200. A jump to the pointer would
        // show as 20.6 instead of 20.
        grab[i] += 6.0f;
        ui.Press(grab);
        EXPECT_FLOAT_EQ(slider->Value(), 20.0f);
        // 40 of 200 pixels are a fifth of the range, 4, so the value goes from 20 to 24. Without
        // the kept offset it would be 24.6.
        grab[i] += 40.0f;
        ui.Move(grab);
        ui.Release(grab);
        EXPECT_FLOAT_EQ(slider->Value(), 24.0f);

        slider->interactable = false;
        heard.clear();
        ui.Press(along(0.0f));
        ui.Release(along(0.0f));
        EXPECT_FLOAT_EQ(slider->Value(), 24.0f);
        EXPECT_TRUE(heard.empty());
    }
}

TEST(UiTextInput, TakesTypedTextWhileFocusedAndReportsEachChange)
{
    TextInput* field = nullptr;
    TextLabel* label = nullptr;
    std::vector<std::string> heard;
    UiScene ui(
        [&](Scene& s, Node& canvas)
        {
            Node& node = Box(s, canvas, "Password", {0, 0}, {300, 80});
            field = &node.AddComponent<TextInput>();
            field->maxLength = 5;
            Node& text = s.CreateNode("Text", &node);
            text.AddComponent<UiRect>().Fill();
            label = &text.AddComponent<TextLabel>();
            field->label = label;
            field->onChanged.Add([&](const std::string& t) { heard.push_back(t); });
        });
    Scene& scene = ui.GetScene();

    // Typed with no field focused, so it is dropped and does not turn up once the field gains
    // focus.
    QueueUiText(scene, "x");
    ui.Step();
    EXPECT_EQ(field->Text(), "") << "no focus, no typing";
    EXPECT_FALSE(UiWantsText(scene));

    ui.Tap({150, 40});
    EXPECT_TRUE(field->IsFocused());
    EXPECT_TRUE(UiWantsText(scene));

    // The newline is left out, as the first text heard is plain "ab".
    QueueUiText(scene, "ab\n");
    QueueUiText(scene, "\xC3\xA7"); // ç, two bytes
    ui.Step();
    // Removes the whole two-byte character; cutting a single byte would leave broken UTF-8 behind.
    QueueUiBackspace(scene);
    ui.Step();
    // Two characters are in and five are allowed, so "123" fits and the rest is cut.
    QueueUiText(scene, "12345");
    ui.Step();
    // Two texts queued for the same frame are reported separately, which gives four changes over
    // three frames.
    EXPECT_EQ(heard, (std::vector<std::string>{"ab", "ab\xC3\xA7", "ab", "ab123"}));
    EXPECT_EQ(label->text, "ab123");

    field->masked = true;
    ui.Step();
    // One star per character. Masking changes what the label shows, while the field keeps its
    // text, as the last checks confirm.
    EXPECT_EQ(label->text, "*****");

    ui.Tap({400, 500});
    EXPECT_FALSE(field->IsFocused()) << "a press elsewhere takes the focus away";
    QueueUiText(scene, "z");
    ui.Step();
    // Called on the field directly, so it works without focus, and the listener hears of it like
    // any other change.
    field->Backspace();
    EXPECT_EQ(field->Text(), "ab12");
    EXPECT_EQ(heard.back(), "ab12");
}
