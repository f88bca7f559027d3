#pragma once
// Draws emitters with OpenGL 3.3 core or GLES 3.0: one instanced draw call
// per emitter, its quads streamed each frame, the sprite shapes drawn in the
// shader (no textures). The renderer calls it inside its own passes: among
// the see-through objects of the 3D scene, and between the interface's quads.
// It leaves the GL state it found (program, vertex array, blending, depth,
// face culling).

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/particles/ParticleBatch.h"
#include "platform/particles/ParticleSystemDef.h"

namespace platform
{

class Camera;
class Scene;
struct UiDrawList;

class GlParticles
{
public:
    /// Links a program named `name` from two shader bodies (the version lines come from the
    /// linker), or returns 0 with `error` set. The renderer's keeps programs in its program file.
    using ProgramLinker = std::function<unsigned(const char* name, const char* vertex, const char* fragment,
                                                 std::string& error)>;
    /// The shader bodies `Create` links, for the key of a program file.
    static const char* const VertexSource;
    static const char* const FragmentSource;

    /// Drawing for the current GL context; nullptr and `error` set when a shader fails.
    static std::unique_ptr<GlParticles> Create(const ProgramLinker& link, std::string& error);
    /// Frees the GPU objects; the context must still be current.
    ~GlParticles();
    GlParticles(const GlParticles&) = delete;
    GlParticles& operator=(const GlParticles&) = delete;

    /// Gathers the active scene-layer emitters of `scene` as seen by `camera`, farthest first.
    void BeginScene(const Scene& scene, const Camera& camera, const Mat4& viewProjection);
    /// Draws the gathered emitters whose centre lies farther along the view than `depth`
    /// (camera-space z, as the renderer orders see-through objects); returns the draw calls.
    int DrawFartherThan(float depth);
    /// Draws the gathered emitters not drawn yet.
    int DrawRemaining();

    /// Draws the interface emitters of `list` due before quad `quad` (all that are left when
    /// it is the quad count), from `next` on, moving `next` past them; returns the draw calls.
    int DrawInterface(const UiDrawList& list, std::size_t& next, std::size_t quad, int width, int height);

private:
    struct Batch
    {
        std::size_t first = 0;
        std::size_t count = 0;
        ParticleSprite sprite = ParticleSprite::SoftDot;
        ParticleBlend blend = ParticleBlend::Alpha;
        float depth = 0.0f;
    };
    struct SavedState;

    GlParticles() = default;
    bool Build(const ProgramLinker& link, std::string& error);
    /// Puts `count` quads on the GPU for the next draw.
    void Upload(const ParticleInstance* instances, std::size_t count);
    void DrawBatch(const Batch& batch);
    void UseProgram(const Mat4& viewProjection, const Vec3& right, const Vec3& up);

    unsigned program_ = 0;
    unsigned vao_ = 0, corners_ = 0, instanceBuffer_ = 0;
    std::size_t bufferCapacity_ = 0;
    int viewProjectionAt_ = -1, rightAt_ = -1, upAt_ = -1, spriteAt_ = -1;

    ParticleBatchBuilder builder_;
    std::vector<ParticleInstance> sceneInstances_;
    std::vector<ParticleInstance> interfaceInstances_;
    std::vector<Batch> batches_;
    std::size_t nextBatch_ = 0;
    Mat4 viewProjection_{1.0f};
    Vec3 right_{1.0f, 0.0f, 0.0f}, up_{0.0f, 1.0f, 0.0f};
};

} // namespace platform
