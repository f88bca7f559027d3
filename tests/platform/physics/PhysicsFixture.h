#pragma once
// A started scene with a physics world registered, and builders for the
// shapes the physics tests put in it.

#include <gtest/gtest.h>

#include <memory>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/Scene.h"

namespace platform::testing
{

/// Twelve triangles of an axis-aligned cube around the origin.
inline std::shared_ptr<const CollisionMesh> CubeMesh(float half)
{
    auto mesh = std::make_shared<CollisionMesh>();
    for (int i = 0; i < 8; ++i)
        mesh->positions.push_back(
            Vec3((i & 1) ? half : -half, (i & 2) ? half : -half, (i & 4) ? half : -half));
    mesh->indices = {0, 1, 3, 0, 3, 2, 4, 7, 5, 4, 6, 7, 0, 4, 5, 0, 5, 1,
                     2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    return mesh;
}

struct PhysicsFixture : ::testing::Test
{
    PhysicsLayers layers;
    Services services;
    Scene scene{"Test", services};
    PhysicsWorld world{scene, layers};

    PhysicsFixture()
    {
        scene.GetServices().Add(world);
        scene.Start();
    }

    /// A node at `position` with a box collider of full size `size`.
    BoxCollider& AddBox(const char* name, Vec3 position, Vec3 size = Vec3(1.0f), Node* parent = nullptr)
    {
        Node& node = scene.CreateNode(name, parent);
        node.SetPosition(position);
        BoxCollider& box = node.AddComponent<BoxCollider>();
        box.size = size;
        return box;
    }

    /// Runs `frames` frames of 1/60 s (steps, then the end-of-frame flush).
    void Frames(int frames, float dt = 1.0f / 60.0f)
    {
        for (int i = 0; i < frames; ++i)
        {
            world.Step(dt);
            scene.FlushDestroyed();
        }
    }
};

} // namespace platform::testing
