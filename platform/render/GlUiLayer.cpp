/*
 * Turns an interface draw list that has stopped changing into a texture, then blends that texture
 * over the frame in one draw. Draw compares the list with the copy Keep made on the last call. A
 * differing list is stored and handed back to the caller with -1; a matching one goes through
 * Paint and Cover once, and later calls run just the overlay. Paint and Cover take the frame size
 * from what Keep stored, so they depend on Draw's comparison having passed first. Build must have
 * succeeded before any of this, and a GL context must be current throughout.
 */
#include "platform/render/GlUiLayer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

namespace platform
{

namespace
{
// The overlay covers the screen in squares of this many pixels.
constexpr int Tile = 16;

// A quad with nothing to show draws nothing; one whose image is not whole is left out, as the
// renderer leaves it out.
bool Shown(const UiQuad& q)
{
    // These tests come before the image on purpose: asking for the size of a picture that is made
    // later makes its pixels, so an invisible quad does not trigger that work.
    if (q.color.a <= 0.0f || q.size.x <= 0.0f || q.size.y <= 0.0f) return false;
    if (!q.image) return true;
    return q.image->width > 0 && q.image->height > 0 &&
           q.image->rgba.size() == std::size_t(q.image->width) * std::size_t(q.image->height) * 4;
}

// Compares floats exactly, so even a tiny step of an animation counts as a change. Images are left
// out here; Same checks them by identity.
bool SameShape(const UiQuad& a, const UiQuad& b)
{
    return a.position == b.position && a.size == b.size && a.color == b.color &&
           a.cornerRadius == b.cornerRadius && a.rotation == b.rotation;
}
} // namespace

// The renderer's quad, grown by a pixel on every side so that the shader can smooth the edges
// (one sample a pixel has no other smoothing).
const char* const GlUiLayer::QuadVertexSource = R"(
layout(location = 0) in vec2 aCorner;
uniform vec4 uRect;
uniform vec2 uScreen;
uniform vec2 uTurn;
out vec2 vLocal;
void main()
{
    // Pixels from the rectangle's centre, before the turn.
    vLocal = (aCorner - 0.5) * (uRect.zw + 2.0);
    vec2 pixel = uRect.xy + 0.5 * uRect.zw + vec2(vLocal.x * uTurn.x - vLocal.y * uTurn.y,
                                                  vLocal.x * uTurn.y + vLocal.y * uTurn.x);
    gl_Position = vec4(pixel / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Worked case: a 100 x 40 quad with radius 10 has halfSize (50, 20). At vLocal (50, 0), q is (10,
// -10) and d is 10 + 0 - 10 = 0, which gives half coverage. Half a pixel further in, d is -0.5 and
// the colour is full; half a pixel further out it is 0.5 and the fragment is discarded. The radius
// is capped at half the shorter side, so a large one gives a pill shape.
const char* const GlUiLayer::QuadFragmentSource = R"(
in vec2 vLocal;
uniform vec4 uRect;
uniform vec4 uColor;
uniform float uRadius;
uniform float uHasImage;
uniform sampler2D uImage;
layout(location = 0) out vec4 fragColor;
void main()
{
    vec4 color = uColor;
    vec2 halfSize = uRect.zw * 0.5;
    vec2 corner = vLocal / uRect.zw + 0.5;
    // Image rows run from the top.
    if (uHasImage > 0.5)
        color *= texture(uImage, vec2(corner.x, 1.0 - corner.y));
    // Signed distance to the (rounded) rectangle, one pixel of soft edge.
    float r = min(max(uRadius, 0.0), min(halfSize.x, halfSize.y));
    vec2 q = abs(vLocal) - (halfSize - r);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    color.a *= clamp(0.5 - d, 0.0, 1.0);
    if (color.a <= 0.0)
        discard;
    fragColor = color;
}
)";

// Takes corners in frame pixels counted from the bottom left: on an 800 pixel wide frame, x = 0
// lands at -1, 400 at 0 and 800 at 1.
const char* const GlUiLayer::CompositeVertexSource = R"(
layout(location = 0) in vec2 aPixel;
uniform vec2 uScreen;
void main()
{
    gl_Position = vec4(aPixel / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The picture holds colours already multiplied by their alpha, pixel for pixel with the frame
// (whose column starts at uOrigin in the window).
const char* const GlUiLayer::CompositeFragmentSource = R"(
uniform sampler2D uPicture;
uniform ivec2 uOrigin;
layout(location = 0) out vec4 fragColor;
void main()
{
    vec4 color = texelFetch(uPicture, ivec2(gl_FragCoord.xy) - uOrigin, 0);
    if (color.a <= 0.0)
        discard;
    fragColor = color;
}
)";

std::unique_ptr<GlUiLayer> GlUiLayer::Create(const ProgramLinker& link, std::string& error)
{
    // The constructor is private, out of reach of std::make_unique, hence the plain new.
    std::unique_ptr<GlUiLayer> layer(new GlUiLayer());
    // On failure the half-built layer is destroyed here, which frees a first program that linked
    // before the second one failed.
    if (!layer->Build(link, error)) return nullptr;
    return layer;
}

GlUiLayer::~GlUiLayer()
{
    // GL ignores the name 0 in these calls, so a layer that never painted, or whose Build stopped
    // early, goes through the same path.
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
    glDeleteBuffers(1, &coverVertices_);
    glDeleteVertexArrays(1, &coverVao_);
    square_.Release();
    glDeleteProgram(compositeProgram_);
    glDeleteProgram(quadProgram_);
}

bool GlUiLayer::Build(const ProgramLinker& link, std::string& error)
{
    quadProgram_ = link("interface picture", QuadVertexSource, QuadFragmentSource, error);
    // The second link is skipped when the first fails, so the error text stays that of the first
    // failure.
    compositeProgram_ =
        quadProgram_ ? link("interface overlay", CompositeVertexSource, CompositeFragmentSource, error) : 0;
    if (!quadProgram_ || !compositeProgram_)
    {
        error = "interface " + error;
        return false;
    }
    const auto at = [](GLuint program, const char* name) { return glGetUniformLocation(program, name); };
    // The values fill the struct by position, so their order must match its fields: rect, screen,
    // turn, color, radius, hasImage.
    quad_ = {at(quadProgram_, "uRect"),  at(quadProgram_, "uScreen"), at(quadProgram_, "uTurn"),
             at(quadProgram_, "uColor"), at(quadProgram_, "uRadius"), at(quadProgram_, "uHasImage")};
    compositeScreen_ = at(compositeProgram_, "uScreen");
    compositeOrigin_ = at(compositeProgram_, "uOrigin");
    // glUniform1i acts on the program in use, so each one is made current in turn and the caller's
    // is put back. The sampler units are set just once because a program keeps its uniform values.
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glUseProgram(quadProgram_);
    glUniform1i(at(quadProgram_, "uImage"), 0);
    glUseProgram(compositeProgram_);
    glUniform1i(at(compositeProgram_, "uPicture"), 0);
    glUseProgram(GLuint(program));

    // Read before square_.Make(), which leaves vertex array 0 and its own buffer bound.
    GLint boundArray = 0, boundBuffer = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &boundArray);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &boundBuffer);
    square_.Make();
    glGenVertexArrays(1, &coverVao_);
    glBindVertexArray(coverVao_);
    glGenBuffers(1, &coverVertices_);
    glBindBuffer(GL_ARRAY_BUFFER, coverVertices_);
    glEnableVertexAttribArray(0);
    // The vertex array remembers the buffer bound at this call, so Cover can refill coverVertices_
    // later without setting up the attribute again.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(GLuint(boundArray));
    glBindBuffer(GL_ARRAY_BUFFER, GLuint(boundBuffer));
    return true;
}

bool GlUiLayer::Same(const UiDrawList& list, int width, int height) const
{
    // Equal counts are also what lets the loop below index both lists with one counter.
    if (width != width_ || height != height_ || list.quads.size() != kept_.size()) return false;
    for (std::size_t i = 0; i < kept_.size(); ++i)
    {
        const Kept& k = kept_[i];
        const UiQuad& q = list.quads[i];
        // An image that went away may leave its address to a new one.
        if (!SameShape(k.quad, q) || k.image != q.image.get() || (k.image && k.owner.expired())) return false;
    }
    return true;
}

void GlUiLayer::Keep(const UiDrawList& list, int width, int height)
{
    kept_.clear();
    for (const UiQuad& q : list.quads)
    {
        Kept& k = kept_.emplace_back();
        // The copy briefly shares ownership of the image; the next line drops that share, leaving
        // a bare address to compare and a weak pointer to tell whether it still means the same
        // image.
        k.quad = q;
        k.quad.image = nullptr;
        k.image = q.image.get();
        k.owner = q.image;
    }
    width_ = width;
    height_ = height;
}

int GlUiLayer::Draw(const UiDrawList& list, int width, int height, const ImageUploader& upload)
{
    // Cleared first, so each early return below reports that the picture was not used.
    fromPicture_ = false;
    if (!list.particles.empty() || width <= 0 || height <= 0)
    {
        // With the stored list forgotten, a list that has quads counts as changed once the
        // emitters are gone, and is drawn by the caller for one more frame.
        kept_.clear();
        painted_ = false;
        return -1;
    }
    if (!Same(list, width, height))
    {
        // Changing: drawn quad by quad until it holds still for a frame.
        Keep(list, width, height);
        painted_ = false;
        return -1;
    }
    int draws = 0;
    if (!painted_)
    {
        draws = Paint(list, upload);
        // painted_ stays false here, so the next unchanged frame tries to paint again.
        if (draws < 0) return -1;
        Cover(list);
        painted_ = true;
    }
    fromPicture_ = true;
    // Nothing to lay over the frame, as with an empty list or quads that all lie off the screen.
    // That still counts as drawn from the picture, so the caller does not draw the list itself.
    if (coverVertexCount_ == 0) return draws;

    GLint srcRgb = 0, dstRgb = 0, srcAlpha = 0, dstAlpha = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &srcRgb);
    glGetIntegerv(GL_BLEND_DST_RGB, &dstRgb);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &srcAlpha);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &dstAlpha);
    const GLboolean blend = glIsEnabled(GL_BLEND);
    // The tiles' edges lie between pixels: every sample of a pixel takes the same colour.
    const bool desktop = epoxy_is_desktop_gl();
    // OpenGL ES has no such switch in its core, and asking for it there would raise a GL error.
    const GLboolean multisample = desktop ? glIsEnabled(GL_MULTISAMPLE) : GL_FALSE;
    if (multisample) glDisable(GL_MULTISAMPLE);
    glEnable(GL_BLEND);
    // The picture's colours already carry their alpha, so they are added unscaled:
    // half-transparent red is stored as (0.5, 0, 0, 0.5) and over white gives (1, 0.5, 0.5).
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The column's corner in the window: beside bars, the frame does not start at its edge.
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glUseProgram(compositeProgram_);
    glUniform2f(compositeScreen_, float(width), float(height));
    // With a viewport starting at x = 240, window pixel 250 reads column 10 of the picture.
    glUniform2i(compositeOrigin_, viewport[0], viewport[1]);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(coverVao_);
    glDrawArrays(GL_TRIANGLES, 0, coverVertexCount_);
    if (multisample) glEnable(GL_MULTISAMPLE);
    glBlendFuncSeparate(GLenum(srcRgb), GLenum(dstRgb), GLenum(srcAlpha), GLenum(dstAlpha));
    if (!blend) glDisable(GL_BLEND);
    // The overlay adds one: five visible quads cost six draws on the frame that paints them and
    // one on each frame after it.
    return draws + 1;
}

