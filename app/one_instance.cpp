/*
 * Implements the single-instance hand-over over a Unix stream socket in a private folder. A
 * starting process calls HandOver under a lock file: when nothing listens it binds the socket
 * itself, otherwise it sends a record of wParam, process id and UTF-16 command line and waits for
 * a four-byte answer. The running process accepts through TInstanceReceiver, collects each record
 * with THandOverRecord inside a TInstanceConnection, calls the stored handler and writes allow or
 * refuse back. TOneInstance ties both sides: Start runs before any window, StartReceiving once the
 * QApplication exists, and RemoveSocket unlinks only the socket file this process bound.
 */
#include "app/one_instance.h"

#include "catalogue/store/data_folder.h"
#include "platform/unicode.h"

#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {
using Clock = std::chrono::steady_clock;

// Little-endian, low byte first: 0x01020304 is appended as 04 03 02 01.
void putU32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

uint32_t getU32(const char* p)
{
    uint32_t v = 0;
    // Reads p[3] down to p[0], the inverse of putU32; the unsigned char cast keeps bytes of 0x80
    // and above from sign-extending.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

int msLeft(Clock::time_point deadline)
{
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // A passed deadline gives 0, so poll returns at once; a negative timeout would make it wait
    // forever.
    return left <= 0 ? 0 : static_cast<int>(left);
}

// Waits for fd to become ready; false when the deadline passed first.
bool waitFor(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        pollfd p{fd, events, 0};
        // After EINTR the time left is taken from the deadline again, so interruptions do not
        // lengthen the wait.
        int r = ::poll(&p, 1, msLeft(deadline));
        if (r > 0) return true;
        if (r == 0) return false;
        if (errno != EINTR) return false;
    }
}

bool fillAddress(const std::string& path, sockaddr_un& addr)
{
    // At most 107 bytes leaves room for the zero terminator the memset puts in; longer paths are
    // refused rather than cut.
    if (path.size() > kMaxSocketPath) return false;
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.data(), path.size());
    return true;
}

bool peerCredentials(int fd, ucred& cred)
{
    socklen_t len = sizeof cred;
    // The uid and pid of the peer's process; a short answer counts as failure.
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && len == sizeof cred;
}

// flock with a bounded wait: the holder only keeps the lock while it connects or binds.
UniqueFd lockFile(const std::string& path, Clock::time_point deadline)
{
    // O_NOFOLLOW makes open fail when the lock path is a symbolic link; the lock lasts as long as
    // the returned descriptor.
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (!fd) return {};
    // Non-blocking flock retried every 2 ms, so the wait ends at the deadline.
    while (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || Clock::now() >= deadline) return {};
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return fd;
}

// Stale: no socket file (ENOENT) or nobody listening on it (ECONNREFUSED). Busy: the backlog
// stayed full until the deadline.
enum TConnect {
    Connected,
    Stale,
    Busy,
    Failed
};

// A full backlog answers EAGAIN; that is retried until the deadline.
TConnect connectSocket(const std::string& path, Clock::time_point deadline, UniqueFd& out, int& error)
{
    sockaddr_un addr;
    // The result is not checked: each caller here passes a path already held to kMaxSocketPath by
    // HandOver.
    fillAddress(path, addr);
    for (;;) {
        // A fresh socket for each try; non-blocking, so a full backlog answers EAGAIN instead of
        // making connect wait.
        UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
        if (!fd) {
            error = errno;
            return Failed;
        }
        if (::connect(fd.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) {
            out = std::move(fd);
            return Connected;
        }
        error = errno;
        if (error == ENOENT || error == ECONNREFUSED) return Stale;
        if (error != EAGAIN && error != EINTR) return Failed;
        if (Clock::now() >= deadline) return Busy;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Returns false only when the deadline passes with the send buffer full; a close or another error
// ends with true, and readReply then finds no answer.
bool sendAll(int fd, const std::string& bytes, Clock::time_point deadline)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) {
            if (!waitFor(fd, POLLOUT, deadline)) return false;
            continue;
        }
        return true; // the receiver closed: what follows reads no answer
    }
    return true;
}

