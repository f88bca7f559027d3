#include "platform/render/GlScenePass.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>

#include <glm/gtc/type_ptr.hpp>

#include "platform/camera/Camera.h"
#include "platform/particles/GlParticles.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/GlUnitSquare.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SceneShaders.h"
#include "platform/scene/Scene.h"

namespace platform
{

namespace
{

constexpr std::size_t FloatsPerVertex = 10;   // position 3, normal 3, colour 4
constexpr std::size_t FloatsPerInstance = 29; // model matrix 16, normal matrix 9, tint 4
// The model matrix's four columns, then the normal matrix's three, then the tint.
constexpr GLuint FirstInstanceAttribute = 3;
constexpr GLuint InstanceColumns = 8;
// The shadow map's texture unit; the interface's images use unit 0.
constexpr GLint ShadowUnit = 1;
// A mesh whose triangles span at most this many pixels on the screen reads the shadow at its
// corners: the pixels between them would read nearly the same, at many times the cost.
constexpr float CornerShadowPixels = 8.0f;

// Where a lit draw reads the shadow map: nowhere (no shadow can reach it), at the corners, at
// every pixel. The programs' order.
enum class ShadowRead
{
    None,
    PerCorner,
    PerPixel
};
constexpr std::size_t ShadowReads = 3;

// Colours are authored as they look; light adds up in linear values.
float ToLinear(float c)
{
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

Vec3 ToLinear(const Vec3& c)
{
    return Vec3(ToLinear(c.r), ToLinear(c.g), ToLinear(c.b));
}

Vec4 ToLinear(const Vec4& c)
{
    return Vec4(ToLinear(Vec3(c)), c.a);
}

void SetVector(GLint location, const Vec3& v)
{
    glUniform3f(location, v.x, v.y, v.z);
}

// The six planes of a view-projection matrix's frustum, inside where ax + by + cz + d >= 0.
std::array<Vec4, 6> FrustumPlanes(const Mat4& m)
{
    const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]), row1(m[0][1], m[1][1], m[2][1], m[3][1]),
        row2(m[0][2], m[1][2], m[2][2], m[3][2]), row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    std::array<Vec4, 6> planes{row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (Vec4& p : planes)
        p /= std::max(glm::length(Vec3(p)), 1e-12f);
    return planes;
}

} // namespace

std::vector<const char*> GlScenePass::ShaderSources()
{
    using namespace scene_shaders;
    return {ShadowPerCorner, ShadowPerPixel, LitVertex,        LitFragment,
            ShadowVertex,    ShadowFragment, BackgroundVertex, BackgroundFragment};
}

struct GlScenePass::Impl
{
    struct GpuMesh
    {
        std::weak_ptr<const Mesh> owner;
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei count = 0;
        Vec3 centre{0.0f};
        // The farthest corner from the centre: the mesh's bounding sphere.
        float radius = 0.0f;
        // The longest edge of its triangles.
        float longestEdge = 0.0f;
    };
    // One object seen through one of its materials this frame.
    struct DrawItem
    {
        const GpuMesh* mesh;
        const Material* material;
        Mat4 model;
        glm::mat3 normal;
        // The renderer's tint, as authored (the vertex shader multiplies it into the mesh's
        // colours before they go to linear light, as a mesh baked in that colour would be).
        Vec4 tint;
        // Distance along the view axis; mirrored objects wind their faces the other way.
        float depth;
        bool mirrored;
        bool castsShadow;
        int batch;
        // The bounding sphere in the world (centre, radius), and the most pixels one edge of
        // its triangles spans on the screen.
        Vec4 sphere{0.0f};
        float edgePixels = 0.0f;
    };
    // Items drawn with one instanced call: the same mesh, material, winding and shadow casting.
    struct Batch
    {
        const GpuMesh* mesh;
        const Material* material;
        bool mirrored;
        bool castsShadow;
        std::size_t first, count;
        ShadowRead read = ShadowRead::PerPixel;
    };
    struct BatchKey
    {
        const GpuMesh* mesh;
        const Material* material;
        bool mirrored;
        bool castsShadow;
        bool operator==(const BatchKey&) const = default;
    };
    struct BatchKeyHash
    {
        std::size_t operator()(const BatchKey& k) const
        {
            const std::size_t a = std::hash<const void*>()(k.mesh), b = std::hash<const void*>()(k.material);
            return a ^ (b * 0x9e3779b97f4a7c15ull) ^ std::size_t(k.mirrored) ^
                   (std::size_t(k.castsShadow) << 1);
        }
    };

