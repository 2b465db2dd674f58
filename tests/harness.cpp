#include "harness.hpp"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

// Made absolute at start, while the current folder is still the one the tests were started in.
const fs::path program = fs::absolute(STEPS_PROGRAM).make_preferred();
const fs::path expected_dir = fs::absolute(STEPS_EXPECTED_DIR);
// The command that runs the program's machine code here (QEMU for a Linux cross-build), or "".
const char* const emulator = STEPS_EMULATOR;

// The folder for the tests' folders, absolute, since the program runs from another folder. A
// relative TMPDIR names a folder from where the tests were started, which the shell keeps in
// PWD: ctest runs each test from a build folder of its own.
fs::path temp_root()
{
#ifndef _WIN32
    const char* tmpdir = std::getenv("TMPDIR");
    const char* started_in = std::getenv("PWD");
    if (tmpdir != nullptr && *tmpdir != '\0' && fs::path(tmpdir).is_relative() && started_in != nullptr &&
        fs::path(started_in).is_absolute())
        return fs::path(started_in) / tmpdir;
#endif
    return fs::absolute(fs::temp_directory_path());
}

std::string quote(const fs::path& path)
{
#ifdef _WIN32
    return '"' + path.string() + '"';
#else
    std::string quoted = "'";
    for (const char byte : path.string())
        quoted += byte == '\'' ? std::string("'\\''") : std::string(1, byte);
    return quoted + "'";
#endif
}

#ifdef _WIN32
// Opens a file for a child's standard stream, or gives NULL: the child then starts without that handle.
HANDLE stream_for_child(bool closed, const fs::path& file)
{
    if (closed)
        return nullptr;
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherited, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        throw std::runtime_error("cannot create " + file.string());
    return handle;
}

// Starts `exe` in `work` by CreateProcess, whose STARTF_USESTDHANDLES can leave a standard handle
// NULL, as a launcher without a console may: cmd always gives the child all three. Its standard
// output and error go to the files named, unless closed.
Outcome start_without_cmd(const fs::path& exe, const std::string& args, const fs::path& work, Streams streams,
                          const fs::path& out_file, const fs::path& err_file)
{
    HANDLE out = stream_for_child(streams == Streams::stdout_closed, out_file);
    HANDLE err = stream_for_child(streams == Streams::stderr_closed, err_file);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = out;
    startup.hStdError = err;
    std::wstring command = L"\"" + exe.wstring() + L"\"" + (args.empty() ? L"" : L" " + std::wstring(args.begin(), args.end()));
    PROCESS_INFORMATION process{};
    if (CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr, work.c_str(), &startup,
                       &process) == 0)
        throw std::runtime_error("CreateProcess cannot start " + exe.string() + ": error " +
                                 std::to_string(GetLastError()));
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    for (HANDLE handle : {out, err})
        if (handle != nullptr)
            CloseHandle(handle);
    return {static_cast<int>(status), out == nullptr ? std::string() : read_bytes(out_file),
            err == nullptr ? std::string() : read_bytes(err_file)};
}
#else
const unsigned ordinary_id = 65534;  // nobody

const std::string as_ordinary_user =
    "setpriv --reuid=" + std::to_string(ordinary_id) + " --regid=" + std::to_string(ordinary_id) + " --clear-groups ";

bool is_root() { return geteuid() == 0; }

// What goes before a command to run it as `user`: setpriv for the ordinary user when the tests run as root.
std::string run_as(User user) { return user == User::ordinary && is_root() ? as_ordinary_user : ""; }

// An emulator reads the program as a file, so the ordinary user needs read as well as execute.
bool ordinary_user_can_run(const fs::path& file)
{
    return succeeds(as_ordinary_user + "sh -c " + quote("test -r " + quote(file) + " && test -x " + quote(file)));
}

// Folders that the ordinary user may enter and read, files that it may read and run.
constexpr fs::perms open_to_all = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec;

// Why the ordinary user cannot run `file` in the folder `dir`: a noexec mount, or a folder on the way
// that it may not enter.
std::string why_ordinary_user_cannot_run(const fs::path& file, const fs::path& dir)
{
    struct statvfs mount {};
    if (statvfs(dir.c_str(), &mount) == 0 && (mount.f_flag & ST_NOEXEC) != 0)
        return dir.string() + " is on a file system mounted noexec: set TMPDIR to a folder that allows running programs";
    for (fs::path folder = dir; !folder.empty(); folder = folder.parent_path()) {
        const fs::perms mode = fs::status(folder).permissions();
        if ((mode & fs::perms::others_exec) == fs::perms::none) {
            std::ostringstream octal;
            octal << std::oct << std::showbase << static_cast<unsigned>(mode);
            return "the user nobody may not enter " + folder.string() + " (mode " + octal.str() +
                   "): set TMPDIR to a folder that other users can reach";
        }
        if (folder == folder.root_path())
            break;
    }
    return "the user nobody cannot run " + file.string() + ", for a reason the tests cannot tell";
}
#endif

} // namespace

