#include "platform/physics/detail/Shapes.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <LinearMath/btConvexHullComputer.h>

#include "platform/physics/MeshCollider.h"
#include "platform/physics/detail/BulletMath.h"

namespace platform::detail
{

static_assert(sizeof(Vec3) == 3 * sizeof(btScalar),
              "mesh positions are handed to the simulation as they are");

namespace
{

ShapePtr BuildBox(const Vec3& halfExtents)
{
    auto box = std::make_shared<btBoxShape>(ToBullet(halfExtents));
    box->setMargin(0.0f);
    return box;
}

ShapePtr BuildCylinder(const Vec3& halfExtents)
{
    auto cylinder = std::make_shared<btCylinderShapeZ>(ToBullet(halfExtents));
    cylinder->setMargin(0.0f);
    return cylinder;
}

ShapePtr BuildSphere(const Vec3& halfExtents)
{
    // A sphere is a point with a margin: its radius is all margin, so it stays exact.
    return std::make_shared<btSphereShape>(halfExtents.x);
}

ShapePtr BuildCapsule(const Vec3& halfExtents)
{
    const float r = halfExtents.x;
    // Like the sphere, a capsule's roundness is its margin: a segment of the straight length.
    return std::make_shared<btCapsuleShapeZ>(r, std::max(0.0f, 2.0f * (halfExtents.z - r)));
}

// Only the hull's corners matter; the rest would slow every test against it. When no hull can be
// made of the points, they are all kept.
std::vector<btVector3> HullCornersOf(const std::vector<Vec3>& positions, const Vec3& scale)
{
    std::vector<Vec3> points;
    points.reserve(positions.size());
    for (const Vec3& p : positions)
        points.push_back(p * scale);
    btConvexHullComputer hull;
    std::vector<btVector3> corners;
    if (hull.compute(&points[0].x, int(sizeof(Vec3)), int(points.size()), 0.0f, 0.0f) >= 0 &&
        hull.vertices.size() > 0)
    {
        corners.reserve(std::size_t(hull.vertices.size()));
        for (int i = 0; i < hull.vertices.size(); ++i)
            corners.push_back(hull.vertices[i]);
    }
    else
    {
        corners.reserve(points.size());
        for (const Vec3& p : points)
            corners.push_back(ToBullet(p));
    }
    return corners;
}

// One hull being worked out ahead of the collider that needs it (PrepareHulls). Whoever comes to it
// first works it out: a thread of PrepareHulls or, when none has begun it yet, the collider itself,
// which then waits for no thread.
struct HullJob
{
    std::vector<Vec3> points;
    Vec3 scale{1.0f};
    std::atomic<bool> taken{false};
    std::promise<std::vector<btVector3>> promise;
    std::future<std::vector<btVector3>> corners = promise.get_future();

