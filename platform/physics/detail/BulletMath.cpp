/*
 * Copies vectors, quaternions and poses component by component between the engine's math types and
 * Bullet's.
 */
#include "platform/physics/detail/BulletMath.h"

#include <LinearMath/btTransform.h>

namespace platform::detail
{

btVector3 ToBullet(const Vec3& v)
{
    return btVector3(v.x, v.y, v.z);
}

btQuaternion ToBullet(const Quat& q)
{
    // Bullet takes w last, Quat's constructor takes it first: identity is (0, 0, 0, 1) here.
    return btQuaternion(q.x, q.y, q.z, q.w);
}

btTransform ToBullet(const Vec3& position, const Quat& rotation)
{
    return btTransform(ToBullet(rotation), ToBullet(position));
}

Vec3 FromBullet(const btVector3& v)
{
    return Vec3(v.x(), v.y(), v.z());
}

Quat FromBullet(const btQuaternion& q)
{
    return Quat(q.w(), q.x(), q.y(), q.z());
}

} // namespace platform::detail
