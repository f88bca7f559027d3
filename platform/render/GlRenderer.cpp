#include "platform/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <unordered_map>
#include <vector>

#include "platform/particles/GlParticles.h"
#include "platform/render/DrawList.h"
#include "platform/render/GlScenePass.h"
#include "platform/render/GlUnitSquare.h"
#include "platform/render/ProgramCache.h"

namespace platform
{

namespace
{

// Every shader compiles as GLSL 3.30 core and GLSL ES 3.00; the first lines are chosen at run time.
// An interface quad, grown by a pixel on every side so that the fragment shader can smooth its
// edges: it is drawn over the resolved frame at one sample a pixel, which has no other smoothing.
constexpr const char* QuadVertexSource = R"(
layout(location = 0) in vec2 aCorner;
uniform vec4 uRect;
uniform vec2 uScreen;
uniform vec2 uTurn;
out vec2 vLocal;
void main()
{
    // Pixels from the rectangle's centre, before the turn by the angle whose cosine and sine
    // uTurn holds.
    vLocal = (aCorner - 0.5) * (uRect.zw + 2.0);
    vec2 pixel = uRect.xy + 0.5 * uRect.zw + vec2(vLocal.x * uTurn.x - vLocal.y * uTurn.y,
                                                  vLocal.x * uTurn.y + vLocal.y * uTurn.x);
    gl_Position = vec4(pixel / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* QuadFragmentSource = R"(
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

GLuint Compile(GLenum stage, const std::string& header, const char* body, std::string& error)
{
    const GLuint shader = glCreateShader(stage);
    const char* parts[] = {header.c_str(), body};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error =
        std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader does not compile: " + log;
    glDeleteShader(shader);
    return 0;
}

GLuint Link(const std::string& header, const char* vertex, const char* fragment, bool retrievable,
            std::string& error)
{
    const GLuint vs = Compile(GL_VERTEX_SHADER, header, vertex, error);
    if (!vs) return 0;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, header, fragment, error);
    if (!fs)
    {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    if (retrievable) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return program;
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = std::string("shader program does not link: ") + log;
    glDeleteProgram(program);
    return 0;
}

// Program binaries work on GLES 3.0 and on desktop GL 4.1 (or with the extension), when
// the driver offers at least one format.
bool ProgramBinariesWork()
{
    if (epoxy_is_desktop_gl() && epoxy_gl_version() < 41 &&
        !epoxy_has_gl_extension("GL_ARB_get_program_binary"))
        return false;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

// Every shader body the renderer links: the scene pass's, the interface's and the particles'.
std::vector<const char*> ShaderSources()
{
    std::vector<const char*> sources = GlScenePass::ShaderSources();
    sources.insert(sources.end(), {QuadVertexSource, QuadFragmentSource, GlParticles::VertexSource,
                                   GlParticles::FragmentSource});
    return sources;
}

// What the program file must have been written for: this driver and these shaders.
std::string ProgramCacheKey(const std::string& header, const std::vector<const char*>& sources)
{
    std::uint64_t hash = 1469598103934665603ull; // FNV-1a over the shader sources
    for (const char* source : sources)
        for (const char* c = source; *c; ++c)
            hash = (hash ^ std::uint8_t(*c)) * 1099511628211ull;
    const auto text = [](GLenum name)
    {
        const auto* s = reinterpret_cast<const char*>(glGetString(name));
        return std::string(s ? s : "");
    };
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return text(GL_VENDOR) + "\n" + text(GL_RENDERER) + "\n" + text(GL_VERSION) + "\n" + header + digits;
}

// The program `name` from the cache when the driver still takes it, else compiled and linked
// (and put in the cache when `cache` is given).
GLuint LinkCached(ProgramCache* cache, const char* name, const std::string& header, const char* vertex,
                  const char* fragment, std::string& error)
{
    if (const ProgramBinary* binary = cache ? cache->Find(name) : nullptr)
    {
        const GLuint program = glCreateProgram();
        glProgramBinary(program, binary->format, binary->bytes.data(), GLsizei(binary->bytes.size()));
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        // A refused binary (another driver version) leaves an error behind: clear it.
        while (glGetError() != GL_NO_ERROR)
        {
        }
        if (ok == GL_TRUE) return program;
        glDeleteProgram(program);
    }
    const GLuint program = Link(header, vertex, fragment, cache != nullptr, error);
    if (!program || !cache) return program;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return program;
    ProgramBinary binary;
    binary.bytes.resize(std::size_t(length));
    GLenum format = 0;
    glGetProgramBinary(program, length, nullptr, &format, binary.bytes.data());
    binary.format = format;
    cache->Put(name, std::move(binary));
    return program;
}

void SetColor(GLint location, const Vec4& c)
{
    glUniform4f(location, c.r, c.g, c.b, c.a);
}

// The scene's own multisampled colour and depth, the size of the drawable, resolved into the
// window's single-sample framebuffer each frame; remade when the drawable changes size.
class SceneTarget
{
public:
    SceneTarget() = default;
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;
    ~SceneTarget() { Release(); }

    GLuint Framebuffer() const { return framebuffer_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Storage for `width` x `height` at `samples`, in `colourFormat`; false when the driver
    // cannot make it (nothing is left then). Leaves the framebuffer binding as it was.
    bool Fit(int width, int height, int samples, GLenum colourFormat)
    {
        if (framebuffer_ && width == width_ && height == height_) return true;
        Release();
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glGenRenderbuffers(1, &colour_);
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, colourFormat, width, height);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
        // A refused size or sample count leaves an error behind: clear it.
        while (glGetError() != GL_NO_ERROR)
        {
        }
        if (!complete)
        {
            Release();
            return false;
        }
        width_ = width;
        height_ = height;
        return true;
    }

    void Release()
    {
        if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
        if (colour_) glDeleteRenderbuffers(1, &colour_);
        if (depth_) glDeleteRenderbuffers(1, &depth_);
        framebuffer_ = colour_ = depth_ = 0;
        width_ = height_ = 0;
    }

private:
    GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

// The most samples the device draws with up to `wanted`, a power of two; 0 for none.
int OfferedSamples(int wanted)
{
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    int samples = 1;
    while (samples * 2 <= std::min(wanted, int(most)))
        samples *= 2;
    return samples > 1 ? samples : 0;
}

} // namespace

struct GlRenderer::Impl
{
    struct GpuImage
    {
        std::weak_ptr<const Image> owner;
        GLuint texture = 0;
    };
    std::unique_ptr<GlScenePass> scene;
    GLuint quadProgram = 0;
    struct
    {
        GLint rect, screen, turn, color, radius, hasImage, image;
    } quad{};
    GlUnitSquare square;
    std::unique_ptr<GlParticles> particles;

    std::unordered_map<const Image*, GpuImage> images;
    int width = 0, height = 0;
    // The whole drawable, the bars beside a narrower column included.
    int drawableWidth = 0, drawableHeight = 0;
    int drawCalls = 0;
    int samples = 0;
    // Set when the scene goes to `target` and is resolved into the window's framebuffer.
    bool ownTarget = false;
    SceneTarget target;
    // The target's colour matches the window's framebuffer (a resolve wants the same format).
    GLenum targetFormat = GL_RGBA8;
    bool programsFromFile = false;
    // Set when the last frame's commands are done; a new frame waits for it.
    GLsync frameDone = nullptr;

    ~Impl()
    {
        if (frameDone) glDeleteSync(frameDone);
        target.Release();
        for (auto& [key, image] : images)
            glDeleteTextures(1, &image.texture);
        square.Release();
        glDeleteProgram(quadProgram);
    }

    bool Build(const RendererDef& def, std::string& error)
    {
        const std::string header =
            epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\n";
        std::optional<ProgramCache> cache;
        if (!def.programCache.empty() && ProgramBinariesWork())
            cache = ProgramCache::Load(def.programCache, ProgramCacheKey(header, ShaderSources()), def.log);
        ProgramCache* programs = cache ? &*cache : nullptr;
        const auto link =
            [&](const char* name, const char* vertex, const char* fragment, std::string& linkError)
        { return LinkCached(programs, name, header, vertex, fragment, linkError); };
        scene = GlScenePass::Create(link, error);
        if (!scene) return false;
        quadProgram = link("quad", QuadVertexSource, QuadFragmentSource, error);
        if (!quadProgram) return false;
        particles = GlParticles::Create(link, error);
        if (!particles) return false;
        programsFromFile = cache && !cache->Changed();
        // A file that cannot be written costs only the compile at the next start.
        if (cache && cache->Changed()) cache->Save(def.programCache);

        const auto at = [](GLuint program, const char* name) { return glGetUniformLocation(program, name); };
        quad.rect = at(quadProgram, "uRect");
        quad.screen = at(quadProgram, "uScreen");
        quad.turn = at(quadProgram, "uTurn");
        quad.color = at(quadProgram, "uColor");
        quad.radius = at(quadProgram, "uRadius");
        quad.hasImage = at(quadProgram, "uHasImage");
        quad.image = at(quadProgram, "uImage");
        glUseProgram(quadProgram);
        glUniform1i(quad.image, 0);

        square.Make();

        ChooseSamples(def.samples);
        // Every program is built: the compiler's tables (megabytes) can go before the driver
        // prepares the drawing states, and what either left free goes back to the system.
        if (!epoxy_is_desktop_gl() || epoxy_gl_version() >= 41 ||
            epoxy_has_gl_extension("GL_ARB_ES2_compatibility"))
            glReleaseShaderCompiler();
        ReturnFreeMemory();
        WarmUp();
        ReturnFreeMemory();
        return true;
    }

    // A multisampled window is drawn into directly; otherwise the scene goes to a target of the
    // renderer's own at the samples asked for, as far as the device offers them.
    void ChooseSamples(int wanted)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        GLint windowSamples = 0;
        glGetIntegerv(GL_SAMPLES, &windowSamples);
        if (windowSamples > 1)
        {
            samples = windowSamples;
            ownTarget = false;
            return;
        }
        samples = OfferedSamples(wanted);
        ownTarget = samples > 1;
        GLint alphaBits = 8;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, epoxy_is_desktop_gl() ? GL_BACK_LEFT : GL_BACK,
                                              GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alphaBits);
        while (glGetError() != GL_NO_ERROR)
        {
        }
        targetFormat = alphaBits > 0 ? GL_RGBA8 : GL_RGB8;
    }

    // Binds the framebuffer the scene is drawn into: the target, fitted to the drawable, or the
    // window's (from the first frame the device refuses the target on, for good).
    void BindSceneTarget(int width, int height)
    {
        if (ownTarget && !target.Fit(width, height, samples, targetFormat))
        {
            ownTarget = false;
            samples = 0;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, ownTarget ? target.Framebuffer() : 0);
    }

    // The scene's samples averaged into the window's framebuffer over the rectangle drawn
    // (the column); the window's framebuffer is bound after.
    void Resolve(GLint x, GLint y, GLint w, GLint h, bool whole)
    {
        if (!ownTarget) return;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target.Framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        const bool es = !epoxy_is_desktop_gl();
        if (es && whole)
        {
            // Every pixel is written: a tiled GPU need not load the last frame's colours.
            const GLenum colour = GL_COLOR;
            glInvalidateFramebuffer(GL_DRAW_FRAMEBUFFER, 1, &colour);
        }
        GLboolean mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
        glGetBooleanv(GL_COLOR_WRITEMASK, mask);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glBlitFramebuffer(x, y, x + w, y + h, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glColorMask(mask[0], mask[1], mask[2], mask[3]);
        if (es)
        {
            // Nor need it keep the samples once they are resolved.
            const GLenum attachments[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
            glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, 2, attachments);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // Compiling leaves megabytes free in the heap, scattered where later allocations
    // fit badly; returning them keeps the window's resident memory down.
    static void ReturnFreeMemory()
    {
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    }

    // At most one frame in flight. Where showing a frame does not pace the program
    // (an offscreen surface, a display without vsync), the driver would otherwise
    // queue frame after frame, each holding its commands and bins in memory.
    void WaitForLastFrame()
    {
        if (!frameDone) return;
        constexpr GLuint64 OneSecond = 1000000000;
        glClientWaitSync(frameDone, GL_SYNC_FLUSH_COMMANDS_BIT, OneSecond);
        glDeleteSync(frameDone);
        frameDone = nullptr;
    }

    // Drops what nobody holds any more, so changing text does not pile up textures.
    void ForgetUnused()
    {
        scene->ForgetUnused();
        for (auto it = images.begin(); it != images.end();)
            if (it->second.owner.expired())
            {
                glDeleteTextures(1, &it->second.texture);
                it = images.erase(it);
            }
            else
                ++it;
    }

    GLuint Upload(const ImagePtr& image)
    {
        if (auto it = images.find(image.get()); it != images.end())
        {
            if (!it->second.owner.expired()) return it->second.texture;
            glDeleteTextures(1, &it->second.texture);
            images.erase(it);
        }
        GpuImage& gpu = images[image.get()];
        gpu.owner = image;
        glGenTextures(1, &gpu.texture);
        glBindTexture(GL_TEXTURE_2D, gpu.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image->rgba.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return gpu.texture;
    }

    // One small draw in every state a frame uses (the scene's, then flat, rounded and image
    // quads), so the driver prepares them all now: no frame stalls on the first text.
    void WarmUp()
    {
        width = height = drawableWidth = drawableHeight = 1;
        BindSceneTarget(1, 1);
        glViewport(0, 0, 1, 1);
        scene->WarmUp(*particles);
        Resolve(0, 0, 1, 1, true);
        glViewport(0, 0, 1, 1);
        UiDrawList ui;
        auto pixel = std::make_shared<Image>();
        pixel->width = pixel->height = 1;
        pixel->rgba = {255, 255, 255, 255};
        ui.quads = {{Vec2(0.0f), Vec2(1.0f), Vec4(1.0f), 0.0f, nullptr},
                    {Vec2(0.0f), Vec2(1.0f), Vec4(1.0f), 0.5f, nullptr},
                    {Vec2(0.0f), Vec2(1.0f), Vec4(1.0f), 0.0f, pixel}};
        DrawUi(ui);
        glBindVertexArray(0);
        glFinish();
        drawCalls = 0;
    }

    void DrawUi(const UiDrawList& list)
    {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glUseProgram(quadProgram);
        glUniform2f(quad.screen, float(width), float(height));
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(square.vao);
        std::size_t nextParticles = 0;
        for (std::size_t i = 0; i < list.quads.size(); ++i)
        {
            drawCalls += particles->DrawInterface(list, nextParticles, i, width, height);
            const UiQuad& q = list.quads[i];
            if (q.color.a <= 0.0f || q.size.x <= 0.0f || q.size.y <= 0.0f) continue;
            GLuint texture = 0;
            if (q.image)
            {
                const bool whole = q.image->width > 0 && q.image->height > 0 &&
                                   q.image->rgba.size() == std::size_t(q.image->width) * q.image->height * 4;
                if (!whole) continue;
                texture = Upload(q.image);
            }
            glUniform4f(quad.rect, q.position.x, q.position.y, q.size.x, q.size.y);
            const float turn = glm::radians(q.rotation);
            glUniform2f(quad.turn, std::cos(turn), std::sin(turn));
            SetColor(quad.color, q.color);
            glUniform1f(quad.radius, q.cornerRadius);
            glUniform1f(quad.hasImage, texture ? 1.0f : 0.0f);
            if (texture) glBindTexture(GL_TEXTURE_2D, texture);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            ++drawCalls;
        }
        drawCalls += particles->DrawInterface(list, nextParticles, list.quads.size(), width, height);
    }
};

Result<std::unique_ptr<GlRenderer>> GlRenderer::Create(const RendererDef& def)
{
    using Created = Result<std::unique_ptr<GlRenderer>>;
    const int version = epoxy_gl_version();
    const bool desktop = epoxy_is_desktop_gl();
    if (version < (desktop ? 33 : 30))
        return Created::Failure("the GL context is version " + std::to_string(version / 10) + "." +
                                std::to_string(version % 10) +
                                (desktop ? "; OpenGL 3.3 is needed" : " ES; GLES 3.0 is needed"));
    auto impl = std::make_unique<Impl>();
    if (std::string error; !impl->Build(def, error)) return Created::Failure(error);
    return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(impl), def.style));
}

GlRenderer::GlRenderer(std::unique_ptr<Impl> impl, const RenderStyle& style)
    : style(style), impl_(std::move(impl))
{
}

GlRenderer::~GlRenderer() = default;

void GlRenderer::Render(const Screen& screen, const Scene* scene, const UiDrawList* ui)
{
    Impl& r = *impl_;
    r.WaitForLastFrame();
    r.width = screen.Width();
    r.height = screen.Height();
    r.drawableWidth = screen.DrawableWidth();
    r.drawableHeight = screen.DrawableHeight();
    r.drawCalls = 0;
    r.ForgetUnused();

    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const GLint x = GLint(screen.Origin().x), y = GLint(screen.Origin().y);
    if (screen.Letterboxed())
    {
        // The bars beside the game's column, in the window's framebuffer; the frame itself is
        // drawn (and resolved) in the column only.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, r.drawableWidth, r.drawableHeight);
        glClearColor(style.bars.r, style.bars.g, style.bars.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // The target matches the drawable pixel for pixel, so that the column sits at the same
    // place in both and the resolve copies it straight across.
    r.BindSceneTarget(r.drawableWidth, r.drawableHeight);
    if (epoxy_is_desktop_gl())
        glEnable(GL_MULTISAMPLE);
    else if (r.ownTarget || !screen.Letterboxed())
    {
        // The background covers every pixel of the column (the target's bars are never shown):
        // a tiled GPU need not load the last frame's colours or depth.
        const GLenum own[] = {GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
        const GLenum window[] = {GL_COLOR};
        if (r.ownTarget)
            glInvalidateFramebuffer(GL_FRAMEBUFFER, 2, own);
        else
            glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, window);
    }
    glViewport(x, y, r.width, r.height);
    glClear(GL_DEPTH_BUFFER_BIT);

    r.drawCalls += r.scene->Draw(scene, screen, style, *r.particles);
    // The interface goes over the resolved frame at one sample a pixel.
    r.Resolve(x, y, r.width, r.height, !screen.Letterboxed());
    if (ui) r.DrawUi(*ui);
    glBindVertexArray(0);
    r.frameDone = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
}

Image GlRenderer::ReadPixels() const
{
    const Impl& r = *impl_;
    Image image;
    image.width = r.drawableWidth;
    image.height = r.drawableHeight;
    const std::size_t row = std::size_t(image.width) * 4;
    std::vector<std::uint8_t> bottomUp(row * std::size_t(image.height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The window's framebuffer: the frame as it is shown.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.rgba.resize(bottomUp.size());
    for (int y = 0; y < image.height; ++y)
        std::memcpy(&image.rgba[std::size_t(y) * row], &bottomUp[std::size_t(image.height - 1 - y) * row],
                    row);
    return image;
}

void GlRenderer::Finish() const
{
    glFinish();
}

std::size_t GlRenderer::CachedMeshCount() const
{
    return impl_->scene->CachedMeshCount();
}

std::size_t GlRenderer::CachedImageCount() const
{
    return impl_->images.size();
}

int GlRenderer::DrawCalls() const
{
    return impl_->drawCalls;
}

int GlRenderer::ShadowDrawCalls() const
{
    return impl_->scene->ShadowDrawCalls();
}

std::size_t GlRenderer::Triangles() const
{
    return impl_->scene->Triangles();
}

int GlRenderer::Samples() const
{
    return impl_->samples;
}

bool GlRenderer::OwnTarget() const
{
    return impl_->ownTarget;
}

bool GlRenderer::ProgramsFromFile() const
{
    return impl_->programsFromFile;
}

} // namespace platform
