#include "platform/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "platform/camera/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/ui/DrawList.h"

namespace platform
{

namespace
{

// Both shader pairs compile as GLSL 3.30 core and GLSL ES 3.00; the first lines are chosen at run time.
constexpr const char* SceneVertexSource = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main()
{
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* SceneFragmentSource = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform vec4 uBaseColor;
uniform float uVertexColors;
uniform vec3 uLight;
uniform vec3 uLighting;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform float uOrthographic;
layout(location = 0) out vec4 fragColor;
void main()
{
    vec3 toCamera = uOrthographic > 0.5 ? -uCameraForward : normalize(uCameraPosition - vWorld);
    vec3 n = vNormal;
    // A mesh without normals is shaded by its faces.
    if (dot(n, n) < 1e-8)
        n = cross(dFdx(vWorld), dFdy(vWorld));
    n = normalize(n);
    // Both sides of a face are drawn (windings vary); light the side that is seen.
    if (dot(n, toCamera) < 0.0)
        n = -n;
    vec4 albedo = uBaseColor * mix(vec4(1.0), vColor, uVertexColors);
    // Wrapped light reaches a little past the shadow line, for a soft, toy-like look.
    float diffuse = clamp((dot(n, uLight) + 0.35) / 1.35, 0.0, 1.0);
    float highlight = pow(max(dot(n, normalize(uLight + toCamera)), 0.0), 40.0);
    vec3 lit = albedo.rgb * (uLighting.x + uLighting.y * diffuse) + uLighting.z * highlight;
    fragColor = vec4(lit, albedo.a);
}
)";

constexpr const char* QuadVertexSource = R"(
layout(location = 0) in vec2 aCorner;
uniform vec4 uRect;
uniform vec2 uScreen;
out vec2 vCorner;
void main()
{
    vCorner = aCorner;
    vec2 pixel = uRect.xy + aCorner * uRect.zw;
    gl_Position = vec4(pixel / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* QuadFragmentSource = R"(
in vec2 vCorner;
uniform vec4 uRect;
uniform vec4 uColor;
uniform vec4 uColorTop;
uniform float uRadius;
uniform float uHasImage;
uniform sampler2D uImage;
layout(location = 0) out vec4 fragColor;
void main()
{
    vec4 color = mix(uColor, uColorTop, vCorner.y);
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

constexpr std::size_t FloatsPerVertex = 10; // position 3, normal 3, colour 4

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

GLuint Link(const std::string& header, const char* vertex, const char* fragment, std::string& error)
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
    struct DrawItem
    {
        const GpuMesh* mesh;
        const Material* material;
        Mat4 model;
        glm::mat3 normal;
        float depth;
    };

    GLuint sceneProgram = 0;
    struct
    {
        GLint model, normal, viewProjection, baseColor, vertexColors, light, lighting, cameraPosition,
            cameraForward, orthographic;
    } scene{};
    GLuint quadProgram = 0;
    struct
    {
        GLint rect, screen, color, colorTop, radius, hasImage, image;
    } quad{};
    GLuint quadVao = 0, quadVertices = 0;

    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Image*, GpuImage> images;
    std::vector<DrawItem> opaque, transparent;
    int width = 0, height = 0;
    int drawCalls = 0;
    // Set when the last frame's commands are done; a new frame waits for it.
    GLsync frameDone = nullptr;

    ~Impl()
    {
        if (frameDone) glDeleteSync(frameDone);
        for (auto& [key, mesh] : meshes)
            Release(mesh);
        for (auto& [key, image] : images)
            glDeleteTextures(1, &image.texture);
        glDeleteBuffers(1, &quadVertices);
        glDeleteVertexArrays(1, &quadVao);
        glDeleteProgram(sceneProgram);
        glDeleteProgram(quadProgram);
    }

    static void Release(GpuMesh& mesh)
    {
        glDeleteBuffers(1, &mesh.vertices);
        glDeleteBuffers(1, &mesh.indices);
        glDeleteVertexArrays(1, &mesh.vao);
    }

    bool Build(std::string& error)
    {
        const std::string header =
            epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\n";
        sceneProgram = Link(header, SceneVertexSource, SceneFragmentSource, error);
        quadProgram = sceneProgram ? Link(header, QuadVertexSource, QuadFragmentSource, error) : 0;
        if (!sceneProgram || !quadProgram) return false;

        const auto at = [](GLuint program, const char* name) { return glGetUniformLocation(program, name); };
        scene.model = at(sceneProgram, "uModel");
        scene.normal = at(sceneProgram, "uNormalMatrix");
        scene.viewProjection = at(sceneProgram, "uViewProjection");
        scene.baseColor = at(sceneProgram, "uBaseColor");
        scene.vertexColors = at(sceneProgram, "uVertexColors");
        scene.light = at(sceneProgram, "uLight");
        scene.lighting = at(sceneProgram, "uLighting");
        scene.cameraPosition = at(sceneProgram, "uCameraPosition");
        scene.cameraForward = at(sceneProgram, "uCameraForward");
        scene.orthographic = at(sceneProgram, "uOrthographic");
        quad.rect = at(quadProgram, "uRect");
        quad.screen = at(quadProgram, "uScreen");
        quad.color = at(quadProgram, "uColor");
        quad.colorTop = at(quadProgram, "uColorTop");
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
        return true;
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
            std::all_of(mesh->indices.begin(), mesh->indices.end(), [n](std::uint32_t i) { return i < n; });
        if (mesh->indices.empty() || !indicesValid) return gpu;

        std::vector<float> data;
        data.reserve(n * FloatsPerVertex);
        const bool hasNormals = mesh->normals.size() == n;
        const bool hasColors = mesh->colors.size() == n;
        for (std::size_t i = 0; i < n; ++i)
        {
            const Vec3 p = mesh->positions[i];
            const Vec3 normal = hasNormals ? mesh->normals[i] : Vec3(0.0f);
            const Vec4 c = hasColors ? mesh->colors[i] : Vec4(1.0f);
            data.insert(data.end(), {p.x, p.y, p.z, normal.x, normal.y, normal.z, c.r, c.g, c.b, c.a});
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
        glGenBuffers(1, &gpu.indices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices.size() * sizeof(std::uint32_t)),
                     mesh->indices.data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        gpu.count = GLsizei(mesh->indices.size());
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

    void DrawQuad(const Vec2& position, const Vec2& size, const Vec4& bottom, const Vec4& top, float radius,
                  GLuint texture)
    {
        glUniform4f(quad.rect, position.x, position.y, size.x, size.y);
        SetColor(quad.color, bottom);
        SetColor(quad.colorTop, top);
        glUniform1f(quad.radius, radius);
        glUniform1f(quad.hasImage, texture ? 1.0f : 0.0f);
        if (texture) glBindTexture(GL_TEXTURE_2D, texture);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        ++drawCalls;
    }

    void BeginQuads()
    {
        glUseProgram(quadProgram);
        glUniform2f(quad.screen, float(width), float(height));
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(quadVao);
    }

    void DrawBackground(const RenderStyle& style)
    {
        BeginQuads();
        DrawQuad(Vec2(0.0f), Vec2(float(width), float(height)), style.backgroundBottom, style.backgroundTop,
                 0.0f, 0);
    }

    void Collect(const Scene& scene, const Mat4& view)
    {
        opaque.clear();
        transparent.clear();
        for (const MeshRenderer* renderer : scene.FindAll<MeshRenderer>())
        {
            if (!renderer->enabled || !renderer->mesh || renderer->materials.empty()) continue;
            const GpuMesh& mesh = Upload(renderer->mesh);
            if (mesh.count == 0) continue;
            const Mat4 model = renderer->GetNode().WorldMatrix();
            const glm::mat3 linear(model);
            // Scaled to nothing (a pop-in or pop-out tween): nothing to see, and no normals to make.
            if (std::abs(glm::determinant(linear)) < 1e-12f) continue;
            const glm::mat3 normal = glm::transpose(glm::inverse(linear));
            const float depth = (view * model * Vec4(mesh.centre, 1.0f)).z;
            // Every material draws the whole mesh: the meshes have a single part.
            for (const MaterialPtr& material : renderer->materials)
            {
                if (!material) continue;
                const float alpha = material->GetColor(Material::BaseColor).a;
                if (!material->IsTransparent() && alpha >= 1.0f)
                    opaque.push_back({&mesh, material.get(), model, normal, depth});
                else if (alpha > 0.0f)
                    transparent.push_back({&mesh, material.get(), model, normal, depth});
            }
        }
        std::stable_sort(transparent.begin(), transparent.end(),
                         [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
    }

    void Draw(const DrawItem& item)
    {
        glUniformMatrix4fv(scene.model, 1, GL_FALSE, glm::value_ptr(item.model));
        glUniformMatrix3fv(scene.normal, 1, GL_FALSE, glm::value_ptr(item.normal));
        SetColor(scene.baseColor, item.material->GetColor(Material::BaseColor));
        glUniform1f(scene.vertexColors, item.material->UsesVertexColors() ? 1.0f : 0.0f);
        glBindVertexArray(item.mesh->vao);
        glDrawElements(GL_TRIANGLES, item.mesh->count, GL_UNSIGNED_INT, nullptr);
        ++drawCalls;
    }

    void DrawScene(const Scene& scene3d, const Screen& screen, const RenderStyle& style)
    {
        const Camera* camera = Camera::Main(scene3d);
        if (!camera) return;
        const Mat4 view = camera->ViewMatrix();
        const Mat4 viewProjection = camera->ProjectionMatrix(screen.Aspect()) * view;
        Collect(scene3d, view);

        glUseProgram(sceneProgram);
        glUniformMatrix4fv(scene.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        const Vec3 light = glm::normalize(style.lightDirection);
        glUniform3f(scene.light, light.x, light.y, light.z);
        glUniform3f(scene.lighting, style.ambient, style.diffuse, style.specular);
        const Vec3 position = camera->GetNode().Position(), forward = camera->GetNode().Forward();
        glUniform3f(scene.cameraPosition, position.x, position.y, position.z);
        glUniform3f(scene.cameraForward, forward.x, forward.y, forward.z);
        glUniform1f(scene.orthographic, camera->orthographic ? 1.0f : 0.0f);

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        for (const DrawItem& item : opaque)
            Draw(item);
        // Each see-through object first lays down its depth, so only its nearest surface
        // blends (not its back faces as well), then over what is already drawn behind it.
        glEnable(GL_BLEND);
        glDepthFunc(GL_LEQUAL);
        for (const DrawItem& item : transparent)
        {
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glDepthMask(GL_TRUE);
            Draw(item);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
            glDepthMask(GL_FALSE);
            Draw(item);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_DEPTH_TEST);
    }

    void DrawUi(const UiDrawList& list)
    {
        BeginQuads();
        glEnable(GL_BLEND);
        for (const UiQuad& q : list.quads)
        {
            if (q.color.a <= 0.0f || q.size.x <= 0.0f || q.size.y <= 0.0f) continue;
            GLuint texture = 0;
            if (q.image)
            {
                const bool whole = q.image->width > 0 && q.image->height > 0 &&
                                   q.image->rgba.size() == std::size_t(q.image->width) * q.image->height * 4;
                if (!whole) continue;
                texture = Upload(q.image);
            }
            DrawQuad(q.position, q.size, q.color, q.color, q.cornerRadius, texture);
        }
    }
};

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string& error, const RenderStyle& style)
{
    const int version = epoxy_gl_version();
    const bool desktop = epoxy_is_desktop_gl();
    if (version < (desktop ? 33 : 30))
    {
        error = "the GL context is version " + std::to_string(version / 10) + "." +
                std::to_string(version % 10) +
                (desktop ? "; OpenGL 3.3 is needed" : " ES; GLES 3.0 is needed");
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    if (!impl->Build(error)) return nullptr;
    return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(impl), style));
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
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    // The frame stays opaque: alpha keeps the cleared 1 (blending adds to it, opaque draws leave it).
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(style.backgroundBottom.r, style.backgroundBottom.g, style.backgroundBottom.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);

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

} // namespace platform
