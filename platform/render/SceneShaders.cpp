#include "platform/render/SceneShaders.h"

namespace platform::scene_shaders
{

// Colours arrive linear (the pass converts what was authored in sRGB); the light is summed
// linear and the sum written in sRGB. Lit at the corners: the software rasterisers the game
// must run on pay for every instruction per pixel, and the meshes' corners are close enough
// (with the key light at a distance, even a flat face shades across). The shadow is read in
// one of three ways, chosen per draw by a line put before the body: SHADOW_PER_PIXEL, where
// each corner carries two colours, with and without the key light, and the pixel picks between
// them by the shadow; SHADOW_PER_CORNER, where the corner reads the shadow and blends the two
// itself (for meshes whose triangles are a few pixels across); neither, for what no shadow can
// reach.
//
// A key light, a fill light, sky and ground light; the highlights are the microfacet model's
// (GGX distribution, Schlick's Fresnel, a fast Smith visibility), with the diffuse light's
// 1/pi folded into the lights' intensities. Metals take their colour from what they mirror:
// the sky above the horizon, the ground below it.
const char* const ShadowPerPixel = "#define SHADOW_PER_PIXEL\n";
const char* const ShadowPerCorner = "#define SHADOW_PER_CORNER\n";

const char* const LitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
layout(location = 10) in vec4 aTint;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
uniform float uShadowOffset;
uniform vec4 uBaseColor;
uniform float uVertexColors;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform float uOrthographic;
uniform vec2 uSurface;
uniform vec3 uKeyPosition;
uniform vec3 uKeyColor;
uniform float uKeySoftness;
uniform vec3 uFillDirection;
uniform vec3 uFillColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform float uReflection;
#if defined(SHADOW_PER_PIXEL)
out vec3 vLit;
out vec3 vUnlit;
out vec3 vShadow;
#else
out vec3 vColor;
#endif
out float vAlpha;
#if defined(SHADOW_PER_CORNER)
uniform float uShadowStrength;
uniform mediump sampler2DShadow uShadowMap;
#endif

float Pow5(float x)
{
    float x2 = x * x;
    return x2 * x2 * x;
}

// An authored (sRGB) colour in linear light.
vec3 ToLinear(vec3 c)
{
    return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(vec3(0.04045), c));
}

// Linear light to sRGB, within two levels of 255 of the exact curve, with square roots only.
vec3 ToSrgb(vec3 c)
{
    c = clamp(c, 0.0, 1.0);
    vec3 s1 = sqrt(c), s2 = sqrt(s1), s3 = sqrt(s2);
    return 0.662002687 * s1 + 0.684122060 * s2 - 0.323583601 * s3 - 0.0225411470 * c;
}

