#pragma once
// A brief effect: each time its node is switched on it grows and fades for
// `life` seconds, then switches itself off (a burst, not a lasting object).

#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"

namespace boltworks
{

class OneShotEffect : public platform::ComponentOf<OneShotEffect>
{
public:
    float life = 0.5f;
    /// Scale at the end of the burst, from 1 at its start.
    float growTo = 1.4f;

    void Frame() override
    {
        auto& node = GetNode();
        if (elapsed_ == 0.0f)
            restScale_ = node.LocalScale();
        elapsed_ += GetScene().Get<platform::Time>().DeltaTime();
        const float t = elapsed_ / life;
        if (t >= 1.0f)
        {
            node.SetLocalScale(restScale_);
            SetAlpha(1.0f);
            node.SetActive(false);
            elapsed_ = 0.0f;
            return;
        }
        node.SetLocalScale(restScale_ * (1.0f + (growTo - 1.0f) * t));
        SetAlpha(1.0f - t);
    }

private:
    void SetAlpha(float alpha)
    {
        if (auto* renderer = GetNode().GetComponent<platform::MeshRenderer>(); renderer && renderer->MainMaterial())
        {
            platform::Vec4 c = renderer->MainMaterial()->GetColor(platform::Material::BaseColor);
            c.a = alpha;
            renderer->MainMaterial()->SetColor(platform::Material::BaseColor, c);
        }
    }

    float elapsed_ = 0.0f;
    platform::Vec3 restScale_{1.0f};
};

} // namespace boltworks
