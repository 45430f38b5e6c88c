// `play FILE [--seek MS] [--volume N]` plays a file through the program's player to its
// end or an error; `cover FILE [OUT.png]` decodes its cover as the window shows it.
#include "tools/probe/probe.h"

#include "catalogue/search/cover_picture.h"
#include "catalogue/store/write_failure.h"
#include "platform/files.h"
#include "ui/services/cover_image.h"
#include "ui/services/qt_player.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace {
// A player that never reaches an end is given up after the song's length plus this.
constexpr int64_t kGraceMs = 30000;

// Prints the verb's usage line to stderr and returns 2, the exit code these verbs give for bad
// arguments.
int usage(const char* verb, const char* args)
{
    std::fprintf(stderr, "%s: usage: %s %s\n", verb, verb, args);
    return 2;
}

// Arguments are read in one pass: "--seek" and "--volume" each take the next argument, the first
// other argument is the file, and any further one is a usage error. std::stoll throws on a
// non-numeric value. Volume starts at 500 and is clamped to 0..1000, so "--volume 2000" gives 1000
// and "--volume -5" gives 0.
int play(const ProbeArgs& args)
{
    std::string file;
    std::optional<int64_t> seek;
    int volume = 500;
    for (size_t i = 0; i < args.size(); ++i) {
        if ((args[i] == "--seek" || args[i] == "--volume") && i + 1 < args.size()) {
            const long long v = std::stoll(args[++i]);
            if (args[i - 1] == "--seek") seek = v;
            else volume = int(std::clamp(v, 0LL, 1000LL));
        } else if (file.empty()) {
            // The player takes absolute paths only.
            file = std::filesystem::absolute(args[i]).string();
        } else {
            return usage("play", "FILE [--seek MS] [--volume N]");
        }
    }
    if (file.empty()) return usage("play", "FILE [--seek MS] [--volume N]");

    // The Qt application object is made before the player and the timer; its argv holds only a
    // name, so Qt sees no options.
    int argc = 1;
    char name[] = "tunaris-probe";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QElapsedTimer clock;
    clock.start();
    QtPlayer player;
    std::string error;
    // An error reported during playing is kept for printing after the event loop; a later one
    // replaces an earlier one.
    player.OnError = [&](const std::string& text) { error = text; };
    player.SetVolume(volume);
    // An EPlayerError from Open is kept as the error text, and playing is skipped when HasMedia
    // then reports no media.
    try {
        player.Open(file);
    } catch (const EPlayerError& e) {
        error = e.what();
    }
    // Every 20 ms the timer quits the event loop once the player has ended or the clock passes the
    // song's length plus kGraceMs; the clock runs from before Open. For a 180000 ms song the limit
    // is 210000 ms.
    if (player.HasMedia()) {
        if (seek) player.SetPosition(*seek);
        player.Play();
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (player.Ended() || clock.elapsed() > player.Length() + kGraceMs) app.quit();
        });
        poll.start(20);
        app.exec();
        // Hitting the time limit counts as an error only when the player reported none.
        if (!player.Ended() && error.empty()) error = "no end within the song's length";
    }
    PrintValue("duration_ms", std::to_string(player.Length()));
    const auto status = player.Media().mediaStatus();
    // Any status but EndOfMedia is printed as "InvalidMedia", and the status alone picks the exit
    // code: 0 for EndOfMedia, 1 otherwise.
    PrintValue("status", status == QMediaPlayer::EndOfMedia ? "EndOfMedia" : "InvalidMedia");
    PrintValue("position_ms", std::to_string(player.Position()));
    if (!error.empty()) PrintValue("error", error);
    std::printf("seconds=%.3f\n", double(clock.elapsed()) / 1000.0);
    return status == QMediaPlayer::EndOfMedia ? 0 : 1;
}

int cover(const ProbeArgs& args)
{
    // One or two arguments; no cover bytes from ReadCoverPicture is reported as a missing file
    // with exit code 1.
    if (args.empty() || args.size() > 2) return usage("cover", "FILE [OUT.png]");
    int argc = 1;
    char name[] = "tunaris-probe";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    const auto bytes = ReadCoverPicture(args[0]);
    if (!bytes) {
        std::fprintf(stderr, "cover: %s: no such file\n", args[0].c_str());
        return 1;
    }
    const QImage image = DecodeCover(*bytes, kBildSize);
    // A null image means no usable cover; this still exits 0.
    if (image.isNull()) {
        PrintValue("cover", "none");
        return 0;
    }
    PrintValue("cover", std::to_string(image.width()) + "x" + std::to_string(image.height()));
    // The PNG is encoded into memory first, then written with AtomicWriteFile; a failed encode
    // becomes an io_error so both failures are told through WriteFailureMessage.
    if (args.size() == 2) {
        // Through the program's safe writer: no other user's link, no waiting on a FIFO.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        std::error_code ec;
        if (!image.save(&buffer, "PNG")) ec = std::make_error_code(std::errc::io_error);
        else ec = AtomicWriteFile(args[1], std::string_view(png.constData(), static_cast<size_t>(png.size())));
        if (ec) {
            std::fprintf(stderr, "cover: %s\n", WriteFailureMessage(args[1], ec).c_str());
            return 1;
        }
    }
    return 0;
}

ProbeVerb playVerb("play", "FILE [--seek MS] [--volume N]", play);
ProbeVerb coverVerb("cover", "FILE [OUT.png]", cover);
} // namespace
