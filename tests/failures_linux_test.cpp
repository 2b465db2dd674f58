// Failures that need Linux: closed standard streams, /dev/full, permissions for an ordinary user,
// and a close that fails, as on NFS or a FUSE mount, injected by strace.
#include "harness.hpp"

#include <fstream>

namespace {

TEST_F(StepsTest, WritesAllStepsWithStandardOutputClosedAtStart)
{
    Outcome outcome = run("", Streams::stdout_closed);

    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(listing(work), all_steps());
}

struct Failure {
    const char* name;
    void (*in_the_way)(const fs::path& work);  // puts what stops the program into its folder
    User user;
    std::string err;                           // the whole of standard error
    std::map<std::string, std::string> left;   // entries that must stay as they were
    bool others_written;                       // whether the other steps are written in full
};

void PrintTo(const Failure& failure, std::ostream* os) { *os << failure.name; }

std::string every_step_denied()
{
    std::string lines;
    for (int n = 0; n < 14; n++)
        lines += "tarnivelle-steps: cannot create " + std::to_string(n) + ".mcfunction: Permission denied\n";
    return lines;
}

const Failure failures[] = {
    {"WriteErrorOnAMiddleStep",
     [](const fs::path& work) { fs::create_symlink("/dev/full", work / "5.mcfunction"); },
     User::current,
     "tarnivelle-steps: write error on 5.mcfunction: No space left on device\n",
     {{"5.mcfunction", "<link to /dev/full>"}},
     true},
    {"WriteErrorOnTheLastStepIsReportedOnce",
     [](const fs::path& work) { fs::create_symlink("/dev/full", work / "13.mcfunction"); },
     User::current,
     "tarnivelle-steps: write error on 13.mcfunction: No space left on device\n",
     {{"13.mcfunction", "<link to /dev/full>"}},
     true},
    {"ReadOnlyStepFile",
     [](const fs::path& work) {
         give_to_ordinary_user(work);
         write_bytes(work / "5.mcfunction", "an older step\n");
         fs::permissions(work / "5.mcfunction", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
     },
     User::ordinary,
     "tarnivelle-steps: cannot create 5.mcfunction: Permission denied\n",
     {{"5.mcfunction", "an older step\n"}},
     true},
    {"FolderAllowsNoNewFiles",
     [](const fs::path& work) {
         fs::permissions(work, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
     },
     User::ordinary,
     every_step_denied(),
     {},
     false},
};

class FailingStep : public StepsTest, public ::testing::WithParamInterface<Failure> {
protected:
    void SetUp() override
    {
        StepsTest::SetUp();
        if (GetParam().user == User::ordinary) {
            const std::string why_not = let_ordinary_user_run();
            if (!why_not.empty())
                SKIP_OR_FAIL(why_not);
        }
        GetParam().in_the_way(work);
    }

    // The entries the run must leave, whatever it printed.
    std::map<std::string, std::string> expected_listing() const
    {
        const Failure& failure = GetParam();
        auto expected = failure.others_written ? all_steps() : std::map<std::string, std::string>{};
        for (const auto& [name, content] : failure.left)
            expected[name] = content;
        return expected;
    }
};

TEST_P(FailingStep, IsReportedOnStandardErrorAndFailsTheRun)
{
    Outcome outcome = run("", Streams::captured, GetParam().user);

    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, GetParam().err);
    EXPECT_EQ(listing(work), expected_listing());
}

// With standard error closed at start, a step file may get its descriptor: no message may land there.
TEST_P(FailingStep, LeavesTheSameFilesWithStandardErrorClosed)
{
    Outcome outcome = run("", Streams::stderr_closed, GetParam().user);

    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(listing(work), expected_listing());
}

INSTANTIATE_TEST_SUITE_P(Failures, FailingStep, ::testing::ValuesIn(failures),
                         [](const auto& info) { return std::string(info.param.name); });

// Why strace cannot inject faults here, or "" when it can.
std::string why_strace_cannot_run()
{
    if (std::system("strace -o /dev/null true >/dev/null 2>&1") == 0)
        return "";
    if (std::system("command -v strace >/dev/null 2>&1") != 0)
        return "strace is not installed (Debian: apt-get install strace)";
    return "strace is installed but cannot trace here (ptrace not permitted?)";
}

// The number, counting from 1, of the program's last close() of the file `name`, in a trace
// written by strace -y.
int last_close_of(const fs::path& trace, const std::string& name)
{
    std::ifstream lines(trace);
    int closes = 0;
    int found = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("close(", 0) != 0)
            continue;
        closes++;
        if (line.find("/" + name + ">)") != std::string::npos)
            found = closes;
    }
    return found;
}

// Traces the program's close() calls. LeakSanitizer cannot run under a tracer; other builds
// ignore the setting.
const std::string strace_closes =
    "env ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 strace -e trace=close";

class FailingClose : public StepsTest, public ::testing::WithParamInterface<int> {};

// The first step, a middle one and the last: each close is checked, not only the last one.
TEST_P(FailingClose, IsReportedAsAWriteErrorAndFailsTheRun)
{
    const std::string why_not = why_strace_cannot_run();
    if (!why_not.empty())
        SKIP_OR_FAIL(why_not);
    const std::string name = std::to_string(GetParam()) + ".mcfunction";

    // A clean traced run names the file behind each descriptor that is closed.
    Outcome clean = run("", Streams::captured, User::current,
                        strace_closes + " -o ../trace -y");
    ASSERT_EQ(clean.status, 0);
    const int nth = last_close_of(root / "trace", name);
    ASSERT_GT(nth, 0) << "the program never closed " << name;
    fs::remove_all(work);
    fs::create_directory(work);

    Outcome outcome = run("", Streams::captured, User::current,
                          strace_closes + " -o /dev/null -e inject=close:error=EIO:when=" + std::to_string(nth));

    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "tarnivelle-steps: write error on " + name + ": Input/output error\n");
    // The failed file's content is whatever the file system kept; the others are whole.
    auto left = listing(work);
    EXPECT_EQ(left.erase(name), 1U);
    auto expected = all_steps();
    expected.erase(name);
    EXPECT_EQ(left, expected);
}

INSTANTIATE_TEST_SUITE_P(Steps, FailingClose, ::testing::Values(0, 5, 13));

} // namespace
