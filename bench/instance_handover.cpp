// The single-instance hand-over. Goals: a round trip in one process has a median
// <= 1 ms; a refused real second start takes <= 1.5x a no-verb console start.
#include "app/one_instance.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Measures the single-instance hand-over against a listener that refuses every start. A
// RefusingListener runs a TOneInstance on its own thread, and three benchmarks use it or stand
// beside it: HandOver round trips inside this process, a real second start of the program spawned
// as a child, and a console start of a probe program as the baseline for that second start.
// runtimeDir points the runtime, home, data and config folders at one temporary folder. Spawned
// children inherit that environment through `environ`, so they meet the listener there.
extern char** environ;

namespace {
// Gives the canonical absolute path, or the input unchanged when realpath fails, for example when
// the file does not exist.
std::string resolved(const char* path)
{
    char buf[PATH_MAX];
    return ::realpath(path, buf) ? buf : path;
}

// The lambda runs once on first call, and setenv changes this process's environment, which
// runProcess passes to every child.
const std::string& runtimeDir()
{
    // The spawned programs find the listener here, and never touch the user's own folders.
    static const std::string dir = [] {
        char tmpl[] = "/tmp/tunaris-bench-XXXXXX";
        std::string d = ::mkdtemp(tmpl);
        ::setenv("XDG_RUNTIME_DIR", d.c_str(), 1);
        ::setenv("HOME", d.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (d + "/data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (d + "/config").c_str(), 1);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        return d;
    }();
    return dir;
}

// A listening instance of `program` that refuses every start, served by its own thread.
class RefusingListener {
public:
    // The thread starts the instance, installs the refusing handler and starts receiving before it
    // sets ready_. The constructor polls ready_ every millisecond, so no benchmark hands over
    // before the listener can answer.
    explicit RefusingListener(const std::string& program)
    {
        thread_ = QThread::create([this, program] {
            TInstanceSetup s;
            s.RuntimeDir = runtimeDir();
            s.ProgramPath = program;
            TOneInstance instance(s);
            instance.Start();
            instance.SetNewInstanceHandler([](uint32_t, const std::u16string&, bool& allow) { allow = false; });
            instance.StartReceiving();
            ready_ = true;
            QEventLoop loop;
            loop.exec();
            // Runs only after the destructor's quit has ended loop.exec().
            instance.RemoveSocket();
        });
        thread_->start();
        while (!ready_) QThread::msleep(1);
    }
    // quit ends the event loop running in the thread, and wait joins it before the QThread is
    // deleted.
    ~RefusingListener()
    {
        thread_->quit();
        thread_->wait();
        delete thread_;
    }

private:
    QThread* thread_ = nullptr;
    std::atomic<bool> ready_{false};
};

// Returns the raw wait status, which is 0 only for a normal exit with code 0, or -1 when the spawn
// fails. The child's stdout and stderr go to /dev/null.
int runProcess(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int status = -1;
    // posix_spawn does not search PATH, so argv[0] must be a path; the program paths are passed
    // through resolved for this.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) ::waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    return status;
}

void BM_HandOverRoundTrip(benchmark::State& state)
{
    const std::string program = "/opt/bench/tunaris";
    RefusingListener listener(program);
    TInstanceSetup s;
    s.RuntimeDir = runtimeDir();
    // Uses the same RuntimeDir and ProgramPath as the listener.
    s.ProgramPath = program;
    s.Args = {program, "/music/a b.mp3"};
    s.ProcessId = static_cast<uint32_t>(::getpid());
    for (auto _ : state) {
        const THandOver h = HandOver(s);
        if (h.Reply.Kind != TReplyKind::Refuse) state.SkipWithError("no refusal");
    }
    state.SetLabel("goal: median <= 1 ms");
}
// Five repetitions with aggregates only, so the median the goal names is reported.
BENCHMARK(BM_HandOverRoundTrip)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RefusedSecondStart(benchmark::State& state)
{
    const std::string program = resolved(TUNARIS_PROGRAM);
    RefusingListener listener(program);
    for (auto _ : state)
        if (runProcess({program, "/music/song.mp3"}) != 0) state.SkipWithError("the second start did not end with 0");
    state.SetLabel("goal: <= 1.5x BM_ConsoleStart");
}
BENCHMARK(BM_RefusedSecondStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);

void BM_ConsoleStart(benchmark::State& state)
{
    const std::string probe = resolved(TUNARIS_PROBE);
    for (auto _ : state) runProcess({probe});
}
BENCHMARK(BM_ConsoleStart)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);
} // namespace

int main(int argc, char** argv)
{
    runtimeDir();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(runtimeDir(), ec);
    return 0;
}
