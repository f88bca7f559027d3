// Emitters in a real runtime, stepped frame by frame with no renderer: how
// many particles live when, where they go, and what game code can read and
// write back.

#include "tests/platform/particles/ParticleRun.h"

#include <string>
#include <vector>

#include "platform/particles/ParticleBatch.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

using namespace particle_test;

namespace
{

// Steps emitters through ParticleRun and compares the live particles with values worked out by
// hand. A test adjusts a definition, usually from Burst or Lively, has the scene built around it,
// runs a number of frames and then reads counts, positions or the quads made by
// ParticleBatchBuilder. Lifetimes are often set far beyond the run, so the live count equals the
// number born. Same compares fields with exact float equality because a replay or a trimmed list
// must match to the bit, while computed motion is checked with tolerances.
bool Same(const Particle& a, const Particle& b)
{
    return a.position == b.position && a.velocity == b.velocity &&
           a.remainingLifetime == b.remainingLifetime && a.startLifetime == b.startLifetime &&
           a.startSize == b.startSize && a.startColor == b.startColor && a.rotation == b.rotation &&
           a.angularVelocity == b.angularVelocity && a.flip == b.flip && a.flipSpeed == b.flipSpeed;
}

/// Everything random at once: a ball of directions, ranges and a palette.
ParticleSystemDef Lively()
{
    // Each range and the palette give the random sequence something to decide, so a change of seed
    // or of drawing order shows up in the particles' fields.
    ParticleSystemDef def;
    def.shape = EmitShape::Sphere;
    def.radius = 0.5f;
    def.rateOverTime = 40.0f;
    def.bursts = {ParticleBurst{0.0f, 25}};
    def.startLifetime = FloatRange(0.5f, 2.0f);
    def.startSpeed = FloatRange(1.0f, 4.0f);
    def.startSize = FloatRange(0.1f, 0.3f);
    def.startRotation = FloatRange(0.0f, 360.0f);
    def.angularVelocity = FloatRange(-90.0f, 90.0f);
    def.flipSpeed = FloatRange(100.0f, 300.0f);
    def.palette = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    def.gravity = Vec3(0.0f, -9.8f, 0.0f);
    def.drag = 0.5f;
    return def;
}

} // namespace

TEST(ParticleLifetime, ABurstLivesItsLifetimeThenGoes)
{
    ParticleRun run(OneEmitter(Burst(10, 1.0f)));
    ParticleSystem& emitter = run.Emitter();
    run.Run(0.5f);
    EXPECT_EQ(emitter.ParticleCount(), 10);
    EXPECT_TRUE(emitter.IsAlive());
    EXPECT_TRUE(emitter.IsEmitting()) << "half-way through its one-second cycle";
    // 0.51 s rounds to 31 frames, 61 with the first 30. Ending one frame past the full second
    // keeps float rounding from deciding whether the particles are dead.
    run.Run(0.51f);
    EXPECT_EQ(emitter.ParticleCount(), 0);
    EXPECT_FALSE(emitter.IsEmitting());
    EXPECT_FALSE(emitter.IsAlive());
}

