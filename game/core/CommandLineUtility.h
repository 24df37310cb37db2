#pragma once
// Runs an outside program without a shell and collects what it writes. Both
// output streams are read together, so a program that fills one pipe while
// the other is being read cannot stall.
#include <functional>
#include <string>
#include <vector>

namespace CorvaneCommon {

struct CommandLineResult {
    int exitCode = 0;
    std::string output;
    std::string error;

    // "KESTROW_COMMON:: Exit Code=<code> Output=<output> Error=<error>".
    std::string ToString() const;
};

class CommandLineUtility {
public:
    // The words of an argument line: split at white space, double quotes
    // group words, a backslash before a quote keeps the quote.
    static std::vector<std::string> SplitArguments(const std::string& arguments);

    // Runs the program (looked up in PATH when the name has no '/') and
    // waits for it. The exit code is the program's, or 128 plus the signal
    // that ended it. Throws std::system_error when it cannot be started.
    static CommandLineResult Execute(const std::string& command, const std::string& arguments,
                                     const std::string& workingDirectory = {});
    static CommandLineResult Execute(const std::string& command, const std::vector<std::string>& arguments,
                                     const std::string& workingDirectory = {});

    // Runs it on a new thread and hands the result, with both texts trimmed,
    // to onDone on that thread. A program that cannot be started still
    // answers: exit code -1 and the reason in the error text.
    static void ExecuteOnThread(const std::string& command, const std::string& arguments,
                                std::function<void(const CommandLineResult&)> onDone,
                                const std::string& workingDirectory = {});
};

} // namespace CorvaneCommon
