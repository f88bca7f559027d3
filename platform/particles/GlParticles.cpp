/*
 * Turns particle systems into instanced quads and draws them in batches inside a frame that other
 * code is rendering. For the 3D scene, BeginScene must come first: it gathers the quads and sorts
 * the batches, which DrawFartherThan and DrawRemaining then consume through a shared cursor.
 * DrawInterface builds and draws its emitters on the spot, with a cursor held by the caller. Both
 * paths save the GL state, set the program, then upload and draw one batch at a time through the
 * same instance buffer.
 */
#include "platform/particles/GlParticles.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/camera/Camera.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/DrawList.h"
#include "platform/scene/Scene.h"

namespace platform
{

// Four floats of centre and turn, two of half size and four of colour. Build describes this layout
// to GL, so a change to the struct must be matched in its attribute table and in the vertex
// shader.
static_assert(sizeof(ParticleInstance) == 10 * sizeof(float), "instances are streamed as ten packed floats");

// GLSL 3.30 core and GLSL ES 3.00 alike; the linker puts the version line first.
const char* const GlParticles::VertexSource = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCenter;
layout(location = 2) in vec2 aHalfSize;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vUv;
out vec4 vColor;
void main()
{
    vUv = aCorner * 2.0 - 1.0;
    vec2 local = vUv * aHalfSize;
    float c = cos(aCenter.w), s = sin(aCenter.w);
    vec2 turned = vec2(c * local.x - s * local.y, s * local.x + c * local.y);
    gl_Position = uViewProjection * vec4(aCenter.xyz + uRight * turned.x + uUp * turned.y, 1.0);
    vColor = aColor;
}
)";

// Sprites: 0 soft dot, 1 square, 2 disc, 3 coin (ParticleSprite's order).
const char* const GlParticles::FragmentSource = R"(
in vec2 vUv;
in vec4 vColor;
uniform int uSprite;
layout(location = 0) out vec4 fragColor;

// 1 inside an edge at `edge` of the distance `d`, 0 outside, about one pixel of soft edge.
float Inside(float d, float edge, float pixel)
{
    return clamp((edge - d) / pixel + 0.5, 0.0, 1.0);
}

void main()
{
    vec3 rgb = vColor.rgb;
    float alpha = 1.0;
    float r = length(vUv);
    if (uSprite == 0)
    {
        float f = clamp(1.0 - r, 0.0, 1.0);
        alpha = f * f * (3.0 - 2.0 * f);
        alpha *= alpha;
    }
    else if (uSprite == 1)
    {
        vec2 pixel = max(fwidth(vUv), vec2(1e-4));
        vec2 inside = clamp((1.0 - abs(vUv)) / pixel, 0.0, 1.0);
        alpha = inside.x * inside.y;
    }
    else
    {
        float pixel = max(fwidth(r), 1e-4);
        alpha = Inside(r, 1.0 - 0.5 * pixel, pixel);
        if (uSprite == 3)
        {
            // Lit from the upper left: a face, a bevel that catches the light, a darker rim,
            // an engraved ring on the face and a glint.
            vec2 toLight = normalize(vec2(-0.6, 0.8));
            vec2 outward = r > 1e-4 ? vUv / r : vec2(0.0);
            float slope = dot(outward, toLight);
            float face = 1.0 + 0.12 * dot(vUv, toLight);
            float bevel = 1.0 + 0.45 * slope;
            float rim = 0.72 + 0.18 * slope;
            float shade = mix(face, bevel, 1.0 - Inside(r, 0.70, pixel));
            shade = mix(shade, rim, 1.0 - Inside(r, 0.84, pixel));
            shade *= 1.0 - 0.14 * Inside(abs(r - 0.5), 0.035, pixel);
            vec2 glint = vUv - vec2(-0.32, 0.38);
            rgb = rgb * shade + vec3(0.55) * exp(-dot(glint, glint) * 26.0);
        }
    }
    alpha *= vColor.a;
    if (alpha <= 0.002)
        discard;
    fragColor = vec4(min(rgb, vec3(1.0)), alpha);
}
)";

