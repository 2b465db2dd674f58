// Runs the built tarnivelle-steps in a fresh temporary folder and reads what it leaves there.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace fs = std::filesystem;

// What the platform's text mode writes for a newline.
#ifdef _WIN32
inline const std::string eol = "\r\n";
#else
inline const std::string eol = "\n";
#endif

struct Outcome {
    int status;       // exit status; through the shell 128 + N when signal N ended the program, -1 if the shell died
    std::string out;  // everything it wrote to standard output
    std::string err;  // everything it wrote to standard error
};

// Which standard stream, if any, the program starts without: closed on POSIX, a NULL handle on Windows.
enum class Streams : std::uint8_t { captured, stdout_closed, stderr_closed };
enum class User : std::uint8_t { current, ordinary };  // ordinary: POSIX only

std::string read_bytes(const fs::path& file);
void write_bytes(const fs::path& file, const std::string& bytes);

// The expected content of step file n, from tests/expected, with the platform's line ends.
std::string expected_step(int n);

// Name and content of every entry of a folder; a folder or other non-file reads as "<dir>" or "<other>",
// and the names in `unread` (such as a link to /dev/full, endless under Wine) as "<not read>".
std::map<std::string, std::string> listing(const fs::path& folder, const std::set<std::string>& unread = {});

#ifndef _WIN32
// Whether a shell command succeeds, its output discarded.
bool succeeds(const std::string& command);

// Makes a file or folder the ordinary user's, when the tests run as root.
void give_to_ordinary_user(const fs::path& path);
#endif

// Whether a test whose tool or setting is missing must fail rather than skip (CI sets this).
bool skips_are_failures();

// Skips the test for the reason given, or fails it where skips_are_failures().
#define SKIP_OR_FAIL(why)                  \
    do {                                   \
        if (skips_are_failures())          \
            FAIL() << (why);               \
        GTEST_SKIP() << (why);             \
    } while (false)

class StepsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the program with `work` as its current folder. User::ordinary runs it as an unprivileged
    // user (nobody) when the tests run as root, where permissions would stop nothing; call
    // let_ordinary_user_run() first. A launcher (a command and its options, POSIX only) is
    // put before the program on the command line, and the emulator of a cross-build (QEMU)
    // right before the program.
    Outcome run(const std::string& args = "", Streams streams = Streams::captured, User user = User::current,
                const std::string& launcher = "");

#ifndef _WIN32
    // Makes sure that the ordinary user can run the program, from where it was built or from a
    // copy in the test folder; returns what stops it, or "" when it can (or the tests are not root).
    std::string let_ordinary_user_run();
#endif

#ifndef _WIN32
    // Whether the user that run() runs the program as may open `file` for reading.
    static bool can_read(const fs::path& file, User user);
#endif

    // The fourteen step files as the program must leave them.
    static std::map<std::string, std::string> all_steps();

    fs::path root;  // the temporary folder: holds work/ and the captured streams
    fs::path work;  // the folder the program runs in
    fs::path exe;   // the program that run() starts
};
