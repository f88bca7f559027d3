#pragma once
// The interface drawn once and kept: when a frame's interface draw list is the
// same as the last frame's, its quads are painted into a screen-sized picture
// of their own (one sample a pixel, edges smoothed in the shader) and every
// frame after that lays the picture over the frame in one draw that covers
// only the screen tiles the quads touch. A list that changes is drawn by the
// renderer quad by quad, as before; a list with emitters (which move every
// frame) always is. The renderer calls it inside its interface pass; it leaves
// the GL state it found but for the program, the vertex array and texture
// unit 0's binding.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/GlUnitSquare.h"

namespace platform
{

class GlUiLayer
{
public:
    /// Links a program named `name` from two shader bodies (the version lines come from the
    /// linker), or returns 0 with `error` set.
    using ProgramLinker = std::function<unsigned(const char* name, const char* vertex, const char* fragment,
                                                 std::string& error)>;
    /// The GPU texture of an image (uploaded on first use).
    using ImageUploader = std::function<unsigned(const ImagePtr& image)>;
    /// The shader bodies `Create` links, for the key of a program file.
    static const char* const QuadVertexSource;
    static const char* const QuadFragmentSource;
    static const char* const CompositeVertexSource;
    static const char* const CompositeFragmentSource;

    /// Drawing for the current GL context; nullptr and `error` set when a shader fails.
    static std::unique_ptr<GlUiLayer> Create(const ProgramLinker& link, std::string& error);
    /// Frees the GPU objects; the context must still be current.
    ~GlUiLayer();
    GlUiLayer(const GlUiLayer&) = delete;
    GlUiLayer& operator=(const GlUiLayer&) = delete;

    /// Draws `list` over a `width` × `height` frame from the kept picture (painting it first
    /// when the list has just come to rest) and returns the draw calls made; -1 when the
    /// caller must draw the list itself (it differs from the last frame's, or has emitters).
    int Draw(const UiDrawList& list, int width, int height, const ImageUploader& upload);

    /// Whether the last Draw laid the kept picture over the frame.
    bool LastDrawnFromPicture() const { return fromPicture_; }

private:
    GlUiLayer() = default;
    bool Build(const ProgramLinker& link, std::string& error);
    bool Same(const UiDrawList& list, int width, int height) const;
    void Keep(const UiDrawList& list, int width, int height);
    /// Paints the quads into the picture; returns the draw calls, -1 when it cannot.
    int Paint(const UiDrawList& list, const ImageUploader& upload);
    /// The screen tiles the quads touch, as rows of rectangles for the overlay.
    void Cover(const UiDrawList& list);

    unsigned quadProgram_ = 0, compositeProgram_ = 0;
    struct
    {
        int rect, screen, turn, color, radius, hasImage;
    } quad_{};
    int compositeScreen_ = 0, compositeOrigin_ = 0;
    GlUnitSquare square_;
    unsigned coverVao_ = 0, coverVertices_ = 0;
    unsigned texture_ = 0, framebuffer_ = 0;
    int textureWidth_ = 0, textureHeight_ = 0;

    // The last list seen and the frame size it was seen at. Its images are watched, not held
    // (an image nobody else holds leaves the GPU at once).
    struct Kept
    {
        UiQuad quad; // without its image
        const Image* image = nullptr;
        std::weak_ptr<const Image> owner;
    };
    std::vector<Kept> kept_;
    int width_ = 0, height_ = 0;
    bool painted_ = false;
    bool fromPicture_ = false;
    int coverVertexCount_ = 0;
};

} // namespace platform
