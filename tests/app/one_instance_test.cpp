/*
 * Exercises the single-instance hand-over between a running instance and a second start. A
 * TOneInstance listens on a socket in a private runtime folder, and the socket's name comes from
 * the program path. A second start sends a little-endian record to it. The receiver has to cope
 * with malformed, stalled, foreign-user and descriptor-starved peers. The Listener helper owns a
 * started, receiving instance and logs each handler call. Second starts run HandOver inside
 * WhilePumping, so the listener's events are still processed while the test waits. Raw sockets
 * from bindAt and connectTo play the parts of stale leftovers, silent instances and hostile
 * clients.
 */
#include "app/one_instance.h"

#include "app_test_support.h"
#include "support/unprivileged.h"

#include <gtest/gtest.h>

#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

namespace {
// One handler call as the listener saw it: the pid the record claimed (SetupFor always puts 4242)
// and the joined command line.
struct HandOverCall {
    uint32_t pid;
    std::u16string line;
};

// A listening instance in its own runtime folder that records every hand-over.
class Listener {
public:
    // Start must report Listening before the handler is set and StartReceiving runs. The handler
    // copies allow into its out parameter, so a default Listener refuses every second start.
    explicit Listener(const std::string& program = "/opt/test/tunaris", bool allow = false) : setup_(SetupFor(program))
    {
        instance_ = std::make_unique<TOneInstance>(setup_);
        EXPECT_EQ(instance_->Start(), TOneInstance::Listening);
        // The handler captures this, so calls fills on this object; a Listener must stay where it
        // was built.
        instance_->SetNewInstanceHandler([this, allow](uint32_t pid, const std::u16string& line, bool& a) {
            calls.push_back({pid, line});
            a = allow;
        });
        instance_->StartReceiving();
    }
    // With no args the command line is just the program path, as argv[0] would be; the pid is
    // fixed at 4242 so tests can tell it from the real peer pid.
    TInstanceSetup SetupFor(const std::string& program, std::vector<std::string> args = {}) const
    {
        TInstanceSetup s;
        s.RuntimeDir = env.runtimeDir;
        s.TempDir = env.root / "tmp/";
        s.ProgramPath = program;
        s.Args = args.empty() ? std::vector<std::string>{program} : args;
        s.ProcessId = 4242;
        return s;
    }
    // A second start of the same program, answered while this thread serves the listener.
    THandOver SecondStart(std::vector<std::string> args = {})
    {
        // Same program path as this listener, so the record reaches this listener's socket.
        const TInstanceSetup s = SetupFor(setup_.ProgramPath, std::move(args));
        return WhilePumping([&] { return HandOver(s); });
    }
    TOneInstance& instance() { return *instance_; }

