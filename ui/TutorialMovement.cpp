/*
 * Runs a tap-this-bolt tutorial as a small state machine polled once per frame. FirstFrame locks
 * the board and places the marker; Frame then waits for a press on the bolt, and the flags first
 * and second move it on to the timed turn hint and the closing hint. The board lock taken at the
 * start is released from Frame, apart from the hint timer.
 */
#include "ui/TutorialMovement.h"

#include "board/BoltManager.h"
#include "meta/KeyConstants.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/input/Input.h"
#include "platform/scene/Scene.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"

namespace boltworks
{

void TutorialMovement::FirstFrame()
{
    if (!Begin(KeyConstants::Tutorial1)) return;
    if (levelManger) levelManger->IsBlock.Lock(LockHolder::Tutorial);
    if (marker && bolt)
        if (const platform::Camera* camera = platform::Camera::Main(GetScene()))
        {
            // The bolt lives in the 3D scene and the marker in the overlay, so the position goes
            // through screen pixels. It is computed once here and does not follow later camera
            // movement.
            const platform::Vec3 pixel =
                camera->WorldToScreenPoint(bolt->Position(), GetScene().Get<platform::Screen>());
            PlaceOverPixel(*marker, platform::Vec2(pixel));
        }
    if (Circles) Pulse(*Circles, CirclesPulseScale, CirclesPulseTime);
}

bool TutorialMovement::TryHitBolt()
{
    // The board's own ray: it passes through rails as a tap on the board does.
    const BoltManager* hit = levelManger ? levelManger->TryHitBolt() : nullptr;
    // Compares node identity, so a hit on another bolt, no hit, or an unset bolt all give false.
    return hit && bolt && &hit->GetNode() == bolt;
}

void TutorialMovement::Frame()
{
    if (second) return;
    const platform::Input& input = GetScene().Get<platform::Input>();
    if (first)
    {
        // Waits until the pointer is neither down nor in its release frame; unlocking on the
        // release frame would let the board see that same release. This runs before the delay
        // check, so the board can free up while the turn hint still shows.
        if (holdingTap && !input.GetPointer(0) && !input.GetPointerUp(0))
        {
            holdingTap = false;
            if (levelManger) levelManger->IsBlock.Unlock(LockHolder::Tutorial);
        }
        if (delayRot > 0.0f)
        {
            // The frame that crosses zero still returns: with 0.01 left and a 0.016 step it
            // becomes -0.006, and the hints swap on the next frame.
            delayRot -= GetScene().Get<platform::Time>().DeltaTime();
            return;
        }
        if (Rotate) Rotate->SetActive(false);
        if (Info2) Info2->SetActive(false);
        if (Info3) Info3->SetActive(true);
        second = true;
        Finish();
        return;
    }
    if (!input.GetPointerDown(0) || !TryHitBolt()) return;
    if (Circles) GetScene().Get<platform::Tweens>().KillTweensOf(*Circles);
    if (Finger) Finger->SetActive(false);
    if (Circles) Circles->SetActive(false);
    // Taken while the board is still held; the board goes free once this press has ended.
    if (levelManger) levelManger->TryExtractScrew(true);
    holdingTap = true;
    if (Info1) Info1->SetActive(false);
    if (Info2) Info2->SetActive(true);
    if (Rotate) Rotate->SetActive(true);
    first = true;
}

void TutorialMovement::RemapReferences(const platform::CloneMap& map)
{
    levelManger = map.Map(levelManger);
    bolt = map.Map(bolt);
    marker = map.Map(marker);
    Finger = map.Map(Finger);
    Circles = map.Map(Circles);
    Rotate = map.Map(Rotate);
    Info1 = map.Map(Info1);
    Info2 = map.Map(Info2);
    Info3 = map.Map(Info3);
}

} // namespace boltworks