    // One lit program for each way of reading the shadow map.
    struct LitProgram
    {
        GLuint program = 0;
        GLint viewProjection, shadowMatrix, shadowOffset, baseColor, vertexColors, cameraPosition,
            cameraForward, orthographic, surface, keyPosition, keyColor, keySoftness, fillDirection,
            fillColor, sky, ground, reflection, shadowStrength, shadowMap;
        // Whether it holds this frame's light and camera, and the material it was last given.
        bool current = false;
        const Material* material = nullptr;
    };
    std::array<LitProgram, ShadowReads> lits{};
    const LitProgram* usedLit = nullptr;
    // The light and camera of the frame, given to each lit program when it is first used.
    struct FrameUniforms
    {
        Mat4 viewProjection{1.0f}, shadowMatrix{1.0f};
        float shadowOffset = 0.0f, shadowStrength = 0.0f, orthographic = 0.0f, keySoftness = 0.0f,
              reflection = 0.0f;
        Vec3 cameraPosition{0.0f}, cameraForward{0.0f, 0.0f, 1.0f}, keyPosition{0.0f}, keyColor{0.0f},
            fillDirection{0.0f}, fillColor{0.0f}, sky{0.0f}, ground{0.0f};
    } frame;
    GLuint shadowProgram = 0;
    GLint shadowViewProjection = -1;
    GLuint backgroundProgram = 0;
    struct
    {
        GLint bottom, top, pattern;
    } background{};
    GlUnitSquare square;
    // Per-instance matrices of the whole frame, in draw order.
    GLuint instanceBuffer = 0;
    GLuint shadowMap = 0, shadowFramebuffer = 0;
    int shadowMapSize = 0;
    // What the shadow map holds: drawn again only when something casting a shadow moved.
    std::uint64_t shadowKey = 0;
    bool shadowValid = false;
    std::pair<Mat4, float> shadow{Mat4(1.0f), 0.0f};

    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::vector<DrawItem> opaque, transparent;
    // The bounding spheres (centre, radius) of the opaque objects in view: what casts shadows.
    std::vector<Vec4> casters;
    std::vector<Batch> batches;
    std::unordered_map<BatchKey, int, BatchKeyHash> batchOf;
    std::vector<float> instances;
    // Whether this frame draws coarser versions of small meshes.
    bool levelOfDetail = true;
    int drawCalls = 0;
    int shadowDrawCalls = 0;
    std::size_t triangles = 0;

    ~Impl()
    {
        for (auto& [key, mesh] : meshes)
            Release(mesh);
        glDeleteFramebuffers(1, &shadowFramebuffer);
        glDeleteTextures(1, &shadowMap);
        glDeleteBuffers(1, &instanceBuffer);
        square.Release();
        for (const LitProgram& lit : lits)
            glDeleteProgram(lit.program);
        glDeleteProgram(shadowProgram);
        glDeleteProgram(backgroundProgram);
    }

    static void Release(GpuMesh& mesh)
    {
        glDeleteBuffers(1, &mesh.vertices);
        glDeleteBuffers(1, &mesh.indices);
        glDeleteVertexArrays(1, &mesh.vao);
    }

