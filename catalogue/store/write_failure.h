#pragma once
// How every writer tells a failed write: the in-use text when another program holds
// the file, else the file's name and the system's reason.
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

class TQuestionPort;

// The help context of every write failure's message.
constexpr int kWriteFailureHelp = 900;

// True when the reason says the file is locked or busy (ETXTBSY, EBUSY, or a lock
// refusing with EAGAIN), i.e. closing the program that holds it would help.
bool FileInUse(std::error_code reason);
// The in-use text when the file is in use, else the system's reason.
std::string WriteFailureReason(std::error_code reason);
// The in-use text when the file is in use, else "<file>: <system reason>".
std::string WriteFailureMessage(const std::string& file, std::error_code reason);

// A failed write, thrown by the writers; its text is WriteFailureMessage.
class EWriteFailure : public std::runtime_error {
public:
    EWriteFailure(const std::string& path, std::error_code reason);
    const std::string& Path() const { return path_; }
    std::error_code Reason() const { return reason_; }

private:
    std::string path_;
    std::error_code reason_;
};

// Shows the message as an error.
void ShowWriteFailure(TQuestionPort& messages, const std::string& file, std::error_code reason);
void ShowWriteFailure(TQuestionPort& messages, const EWriteFailure& failure);

// The failed writes of one action that goes on after a failure (closing writes every file
// it can): told once, one line per file, each as WriteFailureMessage has it.
class TWriteFailures {
public:
    // Keeps the failure when reason holds one.
    void Add(const std::string& file, std::error_code reason);
    void Add(const TWriteFailures& more);
    bool Empty() const { return lines_.empty(); }
    // The lines in the order they failed; a file that failed twice for one reason is named once.
    std::string Message() const;

private:
    void addLine(const std::string& line);
    std::vector<std::string> lines_;
};

// Shows the failures as one error message; nothing when there are none.
void ShowWriteFailures(TQuestionPort& messages, const TWriteFailures& failures);
