#include "platform/physics/detail/Overlap.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btConcaveShape.h>
#include <BulletCollision/CollisionShapes/btConvexShape.h>
#include <BulletCollision/CollisionShapes/btTriangleCallback.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <LinearMath/btTransform.h>

namespace platform::detail
{

namespace
{

bool ConvexTouching(const btConvexShape& a, const btTransform& poseA, const btConvexShape& b,
                    const btTransform& poseB, float tolerance)
{
    btGjkEpaSolver2::sResults result;
    const btVector3 guess = poseB.getOrigin() - poseA.getOrigin();
    // Distance answers for shapes apart; for overlapping ones (and the rare
    // case it cannot decide, which happens only when they all but touch) it
    // says so without measuring the overlap.
    if (!btGjkEpaSolver2::Distance(&a, poseA, &b, poseB, guess, result)) return true;
    // The distance is between the shapes without their margins; spheres and capsules are
    // all margin (a point or a segment rounded by it), every other shape here has none.
    return result.distance - a.getMargin() - b.getMargin() <= tolerance;
}

// Tests the triangles of a mesh near a convex shape until one touches it.
struct TrianglesTouching : btTriangleCallback
{
    TrianglesTouching(const btConvexShape& c, const btTransform& p, float t)
        : convex(c), pose(p), tolerance(t)
    {
    }
    void processTriangle(btVector3* corners, int, int) override
    {
        if (touching) return;
        // A triangle without area has no side to touch.
        if ((corners[1] - corners[0]).cross(corners[2] - corners[0]).length2() <= 1e-24f) return;
        btTriangleShape triangle(corners[0], corners[1], corners[2]);
        triangle.setMargin(0.0f);
        touching = ConvexTouching(convex, pose, triangle, btTransform::getIdentity(), tolerance);
    }
    const btConvexShape& convex;
    // The convex shape's pose in the mesh's own space.
    btTransform pose;
    float tolerance;
    bool touching = false;
};

bool MeshTouching(const btConvexShape& convex, const btTransform& convexPose, const btConcaveShape& mesh,
                  const btTransform& meshPose, float tolerance)
{
    const btTransform local = meshPose.inverse() * convexPose;
    btVector3 low;
    btVector3 high;
    convex.getAabb(local, low, high);
    const btVector3 slack(tolerance, tolerance, tolerance);
    TrianglesTouching triangles(convex, local, tolerance);
    mesh.processAllTriangles(&triangles, low - slack, high + slack);
    return triangles.touching;
}

} // namespace

bool Touching(const btCollisionShape& a, const btTransform& poseA, const btCollisionShape& b,
              const btTransform& poseB, float tolerance)
{
    // A union of pieces touches what any of its pieces touches.
    if (a.isCompound())
    {
        const auto& pieces = static_cast<const btCompoundShape&>(a);
        for (int i = 0; i < pieces.getNumChildShapes(); ++i)
            if (Touching(*pieces.getChildShape(i), poseA * pieces.getChildTransform(i), b, poseB, tolerance))
                return true;
        return false;
    }
    if (b.isCompound()) return Touching(b, poseB, a, poseA, tolerance);
    if (a.isConvex() && b.isConvex())
        return ConvexTouching(static_cast<const btConvexShape&>(a), poseA,
                              static_cast<const btConvexShape&>(b), poseB, tolerance);
    if (a.isConvex() && b.isConcave())
        return MeshTouching(static_cast<const btConvexShape&>(a), poseA,
                            static_cast<const btConcaveShape&>(b), poseB, tolerance);
    if (a.isConcave() && b.isConvex())
        return MeshTouching(static_cast<const btConvexShape&>(b), poseB,
                            static_cast<const btConcaveShape&>(a), poseA, tolerance);
    return false;
}

} // namespace platform::detail
