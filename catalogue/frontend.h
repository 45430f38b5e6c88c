#pragma once
// The port through which commands talk to the user. The windows implement it with
// Qt; tests implement it with a scripted fake.
#include <string>

enum class TMsgKind { Information, Warning, Error, Confirmation };

class Frontend {
public:
    virtual ~Frontend() = default;

    virtual void ShowMessage(TMsgKind kind, const std::string& text, int helpContext) = 0;
    // A Yes/No question; true for Yes.
    virtual bool Confirm(const std::string& text, int helpContext) = 0;
    virtual void SetCaption(const std::string& text) = 0;
    virtual std::string Caption() const = 0;
    virtual void SetStatusPanel(int index, const std::string& text) = 0;
    // Lets the window handle pending input (where Cancel can be pressed).
    virtual void ProcessPendingEvents() = 0;
};
