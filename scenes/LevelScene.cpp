#include "scenes/LevelScene.h"

#include <map>
#include <string>

#include "anim/OneShotEffect.h"
#include "anim/ScrewEffects.h"
#include "audio/AudioManager.h"
#include "board/BoardRules.h"
#include "board/BoltManager.h"
#include "core/LevelManager.h"
#include "model/CameraManager.h"
#include "model/DeadZoneView.h"
#include "model/ModelManager.h"
#include "model/PartManager.h"
#include "model/RailView.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsLayers.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/DebugPanel.h"
#include "scenes/IntroBuilder.h"
#include "scenes/LevelInterface.h"
#include "scenes/Looks.h"
#include "scenes/MarkBuilder.h"
#include "scenes/TutorialBuilder.h"
#include "ui/CanvasManager.h"

namespace boltworks
{

using platform::Node;
using platform::Vec2;
using platform::Vec3;
using platform::Vec4;

namespace
{
// The camera looks along +z from below the model's line, so the model sits in
// the upper part of a portrait screen and keeps its screen place as it zooms.
constexpr Vec3 CameraPosition{0.0f, -0.35f, -2.3f};
constexpr float CameraFieldOfView = 60.0f;
// Rows below the model, tilted so their tops face the camera.
constexpr Vec3 BoxRowPosition{0.0f, -0.70f, -1.1f};
constexpr Vec3 WaitRowPosition{0.0f, -0.88f, -1.1f};
constexpr Vec3 RowTilt{-30.0f, 0.0f, 0.0f};
constexpr float BoxSpacing = 0.168f;
// Where falling pieces end, out of sight below the board.
constexpr Vec3 DeadZonePosition{0.0f, -4.0f, 0.0f};
constexpr Vec3 DeadZoneSize{12.0f, 1.0f, 12.0f};
// A drag across the whole screen turns the model about half a turn. Each drag
// frame adds 30 x axis to the turn velocity, which decays by (1 - 5 x dt) a
// frame starting the next frame, so at 60 fps D pixels turn the model by
// 30 x (1 - 5/60) / 5 = 5.5 x scale x D degrees (the first 30 pixels of a
// press never count, so a full-width drag lands a little short of this).
constexpr float TurnPerScreenWidth = 180.0f;
constexpr float DegreesPerAxisUnit = 5.5f;
// Free-camera speeds, for levels or runs that switch it on.
constexpr float FreeCameraMoveSpeed = 1.0f;
constexpr float FreeCameraLookSpeed = 3.0f;

platform::MeshRenderer& AddRenderer(Node& node, platform::MeshPtr mesh, platform::MaterialPtr material)
{
    auto& renderer = node.AddComponent<platform::MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.materials.push_back(std::move(material));
    return renderer;
}

// A renderer showing a colour's look.
platform::MeshRenderer& AddRenderer(Node& node, const ColorLook& look, platform::MaterialPtr material)
{
    auto& renderer = AddRenderer(node, look.Mesh, std::move(material));
    renderer.tint = look.Tint;
    return renderer;
}

platform::MaterialPtr Plain(const std::string& name, Vec4 color)
{
    auto material = std::make_shared<platform::Material>(name, color);
    material->SetUsesVertexColors(false);
    return material;
}

int Layer(platform::Scene& scene, const char* name)
{
    const int layer = scene.Get<platform::PhysicsLayers>().NameToLayer(name);
    return layer < 0 ? 0 : layer;
}

struct Builder
{
    Builder(platform::Scene& s, const LevelFile& l, const GameContent& c, const LevelSceneOptions& o)
        : scene(s), level(l), content(c), options(o)
    {
    }

    platform::Scene& scene;
    const LevelFile& level;
    const GameContent& content;
    const LevelSceneOptions& options;
    LevelManager* manager = nullptr;
    std::map<std::string, BoltManager*, std::less<>> bolts;
    /// The parts' and then the rails' meshes, made before anything else so that their hulls are
    /// worked out while the rest is built.
    struct PieceMade
    {
        platform::MeshPtr mesh;
        std::shared_ptr<const platform::CollisionMesh> collision;
    };
    std::vector<PieceMade> pieces;

