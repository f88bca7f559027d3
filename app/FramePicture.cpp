/*
 * Flattens what a frame draws into one run of bytes, so that comparing two frames is comparing two
 * byte vectors. Record clears the vector and appends values in a fixed order through Add and
 * AddParticles; each list is preceded by its length or its items by their identity, so a changed
 * scene shifts or alters the bytes.
 */
#include "app/FramePicture.h"

#include <cstring>
#include <type_traits>

#include "platform/camera/Camera.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/MeshRenderer.h"

namespace app
{

// Compares by bytes, not by value: 0.0 and -0.0 count as different, which costs a redraw but never
// hides a change in the value.
template <class T> void FramePicture::Add(const T& value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    // An offset rather than a pointer, since resize may move the storage.
    const std::size_t at = bytes_.size();
    bytes_.resize(at + sizeof(T));
    std::memcpy(bytes_.data() + at, &value, sizeof(T));
}

void FramePicture::AddParticles(const platform::ParticleSystem& system)
{
    Add(&system);
    const platform::ParticleDrawFrame frame = system.DrawFrame();
    Add(frame.toDraw);
    Add(frame.sizeScale);
    const std::vector<platform::Particle>& particles = system.Particles();
    Add(particles.size());
    static_assert(std::is_trivially_copyable_v<platform::Particle>);
    const std::size_t at = bytes_.size();
    bytes_.resize(at + particles.size() * sizeof(platform::Particle));
    // An empty vector's data() may be null, which memcpy does not allow even for zero bytes.
    if (!particles.empty())
        std::memcpy(bytes_.data() + at, particles.data(), particles.size() * sizeof(platform::Particle));
}

void FramePicture::Record(const platform::Scene& scene, const platform::Screen& screen,
                          const platform::UiDrawList& ui)
{
    bytes_.clear();
    Add(screen.Width());
    Add(screen.Height());
    // A resize that keeps the column's size still moves it, or the bars beside it.
    Add(screen.DrawableWidth());
    Add(screen.DrawableHeight());
    if (const platform::Camera* camera = platform::Camera::Main(scene))
    {
        Add(camera->ViewMatrix());
        Add(camera->ProjectionMatrix(screen.Aspect()));
        Add(camera->GetNode().Position());
        Add(camera->GetNode().Forward());
        Add(camera->orthographic);
    }
    for (const platform::MeshRenderer* renderer : scene.FindAll<platform::MeshRenderer>())
    {
        // Skipped before anything is written, so a disabled renderer leaves the same record as an
        // absent one.
        if (!renderer->enabled || !renderer->mesh) continue;
        Add(renderer->mesh.get());
        Add(renderer->tint);
        Add(renderer->GetNode().WorldMatrix());
        Add(renderer->materials.size());
        for (const platform::MaterialPtr& material : renderer->materials)
        {
            // A null material still writes its null pointer, so an empty slot keeps its place in
            // the list.
            Add(material.get());
            if (!material) continue;
            Add(material->GetColor(platform::Material::BaseColor));
            Add(material->IsTransparent());
            Add(material->UsesVertexColors());
        }
    }
    // An emitter without live particles is left out, so one idling in the scene does not force a
    // redraw.
    for (const platform::ParticleSystem* system : scene.FindAll<platform::ParticleSystem>())
        if (system->enabled && system->Def().layer == platform::ParticleLayer::Scene &&
            system->ParticleCount() > 0)
            AddParticles(*system);
    Add(ui.quads.size());
    for (const platform::UiQuad& quad : ui.quads)
    {
        Add(quad.position);
        Add(quad.size);
        Add(quad.color);
        Add(quad.cornerRadius);
        Add(quad.image.get());
        Add(quad.rotation);
    }
    Add(ui.particles.size());
    for (const platform::UiParticles& entry : ui.particles)
    {
        // Where the particles fall among the quads is recorded too, as a change of order alone can
        // change the picture.
        Add(entry.beforeQuad);
        Add(entry.alpha);
        if (entry.system) AddParticles(*entry.system);
    }
}

} // namespace app