// Reads the u32 answer; false on time-out.
bool readReply(int fd, Clock::time_point deadline, THandOverReply& reply)
{
    // A close or an error other than EAGAIN before four bytes returns true with Kind still None;
    // four bytes equal to neither answer, such as the 0 sent for a foreign header, give Other.
    char buf[4];
    size_t got = 0;
    while (got < sizeof buf) {
        ssize_t n = ::recv(fd, buf + got, sizeof buf - got, 0);
        if (n > 0) {
            got += static_cast<size_t>(n);
            continue;
        }
        if (n == 0) return true; // closed without an answer
        if (errno == EINTR) continue;
        if (errno != EAGAIN) return true;
        if (!waitFor(fd, POLLIN, deadline)) return false;
    }
    reply.Value = getU32(buf);
    reply.Kind = reply.Value == kInstanceRefuse  ? TReplyKind::Refuse
                 : reply.Value == kInstanceAllow ? TReplyKind::Allow
                                                 : TReplyKind::Other;
    return true;
}

std::string withoutSlash(const std::string& folder)
{
    // Drops one trailing slash but keeps "/" itself, so "/tmp/" + "/tunaris-…" gives
    // "/tmp/tunaris-…" with no double slash.
    return folder.size() > 1 && folder.back() == '/' ? folder.substr(0, folder.size() - 1) : folder;
}
} // namespace

uint64_t Fnv1a64(std::string_view bytes)
{
    // Each byte is xored in, then the hash is multiplied by the fixed factor, wrapping modulo
    // 2^64.
    uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h;
}

std::string InstanceSocketName(const std::string& programPath)
{
    char hex[17];
    // Sixteen zero-padded digits plus the terminator fill hex[17]; the same program path always
    // gives the same name.
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Fnv1a64(programPath)));
    return std::string("oneinst-") + hex + ".sock";
}

std::string InstanceFolder(const std::string& runtimeDir, const std::string& tempDir, uid_t uid, std::string& note)
{
    // The runtime dir counts only when absolute; otherwise the temp dir, or /tmp when empty, with
    // the uid appended, e.g. tempDir "/tmp/" and uid 1000 give "/tmp/tunaris-1000".
    std::string folder = !runtimeDir.empty() && runtimeDir[0] == '/'
                             ? withoutSlash(runtimeDir) + "/tunaris"
                             : withoutSlash(tempDir.empty() ? std::string("/tmp") : tempDir) + "/tunaris-" + std::to_string(uid);
    // chmod only when this call created the folder; an existing folder is left alone and checked
    // below.
    if (::mkdir(folder.c_str(), 0700) == 0) ::chmod(folder.c_str(), 0700); // the umask may have taken bits
    struct stat st;
    // lstat so a link is reported instead of followed; each failed check leaves a note and an
    // empty result, which turns single instance off.
    if (::lstat(folder.c_str(), &st) != 0) note = folder + ": " + std::strerror(errno);
    else if (S_ISLNK(st.st_mode)) note = folder + " is a link";
    else if (!S_ISDIR(st.st_mode)) note = folder + " is not a folder";
    else if (st.st_uid != uid) note = folder + " belongs to another user";
    else if ((st.st_mode & 07777) != 0700) {
        char mode[8];
        // E.g. a folder of mode 0755 gives the note "… has mode 0755, not 0700".
        std::snprintf(mode, sizeof mode, "%04o", st.st_mode & 07777);
        note = folder + " has mode " + mode + ", not 0700";
    } else return folder + "/";
    return {};
}

std::u16string JoinCommandLine(const std::vector<std::string>& args)
{
    std::u16string line;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) line += u' ';
        const std::u16string arg = Utf8ToUtf16(args[i]);
        // E.g. {"prog", "a b", ""} gives prog "a b" "".
        if (arg.empty() || arg.find_first_of(u" \t") != std::u16string::npos) line += u'"' + arg + u'"';
        else line += arg;
    }
    // The cut counts UTF-16 units; when the last kept unit opens a surrogate pair it is dropped
    // too, so 32766 units remain.
    if (line.size() > kMaxCommandLineUnits) {
        size_t cut = kMaxCommandLineUnits;
        // Never keep half of a surrogate pair.
        if (line[cut - 1] >= 0xD800 && line[cut - 1] <= 0xDBFF) --cut;
        line.resize(cut);
    }
    return line;
}

std::string EncodeHandOver(uint32_t wParam, uint32_t processId, const std::u16string& commandLine)
{
    std::string out;
    // Twelve header bytes plus two per unit.
    out.reserve(12 + 2 * commandLine.size());
    putU32(out, wParam);
    putU32(out, processId);
    // A byte count, not a unit count: 5 units give 10. The receiver rejects an odd count or one
    // above kMaxCommandLineBytes.
    putU32(out, static_cast<uint32_t>(2 * commandLine.size()));
    for (char16_t u : commandLine) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    }
    return out;
}