TEST(ParticleTimeline, BurstsAndRatesEmitWhenTheyAreDue)
{
    struct Case
    {
        std::string name;
        // Edits a definition that starts out as a single burst of 5 in a one-second, non-looping
        // cycle.
        std::function<void(ParticleSystemDef&)> setUp;
        float seconds;
        // Expected live count. It equals the number born, as the 100 s lifetime outlasts the
        // longest run.
        int born;
    };
    const std::vector<Case> cases = {
        {"one burst, once", [](ParticleSystemDef&) {}, 3.0f, 5},
        {"a burst repeated four times 0.25 s apart, seen after three",
         [](ParticleSystemDef& d) {
             // Due at 0, 0.25, 0.5 and 0.75 s. By 0.6 s three have fired, 3 particles each, which
             // makes 9.
             d.bursts = {ParticleBurst{0.0f, 3, 4, 0.25f}};
         },
         0.6f, 9},
        {"a burst repeated to the cycle's end",
         [](ParticleSystemDef& d) {
             // A repeat count of 0 means no limit but the cycle's end: 0, 0.1 and so on up to 0.9
             // s gives 10. The repeat that would fall on 1.0 s is not counted.
             d.bursts = {ParticleBurst{0.0f, 1, 0, 0.1f}};
         },
         3.0f, 10},
        {"a looping cycle fires its burst each time",
         [](ParticleSystemDef& d)
         {
             d.looping = true;
             // Fires at 0.5, 1.5 and 2.5 s, so 2.6 s sees three bursts of 2.
             d.bursts = {ParticleBurst{0.5f, 2}};
         },
         2.6f, 6},
        {"a burst past the cycle's end never fires",
         [](ParticleSystemDef& d) {
             d.bursts = {{1.5f, 4}};
         },
         3.0f, 0},
        {"30 a second for a one-second cycle",
         [](ParticleSystemDef& d)
         {
             // Drops the default burst of 5, so that the count comes from the rate alone.
             d.bursts.clear();
             d.rateOverTime = 30.0f;
         },
         3.0f, 30},
        {"a looping rate goes on",
         [](ParticleSystemDef& d)
         {
             d.bursts.clear();
             d.looping = true;
             // 20 a second for 2.5 s is 50, across two restarts of the cycle that must neither
             // lose nor repeat any.
             d.rateOverTime = 20.0f;
         },
         2.5f, 50},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ParticleSystemDef def = Burst(5, 100.0f);
        c.setUp(def);
        ParticleRun run(OneEmitter(def));
        run.Run(c.seconds);
        // Bursts must match exactly. The two rate cases may be one off, since the fraction of a
        // particle left over from frame to frame can round either way at the end.
        EXPECT_NEAR(run.Emitter().ParticleCount(), c.born, c.born >= 30 ? 1 : 0);
    }
}

TEST(ParticleTimeline, EmissionByDistanceFollowsTheEmitter)
{
    ParticleSystemDef def = Burst(0, 100.0f);
    def.bursts.clear();
    def.looping = true;
    // World-space particles stay where they were born, so their positions record the path.
    def.space = SimulationSpace::World;
    def.rateOverDistance = 2.0f;
    ParticleRun run(OneEmitter(def));
    run.Run(0.5f);
    EXPECT_EQ(run.Emitter().ParticleCount(), 0) << "standing still";
    // 10 units in 60 frames: 20 particles strung along the path.
    for (int i = 1; i <= 60; ++i)
    {
        // Each frame moves the node by 1/6 of a unit, so at 2 per unit a particle falls due every
        // third frame.
        run.Find("emitter").SetPosition(Vec3(float(i) / 6.0f, 0.0f, 0.0f));
        run.Frames(1);
    }
    const std::vector<Particle>& born = run.Emitter().Particles();
    ASSERT_NEAR(int(born.size()), 20, 1);
    // The list is in order of birth, and 2 per unit along a straight line puts neighbours 0.5
    // apart.
    for (std::size_t i = 1; i < born.size(); ++i)
        EXPECT_NEAR(born[i].position.x - born[i - 1].position.x, 0.5f, 0.01f) << i;
}

