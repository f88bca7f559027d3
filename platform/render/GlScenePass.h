#pragma once
// The 3D part of a GL frame: the background, the key light's shadow map, the
// scene's opaque objects front to back and its see-through objects back to
// front, lit per pixel in linear light and written to the screen in sRGB. The
// renderer calls it between its own setup and the interface. Meshes go to the
// GPU the first time they are drawn and leave when nothing holds them any more.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/camera/Screen.h"
#include "platform/math/Math.h"

namespace platform
{

class GlParticles;
class Scene;
struct RenderStyle;

class GlScenePass
{
public:
    /// Links a program named `name` from two shader bodies (the version lines come from the
    /// linker), or returns 0 with `error` set; the renderer's keeps programs in its program file.
    using ProgramLinker = std::function<unsigned(const char* name, const char* vertex, const char* fragment,
                                                 std::string& error)>;
    /// The shader bodies `Create` links, for the key of a program file.
    static std::vector<const char*> ShaderSources();

    /// The pass for the current GL context; nullptr and `error` set when a shader fails.
    static std::unique_ptr<GlScenePass> Create(const ProgramLinker& link, std::string& error);
    /// Frees the GPU objects; the context must still be current.
    ~GlScenePass();
    GlScenePass(const GlScenePass&) = delete;
    GlScenePass& operator=(const GlScenePass&) = delete;

    /// Lets go of the meshes nobody holds any more; once a frame, before drawing.
    void ForgetUnused();
    /// Draws the background and, when `scene` is given, every active renderer of it seen by its
    /// main camera, with the scene's particle emitters among the see-through objects. Expects
    /// the frame's viewport set and its depth cleared; leaves depth testing, culling and
    /// blending off. Returns the draw calls made.
    int Draw(const Scene* scene, const Screen& screen, const RenderStyle& style, GlParticles& particles);
    /// One small frame in every state the pass uses, so that the driver prepares them now.
    void WarmUp(GlParticles& particles);

    /// Meshes held on the GPU.
    std::size_t CachedMeshCount() const;
    /// Draw calls of the last frame that went to the shadow map.
    int ShadowDrawCalls() const;
    /// Triangles of the last frame's draws to the screen, every instance counted.
    std::size_t Triangles() const;

private:
    struct Impl;
    explicit GlScenePass(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
