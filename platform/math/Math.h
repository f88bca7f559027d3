#pragma once
// Left-handed, y-up math with angles in degrees at the API.
// Euler angles (x, y, z) are applied about z first, then x, then y.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform
{

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float Epsilon = 1e-5f;

/// The rotation that Euler angles (degrees) describe: about z, then x, then y.
Quat EulerToQuat(const Vec3& degrees);

/// Euler angles (degrees, each in [0, 360)) of a rotation; inverse of EulerToQuat.
Vec3 QuatToEuler(const Quat& rotation);

/// A rotation of `degrees` about `axis` (need not be normalised).
Quat AngleAxis(float degrees, const Vec3& axis);

/// Rotates `rotation` about a world-space axis.
Quat RotateAboutWorldAxis(const Quat& rotation, float degrees, const Vec3& worldAxis);

/// Rotates `rotation` about one of its own (local) axes.
Quat RotateAboutLocalAxis(const Quat& rotation, float degrees, const Vec3& localAxis);

/// The local +z, +y and +x axes of a rotation in world space.
Vec3 Forward(const Quat& rotation);
Vec3 Up(const Quat& rotation);
Vec3 Right(const Quat& rotation);

/// Translation, rotation and scale as one matrix (scale first, then rotation, then translation).
Mat4 Compose(const Vec3& position, const Quat& rotation, const Vec3& scale);

/// Wraps an angle in degrees into [0, 360).
float WrapDegrees(float degrees);

/// The signed difference b - a in degrees, wrapped into (-180, 180].
float DeltaDegrees(float a, float b);

/// True when every component differs by at most `tolerance`.
bool NearlyEqual(const Vec3& a, const Vec3& b, float tolerance = 1e-4f);

/// True when both quaternions describe the same rotation within `toleranceDegrees`.
bool SameRotation(const Quat& a, const Quat& b, float toleranceDegrees = 0.01f);

} // namespace platform
