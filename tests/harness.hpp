// Runs the built tarnivelle-steps in a fresh temporary folder and reads what it leaves there.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace fs = std::filesystem;

// What the platform's text mode writes for a newline.
#ifdef _WIN32
inline const std::string eol = "\r\n";
#else
inline const std::string eol = "\n";
#endif

struct Outcome {
    int status;       // exit status, or -1 if the program did not exit normally
    std::string out;  // everything it wrote to standard output
    std::string err;  // everything it wrote to standard error
};

enum class Stdout { captured, closed };  // closed: POSIX only
enum class User { current, ordinary };   // ordinary: POSIX only

std::string read_bytes(const fs::path& file);
void write_bytes(const fs::path& file, const std::string& bytes);

// The expected content of step file n, from tests/expected, with the platform's line ends.
std::string expected_step(int n);

// Name and content of every entry of a folder; a folder or other non-file reads as "<dir>" or "<other>".
std::map<std::string, std::string> listing(const fs::path& folder);

#ifndef _WIN32
// Makes a file or folder the ordinary user's, when the tests run as root.
void give_to_ordinary_user(const fs::path& path);
#endif

class StepsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the program with `work` as its current folder. User::ordinary runs it as an unprivileged
    // user (nobody) when the tests run as root, where permissions would stop nothing.
    Outcome run(const std::string& args = "", Stdout out = Stdout::captured, User user = User::current);

    // The fourteen step files as the program must leave them.
    static std::map<std::string, std::string> all_steps();

    fs::path root;  // the temporary folder: holds work/ and the captured streams
    fs::path work;  // the folder the program runs in
};
