#include "platform/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <optional>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <unordered_map>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "platform/camera/Camera.h"
#include "platform/particles/GlParticles.h"
#include "platform/render/DrawList.h"
#include "platform/render/GlUiLayer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProgramCache.h"
#include "platform/scene/Scene.h"

namespace platform
{

namespace
{

// Every shader compiles as GLSL 3.30 core and GLSL ES 3.00; the first lines are chosen at run time.
// The scene's objects are drawn instanced: the model and normal matrices come per instance.
constexpr const char* SceneVertexSource = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
uniform mat4 uViewProjection;
uniform vec4 uBaseColor;
uniform float uVertexColors;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform float uOrthographic;
uniform vec3 uLight;
uniform vec3 uLighting;
out vec4 vColor;
// Lit at the corners: the meshes have a normal per face, so the light is the same over a
// face as at its corners, and the highlight fades slowly next to a face's size (a face
// turns a few degrees across the view); the pixels only interpolate.
void main()
{
    vec4 world = aModel * vec4(aPosition, 1.0);
    vec3 n = normalize(aNormalMatrix * aNormal);
    vec3 toCamera = uOrthographic > 0.5 ? -uCameraForward : normalize(uCameraPosition - world.xyz);
    vec4 albedo = uBaseColor * mix(vec4(1.0), aColor, uVertexColors);
    // Wrapped light reaches a little past the shadow line, for a soft, toy-like look.
    float diffuse = clamp(dot(n, uLight) * (1.0 / 1.35) + (0.35 / 1.35), 0.0, 1.0);
    // The highlight's 40th power by squaring. Back faces are culled: n faces the camera.
    float h = max(dot(n, normalize(uLight + toCamera)), 0.0);
    float h2 = h * h;
    float h5 = h2 * h2 * h;
    float h10 = h5 * h5;
    float h20 = h10 * h10;
    vColor = vec4(albedo.rgb * (uLighting.x + uLighting.y * diffuse) + uLighting.z * (h20 * h20), albedo.a);
    gl_Position = uViewProjection * world;
}
)";

// The scene's objects and the background both arrive coloured: their pixels only take it.
constexpr const char* ColorFragmentSource = R"(
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main()
{
    fragColor = vColor;
}
)";