// Bytes split across calls are kept in bytes_. E.g. 5 bytes, then 20 bytes of a record with a
// 6-byte text: the first call stops at NeedMore; the second takes 7 to finish the header, reads
// count 6, takes 6 more and reaches Complete, ignoring the remaining 7.
THandOverRecord::TState THandOverRecord::Feed(const char* data, size_t n)
{
    while (state_ == NeedMore) {
        // The target is the header alone until 12 bytes are in, then the header plus the text.
        const size_t want = bytes_.size() < 12 ? 12 : 12 + size_t(count_);
        const size_t take = std::min(n, want - bytes_.size());
        bytes_.append(data, take);
        data += take;
        n -= take;
        if (bytes_.size() < want) break;
        if (want == 12) {
            wParam_ = getU32(bytes_.data());
            processId_ = getU32(bytes_.data() + 4);
            count_ = getU32(bytes_.data() + 8);
            // Once a state other than NeedMore is reached, later calls skip the loop and return it
            // unchanged.
            if (wParam_ != 0) state_ = NotAHandOver;
            else if (count_ % 2 != 0 || count_ > kMaxCommandLineBytes) state_ = Bad;
            else if (count_ == 0) state_ = Complete;
        } else state_ = Complete;
    }
    return state_;
}

std::u16string THandOverRecord::CommandLine() const
{
    std::u16string text;
    // Starts after the 12-byte header and joins each byte pair low byte first.
    for (size_t i = 12; i + 1 < bytes_.size(); i += 2)
        text += static_cast<char16_t>(static_cast<unsigned char>(bytes_[i]) | (static_cast<unsigned char>(bytes_[i + 1]) << 8));
    return text;
}

TInstanceSetup TInstanceSetup::FromProcess(int argc, char** argv, const TFolderEnvironment& env)
{
    TInstanceSetup s;
    // When XDG_RUNTIME_DIR is unset RuntimeDir stays empty and InstanceFolder falls back to the
    // temp dir.
    if (const char* run = std::getenv("XDG_RUNTIME_DIR")) s.RuntimeDir = run;
    s.TempDir = GetTempDir(env);
    s.ProgramPath = env.ProgramPath;
    s.Args.assign(argv, argv + argc);
    s.ProcessId = static_cast<uint32_t>(::getpid());
    return s;
}

THandOver HandOver(const TInstanceSetup& setup)
{
    THandOver h;
    // The effective uid, matched against the folder's owner and the peer below.
    const std::string folder = InstanceFolder(setup.RuntimeDir, setup.TempDir, ::geteuid(), h.Note);
    if (folder.empty()) return h;
    h.SocketPath = folder + InstanceSocketName(setup.ProgramPath);
    if (h.SocketPath.size() > kMaxSocketPath) {
        h.Note = h.SocketPath + " is longer than " + std::to_string(kMaxSocketPath) + " bytes";
        return h;
    }
    // One deadline covers the lock and the connect; a second one covers sending and the reply.
    const Clock::time_point connectDeadline = Clock::now() + setup.Wait;
    UniqueFd lock = lockFile(h.SocketPath + ".lock", connectDeadline);
    if (!lock) {
        h.Note = "cannot lock " + h.SocketPath + ".lock";
        return h;
    }
    UniqueFd fd;
    int error = 0;
    switch (connectSocket(h.SocketPath, connectDeadline, fd, error)) {
    case Stale:
        // The lock moves into the result, so a concurrent start stays in lockFile until Start has
        // bound the socket.
        h.Step = THandOver::NoInstance;
        h.Lock = std::move(lock);
        return h;
    case Busy:
        // Connect kept getting EAGAIN until the deadline.
        h.Step = THandOver::NoAnswer;
        return h;
    case Failed:
        h.Note = h.SocketPath + ": " + std::strerror(error);
        return h;
    case Connected: break;
    }
    // Released before the exchange, so other starts are not kept waiting on the lock while this
    // one waits up to the reply deadline.
    lock.reset();
    ucred peer{};
    // A process of another user listening at this path is not sent the command line.
    if (!peerCredentials(fd.get(), peer) || peer.uid != ::geteuid()) {
        h.Note = h.SocketPath + " is held by another user";
        return h;
    }
    h.Peer = peer.pid;
    // wParam 0 marks a hand-over; the receiver answers 0 to any other value.
    const std::string record = EncodeHandOver(0, setup.ProcessId, JoinCommandLine(setup.Args));
    const Clock::time_point replyDeadline = Clock::now() + setup.Wait;
    // readReply fails only on the deadline; a close without an answer still counts as Answered,
    // with Kind None.
    if (!sendAll(fd.get(), record, replyDeadline) || !readReply(fd.get(), replyDeadline, h.Reply)) {
        h.Step = THandOver::NoAnswer;
        return h;
    }
    h.Step = THandOver::Answered;
    return h;
}

