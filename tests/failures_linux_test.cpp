// Failures that need Linux: closed standard streams, /dev/full, permissions for an ordinary user,
// and a write or a close that fails, as on a failing disk, NFS or a FUSE mount, injected by strace.
#include "harness.hpp"

#include <fstream>

namespace {

TEST_F(StepsTest, WritesAllStepsWithStandardOutputClosedAtStart)
{
    const Outcome outcome = run("", Streams::stdout_closed);

    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(listing(work), all_steps());
}

// The program only writes its files: one that its owner may write but not read is replaced all the same.
TEST_F(StepsTest, ReplacesAStepFileThatItsOwnerMayWriteButNotRead)
{
    const User user = User::ordinary;  // root may read any file
    const std::string why_not = let_ordinary_user_run();
    if (!why_not.empty())
        SKIP_OR_FAIL(why_not);
    give_to_ordinary_user(work);
    write_bytes(work / "5.mcfunction", std::string(1000, 'x') + "\n");
    give_to_ordinary_user(work / "5.mcfunction");
    fs::permissions(work / "5.mcfunction", fs::perms::owner_write);
    ASSERT_FALSE(can_read(work / "5.mcfunction", user))
        << "the user who runs the program can read 5.mcfunction, so a program that opens it for reading would pass";

    const Outcome outcome = run("", Streams::captured, user);

    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    fs::permissions(work / "5.mcfunction", fs::perms::owner_read, fs::perm_options::add);
    EXPECT_EQ(listing(work), all_steps());
}

struct Failure {
    const char* name;
    void (*in_the_way)(const fs::path& work);  // puts what stops the program into its folder
    std::string err;                           // the whole of standard error
    std::map<std::string, std::string> left;   // entries that must stay as they were
    User user;
    bool others_written;                       // whether the other steps are written in full
};

void PrintTo(const Failure& failure, std::ostream* stream) { *stream << failure.name; }

std::string every_step_denied()
{
    std::string lines;
    for (int step = 0; step < 14; step++)
        lines += "tarnivelle-steps: cannot create " + std::to_string(step) + ".mcfunction: Permission denied\n";
    return lines;
}

const Failure failures[] = {
    {"WriteErrorOnAMiddleStep",
     [](const fs::path& work) { fs::create_symlink("/dev/full", work / "5.mcfunction"); },
     "tarnivelle-steps: write error on 5.mcfunction: No space left on device\n",
     {{"5.mcfunction", "<link to /dev/full>"}},
     User::current,
     true},
    {"WriteErrorOnTheLastStepIsReportedOnce",
     [](const fs::path& work) { fs::create_symlink("/dev/full", work / "13.mcfunction"); },
     "tarnivelle-steps: write error on 13.mcfunction: No space left on device\n",
     {{"13.mcfunction", "<link to /dev/full>"}},
     User::current,
     true},
    {"ReadOnlyStepFile",
     [](const fs::path& work) {
         give_to_ordinary_user(work);
         write_bytes(work / "5.mcfunction", "an older step\n");
         fs::permissions(work / "5.mcfunction", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
     },
     "tarnivelle-steps: cannot create 5.mcfunction: Permission denied\n",
     {{"5.mcfunction", "an older step\n"}},
     User::ordinary,
     true},
    {"FolderAllowsNoNewFiles",
     [](const fs::path& work) {
         fs::permissions(work, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
     },
     every_step_denied(),
     {},
     User::ordinary,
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
    [[nodiscard]] static std::map<std::string, std::string> expected_listing()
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
    const Outcome outcome = run("", Streams::captured, GetParam().user);

    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, GetParam().err);
    EXPECT_EQ(listing(work), expected_listing());
}

// With standard error closed at start, a step file may get its descriptor: no message may land there.
TEST_P(FailingStep, LeavesTheSameFilesWithStandardErrorClosed)
{
    const Outcome outcome = run("", Streams::stderr_closed, GetParam().user);

    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(listing(work), expected_listing());
}

INSTANTIATE_TEST_SUITE_P(Failures, FailingStep, ::testing::ValuesIn(failures),
                         [](const auto& info) { return std::string(info.param.name); });

// Why strace cannot inject faults here, or "" when it can.
std::string why_strace_cannot_run()
{
    if (succeeds("strace -o /dev/null true"))
        return "";
    if (!succeeds("command -v strace"))
        return "strace is not installed (Debian: apt-get install strace)";
    return "strace is installed but cannot trace here (ptrace not permitted?)";
}

// The number, counting from 1, of the program's last `syscall` on step file `step`, in a trace
// of that system call written by strace -y.
int last_call_on(const fs::path& trace, const std::string& syscall, int step)
{
    const std::string name = std::to_string(step) + ".mcfunction";
    std::ifstream lines(trace);
    int calls = 0;
    int found = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(syscall + "(", 0) != 0)
            continue;
        calls++;
        if (line.find("/" + name + ">") != std::string::npos)
            found = calls;
    }
    return found;
}

// Traces one system call. LeakSanitizer cannot run under a tracer; other builds ignore the setting.
std::string strace_of(const std::string& syscall)
{
    return "env ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 strace -e trace=" + syscall;
}

struct SyscallFault {
    const char* name;
    const char* syscall;  // the call that fails with EIO: the step file's write or its close
    int step;
    Streams streams;      // with standard error closed, the step files get its descriptor
    bool close_fails_too = false;  // the step file's close then fails with ENOSPC
};

void PrintTo(const SyscallFault& fault, std::ostream* stream) { *stream << fault.name; }

// A close checks for a lost write as much as the writes do, on the first step, a middle one and the last.
// With standard error closed, a message printed while the step file is open would land in it.
const SyscallFault syscall_faults[] = {
    {"CloseOfTheFirstStep", "close", 0, Streams::captured},
    {"CloseOfAMiddleStep", "close", 5, Streams::captured},
    {"CloseOfTheLastStep", "close", 13, Streams::captured},
    {"WriteOfAMiddleStep", "write", 5, Streams::captured},
    {"WriteOfTheFirstStepWithStandardErrorClosed", "write", 0, Streams::stderr_closed},
    {"WriteOfAMiddleStepWithStandardErrorClosed", "write", 5, Streams::stderr_closed},
    // The message names what went wrong first: the write's reason, not the failing close's.
    {"WriteThenCloseOfAMiddleStep", "write", 5, Streams::captured, true},
};

class FailingSyscall : public StepsTest, public ::testing::WithParamInterface<SyscallFault> {};

TEST_P(FailingSyscall, IsReportedAsAWriteErrorAndLeavesNothingElseInTheFile)
{
    const std::string why_not = why_strace_cannot_run();
    if (!why_not.empty())
        SKIP_OR_FAIL(why_not);
    const SyscallFault& fault = GetParam();
    const std::string name = std::to_string(fault.step) + ".mcfunction";

    // A clean traced run names the file behind each descriptor, and counts the calls before the one to fail.
    const std::string traced = fault.close_fails_too ? std::string(fault.syscall) + ",close" : fault.syscall;
    const Outcome clean = run("", fault.streams, User::current, strace_of(traced) + " -o ../trace -y");
    ASSERT_EQ(clean.status, 0);
    const int nth = last_call_on(root / "trace", fault.syscall, fault.step);
    ASSERT_GT(nth, 0) << "the program never called " << fault.syscall << " on " << name;
    std::string inject = " -e inject=" + std::string(fault.syscall) + ":error=EIO:when=" + std::to_string(nth);
    if (fault.close_fails_too)
        inject += " -e inject=close:error=ENOSPC:when=" + std::to_string(last_call_on(root / "trace", "close", fault.step));
    fs::remove_all(work);
    fs::create_directory(work);

    const Outcome outcome = run("", fault.streams, User::current, strace_of(traced) + " -o /dev/null" + inject);

    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    if (fault.streams == Streams::captured) {
        EXPECT_EQ(outcome.err, "tarnivelle-steps: write error on " + name + ": Input/output error\n");
    }
    // The failed file keeps at most the start of its lines, whatever the file system kept; the others are whole.
    auto left = listing(work);
    auto expected = all_steps();
    ASSERT_EQ(left.count(name), 1U);
    EXPECT_EQ(expected[name].rfind(left[name], 0), 0U) << name << " holds more than the start of its lines:\n"
                                                       << left[name];
    left.erase(name);
    expected.erase(name);
    EXPECT_EQ(left, expected);
}

INSTANTIATE_TEST_SUITE_P(Faults, FailingSyscall, ::testing::ValuesIn(syscall_faults),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
