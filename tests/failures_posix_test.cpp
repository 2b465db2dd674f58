// Failures that need POSIX: a closed standard output, /dev/full, and permissions for an ordinary user.
#include "harness.hpp"

namespace {

// Runs the program in a fresh folder and compares its exit status, its error text and the whole
// folder with what they must be. One test takes away standard output, which the program does not
// need. The other takes rows from a table, each putting an obstacle in the folder before the run:
// the status must be 1, and steps that can still be written must be there.
TEST_F(StepsTest, WritesAllStepsWithStandardOutputClosedAtStart)
{
    Outcome outcome = run("", Stdout::closed);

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

// A refused step does not end the program's loop, so a closed folder gives fourteen lines, from
// step 0 to step 13.
std::string every_step_denied()
{
    std::string lines;
    for (int n = 0; n < 14; n++)
        lines += "tarnivelle-steps: cannot create " + std::to_string(n) + ".mcfunction: Permission denied\n";
    return lines;
}

// /dev/full opens normally and refuses the data with ENOSPC, so the two link rows reach the write
// error and not the create error.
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
         // The user who runs the program must own the folder to create the other thirteen steps;
         // only opening the read-only step 5 is refused.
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
         // Mode 0555 lets users enter and list the folder but create nothing in it; TearDown adds
         // the owner's rights back before removing it.
         fs::permissions(work, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
     },
     User::ordinary,
     every_step_denied(),
     {},
     false},
};

class FailingStep : public StepsTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(FailingStep, IsReportedOnStandardErrorAndFailsTheRun)
{
    const Failure& failure = GetParam();
    failure.in_the_way(work);

    Outcome outcome = run("", Stdout::captured, failure.user);

    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, failure.err);
    auto expected = failure.others_written ? all_steps() : std::map<std::string, std::string>{};
    // An entry in left replaces the step of the same name: with 5.mcfunction as a link, thirteen
    // full steps and the link's text are expected.
    for (const auto& [name, content] : failure.left)
        expected[name] = content;
    EXPECT_EQ(listing(work), expected);
}

INSTANTIATE_TEST_SUITE_P(Failures, FailingStep, ::testing::ValuesIn(failures),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
