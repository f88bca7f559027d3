#include "core/BoardFit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>

#include "platform/render/MeshRenderer.h"
#include "platform/scene/Node.h"

namespace boltworks
{

using platform::Vec2;
using platform::Vec3;

namespace
{
// Points around each end circle of the cylinder when its picture is measured; the circle is grown
// so the polygon through them lies outside it.
constexpr int CirclePoints = 48;
// How far the search looks for a distance that fits, and how finely it settles it.
constexpr float FarthestFit = 200.0f;
constexpr int SearchSteps = 40;

// Slices a turning model's height is cut into.
constexpr int TurnSlices = 24;

// Every mesh under `node` (itself included), shown or not, with the node that draws it.
void ForEachMesh(const platform::Node& node,
                 const std::function<void(const platform::Node&, const platform::Mesh&)>& visit)
{
    if (const auto* renderer = node.GetComponent<platform::MeshRenderer>(); renderer && renderer->mesh)
        visit(node, *renderer->mesh);
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        ForEachMesh(node.Child(i), visit);
}

// Every mesh vertex under `node` (itself included), shown or not, in world space.
template <class Visit> void ForEachVertex(const platform::Node& node, Visit&& visit)
{
    ForEachMesh(node,
                [&](const platform::Node& owner, const platform::Mesh& mesh)
                {
                    const platform::Mat4& world = owner.WorldMatrix();
                    for (const Vec3& p : mesh.positions)
                        visit(Vec3(world * platform::Vec4(p, 1.0f)));
                });
}

float HalfHeight(const CameraView& view)
{
    return std::tan(glm::radians(view.fieldOfView) * 0.5f);
}

// A view's projection with what does not depend on the point worked out once, for the many points
// a fit measures.
class Projection
{
public:
    explicit Projection(const CameraView& view)
        : position_(view.position), screen_(view.screen), inverse_(glm::inverse(view.rotation)),
          extent_(HalfHeight(view) * view.screen.x / view.screen.y, HalfHeight(view))
    {
    }
    Vec3 operator()(const Vec3& world) const
    {
        const Vec3 local = inverse_ * (world - position_);
        const Vec2 ndc = Vec2(local) / (extent_ * local.z);
        return Vec3((ndc + 1.0f) * 0.5f * screen_, local.z);
    }

private:
    Vec3 position_;
    Vec2 screen_;
    platform::Quat inverse_;
    Vec2 extent_;
};

// The distance along `direction` from which on each point (around the cylinder's middle at that
// distance) lands inside [low, high] and beyond the near plane, worked out in doubles; infinite where
// the view gives no such distance.
std::vector<double> InsideFrom(const CameraView& view, const Vec3& direction, Vec2 low, Vec2 high,
                               const std::vector<Vec3>& points)
{
    using DVec2 = glm::dvec2;
    using DVec3 = glm::dvec3;
    constexpr double Never = std::numeric_limits<double>::infinity();
    const glm::dquat inverse = glm::inverse(glm::dquat(view.rotation));
    const double half = std::tan(glm::radians(double(view.fieldOfView)) * 0.5);
    const DVec2 extent(half * double(view.screen.x) / double(view.screen.y), half);
    const DVec2 screen(view.screen);
    // The area's edges as slopes of the view: x / z and y / z of the camera's own axes.
    const DVec2 lowSlope = (DVec2(low) / screen * 2.0 - 1.0) * extent;
    const DVec2 highSlope = (DVec2(high) / screen * 2.0 - 1.0) * extent;
    // A point's place in the camera's axes at distance d is u * d + q.
    const DVec3 u = inverse * DVec3(direction);
    const double nearest = std::max(double(view.nearClip), 0.0);
    std::vector<double> from(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
    {
        const DVec3 q = inverse * DVec3(points[i]);
        double d = u.z > 0.0 ? (nearest - q.z) / u.z : Never;
        for (int axis = 0; axis < 2; ++axis)
        {
            // Inside the high edge: (u - s u.z) d <= s q.z - q; inside the low edge the other way round.
            const double toHigh = u[axis] - highSlope[axis] * u.z;
            const double toLow = u[axis] - lowSlope[axis] * u.z;
            d = std::max(d, toHigh < 0.0 ? (highSlope[axis] * q.z - q[axis]) / toHigh : Never);
            d = std::max(d, toLow > 0.0 ? (lowSlope[axis] * q.z - q[axis]) / toLow : Never);
        }
        from[i] = d >= -Never ? d : Never;
    }
    return from;
}

// How far below a tried distance a point's own must lie, as a fraction of the tried one, for the point
// to be left unmeasured: its picture is then inside by at least this share of the area's half size,
// around a ten-thousandth of the view and far more than a float's rounding.
double SkipSlack(const CameraView& view, Vec2 low, Vec2 high)
{
    const Vec2 halfArea = (high - low) / view.screen;
    const double smallest = std::max(double(std::min(halfArea.x, halfArea.y)), 1e-9);
    return std::clamp(1e-4 / smallest, 1e-2, 1.0);
}
} // namespace

Vec3 CameraView::Project(const Vec3& world) const
{
    return Projection(*this)(world);
}

Vec3 CameraView::Unproject(const Vec2& pixel, float depth) const
{
    const float half = HalfHeight(*this);
    const Vec2 ndc = pixel / screen * 2.0f - 1.0f;
    const Vec3 local(ndc.x * half * screen.x / screen.y * depth, ndc.y * half * depth, depth);
    return position + rotation * local;
}

Vec3 CameraView::RayThrough(const Vec2& pixel) const
{
    return glm::normalize(Unproject(pixel, 1.0f) - position);
}

TurnBounds ModelTurnBounds(const platform::Node& model)
{
    const Vec3 pivot = model.Position();
    // Each mesh as a cylinder of its own: its height and its farthest from the axis.
    std::vector<TurnBand> pieces;
    ForEachMesh(model,
                [&](const platform::Node& node, const platform::Mesh& mesh)
                {
                    const platform::Mat4& world = node.WorldMatrix();
                    TurnBand piece;
                    bool first = true;
                    // The hypotenuse as the maths library works it out for finite floats, taken once
                    // for the farthest point: the root and the rounding to float keep the order.
                    double farthest = 0.0;
                    for (const Vec3& local : mesh.positions)
                    {
                        const Vec3 p = Vec3(world * platform::Vec4(local, 1.0f)) - pivot;
                        farthest = std::max(farthest, double(p.x) * p.x + double(p.z) * p.z);
                        piece.bottom = first ? p.y : std::min(piece.bottom, p.y);
                        piece.top = first ? p.y : std::max(piece.top, p.y);
                        first = false;
                    }
                    piece.radius = float(std::sqrt(farthest));
                    if (!first) pieces.push_back(piece);
                });
    TurnBounds bounds;
    if (pieces.empty()) return bounds;
    bounds.bottom = pieces.front().bottom;
    bounds.top = pieces.front().top;
    for (const TurnBand& piece : pieces)
    {
        bounds.radius = std::max(bounds.radius, piece.radius);
        bounds.bottom = std::min(bounds.bottom, piece.bottom);
        bounds.top = std::max(bounds.top, piece.top);
    }
    // Even slices from the bottom up, each as wide as the widest piece reaching into it.
    const float height = bounds.top - bounds.bottom;
    bounds.bands.resize(TurnSlices);
    for (int i = 0; i < TurnSlices; ++i)
    {
        TurnBand& band = bounds.bands[std::size_t(i)];
        band.bottom = bounds.bottom + height * float(i) / float(TurnSlices);
        band.top = bounds.bottom + height * float(i + 1) / float(TurnSlices);
        for (const TurnBand& piece : pieces)
            if (piece.top >= band.bottom && piece.bottom <= band.top)
                band.radius = std::max(band.radius, piece.radius);
    }
    return bounds;
}

std::optional<float> FitDistance(const CameraView& view, const TurnBounds& bounds, Vec2 areaMin, Vec2 areaMax,
                                 float margin)
{
    const Vec2 low = areaMin + Vec2(margin), high = areaMax - Vec2(margin);
    if (high.x <= low.x || high.y <= low.y) return std::nullopt;
    const Vec3 direction = view.RayThrough((areaMin + areaMax) * 0.5f);
    // The circles to measure, around the cylinder's middle: both ends of every slice. A circle is grown
    // so the polygon through its points lies outside it.
    struct Circle
    {
        float height;
        float radius;
    };
    std::vector<Circle> circles;
    const float grow = 1.0f / std::cos(3.14159265f / CirclePoints);
    const float middle = bounds.Middle();
    if (bounds.bands.empty())
        circles = {{bounds.bottom - middle, bounds.radius * grow},
                   {bounds.top - middle, bounds.radius * grow}};
    for (const TurnBand& band : bounds.bands)
        if (band.radius > 0.0f)
            for (float height : {band.bottom, band.top})
            {
                // Neighbouring slices of one width share the circle where they meet: it is measured once.
                const Circle circle{height - middle, band.radius * grow};
                if (std::none_of(circles.begin(), circles.end(),
                                 [&](const Circle& c)
                                 { return c.height == circle.height && c.radius == circle.radius; }))
                    circles.push_back(circle);
            }
    const float halfHeight = (bounds.top - bounds.bottom) * 0.5f;
    // The circles' points around the middle, worked out once for every distance the search tries.
    std::array<Vec2, CirclePoints> around;
    for (int i = 0; i < CirclePoints; ++i)
    {
        const float a = 2.0f * 3.14159265f * float(i) / float(CirclePoints);
        around[std::size_t(i)] = Vec2(std::cos(a), std::sin(a));
    }
    std::vector<Vec3> points;
    points.reserve(circles.size() * CirclePoints);
    for (const Circle& circle : circles)
        for (const Vec2& unit : around)
            points.emplace_back(unit.x * circle.radius, circle.height, unit.y * circle.radius);
    // The picture at `distance`, by the circles: the nearest points of each are the largest, and a side
    // line of the picture runs between two of them. The point that last fell outside is tried first: at
    // a distance that does not fit it usually falls outside again.
    const Projection project(view);
    std::size_t lastOutside = 0;
    const auto outside = [&](const Vec3& centre, std::size_t i)
    {
        const Vec3 pixel = project(centre + points[i]);
        return pixel.z <= view.nearClip || pixel.x < low.x || pixel.x > high.x || pixel.y < low.y ||
               pixel.y > high.y;
    };
    // A point moves toward the middle of the area as the distance grows, so it is inside from one
    // distance on (worked out exactly below). A point whose distance lies well below the one tried is
    // inside there by far more than rounding could move it: only the others are measured.
    const std::vector<double> from = InsideFrom(view, direction, low, high, points);
    const double slack = SkipSlack(view, low, high);
    const auto fits = [&](float distance)
    {
        const Vec3 centre = view.position + direction * distance;
        if (!points.empty() && outside(centre, lastOutside)) return false;
        const double sure = double(distance) * (1.0 - slack);
        for (std::size_t i = 0; i < points.size(); ++i)
            if (!(from[i] <= sure) && outside(centre, i))
            {
                lastOutside = i;
                return false;
            }
        return true;
    };
    float near = view.nearClip + bounds.radius * grow + halfHeight, far = near;
    while (!fits(far))
    {
        near = far;
        far *= 2.0f;
        if (far > FarthestFit) return FarthestFit;
    }
    for (int step = 0; step < SearchSteps; ++step)
    {
        const float mid = (near + far) * 0.5f;
        // Settled to the last bit: the steps left could not move either end.
        if (mid == near || mid == far) break;
        (fits(mid) ? far : near) = mid;
    }
    return far;
}

LocalBox MeshBounds(const platform::Node& node)
{
    const platform::Quat inverse = glm::inverse(node.Rotation());
    const Vec3 origin = node.Position();
    LocalBox box;
    ForEachVertex(node,
                  [&](const Vec3& world)
                  {
                      const Vec3 p = inverse * (world - origin);
                      box.min = box.empty ? p : glm::min(box.min, p);
                      box.max = box.empty ? p : glm::max(box.max, p);
                      box.empty = false;
                  });
    return box;
}

RowPlace PlaceRow(const CameraView& view, const BoardLayout& layout, const Vec3& authored,
                  const platform::Quat& rotation, const LocalBox& bounds, float sideMargin)
{
    CameraView reference = view;
    reference.screen = ReferenceScreen;
    const Vec3 made = reference.Project(authored);
    const Vec2 fromBase = Vec2(made) - Vec2(ReferenceScreen.x * 0.5f, 0.0f);
    const Vec2 base((layout.safeMin.x + layout.safeMax.x) * 0.5f, layout.safeMin.y);
    const Vec2 pixel = base + fromBase * layout.unit;

    RowPlace place;
    place.position = view.Unproject(pixel, made.z);
    // Pixels per world unit grow with the screen's height at a fixed field of view; the row keeps its
    // size in interface units.
    place.scale = layout.unit * ReferenceScreen.y / view.screen.y;
    if (bounds.empty) return place;

    const float left = layout.safeMin.x + sideMargin, right = layout.safeMax.x - sideMargin;
    if (right <= left) return place;
    // Perspective makes the picture's width not quite proportional to the scale: a few rounds settle it.
    for (int round = 0; round < 4; ++round)
    {
        float lowest = pixel.x, highest = pixel.x;
        for (int corner = 0; corner < 8; ++corner)
        {
            const Vec3 local((corner & 1) ? bounds.max.x : bounds.min.x,
                             (corner & 2) ? bounds.max.y : bounds.min.y,
                             (corner & 4) ? bounds.max.z : bounds.min.z);
            const float x = view.Project(place.position + rotation * (local * place.scale)).x;
            lowest = std::min(lowest, x);
            highest = std::max(highest, x);
        }
        float shrink = 1.0f;
        if (lowest < left && pixel.x > lowest)
            shrink = std::min(shrink, (pixel.x - left) / (pixel.x - lowest));
        if (highest > right && highest > pixel.x)
            shrink = std::min(shrink, (right - pixel.x) / (highest - pixel.x));
        if (shrink >= 1.0f) break;
        place.scale *= std::max(shrink, 0.0f) * 0.999f;
    }
    return place;
}

} // namespace boltworks
