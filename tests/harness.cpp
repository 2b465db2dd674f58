#include "harness.hpp"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// Made absolute at start, while the current folder is still the one the tests were started in.
const fs::path program = fs::absolute(STEPS_PROGRAM).make_preferred();
const fs::path expected_dir = fs::absolute(STEPS_EXPECTED_DIR);

std::string quote(const fs::path& path)
{
#ifdef _WIN32
    return '"' + path.string() + '"';
#else
    std::string quoted = "'";
    for (char c : path.string())
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
#endif
}

#ifndef _WIN32
const unsigned ordinary_id = 65534;  // nobody

const std::string as_ordinary_user =
    "setpriv --reuid=" + std::to_string(ordinary_id) + " --regid=" + std::to_string(ordinary_id) + " --clear-groups ";

bool is_root() { return geteuid() == 0; }

bool ordinary_user_can_run(const fs::path& file)
{
    return std::system((as_ordinary_user + "test -x " + quote(file)).c_str()) == 0;
}
#endif

} // namespace

std::string read_bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void write_bytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary);
    out << bytes;
    if (!out.flush())
        throw std::runtime_error("cannot write " + file.string());
}

std::string expected_step(int n)
{
    std::string text = read_bytes(expected_dir / (std::to_string(n) + ".mcfunction"));
    std::string lines;
    for (char c : text)
        lines += c == '\n' ? eol : std::string(1, c);
    return lines;
}

std::map<std::string, std::string> listing(const fs::path& folder)
{
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string name = entry.path().filename().string();
        if (entry.is_symlink())
            entries[name] = "<link to " + fs::read_symlink(entry.path()).string() + ">";
        else if (entry.is_directory())
            entries[name] = "<dir>";
        else if (entry.is_regular_file())
            entries[name] = read_bytes(entry.path());
        else
            entries[name] = "<other>";
    }
    return entries;
}

std::map<std::string, std::string> StepsTest::all_steps()
{
    std::map<std::string, std::string> steps;
    for (int n = 0; n < 14; n++)
        steps[std::to_string(n) + ".mcfunction"] = expected_step(n);
    return steps;
}

void StepsTest::SetUp()
{
    std::random_device seed;
    std::mt19937_64 random(seed());
    do
        root = fs::temp_directory_path() / ("tarnivelle-steps-test-" + std::to_string(random()));
    while (!fs::create_directory(root));
    work = root / "work";
    fs::create_directory(work);
    exe = program;
}

void StepsTest::TearDown()
{
    std::error_code ignored;
    fs::permissions(work, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(root, ignored);
}

#ifndef _WIN32
std::string StepsTest::let_ordinary_user_run()
{
    if (!is_root())
        return "";
    // The ordinary user must reach the folder it runs in.
    fs::permissions(root, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    if (ordinary_user_can_run(program))
        return "";
    // The build folder is closed to other users: run a copy from the test folder.
    fs::create_directory(root / "bin");
    exe = root / "bin" / program.filename();
    fs::copy_file(program, exe, fs::copy_options::overwrite_existing);
    if (ordinary_user_can_run(exe))
        return "";
    return "the user nobody can run neither " + program.string() + " nor a copy in " + root.string() +
           " (is the temporary folder mounted noexec?): make the build folder reachable to other users, "
           "or set TMPDIR to a folder that allows running programs";
}
#endif

Outcome StepsTest::run(const std::string& args, Streams streams, User user, const std::string& launcher)
{
    const fs::path out_file = root / "stdout";
    const fs::path err_file = root / "stderr";
    std::string as_user;
#ifndef _WIN32
    if (user == User::ordinary && is_root())
        as_user = as_ordinary_user;
    const std::string cd = "cd ";
    const std::string out = streams == Streams::stdout_closed ? " >&-" : " >" + quote(out_file);
    const std::string err = streams == Streams::stderr_closed ? " 2>&-" : " 2>" + quote(err_file);
#else
    (void)user;
    if (streams != Streams::captured || !launcher.empty())
        throw std::logic_error("cmd cannot close a standard stream, and the tests know no launcher there");
    const std::string cd = "cd /d ";
    const std::string out = " >" + quote(out_file);
    const std::string err = " 2>" + quote(err_file);
#endif
    const std::string command = cd + quote(work) + " && " + as_user + (launcher.empty() ? "" : launcher + " ") +
                                quote(exe) + (args.empty() ? "" : " " + args) + out + err;

    int status = std::system(command.c_str());
#ifndef _WIN32
    status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
    return {status, streams == Streams::stdout_closed ? std::string() : read_bytes(out_file),
            streams == Streams::stderr_closed ? std::string() : read_bytes(err_file)};
}

bool skips_are_failures()
{
    const char* value = std::getenv("TARNIVELLE_TESTS_SKIP_NOTHING");
    return value != nullptr && *value != '\0' && std::string(value) != "0";
}

#ifndef _WIN32
void give_to_ordinary_user(const fs::path& path)
{
    if (is_root() && chown(path.c_str(), ordinary_id, ordinary_id) != 0)
        throw std::runtime_error("cannot hand " + path.string() + " to the ordinary user");
}
#endif