TEST(ParticleCap, NoMoreThanTheMaximumLiveAndACutKeepsTheOldest)
{
    ParticleRun burst(OneEmitter(
        []
        {
            ParticleSystemDef def = Burst(50);
            def.maxParticles = 20;
            return def;
        }()));
    burst.Frames(2);
    EXPECT_EQ(burst.Emitter().ParticleCount(), 20);

    ParticleSystemDef def = Lively();
    def.maxParticles = 30;
    def.rateOverTime = 600.0f;
    // Longer than the run, so no deaths make room: the rate keeps pressing against a full list.
    def.startLifetime = 10.0f;
    ParticleRun steady(OneEmitter(def));
    steady.Run(1.0f);
    ParticleSystem& emitter = steady.Emitter();
    EXPECT_EQ(emitter.ParticleCount(), 30);
    std::vector<Particle> before;
    emitter.GetParticles(before);
    // The cut takes effect at once, without a frame in between, so the survivors can be compared
    // bit for bit with the copy taken just before.
    emitter.SetMaxParticles(5);
    ASSERT_EQ(emitter.ParticleCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Same(emitter.Particles()[std::size_t(i)], before[std::size_t(i)])) << i;
    // The emitter still tries to add 600 a second, so this shows that the lowered limit also holds
    // for new births.
    steady.Run(0.5f);
    EXPECT_EQ(emitter.ParticleCount(), 5);
}

TEST(ParticleDeterminism, TheSameSeedRepeatsEveryParticle)
{
    const auto snapshot = [](std::uint64_t seed)
    {
        ParticleRun run(OneEmitter(Lively()), seed);
        run.Run(1.0f);
        std::vector<Particle> out;
        run.Emitter().GetParticles(out);
        return out;
    };
    const std::vector<Particle> a = snapshot(11), b = snapshot(11), other = snapshot(12);
    // Guards against two empty or tiny runs agreeing by accident, and makes the look at element 0
    // below valid.
    ASSERT_GT(a.size(), 30u);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_TRUE(Same(a[i], b[i])) << i;
    // A different count is already proof enough. The first particles are compared only when the
    // sizes agree, so `other[0]` is known to exist.
    EXPECT_FALSE(other.size() == a.size() && Same(other[0], a[0])) << "another seed, other particles";
}

TEST(ParticleDeterminism, HowMuchAnEmitterEmitsNeverShiftsTheSharedSequence)
{
    const auto nextShared = [](float rate)
    {
        ParticleSystemDef def = Lively();
        def.rateOverTime = rate;
        ParticleRun run(OneEmitter(def), 5);
        run.Run(1.0f);
        // Takes the next number from the runtime's shared generator after a second of emission. If
        // births drew from it, rates of 5 and 500 would leave it at different points and the two
        // results would differ.
        return run.runtime.GetRandom().Range(1 << 30);
    };
    EXPECT_EQ(nextShared(5.0f), nextShared(500.0f));
}

TEST(ParticleReadWrite, ParticlesWrittenBackAreWhereTheyWerePut)
{
    ParticleSystemDef def = Burst(8, 5.0f);
    def.startSpeed = FloatRange(1.0f, 3.0f);
    def.shape = EmitShape::Sphere;
    ParticleRun run(OneEmitter(def));
    ParticleSystem& emitter = run.Emitter();
    run.Run(0.2f);

    // A snapshot longer than the live count keeps its length; the live ones fill its front.
    std::vector<Particle> snapshot(20);
    ASSERT_EQ(emitter.GetParticles(snapshot), 8);
    ASSERT_EQ(snapshot.size(), 20u);
    // The entries past the live ones keep a remaining lifetime of zero, which is what marks them
    // as dead when the array is written back.
    EXPECT_EQ(snapshot[8].remainingLifetime, 0.0f);

    snapshot[3].position = Vec3(5.0f, 5.0f, 5.0f);
    snapshot[3].velocity = Vec3(0.0f);
    // Saved before writing back, so the prediction for particle 4 rests on what game code saw and
    // not on the emitter's later state.
    const Vec3 movingFrom = snapshot[4].position, movingAt = snapshot[4].velocity;
    emitter.SetParticles(snapshot, 8);
    run.Frames(1);
    EXPECT_EQ(emitter.Particles()[3].position, Vec3(5.0f, 5.0f, 5.0f));
    // With no gravity or drag set here, one frame at 60 Hz moves it by exactly its velocity over
    // 60.
    EXPECT_TRUE(NearlyEqual(emitter.Particles()[4].position, movingFrom + movingAt / 60.0f, 1e-5f))
        << "the others go on from where they were";

    // Entries past the live ones are dead records: written back, they are dropped, not revived.
    emitter.SetParticles(snapshot, 12);
    // Entries 8 to 11 were offered too, but their remaining lifetime is zero.
    EXPECT_EQ(emitter.ParticleCount(), 8);
    // A negative count acts as zero and empties the emitter.
    emitter.SetParticles(snapshot, -3);
    EXPECT_EQ(emitter.ParticleCount(), 0);
    // The snapshot is the caller's own copy, so it can refill the emitter after the clear. 1000 is
    // cut to the 20 entries there are, of which 8 are live.
    emitter.SetParticles(snapshot, 1000);
    EXPECT_EQ(emitter.ParticleCount(), 8) << "clamped to the array";
}

