// Device events pushed into SDL's queue come out as our input events: pixels
// from the bottom-left, pointers and touches kept apart, keys, quit and resize.

#include "tests/platform/render/GlTestSupport.h"

#include <SDL.h>

using namespace render_test;

namespace
{

class WindowEvents : public ::testing::Test
{
protected:
    std::unique_ptr<Window> window;
    Input input;
    Screen screen;

    void SetUp() override
    {
        auto opened = Window::Open(OffscreenDef());
        if (!opened) GTEST_SKIP() << "no GL context can be made here (" << opened.Error() << ")";
        window = std::move(opened).Value();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    // Translates what is queued and starts a frame with it.
    void Frame()
    {
        window->PollEvents(input, screen);
        input.BeginFrame();
    }

    static void Mouse(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0)
    {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        SDL_PushEvent(&e);
    }
    static void Motion(int x, int y)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID device = 1)
    {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = device;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    static void KeyEvent(Uint32 type, SDL_Scancode code, SDL_Keycode sym)
    {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.keysym.sym = sym;
        SDL_PushEvent(&e);
    }
};

TEST_F(WindowEvents, ScreenTakesTheDrawableSize)
{
    Frame();
    EXPECT_EQ(screen.Width(), window->DrawableWidth());
    EXPECT_EQ(screen.Height(), window->DrawableHeight());
    EXPECT_EQ(screen.Width(), Width);
    EXPECT_EQ(screen.Height(), Height);

    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 300, 500);
    Frame();
    EXPECT_EQ(screen.Width(), 300);
    EXPECT_EQ(screen.Height(), 500);
    // The flip follows the new height.
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0);
    Frame();
    EXPECT_EQ(input.PointerPosition(), Vec2(0.5f, 499.5f));
}

TEST_F(WindowEvents, AWideWindowKeepsAColumnAndDropsPressesOnTheBarsBesideIt)
{
    screen.SetWidestAspect(0.75f);
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 800, 400);
    Frame();
    // A 300 x 400 column in the middle: bars of 250 pixels at each side.
    EXPECT_EQ(screen.DrawableWidth(), 800);
    EXPECT_EQ(screen.Width(), 300);
    EXPECT_EQ(screen.Height(), 400);
    EXPECT_EQ(screen.Origin(), Vec2(250.0f, 0.0f));
    EXPECT_TRUE(screen.Letterboxed());

    // Inside the column, pixels count from its own corner.
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 260, 20);
    Frame();
    EXPECT_TRUE(input.GetPointerDown(0));
    EXPECT_EQ(input.PointerPosition(), Vec2(10.5f, 400 - 20.5f));
    Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 260, 20);
    Frame();
    EXPECT_TRUE(input.GetPointerUp(0));

    // A press on a bar does nothing, and neither does its release inside the column.
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 200);
    Finger(SDL_FINGERDOWN, 3, 0.95f, 0.5f);
    Frame();
    EXPECT_FALSE(input.GetPointerDown(0));
    EXPECT_EQ(input.TouchCount(), 0);
    Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 400, 200);
    Finger(SDL_FINGERMOTION, 3, 0.5f, 0.5f);
    Finger(SDL_FINGERUP, 3, 0.5f, 0.5f);
    Frame();
    EXPECT_FALSE(input.GetPointerUp(0));
    EXPECT_EQ(input.TouchCount(), 0);

    // Back to a portrait window, the column is the whole of it again.
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), Width, Height);
    Frame();
    EXPECT_FALSE(screen.Letterboxed());
    EXPECT_EQ(screen.Width(), Width);
}

TEST_F(WindowEvents, MouseButtonsArePointersWithYFromTheBottom)
{
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
    Frame();
    EXPECT_TRUE(input.GetPointerDown(0));
    EXPECT_FALSE(input.GetPointerDown(1));
    EXPECT_EQ(input.PointerPosition(), Vec2(10.5f, Height - 20.5f));

    Motion(30, 40);
    Frame();
    EXPECT_TRUE(input.GetPointer(0));
    EXPECT_EQ(input.PointerDelta(), Vec2(20.0f, -20.0f));

    Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 40);
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 30, 40);
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 30, 40);
    Frame();
    EXPECT_TRUE(input.GetPointerUp(0));
    EXPECT_TRUE(input.GetPointerDown(1));
    EXPECT_FALSE(input.GetPointer(0));
}

