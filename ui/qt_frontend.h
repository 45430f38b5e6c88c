/*
 * Declares QtFrontend, which routes the core's Frontend calls to one main window. It keeps only a
 * pointer to that window, which has to stay alive for every call.
 */
#pragma once
#include "catalogue/frontend.h"

class TTunarisformular;

// The Frontend port on the real windows.
class QtFrontend : public Frontend {
public:
    // Every method dereferences window_ without a check, so the pointer must not be null.
    explicit QtFrontend(TTunarisformular* window) : window_(window) {}

    void ShowMessage(TMsgKind kind, const std::string& text, int helpContext) override;
    bool Confirm(const std::string& text, int helpContext) override;
    void SetCaption(const std::string& text) override;
    std::string Caption() const override;
    void SetStatusPanel(int index, const std::string& text) override;
    void ProcessPendingEvents() override;

private:
    TTunarisformular* window_;
};
