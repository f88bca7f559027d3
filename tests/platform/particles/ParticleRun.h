#pragma once
// A real runtime with one scene built by the test, stepped frame by frame
// without a window: the way headless runs see emitters.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

#include "platform/particles/ParticleSystem.h"
#include "platform/runtime/Runtime.h"

namespace particle_test
{

using namespace platform;

class ParticleRun
{
public:
    using Build = std::function<void(Scene&)>;

    explicit ParticleRun(Build build, std::uint64_t seed = 7) : runtime(Config(seed))
    {
        runtime.Scenes().Register("Particles", std::move(build));
        runtime.Scenes().LoadScene("Particles");
        // The scene is built at the end of this frame; its first frame is the next one.
        runtime.Step(0.0f);
    }

    Runtime runtime;

    Scene& GetScene() { return *runtime.ActiveScene(); }
    Node& Find(const std::string& name) { return *GetScene().Find(name); }
    ParticleSystem& Emitter(const std::string& name = "emitter")
    {
        return *Find(name).GetComponent<ParticleSystem>();
    }
    /// Whole frames at `hz` covering `seconds`.
    void Run(float seconds, float hz = 60.0f)
    {
        const long frames = std::lround(seconds * hz);
        for (long i = 0; i < frames; ++i)
            runtime.Step(1.0f / hz);
    }
    void Frames(int count, float hz = 60.0f)
    {
        for (int i = 0; i < count; ++i)
            runtime.Step(1.0f / hz);
    }

private:
    static RuntimeConfig Config(std::uint64_t seed)
    {
        RuntimeConfig config;
        config.seed = seed;
        return config;
    }
};

/// A scene with one emitter called "emitter" on a node of that name.
inline ParticleRun::Build OneEmitter(ParticleSystemDef def, Vec3 at = Vec3(0.0f))
{
    return [def, at](Scene& scene)
    {
        Node& node = scene.CreateNode("emitter");
        node.SetPosition(at);
        node.AddComponent<ParticleSystem>(def);
    };
}

/// Emits `count` at once when it starts, once, with a fixed lifetime and no motion unless asked.
inline ParticleSystemDef Burst(int count, float lifetime = 1.0f)
{
    ParticleSystemDef def;
    def.looping = false;
    def.duration = 1.0f;
    def.bursts = {ParticleBurst{0.0f, count}};
    def.startLifetime = lifetime;
    def.startSpeed = 0.0f;
    return def;
}

} // namespace particle_test
