/*
 * Checks how layer names are given numbers, how a pair of layers is kept from colliding, and which
 * layers a mask holds. The tests that change the table each build their own PhysicsLayers, so no
 * name or pair carries over.
 */
#include <gtest/gtest.h>

#include "platform/physics/PhysicsLayers.h"

using namespace platform;

TEST(PhysicsLayersTest, NamesAndNumbers)
{
    PhysicsLayers layers;
    EXPECT_EQ(layers.NameToLayer("Default"), 0);
    EXPECT_EQ(layers.NameToLayer("IgnoreRay"), 2);
    EXPECT_EQ(layers.NameToLayer("Bolt"), -1);
    const int bolt = layers.Add("Bolt");
    EXPECT_EQ(bolt, 1) << "the lowest free layer";
    EXPECT_EQ(layers.Add("Bolt"), bolt) << "adding a known name gives its layer";
    EXPECT_EQ(layers.Add("Part"), 3) << "built-in layers are never handed out";
    EXPECT_EQ(layers.LayerName(bolt), "Bolt");
    EXPECT_EQ(layers.LayerName(40), "");
    EXPECT_EQ(layers.MaskOf({"Bolt", "Part", "Nope"}), LayerMask::Of(1).With(3));
    // Layers 0 to 3 now belong to Default, Bolt, IgnoreRay and Part, so these names fill the rest
    // in order and the next one finds no room.
    for (int i = 4; i < LayerCount; ++i)
        EXPECT_EQ(layers.Add("L" + std::to_string(i)), i);
    EXPECT_EQ(layers.Add("OneTooMany"), -1);
}

TEST(PhysicsLayersTest, CollisionMatrixIsSymmetricAndDefaultsToAll)
{
    PhysicsLayers layers;
    EXPECT_TRUE(layers.Collides(5, 9));
    layers.SetCollision(5, 9, false);
    EXPECT_FALSE(layers.Collides(5, 9));
    EXPECT_FALSE(layers.Collides(9, 5));
    EXPECT_TRUE(layers.Collides(5, 5));
    // The pair was set as (5, 9), yet it shows in layer 9's mask too.
    EXPECT_EQ(layers.CollisionMask(9), LayerMask::All().Without(5));
}

TEST(PhysicsLayersTest, DefaultRaycastMaskSkipsOnlyIgnoreRay)
{
    for (int layer = 0; layer < LayerCount; ++layer)
        EXPECT_EQ(DefaultRaycastMask.Contains(layer), layer != IgnoreRayLayer) << layer;
    EXPECT_FALSE(LayerMask::All().Contains(-1));
    EXPECT_FALSE(LayerMask::All().Contains(LayerCount));
}
