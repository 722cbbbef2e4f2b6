/*
 * Runs the built game as a child process and reads back its exit code, its captured output and the
 * JSON state file it writes. runRunner forks; the child points its output at two files in the work
 * folder and turns into the runner, while the parent waits for its end before reading them.
 * RunnerScratch gives a test its own folder with the store and state paths, and playRoad turns a
 * RoadRun into arguments, plays it there and parses the state. The lookup functions search that
 * state's "objects" array; those that return pointers point into the state passed in, which must
 * outlive them.
 */
#include "tests/e2e/RunnerProcess.h"

#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace e2e {

namespace fs = std::filesystem;

fs::path runnerPath() {
    // The folder should be absolute: the child changes to its work folder before it starts the
    // binary, so a relative path would be looked up from there.
    const char* dir = std::getenv("QUELLARY_BIN_DIR");
    return fs::path(dir ? dir : "") / "app" / "quellary";
}

// The test build names the source tree; __FILE__ is the fallback (relative when the compiler cache
// rewrites paths, so it only serves when the test runs from the build folder).
fs::path sourceRoot() {
    // An empty variable counts as unset.
    if (const char* dir = std::getenv("QUELLARY_SOURCE_DIR"); dir && *dir) {
        return fs::path(dir);
    }
    // Three steps up drop the file name, "e2e" and "tests": /src/tests/e2e/RunnerProcess.cpp gives
    // /src.
    return fs::path(__FILE__).parent_path().parent_path().parent_path();
}

namespace {

// Runs in the forked child and never returns. Failures leave through _exit, not exit, so the child
// neither flushes the test program's copied stdio buffers nor runs its exit handlers; 127 stands
// for a failed setup as well as a failed exec.
[[noreturn]] void execChild(const std::vector<std::string>& args, const fs::path& workDir,
                            const std::vector<EnvChange>& env, const fs::path& out, const fs::path& err) {
    // Opened before the chdir below, so relative output paths still count from the parent's
    // current folder.
    int outFd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int errFd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (outFd < 0 || errFd < 0 || ::dup2(outFd, 1) < 0 || ::dup2(errFd, 2) < 0 ||
        ::chdir(workDir.c_str()) != 0) {
        ::_exit(127);
    }
    // After the fork these changes reach the child's environment alone, so one run's variables do
    // not leak into the next test.
    for (const auto& [name, value] : env) {
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
    const std::string bin = runnerPath().string();
    std::vector<char*> argv;
    // execv wants non-const pointers; they point into bin and args, which stay alive until the
    // process image is replaced.
    argv.push_back(const_cast<char*>(bin.c_str()));
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    // The array must end in a null pointer: execv takes no count.
    argv.push_back(nullptr);
    ::execv(bin.c_str(), argv.data());
    ::_exit(127);
}

} // namespace

RunResult runRunner(const std::vector<std::string>& args, const fs::path& workDir,
                    const std::vector<EnvChange>& env) {
    // Because the output goes to files, a child that writes a lot cannot block on a full pipe
    // while the parent sits in waitpid.
    const fs::path out = workDir / ".runner.out";
    const fs::path err = workDir / ".runner.err";
    RunResult r;
    pid_t pid = ::fork();
    if (pid == 0) {
        execChild(args, workDir, env, out, err);
    }
    int status = 0;
    // A failed fork or wait returns the default result, whose exit code is -1.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) {
        return r;
    }
    // A child ended by a signal gives 128 plus its number, as a shell reports it: SIGSEGV, 11,
    // becomes 139.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = readText(out);
    r.err = readText(err);
    fs::remove(out);
    fs::remove(err);
    return r;
}

// A file that cannot be opened reads as an empty string, so a caller cannot tell it from an empty
// file; parsing that as JSON then throws.
std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A closing newline adds no empty line: "a\n" gives one line and "" gives none, which lets tests
// count error lines by size.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        out.push_back(line);
    }
    return out;
}

