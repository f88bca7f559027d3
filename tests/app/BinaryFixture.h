#pragma once
// Runs the boltworks binary as a separate process: each test gets its own folder for the stored
// settings and the files it writes; a run's exit code, state lines and standard error come back.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/settings/Settings.h"

namespace binary_test
{
namespace fs = std::filesystem;
using Json = nlohmann::json;

inline const fs::path Binary = BOLTWORKS_BINARY;
inline const fs::path Content = BOLTWORKS_TEST_CONTENT_DIR;

inline std::string Quoted(const std::string& arg)
{
    std::string out = "'";
    for (char c : arg)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

inline std::string ReadFile(const fs::path& file)
{
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::string FirstLevelFile()
{
    return (Content / "levels" / "level-01.json").string();
}

struct RunResult
{
    int exitCode = -1;
    /// Standard output, and its lines read as JSON (state lines).
    std::string out;
    std::vector<Json> states;
    std::string err;
};

class BinaryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "boltworks-app-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        data_ = dir_ / "data";
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Write(const std::string& name, const std::string& text) const
    {
        std::ofstream(dir_ / name) << text;
        return dir_ / name;
    }

    // Runs the binary with `args` under `env` (a prefix for env(1), such as "-u DISPLAY HOME=/x");
    // a run that never ends is stopped after a minute.
    RunResult Run(const std::vector<std::string>& args, const std::string& env = "") const
    {
        std::string command = "timeout 60 env " + env + " " + Quoted(Binary.string());
        for (const std::string& arg : args)
            command += " " + Quoted(arg);
        command += " 2>" + Quoted((dir_ / "stderr.txt").string());

        RunResult result;
        FILE* out = popen(command.c_str(), "r");
        if (!out) return result;
        char buffer[4096];
        while (std::size_t n = fread(buffer, 1, sizeof buffer, out))
            result.out.append(buffer, n);
        const int status = pclose(out);
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::istringstream lines(result.out);
        for (std::string line; std::getline(lines, line);)
            result.states.push_back(Json::parse(line, nullptr, false));
        result.err = ReadFile(dir_ / "stderr.txt");
        return result;
    }

    // Runs the binary headless with the test's data folder; `script`, when given, is passed as a file.
    RunResult Boltworks(std::vector<std::string> args,
                        const std::optional<std::string>& script = std::nullopt) const
    {
        args.insert(args.begin(), {"--headless", "--data-dir", data_.string()});
        if (script) args.insert(args.end(), {"--script", Write("script.jsonl", *script).string()});
        return Run(args);
    }

    std::vector<platform::Settings::Entry> Stored() const
    {
        return platform::Settings::Open(platform::SettingsFileIn(data_), std::cerr)->All();
    }
    // Stored progress that a refused run must leave exactly as it is.
    void StoreProgress() const
    {
        auto settings = platform::Settings::Open(platform::SettingsFileIn(data_), std::cerr);
        settings->SetInt("#money", 7);
        settings->SetString("#levels", "1,2");
    }

    fs::path dir_;
    fs::path data_;
};

} // namespace binary_test
