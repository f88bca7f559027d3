// The automation script parser: any bytes as a script.

#include <cstdint>
#include <string_view>

#include "app/Script.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string source = "fuzz.jsonl";
    const auto script = app::ParseScript(std::string_view(reinterpret_cast<const char*>(data), size), source);
    if (!script)
    {
        // The colon is part of the expected start, so a refusal must begin with "fuzz.jsonl:".
        fuzz::CheckMessage(script.Error(), source + ":");
        return 0;
    }
    int line = 0;
    for (const app::Command& c : script.Value().commands)
    {
        // Line numbers must rise strictly from 1, so a line yields at most one command: 1, 2, 5
        // passes, while 2, 2 aborts.
        fuzz::Check(c.line > line, "commands out of line order");
        line = c.line;
        fuzz::Check(c.frames >= 0, "a negative frame count");
        fuzz::CheckFinite(c.point.x, "x");
        fuzz::CheckFinite(c.point.y, "y");
        if (c.kind == app::Command::Kind::Set)
            fuzz::Check(c.key.starts_with("#"), "a set key without '#'", c.key);
    }
    return 0;
}