    bool Build(const ProgramLinker& link, std::string& error)
    {
        using namespace scene_shaders;
        const auto at = [](GLuint program, const char* name) { return glGetUniformLocation(program, name); };
        const std::array<std::pair<const char*, const char*>, ShadowReads> variants{
            {{"scene", ""},
             {"scene shadowed at corners", ShadowPerCorner},
             {"scene shadowed", ShadowPerPixel}}};
        for (std::size_t i = 0; i < ShadowReads; ++i)
        {
            const std::string vertex = std::string(variants[i].second) + LitVertex;
            const std::string fragment = std::string(variants[i].second) + LitFragment;
            LitProgram& lit = lits[i];
            lit.program = link(variants[i].first, vertex.c_str(), fragment.c_str(), error);
            if (!lit.program) return false;
            const GLuint program = lit.program;
            lit.viewProjection = at(program, "uViewProjection");
            lit.shadowMatrix = at(program, "uShadowMatrix");
            lit.shadowOffset = at(program, "uShadowOffset");
            lit.baseColor = at(program, "uBaseColor");
            lit.vertexColors = at(program, "uVertexColors");
            lit.cameraPosition = at(program, "uCameraPosition");
            lit.cameraForward = at(program, "uCameraForward");
            lit.orthographic = at(program, "uOrthographic");
            lit.surface = at(program, "uSurface");
            lit.keyPosition = at(program, "uKeyPosition");
            lit.keyColor = at(program, "uKeyColor");
            lit.keySoftness = at(program, "uKeySoftness");
            lit.fillDirection = at(program, "uFillDirection");
            lit.fillColor = at(program, "uFillColor");
            lit.sky = at(program, "uSky");
            lit.ground = at(program, "uGround");
            lit.reflection = at(program, "uReflection");
            lit.shadowStrength = at(program, "uShadowStrength");
            lit.shadowMap = at(program, "uShadowMap");
            glUseProgram(program);
            glUniform1i(lit.shadowMap, ShadowUnit);
        }
        shadowProgram = link("shadow", ShadowVertex, ShadowFragment, error);
        backgroundProgram =
            shadowProgram ? link("background", BackgroundVertex, BackgroundFragment, error) : 0;
        if (!shadowProgram || !backgroundProgram) return false;

        shadowViewProjection = at(shadowProgram, "uLightViewProjection");
        background.bottom = at(backgroundProgram, "uBottom");
        background.top = at(backgroundProgram, "uTop");
        background.pattern = at(backgroundProgram, "uPattern");

        square.Make();
        glGenBuffers(1, &instanceBuffer);
        return MakeShadowMap(LightRig{}.shadowMapSize, error);
    }

    // A depth texture the key light's view is drawn into, compared when it is read (each
    // read filtered over four texels), and the framebuffer that draws into it.
    bool MakeShadowMap(int size, std::string& error)
    {
        size = std::clamp(size, 16, 4096);
        if (size == shadowMapSize) return true;
        if (!shadowMap) glGenTextures(1, &shadowMap);
        glActiveTexture(GL_TEXTURE0 + ShadowUnit);
        glBindTexture(GL_TEXTURE_2D, shadowMap);
        // Sixteen bits resolve the depth of a model ample well, at half the memory.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_SHORT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glActiveTexture(GL_TEXTURE0);

        GLint previous = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
        if (!shadowFramebuffer) glGenFramebuffers(1, &shadowFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
        if (status != GL_FRAMEBUFFER_COMPLETE)
        {
            error = "the shadow map's framebuffer is incomplete (status " + std::to_string(status) + ")";
            return false;
        }
        shadowMapSize = size;
        shadowValid = false;
        return true;
    }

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
            // As authored: the vertex shader takes them to linear light, after the tint.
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
        for (const Vec3& p : mesh->positions)
            gpu.radius = std::max(gpu.radius, glm::length(p - gpu.centre));
        for (std::size_t t = 0; t < mesh->indices.size(); t += 3)
            for (std::size_t k = 0; k < 3; ++k)
                gpu.longestEdge =
                    std::max(gpu.longestEdge, glm::length(mesh->positions[mesh->indices[t + k]] -
                                                          mesh->positions[mesh->indices[t + (k + 1) % 3]]));
        return gpu;
    }

    // The coarsest version of `mesh` made for a shape `pixels` across on the screen.
    static const MeshPtr& DetailFor(const MeshPtr& mesh, float pixels)
    {
        const MeshPtr* chosen = &mesh;
        for (const MeshDetail& detail : mesh->coarser)
            if (detail.mesh && pixels <= detail.maxPixels) chosen = &detail.mesh;
        return *chosen;
    }

