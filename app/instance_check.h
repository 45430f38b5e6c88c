#pragma once
// The running instance's say on a second start: the one TInstanceCheck of the process
// decides, and a refused start brings the main window to the front.
#include <QObject>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

class QWidget;

class ECreateError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TInstanceCheck : public QObject {
    Q_OBJECT
public:
    using TOnNewInstance = std::function<void(TInstanceCheck* Sender, uint32_t ProcessId, const QStringList& Params, bool& Allow)>;

    // owner: the main window, brought to the front on a refused start. Throws
    // ECreateError when one exists already.
    explicit TInstanceCheck(QWidget* owner);
    ~TInstanceCheck() override;

    TOnNewInstance OnNewInstance;

    void DoNewInstance(uint32_t ProcessId, const QString& CommandLine, bool& Allow);
    // The one of this process, or nullptr.
    static TInstanceCheck* Instance();

private:
    QWidget* owner_;
};

// What the running instance answers: without a TInstanceCheck (no main window yet or
// any more) the new start may go on.
void NewInstanceHandler(uint32_t ProcessId, const std::u16string& CommandLine, bool& Allow);
// The parameters of a command line: blanks separate outside double quotes, quotes stay.
QStringList SplitCommandLine(const QString& text);
// Restores a minimised window and brings it to the front; true when it became active.
bool ForceForegroundWindow(QWidget* window);
