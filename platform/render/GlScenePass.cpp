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
constexpr std::size_t FloatsPerInstance = 25; // model matrix 16, normal matrix 9
// The model matrix's four columns, then the normal matrix's three.
constexpr GLuint FirstInstanceAttribute = 3;
constexpr GLuint InstanceColumns = 7;
// The shadow map's texture unit; the interface's images use unit 0.
constexpr GLint ShadowUnit = 1;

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
    return {LitVertex, LitFragment, ShadowVertex, ShadowFragment, BackgroundVertex, BackgroundFragment};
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
        bool castsShadow;
        int batch;
    };
    // Items drawn with one instanced call: the same mesh, material, winding and shadow casting.
    struct Batch
    {
        const GpuMesh* mesh;
        const Material* material;
        bool mirrored;
        bool castsShadow;
        std::size_t first, count;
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

    GLuint litProgram = 0;
    struct
    {
        GLint viewProjection, shadowMatrix, shadowOffset, baseColor, vertexColors, cameraPosition,
            cameraForward, orthographic, surface, keyPosition, keyColor, keySoftness, fillDirection,
            fillColor, sky, ground, reflection, shadowStrength, shadowMap;
    } lit{};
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
    const Material* lastMaterial = nullptr;
    int drawCalls = 0;
    int shadowDrawCalls = 0;

    ~Impl()
    {
        for (auto& [key, mesh] : meshes)
            Release(mesh);
        glDeleteFramebuffers(1, &shadowFramebuffer);
        glDeleteTextures(1, &shadowMap);
        glDeleteBuffers(1, &instanceBuffer);
        square.Release();
        glDeleteProgram(litProgram);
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
        litProgram = link("scene", LitVertex, LitFragment, error);
        shadowProgram = litProgram ? link("shadow", ShadowVertex, ShadowFragment, error) : 0;
        backgroundProgram =
            shadowProgram ? link("background", BackgroundVertex, BackgroundFragment, error) : 0;
        if (!litProgram || !shadowProgram || !backgroundProgram) return false;

        const auto at = [](GLuint program, const char* name) { return glGetUniformLocation(program, name); };
        lit.viewProjection = at(litProgram, "uViewProjection");
        lit.shadowMatrix = at(litProgram, "uShadowMatrix");
        lit.shadowOffset = at(litProgram, "uShadowOffset");
        lit.baseColor = at(litProgram, "uBaseColor");
        lit.vertexColors = at(litProgram, "uVertexColors");
        lit.cameraPosition = at(litProgram, "uCameraPosition");
        lit.cameraForward = at(litProgram, "uCameraForward");
        lit.orthographic = at(litProgram, "uOrthographic");
        lit.surface = at(litProgram, "uSurface");
        lit.keyPosition = at(litProgram, "uKeyPosition");
        lit.keyColor = at(litProgram, "uKeyColor");
        lit.keySoftness = at(litProgram, "uKeySoftness");
        lit.fillDirection = at(litProgram, "uFillDirection");
        lit.fillColor = at(litProgram, "uFillColor");
        lit.sky = at(litProgram, "uSky");
        lit.ground = at(litProgram, "uGround");
        lit.reflection = at(litProgram, "uReflection");
        lit.shadowStrength = at(litProgram, "uShadowStrength");
        lit.shadowMap = at(litProgram, "uShadowMap");
        glUseProgram(litProgram);
        glUniform1i(lit.shadowMap, ShadowUnit);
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
            const Vec4 c = hasColors ? ToLinear(mesh->colors[i]) : Vec4(1.0f);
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
        return gpu;
    }

    void Collect(const Scene& scene, const Mat4& view, const Mat4& viewProjection)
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
            const GpuMesh& mesh = Upload(renderer->mesh);
            if (mesh.count == 0) continue;
            const Mat4& model = node.WorldMatrix();
            const glm::mat3 linear(model);
            const float determinant = glm::determinant(linear);
            // Scaled to nothing (a pop-in or pop-out tween): nothing to see, and no normals to make.
            if (std::abs(determinant) < 1e-12f) continue;
            const glm::mat3 normal = glm::transpose(glm::inverse(linear));
            const Vec4 centre = model * Vec4(mesh.centre, 1.0f);
            const float depth = (view * centre).z;
            bool castsShadow = false;
            // Every material draws the whole mesh: the meshes have a single part.
            for (const MaterialPtr& material : renderer->materials)
            {
                if (!material) continue;
                const float alpha = material->GetColor(Material::BaseColor).a;
                DrawItem item{&mesh, material.get(), model, normal, depth, determinant < 0.0f, false, 0};
                if (!material->IsTransparent() && alpha >= 1.0f)
                {
                    item.castsShadow = renderer->castsShadows;
                    castsShadow = castsShadow || item.castsShadow;
                    opaque.push_back(item);
                }
                else if (alpha > 0.0f)
                    transparent.push_back(item);
            }
            if (!castsShadow) continue;
            const float scale =
                std::max({glm::length(linear[0]), glm::length(linear[1]), glm::length(linear[2])});
            const float radius = mesh.radius * scale;
            const bool inView = std::all_of(
                frustum.begin(), frustum.end(),
                [&](const Vec4& plane) { return glm::dot(Vec3(plane), Vec3(centre)) + plane.w >= -radius; });
            if (inView) casters.push_back(Vec4(Vec3(centre), radius));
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

    void Draw(const Batch& batch)
    {
        if (batch.material != lastMaterial)
        {
            const Vec4 color = ToLinear(batch.material->GetColor(Material::BaseColor));
            glUniform4f(lit.baseColor, color.r, color.g, color.b, color.a);
            glUniform1f(lit.vertexColors, batch.material->UsesVertexColors() ? 1.0f : 0.0f);
            glUniform2f(lit.surface, batch.material->Roughness(), batch.material->Metalness());
            lastMaterial = batch.material;
        }
        glFrontFace(batch.mirrored ? GL_CCW : GL_CW);
        BindInstances(batch);
        glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->count, GL_UNSIGNED_INT, nullptr,
                                GLsizei(batch.count));
        ++drawCalls;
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
        const Mat4 viewProjection = camera->ProjectionMatrix(screen.Aspect()) * view;
        Collect(scene, view, viewProjection);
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

        glUseProgram(litProgram);
        glUniformMatrix4fv(lit.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniformMatrix4fv(lit.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadow.first));
        glUniform1f(lit.shadowOffset, shadow.second * 1.5f);
        glUniform1f(lit.shadowStrength, shadowed ? std::clamp(light.shadowStrength, 0.0f, 1.0f) : 0.0f);
        glActiveTexture(GL_TEXTURE0 + ShadowUnit);
        glBindTexture(GL_TEXTURE_2D, shadowMap);
        glActiveTexture(GL_TEXTURE0);
        const Vec3 position = camera->GetNode().Position(), forward = camera->GetNode().Forward();
        SetVector(lit.cameraPosition, position);
        SetVector(lit.cameraForward, forward);
        glUniform1f(lit.orthographic, camera->orthographic ? 1.0f : 0.0f);
        SetVector(lit.keyPosition, KeyPosition(key, light.keyDistance));
        SetVector(lit.keyColor, ToLinear(light.keyColor) * light.keyIntensity);
        glUniform1f(lit.keySoftness, std::clamp(light.keySoftness, 0.0f, 1.0f));
        SetVector(lit.fillDirection, glm::normalize(light.fillDirection));
        SetVector(lit.fillColor, ToLinear(light.fillColor) * light.fillIntensity);
        SetVector(lit.sky, ToLinear(light.skyColor) * light.skyIntensity);
        SetVector(lit.ground, ToLinear(light.groundColor) * light.groundIntensity);
        glUniform1f(lit.reflection, light.reflectionIntensity);
        DrawBatches(particles);
    }

    // The batches Arrange made: the opaque ones, then each see-through one twice, with the
    // scene's particle emitters in their places among them by depth.
    void DrawBatches(GlParticles& particles)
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
            drawCalls += particles.DrawFartherThan(transparent[i - opaqueBatches].depth);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glDepthMask(GL_TRUE);
            Draw(batches[i]);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
            glDepthMask(GL_FALSE);
            Draw(batches[i]);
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
    const Impl::DrawItem item{&p.Upload(box), &solid, Mat4(1.0f), glm::mat3(1.0f), 0.0f, false, true, 0};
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
    glUseProgram(p.litProgram);
    glUniformMatrix4fv(p.lit.viewProjection, 1, GL_FALSE, glm::value_ptr(Mat4(1.0f)));
    glUniformMatrix4fv(p.lit.shadowMatrix, 1, GL_FALSE, glm::value_ptr(shadow.first));
    glUniform1f(p.lit.shadowStrength, 1.0f);
    glActiveTexture(GL_TEXTURE0 + ShadowUnit);
    glBindTexture(GL_TEXTURE_2D, p.shadowMap);
    glActiveTexture(GL_TEXTURE0);
    p.DrawBatches(particles);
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

} // namespace platform
