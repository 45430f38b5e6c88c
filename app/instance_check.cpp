/*
 * Holds the one process-wide TInstanceCheck that the socket listener asks when a second start
 * hands over its command line. NewInstanceHandler finds the registered object, DoNewInstance
 * splits the line and asks OnNewInstance, and a refusal brings the owner's window to the front.
 */
#include "app/instance_check.h"

#include "platform/format.h"

#include <QWidget>

namespace {
TInstanceCheck* theInstance = nullptr;
}

TInstanceCheck::TInstanceCheck(QWidget* owner) : QObject(owner), owner_(owner)
{
    // A second object would silently replace the pointer NewInstanceHandler reads, so construction
    // fails instead.
    if (theInstance) throw ECreateError(Format("Es kann nur ein einziges %s-Objekt erstellt werden", {std::string(metaObject()->className())}));
    theInstance = this;
}

TInstanceCheck::~TInstanceCheck()
{
    // Only the registered object clears the pointer; afterwards every new start is allowed.
    if (theInstance == this) theInstance = nullptr;
}

TInstanceCheck* TInstanceCheck::Instance() { return theInstance; }

void TInstanceCheck::DoNewInstance(uint32_t ProcessId, const QString& CommandLine, bool& Allow)
{
    // Without a callback Allow keeps the false NewInstanceHandler set, so the start is refused.
    if (!OnNewInstance) return;
    OnNewInstance(this, ProcessId, SplitCommandLine(CommandLine), Allow);
    if (!Allow && owner_) ForceForegroundWindow(owner_->window());
}

void NewInstanceHandler(uint32_t ProcessId, const std::u16string& CommandLine, bool& Allow)
{
    TInstanceCheck* check = TInstanceCheck::Instance();
    if (!check) {
        Allow = true;
        return;
    }
    Allow = false;
    check->DoNewInstance(ProcessId, QString::fromStdU16String(CommandLine), Allow);
}

QStringList SplitCommandLine(const QString& text)
{
    QStringList list;
    bool inQuotes = false; // carried from one parameter to the next
    qsizetype p = 0;
    const qsizetype end = text.size();
    while (p < end) {
        qsizetype q = p;
        while (q < end && (text[q] != u' ' || inQuotes)) {
            if (text[q] == u'"') inQuotes = !inQuotes;
            ++q;
        }
        list << text.mid(p, q - p);
        while (q < end && text[q] == u' ') ++q;
        p = q;
    }
    return list;
}

bool ForceForegroundWindow(QWidget* window)
{
    // Restoring keeps a maximised window maximised.
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    if (window->isActiveWindow()) return true;
    window->raise();
    window->activateWindow();
    return window->isActiveWindow();
}
