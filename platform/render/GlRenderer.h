#pragma once
// Draws a scene and the interface's quads with OpenGL 3.3 core or GLES 3.0
// (whichever context is current). Meshes and images go to the GPU the first
// time they are drawn and leave when nothing holds them any more.

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/base/Result.h"
#include "platform/camera/Screen.h"
#include "platform/math/Math.h"
#include "platform/render/Image.h"
#include "platform/render/LightRig.h"

namespace platform
{

class Scene;
struct UiDrawList;

/// The look of a frame: background and light.
struct RenderStyle
{
    /// Background colour at the top and the bottom of the screen (a soft vertical gradient).
    Vec4 backgroundTop{0.86f, 0.92f, 0.99f, 1.0f};
    Vec4 backgroundBottom{0.99f, 0.93f, 0.88f, 1.0f};
    /// A faint pattern of dots over the gradient: how much darker a dot's centre is (0: none),
    /// and the distance between dots as a share of the screen's height.
    float backgroundPattern = 0.022f;
    float backgroundPatternSpacing = 0.03f;
    /// The scene's lights and shadows.
    LightRig light;
    /// Whether meshes that offer coarser versions are drawn in them where they are small on the
    /// screen (off: always in full detail, as a reference picture).
    bool levelOfDetail = true;
    /// The bars beside a game column narrower than the window.
    Vec4 bars{0.1f, 0.12f, 0.2f, 1.0f};
};

/// What a renderer starts with.
struct RendererDef
{
    RenderStyle style;
    /// A file where the linked shader programs are kept between runs (see ProgramCache),
    /// so later starts skip the shader compiler; empty: compile every time.
    std::filesystem::path programCache;
    /// Where a damaged program file is reported, in one line; nullptr: nowhere.
    std::ostream* log = nullptr;
    /// Multisampling for smooth edges: samples per pixel the scene is drawn with, in a target of
    /// the renderer's own that is resolved into the window's framebuffer before the interface
    /// is laid over it at one sample a pixel; the most the device offers up to this (powers of
    /// two), 0 or 1: none. A window whose own framebuffer is multisampled is drawn into
    /// directly, with its samples.
    int samples = 4;
};

class GlRenderer
{
public:
    /// A renderer for the current GL context, or why not (it is too old, or a shader fails).
    static Result<std::unique_ptr<GlRenderer>> Create(const RendererDef& def = {});
    /// Frees the GPU objects; the context must still be current.
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    RenderStyle style;

    /// Draws the background, every active renderer of `scene` seen by its main camera and
    /// then `ui` in order, over the screen's game column (bars beside it when it is narrower
    /// than the drawable); either may be nullptr. Opaque objects go
    /// front to back with their back faces culled (faces wind clockwise seen from outside),
    /// those sharing a mesh, a material and a winding in one instanced draw; see-through
    /// objects follow, back to front.
    void Render(const Screen& screen, const Scene* scene, const UiDrawList* ui);
    /// The last frame's pixels over the whole drawable (as shown: resolved, the interface over
    /// it), rows from the top; call before the buffers are swapped.
    Image ReadPixels() const;
    /// Waits until the GPU has finished the frame.
    void Finish() const;

    /// Meshes and images held on the GPU.
    std::size_t CachedMeshCount() const;
    std::size_t CachedImageCount() const;
    /// Draw calls of the last frame (an instanced draw counts once).
    int DrawCalls() const;
    /// Of those, the draws into the key light's shadow map: none when nothing that casts a
    /// shadow moved since the frame before.
    int ShadowDrawCalls() const;
    /// Triangles the last frame's scene drew on the screen (every instance counted, the shadow
    /// map's apart): after culling by level of detail, before the driver's back-face culling.
    std::size_t Triangles() const;
    /// Samples per pixel the scene is drawn with (0: no multisampling).
    int Samples() const;
    /// Whether the scene is drawn into the renderer's own multisampled target (and resolved into
    /// the window's framebuffer) rather than straight into the window's framebuffer.
    bool OwnTarget() const;
    /// True when every shader program came from the program file, none compiled.
    bool ProgramsFromFile() const;

private:
    struct Impl;
    explicit GlRenderer(std::unique_ptr<Impl> impl, const RenderStyle& style);
    std::unique_ptr<Impl> impl_;
};

} // namespace platform