    void Build();
    void MakePieces();
    Node& BuildCamera();
    ModelManager& BuildModel();
    void BuildBolt(Node& modelRoot, const BoltData& data);
    Node& BuildPiece(Node& modelRoot, const std::string& name, const Vec3& position, const Vec3& rotation,
                     const PieceMade& made);
    Node& BuildBoxRow();
    Node& BuildWaitRow();
    void BuildEffects();
    void BuildAudio();
};

Node& Builder::BuildCamera()
{
    Node& node = scene.CreateNode("Main Camera");
    node.SetPosition(level.Camera ? level.Camera->Position : CameraPosition);
    node.SetEuler(level.Camera ? level.Camera->Rotation : Vec3(0.0f));
    auto& camera = node.AddComponent<platform::Camera>();
    camera.fieldOfView = CameraFieldOfView;
    camera.isMain = true;
    auto& freeCamera = node.AddComponent<CameraManager>();
    freeCamera.moveSpeed = FreeCameraMoveSpeed;
    freeCamera.lookSpeed = FreeCameraLookSpeed;
    freeCamera.enabled = options.freeCamera || level.FreeCamera;
    return node;
}

void Builder::MakePieces()
{
    const auto make = [&](const looks::PieceForm& form, const Vec4& color, const std::string& name)
    {
        platform::MeshPtr mesh = looks::PieceMesh(form, color, name);
        auto collision = looks::PieceCollision(form, *mesh);
        pieces.push_back({std::move(mesh), std::move(collision)});
    };
    for (const PartData& part : level.Parts)
        make(looks::FormOf(part), part.Color, part.Name);
    for (const RailData& rail : level.Rails)
        make(looks::FormOf(rail), rail.Color, rail.Name);
    // The pieces join the physics world when the scene starts; their hulls are ready by then.
    std::vector<std::shared_ptr<const platform::CollisionMesh>> shapes;
    for (const PieceMade& piece : pieces)
        shapes.push_back(piece.collision);
    platform::PrepareHulls(shapes);
}

Node& Builder::BuildPiece(Node& modelRoot, const std::string& name, const Vec3& position,
                          const Vec3& rotation, const PieceMade& made)
{
    Node& node = scene.CreateNode(name, &modelRoot);
    node.SetLocalPosition(position);
    node.SetLocalEuler(rotation);
    // The first material is the shared one the see-through effect swaps.
    AddRenderer(node, made.mesh, content.partMaterial);
    node.AddComponent<platform::MeshCollider>().mesh = made.collision;
    node.AddComponent<platform::RigidBody>().isKinematic = true;
    return node;
}

void Builder::BuildBolt(Node& modelRoot, const BoltData& data)
{
    Node& node = scene.CreateNode(data.Name, &modelRoot);
    node.SetLocalPosition(data.Position);
    node.SetLocalEuler(data.Rotation);
    auto& bolt = node.AddComponent<BoltManager>();
    bolt.offsetZ = data.OffsetZ;
    bolt.level = manager;

    // The rod ends under the outermost screw's cap, and shows as the screws come off.
    const float outermost = static_cast<float>(data.Screws.size() - 1) * data.OffsetZ;
    // Bolts and screws take the parts' shadows but cast none: theirs would streak the parts.
    AddRenderer(node, looks::BoltRod(outermost + looks::ScrewHeight - looks::ScrewHeadHeight * 0.4f),
                content.screwMaterial)
        .castsShadows = false;
    auto& collider = node.AddComponent<platform::BoxCollider>();
    collider.isTrigger = true;
    const float tapLength = BoltTapLength(static_cast<int>(data.Screws.size()), data.OffsetZ);
    collider.size = Vec3(BoltTapWidth, BoltTapWidth, tapLength);
    collider.center = Vec3(0.0f, 0.0f, tapLength * 0.5f);
    // The shaft runs back through the part: what rails rest on.
    auto& shaft = node.AddComponent<platform::BoxCollider>();
    shaft.isTrigger = true;
    shaft.size = Vec3(BoltShaftWidth, BoltShaftWidth, BoltShaftDepth);
    shaft.center = Vec3(0.0f, 0.0f, -BoltShaftDepth * 0.5f);

    for (std::size_t i = 0; i < data.Screws.size(); ++i)
    {
        const ColorType color = data.Screws[i];
        Node& screwNode = scene.CreateNode(data.Name + "/" + std::to_string(i + 1), &node);
        screwNode.SetLocalPosition(
            Vec3(0, 0, looks::ScrewHeight * 0.5f + static_cast<float>(i) * data.OffsetZ));
        auto& screw = screwNode.AddComponent<ScrewView>();
        screw.Color = color;
        screw.level = manager;
        // A concealed screw has its colour's mesh under the concealing material until it is uncovered.
        screw.isUnknown = data.Concealed.size() > i && data.Concealed[i];
        AddRenderer(screwNode, content.colors.GetScrewLook(color),
                    screw.isUnknown ? content.unknownMaterial : content.screwMaterial)
            .castsShadows = false;
        bolt.Screws.push_back(&screw);
    }
    bolts[data.Name] = &bolt;
}

ModelManager& Builder::BuildModel()
{
    Node& root = scene.CreateNode("Model");
    auto& model = root.AddComponent<ModelManager>();
    model.levelManager = manager;
    for (const BoltData& bolt : level.Bolts)
        BuildBolt(root, bolt);
    std::size_t piece = 0;
    for (const PartData& part : level.Parts)
    {
        Node* node = &BuildPiece(root, part.Name, part.Position, part.Rotation, pieces[piece++]);
        auto& partManager = node->AddComponent<PartManager>();
        partManager.level = manager;
        for (const std::string& boltName : part.Bolts)
            if (auto it = bolts.find(boltName); it != bolts.end()) partManager.Bolts.push_back(it->second);
        model.Parts.push_back(&partManager);
    }
    const int railLayer = Layer(scene, "Rail");
    for (const RailData& rail : level.Rails)
    {
        Node& node = BuildPiece(root, rail.Name, rail.Position, rail.Rotation, pieces[piece++]);
        node.SetLayer(railLayer);
        node.AddComponent<RailView>().level = manager;
    }
    return model;
}

Node& Builder::BuildBoxRow()
{
    Node& row = scene.CreateNode("Boxes");
    row.SetPosition(BoxRowPosition);
    row.SetEuler(RowTilt);
    const int containers = Layer(scene, "Containers");
    // The badge's padlock, plate and price are its own vertex colours.
    const auto badgeMaterial = std::make_shared<platform::Material>("Badge");
    const platform::MeshPtr badgeMesh =
        content.lockedBadge ? content.lockedBadge : looks::PadlockBadge(CanvasManager::ContainerCost);
    // Boxes rest at a large local scale (their squash and stretch are x scales
    // around it), so everything inside a box is measured in its shrunken units.
    const float unit = 1.0f / looks::BoxRestScale;
    const ColorLook locked{looks::BoxBodyGeometry(), looks::LockedBoxColor};
    for (int i = 0; i < BoxCount; ++i)
    {
        Node& node = scene.CreateNode("Box " + std::to_string(i + 1), &row);
        node.SetLocalPosition(Vec3((static_cast<float>(i) - (BoxCount - 1) * 0.5f) * BoxSpacing, 0.0f, 0.0f));
        node.SetLocalScale(Vec3(looks::BoxRestScale));
        node.SetLayer(containers);
        auto& box = node.AddComponent<SlotBoxView>();
        // Grey until the box gets its colour; locked boxes stay grey.
        box.conteiner = &AddRenderer(node, locked, content.partMaterial);
        // Only the model casts shadows: the key light's map then spends its texels on it.
        box.conteiner->castsShadows = false;
        auto& collider = node.AddComponent<platform::BoxCollider>();
        collider.size = looks::BoxBodySize * unit;

        Node& lid = scene.CreateNode("Lid", &node);
        lid.SetLocalPosition(Vec3(0.0f, (looks::BoxBodySize.y * 0.5f + 0.028f) * unit, 0.0f));
        box.lid = &AddRenderer(lid, content.colors.GetLidLook(ColorType::None), content.partMaterial);
        box.lid->castsShadows = false;
        lid.SetActive(false);

        Node& effect = scene.CreateNode("LidEffect", &node);
        effect.SetLocalPosition(Vec3(0.0f, looks::BoxBodySize.y * unit, 0.0f));
        AddRenderer(effect, platform::MakeBoxMesh(Vec3(0.14f, 0.004f, 0.07f) * unit),
                    Plain("Glow", Vec4(1, 1, 0.8f, 0.8f)));
        effect.AddComponent<OneShotEffect>();
        effect.SetActive(false);
        box.LidEffect = &effect;

        Node& badge = scene.CreateNode("BuyButton", &node);
        badge.SetLocalPosition(Vec3(0.0f, 0.0f, (-looks::BoxBodySize.z * 0.5f - 0.004f) * unit));
        AddRenderer(badge, badgeMesh, badgeMaterial).castsShadows = false;
        badge.SetActive(false);
        box.buyButton = &badge;

        for (int s = 0; s < SlotsPerBox; ++s)
        {
            Node& slotNode = scene.CreateNode("Slot " + std::to_string(s + 1), &node);
            slotNode.SetLocalPosition(
                Vec3((static_cast<float>(s) - (SlotsPerBox - 1) * 0.5f) * looks::BoxSlotSpacing,
                     looks::BoxBodySize.y * 0.5f, 0.0f) *
                unit);
            box.slots.push_back(&slotNode.AddComponent<SlotView>());
        }
        manager->slotBoxes.push_back(&box);
    }
    return row;
}

Node& Builder::BuildWaitRow()
{
    Node& row = scene.CreateNode("Wait Slots");
    row.SetPosition(WaitRowPosition);
    row.SetEuler(RowTilt);
    // Each open slot's share of the tray; side by side they make one tray with a row of holes.
    const auto trayMaterial = std::make_shared<platform::Material>("Tray");
    const platform::MeshPtr tray =
        content.waitTray ? content.waitTray : looks::WaitTrayGeometry(LevelManager::WaitSlotSpace);
    for (int i = 0; i < WaitSlotCount; ++i)
    {
        Node& node = scene.CreateNode("Wait " + std::to_string(i + 1), &row);
        node.SetLocalPosition(Vec3(
            (static_cast<float>(i) - (WaitSlotCount - 1) * 0.5f) * LevelManager::WaitSlotSpace, 0.0f, 0.0f));
        Node& trayNode = scene.CreateNode("Tray", &node);
        AddRenderer(trayNode, tray, trayMaterial).castsShadows = false;
        manager->waitSlots.push_back(&node.AddComponent<SlotView>());
    }
    return row;
}

void Builder::BuildEffects()
{
    Node& spark = scene.CreateNode("Spark");
    spark.AddComponent<platform::ParticleSystem>(screw_effects::SparkBurst());
    spark.SetActive(false);
    manager->sparksEffect = &spark;
    auto& trails = scene.CreateNode("Trails").AddComponent<ScrewTrails>();
    for (const ColorRow& row : content.screwPalette)
        trails.colors[row.Type] = row.Color;

    Node& wrench = scene.CreateNode("Wrench");
    AddRenderer(wrench, platform::MakeBoxMesh(Vec3(0.12f, 0.02f, 0.01f)),
                Plain("Wrench", Vec4(0.7f, 0.72f, 0.78f, 1)));
    wrench.SetActive(false);
    manager->wrenchEffect = &wrench;

    Node& poof = scene.CreateNode("Poof");
    AddRenderer(poof, platform::MakeBoxMesh(Vec3(0.08f, 0.08f, 0.01f)), Plain("Poof", Vec4(1, 1, 1, 0.8f)));
    poof.AddComponent<OneShotEffect>();
    poof.SetActive(false);
    manager->poofEffect = &poof;

    Node& probe = scene.CreateNode("CheckCollider");
    auto& collider = probe.AddComponent<platform::BoxCollider>();
    collider.size = ProbeSize;
    collider.center = ProbeCenter;
    // Only its shape is used; it must never show up in a query itself.
    collider.enabled = false;
    manager->checkCollider = &collider;

    Node& deadZone = scene.CreateNode("DeadZone");
    deadZone.SetPosition(DeadZonePosition);
    auto& zone = deadZone.AddComponent<platform::BoxCollider>();
    zone.size = DeadZoneSize;
    zone.isTrigger = true;
    deadZone.AddComponent<DeadZoneView>();
}

void Builder::BuildAudio()
{
    Node& node = scene.CreateNode("Audio");
    auto& audio = node.AddComponent<AudioManager>();
    audio.ausios = content.sounds;

    Node& templateNode = scene.CreateNode("Source Template", &node);
    audio.sourceTemplate = &templateNode.AddComponent<platform::AudioSource>();
    templateNode.SetActive(false);

    Node& music = scene.CreateNode("Music", &node);
    auto& musicSource = music.AddComponent<platform::AudioSource>();
    musicSource.clip = content.music;
    musicSource.volume = content.musicVolume;
    musicSource.loop = true;
    musicSource.playOnStart = true;
    audio.mainMusic = &musicSource;
    manager->AudioManager = &audio;
}

void Builder::Build()
{
    const float width = static_cast<float>(scene.Get<platform::Screen>().Width());
    scene.Get<platform::Input>().SetPointerAxisScale(TurnPerScreenWidth / (DegreesPerAxisUnit * width));
    MakePieces();
    Node& levelNode = scene.CreateNode("Level");
    manager = &levelNode.AddComponent<LevelManager>();
    manager->settings.OpenSlots = level.Settings.OpenSlots;
    manager->settings.OpenWaitSlots = level.Settings.OpenWaitSlots;
    manager->settings.MinZoom = level.Settings.MinZoom;
    manager->settings.MaxZoom = level.Settings.MaxZoom;
    manager->colorController = &content.colors;
    manager->LevelController = content.levelController.get();
    manager->Color = content.screwMaterial;
    manager->PartColor = content.partMaterial;
    manager->UnknownColor = content.unknownMaterial;
    manager->ColorTransparent = content.transparentMaterial;

    manager->mainCamera = &BuildCamera();
    manager->GarbageCollector = &scene.CreateNode("GarbageCollector");
    const ModelManager& model = BuildModel();
    Node& boxes = BuildBoxRow();
    Node& waits = BuildWaitRow();
    manager->aspectObjects = {&boxes, &waits};
    BuildEffects();
    BuildAudio();
    CanvasManager& canvas = BuildLevelInterface(scene, *manager);
    canvas.colorMarks = &BuildColorMarks(scene, *manager, model, content.screwPalette, content.marks.get());

    // The level's opening hands the level to its tutorial, if it has one; the debug panel lies over all.
    const BuiltTutorial tutorial = BuildTutorial(scene, level, *manager, canvas);
    StartAnimManager& intro = BuildIntro(scene, *manager, canvas, waits, tutorial, options.intro);
    BuildDebugPanel(scene, canvas, intro, content.debug);
}
} // namespace

void BuildLevelScene(platform::Scene& scene, const LevelFile& level, const GameContent& content,
                     const LevelSceneOptions& options)
{
    Builder(scene, level, content, options).Build();
}

} // namespace boltworks
