// A plain driver for the fuzz targets under the normal build: feeds every file
// of the folders (or files) named on the command line to the target once, so
// the seed corpora and the recorded regressions run as tests without libFuzzer.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i)
    {
        std::error_code ec;
        const fs::path arg = argv[i];
        if (fs::is_directory(arg, ec))
        {
            for (const auto& item : fs::recursive_directory_iterator(arg, ec))
                if (item.is_regular_file() && item.path().filename() != "README.md")
                    inputs.push_back(item.path());
        }
        else if (fs::is_regular_file(arg, ec))
            inputs.push_back(arg);
    }
    std::sort(inputs.begin(), inputs.end());
    for (const fs::path& input : inputs)
    {
        std::ifstream in(input, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::fprintf(stderr, "%s\n", input.c_str());
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    std::printf("replayed %zu inputs\n", inputs.size());
    return inputs.empty() ? 1 : 0;
}
