#pragma once
// What a frame shows, written down: everything the renderer reads to draw it
// (the screen size, the main camera, every active renderer's mesh, pose and
// materials, the live particles of the scene's and the interface's emitters,
// the interface's quads). Two frames with equal records draw the
// same picture, so the second need not be drawn. Meshes and images count by
// identity, as the renderer uploads each one once.

#include <cstddef>
#include <vector>

#include "platform/camera/Screen.h"
#include "platform/render/DrawList.h"
#include "platform/scene/Scene.h"

namespace platform
{
class ParticleSystem;
}

namespace app
{

class FramePicture
{
public:
    /// Writes down the picture of `scene` and `ui` on `screen`, replacing what was there.
    void Record(const platform::Scene& scene, const platform::Screen& screen, const platform::UiDrawList& ui);
    /// Forgets the picture, so the next one differs from it.
    void Forget() { bytes_.clear(); }

    bool operator==(const FramePicture& other) const = default;

private:
    template <class T> void Add(const T& value);
    void AddParticles(const platform::ParticleSystem& system);
    std::vector<std::byte> bytes_;
};

} // namespace app
