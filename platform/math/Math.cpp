#include "platform/math/Math.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace platform
{

Quat EulerToQuat(const Vec3& degrees)
{
    const Vec3 r = glm::radians(degrees);
    const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

Vec3 QuatToEuler(const Quat& rotation)
{
    // For R = Ry * Rx * Rz: m[2][1] = -sin(x) (row 1, column 2), and so on.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // glm is column-major: m[col][row].
    const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y;
    float z;
    if (std::abs(sx) < 0.99999f)
    {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    }
    else
    {
        // Looking straight up or down: z and y turn about the same axis, so put it all in y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return Vec3(WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z)));
}

Quat AngleAxis(float degrees, const Vec3& axis)
{
    const float len = glm::length(axis);
    if (len < Epsilon)
        return Quat(1, 0, 0, 0);
    return glm::angleAxis(glm::radians(degrees), axis / len);
}

Quat RotateAboutWorldAxis(const Quat& rotation, float degrees, const Vec3& worldAxis)
{
    return glm::normalize(AngleAxis(degrees, worldAxis) * rotation);
}

Quat RotateAboutLocalAxis(const Quat& rotation, float degrees, const Vec3& localAxis)
{
    return glm::normalize(rotation * AngleAxis(degrees, localAxis));
}

Vec3 Forward(const Quat& rotation) { return rotation * Vec3(0, 0, 1); }
Vec3 Up(const Quat& rotation) { return rotation * Vec3(0, 1, 0); }
Vec3 Right(const Quat& rotation) { return rotation * Vec3(1, 0, 0); }

Mat4 Compose(const Vec3& position, const Quat& rotation, const Vec3& scale)
{
    Mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1.0f);
    return m;
}

float WrapDegrees(float degrees)
{
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f)
        d += 360.0f;
    // Also folds -0 into 0, so printed angles read cleanly.
    if (d >= 360.0f - 1e-4f || d == 0.0f)
        d = 0.0f;
    return d;
}

float DeltaDegrees(float a, float b)
{
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f)
        d -= 360.0f;
    else if (d <= -180.0f)
        d += 360.0f;
    return d;
}

bool NearlyEqual(const Vec3& a, const Vec3& b, float tolerance)
{
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance &&
           std::abs(a.z - b.z) <= tolerance;
}

bool SameRotation(const Quat& a, const Quat& b, float toleranceDegrees)
{
    // atan2 keeps small angles precise where acos of a dot product near 1 would not.
    const Quat d = glm::conjugate(glm::normalize(a)) * glm::normalize(b);
    const float angle = glm::degrees(2.0f * std::atan2(glm::length(Vec3(d.x, d.y, d.z)), std::abs(d.w)));
    return angle <= toleranceDegrees;
}

} // namespace platform
