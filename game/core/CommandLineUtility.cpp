/*
 * Starts a program with its output and error streams tied to two pipes, gathers both texts and
 * turns the wait status into one exit code. The string form of Execute splits its arguments and
 * passes them to the vector form, which spawns, closes its own write ends, drains the pipes and
 * only then waits. Waiting first could hang, since a child blocked on a full pipe does not exit.
 * ExecuteOnThread runs the same path on a detached thread and turns standard exceptions into a
 * result.
 */
#include "game/core/CommandLineUtility.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <system_error>
#include <thread>

#include "game/core/LogFilters.h"

extern char** environ;

namespace CorvaneCommon {

namespace {

// Owns both ends of one pipe. The value -1 marks a closed end, so closing by hand and again in the
// destructor does no harm.
struct Pipe {
    int fd[2] = {-1, -1};
    Pipe() {
        // Close-on-exec keeps these descriptors out of other programs started meanwhile, whose
        // copies of the write end would hold back the end of the stream.
        if (::pipe2(fd, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
    }
    ~Pipe() {
        CloseRead();
        CloseWrite();
    }
    void CloseRead() {
        if (fd[0] >= 0) ::close(fd[0]);
        fd[0] = -1;
    }
    void CloseWrite() {
        if (fd[1] >= 0) ::close(fd[1]);
        fd[1] = -1;
    }
};

struct SpawnSetup {
    posix_spawn_file_actions_t actions;
    SpawnSetup() { posix_spawn_file_actions_init(&actions); }
    ~SpawnSetup() { posix_spawn_file_actions_destroy(&actions); }
};

// Cuts white space at both ends: in "  ok\n" the first kept index is 2 and the last 3, which gives
// two characters. Text of nothing but white space gives an empty string.
std::string Trim(const std::string& text) {
    const char* space = " \t\r\n\f\v";
    auto first = text.find_first_not_of(space);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// Reads both pipes to their ends, whichever has data first.
void Drain(int outFd, int errFd, std::string& output, std::string& error) {
    std::array<pollfd, 2> fds{pollfd{outFd, POLLIN, 0}, pollfd{errFd, POLLIN, 0}};
    std::array<std::string*, 2> into{&output, &error};
    char buffer[65536];
    int open = 2;
    while (open > 0) {
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            throw std::system_error(errno, std::generic_category(), "poll");
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            // Any event counts, not just POLLIN: a hang-up without data must still reach read,
            // which then returns 0 and ends the stream.
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                into[i]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                // poll passes over negative descriptors, so the loop can go on waiting for the
                // other stream. The descriptor itself stays open until its Pipe closes it.
                fds[i].fd = -1; // end of the stream (or a broken one)
                --open;
            }
        }
    }
}

} // namespace

std::string CommandLineResult::ToString() const {
    return LogFilters::KestrowCommon + ": Exit Code=" + std::to_string(exitCode) + " Output=" + output + " Error=" + error;
}

// A quote sets inWord even when no character follows, so the line a "b c" "" gives three words: a,
// b c and an empty one. A quote left open runs to the end of the line.
std::vector<std::string> CommandLineUtility::SplitArguments(const std::string& arguments) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false, quoted = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const char c = arguments[i];
        if (c == '\\' && i + 1 < arguments.size() && arguments[i + 1] == '"') {
            word.push_back('"');
            inWord = true;
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\n' || c == '\r')) {
            if (inWord) words.push_back(std::move(word));
            // A moved-from string has no promised content, so it is emptied before the next word
            // starts.
            word.clear();
            inWord = false;
        } else {
            word.push_back(c);
            inWord = true;
        }
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

CommandLineResult CommandLineUtility::Execute(const std::string& command, const std::string& arguments,
                                              const std::string& workingDirectory) {
    return Execute(command, SplitArguments(arguments), workingDirectory);
}

CommandLineResult CommandLineUtility::Execute(const std::string& command, const std::vector<std::string>& arguments,
                                              const std::string& workingDirectory) {
    Pipe out, err;
    SpawnSetup setup;
    // The copies made by dup2 do not carry close-on-exec, so the child keeps streams 1 and 2 while
    // the original pipe ends close when the program starts.
    posix_spawn_file_actions_adddup2(&setup.actions, out.fd[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&setup.actions, err.fd[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (!workingDirectory.empty()) posix_spawn_file_actions_addchdir_np(&setup.actions, workingDirectory.c_str());

    // The pointers borrow the characters of command and arguments, which outlive the spawn call.
    // The program's name comes first by convention, and a null ends the list.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(command.c_str()));
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, command.c_str(), &setup.actions, nullptr, argv.data(), environ);
    // posix_spawnp returns the error number instead of setting errno.
    if (spawned != 0) throw std::system_error(spawned, std::generic_category(), "cannot run " + command);
    // Only the child writes; our copies would keep the pipes from ever ending.
    out.CloseWrite();
    err.CloseWrite();

    CommandLineResult result;
    try {
        Drain(out.fd[0], err.fd[0], result.output, result.error);
    } catch (...) {
        int ignored = 0;
        ::waitpid(pid, &ignored, 0);
        throw;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) throw std::system_error(errno, std::generic_category(), "waitpid");
    // A program that exits with 3 gives 3; one ended by signal 9 gives 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
    return result;
}

void CommandLineUtility::ExecuteOnThread(const std::string& command, const std::string& arguments,
                                         std::function<void(const CommandLineResult&)> onDone,
                                         const std::string& workingDirectory) {
    // The detached thread may outlive the caller, so the lambda holds its own strings and
    // callback.
    std::thread([command, arguments, onDone = std::move(onDone), workingDirectory] {
        CommandLineResult result;
        try {
            result = Execute(command, arguments, workingDirectory);
            result.output = Trim(result.output);
            result.error = Trim(result.error);
        } catch (const std::exception& e) {
            result = CommandLineResult{-1, {}, e.what()};
        }
        if (onDone) onDone(result);
    }).detach();
}

} // namespace CorvaneCommon