TOneInstance::TOneInstance(TInstanceSetup setup) : setup_(std::move(setup)) {}

// Every path out of main, exceptions included, goes through RemoveSocket.
TOneInstance::~TOneInstance() { RemoveSocket(); }

TOneInstance::TStart TOneInstance::Start()
{
    THandOver h = HandOver(setup_);
    socketPath_ = h.SocketPath;
    switch (h.Step) {
    // The process runs without single instance.
    case THandOver::Off:
        std::fprintf(stderr, "tunaris: single instance is off: %s\n", h.Note.c_str());
        return Unlistened;
    case THandOver::NoAnswer:
        if (h.Peer) std::fprintf(stderr, "tunaris: the running instance (pid %d) does not answer\n", int(h.Peer));
        else std::fprintf(stderr, "tunaris: the running instance does not answer\n");
        // An instance that holds the socket but does not answer still ends this start.
        return Exit;
    case THandOver::NoInstance:
        // h.Lock is still held here, until Start returns.
        return bindUnderLock() ? Listening : Unlistened;
    case THandOver::Answered: break;
    }
    // Only an explicit refusal ends the start; Allow, Other and None go on.
    if (h.Reply.Kind == TReplyKind::Refuse) return Exit;
    // Any other answer: this start goes on, and listens unless the socket is still held.
    UniqueFd lock = lockFile(socketPath_ + ".lock", Clock::now() + setup_.Wait);
    UniqueFd probe;
    int error = 0;
    // A deadline of now makes connect try once; only Stale, the old instance gone, lets this
    // process take the socket, otherwise it runs without listening.
    if (!lock || connectSocket(socketPath_, Clock::now(), probe, error) != Stale) return Unlistened;
    return bindUnderLock() ? Listening : Unlistened;
}

// Runs with the lock held: a socket left by a killed instance is replaced.
bool TOneInstance::bindUnderLock()
{
    // Unlinks first because bind fails on an existing file; device and inode are recorded so
    // RemoveSocket can tell the file is still this one.
    sockaddr_un addr;
    if (!fillAddress(socketPath_, addr)) return false;
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!fd) return false;
    ::unlink(socketPath_.c_str());
    struct stat st;
    // lstat after bind captures the socket file just created.
    if (::bind(fd.get(), reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd.get(), SOMAXCONN) != 0 ||
        ::lstat(socketPath_.c_str(), &st) != 0) {
        // errno of whichever of bind, listen or lstat failed.
        std::fprintf(stderr, "tunaris: single instance is off: %s: %s\n", socketPath_.c_str(), std::strerror(errno));
        return false;
    }
    dev_ = st.st_dev;
    ino_ = st.st_ino;
    listen_ = std::move(fd);
    return true;
}

void TOneInstance::SetNewInstanceHandler(TNewInstanceHandler handler)
{
    handler_ = std::move(handler);
}

void TOneInstance::StartReceiving()
{
    // Needs a listening socket; a second call changes nothing.
    if (!listen_ || receiver_) return;
    // handler_ is read at each call, so a handler set later still applies; the receiver is owned
    // by this object, so the captured this outlives it.
    receiver_ = std::make_unique<TInstanceReceiver>(listen_.get(), [this](uint32_t pid, const std::u16string& line, bool& allow) {
        if (handler_) handler_(pid, line, allow);
    });
}

void TOneInstance::RemoveSocket()
{
    // Destroying the receiver also destroys its open connections, which are its Qt children.
    receiver_.reset();
    if (!listen_) return;
    listen_.reset();
    // Under the lock, so a start that is replacing a stale socket is never undone.
    UniqueFd lock = lockFile(socketPath_ + ".lock", Clock::now() + std::chrono::seconds(1));
    struct stat st;
    // The file is removed only when the lock was taken and device and inode still match; a newer
    // instance's socket at the path stays.
    if (lock && ::lstat(socketPath_.c_str(), &st) == 0 && st.st_dev == dev_ && st.st_ino == ino_) ::unlink(socketPath_.c_str());
}