TEST(ParticleSpace, LocalParticlesRideWithTheirNodeWorldOnesStayBehind)
{
    ParticleRun run(
        [](Scene& scene)
        {
            Node& node = scene.CreateNode("mover");
            ParticleSystemDef def = Burst(3, 5.0f);
            def.space = SimulationSpace::Local;
            scene.CreateNode("local", &node).AddComponent<ParticleSystem>(def);
            def.space = SimulationSpace::World;
            scene.CreateNode("world", &node).AddComponent<ParticleSystem>(def);
        });
    // Lets both bursts be born while the mover is still at the origin, so the move afterwards
    // separates the two spaces.
    run.Frames(2);
    Node& mover = run.Find("mover");
    mover.SetPosition(Vec3(4.0f, 0.0f, 0.0f));
    mover.SetEuler(Vec3(0.0f, 90.0f, 0.0f));
    run.Frames(1);

    const auto drawnAt = [&](const std::string& name)
    {
        const ParticleSystem& e = run.Emitter(name);
        // Stored positions are in the emitter's own simulation space, and `toDraw` takes them to
        // where they are drawn. Comparing raw positions would hide the difference between the two
        // emitters.
        return Vec3(e.DrawFrame().toDraw * Vec4(e.Particles().front().position, 1.0f));
    };
    EXPECT_TRUE(NearlyEqual(drawnAt("local"), Vec3(4.0f, 0.0f, 0.0f)));
    EXPECT_TRUE(NearlyEqual(run.Emitter("local").Particles().front().position, Vec3(0.0f)));
    EXPECT_TRUE(NearlyEqual(drawnAt("world"), Vec3(0.0f)));
    EXPECT_TRUE(NearlyEqual(run.Emitter("world").WorldToSimulation(Vec3(1, 2, 3)), Vec3(1, 2, 3)));
    // Relative to the node the point is (0, 0, 1). A yaw of 90 turns the node's +x to world -z, so
    // world +z is the node's -x, which gives (-1, 0, 0).
    EXPECT_TRUE(NearlyEqual(run.Emitter("local").WorldToSimulation(Vec3(4, 0, 1)), Vec3(-1, 0, 0)));

    // A new world-space burst starts where the node is now, and heads the node's way.
    ParticleSystem& world = run.Emitter("world");
    world.Emit(1);
    // Emit adds the particle immediately and at the end of the list, so `back()` is the new one.
    EXPECT_TRUE(NearlyEqual(world.Particles().back().position, Vec3(4.0f, 0.0f, 0.0f)));
}