TEST_F(WindowEvents, FingersAreTouchesAndTheirMouseEchoIsDropped)
{
    Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f);
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID);
    Frame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).id, 7);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).position, Vec2(0.25f * Width, 0.75f * Height));
    EXPECT_TRUE(input.GetPointerDown(0)) << "the first finger is the primary pointer";
    EXPECT_EQ(input.PointerPosition(), input.GetTouch(0).position);

    Finger(SDL_FINGERDOWN, 9, 0.5f, 1.0f);
    Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
    Frame();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vec2(0.25f * Width, -0.25f * Height));
    EXPECT_EQ(input.GetTouch(1).id, 9);
    EXPECT_EQ(input.GetTouch(1).position, Vec2(0.5f * Width, 0.0f));

    Finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
    Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 5, SDL_TOUCH_MOUSEID);
    // A touch made up from the mouse is not a second finger.
    Finger(SDL_FINGERDOWN, 0, 0.1f, 0.1f, SDL_MOUSE_TOUCHID);
    Frame();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input.GetPointerUp(0));
    EXPECT_EQ(input.PointerPosition(), Vec2(0.5f * Width, 0.5f * Height));
}

TEST_F(WindowEvents, KeysAndQuitRequests)
{
    KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a);
    KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_UP, SDLK_UP);
    Frame();
    EXPECT_TRUE(input.GetKeyDown(Key::A));
    EXPECT_EQ(input.GetAxis("Horizontal"), -1.0f);
    EXPECT_EQ(input.GetAxis("Vertical"), 1.0f);
    EXPECT_FALSE(window->QuitRequested());

    KeyEvent(SDL_KEYUP, SDL_SCANCODE_A, SDLK_a);
    KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    Frame();
    EXPECT_FALSE(input.GetKey(Key::A));
    EXPECT_TRUE(input.GetKeyDown(Key::Escape));
    EXPECT_TRUE(window->QuitRequested());
}

TEST_F(WindowEvents, ClosingTheWindowAsksToQuit)
{
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    EXPECT_FALSE(window->QuitRequested());
    Frame();
    EXPECT_TRUE(window->QuitRequested());
}

} // namespace

// Multisampling is asked for, never required: the window opens with what the device
// offers (fewer samples or none), and the renderer draws with what the window got.
TEST(WindowInsets, InsetsGivenByHandReachTheScreenLessWhatFallsOnTheBars)
{
    WindowDef def = OffscreenDef();
    def.width = 800;
    def.height = 400;
    def.safeInsets = ScreenInsets{260.0f, 20.0f, 10.0f, 40.0f};
    auto opened = Window::Open(def);
    if (!opened) GTEST_SKIP() << "no GL context can be made here (" << opened.Error() << ")";
    Input input;
    Screen screen;
    screen.SetWidestAspect(0.75f);
    opened.Value()->PollEvents(input, screen);
    // The 250-pixel bars take the side insets first: 10 of the left one reaches the column.
    EXPECT_EQ(screen.SafeInsets(), (ScreenInsets{10.0f, 20.0f, 0.0f, 40.0f}));
}

// The window's framebuffer has one sample a pixel and the renderer multisamples in a target of
// its own; a window asked for a multisampled framebuffer is drawn into directly.
TEST(WindowSamples, TheRendererDrawsWithTheSamplesAskedAsFarAsTheDeviceOffersThem)
{
    struct Case
    {
        int asked;
        bool multisampledFramebuffer;
    };
    for (const Case c : {Case{0, false}, Case{4, false}, Case{16, false}, Case{0, true}, Case{4, true}})
    {
        SCOPED_TRACE(testing::Message() << c.asked << (c.multisampledFramebuffer ? " in the window" : ""));
        WindowDef def = OffscreenDef();
        def.samples = c.asked;
        def.multisampledFramebuffer = c.multisampledFramebuffer;
        auto opened = Window::Open(def);
        if (!opened) GTEST_SKIP() << "no GL context can be made here (" << opened.Error() << ")";
        const auto window = std::move(opened).Value();
        RendererDef rendererDef;
        rendererDef.samples = window->Samples();
        auto created = GlRenderer::Create(rendererDef);
        ASSERT_TRUE(created) << created.Error();
        auto renderer = std::move(created).Value();
        EXPECT_LE(window->Samples(), c.asked);
        EXPECT_LE(renderer->Samples(), std::max(c.asked, window->Samples()));
        if (c.asked == 0)
        {
            EXPECT_EQ(renderer->Samples(), 0);
        }
        if (!c.multisampledFramebuffer)
        {
            EXPECT_EQ(window->Samples(), c.asked)
                << "as asked: the device's limit is the renderer's to apply";
            EXPECT_EQ(renderer->OwnTarget(), renderer->Samples() > 1);
            if (c.asked > 1)
            {
                EXPECT_GT(renderer->Samples(), 1) << "this device multisamples";
            }
        }
        else
        {
            EXPECT_FALSE(renderer->OwnTarget()) << "drawn straight into the multisampled window";
            EXPECT_EQ(renderer->Samples() > 1, window->Samples() > 1);
        }
        renderer.reset();
    }
}
