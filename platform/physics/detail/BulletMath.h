#pragma once
// Internal to platform/physics: conversions between our math types and
// Bullet's. Only declared here so that no header pulls Bullet in; the .cpp
// files that call these include the Bullet headers themselves.

#include "platform/math/Math.h"

class btVector3;
class btQuaternion;
class btTransform;

namespace platform::detail
{

btVector3 ToBullet(const Vec3& v);
btQuaternion ToBullet(const Quat& q);
btTransform ToBullet(const Vec3& position, const Quat& rotation);
Vec3 FromBullet(const btVector3& v);
Quat FromBullet(const btQuaternion& q);

} // namespace platform::detail