RunnerScratch::RunnerScratch() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // A parameterised test's names hold '/': one folder per test all the same.
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    std::replace(name.begin(), name.end(), '/', '_');
    dir =
        std::filesystem::temp_directory_path() / ("quellary-e2e-" + std::to_string(::getpid()) + "-" + name);
    store = dir / "store.db";
    state = dir / "state.json";
    // Clears what an earlier process with the same id may have left behind.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
}

RunnerScratch::~RunnerScratch() {
    // A test that takes permissions away inside the folder must give them back first, or this
    // removal can fail.
    std::filesystem::remove_all(dir);
}

void RunnerScratch::SetUp() {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so a missing binary gives one
    // clear message.
    ASSERT_TRUE(std::filesystem::exists(runnerPath()))
        << "no runner at " << runnerPath() << " (QUELLARY_BIN_DIR is set by the test build)";
}

void RunnerScratch::writeInts(std::initializer_list<std::pair<const char*, int>> values) {
    eng::Log::get().setStderr(false);
    eng::KeyValueStore kv;
    kv.open(store);
    for (const auto& [key, value] : values) {
        kv.setInt(key, value);
    }
    // ASSERT leaves just this helper; the calling test goes on after a failed save.
    ASSERT_TRUE(kv.save());
}

nlohmann::json RunnerScratch::playRoad(const RoadRun& run, unsigned seed, std::string* output) {
    std::vector<std::string> args;
    if (!run.scene.empty()) {
        args.insert(args.end(), {"--scene", run.scene});
    }
    if (!run.road.empty()) {
        args.insert(args.end(), {"--input", (sourceRoot() / "scenes" / "roads" / run.road).string()});
    }
    if (!run.services.empty()) {
        args.insert(args.end(), {"--services", (sourceRoot() / run.services).string()});
    }
    args.insert(args.end(), {"--seconds", run.seconds, "--seed", std::to_string(seed), "--store",
                             store.string(), "--state-out", state.string()});
    const RunResult r = runRunner(args, dir);
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. After a
    // failed run the parse below still happens and throws when no state file was written.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    if (output) {
        *output = r.err + r.out;
    }
    nlohmann::json s = nlohmann::json::parse(readText(state));
    EXPECT_EQ(s["log"]["error"], 0) << r.err;
    if (!run.warningsAllowed) {
        EXPECT_EQ(s["log"]["warning"], 0) << r.err;
    }
    return s;
}

const nlohmann::json* findObject(const nlohmann::json& state, std::string_view path) {
    for (const nlohmann::json& o : state["objects"]) {
        if (o["path"] == path) {
            return &o;
        }
    }
    return nullptr;
}

const nlohmann::json* findNamed(const nlohmann::json& state, std::string_view name) {
    for (const nlohmann::json& o : state["objects"]) {
        const std::string& path = o["path"].get_ref<const std::string&>();
        // The match must start at a path step: "Crate" finds "Range Props/Crate" but not "Range
        // Props/Glass Crate". The size check comes first so that the index of the preceding
        // character cannot wrap below zero.
        if (path == name || (path.size() > name.size() && path.ends_with(name) &&
                             path[path.size() - name.size() - 1] == '/')) {
            return &o;
        }
    }
    return nullptr;
}

std::vector<const nlohmann::json*> objectsWith(const nlohmann::json& state, std::string_view cls) {
    const std::string name(cls);
    std::vector<const nlohmann::json*> found;
    for (const nlohmann::json& o : state["objects"]) {
        if (o["components"].contains(name)) {
            found.push_back(&o);
        }
    }
    return found;
}

bool shown(const nlohmann::json& state, std::string_view path) {
    return findObject(state, path) != nullptr;
}

nlohmann::json component(const nlohmann::json& state, std::string_view path, std::string_view cls) {
    const nlohmann::json* o = findObject(state, path);
    return o ? (*o)["components"].value(std::string(cls), nlohmann::json()) : nlohmann::json();
}

nlohmann::json onlyComponent(const nlohmann::json& state, std::string_view cls) {
    const std::vector<const nlohmann::json*> found = objectsWith(state, cls);
    // Several matches give null as well, so a test does not quietly check whichever came first.
    return found.size() == 1 ? (*found.front())["components"][std::string(cls)] : nlohmann::json();
}

} // namespace e2e
