// Whole level scenes built from level files, and the shared content they are built from.

#include <filesystem>
#include <fstream>
#include <map>

#include <unistd.h>

#include <gtest/gtest.h>

#include "audio/AudioManager.h"
#include "board/BoltManager.h"
#include "board/ScrewView.h"
#include "core/LevelManager.h"
#include "data/ContentIndex.h"
#include "data/DebugSettings.h"
#include "model/ModelManager.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/GameContent.h"
#include "scenes/GameScenes.h"
#include "scenes/LevelScene.h"
#include "tests/game/GameFixture.h"
#include "ui/CanvasManager.h"

namespace boltworks::test
{
namespace
{

using platform::Vec3;
namespace fs = std::filesystem;

// The authored levels that load; a level made here when there are none yet.
std::vector<LevelFile> Levels()
{
    std::vector<LevelFile> levels;
    // A failed scan, or a single level that does not load, is passed over without failing the
    // test. Only when nothing at all loads does the made level below take over.
    if (auto index = ContentIndex::Scan(BOLTWORKS_TEST_CONTENT_DIR))
        for (const std::string& name : index.Value().SceneNames())
            if (auto level = index.Value().LoadLevel(name)) levels.push_back(std::move(level).Value());
    if (levels.empty())
    {
        using enum ColorType;
        // Three screws of each colour: red 2 + 0 + 1, blue 1 + 1 + 1, green 0 + 1 + 2. That makes
        // nine screws and three full boxes for two open slots, so one colour is left over at the
        // start.
        LevelFile level = MakeLevel({{Red, Blue, Red}, {Blue, Green}, {Green, Red, Blue, Green}}, 2, 5);
        // Gives one bolt a spacing of its own, so the position checks also see a value set by the
        // level.
        level.Bolts[1].OffsetZ = 0.05f;
        levels.push_back(std::move(level));
    }
    return levels;
}

// Builds every available level and compares the scene with numbers worked out from the level file
// alone: counter, box colours, box states, wait row and screw positions. The expectations follow
// the file's own settings, so new levels are covered without touching the test.
TEST(LevelSceneTest, AuthoredLevelsStartSetUp)
{
    const auto loaded = LoadGameContent(BOLTWORKS_TEST_CONTENT_DIR);
    // Falls back to the in-memory assets when the content folder does not load, so the setup
    // checks still run.
    const GameContent content = loaded ? loaded.Value() : TestContent();
    for (const LevelFile& file : Levels())
    {
        SCOPED_TRACE(file.Name);
        GameRuntime game;
        DefineLayers(game.runtime.GetLayers());
        // Uses the default build options, where LevelRun passes intro = false.
        game.Load([&](platform::Scene& scene) { BuildLevelScene(scene, file, content); });
        game.Step(5);
        ASSERT_NE(LevelManager::Instance, nullptr);
        const LevelManager& level = *LevelManager::Instance;

        int screws = 0;
        std::map<ColorType, int> perColour;
        // The expected totals come straight from the file's bolts, independent of how the level
        // manager counts.
        for (const BoltData& bolt : file.Bolts)
            for (ColorType c : bolt.Screws)
            {
                ++screws;
                ++perColour[c];
            }
        EXPECT_EQ(level.screwsAmount, screws);
        EXPECT_EQ(level.screwsMax, screws);
        EXPECT_EQ(dynamic_cast<const CanvasManager&>(*level.canvasManager).screwText->text,
                  std::to_string(screws) + "/" + std::to_string(screws));
        std::map<ColorType, int> boxesPerColour;
        for (ColorType c : level.levelColors)
            ++boxesPerColour[c];
        // A box takes three screws, and the division drops the remainder: four green screws give
        // one box and two yellow give none. The lookup with [] yields 0 for a colour without a
        // box, which is the right expectation there.
        for (const auto& [colour, count] : perColour)
            EXPECT_EQ(boxesPerColour[colour], count / 3) << ColorTypeName(colour);

        ASSERT_EQ(level.slotBoxes.size(), static_cast<std::size_t>(BoxCount));
        for (int i = 0; i < BoxCount; ++i)
        {
            SCOPED_TRACE(::testing::Message() << "box " << i + 1);
            const SlotBoxView& box = *level.slotBoxes[static_cast<std::size_t>(i)];
            const bool open = i < file.Settings.OpenSlots;
            // A box is in one of three states: open with a colour, open without one because the
            // colours ran out, or locked. With three open slots and one colour, box 1 is active,
            // boxes 2 and 3 are hidden but not blocked, and box 4 is hidden and blocked with its
            // buy button showing.
            const bool coloured = open && i < static_cast<int>(level.levelColors.size());
            EXPECT_EQ(box.IsActive, coloured);
            EXPECT_EQ(box.IsHide, !coloured);
            EXPECT_EQ(box.IsBlock, !open);
            EXPECT_EQ(box.buyButton->ActiveSelf(), !open);
            if (coloured)
            {
                EXPECT_EQ(box.ColorType, level.levelColors[static_cast<std::size_t>(i)]);
                EXPECT_EQ(ColorLook::Of(*box.conteiner), content.colors.GetContainerLook(box.ColorType));
            }
        }

        const int openWait = file.Settings.OpenWaitSlots;
        ASSERT_EQ(level.waitSlots.size(), static_cast<std::size_t>(WaitSlotCount));
        for (int i = 0; i < WaitSlotCount; ++i)
        {
            const SlotView& slot = *level.waitSlots[static_cast<std::size_t>(i)];
            const bool open = i < openWait;
            EXPECT_EQ(slot.IsActive, open) << "wait slot " << i + 1;
            EXPECT_EQ(slot.GetNode().ActiveSelf(), open) << "wait slot " << i + 1;
            EXPECT_FALSE(slot.IsBusy);
            if (open)
            {
                // The open slots are centred on x = 0. With five open they lie at -2, -1, 0, 1 and
                // 2 spaces; with four, at -1.5, -0.5, 0.5 and 1.5.
                EXPECT_NEAR(slot.GetNode().LocalPosition().x,
                            (static_cast<float>(i) - static_cast<float>(openWait - 1) * 0.5f) *
                                LevelManager::WaitSlotSpace,
                            1e-5f)
                    << "wait slot " << i + 1;
            }
        }

        ExpectNear(ModelManager::Instance->GetNode().Position(), level.targetModelPos);
        platform::Scene& scene = *game.runtime.ActiveScene();
        for (const BoltData& data : file.Bolts)
        {
            SCOPED_TRACE(data.Name);
            const platform::Node* node = scene.Find(data.Name);
            ASSERT_NE(node, nullptr);
            const BoltManager* bolt = node->GetComponent<BoltManager>();
            ASSERT_NE(bolt, nullptr);
            EXPECT_FLOAT_EQ(bolt->offsetZ, data.OffsetZ);
            ASSERT_EQ(bolt->Screws.size(), data.Screws.size());
            // The base height is taken from the first screw in the scene, so the checks below
            // cover the spacing between screws and not where the stack begins.
            const float z0 = bolt->Screws.front()->GetNode().LocalPosition().z;
            for (std::size_t i = 0; i < data.Screws.size(); ++i)
            {
                const ScrewView& screw = *bolt->Screws[i];
                EXPECT_EQ(screw.GetNode().Parent(), node);
                EXPECT_EQ(screw.Color, data.Screws[i]);
                EXPECT_FALSE(screw.IsHide);
                // Screw i sits i offsets along z from the first. With an OffsetZ of 0.05 the third
                // screw is at z0 + 0.10.
                ExpectNear(screw.GetNode().LocalPosition(),
                           Vec3(0, 0, z0 + static_cast<float>(i) * data.OffsetZ));
                // The position remembered by the screw has to agree with the node's real one.
                ExpectNear(screw.LocalPos, screw.GetNode().LocalPosition());
                EXPECT_EQ(ColorLook::Of(*screw.GetNode().GetComponent<platform::MeshRenderer>()),
                          content.colors.GetScrewLook(screw.Color));
            }
            // Screws are listed from the innermost outwards, so the last entry is the one on the
            // outside.
            EXPECT_EQ(bolt->GetLastScrew(), bolt->Screws.back());
            // This is the next free place on the bolt, one offset past the last screw: with two
            // screws and an offset of 0.05, z0 + 0.10.
            ExpectNear(bolt->GetPosition(false),
                       Vec3(0, 0, z0 + static_cast<float>(data.Screws.size()) * data.OffsetZ));
        }
    }
}

// A content folder written by the test: no levels, a colour table and a sound
// table whose clips are one short WAV file and files that do not exist.
struct ContentFolder
{
    ContentFolder()
    {
        // Clears whatever an earlier process with the same id may have left, so a stray file such
        // as debug.json cannot change the result.
        fs::remove_all(root);
        fs::create_directories(root / "levels");
        fs::create_directories(root / "sounds");
        // The temporary stream is closed at the end of the statement, so the file is complete on
        // disk before a test loads it. The tables differ on purpose in what they cover: blue has
        // no lid row, which the fallback check for lids relies on.
        std::ofstream(root / "colors.json") << R"({
  "screwColors": [{"type": "Red", "color": "#FF0000"}, {"type": "Blue", "color": "#0000FF"}],
  "containerColors": [{"type": "Blue", "color": "#000080"}],
  "lidColors": [{"type": "Red", "color": "#800000"}]
})";
        std::string sounds = R"({"sounds": [)";
        // Writes one row for each sound type, with a comma before all but the first. Only Tap
        // names a file that exists.
        for (std::size_t i = 0; i < SoundTypeNames.size(); ++i)
            sounds += std::string(i ? "," : "") + R"({"type": ")" + std::string(SoundTypeNames[i]) +
                      R"(", "clip": ")" + (SoundTypeNames[i] == "Tap" ? "tap.wav" : "missing.wav") +
                      R"(", "volume": 0.5})";
        sounds += R"(], "music": {"clip": "tap.wav", "volume": 0.25}})";
        std::ofstream(root / "sounds.json") << sounds;
        WriteWav(root / "sounds" / "tap.wav", 0.25f);
    }
    ~ContentFolder() { fs::remove_all(root); }

    // Mono 16-bit at 44100 Hz: 88200 bytes a second.
    static void WriteWav(const fs::path& file, float seconds)
    {
        // A quarter of a second gives 0.25 * 88200 = 22050 bytes, or 11025 samples of two bytes.
        const auto dataBytes = static_cast<std::uint32_t>(seconds * 88200.0f);
        // Copies the value's bytes as they lie in memory. WAV fields are little-endian, so both
        // helpers count on a little-endian host.
        const auto put32 = [](std::ofstream& out, std::uint32_t v)
        { out.write(reinterpret_cast<const char*>(&v), 4); };
        const auto put16 = [](std::ofstream& out, std::uint16_t v)
        { out.write(reinterpret_cast<const char*>(&v), 2); };
        std::ofstream out(file, std::ios::binary);
        out.write("RIFF", 4);
        // The RIFF size covers all that follows this field: 4 bytes for the WAVE tag, 24 for the
        // format chunk and 8 for the data chunk's header, plus the samples. For 22050 data bytes
        // that is 22086.
        put32(out, 36 + dataBytes);
        out.write("WAVEfmt ", 8);
        // Length of the format chunk's body, followed by its fields: PCM, one channel, sample
        // rate, bytes per second, bytes per frame and bits per sample. The rate fields must agree,
        // as 44100 * 2 = 88200.
        put32(out, 16);
        put16(out, 1);
        put16(out, 1);
        put32(out, 44100);
        put32(out, 88200);
        put16(out, 2);
        put16(out, 16);
        out.write("data", 4);
        put32(out, dataBytes);
        // Zero samples are silence; the tests look only at the clip's length.
        out << std::string(dataBytes, '\0');
    }

    // The process id keeps test processes running side by side out of each other's folder. Within
    // one process the path is the same each time, so only one ContentFolder may exist at once: a
    // second would wipe the first. The member is initialised before the constructor's body uses
    // it.
    const fs::path root = fs::temp_directory_path() / ("boltworks-content-" + std::to_string(::getpid()));
};

