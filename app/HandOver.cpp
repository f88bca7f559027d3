// Handing a run over to the window program: the same process and command line, so exit codes,
// standard streams and the data folder carry over as they are.

#include "app/Display.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace app
{

namespace
{
constexpr const char* WindowProgram = "boltworks-window";
} // namespace

std::string HandOverToWindowProgram(char** argv)
{
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "cannot find this program's folder (" + ec.message() + ")";
    const std::filesystem::path program = self.parent_path() / WindowProgram;
    if (!std::filesystem::is_regular_file(program, ec))
        return program.generic_string() + " is missing (the game's window program, built beside this one)";
    const std::string path = program.string();
    argv[0] = const_cast<char*>(path.c_str());
    execv(path.c_str(), argv);
    return "cannot start " + program.generic_string() + ": " + std::strerror(errno);
}

} // namespace app
