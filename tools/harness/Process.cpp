#include "tools/harness/Process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace harness
{

namespace
{
Ending Decode(int status)
{
    Ending e;
    if (WIFEXITED(status))
        e.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        e.signal = WTERMSIG(status);
    return e;
}
} // namespace

std::optional<Child> Child::Start(const std::vector<std::string>& argv, const std::filesystem::path& out,
                                  const std::filesystem::path& err)
{
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return std::nullopt;
    if (pid == 0)
    {
        const int in = open("/dev/null", O_RDONLY);
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || o < 0 || e < 0) _exit(127);
        dup2(in, 0);
        dup2(o, 1);
        dup2(e, 2);
        execv(args[0], args.data());
        _exit(127);
    }
    return Child(pid);
}

Child::Child(Child&& other) noexcept : pid_(other.pid_)
{
    other.pid_ = -1;
}

Child::~Child()
{
    if (pid_ > 0) Kill();
}

Ending Child::Wait()
{
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0)
        if (errno != EINTR) return {};
    pid_ = -1;
    return Decode(status);
}

Ending Child::Kill()
{
    kill(pid_, SIGKILL);
    return Wait();
}

std::optional<Ending> Run(const std::vector<std::string>& argv, const std::filesystem::path& out,
                          const std::filesystem::path& err)
{
    std::optional<Child> child = Child::Start(argv, out, err);
    if (!child) return std::nullopt;
    return child->Wait();
}

std::string ReadText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> ReadLines(const std::filesystem::path& file)
{
    std::vector<std::string> lines;
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TempFolder::TempFolder(const std::string& prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data())) path_ = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ec;
    if (!keep_ && !path_.empty()) std::filesystem::remove_all(path_, ec);
}

} // namespace harness