void main()
{
    vec4 world = aModel * vec4(aPosition, 1.0);
    vec3 n = normalize(aNormalMatrix * aNormal);
    vec4 shade = aColor * aTint;
    vec4 albedo = uBaseColor * mix(vec4(1.0), vec4(ToLinear(shade.rgb), shade.a), uVertexColors);
    vec3 v = uOrthographic > 0.5 ? -uCameraForward : normalize(uCameraPosition - world.xyz);
    float nv = max(dot(n, v), 1e-3);
    float roughness = uSurface.x, metalness = uSurface.y;
    vec3 diffuse = albedo.rgb * (1.0 - metalness);
    vec3 f0 = mix(vec3(0.04), albedo.rgb, metalness);

    // Key: wrapped diffuse and a highlight widened by the light's size.
    vec3 l = normalize(uKeyPosition - world.xyz);
    float nl = dot(n, l);
    float wrapped = clamp((nl + uKeySoftness) / (1.0 + uKeySoftness), 0.0, 1.0);
    float a = roughness * roughness;
    float ak = min(a + 0.2 * uKeySoftness, 1.0);
    float ak2 = ak * ak;
    vec3 h = normalize(l + v);
    float nh = max(dot(n, h), 0.0);
    float d = nh * nh * (ak2 - 1.0) + 1.0;
    float nlp = max(nl, 0.0);
    float visibility = 0.5 / (mix(2.0 * nlp * nv, nlp + nv, ak) + 1e-4);
    vec3 fresnel = f0 + (1.0 - f0) * Pow5(1.0 - max(dot(v, h), 0.0));
    vec3 key = uKeyColor * (diffuse * wrapped + fresnel * (ak2 / (d * d) * visibility * nlp));

    // Fill, sky and ground: diffuse only; metals mirror the sky and the ground instead.
    vec3 fill = uFillColor * diffuse * clamp((dot(n, uFillDirection) + 0.5) / 1.5, 0.0, 1.0);
    vec3 ambient = diffuse * mix(uGround, uSky, n.y * 0.5 + 0.5);
    vec3 r = reflect(-v, n);
    float t = clamp(r.y / (0.3 + roughness) + 0.5, 0.0, 1.0);
    vec3 mirrored = mix(uGround, uSky, t * t * (3.0 - 2.0 * t)) * uReflection;
    // Towards white at grazing angles; a coloured metal keeps most of its colour there.
    vec3 sheen = f0 + (max(vec3(1.0 - roughness), f0) - f0) * (Pow5(1.0 - nv) * (1.0 - 0.75 * metalness));
    // A rough plastic scatters the little it mirrors: its colour stays clean, not washed by the sky.
    float gloss = 1.0 - roughness;
    sheen *= mix(gloss * gloss, 1.0, metalness);
    vec3 unlit = fill + ambient + sheen * mirrored;
    vAlpha = albedo.a;
    gl_Position = uViewProjection * world;
#if defined(SHADOW_PER_PIXEL) || defined(SHADOW_PER_CORNER)
    // Looked up a little off the surface, along its normal, so that it does not shadow itself.
    vec3 shadow = (uShadowMatrix * vec4(world.xyz + n * uShadowOffset, 1.0)).xyz;
#endif
#if defined(SHADOW_PER_PIXEL)
    vLit = ToSrgb(unlit + key);
    vUnlit = ToSrgb(unlit);
    vShadow = shadow;
#elif defined(SHADOW_PER_CORNER)
    // The same blend of the two colours a pixel would make, once at the corner.
    float keyShare = 1.0 - uShadowStrength * (1.0 - texture(uShadowMap, shadow));
    vColor = mix(ToSrgb(unlit), ToSrgb(unlit + key), keyShare);
#else
    vColor = ToSrgb(unlit + key);
#endif
}
)";

// The pixel: the share of the key light that reaches it, from one filtered read of the shadow
// map (it compares and blends the four texels around the point: a soft edge a texel wide),
// between the corners' two colours. One read: each costs the software rasterisers dearly.
const char* const LitFragment = R"(
in float vAlpha;
#if defined(SHADOW_PER_PIXEL)
in vec3 vLit;
in vec3 vUnlit;
in vec3 vShadow;
// How much of the key light a shadow takes away (0: no shadows).
uniform float uShadowStrength;
uniform mediump sampler2DShadow uShadowMap;
layout(location = 0) out vec4 fragColor;

float KeyLight()
{
    return 1.0 - uShadowStrength * (1.0 - texture(uShadowMap, vShadow));
}

void main()
{
    fragColor = vec4(mix(vUnlit, vLit, KeyLight()), vAlpha);
}
#else
in vec3 vColor;
layout(location = 0) out vec4 fragColor;

void main()
{
    fragColor = vec4(vColor, vAlpha);
}
#endif
)";

const char* const ShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uLightViewProjection;
void main()
{
    gl_Position = uLightViewProjection * (aModel * vec4(aPosition, 1.0));
}
)";

const char* const ShadowFragment = R"(
void main()
{
}
)";

// Drawn without multisampling (no edges inside it), so each pixel is shaded once.
const char* const BackgroundVertex = R"(
layout(location = 0) in vec2 aCorner;
uniform vec4 uBottom;
uniform vec4 uTop;
out vec4 vColor;
void main()
{
    vColor = mix(uBottom, uTop, aCorner.y);
    gl_Position = vec4(aCorner * 2.0 - 1.0, 1.0, 1.0);
}
)";

// Dots on a square grid, each a little darker, with a soft rim about a pixel wide; squared
// distances only, as it runs on every pixel of the frame. uPattern: how much darker, dots per
// pixel, the dot's radius in cells.
const char* const BackgroundFragment = R"(
in vec4 vColor;
uniform vec3 uPattern;
layout(location = 0) out vec4 fragColor;
void main()
{
    vec2 f = fract(gl_FragCoord.xy * uPattern.y) - 0.5;
    float r = uPattern.z;
    float spot = clamp((r * r - dot(f, f)) / (2.0 * r * uPattern.y) + 0.5, 0.0, 1.0);
    fragColor = vec4(vColor.rgb * (1.0 - uPattern.x * spot), 1.0);
}
)";

} // namespace platform::scene_shaders