/// What the particle passes change, put back when they are done.
struct GlParticles::SavedState
{
    // Declaring one of these as a local is enough: the constructor reads the state and the
    // destructor puts it back on leaving the scope. It must therefore be made before UseProgram
    // changes anything.
    GLint program = 0, vertexArray = 0, arrayBuffer = 0;
    GLint srcRgb = 0, dstRgb = 0, srcAlpha = 0, dstAlpha = 0, depthFunc = GL_LESS;
    GLboolean blend = GL_FALSE, depthTest = GL_FALSE, cullFace = GL_FALSE, depthMask = GL_TRUE;
    GLboolean colorMask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};

    SavedState()
    {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
        // The array buffer binding is not part of the vertex array's state, so it needs saving by
        // itself.
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        glGetIntegerv(GL_BLEND_SRC_RGB, &srcRgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &dstRgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &srcAlpha);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &dstAlpha);
        glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
        blend = glIsEnabled(GL_BLEND);
        depthTest = glIsEnabled(GL_DEPTH_TEST);
        cullFace = glIsEnabled(GL_CULL_FACE);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
        glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    }
    ~SavedState()
    {
        glUseProgram(GLuint(program));
        glBindVertexArray(GLuint(vertexArray));
        glBindBuffer(GL_ARRAY_BUFFER, GLuint(arrayBuffer));
        glBlendFuncSeparate(GLenum(srcRgb), GLenum(dstRgb), GLenum(srcAlpha), GLenum(dstAlpha));
        glDepthFunc(GLenum(depthFunc));
        glDepthMask(depthMask);
        glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
        if (blend)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        // Restored both ways, because the scene pass turns the depth test on and the interface
        // pass turns it off.
        if (depthTest)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        // The passes never enable culling, so if it was off it still is, and no else is needed.
        if (cullFace) glEnable(GL_CULL_FACE);
    }
};

std::unique_ptr<GlParticles> GlParticles::Create(const ProgramLinker& link, std::string& error)
{
    // The constructor is private, which rules out make_unique. When Build fails, the destructor
    // runs on handles that are still 0, and GL ignores deleting those.
    std::unique_ptr<GlParticles> particles(new GlParticles());
    if (!particles->Build(link, error)) return nullptr;
    return particles;
}

