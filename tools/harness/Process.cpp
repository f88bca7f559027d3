/*
 * Starts programs with fork and execv, talks to them over pipes or files, and collects how they
 * ended, with helpers for files and folders beside it. Start leaves input_ and output_ at -1, so
 * Send returns false and ReadLine finds the end at once; StartPiped fills output_ and, on request,
 * input_. pid_ stays positive until Wait has reaped the child; Wait, Kill and the destructor test
 * it, so a later call has nothing to do. Descriptors go to -1 when closed, so none is closed
 * twice.
 */
#include "tools/harness/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace harness
{

namespace
{
// An exit with code 3 gives exitCode 3 and signal 0; an end by SIGKILL gives an empty exitCode and
// signal 9.
Ending Decode(int status)
{
    Ending e;
    if (WIFEXITED(status))
        e.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        e.signal = WTERMSIG(status);
    return e;
}

// In the child: `from` becomes descriptor `to`; false when that fails.
bool Become(int from, int to)
{
    // A copy made by dup2 does not inherit close-on-exec, so a pipe end made with O_CLOEXEC lives
    // on across execv under its new number.
    return from >= 0 && dup2(from, to) == to;
}
} // namespace

std::optional<Child> Child::Start(const std::vector<std::string>& argv, const std::filesystem::path& out,
                                  const std::filesystem::path& err)
{
    // Filled before the fork, so the child has nothing to allocate. The pointers borrow the
    // strings of `argv`, which must stay unchanged until execv; the null at the end is how execv
    // finds the length.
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
        // _exit skips the exit handlers and stdio buffers copied from the parent. A failure here
        // or in execv therefore reaches the caller as exit code 127 from Wait, not as an empty
        // optional.
        if (in < 0 || o < 0 || e < 0) _exit(127);
        dup2(in, 0);
        dup2(o, 1);
        dup2(e, 2);
        execv(args[0], args.data());
        _exit(127);
    }
    return Child(pid);
}

std::optional<Child> Child::StartPiped(const std::vector<std::string>& argv, const std::filesystem::path& err,
                                       bool input)
{
    // A child that ends while it is being written to must not end this process too.
    signal(SIGPIPE, SIG_IGN);
    int toChild[2] = {-1, -1}, fromChild[2] = {-1, -1};
    // With O_CLOEXEC the program keeps only the copies on 0 and 1. If it also held the write end
    // of its own stdin, it would never see the end of its input.
    if (pipe2(fromChild, O_CLOEXEC) != 0) return std::nullopt;
    if (input && pipe2(toChild, O_CLOEXEC) != 0)
    {
        close(fromChild[0]);
        close(fromChild[1]);
        return std::nullopt;
    }
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0)
    {
        // An ignored signal stays ignored across execv, so the program would otherwise inherit the
        // setting made above.
        signal(SIGPIPE, SIG_DFL);
        const int in = input ? toChild[0] : open("/dev/null", O_RDONLY);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (!Become(in, 0) || !Become(fromChild[1], 1) || !Become(e, 2)) _exit(127);
        execv(args[0], args.data());
        _exit(127);
    }
    // Done before `pid` is checked, so a failed fork releases these ends too. While the parent
    // held this write end, ReadLine could never see the output end.
    close(fromChild[1]);
    if (input) close(toChild[0]);
    if (pid < 0)
    {
        close(fromChild[0]);
        if (input) close(toChild[1]);
        return std::nullopt;
    }
    return Child(pid, input ? toChild[1] : -1, fromChild[0]);
}

Child::Child(Child&& other) noexcept
    : pid_(other.pid_), input_(other.input_), output_(other.output_), pending_(std::move(other.pending_))
{
    // Start and StartPiped move a temporary into the optional they return; its destructor runs
    // straight after and would kill the child if it still held the pid.
    other.pid_ = -1;
    other.input_ = other.output_ = -1;
}

Child::~Child()
{
    if (pid_ > 0) Kill();
    ClosePipes();
}

void Child::ClosePipes()
{
    CloseInput();
    if (output_ >= 0) close(output_);
    output_ = -1;
}

bool Child::Send(const std::string& text)
{
    std::size_t sent = 0;
    while (input_ >= 0 && sent < text.size())
    {
        // A pipe may take only part of the text, hence the loop; write blocks while the pipe is
        // full. With SIGPIPE ignored, a closed reader shows up as -1 and ends in false.
        const ssize_t n = write(input_, text.data() + sent, text.size() - sent);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return input_ >= 0;
}

void Child::CloseInput()
{
    if (input_ >= 0) close(input_);
    input_ = -1;
}

LineRead Child::ReadLine(std::string& line, std::chrono::milliseconds timeout)
{
    // One deadline for the whole call: interrupted waits and pieces of a line do not extend it.
    const auto until = std::chrono::steady_clock::now() + timeout;
    for (;;)
    {
        // Looked at before the pipe and the clock: after one read of "ab\ncd\nef", two calls
        // return "ab" and "cd" without polling, and "ef" waits for its line end.
        if (const auto end = pending_.find('\n'); end != std::string::npos)
        {
            line.assign(pending_, 0, end);
            pending_.erase(0, end + 1);
            return LineRead::Line;
        }
        if (output_ < 0) return LineRead::End;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return LineRead::Timeout;
        pollfd ready{output_, POLLIN, 0};
        const int polled = poll(&ready, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) return polled == 0 ? LineRead::Timeout : LineRead::End;
        char buffer[65536];
        const ssize_t n = read(output_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
        {
            // From here on output_ is -1, so the call after a last unfinished line returns End.
            close(output_);
            output_ = -1;
            // A last line without its line end still counts.
            if (pending_.empty()) return LineRead::End;
            line = std::move(pending_);
            pending_.clear();
            return LineRead::Line;
        }
        pending_.append(buffer, static_cast<std::size_t>(n));
    }
}

Ending Child::Wait()
{
    // A child that reads until its input ends would otherwise never finish, and waitpid would wait
    // for ever.
    CloseInput();
    // Waited for already: there is nothing (and no one else) to wait for.
    if (pid_ <= 0) return {};
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0)
        if (errno != EINTR) return {};
    pid_ = -1;
    return Decode(status);
}

Ending Child::Kill()
{
    if (pid_ <= 0) return {};
    // A child that has ended but was not waited for still holds its pid, so the signal cannot hit
    // another process, and Wait then reports the child's own ending.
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
    // "a\nb" and "a\nb\n" both give two lines; a carriage return stays in its line.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

void CopyFolder(const std::filesystem::path& from, const std::filesystem::path& to)
{
    // Cleared first, so files that `from` lacks do not linger and the copy meets no existing file,
    // which it would refuse to overwrite.
    std::filesystem::remove_all(to);
    std::filesystem::create_directories(to);
    if (std::filesystem::exists(from))
        std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
}

TempFolder::TempFolder(const std::string& prefix)
{
    // mkdtemp replaces the six X in place. When it fails, path_ stays empty and the destructor
    // removes nothing.
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data())) path_ = pattern;
}

TempFolder::~TempFolder()
{
    std::error_code ec;
    if (!keep_ && !path_.empty()) std::filesystem::remove_all(path_, ec);
}

} // namespace harness
