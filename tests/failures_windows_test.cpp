// Failures of the Windows program that need the host: under Wine, a step file that is a link to the
// host's /dev/full fails its write as a full disk does. Wine cannot make such a link, so a CTest
// fixture on the host makes one in each row's folder and names their parent in STEPS_FULL_DISK.
#include "harness.hpp"

#include <cstdlib>

namespace {

struct FullDiskRow {
    const char* name;
    const char* folder;  // the row's folder under STEPS_FULL_DISK, which holds 5.mcfunction -> /dev/full
    Streams streams;
};

void PrintTo(const FullDiskRow& row, std::ostream* stream) { *stream << row.name; }

// With no standard error handle at start, the C runtime's stderr writes nowhere, and the row checks
// the status and the files. Under Wine it cannot catch a message printed while the step file is
// still open: a variant that does so passes it, since no step file gets the message there.
const FullDiskRow full_disk_rows[] = {
    {"WithStandardErrorCaptured", "captured", Streams::captured},
    {"WithNoStandardErrorHandle", "no-stderr", Streams::stderr_closed},
};

class FullDisk : public StepsTest, public ::testing::WithParamInterface<FullDiskRow> {};

TEST_P(FullDisk, IsReportedAsAWriteErrorAndFailsTheRun)
{
    const char* parent = std::getenv("STEPS_FULL_DISK");
    if (parent == nullptr || *parent == '\0')
        SKIP_OR_FAIL("STEPS_FULL_DISK is not set: this row runs under Wine on a Linux host, whose CTest "
                     "fixture links a step file to /dev/full");
    // Wine shows the host's / as the drive Z:.
    work = fs::path(std::string("Z:") + parent).make_preferred() / GetParam().folder;
    const std::string full = "5.mcfunction";
    for (int step = 0; step < 14; step++)
        if (std::to_string(step) + ".mcfunction" != full)
            fs::remove(work / (std::to_string(step) + ".mcfunction"));

    const Outcome outcome = run("", GetParam().streams);

    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    if (GetParam().streams == Streams::captured) {
        EXPECT_EQ(outcome.err, "tarnivelle-steps: write error on 5.mcfunction: No space left on device" + eol);
    }
    // The link itself is never read: /dev/full gives zeros without end.
    auto expected = all_steps();
    expected[full] = "<not read>";
    EXPECT_EQ(listing(work, {full}), expected);
}

INSTANTIATE_TEST_SUITE_P(Disk, FullDisk, ::testing::ValuesIn(full_disk_rows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