int GlUiLayer::Paint(const UiDrawList& list, const ImageUploader& upload)
{
    // Draw and read bindings are saved separately because binding GL_FRAMEBUFFER below replaces
    // both.
    GLint drawFramebuffer = 0, readFramebuffer = 0, viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLboolean colorMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    const GLboolean blend = glIsEnabled(GL_BLEND);
    GLint srcRgb = 0, dstRgb = 0, srcAlpha = 0, dstAlpha = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &srcRgb);
    glGetIntegerv(GL_BLEND_DST_RGB, &dstRgb);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &srcAlpha);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &dstAlpha);
    // Called on both ways out, the failed framebuffer and the finished picture, so Draw reads the
    // frame's own viewport afterwards.
    const auto restore = [&]
    {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(drawFramebuffer));
        glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readFramebuffer));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
        glBlendFuncSeparate(GLenum(srcRgb), GLenum(dstRgb), GLenum(srcAlpha), GLenum(dstAlpha));
        if (!blend) glDisable(GL_BLEND);
    };

    // Every image's texture first: uploading binds textures of its own.
    const std::vector<UiQuad>& quads = list.quads;
    // An entry stays 0 for a quad that is hidden or has no image; the drawing loop takes 0 to mean
    // plain colour.
    std::vector<GLuint> textures(quads.size(), 0);
    for (std::size_t i = 0; i < quads.size(); ++i)
        if (Shown(quads[i]) && quads[i].image) textures[i] = upload(quads[i].image);

    glActiveTexture(GL_TEXTURE0);
    if (!texture_ || textureWidth_ != width_ || textureHeight_ != height_)
    {
        if (!texture_) glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        // Allocates storage without contents; the clear below fills it before anything is drawn.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // The default minifying filter expects mipmaps, and without them the texture would count
        // as incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        textureWidth_ = width_;
        textureHeight_ = height_;
        if (!framebuffer_) glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        {
            // Without a picture to paint into, the renderer keeps drawing quad by quad.
            glDeleteFramebuffers(1, &framebuffer_);
            glDeleteTextures(1, &texture_);
            // Zeroed names and sizes make the next attempt start from nothing and keep the
            // destructor from deleting the old names again.
            framebuffer_ = texture_ = 0;
            textureWidth_ = textureHeight_ = 0;
            restore();
            return -1;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
    // Clearing obeys the colour mask as drawing does, and alpha must be written because the
    // overlay blends by it.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Over a clear picture this blending leaves colours multiplied by their alpha, and alpha
    // as it builds up: laid over the frame, the same as drawing the quads there one by one.
    glEnable(GL_BLEND);
    // Alpha has its own factors so that it adds up to the true coverage. White at 0.5 and then
    // black at 0.5 leave colour 0.25 and alpha 0.75; over a frame value F that gives 0.25 + 0.25
    // F, just as two direct draws would.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(quadProgram_);
    glUniform2f(quad_.screen, float(width_), float(height_));
    glBindVertexArray(square_.vao);
    int draws = 0;
    // List order is paint order: later quads blend over earlier ones.
    for (std::size_t i = 0; i < quads.size(); ++i)
    {
        const UiQuad& q = quads[i];
        if (!Shown(q)) continue;
        glUniform4f(quad_.rect, q.position.x, q.position.y, q.size.x, q.size.y);
        const float turn = q.rotation * 3.14159265358979f / 180.0f;
        glUniform2f(quad_.turn, std::cos(turn), std::sin(turn));
        glUniform4f(quad_.color, q.color.r, q.color.g, q.color.b, q.color.a);
        glUniform1f(quad_.radius, q.cornerRadius);
        glUniform1f(quad_.hasImage, textures[i] ? 1.0f : 0.0f);
        if (textures[i]) glBindTexture(GL_TEXTURE_2D, textures[i]);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        ++draws;
    }
    restore();
    return draws;
}

void GlUiLayer::Cover(const UiDrawList& list)
{
    // Rounded up so that a partial tile at the edge counts: a height of 1080 gives 68 rows, the
    // last one half used.
    const int columns = (width_ + Tile - 1) / Tile, rows = (height_ + Tile - 1) / Tile;
    std::vector<bool> touched(std::size_t(columns) * std::size_t(rows), false);
    for (const UiQuad& q : list.quads)
    {
        if (!Shown(q)) continue;
        // The turned rectangle's bounds, with the pixel of soft edge around it.
        const float turn = q.rotation * 3.14159265358979f / 180.0f;
        const float c = std::abs(std::cos(turn)), s = std::abs(std::sin(turn));
        // A 100 x 40 quad turned by 90 degrees has c = 0 and s = 1, so its half width becomes 21
        // and its half height 51.
        const float halfWidth = 0.5f * (q.size.x * c + q.size.y * s) + 1.0f;
        const float halfHeight = 0.5f * (q.size.x * s + q.size.y * c) + 1.0f;
        const float cx = q.position.x + 0.5f * q.size.x, cy = q.position.y + 0.5f * q.size.y;
        const int x0 = std::max(0, int(std::floor((cx - halfWidth) / Tile)));
        // Rounding down matters left of the screen: a quad ending at x = -5 gives tile -1 and an
        // empty loop, where a plain cast would give 0 and mark the first column.
        const int x1 = std::min(columns - 1, int(std::floor((cx + halfWidth) / Tile)));
        const int y0 = std::max(0, int(std::floor((cy - halfHeight) / Tile)));
        const int y1 = std::min(rows - 1, int(std::floor((cy + halfHeight) / Tile)));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                touched[std::size_t(y) * std::size_t(columns) + std::size_t(x)] = true;
    }
    // Each row's runs of touched tiles become one rectangle (two triangles).
    std::vector<float> vertices;
    // Each touched tile ends up in exactly one rectangle. Overlapping ones would blend the picture
    // twice and make see-through parts too strong.
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns;)
        {
            if (!touched[std::size_t(y) * std::size_t(columns) + std::size_t(x)])
            {
                ++x;
                continue;
            }
            const int start = x;
            while (x < columns && touched[std::size_t(y) * std::size_t(columns) + std::size_t(x)])
                ++x;
            // Touched tiles 2 to 4 leave x at 5 and span pixels 32 to 80. The right and top edges
            // are cut to the frame, since its last tiles may be partial.
            const float left = float(start * Tile), right = float(std::min(width_, x * Tile));
            const float bottom = float(y * Tile), top = float(std::min(height_, (y + 1) * Tile));
            vertices.insert(vertices.end(),
                            {left, bottom, right, bottom, left, top, right, bottom, right, top, left, top});
        }
    // Two floats make a vertex, so each rectangle's twelve floats count as six.
    coverVertexCount_ = int(vertices.size() / 2);
    GLint boundBuffer = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &boundBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, coverVertices_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, GLuint(boundBuffer));
}

} // namespace platform