GlParticles::~GlParticles()
{
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteBuffers(1, &corners_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
}

bool GlParticles::Build(const ProgramLinker& link, std::string& error)
{
    // Linking comes before any buffer is made, so a failed link leaves no GL object behind in this
    // class.
    program_ = link("particles", VertexSource, FragmentSource, error);
    if (!program_)
    {
        error = "particle " + error;
        return false;
    }
    viewProjectionAt_ = glGetUniformLocation(program_, "uViewProjection");
    rightAt_ = glGetUniformLocation(program_, "uRight");
    upAt_ = glGetUniformLocation(program_, "uUp");
    spriteAt_ = glGetUniformLocation(program_, "uSprite");

    // Setup may run while other code has its own objects bound, so both bindings are noted here
    // and put back at the end.
    GLint boundArray = 0, boundBuffer = 0;
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &boundArray);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &boundBuffer);
    // Corners in triangle strip order: the two triangles share the edge from (1, 0) to (0, 1). The
    // vertex shader stretches 0..1 to -1..1.
    const float corners[] = {0, 0, 1, 0, 0, 1, 1, 1};
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &corners_);
    glBindBuffer(GL_ARRAY_BUFFER, corners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // The pointer call records the array buffer bound at that moment. The corners must still be
    // bound here, and the instance buffer must be bound before the loop below.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);

    // One quad per instance: centre and turn, half size, colour.
    glGenBuffers(1, &instanceBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const GLsizei stride = sizeof(ParticleInstance);
    const struct
    {
        GLuint location;
        GLint size;
        std::size_t offset;
    } attributes[] = {{1, 4, offsetof(ParticleInstance, center)},
                      {2, 2, offsetof(ParticleInstance, halfSize)},
                      {3, 4, offsetof(ParticleInstance, color)}};
    for (const auto& a : attributes)
    {
        glEnableVertexAttribArray(a.location);
        // With a buffer bound, GL takes the pointer argument as a byte offset into it.
        glVertexAttribPointer(a.location, a.size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(a.offset));
        // A divisor of 1 advances these once per quad, while the corner attribute keeps its
        // default of 0 and advances per vertex.
        glVertexAttribDivisor(a.location, 1);
    }
    glBindVertexArray(GLuint(boundArray));
    glBindBuffer(GL_ARRAY_BUFFER, GLuint(boundBuffer));
    return true;
}

void GlParticles::UseProgram(const Mat4& viewProjection, const Vec3& right, const Vec3& up)
{
    // Uniforms go to the program in use, so this comes before they are set. The blend factors are
    // left to DrawBatch, as they differ between batches.
    glUseProgram(program_);
    glUniformMatrix4fv(viewProjectionAt_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3f(rightAt_, right.x, right.y, right.z);
    glUniform3f(upAt_, up.x, up.y, up.z);
    glBindVertexArray(vao_);
    glEnable(GL_BLEND);
    // The renderer culls its objects' back faces by a winding of its own: quads are never culled.
    glDisable(GL_CULL_FACE);
    // Only colour: the frame's alpha stays the opaque 1 it was cleared to.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
}

void GlParticles::Upload(const ParticleInstance* instances, std::size_t count)
{
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const std::size_t bytes = count * sizeof(ParticleInstance);
    // A fresh store each time, so the driver never waits for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(std::max(bytes, bufferCapacity_)), nullptr, GL_STREAM_DRAW);
    // The capacity only grows: after a batch of 100 quads, one of 40 still gets a store for 100
    // and fills the first 40. The buffer's name stays the same, so the vertex array's pointers
    // remain valid.
    bufferCapacity_ = std::max(bytes, bufferCapacity_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), instances);
}

void GlParticles::DrawBatch(const Batch& batch)
{
    glUniform1i(spriteAt_, int(batch.sprite));
    // Additive light is scaled by its alpha and added to what is there; otherwise the quad covers
    // the background in proportion to its alpha.
    if (batch.blend == ParticleBlend::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Instances are read from the start of the buffer, which is why Upload must put this batch
    // there just before.
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(batch.count));
}

void GlParticles::BeginScene(const Scene& scene, const Camera& camera, const Mat4& viewProjection)
{
    // Drops whatever the last scene left, drawn or not, and winds the cursor back to the start.
    batches_.clear();
    sceneInstances_.clear();
    nextBatch_ = 0;
    viewProjection_ = viewProjection;
    const Node& eye = camera.GetNode();
    ParticleView view;
    // The axes and the matrix are kept in members because the draw calls come later and are not
    // given the camera.
    view.right = right_ = eye.Right();
    view.up = up_ = eye.Up();
    view.forward = eye.Forward();
    view.eye = eye.Position();
    const Mat4 toCamera = camera.ViewMatrix();
    for (const ParticleSystem* system : scene.FindAll<ParticleSystem>())
    {
        const ParticleSystemDef& def = system->Def();
        if (!system->enabled || def.layer != ParticleLayer::Scene || system->ParticleCount() == 0) continue;
        // Added light looks the same in any order; see-through colour wants the farthest first.
        view.sortFarFirst = def.blend == ParticleBlend::Alpha;
        const std::vector<ParticleInstance>& quads = builder_.Build(*system, view);
        if (quads.empty()) continue;
        // The start index is taken before the quads are appended: systems of 100 and 40 quads get
        // 0 and 100. Indices stay valid when the vector grows, where pointers into it would not.
        Batch batch{sceneInstances_.size(), quads.size(), def.sprite, def.blend,
                    (toCamera * Vec4(builder_.Centre(), 1.0f)).z};
        sceneInstances_.insert(sceneInstances_.end(), quads.begin(), quads.end());
        batches_.push_back(batch);
    }
    // The largest depth comes first, as DrawFartherThan needs in order to stop at the first batch
    // that fails its test. Being stable, the sort keeps equal depths in the order the scene listed
    // them.
    std::stable_sort(batches_.begin(), batches_.end(),
                     [](const Batch& a, const Batch& b) { return a.depth > b.depth; });
}

int GlParticles::DrawFartherThan(float depth)
{
    // Leaves before any state is read or changed when nothing is due, since this may be called
    // many times in a frame.
    if (nextBatch_ >= batches_.size() || !(batches_[nextBatch_].depth > depth)) return 0;
    const SavedState saved;
    UseProgram(viewProjection_, right_, up_);
    // Tested against what is drawn, written into nothing: particles never hide each other.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    int draws = 0;
    // With depths 9, 5 and 2, a call with 4 draws the first two and a later call with 1 draws the
    // third. The test is strict, so a batch at exactly the given depth waits.
    for (; nextBatch_ < batches_.size() && batches_[nextBatch_].depth > depth; ++nextBatch_)
    {
        const Batch& batch = batches_[nextBatch_];
        Upload(sceneInstances_.data() + batch.first, batch.count);
        DrawBatch(batch);
        ++draws;
    }
    return draws;
}

int GlParticles::DrawRemaining()
{
    // Any finite depth is greater than minus infinity, so the loop runs to the end of the list.
    return DrawFartherThan(-std::numeric_limits<float>::infinity());
}

int GlParticles::DrawInterface(const UiDrawList& list, std::size_t& next, std::size_t quad, int width,
                               int height)
{
    // Looks at the next entry alone, so the list must be in rising order of beforeQuad. With
    // entries at 0, 3 and 7, a call for quad 3 takes two and leaves next at 2.
    const auto due = [&]
    {
        return next < list.particles.size() &&
               (list.particles[next].beforeQuad <= quad || quad >= list.quads.size());
    };
    if (!due()) return 0;
    const SavedState saved;
    // Maps the width and height straight to the viewport with the origin at the lower left; the
    // quads' axes are plain right and up.
    UseProgram(glm::ortho(0.0f, float(width), 0.0f, float(height), -1.0f, 1.0f), Vec3(1.0f, 0.0f, 0.0f),
               Vec3(0.0f, 1.0f, 0.0f));
    glDisable(GL_DEPTH_TEST);
    int draws = 0;
    for (; due(); ++next)
    {
        const UiParticles& entry = list.particles[next];
        // The loop still moves next past a skipped entry, so it is not looked at again. Writing
        // the test as a negated comparison also skips a NaN alpha.
        if (!entry.system || !(entry.alpha > 0.0f)) continue;
        const ParticleSystemDef& def = entry.system->Def();
        // Copied into a buffer of its own, so that the fade below can change the colours without
        // touching the builder's result.
        interfaceInstances_ = builder_.Build(*entry.system, ParticleView{});
        if (interfaceInstances_.empty()) continue;
        // Fades the emitter as a whole: an entry alpha of 0.5 turns a particle's 0.8 into 0.4, and
        // values above 1 count as 1.
        for (ParticleInstance& q : interfaceInstances_)
            q.color.a *= std::min(entry.alpha, 1.0f);
        Upload(interfaceInstances_.data(), interfaceInstances_.size());
        // The batch starts at 0 because the upload holds this emitter alone; its depth is not read
        // when drawing.
        DrawBatch(Batch{0, interfaceInstances_.size(), def.sprite, def.blend, 0.0f});
        ++draws;
    }
    return draws;
}

} // namespace platform