namespace {
// One accepted hand-over, read as its bytes arrive.
class TInstanceConnection : public QObject {
public:
    // handler_ refers to the receiver's handler; being the receiver's child, the connection never
    // outlives it.
    TInstanceConnection(UniqueFd fd, const TNewInstanceHandler& handler, std::chrono::milliseconds wait, QObject* parent)
        : QObject(parent), fd_(std::move(fd)), handler_(handler), notifier_(fd_.get(), QSocketNotifier::Read, this)
    {
        connect(&notifier_, &QSocketNotifier::activated, this, &TInstanceConnection::readAvailable);
        // Bounds the whole connection: after the wait it is closed and deleted whether the record
        // came or not.
        QTimer::singleShot(wait, this, &TInstanceConnection::finish);
    }

private:
    void readAvailable()
    {
        // Reads until EAGAIN, as one notification may bring several chunks.
        char buf[16384];
        for (;;) {
            ssize_t n = ::read(fd_.get(), buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EAGAIN) return;
            // A close or error before a full record ends the connection without an answer.
            if (n <= 0) return finish();
            switch (record_.Feed(buf, static_cast<size_t>(n))) {
            case THandOverRecord::NeedMore: continue;
            case THandOverRecord::NotAHandOver: return answer(0);
            case THandOverRecord::Bad: return finish();
            case THandOverRecord::Complete: return handOver();
            }
        }
    }

    void handOver()
    {
        // No further reads while the handler runs.
        notifier_.setEnabled(false);
        bool allow = false;
        // An exception from the handler stops here and never reaches the Qt event loop.
        try {
            if (handler_) handler_(record_.ProcessId(), record_.CommandLine(), allow);
        } catch (...) {
            // The running instance goes on; the new start is told what Allow says now.
        }
        // A missing handler leaves allow false, so the start is refused.
        answer(allow ? kInstanceAllow : kInstanceRefuse);
    }

    void answer(uint32_t value)
    {
        std::string bytes;
        putU32(bytes, value);
        // One non-blocking try: if the four bytes do not go out, the second start sees only the
        // close and goes on with Kind None.
        ssize_t ignored = ::send(fd_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        (void)ignored;
        finish();
    }

    void finish()
    {
        notifier_.setEnabled(false);
        // Closing here is what the second start's readReply sees as the end.
        fd_.reset();
        deleteLater();
    }

    UniqueFd fd_;
    const TNewInstanceHandler& handler_;
    QSocketNotifier notifier_;
    THandOverRecord record_;
};
} // namespace

// The default accept4 makes each accepted socket non-blocking, so its reads never stall the event
// loop.
TInstanceReceiver::TInstanceReceiver(int listenFd, TNewInstanceHandler handler, std::chrono::milliseconds recordWait,
                                     QObject* parent, TAcceptFunction accept)
    : QObject(parent), listenFd_(listenFd), handler_(std::move(handler)), recordWait_(recordWait), accept_(accept ? std::move(accept) : [](int fd) { return ::accept4(fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC); }), notifier_(new QSocketNotifier(listenFd_, QSocketNotifier::Read, this))
{
    connect(notifier_, &QSocketNotifier::activated, this, &TInstanceReceiver::acceptPending);
}

TInstanceReceiver::~TInstanceReceiver() = default;

void TInstanceReceiver::acceptPending()
{
    // Accepts until accept fails, so one notification empties the whole backlog; EAGAIN ends it
    // through the return below.
    for (;;) {
        UniqueFd fd(accept_(listenFd_));
        if (!fd) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // The waiting connection keeps the socket readable: without a rest the
                // event loop would call again at once, as long as descriptors are short.
                notifier_->setEnabled(false);
                // Listening resumes after kAcceptPause.
                QTimer::singleShot(kAcceptPause, this, [this] { notifier_->setEnabled(true); });
            }
            return;
        }
        // Only a start of our own user is heard; anyone else is closed without an answer.
        ucred peer{};
        // continue closes the refused descriptor through UniqueFd.
        if (!peerCredentials(fd.get(), peer) || peer.uid != ::geteuid()) continue;
        // Owned by the receiver as parent; it deletes itself through deleteLater when done.
        new TInstanceConnection(std::move(fd), handler_, recordWait_, this);
    }
}