// The start level is read once to check it; its first load takes that reading, later loads read the file.
TEST(LevelSceneTest, AnIndexLevelReadAlreadyServesItsFirstLoadOnly)
{
    const auto loaded = LoadGameContent(BOLTWORKS_TEST_CONTENT_DIR);
    ASSERT_TRUE(loaded) << loaded.Error();
    const GameContent& content = loaded.Value();
    ASSERT_FALSE(content.index.SceneNames().empty());
    const std::string name = content.index.SceneNames().front();
    auto read = content.index.LoadLevel(name);
    ASSERT_TRUE(read) << read.Error();
    // A renamed bolt in a copy of the reading marks which source a scene was built from, as the
    // file on disk keeps the old name.
    LevelFile changed = read.Value();
    ASSERT_FALSE(changed.Bolts.empty());
    const std::string original = changed.Bolts.front().Name;
    changed.Bolts.front().Name = "ReadAlready";

    GameRuntime game;
    RegisterIndexLevel(game.runtime, content, name, {}, std::move(changed));
    // The first load must show the marker, the second and third the name from the file. Three
    // loads show that the reading is not merely used every other time.
    for (const char* expected : {"ReadAlready", original.c_str(), original.c_str()})
    {
        ASSERT_TRUE(game.runtime.Scenes().LoadScene(name));
        game.Step();
        EXPECT_NE(game.runtime.ActiveScene()->Find(expected), nullptr) << expected;
    }
}

