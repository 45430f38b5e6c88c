// The built program and the console, as real processes.
#include "app/instance_check.h"
#include "app/one_instance.h"
#include "app/start_up.h"

#include "app_test_support.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <filesystem>

namespace {
const std::string kProgram = ResolvedPath(TUNARIS_PROGRAM);

// Listens in env's runtime folder exactly as the built program would.
std::unique_ptr<TOneInstance> ListenAs(const std::string& program, const ProgramEnv& env, TNewInstanceHandler handler)
{
    TInstanceSetup s;
    s.RuntimeDir = env.runtimeDir;
    s.ProgramPath = program;
    auto instance = std::make_unique<TOneInstance>(s);
    EXPECT_EQ(instance->Start(), TOneInstance::Listening);
    instance->SetNewInstanceHandler(std::move(handler));
    instance->StartReceiving();
    return instance;
}

// Waits until the program at this path listens and has its window (answers refuse).
bool WaitUntilRefusing(const std::string& program, const ProgramEnv& env)
{
    return PumpUntil([&] { return HandOverReply(program, env) == "refuse"; }, std::chrono::seconds(30));
}
} // namespace

TEST(Program, SecondStartHandsOverWithoutBuildingAnApplication)
{
    ProgramEnv env;
    // No display of any kind: building a QApplication would fail.
    env.Set("QT_QPA_PLATFORM", std::nullopt);
    QWidget window;
    window.show();
    window.showMinimized();
    TInstanceCheck* check = CreateInstanceCheck(&window);
    uint32_t gotPid = 0;
    QStringList gotParams;
    check->OnNewInstance = [&](TInstanceCheck* sender, uint32_t pid, const QStringList& params, bool& allow) {
        gotPid = pid;
        gotParams = params;
        InstanceCheck1NewInstance(sender, pid, params, allow);
    };
    auto listener = ListenAs(kProgram, env, NewInstanceHandler);

    Child b({kProgram, "a b", "c"}, env, env.root / "b.out", env.root / "b.err");
    EXPECT_EQ(b.Wait(), 0) << b.Err();
    EXPECT_EQ(gotPid, static_cast<uint32_t>(b.pid));
    EXPECT_EQ(gotParams, QStringList({QString::fromStdString(kProgram), "\"a b\"", "c"}));
    EXPECT_FALSE(window.isMinimized());
    delete check;
}

TEST(Program, WithoutAMainWindowTheSecondStartGoesOn)
{
    ProgramEnv env;
    int calls = 0;
    auto listener = ListenAs(kProgram, env, [&](uint32_t pid, const std::u16string& line, bool& allow) {
        ++calls;
        NewInstanceHandler(pid, line, allow);
    });
    EXPECT_EQ(WhilePumping([&] { return HandOverReply(kProgram, env); }), "allow");

    Child b({kProgram}, env, env.root / "b.out", env.root / "b.err");
    ASSERT_TRUE(PumpUntil([&] { return calls == 2 || !b.Running(); }));
    // B got "allow" and runs on as an instance of its own (unlistened: the socket is ours).
    PumpUntil([] { return false; }, std::chrono::milliseconds(1500));
    EXPECT_TRUE(b.Running()) << b.Err();
}

TEST(Program, RealSecondStartEndsAndACopyRunsAlongside)
{
    ProgramEnv env;
    auto a = std::make_unique<Child>(std::vector<std::string>{kProgram}, env, env.root / "a.out", env.root / "a.err");
    ASSERT_TRUE(WaitUntilRefusing(kProgram, env)) << a->Err();

    Child b({kProgram, "/music/song.mp3"}, env, env.root / "b.out", env.root / "b.err");
    EXPECT_EQ(b.Wait(), 0) << b.Err();
    EXPECT_TRUE(a->Running());

    // A copy in another folder is another program: it starts and listens on its own socket.
    const std::string copy = env.root.mkdir("copy") + "tunaris";
    std::filesystem::copy_file(kProgram, copy);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
    Child c({copy}, env, env.root / "c.out", env.root / "c.err");
    EXPECT_TRUE(WaitUntilRefusing(copy, env)) << c.Err();
    EXPECT_TRUE(c.Running());

    // A killed instance leaves its socket; the next start takes it over.
    a->Kill(SIGKILL);
    a.reset();
    EXPECT_EQ(HandOverReply(kProgram, env), "none");
    Child a2({kProgram}, env, env.root / "a2.out", env.root / "a2.err");
    EXPECT_TRUE(WaitUntilRefusing(kProgram, env)) << a2.Err();
}

TEST(Program, UnsafeRuntimeFolderGivesANoteAndTheProgramRuns)
{
    ProgramEnv env;
    const std::string folder = env.runtimeDir + "tunaris";
    ::mkdir(folder.c_str(), 0755);
    ::chmod(folder.c_str(), 0755);
    Child a({kProgram}, env, env.root / "a.out", env.root / "a.err");
    ASSERT_TRUE(PumpUntil([&] { return a.Err().find("single instance is off") != std::string::npos || !a.Running(); }))
        << a.Err();
    EXPECT_NE(a.Err().find(folder + " has mode 0755, not 0700"), std::string::npos) << a.Err();
    PumpUntil([] { return false; }, std::chrono::milliseconds(1000));
    EXPECT_TRUE(a.Running()) << a.Err();
}
