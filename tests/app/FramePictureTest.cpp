/*
 * Records a small scene, a screen size and a UI draw list into a FramePicture and checks equality
 * both ways: two recordings of unchanged input compare equal, and each listed edit breaks equality
 * until its undo runs. The recording lambda holds the scene and the list by reference, so an edit
 * to the live objects shows in the next recording. The cases share those objects and the one first
 * picture, so an undo that misses something also spoils the cases after it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/FramePicture.h"
#include "platform/camera/Camera.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/DrawList.h"
#include "platform/render/MeshRenderer.h"

using namespace platform;

namespace
{
std::vector<Particle> OneParticle(Vec3 at)
{
    Particle p;
    // Start and remaining lifetime are equal, so two such particles differ in nothing but their
    // position.
    p.position = at;
    p.remainingLifetime = p.startLifetime = 1.0f;
    return {p};
}
} // namespace

// Every change the renderer would draw makes another picture; undoing it gives the first one
// back, so an unchanged frame is still recognised.
TEST(FramePicture, EveryChangeTheRendererDrawsMakesAnotherPicture)
{
    Services services;
    Scene scene("Picture", services);
    scene.CreateNode("camera").AddComponent<Camera>().isMain = true;
    auto& sparks = scene.CreateNode("sparks").AddComponent<ParticleSystem>();
    ParticleSystemDef interfaceDef;
    interfaceDef.layer = ParticleLayer::Interface;
    auto& coins = scene.CreateNode("coins").AddComponent<ParticleSystem>(interfaceDef);
    auto& box = scene.CreateNode("box").AddComponent<MeshRenderer>();
    box.mesh = MakeBoxMesh(Vec3(1.0f));
    box.materials.push_back(std::make_shared<Material>("Plain"));
    sparks.SetParticles(OneParticle(Vec3(0.0f)), 1);
    coins.SetParticles(OneParticle(Vec3(0.0f)), 1);
    UiDrawList ui;
    ui.quads.push_back({Vec2(10.0f), Vec2(40.0f), Vec4(1.0f), 0.0f, nullptr});
    // The list points at the coins emitter itself, so moving its particle later changes the
    // picture without touching the list.
    ui.particles.push_back({1, &coins, 1.0f});
    const Screen screen(270, 480);

    const auto picture = [&]
    {
        app::FramePicture p;
        p.Record(scene, screen, ui);
        return p;
    };
    const app::FramePicture first = picture();
    EXPECT_EQ(picture(), first) << "the same frame, the same picture";

    struct Case
    {
        const char* change;
        std::function<void()> apply, undo;
    };
    // The undo values have to match the setup above exactly. The box's tint was never set there,
    // so its undo relies on white being the tint a new renderer starts with.
    const Case cases[] = {
        {"a mesh tinted", [&] { box.tint = Vec4(1.0f, 0.0f, 0.0f, 1.0f); }, [&] { box.tint = Vec4(1.0f); }},
        {"a quad turned", [&] { ui.quads[0].rotation = 30.0f; }, [&] { ui.quads[0].rotation = 0.0f; }},
        {"an interface emitter faded", [&] { ui.particles[0].alpha = 0.5f; },
         [&] { ui.particles[0].alpha = 1.0f; }},
        {"an interface particle moved", [&] { coins.SetParticles(OneParticle(Vec3(5.0f)), 1); },
         [&] { coins.SetParticles(OneParticle(Vec3(0.0f)), 1); }},
        {"a scene particle moved", [&] { sparks.SetParticles(OneParticle(Vec3(0.5f)), 1); },
         [&] { sparks.SetParticles(OneParticle(Vec3(0.0f)), 1); }},
        {"a scene emitter emptied", [&] { sparks.Clear(); },
         [&] { sparks.SetParticles(OneParticle(Vec3(0.0f)), 1); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.change);
        c.apply();
        EXPECT_FALSE(picture() == first);
        c.undo();
        EXPECT_EQ(picture(), first);
    }
}
