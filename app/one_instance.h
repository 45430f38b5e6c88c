#pragma once
// Single instance: a second start hands its command line to the running instance over a
// Unix socket in a private folder and ends when that instance refuses it.
#include "platform/files.h"

#include <QObject>

class QSocketNotifier;

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

struct TFolderEnvironment;

// The two answers; any two distinct non-zero values, the same in every copy of the program.
constexpr uint32_t kInstanceRefuse = 0x46455254; // "TREF"
constexpr uint32_t kInstanceAllow = 0x4C4C4154;  // "TALL"
constexpr size_t kMaxCommandLineUnits = 32767;
constexpr uint32_t kMaxCommandLineBytes = 2 * kMaxCommandLineUnits;
// sockaddr_un holds 108 bytes with the terminating zero.
constexpr size_t kMaxSocketPath = 107;
constexpr std::chrono::milliseconds kHandOverWait{10000};
constexpr std::chrono::milliseconds kRecordWait{2000};

// Called in the running instance for each hand-over; Allow comes in false.
using TNewInstanceHandler = std::function<void(uint32_t ProcessId, const std::u16string& CommandLine, bool& Allow)>;

uint64_t Fnv1a64(std::string_view bytes);
// "oneinst-" + the 16 hex digits of the program path's hash + ".sock".
std::string InstanceSocketName(const std::string& programPath);
// $XDG_RUNTIME_DIR/tunaris/, else tempDir + "tunaris-<uid>/", created 0700 when missing.
// Empty, with a note why, unless it is a real folder of uid with mode 0700.
std::string InstanceFolder(const std::string& runtimeDir, const std::string& tempDir, uid_t uid, std::string& note);
// argv joined by blanks, blank or empty arguments in double quotes, at most 32767 units.
std::u16string JoinCommandLine(const std::vector<std::string>& args);
// u32 wParam, u32 process id, u32 byte count, then the UTF-16LE text (all little-endian).
std::string EncodeHandOver(uint32_t wParam, uint32_t processId, const std::u16string& commandLine);

// Collects one record from the bytes as they arrive.
class THandOverRecord {
public:
    enum TState {
        NeedMore,
        Complete,
        NotAHandOver,
        Bad
    };
    // NotAHandOver: a header with wParam other than 0 (answered with 0). Bad: an odd or
    // too large count (closed without an answer).
    TState Feed(const char* data, size_t n);
    TState State() const { return state_; }
    uint32_t WParam() const { return wParam_; }
    uint32_t ProcessId() const { return processId_; }
    std::u16string CommandLine() const;

private:
    std::string bytes_;
    uint32_t wParam_ = 0, processId_ = 0, count_ = 0;
    TState state_ = NeedMore;
};

// How a second start went.
enum class TReplyKind {
    None,
    Refuse,
    Allow,
    Other
};
struct THandOverReply {
    TReplyKind Kind = TReplyKind::None; // None: closed without an answer
    uint32_t Value = 0;
};

struct TInstanceSetup {
    std::string RuntimeDir;  // $XDG_RUNTIME_DIR, may be empty
    std::string TempDir;     // GetTempDir(), ends with '/'
    std::string ProgramPath; // names the socket: copies elsewhere do not see each other
    std::vector<std::string> Args;
    uint32_t ProcessId = 0;
    std::chrono::milliseconds Wait = kHandOverWait;

    static TInstanceSetup FromProcess(int argc, char** argv, const TFolderEnvironment& env);
};

struct THandOver {
    enum TStep {
        Off,        // no private folder or socket path: Note says why
        NoInstance, // nobody listens (a stale socket included); Lock is held
        Answered,   // Reply holds the answer
        NoAnswer,   // connect or reply took longer than the wait
    };
    TStep Step = Off;
    std::string SocketPath;
    std::string Note;
    THandOverReply Reply;
    pid_t Peer = 0; // the running instance, when connected
    UniqueFd Lock;
};

// The second start's side: lock, connect, send the record, wait for the answer.
THandOver HandOver(const TInstanceSetup& setup);

class TInstanceReceiver;

// The unit's state: the socket this process listens on and the stored handler.
class TOneInstance {
public:
    enum TStart {
        Listening,
        Unlistened,
        Exit
    };

    explicit TOneInstance(TInstanceSetup setup);
    ~TOneInstance();
    TOneInstance(const TOneInstance&) = delete;
    TOneInstance& operator=(const TOneInstance&) = delete;

    // Before any window: hands over to a running instance (Exit: end the process with 0),
    // else listens. Notes go to stderr.
    TStart Start();
    void SetNewInstanceHandler(TNewInstanceHandler handler);
    // Once the application object exists: answer hand-overs from its event loop.
    void StartReceiving();
    // Stops listening and removes the socket when the path still is ours.
    void RemoveSocket();

    const std::string& SocketPath() const { return socketPath_; }
    int ListenFd() const { return listen_.get(); }

private:
    bool bindUnderLock();

    TInstanceSetup setup_;
    std::string socketPath_;
    UniqueFd listen_;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
    TNewInstanceHandler handler_;
    std::unique_ptr<TInstanceReceiver> receiver_;
};

// How long the listener rests when the process or system is out of file descriptors.
constexpr std::chrono::milliseconds kAcceptPause{100};

// accept4 on the listening socket with SOCK_NONBLOCK | SOCK_CLOEXEC; a test passes its own.
using TAcceptFunction = std::function<int(int listenFd)>;

// Accepts hand-overs on a listening socket from the Qt event loop, never blocking it:
// each connection is read as its bytes arrive and dropped when not complete in time.
class TInstanceReceiver : public QObject {
    Q_OBJECT
public:
    TInstanceReceiver(int listenFd, TNewInstanceHandler handler, std::chrono::milliseconds recordWait = kRecordWait,
                      QObject* parent = nullptr, TAcceptFunction accept = {});
    ~TInstanceReceiver() override;

private:
    void acceptPending();

    int listenFd_;
    TNewInstanceHandler handler_;
    std::chrono::milliseconds recordWait_;
    TAcceptFunction accept_;
    QSocketNotifier* notifier_;
};