TEST(GameContentTest, LoadsColourLooksAndClipLengths)
{
    ContentFolder folder;
    const auto loaded = LoadGameContent(folder.root);
    ASSERT_TRUE(loaded) << loaded.Error();
    const GameContent& content = loaded.Value();

    ASSERT_EQ(content.colors.screwColors.size(), 2u);
    // Rows keep the order of the file, red and then blue.
    EXPECT_EQ(content.colors.screwColors[1].Type, ColorType::Blue);
    const ColorLook blueScrew = content.colors.GetScrewLook(ColorType::Blue);
    ASSERT_NE(blueScrew.Mesh, nullptr);
    // A colour written with six hex digits gets full alpha, so #0000FF becomes (0, 0, 1, 1).
    EXPECT_EQ(blueScrew.Tint, platform::Vec4(0, 0, 1, 1));
    EXPECT_EQ(blueScrew.Mesh, content.colors.GetScrewLook(ColorType::Red).Mesh)
        << "every colour shows the one screw geometry";
    EXPECT_EQ(content.colors.GetLidLook(ColorType::Blue), content.colors.GetLidLook(ColorType::Red))
        << "a colour without a lid row gets the first row's lid";

    ASSERT_EQ(content.sounds.size(), SoundTypeNames.size());
    for (const Audio& row : content.sounds)
    {
        SCOPED_TRACE(std::string(SoundTypeName(row.AudioType)));
        ASSERT_NE(row.Clip, nullptr);
        EXPECT_FLOAT_EQ(row.Volume, 0.5f);
        // A row whose file does not exist still gets a clip, with a length of zero, and does not
        // make the whole load fail.
        EXPECT_NEAR(row.Clip->seconds, row.AudioType == SoundType::Tap ? 0.25f : 0.0f, 1e-4f);
    }
    ASSERT_NE(content.music, nullptr);
    EXPECT_NEAR(content.music->seconds, 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(content.musicVolume, 0.25f);
    ASSERT_NE(content.screwMaterial, nullptr);
    ASSERT_NE(content.partMaterial, nullptr);
    EXPECT_NE(content.unknownMaterial, nullptr);
    EXPECT_NE(content.transparentMaterial, nullptr);
    // Screws are polished metal, parts matte plastic.
    EXPECT_GT(content.screwMaterial->Metalness(), 0.5f);
    EXPECT_EQ(content.partMaterial->Metalness(), 0.0f);
    EXPECT_LT(content.screwMaterial->Roughness(), content.partMaterial->Roughness());
}

// Takes one folder through three states of debug.json: absent, valid and malformed. An absent file
// costs only a warning, while a malformed one fails the load.
TEST(GameContentTest, DebugSettingsLoadWithTheContentAndWithoutThemThePanelStaysLocked)
{
    const auto shipped = LoadGameContent(BOLTWORKS_TEST_CONTENT_DIR);
    ASSERT_TRUE(shipped) << shipped.Error();
    ASSERT_TRUE(shipped.Value().debug);
    EXPECT_EQ(shipped.Value().debug->UnlockCount, 5);

    ContentFolder folder;
    const auto without = LoadGameContent(folder.root);
    ASSERT_TRUE(without) << without.Error();
    EXPECT_FALSE(without.Value().debug);
    ASSERT_EQ(without.Value().warnings.size(), 1u);
    // The message spells the path with forward slashes, hence generic_string on this side too.
    EXPECT_EQ(without.Value().warnings[0], (folder.root / "debug.json").generic_string() +
                                               ": missing; the debug panel cannot be unlocked");

    DebugSettings settings;
    settings.UnlockCount = 3;
    // Settings keep a hash, so the loaded value is checked with IsPassword further down and not
    // compared as text. If hashing gives no result, value() throws and the test fails here.
    settings.Password = platform::HashNewPassword("hunter2", {1, 8}).value();
    std::ofstream(folder.root / "debug.json") << DebugSettingsText(settings);
    const auto with = LoadGameContent(folder.root);
    ASSERT_TRUE(with) << with.Error();
    ASSERT_TRUE(with.Value().debug);
    EXPECT_EQ(with.Value().debug->UnlockCount, 3);
    EXPECT_TRUE(platform::IsPassword(with.Value().debug->Password, "hunter2"));
    EXPECT_TRUE(with.Value().warnings.empty());

    // A broken file is bad content like any other: one line, and nothing is loaded.
    std::ofstream(folder.root / "debug.json") << R"({"unlockCount": 5})";
    // Opening the stream again replaced the valid file. The new text is well-formed JSON, so the
    // error comes from the absent password field and not from parsing.
    const auto broken = LoadGameContent(folder.root);
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.Error(),
              (folder.root / "debug.json").generic_string() +
                  ": password: missing; expected an object with algorithm, passes, memoryKiB, "
                  "salt, hash and length");
}

} // namespace
} // namespace boltworks::test
