#pragma once
// Runs the game binary as a child process for the reliability tools: its
// output goes to files or comes back line by line through a pipe, its input
// can be written as it runs, and it can be waited for or killed at any moment.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace harness
{

/// How a child ended.
struct Ending
{
    /// The exit code, or nothing when a signal ended it.
    std::optional<int> exitCode;
    /// The signal that ended it, or 0.
    int signal = 0;
};

/// What reading a line of a piped child's output found.
enum class LineRead
{
    Line,
    /// The output has ended (the child closed it, most likely by ending).
    End,
    /// No whole line came in time.
    Timeout
};

/// A started child with stderr written to a file and stdout written to a file or piped back.
class Child
{
public:
    /// Starts `argv` (argv[0] is the program's path); stdin is empty.
    static std::optional<Child> Start(const std::vector<std::string>& argv, const std::filesystem::path& out,
                                      const std::filesystem::path& err);
    /// Starts `argv` with its stdout piped back (ReadLine) and, when `input`, its stdin fed by Send
    /// (else empty).
    static std::optional<Child> StartPiped(const std::vector<std::string>& argv,
                                           const std::filesystem::path& err, bool input);
    Child(Child&& other) noexcept;
    Child& operator=(Child&&) = delete;
    /// Kills a child that is still running and waits for it.
    ~Child();

    /// Writes `text` to its stdin; false when it takes no more (it has ended or closed it).
    bool Send(const std::string& text);
    /// Closes its stdin: the end of what it is given.
    void CloseInput();
    /// The next line of its stdout into `line`, without the line end, waiting at most `timeout`.
    LineRead ReadLine(std::string& line, std::chrono::milliseconds timeout);

    /// Waits until it ends.
    Ending Wait();
    /// Sends SIGKILL and waits.
    Ending Kill();

private:
    explicit Child(pid_t pid, int input = -1, int output = -1) : pid_(pid), input_(input), output_(output) {}
    void ClosePipes();
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    /// Output read but not yet handed out as a line.
    std::string pending_;
};

/// Runs `argv` to its end.
std::optional<Ending> Run(const std::vector<std::string>& argv, const std::filesystem::path& out,
                          const std::filesystem::path& err);

/// A whole file as text ("" when it cannot be read).
std::string ReadText(const std::filesystem::path& file);
/// The file's lines, without their line ends.
std::vector<std::string> ReadLines(const std::filesystem::path& file);

/// Makes `to` a copy of the folder `from` (an empty folder when `from` does not exist).
void CopyFolder(const std::filesystem::path& from, const std::filesystem::path& to);

/// A fresh folder under the system's temporary folder, removed by the destructor unless kept.
class TempFolder
{
public:
    explicit TempFolder(const std::string& prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    /// Leaves the folder in place (to look at after a failure).
    void Keep() { keep_ = true; }

private:
    std::filesystem::path path_;
    bool keep_ = false;
};

} // namespace harness
