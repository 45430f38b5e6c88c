// `handover PROGRAM [ARG...]` acts as a second start of PROGRAM: it sends the hand-over
// to the running instance of that program file and prints its answer, never listening itself.
#include "tools/probe/probe.h"

#include "app/one_instance.h"
#include "catalogue/store/data_folder.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {
std::string replyText(const THandOver& h)
{
    if (h.Step != THandOver::Answered) return "none";
    switch (h.Reply.Kind) {
    case TReplyKind::Refuse: return "refuse";
    case TReplyKind::Allow: return "allow";
    case TReplyKind::Other: return "other:" + std::to_string(h.Reply.Value);
    case TReplyKind::None: break;
    }
    return "none";
}

int handover(const ProbeArgs& args)
{
    if (args.empty()) {
        std::fprintf(stderr, "handover: no program\n");
        return 2;
    }
    TInstanceSetup setup = TInstanceSetup::FromProcess(0, nullptr, TFolderEnvironment::FromProcess());
    // The running program knows itself by its resolved path.
    char resolved[PATH_MAX];
    setup.ProgramPath = ::realpath(args[0].c_str(), resolved) ? resolved : args[0];
    setup.Args = args;
    const auto start = std::chrono::steady_clock::now();
    const THandOver h = HandOver(setup);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (!h.Note.empty()) std::fprintf(stderr, "handover: %s\n", h.Note.c_str());
    if (h.Step == THandOver::NoAnswer) std::fprintf(stderr, "handover: the running instance (pid %d) does not answer\n", int(h.Peer));
    PrintValue("socket", h.SocketPath);
    PrintValue("reply", replyText(h));
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", ms);
    PrintValue("ms", text);
    return 0;
}

ProbeVerb reg("handover", "PROGRAM [ARG...]", handover);
} // namespace
