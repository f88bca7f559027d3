/*
 * Checks the mapping between screen pixels and world space in both directions, and which camera a
 * scene picks as its main one. The mapping is tested with perspective and orthographic cameras,
 * first as a round trip and then against the projection and view matrices, since a round trip
 * alone would still pass if both directions shared the same error. A further test uses a camera
 * with a plain pose to pin down signs, the screen origin and the field of view.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/scene/Scene.h"

using namespace platform;

namespace
{

struct CameraTest : ::testing::Test
{
    Services services;
    Scene scene{"Test", services};
    Screen screen; // 540 x 960

    Camera& AddCamera(const char* name, bool orthographic = false)
    {
        Node& node = scene.CreateNode(name);
        // Off the origin and turned, so a mapping that ignores the pose shows.
        node.SetPosition({1.0f, 2.0f, -8.0f});
        node.SetEuler({10.0f, 20.0f, 5.0f});
        Camera& camera = node.AddComponent<Camera>();
        camera.orthographic = orthographic;
        return camera;
    }
};

} // namespace

TEST_F(CameraTest, ScreenRayAndWorldToScreenAreInverses)
{
    // The centre, two opposite corners and two uneven points, so that swapped or mirrored axes
    // show up.
    const Vec2 pixels[] = {{270, 480}, {0, 0}, {540, 960}, {13, 900}, {500, 37}};
    for (bool orthographic : {false, true})
    {
        const Camera& camera = AddCamera("cam", orthographic);
        for (Vec2 pixel : pixels)
        {
            SCOPED_TRACE(::testing::Message()
                         << (orthographic ? "ortho " : "persp ") << pixel.x << "," << pixel.y);
            const Ray ray = camera.ScreenPointToRay(pixel, screen);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            // Depth is measured from the camera, so the ray's origin comes back with the near clip
            // distance as z, not zero. That point alone says nothing about the direction; the
            // second one, 20 units along, does.
            const Vec3 atNear = camera.WorldToScreenPoint(ray.origin, screen);
            EXPECT_NEAR(atNear.x, pixel.x, 1e-2f);
            EXPECT_NEAR(atNear.y, pixel.y, 1e-2f);
            EXPECT_NEAR(atNear.z, camera.nearClip, 1e-4f) << "the ray starts on the near plane";
            const Vec3 far = camera.WorldToScreenPoint(ray.At(20.0f), screen);
            EXPECT_NEAR(far.x, pixel.x, 1e-2f);
            EXPECT_NEAR(far.y, pixel.y, 1e-2f);
        }
    }
}

TEST_F(CameraTest, ScreenMappingAgreesWithTheRenderMatrices)
{
    const Vec3 points[] = {{0.0f, 0.0f, 0.0f}, {3.0f, -1.0f, 4.0f}, {-2.0f, 5.0f, 10.0f}};
    for (bool orthographic : {false, true})
    {
        const Camera& camera = AddCamera("cam", orthographic);
        const Mat4 viewProjection = camera.ProjectionMatrix(screen.Aspect()) * camera.ViewMatrix();
        for (const Vec3& world : points)
        {
            const Vec4 clip = viewProjection * Vec4(world, 1.0f);
            const Vec2 ndc = Vec2(clip) / clip.w;
            // Ndc runs from -1 to 1 and pixels from 0 to the screen size, so an ndc of (0, 0)
            // becomes (270, 480) on the 540 x 960 screen.
            const Vec2 expected = (ndc + 1.0f) * 0.5f * screen.Size();
            const Vec3 got = camera.WorldToScreenPoint(world, screen);
            EXPECT_NEAR(got.x, expected.x, 1e-2f);
            EXPECT_NEAR(got.y, expected.y, 1e-2f);
            const Vec3 inView = Vec3(camera.ViewMatrix() * Vec4(world, 1.0f));
            EXPECT_NEAR(got.z, inView.z, 1e-4f) << "z is the distance along the view axis";
        }
    }
}

TEST_F(CameraTest, ScreenOriginIsBottomLeftAndTheCameraLooksAlongForward)
{
    // Left unposed, unlike the cameras from AddCamera, so the expected directions can be read
    // straight off the axes.
    Camera& camera = scene.CreateNode("cam").AddComponent<Camera>();
    const Ray centre = camera.ScreenPointToRay({270, 480}, screen);
    EXPECT_TRUE(NearlyEqual(centre.direction, {0, 0, 1}, 1e-6f));
    // Pixel (0, 0) sees the lower left: -x and -y in a left-handed, y-up world looking down +z.
    const Ray corner = camera.ScreenPointToRay({0, 0}, screen);
    EXPECT_LT(corner.direction.x, 0.0f);
    EXPECT_LT(corner.direction.y, 0.0f);
    // 60 degrees vertical: the top edge is 30 degrees up.
    const Ray top = camera.ScreenPointToRay({270, 960}, screen);
    // On the centre column x is zero, so y and z alone give the ray's elevation.
    EXPECT_NEAR(glm::degrees(std::atan2(top.direction.y, top.direction.z)), 30.0f, 1e-3f);
}

TEST_F(CameraTest, MainPrefersTheMarkedActiveEnabledCamera)
{
    EXPECT_EQ(Camera::Main(scene), nullptr);
    Camera& plain = scene.CreateNode("plain").AddComponent<Camera>();
    Camera& hidden = scene.CreateNode("hidden").AddComponent<Camera>();
    Camera& marked = scene.CreateNode("marked").AddComponent<Camera>();
    // The mark does not help a camera on an inactive node: plain wins until a usable camera is
    // marked.
    hidden.isMain = true;
    hidden.GetNode().SetActive(false);
    EXPECT_EQ(Camera::Main(scene), &plain) << "no usable marked camera: the first active one";
    marked.isMain = true;
    EXPECT_EQ(Camera::Main(scene), &marked);
    marked.enabled = false;
    EXPECT_EQ(Camera::Main(scene), &plain);
}