    // `pixelsPerUnit`: pixels on the screen a unit spans at distance 1 (perspective) or at any
    // distance (orthographic).
    void Collect(const Scene& scene, const Mat4& view, const Mat4& viewProjection, float pixelsPerUnit,
                 bool orthographic)
    {
        opaque.clear();
        transparent.clear();
        casters.clear();
        const std::array<Vec4, 6> frustum = FrustumPlanes(viewProjection);
        for (const MeshRenderer* renderer : scene.Listed<MeshRenderer>())
        {
            if (!renderer->enabled || renderer->IsDestroyed() || !renderer->mesh ||
                renderer->materials.empty())
                continue;
            const Node& node = renderer->GetNode();
            if (!node.ActiveInHierarchy()) continue;
            const GpuMesh& full = Upload(renderer->mesh);
            if (full.count == 0) continue;
            const Mat4& model = node.WorldMatrix();
            const glm::mat3 linear(model);
            const float determinant = glm::determinant(linear);
            // Scaled to nothing (a pop-in or pop-out tween): nothing to see, and no normals to make.
            if (std::abs(determinant) < 1e-12f) continue;
            const glm::mat3 normal = glm::transpose(glm::inverse(linear));
            const Vec4 centre = model * Vec4(full.centre, 1.0f);
            const float depth = (view * centre).z;
            const float scale =
                std::max({glm::length(linear[0]), glm::length(linear[1]), glm::length(linear[2])});
            const float radius = full.radius * scale;
            const bool inView = std::all_of(
                frustum.begin(), frustum.end(),
                [&](const Vec4& plane) { return glm::dot(Vec3(plane), Vec3(centre)) + plane.w >= -radius; });
            // What the camera cannot see is not drawn, unless it may cast a shadow onto what it can.
            if (!inView && !renderer->castsShadows) continue;
            // At the sphere's nearest point; one that reaches the camera counts as huge.
            const float distance =
                orthographic ? 1.0f : std::max((viewProjection * centre).w - radius, 1e-4f);
            const float pixels = 2.0f * radius * pixelsPerUnit / distance;
            const GpuMesh& mesh = levelOfDetail ? Upload(DetailFor(renderer->mesh, pixels)) : full;
            const float edgePixels = mesh.longestEdge * scale * pixelsPerUnit / distance;
            bool castsShadow = false;
            // Every material draws the whole mesh: the meshes have a single part.
            for (const MaterialPtr& material : renderer->materials)
            {
                if (!material) continue;
                const float alpha = material->GetColor(Material::BaseColor).a;
                DrawItem item{&mesh,     material.get(),     model, normal, renderer->tint,
                              depth,     determinant < 0.0f, false, 0,      Vec4(Vec3(centre), radius),
                              edgePixels};
                if (!material->IsTransparent() && alpha >= 1.0f)
                {
                    item.castsShadow = renderer->castsShadows;
                    castsShadow = castsShadow || item.castsShadow;
                    opaque.push_back(item);
                }
                else if (alpha > 0.0f && inView)
                    transparent.push_back(item);
            }
            if (castsShadow && inView) casters.push_back(Vec4(Vec3(centre), radius));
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
            item.batch = batchOf
                             .try_emplace({item.mesh, item.material, item.mirrored, item.castsShadow},
                                          int(batchOf.size()))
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
                batches.push_back({item.mesh, item.material, item.mirrored, item.castsShadow,
                                   instances.size() / FloatsPerInstance, 0});
            ++batches.back().count;
            const float* m = glm::value_ptr(item.model);
            const float* n = glm::value_ptr(item.normal);
            instances.insert(instances.end(), m, m + 16);
            instances.insert(instances.end(), n, n + 9);
            instances.insert(instances.end(), {item.tint.r, item.tint.g, item.tint.b, item.tint.a});
        };
        for (std::size_t i = 0; i < opaque.size(); ++i)
            add(opaque[i], i == 0 || opaque[i].batch != opaque[i - 1].batch);
        for (const DrawItem& item : transparent)
            add(item, true);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(float)), instances.data(),
                     GL_STREAM_DRAW);
    }

    // The key light's view: an orthographic box along the light around every opaque object
    // in view, its size held to steps and its position to whole texels, so that the shadows
    // of a turning model do not crawl. Returns world to shadow-map texture coordinates and
    // depth, and the size of a texel in the world.
    std::pair<Mat4, float> FitShadow(const Vec3& towardsLight, int size) const
    {
        const Vec3 forward = -glm::normalize(towardsLight);
        const Vec3 up = std::abs(forward.y) > 0.99f ? Vec3(0.0f, 0.0f, 1.0f) : Vec3(0.0f, 1.0f, 0.0f);
        const Vec3 right = glm::normalize(glm::cross(up, forward));
        const Vec3 above = glm::cross(forward, right);
        Vec3 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
        for (const Vec4& sphere : casters)
        {
            const Vec3 c(glm::dot(Vec3(sphere), right), glm::dot(Vec3(sphere), above),
                         glm::dot(Vec3(sphere), forward));
            low = glm::min(low, c - Vec3(sphere.w));
            high = glm::max(high, c + Vec3(sphere.w));
        }
        // A margin of empty texels keeps the filter's taps inside lit ground at the map's edges.
        const float extent = std::max({high.x - low.x, high.y - low.y, 1e-3f}) * (1.0f + 8.0f / float(size));
        const float stepped = std::exp2(std::ceil(std::log2(extent) * 8.0f) / 8.0f);
        const float texel = stepped / float(size);
        const Vec2 middle = glm::round((Vec2(low) + Vec2(high)) * 0.5f / texel) * texel;
        const float nearZ = low.z - texel * 4.0f, farZ = high.z + texel * 4.0f;
        Mat4 view(1.0f);
        for (int i = 0; i < 3; ++i)
        {
            view[i][0] = right[i];
            view[i][1] = above[i];
            view[i][2] = forward[i];
        }
        // To texture coordinates 0..1 across and depth 0..1 from the near side.
        Mat4 toMap(1.0f);
        toMap[0][0] = 1.0f / stepped;
        toMap[1][1] = 1.0f / stepped;
        toMap[2][2] = 1.0f / (farZ - nearZ);
        toMap[3] = Vec4(0.5f - middle.x / stepped, 0.5f - middle.y / stepped, -nearZ / (farZ - nearZ), 1.0f);
        return {toMap * view, texel};
    }

    // A digest of what the shadow map shows: the light, the map's size, the casters and the
    // opaque batches' meshes, windings and matrices.
    std::uint64_t ShadowKey(const Vec3& towardsLight) const
    {
        std::uint64_t hash = 1469598103934665603ull; // FNV-1a
        const auto mix = [&](const void* data, std::size_t bytes)
        {
            const auto* b = static_cast<const unsigned char*>(data);
            for (std::size_t i = 0; i < bytes; ++i)
                hash = (hash ^ b[i]) * 1099511628211ull;
        };
        mix(&towardsLight, sizeof towardsLight);
        mix(&shadowMapSize, sizeof shadowMapSize);
        mix(casters.data(), casters.size() * sizeof(Vec4));
        const std::size_t opaqueBatches = batches.size() - transparent.size();
        for (std::size_t i = 0; i < opaqueBatches; ++i)
        {
            const Batch& batch = batches[i];
            if (!batch.castsShadow) continue;
            mix(&batch.mesh, sizeof batch.mesh);
            mix(&batch.mesh->count, sizeof batch.mesh->count);
            mix(&batch.mirrored, sizeof batch.mirrored);
            mix(&instances[batch.first * FloatsPerInstance], batch.count * FloatsPerInstance * sizeof(float));
        }
        return hash;
    }

    // Where the key light stands: towards it from the middle of what casts shadows, that
    // many times their radius away; with nothing to centre on, as good as infinitely far.
    Vec3 KeyPosition(const Vec3& towardsLight, float distance) const
    {
        if (casters.empty()) return towardsLight * 1e6f;
        Vec3 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
        for (const Vec4& sphere : casters)
        {
            low = glm::min(low, Vec3(sphere) - Vec3(sphere.w));
            high = glm::max(high, Vec3(sphere) + Vec3(sphere.w));
        }
        const float radius = glm::length(high - low) * 0.5f;
        return (low + high) * 0.5f + towardsLight * std::max(radius * std::max(distance, 0.5f), 1e-3f);
    }

    void BindInstances(const Batch& batch)
    {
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
        glVertexAttribPointer(FirstInstanceAttribute + 7, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + 25 * sizeof(float)));
    }

    // The opaque batches' depth seen from the key light. Their back faces are drawn (the
    // front ones culled), so a lit surface is compared with the far side of its own object.
    void DrawShadowMap(const Mat4& toMap)
    {
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        GLint target = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
        glViewport(0, 0, shadowMapSize, shadowMapSize);
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_FRONT);
        glUseProgram(shadowProgram);
        // The map's own clip space: texture coordinates and depth 0..1 become -1..1.
        Mat4 toClip(2.0f);
        toClip[3] = Vec4(-1.0f, -1.0f, -1.0f, 1.0f);
        const Mat4 lightViewProjection = toClip * toMap;
        glUniformMatrix4fv(shadowViewProjection, 1, GL_FALSE, glm::value_ptr(lightViewProjection));
        const std::size_t opaqueBatches = batches.size() - transparent.size();
        for (std::size_t i = 0; i < opaqueBatches; ++i)
        {
            const Batch& batch = batches[i];
            if (!batch.castsShadow) continue;
            glFrontFace(batch.mirrored ? GL_CCW : GL_CW);
            BindInstances(batch);
            glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->count, GL_UNSIGNED_INT, nullptr,
                                    GLsizei(batch.count));
            ++shadowDrawCalls;
        }
        glCullFace(GL_BACK);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(target));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    }

    // The lit program that reads the shadow map so, given the frame's light and camera the
    // first time it is used in a frame.
    LitProgram& UseLit(ShadowRead read)
    {
        LitProgram& lit = lits[std::size_t(read)];
        if (usedLit == &lit) return lit;
        glUseProgram(lit.program);
        usedLit = &lit;
        if (lit.current) return lit;
        const FrameUniforms& f = frame;
        glUniformMatrix4fv(lit.viewProjection, 1, GL_FALSE, glm::value_ptr(f.viewProjection));
        glUniformMatrix4fv(lit.shadowMatrix, 1, GL_FALSE, glm::value_ptr(f.shadowMatrix));
        glUniform1f(lit.shadowOffset, f.shadowOffset);
        glUniform1f(lit.shadowStrength, f.shadowStrength);
        SetVector(lit.cameraPosition, f.cameraPosition);
        SetVector(lit.cameraForward, f.cameraForward);
        glUniform1f(lit.orthographic, f.orthographic);
        SetVector(lit.keyPosition, f.keyPosition);
        SetVector(lit.keyColor, f.keyColor);
        glUniform1f(lit.keySoftness, f.keySoftness);
        SetVector(lit.fillDirection, f.fillDirection);
        SetVector(lit.fillColor, f.fillColor);
        SetVector(lit.sky, f.sky);
        SetVector(lit.ground, f.ground);
        glUniform1f(lit.reflection, f.reflection);
        lit.current = true;
        lit.material = nullptr;
        return lit;
    }

    void Draw(const Batch& batch, ShadowRead read)
    {
        LitProgram& lit = UseLit(read);
        if (batch.material != lit.material)
        {
            const Vec4 color = ToLinear(batch.material->GetColor(Material::BaseColor));
            glUniform4f(lit.baseColor, color.r, color.g, color.b, color.a);
            glUniform1f(lit.vertexColors, batch.material->UsesVertexColors() ? 1.0f : 0.0f);
            glUniform2f(lit.surface, batch.material->Roughness(), batch.material->Metalness());
            lit.material = batch.material;
        }
        glFrontFace(batch.mirrored ? GL_CCW : GL_CW);
        BindInstances(batch);
        glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->count, GL_UNSIGNED_INT, nullptr,
                                GLsizei(batch.count));
        ++drawCalls;
        triangles += std::size_t(batch.mesh->count / 3) * batch.count;
    }

    // The gradient over the whole frame, alpha 1 included: it takes the place of a colour clear.
    void DrawBackground(const RenderStyle& style, int height)
    {
        glUseProgram(backgroundProgram);
        const Vec4 bottom = style.backgroundBottom, top = style.backgroundTop;
        glUniform4f(background.bottom, bottom.r, bottom.g, bottom.b, bottom.a);
        glUniform4f(background.top, top.r, top.g, top.b, top.a);
        const float spacing = std::max(style.backgroundPatternSpacing * float(height), 4.0f);
        glUniform3f(background.pattern, std::clamp(style.backgroundPattern, 0.0f, 1.0f), 1.0f / spacing,
                    0.09f);
        glDisable(GL_DEPTH_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        // No edges inside the frame: drawn without multisampling, it fills every sample of a
        // pixel at once, the same picture for a fraction of the work.
        const bool desktop = epoxy_is_desktop_gl();
        if (desktop) glDisable(GL_MULTISAMPLE);
        glBindVertexArray(square.vao);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        if (desktop) glEnable(GL_MULTISAMPLE);
        ++drawCalls;
        // Later draws leave alpha at 1, so the frame stays opaque (blending included).
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    }

    // The opaque objects front to back, then the see-through ones back to front.
    void DrawScene(const Scene& scene, const Screen& screen, const RenderStyle& style, GlParticles& particles)
    {
        const Camera* camera = Camera::Main(scene);
        if (!camera) return;
        const Mat4 view = camera->ViewMatrix();
        const Mat4 projection = camera->ProjectionMatrix(screen.Aspect());
        const Mat4 viewProjection = projection * view;
        levelOfDetail = style.levelOfDetail;
        Collect(scene, view, viewProjection, 0.5f * float(screen.Height()) * std::abs(projection[1][1]),
                camera->orthographic);
        particles.BeginScene(scene, *camera, viewProjection);
        Arrange();
        if (batches.empty())
        {
            drawCalls += particles.DrawRemaining();
            return;
        }

        const LightRig& light = style.light;
        const Vec3 key = glm::normalize(light.keyDirection);
        const bool shadowed = light.shadows && !casters.empty();
        if (shadowed)
        {
            std::string error;
            // A size the driver refuses keeps the map it had.
            MakeShadowMap(light.shadowMapSize, error);
            const std::uint64_t drawn = ShadowKey(key);
            if (!shadowValid || drawn != shadowKey)
            {
                shadow = FitShadow(key, shadowMapSize);
                DrawShadowMap(shadow.first);
                shadowKey = drawn;
                shadowValid = true;
            }
        }

        const float strength = shadowed ? std::clamp(light.shadowStrength, 0.0f, 1.0f) : 0.0f;
        FrameUniforms& f = frame;
        f.viewProjection = viewProjection;
        f.shadowMatrix = shadow.first;
        f.shadowOffset = shadow.second * 1.5f;
        f.shadowStrength = strength;
        f.cameraPosition = camera->GetNode().Position();
        f.cameraForward = camera->GetNode().Forward();
        f.orthographic = camera->orthographic ? 1.0f : 0.0f;
        f.keyPosition = KeyPosition(key, light.keyDistance);
        f.keyColor = ToLinear(light.keyColor) * light.keyIntensity;
        f.keySoftness = std::clamp(light.keySoftness, 0.0f, 1.0f);
        f.fillDirection = glm::normalize(light.fillDirection);
        f.fillColor = ToLinear(light.fillColor) * light.fillIntensity;
        f.sky = ToLinear(light.skyColor) * light.skyIntensity;
        f.ground = ToLinear(light.groundColor) * light.groundIntensity;
        f.reflection = light.reflectionIntensity;
        for (Batch& batch : batches)
            batch.read = strength > 0.0f ? ShadowReadOf(batch) : ShadowRead::None;
        glActiveTexture(GL_TEXTURE0 + ShadowUnit);
        glBindTexture(GL_TEXTURE_2D, shadowMap);
        glActiveTexture(GL_TEXTURE0);
        DrawBatches(particles);
    }

    // The item drawn by one instance of the frame's instance buffer.
    const DrawItem& ItemOf(std::size_t instance) const
    {
        return instance < opaque.size() ? opaque[instance] : transparent[instance - opaque.size()];
    }

    // How a batch reads the shadow map: not at all when each of its objects lies wholly outside
    // the map's box or nearer the light than all of it (the map's rim is empty: it reads as lit
    // there anyway), at the corners when their triangles are small on the screen, else at
    // every pixel.
    ShadowRead ShadowReadOf(const Batch& batch) const
    {
        const Mat4& toMap = shadow.first;
        // Map units across a unit of the world, across and in depth (the map's box is square).
        const float across = glm::length(Vec3(toMap[0][0], toMap[1][0], toMap[2][0]));
        const float deep = glm::length(Vec3(toMap[0][2], toMap[1][2], toMap[2][2]));
        bool reached = false;
        float edgePixels = 0.0f;
        for (std::size_t i = batch.first; i < batch.first + batch.count; ++i)
        {
            const DrawItem& item = ItemOf(i);
            // Grown by the offset the lookup is made at.
            const float radius = item.sphere.w + frame.shadowOffset;
            const Vec3 c(toMap * Vec4(Vec3(item.sphere), 1.0f));
            const float r = radius * across, rz = radius * deep;
            const bool outside =
                c.x + r < 0.0f || c.x - r > 1.0f || c.y + r < 0.0f || c.y - r > 1.0f || c.z + rz < 0.0f;
            if (outside) continue;
            reached = true;
            edgePixels = std::max(edgePixels, item.edgePixels);
        }
        if (!reached) return ShadowRead::None;
        return edgePixels <= CornerShadowPixels ? ShadowRead::PerCorner : ShadowRead::PerPixel;
    }

    // The batches Arrange made: the opaque ones, then each see-through one twice, with the
    // scene's particle emitters in their places among them by depth.
    void DrawBatches(GlParticles& particles)
    {
        for (LitProgram& lit : lits)
            lit.current = false;
        usedLit = nullptr;
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        const std::size_t opaqueBatches = batches.size() - transparent.size();
        for (std::size_t i = 0; i < opaqueBatches; ++i)
            Draw(batches[i], batches[i].read);

        // Each see-through object first lays down its depth, so only its nearest surface
        // blends (not its far inner faces as well), then over what is already drawn behind it.
        glEnable(GL_BLEND);
        glDepthFunc(GL_LEQUAL);
        for (std::size_t i = opaqueBatches; i < batches.size(); ++i)
        {
            drawCalls += particles.DrawFartherThan(transparent[i - opaqueBatches].depth);
            // The emitters may have used a program of their own.
            usedLit = nullptr;
            // Depth only: the cheapest program.
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glDepthMask(GL_TRUE);
            Draw(batches[i], ShadowRead::None);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
            glDepthMask(GL_FALSE);
            Draw(batches[i], batches[i].read);
        }
        drawCalls += particles.DrawRemaining();
        glDepthMask(GL_TRUE);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
    }
};