    // Declared before setup_, so the runtime folder exists when the constructor's initializer
    // calls SetupFor.
    ProgramEnv env;
    std::vector<HandOverCall> calls;

private:
    TInstanceSetup setup_;
    std::unique_ptr<TOneInstance> instance_;
};

// The zeroed addr{} and the copy stopping one byte short keep sun_path terminated; a longer path
// is cut, not rejected.
sockaddr_un addressOf(const std::string& path)
{
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    return addr;
}

// A socket bound at path, listening unless it stands for a dead instance's leftover.
UniqueFd bindAt(const std::string& path, bool listen = true)
{
    // Unlike connectTo, the socket is non-blocking. With listen false the path is bound but
    // refuses connections, as a killed instance's file does.
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    const sockaddr_un addr = addressOf(path);
    EXPECT_EQ(::bind(fd.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
    if (listen) {
        EXPECT_EQ(::listen(fd.get(), 8), 0);
    }
    return fd;
}

// Gives -1, with the socket closed, when nothing listens at path, so callers can ASSERT on the
// result.
int connectTo(const std::string& path)
{
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un addr = addressOf(path);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// What a raw client reads back: the bytes of the answer, or "<open>" while nothing came
// and the connection stays open.
std::string readAnswer(int fd, std::chrono::milliseconds limit)
{
    std::string got;
    PumpUntil(
        [&] {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 0) <= 0) return false;
            char buf[16];
            ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
            if (n <= 0) return true;
            got.append(buf, static_cast<size_t>(n));
            return false;
        },
        limit);
    pollfd p{fd, POLLIN, 0};
    // Not readable and nothing read means the peer neither answered nor closed; a closed peer
    // would be readable with EOF and give "".
    if (got.empty() && ::poll(&p, 1, 0) == 0) return "<open>";
    return got;
}

// Four bytes, lowest first, as in the record: u32le(1) is 01 00 00 00.
std::string u32le(uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
} // namespace

// The name is oneinst-, then the 16 hex digits of Fnv1a64 over the full path, then .sock. Two
// paths to files of the same name therefore get two sockets.
TEST(OneInstance, SocketNameIsTheFnvHashOfTheProgramPath)
{
    EXPECT_EQ(Fnv1a64(""), 0xcbf29ce484222325ULL);
    EXPECT_EQ(Fnv1a64("a"), 0xaf63dc4c8601ec8cULL);
    EXPECT_EQ(Fnv1a64("foobar"), 0x85944171f73967e8ULL);
    EXPECT_EQ(InstanceSocketName("foobar"), "oneinst-85944171f73967e8.sock");
    EXPECT_NE(InstanceSocketName("/usr/bin/tunaris"), InstanceSocketName("/home/u/tunaris"));
}

TEST(OneInstance, RecordIsLittleEndianWithTheJoinedCommandLine)
{
    // Arguments holding a blank or a tab, and empty ones, are quoted; the rest go in bare and are
    // joined by single blanks.
    const std::u16string line = JoinCommandLine({"/p/tunaris", "a b", "", "c\td", "ü"});
    EXPECT_EQ(line, u"/p/tunaris \"a b\" \"\" \"c\td\" ü");
    // Traced: 4 bytes of 0, then 0x01020304 as 04 03 02 01, then the length 4. The length counts
    // bytes for two UTF-16 units. Last come a and ü as UTF-16LE.
    EXPECT_EQ(EncodeHandOver(0, 0x01020304, u"aü"),
              std::string("\0\0\0\0\x04\x03\x02\x01\x04\0\0\0a\0\xfc\0", 16));

    // At most 32767 units, never half of a surrogate pair.
    EXPECT_EQ(JoinCommandLine({std::string(40000, 'x')}).size(), kMaxCommandLineUnits);
    // kMaxCommandLineUnits-1 units of x plus a two-unit character would end one unit past the
    // limit, so the whole character is dropped.
    std::string arg(kMaxCommandLineUnits - 1, 'x');
    arg += "\xF0\x9F\x8E\xB5"; // one character, two units, across the limit
    EXPECT_EQ(JoinCommandLine({arg}), std::u16string(kMaxCommandLineUnits - 1, u'x'));
}

// InstanceFolder gives the folder with a trailing slash, or empty with the reason appended to
// note.
TEST(OneInstance, PrivateFolderChecks)
{
    TempFolder t;
    const uid_t uid = ::geteuid();
    std::string note;

    // Created 0700 even under a umask that would take the owner's bits.
    const mode_t old = ::umask(0277);
    // The runtime folder itself does not exist yet, so the result is empty.
    EXPECT_EQ(InstanceFolder(t / "run", t / "tmp/", uid, note), "");
    ::umask(old);
    t.mkdir("run");
    ::umask(0277);
    // Under umask 0277 a plain 0700 mkdir would give 0500; the folder still comes out usable.
    EXPECT_EQ(InstanceFolder(t / "run", t / "tmp/", uid, note), t / "run/tunaris/");
    ::umask(old);
    // An empty or relative runtime folder falls back to tunaris-<uid>/ in the temp folder.
    EXPECT_EQ(InstanceFolder("", t.path(), uid, note), t / ("tunaris-" + std::to_string(uid) + "/"));
    EXPECT_EQ(InstanceFolder("relative", t.path(), uid, note), t / ("tunaris-" + std::to_string(uid) + "/"));

    struct Case {
        const char* name;
        std::function<void(const std::string& folder)> make;
        const char* noteHas;
    };
    // Each case leaves a bad entry at run/tunaris, and the note must name the reason.
    const Case cases[] = {
        {"0755", [](const std::string& f) { ::mkdir(f.c_str(), 0755); ::chmod(f.c_str(), 0755); }, "0755"},
        {"link", [&](const std::string& f) { ::symlink(t.mkdir("elsewhere").c_str(), f.c_str()); }, "is a link"},
        {"file", [&](const std::string& f) { t.write(f.substr(t.path().size())); }, "not a folder"},
        {"foreign", [](const std::string& f) { ::mkdir(f.c_str(), 0700); ::chown(f.c_str(), 65534, 65534); }, "another user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "foreign" && uid != 0) continue; // only root can give a folder away
        const std::string run = t.mkdir(std::string("r-") + c.name);
        c.make(run + "/tunaris");
        // Cleared so each case's check sees only its own reason.
        note.clear();
        // An empty temp folder leaves no fallback, so the refusal shows as an empty path.
        EXPECT_EQ(InstanceFolder(run, "", uid, note), "");
        EXPECT_NE(note.find(c.noteHas), std::string::npos) << note;
    }
}

TEST(OneInstance, UnsafeFolderOrLongPathTurnsSingleInstanceOff)
{
    ProgramEnv env;
    TInstanceSetup s;
    s.RuntimeDir = env.runtimeDir;
    s.ProgramPath = "/opt/tunaris";
    ::mkdir((env.runtimeDir + "tunaris").c_str(), 0755);
    ::chmod((env.runtimeDir + "tunaris").c_str(), 0755);
    // A 0755 tunaris folder turns single instance off: Start gives Unlistened and a note, and no
    // socket is opened.
    testing::internal::CaptureStderr();
    TOneInstance a(s);
    EXPECT_EQ(a.Start(), TOneInstance::Unlistened);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("single instance is off"), std::string::npos);
    EXPECT_FALSE(a.ListenFd() >= 0);

    // Adding 100 r's to the path pushes the socket path past what sun_path holds. HandOver gives
    // Off rather than connecting to a cut path.
    s.RuntimeDir = env.root.mkdir(std::string(100, 'r'));
    ::chmod(s.RuntimeDir.c_str(), 0700);
    const THandOver h = HandOver(s);
    EXPECT_EQ(h.Step, THandOver::Off);
    EXPECT_NE(h.Note.find("longer than 107 bytes"), std::string::npos) << h.Note;
}

TEST(OneInstance, SecondStartGetsTheHandlersAnswer)
{
    Listener refusing;
    const THandOver h = refusing.SecondStart({"/opt/test/tunaris", "a b", "c"});
    EXPECT_EQ(h.Step, THandOver::Answered);
    EXPECT_EQ(h.Reply.Kind, TReplyKind::Refuse);
    EXPECT_EQ(h.Reply.Value, kInstanceRefuse);
    // Peer is the listener's real pid, which is this test process, while the handler got the
    // claimed 4242 from the record.
    EXPECT_EQ(h.Peer, ::getpid());
    ASSERT_EQ(refusing.calls.size(), 1u);
    EXPECT_EQ(refusing.calls[0].pid, 4242u);
    EXPECT_EQ(refusing.calls[0].line, u"/opt/test/tunaris \"a b\" c");

    Listener allowing("/opt/test/tunaris", true);
    EXPECT_EQ(allowing.SecondStart().Reply.Kind, TReplyKind::Allow);
    EXPECT_NE(kInstanceAllow, kInstanceRefuse);

    // Another program file has another socket: nobody listens there.
    TInstanceSetup other = refusing.SetupFor("/elsewhere/tunaris");
    EXPECT_EQ(HandOver(other).Step, THandOver::NoInstance);
}

TEST(OneInstance, HostilePeersDoNotDelayTheNextHandOver)
{
    Listener l;
    struct Case {
        const char* name;
        std::string bytes;
        std::string answer; // what the peer reads back
    };
    // Each bad client connects before the real second start. The good start must still be refused
    // and handled exactly once, so no bad record reaches the handler. The answer column is what
    // each bad client reads back.
    const Case cases[] = {
        {"odd count", u32le(0) + u32le(1) + u32le(3) + "abc", ""},
        {"65536 bytes", u32le(0) + u32le(1) + u32le(65536) + std::string(65536, 'a'), ""},
        {"wParam 1", u32le(1) + u32le(1) + u32le(2) + "a", u32le(0)},
        {"short record", u32le(0) + u32le(1) + u32le(8) + "ab", ""},
        {"3-byte staller", std::string("\0\0\0", 3), "<open>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        l.calls.clear();
        const int fd = connectTo(l.instance().SocketPath());
        ASSERT_GE(fd, 0);
        ::send(fd, c.bytes.data(), c.bytes.size(), MSG_NOSIGNAL);
        // Closing the write side turns the short record into end-of-stream instead of a stall.
        if (std::string(c.name) == "short record") ::shutdown(fd, SHUT_WR);
        const THandOver h = l.SecondStart();
        EXPECT_EQ(h.Reply.Kind, TReplyKind::Refuse);
        EXPECT_EQ(l.calls.size(), 1u);
        // For the staller a 200 ms look is enough to see it left open; the others wait for an
        // answer or a close.
        EXPECT_EQ(readAnswer(fd, c.answer == "<open>" ? std::chrono::milliseconds(200) : std::chrono::milliseconds(60000)), c.answer);
        ::close(fd);
    }
}

// With no second start following, the staller is later closed without bytes, and the handler never
// runs.
TEST(OneInstance, StallerIsDroppedWithoutAnAnswer)
{
    Listener l;
    const int fd = connectTo(l.instance().SocketPath());
    ::send(fd, "\0\0\0", 3, MSG_NOSIGNAL);
    EXPECT_EQ(readAnswer(fd, std::chrono::seconds(60)), "");
    EXPECT_TRUE(l.calls.empty());
    ::close(fd);
}

TEST(OneInstance, AnotherUsersPeerGetsNoCallAndNoAnswer)
{
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to start a peer as another user";
    // An open folder, so "nobody" can reach the socket at all.
    TempFolder t;
    ::chmod(t.path().c_str(), 0755);
    const std::string path = t / "s.sock";
    // The open folder and the 0777 socket let any user connect, so only the receiver itself can
    // turn the peer away.
    const UniqueFd listenFd = bindAt(path);
    ::chmod(path.c_str(), 0777);
    int calls = 0;
    // The receiver is built straight on a listening descriptor, without TOneInstance.
    TInstanceReceiver receiver(listenFd.get(), [&](uint32_t, const std::u16string&, bool&) { ++calls; });

    // Child exit: 0 closed without an answer, 1 an answer came, 2 no connection, 3 left open.
    const int rc = WhilePumping([&] {
        return RunInChild([&] {
            const int fd = connectTo(path);
            if (fd < 0) return 2;
            const std::string record = EncodeHandOver(0, 7, u"tunaris");
            ::send(fd, record.data(), record.size(), MSG_NOSIGNAL);
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 5000) <= 0) return 3;
            char buf[4];
            return ::recv(fd, buf, sizeof buf, 0) > 0 ? 1 : 0;
        });
    });
    // 0 means the connection closed with no answer bytes.
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(calls, 0);
}

TEST(OneInstance, OutOfDescriptorsTheListenerRestsInsteadOfSpinning)
{
    TempFolder t;
    const std::string path = t / "s.sock";
    const UniqueFd listenFd = bindAt(path);
    int accepts = 0, calls = 0;
    bool exhausted = true;
    // The accept hook fails with EMFILE while exhausted holds, as when the process has no free
    // descriptors.
    TInstanceReceiver receiver(
        listenFd.get(), [&](uint32_t, const std::u16string&, bool& allow) {
            ++calls;
            allow = true; }, kRecordWait, nullptr,
        [&](int fd) {
            ++accepts;
            if (!exhausted) return ::accept4(fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            errno = EMFILE;
            return -1;
        });
    // A start waiting in the backlog keeps the socket readable while accept fails.
    const int fd = connectTo(path);
    ASSERT_GE(fd, 0);
    // 5000 passes of the event loop; fewer than 100 accept attempts shows the receiver backs off.
    for (int i = 0; i < 5000; ++i) QCoreApplication::processEvents();
    EXPECT_GE(accepts, 1);
    EXPECT_LT(accepts, 100) << "each pass of the event loop tried again";

    // Descriptors free again: the waiting start is heard after the rest.
    exhausted = false;
    const std::string record = EncodeHandOver(0, 7, u"tunaris");
    ::send(fd, record.data(), record.size(), MSG_NOSIGNAL);
    // After the back-off ends, the same connection is accepted and gets kInstanceAllow as four
    // little-endian bytes.
    EXPECT_EQ(readAnswer(fd, std::chrono::seconds(60)), u32le(kInstanceAllow));
    EXPECT_EQ(calls, 1);
    ::close(fd);
}

TEST(OneInstance, SilentInstanceEndsTheSecondStartAfterTheWait)
{
    ProgramEnv env;
    TInstanceSetup s;
    s.RuntimeDir = env.runtimeDir;
    s.ProgramPath = "/opt/tunaris";
    s.Wait = std::chrono::milliseconds(300);
    // Listens but never answers, like an instance stuck in a long step.
    std::string note;
    // Built like TOneInstance builds it, so the silent socket sits where Start will connect.
    const std::string path = InstanceFolder(s.RuntimeDir, "", ::geteuid(), note) + InstanceSocketName(s.ProgramPath);
    // Listening but never accepting, the connection stays in the backlog. After Wait (300 ms)
    // Start gives Exit and names this process's pid.
    const UniqueFd silent = bindAt(path);

    testing::internal::CaptureStderr();
    TOneInstance second(s);
    EXPECT_EQ(second.Start(), TOneInstance::Exit);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "tunaris: the running instance (pid " + std::to_string(::getpid()) + ") does not answer\n");
}

TEST(OneInstance, StaleSocketIsReplacedAndOnlyOurOwnIsRemoved)
{
    ProgramEnv env;
    TInstanceSetup s;
    s.RuntimeDir = env.runtimeDir;
    s.ProgramPath = "/opt/tunaris";
    std::string note;
    const std::string path = InstanceFolder(s.RuntimeDir, "", ::geteuid(), note) + InstanceSocketName(s.ProgramPath);
    // Bound but not listening, so a connect is refused and Start takes the path over.
    bindAt(path, false); // a killed instance leaves its socket file behind
    {
        TOneInstance a(s);
        ASSERT_EQ(a.Start(), TOneInstance::Listening);
        a.SetNewInstanceHandler([](uint32_t, const std::u16string&, bool& allow) { allow = false; });
        a.StartReceiving();
        EXPECT_EQ(WhilePumping([&] { return HandOver(s).Reply.Kind; }), TReplyKind::Refuse);
        a.RemoveSocket();
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    {
        // A socket that is no longer ours stays where it is.
        TOneInstance a(s);
        ASSERT_EQ(a.Start(), TOneInstance::Listening);
        ::unlink(path.c_str());
        env.root.write(path.substr(env.root.path().size()), "someone else's");
        a.RemoveSocket();
        EXPECT_EQ(ReadFileBytes(path), "someone else's");
    }
}
