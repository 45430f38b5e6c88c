/*
 * Turns a failed write's error code into the text the user sees, throws it as EWriteFailure, or
 * shows it through the question port. TWriteFailures gathers the lines of an action that keeps
 * going after failures, keeping each distinct line once, and shows them all in one message.
 */
#include "catalogue/store/write_failure.h"

#include "catalogue/ports/question_port.h"
#include "catalogue/texts/texts.h"
#include "platform/files.h"
#include "platform/format.h"

#include <algorithm>
#include <cerrno>

bool FileInUse(std::error_code reason)
{
    // Codes from other categories, such as the library's own errors, never count as in use, even
    // when their numbers match these errno values.
    if (reason.category() != std::generic_category() && reason.category() != std::system_category()) return false;
    switch (reason.value()) {
    case ETXTBSY:
    case EBUSY:
    case EAGAIN: // a mandatory lock or a lease held by another program
        return true;
    default: return false;
    }
}

std::string WriteFailureReason(std::error_code reason)
{
    // The program's own error codes are checked before the in-use test, so they keep their
    // specific texts.
    if (reason == ReadOnlyError()) return Texts().ReadOnlyFile;
    if (reason == NotRegularFileError()) return Texts().NotRegularFile;
    return FileInUse(reason) ? Texts().FileInUse : reason.message();
}

std::string WriteFailureMessage(const std::string& file, std::error_code reason)
{
    // A foreign link names the file inside its own text; an in-use failure gives the bare in-use
    // text without the file name.
    if (reason == ForeignLinkError()) return Format(Texts().ForeignLink, {file});
    return FileInUse(reason) ? Texts().FileInUse : file + ": " + WriteFailureReason(reason);
}

EWriteFailure::EWriteFailure(const std::string& path, std::error_code reason)
    : std::runtime_error(WriteFailureMessage(path, reason)), path_(path), reason_(reason)
{
}

void ShowWriteFailure(TQuestionPort& messages, const std::string& file, std::error_code reason)
{
    messages.ShowMessage(TMsgKind::Error, WriteFailureMessage(file, reason), kWriteFailureHelp);
}

void ShowWriteFailure(TQuestionPort& messages, const EWriteFailure& failure)
{
    messages.ShowMessage(TMsgKind::Error, failure.what(), kWriteFailureHelp);
}

void TWriteFailures::Add(const std::string& file, std::error_code reason)
{
    // A zero error code means success and adds nothing.
    if (reason) addLine(WriteFailureMessage(file, reason));
}

void TWriteFailures::Add(const TWriteFailures& more)
{
    for (const std::string& line : more.lines_) addLine(line);
}

void TWriteFailures::addLine(const std::string& line)
{
    // A linear search drops exact repeats, so the same file failing twice for the same reason
    // appears once, while different reasons each get a line.
    if (std::find(lines_.begin(), lines_.end(), line) == lines_.end()) lines_.push_back(line);
}

std::string TWriteFailures::Message() const
{
    std::string out;
    // Lines are joined with newlines, without a leading or trailing one.
    for (const std::string& line : lines_) out += (out.empty() ? "" : "\n") + line;
    return out;
}

void ShowWriteFailures(TQuestionPort& messages, const TWriteFailures& failures)
{
    // With no failures, nothing is shown.
    if (!failures.Empty()) messages.ShowMessage(TMsgKind::Error, failures.Message(), kWriteFailureHelp);
}
