#include "tools/levelcheck/Turns.h"

#include <algorithm>
#include <cmath>

namespace boltworks::check
{

namespace
{
float Wrap(float degrees)
{
    float d = std::fmod(degrees, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}
} // namespace

std::vector<View> TurnViews()
{
    std::vector<View> views;
    for (const float yaw : {0.0f, 45.0f, -45.0f, 90.0f, -90.0f, 135.0f, -135.0f, 180.0f})
        for (const float pitch : {0.0f, -35.0f, 35.0f, -70.0f, 70.0f})
        {
            // Steep tilts only from the four sides; the corners see enough at the milder ones.
            const bool side = std::fmod(std::abs(yaw), 90.0f) == 0.0f;
            if (std::abs(pitch) > 40.0f && !side) continue;
            views.push_back({yaw, pitch});
        }
    std::stable_sort(views.begin(), views.end(),
                     [](const View& a, const View& b)
                     { return std::abs(a.yaw) + std::abs(a.pitch) < std::abs(b.yaw) + std::abs(b.pitch); });
    return views;
}

float TurnPlan::Size() const
{
    return std::abs(firstPitch) + std::abs(yaw) + std::abs(lastPitch);
}

TurnPlan PlanTurn(const platform::Quat& from, const platform::Quat& to)
{
    // R = Rx(a) Ry(b) Rx(c): the model is turned by c about x, then b about y, then a about x.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(to * glm::inverse(from)));
    const auto at = [&m](int row, int column) { return m[column][row]; };
    const float b = std::acos(std::clamp(at(0, 0), -1.0f, 1.0f));
    float a = 0.0f, c = 0.0f;
    if (std::sin(b) > 1e-4f)
    {
        a = std::atan2(at(1, 0), -at(2, 0));
        c = std::atan2(at(0, 1), at(0, 2));
    }
    else
        a = std::atan2(at(2, 1), at(1, 1)); // about x alone, after a half turn about y when b is 180
    TurnPlan one{Wrap(glm::degrees(c)), Wrap(glm::degrees(b)), Wrap(glm::degrees(a))};
    TurnPlan other{Wrap(one.firstPitch + 180.0f), Wrap(-one.yaw), Wrap(one.lastPitch + 180.0f)};
    return other.Size() + 1e-3f < one.Size() ? other : one;
}

float AngleBetween(const platform::Quat& a, const platform::Quat& b)
{
    const float d = std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return glm::degrees(2.0f * std::acos(std::clamp(d, 0.0f, 1.0f)));
}

} // namespace boltworks::check