TEST(ParticleMotion, GravityDragAndSpinAgreeAtAnyFrameRate)
{
    ParticleSystemDef def = Burst(1, 5.0f);
    def.startSpeed = 6.0f;
    // A cone of zero width leaves no random spread: the starting velocity is exactly (6, 0, 0).
    def.coneAngle = 0.0f;
    def.direction = Vec3(1.0f, 0.0f, 0.0f);
    def.angularVelocity = 90.0f;
    // Copied before gravity is set below, so this one has drag alone and the other gravity alone.
    ParticleSystemDef dragged = def;
    dragged.drag = 2.0f;
    def.gravity = Vec3(0.0f, -10.0f, 0.0f);
    for (float hz : {30.0f, 60.0f, 120.0f})
    {
        SCOPED_TRACE(hz);
        ParticleRun falling(OneEmitter(def)), slowed(OneEmitter(dragged));
        falling.Run(1.0f, hz);
        slowed.Run(1.0f, hz);
        const Particle& f = falling.Emitter().Particles().front();
        EXPECT_NEAR(f.position.x, 6.0f, 1e-3f);
        // The tolerance shrinks with the step, from 0.33 at 30 Hz to 0.08 at 120 Hz, because
        // stepwise integration of gravity has an error proportional to the frame time.
        EXPECT_NEAR(f.position.y, -5.0f, 10.0f / hz) << "half g t squared, within a frame's step";
        EXPECT_NEAR(f.velocity.y, -10.0f, 1e-3f);
        EXPECT_NEAR(f.rotation, 90.0f, 1e-2f);
        // Drag must decay exponentially: 6 * e^-2 is about 0.812 at any rate. Multiplying by 1 -
        // 2/30 each frame at 30 Hz would end near 0.757 and fail.
        EXPECT_NEAR(slowed.Emitter().Particles().front().velocity.x, 6.0f * std::exp(-2.0f), 1e-3f);
    }
}

TEST(ParticleControl, StopClearPlayAndRestart)
{
    // The 10 s lifetime exceeds the whole test, so changes in the count come from the control
    // calls and not from ageing.
    ParticleSystemDef def = Burst(0, 10.0f);
    def.bursts.clear();
    def.looping = true;
    def.rateOverTime = 60.0f;
    ParticleRun run(OneEmitter(def));
    ParticleSystem& emitter = run.Emitter();
    run.Run(0.5f);
    const int before = emitter.ParticleCount();
    EXPECT_NEAR(before, 30, 1);

    emitter.Stop();
    run.Run(0.5f);
    EXPECT_EQ(emitter.ParticleCount(), before) << "stopped: none born, none lost";
    EXPECT_TRUE(emitter.IsAlive());

    // Play after Stop picks up emission again and keeps the particles already there, about 60 in
    // all after this half second.
    emitter.Play();
    run.Run(0.5f);
    EXPECT_NEAR(emitter.ParticleCount(), before + 30, 1);
    emitter.Play();
    EXPECT_NEAR(emitter.ParticleCount(), before + 30, 1) << "playing again while playing changes nothing";

    // Unlike Play, Restart throws the living particles away at once, before the next frame runs.
    emitter.Restart();
    EXPECT_EQ(emitter.ParticleCount(), 0);
    run.Run(0.5f);
    EXPECT_NEAR(emitter.ParticleCount(), 30, 1);

    // With true, Stop also removes the particles. Nothing is left living or emitting, so the
    // emitter no longer counts as alive.
    emitter.Stop(true);
    EXPECT_EQ(emitter.ParticleCount(), 0);
    EXPECT_FALSE(emitter.IsAlive());
    emitter.Emit(4);
    EXPECT_EQ(emitter.ParticleCount(), 4) << "emitting by hand works while stopped";
}

TEST(ParticleControl, ShowingTheNodeAgainPlaysItFromTheStart)
{
    ParticleSystemDef def = Burst(6, 10.0f);
    // Movement makes position a measure of age, which the checks below use to tell old particles
    // from new.
    def.startSpeed = 1.0f;
    ParticleRun run(OneEmitter(def));
    ParticleSystem& emitter = run.Emitter();
    run.Run(0.5f);
    ASSERT_EQ(emitter.ParticleCount(), 6);
    const Vec3 at = emitter.Particles().front().position;

    run.Find("emitter").SetActive(false);
    run.Run(0.5f);
    EXPECT_EQ(emitter.Particles().front().position, at) << "a hidden emitter stands still";

    // Shown again with a burst emitted by hand in the same frame: the old ones go, the new stay.
    run.Find("emitter").SetActive(true);
    // Comes between reactivation and the next frame. Clearing the old particles only in that frame
    // would take these two with them and leave 6, and not clearing at all would give 14.
    emitter.Emit(2);
    run.Frames(1);
    EXPECT_EQ(emitter.ParticleCount(), 8);
    // At speed 1 the old particles were already about 0.5 away, while new ones have had at most a
    // frame or so to move.
    for (const Particle& p : emitter.Particles())
        EXPECT_LT(glm::length(p.position), 0.1f) << "all of them new";

    def.playOnAwake = false;
    ParticleRun idle(OneEmitter(def));
    idle.Run(0.5f);
    EXPECT_EQ(idle.Emitter().ParticleCount(), 0);
    EXPECT_FALSE(idle.Emitter().IsAlive());
}

