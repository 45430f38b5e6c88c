#pragma once
// What a long command shows while it works, and where the user can cancel it: the
// scan and the catalogue commands need no more of the window than this.
#include <string>

class TProgressPort {
public:
    virtual ~TProgressPort() = default;

    // Lets the window handle pending input (where Cancel can be pressed).
    virtual void ProcessPendingEvents() = 0;
    virtual void SetCaption(const std::string& text) = 0;
    virtual std::string Caption() const = 0;
    virtual void SetStatusPanel(int index, const std::string& text) = 0;
    // A non-modal information note shown while the program works ("please wait").
    virtual void ShowWaitNote(const std::string& text) = 0;
    virtual void HideWaitNote() = 0;
    virtual void SetBusyCursor(bool busy) = 0;
    // Closes the main window (a close asked for while a catalogue command ran).
    virtual void CloseMainWindow() = 0;
};
