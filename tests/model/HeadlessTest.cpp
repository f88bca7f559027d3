// The real binary, headless, on a shipped level: a drag that ends over a bolt
// turns the model and takes nothing; a part whose last bolt is emptied falls
// and is switched off below the board.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace modeltest
{
namespace
{

namespace fs = std::filesystem;
using Json = nlohmann::json;

const fs::path Binary = BOLTWORKS_BINARY;
const fs::path LevelTwo = fs::path(BOLTWORKS_TEST_CONTENT_DIR) / "levels" / "level-02.json";

class Headless : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "boltworks-model-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    /// Runs `script` (JSON Lines) on standard input, the level live at once and its tutorial marked
    /// as seen; returns its state lines.
    std::vector<Json> Run(const std::vector<Json>& script)
    {
        std::ofstream file(dir_ / "script.jsonl");
        file << Json{{"do", "set"}, {"key", "#tutorial_2"}, {"int", 1}}.dump() << "\n";
        for (const Json& line : script)
            file << line.dump() << "\n";
        file.close();
        const std::string command = "'" + Binary.string() + "' --headless --no-intro --seed 1 --data-dir '" +
                                    (dir_ / "data").string() + "' --level '" + LevelTwo.string() +
                                    "' --script - < '" + (dir_ / "script.jsonl").string() + "' 2>/dev/null";
        std::vector<Json> states;
        FILE* out = popen(command.c_str(), "r");
        if (!out) return states;
        std::string text;
        char buffer[4096];
        while (std::size_t n = fread(buffer, 1, sizeof buffer, out))
            text.append(buffer, n);
        const int status = pclose(out);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            states.push_back(Json::parse(line));
        return states;
    }

    fs::path dir_;
};

const Json& Named(const Json& list, const std::string& name)
{
    for (const Json& entry : list)
        if (entry["name"] == name) return entry;
    ADD_FAILURE() << "nothing called " << name;
    static const Json none;
    return none;
}

Json At(const char* what, float x, float y)
{
    return {{"do", what}, {"x", x}, {"y", y}};
}
Json Wait(float seconds)
{
    return {{"do", "wait"}, {"seconds", seconds}};
}
const Json State = {{"do", "state"}};

TEST_F(Headless, ADragOverABoltTurnsTheModelAndAnEmptiedPartFallsAway)
{
    const std::vector<Json> start = Run({State});
    ASSERT_EQ(start.size(), 1u);
    const Json& top = Named(start[0]["level"]["bolts"], "RibbonTop");
    const float x = top["screen"][0];
    const float y = top["screen"][1];

    // Press on the bolt and drag 40 px to the right; the model turns and takes the bolt
    // along, and the finger follows it there (still within 30 px of the press point, so
    // that last move adds no turn).
    const std::vector<Json> drag = {At("press", x, y), At("move", x + 40, y), Wait(2.0f)};
    std::vector<Json> probe = drag;
    probe.push_back(State);
    const std::vector<Json> probed = Run(probe);
    ASSERT_EQ(probed.size(), 1u);
    const Json& moved = Named(probed[0]["level"]["bolts"], "RibbonTop");
    const float boltX = moved["screen"][0];
    const float boltY = moved["screen"][1];
    ASSERT_LT(std::hypot(boltX - x, boltY - y), 30.0f);

    std::vector<Json> script = drag;
    for (const Json& line : std::vector<Json>{
             At("move", boltX, boltY),
             {{"do", "release"}},
             Wait(0.5f),
             State,
             At("tap", boltX, boltY), // the same spot, tapped: it was over the bolt
             {{"do", "tap"}, {"bolt", "RibbonLeft"}},
             Wait(0.5f),
             {{"do", "tap"}, {"bolt", "RibbonLeft"}},
             Wait(1.0f),
             State,
             Wait(3.0f),
             State,
         })
        script.push_back(line);
    const std::vector<Json> states = Run(script);
    ASSERT_EQ(states.size(), 3u);

    const Json& dragged = states[0]["level"];
    EXPECT_EQ(Named(dragged["bolts"], "RibbonTop")["screws"], Json::array({"Green", "Red"}));
    EXPECT_EQ(dragged["screws"]["current"], dragged["screws"]["max"]);
    const float yaw = dragged["model"]["rotation"][1];
    EXPECT_GT(std::abs(yaw < 180.0f ? yaw : yaw - 360.0f), 5.0f);

    const Json& falling = Named(states[1]["level"]["parts"], "RibbonL");
    EXPECT_EQ(falling["falling"], true);
    EXPECT_EQ(falling["active"], true);
    EXPECT_EQ(Named(states[1]["level"]["parts"], "RibbonV")["falling"], false);
    EXPECT_EQ(Named(states[1]["level"]["bolts"], "RibbonTop")["screws"], Json::array({"Green"}));

    const Json& gone = Named(states[2]["level"]["parts"], "RibbonL");
    EXPECT_EQ(gone["active"], false);
    EXPECT_EQ(Named(states[2]["level"]["parts"], "RibbonV")["active"], true);
}

} // namespace
} // namespace modeltest