std::unique_ptr<GlScenePass> GlScenePass::Create(const ProgramLinker& link, std::string& error)
{
    auto impl = std::make_unique<Impl>();
    if (!impl->Build(link, error)) return nullptr;
    return std::unique_ptr<GlScenePass>(new GlScenePass(std::move(impl)));
}

GlScenePass::GlScenePass(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

GlScenePass::~GlScenePass() = default;

void GlScenePass::ForgetUnused()
{
    impl_->ForgetUnused();
}

int GlScenePass::Draw(const Scene* scene, const Screen& screen, const RenderStyle& style,
                      GlParticles& particles)
{
    Impl& p = *impl_;
    p.drawCalls = 0;
    p.shadowDrawCalls = 0;
    p.triangles = 0;
    p.DrawBackground(style, screen.Height());
    if (scene) p.DrawScene(*scene, screen, style, particles);
    glBindVertexArray(0);
    return p.drawCalls + p.shadowDrawCalls;
}

// One small draw in every state a frame uses (background, shadow map, opaque and
// see-through objects), so the driver prepares them all now: no frame stalls on the
// first see-through part.
void GlScenePass::WarmUp(GlParticles& particles)
{
    Impl& p = *impl_;
    const MeshPtr box = MakeBoxMesh(Vec3(1.0f), "warm-up");
    const Material solid("warm-up"), glass("warm-up", Vec4(1.0f, 1.0f, 1.0f, 0.5f), true);
    const Impl::DrawItem item{&p.Upload(box), &solid, Mat4(1.0f), glm::mat3(1.0f), Vec4(1.0f), 0.0f,
                              false,          true,   0};
    p.opaque = {item};
    p.transparent = {item};
    p.transparent.front().material = &glass;
    p.casters = {Vec4(0.0f, 0.0f, 0.0f, 1.0f)};
    p.Arrange();
    glViewport(0, 0, 1, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    p.DrawBackground(RenderStyle{}, 1);
    const auto shadow = p.FitShadow(LightRig{}.keyDirection, p.shadowMapSize);
    p.DrawShadowMap(shadow.first);
    p.shadowValid = false;
    p.frame = {};
    p.frame.shadowMatrix = shadow.first;
    p.frame.shadowStrength = 1.0f;
    glActiveTexture(GL_TEXTURE0 + ShadowUnit);
    glBindTexture(GL_TEXTURE_2D, p.shadowMap);
    glActiveTexture(GL_TEXTURE0);
    // Each way of reading the shadow map once.
    for (std::size_t read = 0; read < ShadowReads; ++read)
    {
        for (Impl::Batch& batch : p.batches)
            batch.read = ShadowRead(read);
        p.DrawBatches(particles);
    }
    glBindVertexArray(0);
    p.opaque.clear();
    p.transparent.clear();
    p.casters.clear();
    p.batches.clear();
}

std::size_t GlScenePass::CachedMeshCount() const
{
    return impl_->meshes.size();
}

int GlScenePass::ShadowDrawCalls() const
{
    return impl_->shadowDrawCalls;
}

std::size_t GlScenePass::Triangles() const
{
    return impl_->triangles;
}

} // namespace platform
