// The end of the level: the report of the finished game, the win screen with
// its reward and effects, the loss screen with its revive, and the ways out:
// at once (retry), or after the coins have flown into the balance (continue,
// the roulette).

#include <algorithm>
#include <cmath>
#include <string>

#include "meta/LevelControllerSO.h"
#include "meta/SaveExtension.h"
#include "platform/feedback/Analytics.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/settings/Settings.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "ui/CanvasManager.h"

namespace boltworks
{

namespace
{
// Where the coins head for, in the emitter's simulation space.
platform::Vec3 FlightTarget(const platform::ParticleSystem& emitter, const platform::Node& point)
{
    if (emitter.Def().layer == platform::ParticleLayer::Interface)
        if (const auto rect = platform::LaidOutRect(point)) return emitter.PixelToSimulation(rect->Center());
    return emitter.WorldToSimulation(point.Position());
}

// A tween that never ends, back and forth or over again.
platform::TweenOptions Endlessly(platform::Easing ease, platform::LoopMode mode)
{
    platform::TweenOptions options;
    options.ease = ease;
    options.loops = platform::Endless;
    options.loopMode = mode;
    return options;
}
} // namespace

platform::Random& CanvasManager::SharedRandom() const
{
    return GetScene().Get<platform::Random>();
}

void CanvasManager::ShowEndScreen()
{
    // One screen per end: a later end while it is open (a screw still in flight) shows nothing new.
    if (endScreen != EndScreen::None) return;
    const bool won = levelManager && levelManager->IsWin;
    if (auto* analytics = GetScene().Find<platform::Analytics>())
    {
        const int levelNumber = SaveExtension::GetSave(Store(), KeyConstants::FakeLevel);
        const int score = levelManager ? static_cast<int>(levelManager->GetScore()) : 0;
        analytics->Report({"game_finished", {{"won", won}, {"score", score}, {"level", levelNumber}}});
    }
    endScreen = won ? EndScreen::Win : EndScreen::Loss;
    if (won)
        ShowWinScreen();
    else
        ShowLoseScreen();
}

void CanvasManager::ShowWinScreen()
{
    // Stored now, so leaving the level any way keeps it; paid once, however often the screen opens.
    if (!rewardPaid)
    {
        oldMoney = Money();
        SaveExtension::SetSave(Store(), KeyConstants::Money, oldMoney + Reward);
        rewardPaid = true;
        endReward = Reward;
    }
    if (endMoneyText) endMoneyText->text = std::to_string(oldMoney);
    if (rewardText) rewardText->text = "+" + std::to_string(endReward);
    if (!winScreen) return;
    winScreen->SetTakesInput(true);

    platform::Tweens& tweens = GetScene().Get<platform::Tweens>();
    platform::Sequence show;
    show.target = GetNode().Ref();
    show.At(WinShowAt,
            [this, &tweens]
            {
                PlayClip(SoundType::Win);
                for (platform::Node* confetti : {confettiEffect, confettiEffect1})
                    if (confetti) confetti->SetActive(true);
                platform::UiGroup* screen = winScreen;
                platform::TweenOptions fade;
                fade.target = screen->GetNode().Ref();
                tweens.Value(
                    0.0f, 1.0f, WinFadeTime, [screen](float a) { screen->alpha = a; }, fade);
                if (rays)
                    tweens.SpinBy(*rays, 360.0f, platform::Vec3(0.0f, 0.0f, 1.0f), RaysTurnTime,
                                  Endlessly(platform::Easing::Linear, platform::LoopMode::Restart));
                const auto pulse = Endlessly(platform::Easing::InOutSine, platform::LoopMode::BackAndForth);
                if (scaleRay) tweens.ScaleTo(*scaleRay, platform::Vec3(ScaleRayTo), RayPulseTime, pulse);
                if (scaleRay2) tweens.ScaleTo(*scaleRay2, platform::Vec3(ScaleRay2To), RayPulseTime, pulse);
            });
    show.At(ShineAt, [this] { PlayClip(SoundType::Shine); });
    tweens.Play(std::move(show));
}

bool CanvasManager::CanRevive() const
{
    // The first locked box becomes the one to open; it opens only for a colour still to come.
    return levelManager && levelManager->HaveCloseBoxSlots() && levelManager->CanChangeNextColor();
}

void CanvasManager::ShowLoseScreen()
{
    if (loseInfoText && screwText) loseInfoText->text = screwText->text;
    PlayClip(SoundType::Lose);
    const bool revive = CanRevive();
    if (withRevive) withRevive->SetActive(revive);
    if (onlyReload) onlyReload->SetActive(!revive);
    const std::string price = std::to_string(ReviveCost);
    if (reviveBlockText) reviveBlockText->text = price;
    if (reviveText) reviveText->text = price;
    const int m = Money();
    if (blockRevive) blockRevive->SetActive(m < ReviveCost);
    if (reviveButton) reviveButton->enabled = m >= ReviveCost;
    if (!loseScreen) return;
    loseScreen->SetTakesInput(true);
    PopIn(*loseScreen, popup, nullptr, LossPopTime);
}

void CanvasManager::BuyRevive()
{
    if (!levelManager || endScreen != EndScreen::Loss) return;
    const int m = Money();
    // The button is only on when the coins cover the price; this keeps the balance from going below 0.
    if (m < ReviveCost) return;
    SetAbilitiesState(false);
    if (!UseAbility(AbilityType::ReviveContainer))
    {
        // No colour left to give (it went since the offer): nothing is charged, retry is the way on.
        if (withRevive) withRevive->SetActive(false);
        if (onlyReload) onlyReload->SetActive(true);
        return;
    }
    SaveExtension::SetSave(Store(), KeyConstants::Money, m - ReviveCost);
    SetMoneyText();
    // The board stays held until the box has come in; the booster row returns then.
    CloseEndScreen();
}

void CanvasManager::CloseEndScreen()
{
    endScreen = EndScreen::None;
    for (platform::UiGroup* screen : {winScreen, loseScreen})
    {
        if (!screen) continue;
        GetScene().Get<platform::Tweens>().KillTweensOf(screen->GetNode());
        screen->SetTakesInput(false);
        screen->alpha = 0.0f;
    }
}

std::string CanvasManager::NextSceneName()
{
    if (levelManager && levelManager->IsWin && levelManager->LevelController)
        return levelManager->LevelController->GetNextLevel(Store(), SharedRandom());
    return GetScene().Get<platform::SceneManager>().ActiveSceneName();
}

void CanvasManager::LoadNextScene(bool isForce, bool isAd)
{
    if (isForce)
    {
        LoadScene(NextSceneName());
        return;
    }
    // One exit per level: a second one would advance the level sequence again.
    if (leaving) return;
    leaving = true;
    if (isAd && moneyParticles) moneyParticles->SetMaxParticles(AdExitParticles);
    if (adEndButton) adEndButton->enabled = false;
    if (continueButton) continueButton->enabled = false;

    platform::Tweens& tweens = GetScene().Get<platform::Tweens>();
    platform::Routines& routines = GetScene().Get<platform::Routines>();
    moneyFlight = routines.Start(MoneyAnim(), GetNode().Ref());
    platform::Sequence exit;
    exit.target = GetNode().Ref();
    exit.At(ExitMoneySound, [this] { PlayClip(SoundType::Money); });
    exit.At(ExitCountStart,
            [this, &tweens]
            {
                platform::TextLabel* label = endMoneyText;
                platform::TweenOptions count;
                count.target = GetNode().Ref();
                tweens.Value(
                    static_cast<float>(oldMoney), static_cast<float>(Money()), ExitCountTime,
                    [label](float value)
                    {
                        if (label) label->text = std::to_string(static_cast<long long>(std::floor(value)));
                    },
                    count);
            });
    exit.At(ExitLoad,
            [this, &routines]
            {
                routines.Stop(moneyFlight);
                LoadScene(NextSceneName());
            });
    tweens.Play(std::move(exit));
}

platform::Routine CanvasManager::MoneyAnim()
{
    PlayClip(SoundType::Poof);
    if (moneyEffect) moneyEffect->SetActive(true);
    co_await platform::Wait(FlightSnapshotAt);
    if (!moneyParticles) co_return;
    platform::ParticleSystem& emitter = *moneyParticles;
    const platform::Time& time = GetScene().Get<platform::Time>();

    // One snapshot for the whole flight; it is written back every step and never read again.
    std::vector<platform::Particle> particles(static_cast<std::size_t>(std::max(emitter.MaxParticles(), 0)));
    const int activeCount = emitter.GetParticles(particles);
    int indexParticle = 1;
    float delay = 0.0f;
    float elapsedTime = 0.0f;
    // Only the live coins leave in random order: shuffling the dead entries in among them
    // would write those back as coins and leave live ones behind.
    Shuffle(std::span(particles).first(static_cast<std::size_t>(activeCount)));

    for (;;)
    {
        elapsedTime += time.DeltaTime();
        const float t = std::clamp(elapsedTime / FlightPullTime, 0.0f, 1.0f);
        co_await platform::Wait(FlightStepWait);

        const platform::Vec3 target = moneyPoint ? FlightTarget(emitter, *moneyPoint) : platform::Vec3(0.0f);
        for (int i = 0; i < std::min(indexParticle, activeCount); ++i)
        {
            platform::Particle& coin = particles[static_cast<std::size_t>(i)];
            coin.position = glm::mix(coin.position, target, t);
        }
        emitter.SetParticles(particles, activeCount);
        delay += FlightDelayStep;
        // Every third step (the tenths add up to a hair under or over 0.3).
        if (delay >= FlightReleaseDelay - 1e-4f)
        {
            indexParticle = std::min(indexParticle + 1, activeCount);
            delay = 0.0f;
        }
    }
}

} // namespace boltworks