TEST(ParticleControl, PausedTimeFreezesThemUnlessTheyRunOnRealTime)
{
    ParticleSystemDef def = Burst(1, 1.0f);
    ParticleSystemDef real = def;
    real.useUnscaledTime = true;
    ParticleRun run(
        [&](Scene& scene)
        {
            scene.CreateNode("scaled").AddComponent<ParticleSystem>(def);
            scene.CreateNode("real").AddComponent<ParticleSystem>(real);
        });
    // Gives both emitters their burst before time stops, otherwise the scaled one would have
    // nothing to keep.
    run.Frames(1);
    run.runtime.GetTime().SetTimeScale(0.0f);
    // Two seconds of steps is twice the lifetime. The particle on real time dies, and the scaled
    // one does not age.
    run.Run(2.0f);
    EXPECT_EQ(run.Emitter("scaled").ParticleCount(), 1);
    EXPECT_EQ(run.Emitter("real").ParticleCount(), 0);
}

TEST(ParticleControl, ACopiedTemplateStartsAfresh)
{
    ParticleRun run(OneEmitter(Burst(4, 10.0f)));
    run.Run(0.2f);
    // Copied while the original has 4 living particles. The copy takes over the definition but not
    // those, and fires its own burst on its first frame.
    Node& copy = run.GetScene().Instantiate(run.Find("emitter"));
    copy.SetName("copy");
    EXPECT_EQ(run.Emitter("copy").ParticleCount(), 0);
    run.Frames(1);
    EXPECT_EQ(run.Emitter("copy").ParticleCount(), 4);
}

TEST(ParticleLook, ColourAndSizeFollowTheirCurvesOverLife)
{
    ParticleSystemDef def = Burst(200, 1.0f);
    def.startSize = 2.0f;
    def.aspect = 0.5f;
    def.palette = {{1, 0, 0, 1}, {0, 0, 1, 1}};
    // Keys are listed end first on purpose. Half-way through life the alpha between 1 and 0 is
    // 0.5.
    def.colorOverLife = {{1.0f, {1, 1, 1, 0}}, {0.0f, {1, 1, 1, 1}}};
    def.sizeOverLife = {{0.0f, 1.0f}, {1.0f, 0.0f}};
    ParticleRun run(OneEmitter(def));
    run.Run(0.5f);

    ParticleBatchBuilder builder;
    const std::vector<ParticleInstance>& quads = builder.Build(run.Emitter(), ParticleView{});
    ASSERT_EQ(quads.size(), 200u);
    int red = 0;
    for (const ParticleInstance& q : quads)
    {
        EXPECT_NEAR(q.color.a, 0.5f, 1e-3f) << "keys given out of order are sorted";
        // Size 2 at half life is 1, so the half height is 0.5, and the aspect of 0.5 makes the
        // half width 0.25.
        EXPECT_NEAR(q.halfSize.y, 0.5f, 1e-3f);
        EXPECT_NEAR(q.halfSize.x, 0.25f, 1e-3f);
        // Each particle takes one palette entry whole, so a mix of red and blue would be an error.
        EXPECT_TRUE(q.color.b == 0.0f || q.color.r == 0.0f) << "only palette colours";
        red += q.color.r > 0.0f ? 1 : 0;
    }
    // An even choice among 200 averages 100 with a deviation of about 7, so limits of 60 and 140
    // catch a lopsided choice without depending on the exact sequence.
    EXPECT_GT(red, 60);
    EXPECT_LT(red, 140);
}