// The background gradient: the first thing drawn each frame, in place of a colour clear.
constexpr const char* BackgroundVertexSource = R"(
layout(location = 0) in vec2 aCorner;
uniform vec4 uBottom;
uniform vec4 uTop;
out vec4 vColor;
void main()
{
    vColor = mix(uBottom, uTop, aCorner.y);
    gl_Position = vec4(aCorner * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* QuadVertexSource = R"(
layout(location = 0) in vec2 aCorner;
uniform vec4 uRect;
uniform vec2 uScreen;
uniform vec2 uTurn;
out vec2 vCorner;
void main()
{
    vCorner = aCorner;
    // Turned about the rectangle's centre by the angle whose cosine and sine uTurn holds.
    vec2 local = (aCorner - 0.5) * uRect.zw;
    vec2 pixel = uRect.xy + 0.5 * uRect.zw + vec2(local.x * uTurn.x - local.y * uTurn.y,
                                                  local.x * uTurn.y + local.y * uTurn.x);
    gl_Position = vec4(pixel / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* QuadFragmentSource = R"(
in vec2 vCorner;
uniform vec4 uRect;
uniform vec4 uColor;
uniform float uRadius;
uniform float uHasImage;
uniform sampler2D uImage;
layout(location = 0) out vec4 fragColor;
void main()
{
    vec4 color = uColor;
    // Image rows run from the top.
    if (uHasImage > 0.5)
        color *= texture(uImage, vec2(vCorner.x, 1.0 - vCorner.y));
    if (uRadius > 0.0)
    {
        // Signed distance to the rounded rectangle, one pixel of soft edge.
        vec2 halfSize = uRect.zw * 0.5;
        float r = min(uRadius, min(halfSize.x, halfSize.y));
        vec2 q = abs(vCorner * uRect.zw - halfSize) - (halfSize - r);
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        color.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    if (color.a <= 0.0)
        discard;
    fragColor = color;
}
)";

constexpr std::size_t FloatsPerVertex = 10;   // position 3, normal 3, colour 4
constexpr std::size_t FloatsPerInstance = 25; // model matrix 16, normal matrix 9
// The model matrix's four columns, then the normal matrix's three.
constexpr GLuint FirstInstanceAttribute = 3;
constexpr GLuint InstanceColumns = 7;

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

// What the program file must have been written for: this driver and these shaders.
std::string ProgramCacheKey(const std::string& header, std::initializer_list<const char*> sources)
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

} // namespace

struct GlRenderer::Impl
{
    struct GpuMesh
    {
        std::weak_ptr<const Mesh> owner;
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei count = 0;
        Vec3 centre{0.0f};
    };
    struct GpuImage
    {
        std::weak_ptr<const Image> owner;
        GLuint texture = 0;
    };
    // One object seen through one of its materials this frame.
    struct DrawItem
    {
        const GpuMesh* mesh;
        const Material* material;
        Mat4 model;
        glm::mat3 normal;
        // Distance along the view axis; mirrored objects wind their faces the other way.
        float depth;
        bool mirrored;
        int batch;
    };
    // Items drawn with one instanced call: the same mesh, material and winding.
    struct Batch
    {
        const GpuMesh* mesh;
        const Material* material;
        bool mirrored;
        std::size_t first, count;
    };
    struct BatchKey
    {
        const GpuMesh* mesh;
        const Material* material;
        bool mirrored;
        bool operator==(const BatchKey&) const = default;
    };
    struct BatchKeyHash
    {
        std::size_t operator()(const BatchKey& k) const
        {
            const std::size_t a = std::hash<const void*>()(k.mesh), b = std::hash<const void*>()(k.material);
            return a ^ (b * 0x9e3779b97f4a7c15ull) ^ std::size_t(k.mirrored);
        }
    };

    GLuint sceneProgram = 0;
    struct
    {
        GLint viewProjection, baseColor, vertexColors, light, lighting, cameraPosition, cameraForward,
            orthographic;
    } scene{};
    GLuint backgroundProgram = 0;
    struct
    {
        GLint bottom, top;
    } background{};
    GLuint quadProgram = 0;
    struct
    {
        GLint rect, screen, turn, color, radius, hasImage, image;
    } quad{};
    GLuint quadVao = 0, quadVertices = 0;
    std::unique_ptr<GlParticles> particles;
    std::unique_ptr<GlUiLayer> uiLayer;
    // Per-instance matrices of the whole frame, in draw order.
    GLuint instanceBuffer = 0;

    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Image*, GpuImage> images;
    std::vector<DrawItem> opaque, transparent;
    std::vector<Batch> batches;
    std::unordered_map<BatchKey, int, BatchKeyHash> batchOf;
    std::vector<float> instances;
    const Material* lastMaterial = nullptr;
    int width = 0, height = 0;
    int drawCalls = 0;
    int samples = 0;
    bool programsFromFile = false;
    // Set when the last frame's commands are done; a new frame waits for it.
    GLsync frameDone = nullptr;

    ~Impl()
    {
        if (frameDone) glDeleteSync(frameDone);
        for (auto& [key, mesh] : meshes)
            Release(mesh);
        for (auto& [key, image] : images)
            glDeleteTextures(1, &image.texture);
        glDeleteBuffers(1, &instanceBuffer);
        glDeleteBuffers(1, &quadVertices);
        glDeleteVertexArrays(1, &quadVao);
        glDeleteProgram(sceneProgram);
        glDeleteProgram(backgroundProgram);
        glDeleteProgram(quadProgram);
    }

    static void Release(GpuMesh& mesh)
    {
        glDeleteBuffers(1, &mesh.vertices);
        glDeleteBuffers(1, &mesh.indices);
        glDeleteVertexArrays(1, &mesh.vao);
    }

    bool Build(const RendererDef& def, std::string& error)
    {
        const std::string header =
            epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\n";
        std::optional<ProgramCache> cache;
        if (!def.programCache.empty() && ProgramBinariesWork())
            cache = ProgramCache::Load(
                def.programCache,
                ProgramCacheKey(header, {SceneVertexSource, BackgroundVertexSource, QuadVertexSource,
                                         ColorFragmentSource, QuadFragmentSource, GlParticles::VertexSource,
                                         GlParticles::FragmentSource, GlUiLayer::QuadVertexSource,
                                         GlUiLayer::QuadFragmentSource, GlUiLayer::CompositeVertexSource,
                                         GlUiLayer::CompositeFragmentSource}),
                def.log);
        ProgramCache* programs = cache ? &*cache : nullptr;
        sceneProgram = LinkCached(programs, "scene", header, SceneVertexSource, ColorFragmentSource, error);
        backgroundProgram = sceneProgram ? LinkCached(programs, "background", header, BackgroundVertexSource,
                                                      ColorFragmentSource, error)
                                         : 0;
        quadProgram = backgroundProgram
                          ? LinkCached(programs, "quad", header, QuadVertexSource, QuadFragmentSource, error)
                          : 0;
        if (!sceneProgram || !backgroundProgram || !quadProgram) return false;
        particles = GlParticles::Create(
            [&](const char* name, const char* vertex, const char* fragment, std::string& linkError)
            { return LinkCached(programs, name, header, vertex, fragment, linkError); },
            error);
        if (!particles) return false;
        uiLayer = GlUiLayer::Create(
            [&](const char* name, const char* vertex, const char* fragment, std::string& linkError)
            { return LinkCached(programs, name, header, vertex, fragment, linkError); },
            error);
        if (!uiLayer) return false;
        programsFromFile = cache && !cache->Changed();
        // A file that cannot be written costs only the compile at the next start.
        if (cache && cache->Changed()) cache->Save(def.programCache);

        const auto at = [](GLuint program, const char* name) { return glGetUniformLocation(program, name); };
        scene.viewProjection = at(sceneProgram, "uViewProjection");
        scene.baseColor = at(sceneProgram, "uBaseColor");
        scene.vertexColors = at(sceneProgram, "uVertexColors");
        scene.light = at(sceneProgram, "uLight");
        scene.lighting = at(sceneProgram, "uLighting");
        scene.cameraPosition = at(sceneProgram, "uCameraPosition");
        scene.cameraForward = at(sceneProgram, "uCameraForward");
        scene.orthographic = at(sceneProgram, "uOrthographic");
        background.bottom = at(backgroundProgram, "uBottom");
        background.top = at(backgroundProgram, "uTop");
        quad.rect = at(quadProgram, "uRect");
        quad.screen = at(quadProgram, "uScreen");
        quad.turn = at(quadProgram, "uTurn");
        quad.color = at(quadProgram, "uColor");
        quad.radius = at(quadProgram, "uRadius");
        quad.hasImage = at(quadProgram, "uHasImage");
        quad.image = at(quadProgram, "uImage");
        glUseProgram(quadProgram);
        glUniform1i(quad.image, 0);

        const float corners[] = {0, 0, 1, 0, 0, 1, 1, 1};
        glGenVertexArrays(1, &quadVao);
        glBindVertexArray(quadVao);
        glGenBuffers(1, &quadVertices);
        glBindBuffer(GL_ARRAY_BUFFER, quadVertices);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
        glBindVertexArray(0);
        glGenBuffers(1, &instanceBuffer);

        glGetIntegerv(GL_SAMPLES, &samples);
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
        for (auto it = meshes.begin(); it != meshes.end();)
            if (it->second.owner.expired())
            {
                Release(it->second);
                it = meshes.erase(it);
            }
            else
                ++it;
        for (auto it = images.begin(); it != images.end();)
            if (it->second.owner.expired())
            {
                glDeleteTextures(1, &it->second.texture);
                it = images.erase(it);
            }
            else
                ++it;
    }

    const GpuMesh& Upload(const MeshPtr& mesh)
    {
        // A live entry at this address is this mesh: meshes never change once built.
        if (auto it = meshes.find(mesh.get()); it != meshes.end())
        {
            if (!it->second.owner.expired()) return it->second;
            Release(it->second);
            meshes.erase(it);
        }
        GpuMesh& gpu = meshes[mesh.get()];
        gpu.owner = mesh;
        const std::size_t n = mesh->positions.size();
        const bool indicesValid =
            mesh->indices.size() % 3 == 0 &&
            std::all_of(mesh->indices.begin(), mesh->indices.end(), [n](std::uint32_t i) { return i < n; });
        if (mesh->indices.empty() || !indicesValid) return gpu;

        std::vector<float> data;
        std::vector<std::uint32_t> indices;
        const bool hasColors = mesh->colors.size() == n;
        const auto put = [&](std::uint32_t i, const Vec3& normal)
        {
            const Vec3 p = mesh->positions[i];
            const Vec4 c = hasColors ? mesh->colors[i] : Vec4(1.0f);
            data.insert(data.end(), {p.x, p.y, p.z, normal.x, normal.y, normal.z, c.r, c.g, c.b, c.a});
        };
        if (mesh->normals.size() == n)
        {
            data.reserve(n * FloatsPerVertex);
            for (std::uint32_t i = 0; i < n; ++i)
                put(i, mesh->normals[i]);
            indices = mesh->indices;
        }
        else
        {
            // A mesh without normals is shaded by its faces: each triangle gets its own corners.
            data.reserve(mesh->indices.size() * FloatsPerVertex);
            for (std::size_t t = 0; t < mesh->indices.size(); t += 3)
            {
                const std::uint32_t a = mesh->indices[t], b = mesh->indices[t + 1], c = mesh->indices[t + 2];
                const Vec3 face = glm::cross(mesh->positions[b] - mesh->positions[a],
                                             mesh->positions[c] - mesh->positions[a]);
                const float length = glm::length(face);
                const Vec3 normal = length > 0.0f ? face / length : Vec3(0.0f, 0.0f, -1.0f);
                for (std::uint32_t i : {a, b, c})
                {
                    put(i, normal);
                    indices.push_back(std::uint32_t(indices.size()));
                }
            }
        }
        glGenVertexArrays(1, &gpu.vao);
        glBindVertexArray(gpu.vao);
        glGenBuffers(1, &gpu.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
        const GLsizei stride = FloatsPerVertex * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        // The instance matrices: pointed into the frame's instance buffer before each draw.
        for (GLuint location = FirstInstanceAttribute; location < FirstInstanceAttribute + InstanceColumns;
             ++location)
        {
            glEnableVertexAttribArray(location);
            glVertexAttribDivisor(location, 1);
        }
        glGenBuffers(1, &gpu.indices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(std::uint32_t)),
                     indices.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        gpu.count = GLsizei(indices.size());
        gpu.centre = (mesh->BoundsMin() + mesh->BoundsMax()) * 0.5f;
        return gpu;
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

    void Collect(const Scene& scene, const Mat4& view)
    {
        opaque.clear();
        transparent.clear();
        for (const MeshRenderer* renderer : scene.Listed<MeshRenderer>())
        {
            if (!renderer->enabled || renderer->IsDestroyed() || !renderer->mesh ||
                renderer->materials.empty())
                continue;
            const Node& node = renderer->GetNode();
            if (!node.ActiveInHierarchy()) continue;
            const GpuMesh& mesh = Upload(renderer->mesh);
            if (mesh.count == 0) continue;
            const Mat4& model = node.WorldMatrix();
            const glm::mat3 linear(model);
            const float determinant = glm::determinant(linear);
            // Scaled to nothing (a pop-in or pop-out tween): nothing to see, and no normals to make.
            if (std::abs(determinant) < 1e-12f) continue;
            const glm::mat3 normal = glm::transpose(glm::inverse(linear));
            const float depth = (view * model * Vec4(mesh.centre, 1.0f)).z;
            // Every material draws the whole mesh: the meshes have a single part.
            for (const MaterialPtr& material : renderer->materials)
            {
                if (!material) continue;
                const float alpha = material->GetColor(Material::BaseColor).a;
                const DrawItem item{&mesh, material.get(), model, normal, depth, determinant < 0.0f, 0};
                if (!material->IsTransparent() && alpha >= 1.0f)
                    opaque.push_back(item);
                else if (alpha > 0.0f)
                    transparent.push_back(item);
            }
        }
    }

    // Opaque objects go front to back, so hidden surfaces fail the depth test before they
    // are shaded; those sharing mesh, material and winding are drawn together, in the place
    // of the nearest of them. See-through objects go back to front, one by one.
    void Arrange()
    {
        const auto nearFirst = [](const DrawItem& a, const DrawItem& b) { return a.depth < b.depth; };
        std::stable_sort(opaque.begin(), opaque.end(), nearFirst);
        batchOf.clear();
        for (DrawItem& item : opaque)
            item.batch = batchOf.try_emplace({item.mesh, item.material, item.mirrored}, int(batchOf.size()))
                             .first->second;
        std::stable_sort(opaque.begin(), opaque.end(),
                         [](const DrawItem& a, const DrawItem& b) { return a.batch < b.batch; });
        std::stable_sort(transparent.begin(), transparent.end(),
                         [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });

        batches.clear();
        instances.clear();
        instances.reserve((opaque.size() + transparent.size()) * FloatsPerInstance);
        const auto add = [&](const DrawItem& item, bool startsBatch)
        {
            if (startsBatch)
                batches.push_back(
                    {item.mesh, item.material, item.mirrored, instances.size() / FloatsPerInstance, 0});
            ++batches.back().count;
            const float* m = glm::value_ptr(item.model);
            const float* n = glm::value_ptr(item.normal);
            instances.insert(instances.end(), m, m + 16);
            instances.insert(instances.end(), n, n + 9);
        };
        for (std::size_t i = 0; i < opaque.size(); ++i)
            add(opaque[i], i == 0 || opaque[i].batch != opaque[i - 1].batch);
        for (const DrawItem& item : transparent)
            add(item, true);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(float)), instances.data(),
                     GL_STREAM_DRAW);
    }

    void Draw(const Batch& batch)
    {
        if (batch.material != lastMaterial)
        {
            SetColor(scene.baseColor, batch.material->GetColor(Material::BaseColor));
            glUniform1f(scene.vertexColors, batch.material->UsesVertexColors() ? 1.0f : 0.0f);
            lastMaterial = batch.material;
        }
        glFrontFace(batch.mirrored ? GL_CCW : GL_CW);
        glBindVertexArray(batch.mesh->vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        const GLsizei stride = FloatsPerInstance * sizeof(float);
        const std::size_t base = batch.first * FloatsPerInstance * sizeof(float);
        for (GLuint column = 0; column < 4; ++column)
            glVertexAttribPointer(FirstInstanceAttribute + column, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(base + column * 4 * sizeof(float)));
        for (GLuint column = 0; column < 3; ++column)
            glVertexAttribPointer(FirstInstanceAttribute + 4 + column, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(base + (16 + column * 3) * sizeof(float)));
        glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->count, GL_UNSIGNED_INT, nullptr,
                                GLsizei(batch.count));
        ++drawCalls;
    }

    // The gradient over the whole frame, alpha 1 included: it takes the place of a colour clear.
    void DrawBackground(const RenderStyle& style)
    {
        glUseProgram(backgroundProgram);
        SetColor(background.bottom, style.backgroundBottom);
        SetColor(background.top, style.backgroundTop);
        glDisable(GL_DEPTH_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // No edges inside the frame: drawn without multisampling, it fills every sample of a
        // pixel at once, the same picture for a fraction of the work.
        const bool desktop = epoxy_is_desktop_gl();
        if (desktop) glDisable(GL_MULTISAMPLE);
        glBindVertexArray(quadVao);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        if (desktop) glEnable(GL_MULTISAMPLE);
        ++drawCalls;
        // Later draws leave alpha at 1, so the frame stays opaque (blending included).
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    }

    // The opaque objects front to back, then the see-through ones back to front.
    void DrawScene(const Scene& scene3d, const Screen& screen, const RenderStyle& style)
    {
        const Camera* camera = Camera::Main(scene3d);
        if (!camera) return;
        const Mat4 view = camera->ViewMatrix();
        const Mat4 viewProjection = camera->ProjectionMatrix(screen.Aspect()) * view;
        Collect(scene3d, view);
        particles->BeginScene(scene3d, *camera, viewProjection);
        Arrange();
        if (batches.empty())
        {
            drawCalls += particles->DrawRemaining();
            return;
        }

        glUseProgram(sceneProgram);
        glUniformMatrix4fv(scene.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        const Vec3 light = glm::normalize(style.lightDirection);
        glUniform3f(scene.light, light.x, light.y, light.z);
        glUniform3f(scene.lighting, style.ambient, style.diffuse, style.specular);
        const Vec3 position = camera->GetNode().Position(), forward = camera->GetNode().Forward();
        glUniform3f(scene.cameraPosition, position.x, position.y, position.z);
        glUniform3f(scene.cameraForward, forward.x, forward.y, forward.z);
        glUniform1f(scene.orthographic, camera->orthographic ? 1.0f : 0.0f);
        DrawBatches();
    }

    // The batches Arrange made: the opaque ones, then each see-through one twice, with the
    // scene's particle emitters in their places among them by depth.
    void DrawBatches()
    {
        lastMaterial = nullptr;
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        const std::size_t opaqueBatches = batches.size() - transparent.size();
        for (std::size_t i = 0; i < opaqueBatches; ++i)
            Draw(batches[i]);

        // Each see-through object first lays down its depth, so only its nearest surface
        // blends (not its far inner faces as well), then over what is already drawn behind it.
        glEnable(GL_BLEND);
        glDepthFunc(GL_LEQUAL);
        for (std::size_t i = opaqueBatches; i < batches.size(); ++i)
        {
            drawCalls += particles->DrawFartherThan(transparent[i - opaqueBatches].depth);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glDepthMask(GL_TRUE);
            Draw(batches[i]);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
            glDepthMask(GL_FALSE);
            Draw(batches[i]);
        }
        drawCalls += particles->DrawRemaining();
        glDepthMask(GL_TRUE);
        glDisable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
    }

    // One small draw in every state a frame uses (background, opaque and see-through
    // objects, flat, rounded and image quads), so the driver prepares them all now: no
    // frame stalls on the first see-through part or the first text.
    void WarmUp()
    {
        const MeshPtr box = MakeBoxMesh(Vec3(1.0f), "warm-up");
        const Material solid("warm-up"), glass("warm-up", Vec4(1.0f, 1.0f, 1.0f, 0.5f), true);
        const DrawItem item{&Upload(box), &solid, Mat4(1.0f), glm::mat3(1.0f), 0.0f, false, 0};
        opaque = {item};
        transparent = {item};
        transparent.front().material = &glass;
        Arrange();
        width = height = 1;
        glViewport(0, 0, 1, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawBackground(RenderStyle{});
        glUseProgram(sceneProgram);
        glUniformMatrix4fv(scene.viewProjection, 1, GL_FALSE, glm::value_ptr(Mat4(1.0f)));
        DrawBatches();
        UiDrawList ui;
        auto pixel = std::make_shared<Image>();
        pixel->width = pixel->height = 1;
        pixel->rgba = {255, 255, 255, 255};
        ui.quads = {{Vec2(0.0f), Vec2(1.0f), Vec4(1.0f), 0.0f, nullptr},
                    {Vec2(0.0f), Vec2(1.0f), Vec4(1.0f), 0.5f, nullptr},
                    {Vec2(0.0f), Vec2(1.0f), Vec4(1.0f), 0.0f, pixel}};
        DrawUi(ui);
        DrawUi(ui); // the same list again: painted once and laid over the frame
        glBindVertexArray(0);
        glFinish();
        opaque.clear();
        transparent.clear();
        batches.clear();
        drawCalls = 0;
    }

    void DrawUi(const UiDrawList& list)
    {
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // A list that holds still is laid over the frame from one kept picture.
        if (const int draws = uiLayer->Draw(list, width, height, [this](const ImagePtr& i) { return Upload(i); });
            draws >= 0)
        {
            drawCalls += draws;
            return;
        }
        glUseProgram(quadProgram);
        glUniform2f(quad.screen, float(width), float(height));
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(quadVao);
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
    r.drawCalls = 0;
    r.ForgetUnused();

    glViewport(0, 0, r.width, r.height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    if (epoxy_is_desktop_gl())
        glEnable(GL_MULTISAMPLE);
    else
    {
        // The background covers every pixel: a tiled GPU need not load the last frame's colours.
        const GLenum colour = GL_COLOR;
        glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, &colour);
    }
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);

    r.DrawBackground(style);
    if (scene) r.DrawScene(*scene, screen, style);
    if (ui) r.DrawUi(*ui);
    glBindVertexArray(0);
    r.frameDone = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
}

Image GlRenderer::ReadPixels() const
{
    const Impl& r = *impl_;
    Image image;
    image.width = r.width;
    image.height = r.height;
    const std::size_t row = std::size_t(r.width) * 4;
    std::vector<std::uint8_t> bottomUp(row * std::size_t(r.height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.rgba.resize(bottomUp.size());
    for (int y = 0; y < r.height; ++y)
        std::memcpy(&image.rgba[std::size_t(y) * row], &bottomUp[std::size_t(r.height - 1 - y) * row], row);
    return image;
}

void GlRenderer::Finish() const
{
    glFinish();
}

std::size_t GlRenderer::CachedMeshCount() const
{
    return impl_->meshes.size();
}

std::size_t GlRenderer::CachedImageCount() const
{
    return impl_->images.size();
}

int GlRenderer::DrawCalls() const
{
    return impl_->drawCalls;
}

int GlRenderer::Samples() const
{
    return impl_->samples;
}

bool GlRenderer::ProgramsFromFile() const
{
    return impl_->programsFromFile;
}

} // namespace platform