std::string read_bytes(const fs::path& file)
{
    const std::ifstream input(file, std::ios::binary);
    if (!input)
        throw std::runtime_error("cannot read " + file.string());
    std::ostringstream bytes;
    bytes << input.rdbuf();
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
    const std::string text = read_bytes(expected_dir / (std::to_string(n) + ".mcfunction"));
    std::string lines;
    for (const char byte : text)
        lines += byte == '\n' ? eol : std::string(1, byte);
    return lines;
}

std::map<std::string, std::string> listing(const fs::path& folder, const std::set<std::string>& unread)
{
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (unread.count(name) != 0)
            entries[name] = "<not read>";
        else if (entry.is_symlink())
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
    for (int step = 0; step < 14; step++)
        steps[std::to_string(step) + ".mcfunction"] = expected_step(step);
    return steps;
}

void StepsTest::SetUp()
{
    std::random_device seed;
    std::mt19937_64 random(seed());
    const fs::path temp = temp_root();
    do
        root = temp / ("tarnivelle-steps-test-" + std::to_string(random()));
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
    if (!succeeds("command -v setpriv"))
        return "setpriv is not installed, so the tests cannot run the program as the user nobody "
               "(Debian: apt-get install util-linux)";
    if (!succeeds(as_ordinary_user + "true"))
        return "setpriv is installed but cannot run a command as the user nobody here (try: " + as_ordinary_user +
               "true)";
    // The ordinary user must reach the folder it runs in, whatever the umask made of it.
    fs::permissions(root, open_to_all);
    if (ordinary_user_can_run(program))
        return "";
    // The build folder is closed to other users: run a copy from the test folder.
    const fs::path bin = root / "bin";
    fs::create_directory(bin);
    fs::permissions(bin, open_to_all);
    exe = bin / program.filename();
    fs::copy_file(program, exe, fs::copy_options::overwrite_existing);
    fs::permissions(exe, open_to_all);
    if (ordinary_user_can_run(exe))
        return "";
    return why_ordinary_user_cannot_run(exe, bin);
}
#endif

Outcome StepsTest::run(const std::string& args, Streams streams, User user, const std::string& launcher)
{
    const fs::path out_file = root / "stdout";
    const fs::path err_file = root / "stderr";
#ifndef _WIN32
    const std::string as_user = run_as(user);
    const std::string change_dir = "cd ";
    const std::string out = streams == Streams::stdout_closed ? " >&-" : " >" + quote(out_file);
    const std::string err = streams == Streams::stderr_closed ? " 2>&-" : " 2>" + quote(err_file);
#else
    (void)user;
    if (!launcher.empty())
        throw std::logic_error("the tests know no launcher on Windows");
    if (streams != Streams::captured)
        return start_without_cmd(exe, args, work, streams, out_file, err_file);
    const std::string as_user;
    const std::string change_dir = "cd /d ";
    const std::string out = " >" + quote(out_file);
    const std::string err = " 2>" + quote(err_file);
#endif
    const std::string command = change_dir + quote(work) + " && " + as_user + (launcher.empty() ? "" : launcher + " ") +
                                (*emulator == '\0' ? "" : std::string(emulator) + " ") + quote(exe) + (args.empty() ? "" : " " + args) +
                                out + err;

#ifndef _WIN32
    const int shell = std::system(command.c_str());
    const int status = WIFEXITED(shell) ? WEXITSTATUS(shell) : -1;
#else
    const int status = std::system(command.c_str());
#endif
    return {status, streams == Streams::stdout_closed ? std::string() : read_bytes(out_file),
            streams == Streams::stderr_closed ? std::string() : read_bytes(err_file)};
}

#ifndef _WIN32
bool StepsTest::can_read(const fs::path& file, User user)
{
    return succeeds(run_as(user) + "sh -c " + quote(": <" + quote(file)));
}
#endif

bool skips_are_failures()
{
    const char* value = std::getenv("TARNIVELLE_TESTS_SKIP_NOTHING");
    return value != nullptr && *value != '\0' && std::string(value) != "0";
}

#ifndef _WIN32
bool succeeds(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

void give_to_ordinary_user(const fs::path& path)
{
    if (is_root() && chown(path.c_str(), ordinary_id, ordinary_id) != 0)
        throw std::runtime_error("cannot hand " + path.string() + " to the ordinary user");
}
#endif
