// What the program leaves in its folder, on every platform it builds for.
#include "harness.hpp"

#include <cerrno>
#include <clocale>
#include <cstring>
#include <sstream>

namespace {

class CleanRun : public StepsTest, public ::testing::WithParamInterface<const char*> {};

// Arguments are ignored: whatever is given, the same fourteen files and nothing else.
TEST_P(CleanRun, WritesExactlyTheFourteenStepFilesSilently)
{
    const Outcome outcome = run(GetParam());

    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "");  // standard output was redirected to a file, which receives nothing
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(listing(work), all_steps());
}

INSTANTIATE_TEST_SUITE_P(Arguments, CleanRun,
                         ::testing::Values("", "--help", "-o elsewhere 13.mcfunction", "0"));

#ifndef _WIN32
// The first installed locale of STEPS_COMMA_LOCALES whose decimal separator is a comma, or "".
std::string comma_decimal_locale()
{
    std::istringstream names(STEPS_COMMA_LOCALES);
    std::string found;
    for (std::string name; found.empty() && names >> name;) {
        if (std::setlocale(LC_NUMERIC, name.c_str()) != nullptr && std::string(std::localeconv()->decimal_point) == ",")
            found = name;
    }
    std::setlocale(LC_NUMERIC, "C");
    return found;
}
const char* const no_comma_locale = "no locale with a decimal comma is installed";
#else
// Under Wine the user's locale follows the host's LC_ALL, which CTest sets for this test alone, and
// the program inherits it. The user's locale, if its decimal separator is a comma, or "".
std::string comma_decimal_locale()
{
    std::string found;
    const char* name = std::setlocale(LC_ALL, "");
    if (name != nullptr && std::string(std::localeconv()->decimal_point) == ",")
        found = name;
    std::setlocale(LC_ALL, "C");
    return found;
}
const char* const no_comma_locale = "the user's locale has no decimal comma: under Wine, CTest gives this test LC_ALL "
                                    "set to the first of " STEPS_COMMA_LOCALES " that the host had at configure time";
#endif

// The game reads 1,259921 as no pitch at all: the user's locale must not reach the numbers.
TEST_F(StepsTest, WritesTheSameFilesUnderACommaDecimalLocale)
{
    const std::string locale = comma_decimal_locale();
    if (locale.empty())
        SKIP_OR_FAIL(std::string(no_comma_locale) + "; on Debian: " STEPS_COMMA_LOCALE_HOW);

#ifdef _WIN32
    const Outcome outcome = run();
#else
    const Outcome outcome = run("", Streams::captured, User::current, "env LC_ALL=" + locale);
#endif

    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(listing(work), all_steps());
}

TEST_F(StepsTest, ReplacesExistingStepFilesAndRerunsGiveTheSameBytes)
{
    // Longer than any step file, so appending or a missing truncation shows.
    for (int step = 0; step < 14; step++)
        write_bytes(work / (std::to_string(step) + ".mcfunction"), std::string(1000, 'x') + "\n");

    const Outcome first = run();
    ASSERT_EQ(first.status, 0);
    EXPECT_EQ(listing(work), all_steps());

    const Outcome second = run();
    EXPECT_EQ(second.status, 0);
    EXPECT_EQ(second.err, "");
    EXPECT_EQ(listing(work), all_steps());
}

class DirectoryInTheWay : public StepsTest, public ::testing::WithParamInterface<int> {};

// The first step, a middle one and the last.
TEST_P(DirectoryInTheWay, IsReportedLeftAloneAndTheOtherStepsAreWritten)
{
    const std::string name = std::to_string(GetParam()) + ".mcfunction";
    fs::create_directory(work / name);
    write_bytes(work / name / "keep.txt", "mine\n");

    const Outcome outcome = run();

#ifdef _WIN32
    const int reason = EACCES;  // the Windows runtime's error for opening a folder as a file
#else
    const int reason = EISDIR;
#endif
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "tarnivelle-steps: cannot create " + name + ": " + std::strerror(reason) + eol);
    auto expected = all_steps();
    expected[name] = "<dir>";
    EXPECT_EQ(listing(work), expected);
    EXPECT_EQ(listing(work / name), (std::map<std::string, std::string>{{"keep.txt", "mine\n"}}));
}

INSTANTIATE_TEST_SUITE_P(Steps, DirectoryInTheWay, ::testing::Values(0, 5, 13));

} // namespace