TEST(ParticleLook, SeeThroughQuadsComeFarthestFirst)
{
    ParticleSystemDef def = Burst(40, 5.0f);
    def.shape = EmitShape::Sphere;
    def.startSpeed = FloatRange(1.0f, 3.0f);
    ParticleRun run(OneEmitter(def));
    run.Run(0.3f);
    ParticleView view;
    // Looking from far down the z axis, a larger z is farther away, so the check can compare z
    // alone.
    view.eye = Vec3(0.0f, 0.0f, -10.0f);
    view.sortFarFirst = true;
    ParticleBatchBuilder builder;
    const std::vector<ParticleInstance>& quads = builder.Build(run.Emitter(), view);
    ASSERT_EQ(quads.size(), 40u);
    for (std::size_t i = 1; i < quads.size(); ++i)
        EXPECT_GE(quads[i - 1].center.z, quads[i].center.z);
    EXPECT_NEAR(glm::length(builder.Centre()), 0.0f, 1.0f);
}

TEST(ParticleInterface, AnEmitterShownAfterTheLayoutBurstsAtItsPlaceOnTheCanvas)
{
    // Shown from a component's frame work, after this frame's layout, as a coin burst is.
    class ShowOnFrame : public ComponentOf<ShowOnFrame>
    {
    public:
        int frames = 0;
        void Frame() override
        {
            // Runs after this frame's layout has been done, so the coins' rectangle has not been
            // worked out at the moment they are shown.
            if (++frames == 3) GetScene().Find("coins")->SetActive(true);
        }
    };
    ParticleRun run(
        [](Scene& scene)
        {
            Node& canvas = scene.CreateNode("canvas");
            // Laid out for twice the screen's size: a canvas unit is half a pixel.
            canvas.AddComponent<Canvas>().referenceSize = 2.0f * scene.Get<Screen>().Size();
            Node& coins = scene.CreateNode("coins", &canvas);
            auto& rect = coins.AddComponent<UiRect>();
            rect.AnchorTo({1.0f, 1.0f});
            // Anchored in the top-right corner with a size of 40, its centre lies 20 units in from
            // both edges.
            rect.size = Vec2(40.0f);
            ParticleSystemDef def = Burst(5, 10.0f);
            def.layer = ParticleLayer::Interface;
            def.space = SimulationSpace::World;
            coins.AddComponent<ParticleSystem>(def);
            // Starts hidden, so that activation by the component is what triggers the burst.
            coins.SetActive(false);
            scene.CreateNode("shower").AddComponent<ShowOnFrame>();
        });
    run.runtime.SetUiPhase(HandleUiInput);
    // The coins are shown in the third of these frames. Bursting right then would use a place not
    // laid out yet, so the emitter must hold back.
    run.Frames(3);
    ParticleSystem& coins = run.Emitter("coins");
    EXPECT_EQ(coins.ParticleCount(), 0) << "waiting for its first layout";
    // This frame lays out the rectangle first, and the held-back burst then appears at its proper
    // place.
    run.Frames(1);
    ASSERT_EQ(coins.ParticleCount(), 5);
    // The top-right corner's rectangle, 20 units in from both edges, in canvas units.
    const Vec2 canvasSize = 2.0f * run.runtime.GetScreen().Size();
    for (const Particle& p : coins.Particles())
        EXPECT_TRUE(NearlyEqual(p.position, Vec3(canvasSize - Vec2(20.0f), 0.0f))) << p.position.x;
    // A screen-sized pixel position is the top-right corner, which is twice that in canvas units.
    EXPECT_TRUE(NearlyEqual(coins.PixelToSimulation(run.runtime.GetScreen().Size()), Vec3(canvasSize, 0.0f)));
}