    bool Take() { return !taken.exchange(true); }
    void Work()
    {
        try
        {
            promise.set_value(HullCornersOf(points, scale));
        }
        catch (...)
        {
            promise.set_exception(std::current_exception());
        }
    }
};
struct PreparedHull
{
    std::weak_ptr<const CollisionMesh> mesh;
    int piece = 0;
    Vec3 scale{1.0f};
    std::shared_ptr<HullJob> job;
};
struct PreparedHulls
{
    std::mutex lock;
    std::vector<PreparedHull> hulls;
    // The threads working them out, joined when they are done with or at exit.
    std::vector<std::future<void>> work;
};

PreparedHulls& Prepared()
{
    static PreparedHulls prepared;
    return prepared;
}

// The prepared corners of a piece, taken out of the store (worked out here when no thread has begun
// them); nothing when none were prepared.
std::optional<std::vector<btVector3>> TakePrepared(const std::shared_ptr<const CollisionMesh>& mesh,
                                                   int piece, const Vec3& scale)
{
    PreparedHulls& prepared = Prepared();
    std::shared_ptr<HullJob> job;
    {
        const std::lock_guard<std::mutex> hold(prepared.lock);
        const auto it =
            std::find_if(prepared.hulls.begin(), prepared.hulls.end(),
                         [&](const PreparedHull& hull)
                         { return hull.piece == piece && hull.scale == scale && hull.mesh.lock() == mesh; });
        if (it == prepared.hulls.end()) return std::nullopt;
        job = std::move(it->job);
        prepared.hulls.erase(it);
    }
    if (job->Take()) job->Work();
    return job->corners.get();
}

std::shared_ptr<btConvexHullShape> HullShape(const std::vector<btVector3>& corners)
{
    auto shape = std::make_shared<btConvexHullShape>();
    for (const btVector3& corner : corners)
        shape->addPoint(corner, false);
    shape->setMargin(0.0f);
    shape->recalcLocalAabb();
    return shape;
}

} // namespace

std::shared_ptr<btBvhTriangleMeshShape> ShapeFactory::Tree(const std::shared_ptr<const CollisionMesh>& mesh)
{
    if (auto cached = trees_[mesh.get()].lock()) return cached;
    std::erase_if(trees_, [](const auto& entry) { return entry.second.expired(); });
    if (!mesh->Problem().empty()) return nullptr;
    // The arrays point straight into the mesh, which the tree keeps alive.
    auto arrays = std::make_shared<btTriangleIndexVertexArray>(
        int(mesh->indices.size() / 3),
        reinterpret_cast<int*>(const_cast<std::uint32_t*>(mesh->indices.data())),
        int(3 * sizeof(std::uint32_t)), int(mesh->positions.size()),
        const_cast<btScalar*>(&mesh->positions[0].x), int(sizeof(Vec3)));
    std::shared_ptr<btBvhTriangleMeshShape> tree(new btBvhTriangleMeshShape(arrays.get(), true),
                                                 [arrays, mesh](btBvhTriangleMeshShape* t) { delete t; });
    tree->setMargin(0.0f);
    trees_[mesh.get()] = tree;
    return tree;
}

const std::vector<btVector3>& ShapeFactory::Corners(const std::shared_ptr<const CollisionMesh>& mesh,
                                                    int piece, const std::vector<Vec3>& points,
                                                    const Vec3& scale)
{
    std::erase_if(hulls_, [](const HullCorners& hull) { return hull.mesh.expired(); });
    for (const HullCorners& hull : hulls_)
        if (hull.piece == piece && hull.scale == scale && hull.mesh.lock() == mesh) return hull.corners;
    if (auto prepared = TakePrepared(mesh, piece, scale))
        hulls_.push_back({mesh, piece, scale, std::move(*prepared)});
    else
        hulls_.push_back({mesh, piece, scale, HullCornersOf(points, scale)});
    return hulls_.back().corners;
}

ShapePtr ShapeFactory::Pieces(const std::shared_ptr<const CollisionMesh>& mesh, const Vec3& scale)
{
    auto compound = std::make_shared<btCompoundShape>(true, int(mesh->convexPieces.size()));
    std::vector<std::shared_ptr<btConvexHullShape>> pieces;
    for (std::size_t i = 0; i < mesh->convexPieces.size(); ++i)
    {
        pieces.push_back(HullShape(Corners(mesh, int(i), mesh->convexPieces[i], scale)));
        compound->addChildShape(btTransform::getIdentity(), pieces.back().get());
    }
    compound->setMargin(0.0f);
    // The union keeps its pieces alive.
    return ShapePtr(compound.get(),
                    [compound, pieces](btCollisionShape*) mutable
                    {
                        compound.reset();
                        pieces.clear();
                    });
}

ShapePtr ShapeFactory::Build(const ColliderGeometry& geometry)
{
    using Kind = ColliderGeometry::Kind;
    switch (geometry.kind)
    {
    case Kind::None:
        return nullptr;
    case Kind::Box:
        return BuildBox(geometry.halfExtents);
    case Kind::Cylinder:
        return BuildCylinder(geometry.halfExtents);
    case Kind::Sphere:
        return BuildSphere(geometry.halfExtents);
    case Kind::Capsule:
        return BuildCapsule(geometry.halfExtents);
    case Kind::ConvexHull:
        if (!geometry.mesh || !geometry.mesh->Problem().empty()) return nullptr;
        return HullShape(Corners(geometry.mesh, -1, geometry.mesh->positions, geometry.scale));
    case Kind::ConvexPieces:
        if (!geometry.mesh || !geometry.mesh->Problem().empty()) return nullptr;
        return Pieces(geometry.mesh, geometry.scale);
    case Kind::TriangleMesh:
    {
        // A flattened mesh has nothing to hit, and ray tests divide by the scale.
        if (!geometry.mesh || std::abs(geometry.scale.x * geometry.scale.y * geometry.scale.z) < 1e-12f)
            return nullptr;
        auto tree = Tree(geometry.mesh);
        if (!tree) return nullptr;
        return ShapePtr(new btScaledBvhTriangleMeshShape(tree.get(), ToBullet(geometry.scale)),
                        [tree](btCollisionShape* s) { delete s; });
    }
    }
    return nullptr;
}

} // namespace platform::detail

namespace platform
{

void PrepareHulls(const std::vector<std::shared_ptr<const CollisionMesh>>& meshes, const Vec3& scale)
{
    // Each piece's points are copied for the threads, so a mesh dropped meanwhile is not kept alive.
    auto jobs = std::make_shared<std::vector<std::shared_ptr<detail::HullJob>>>();
    detail::PreparedHulls& prepared = detail::Prepared();
    const std::lock_guard<std::mutex> hold(prepared.lock);
    std::erase_if(prepared.hulls, [](const detail::PreparedHull& hull) { return hull.mesh.expired(); });
    for (const std::shared_ptr<const CollisionMesh>& mesh : meshes)
    {
        if (!mesh || mesh->convexPieces.empty() || !mesh->Problem().empty()) continue;
        if (mesh->primitive.kind != CollisionPrimitive::Kind::None && mesh->primitive.Usable()) continue;
        for (std::size_t i = 0; i < mesh->convexPieces.size(); ++i)
        {
            auto job = std::make_shared<detail::HullJob>();
            job->points = mesh->convexPieces[i];
            job->scale = scale;
            jobs->push_back(job);
            prepared.hulls.push_back({mesh, int(i), scale, std::move(job)});
        }
    }
    if (jobs->empty()) return;
    // One thread goes through them in turn: the colliders take any it has not begun when they come to
    // them, so a second thread (and its memory) would buy little.
    const auto work = [jobs]
    {
        for (const std::shared_ptr<detail::HullJob>& job : *jobs)
            if (job->Take()) job->Work();
    };
    std::erase_if(prepared.work, [](const std::future<void>& done)
                  { return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
    try
    {
        prepared.work.push_back(std::async(std::launch::async, work));
    }
    catch (const std::system_error&)
    {
        // No thread to spare: each collider works out its own hull when it comes to it.
    }
}

} // namespace platform
