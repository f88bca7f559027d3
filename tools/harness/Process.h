#pragma once
// Runs the game binary as a child process for the reliability tools: its
// output goes to files, and it can be waited for or killed at any moment.

#include <sys/types.h>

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

/// A started child with stdout and stderr written to files.
class Child
{
public:
    /// Starts `argv` (argv[0] is the program's path); stdin is empty.
    static std::optional<Child> Start(const std::vector<std::string>& argv, const std::filesystem::path& out,
                                      const std::filesystem::path& err);
    Child(Child&& other) noexcept;
    Child& operator=(Child&&) = delete;
    /// Kills a child that is still running and waits for it.
    ~Child();

    /// Waits until it ends.
    Ending Wait();
    /// Sends SIGKILL and waits.
    Ending Kill();

private:
    explicit Child(pid_t pid) : pid_(pid) {}
    pid_t pid_ = -1;
};

/// Runs `argv` to its end.
std::optional<Ending> Run(const std::vector<std::string>& argv, const std::filesystem::path& out,
                          const std::filesystem::path& err);

/// A whole file as text ("" when it cannot be read).
std::string ReadText(const std::filesystem::path& file);
/// The file's lines, without their line ends.
std::vector<std::string> ReadLines(const std::filesystem::path& file);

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
