#pragma once
// A scripted Frontend for tests: answers come from queues, every call is recorded,
// and an action can run on the N-th ProcessPendingEvents (how a test presses Cancel).
#include "catalogue/frontend.h"

#include <deque>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

class FakeFrontend : public Frontend {
public:
    std::vector<std::string> calls;          // "ShowMessage(Information,900): text", ...
    std::deque<bool> confirmAnswers;         // answers for Confirm; an empty queue is a test error
    std::map<int, std::function<void()>> onPendingEvents; // 1-based call number -> action
    std::string caption;
    std::map<int, std::string> statusPanels;
    int pendingEventsCount = 0;

    static const char* kindName(TMsgKind k)
    {
        switch (k) {
        case TMsgKind::Information: return "Information";
        case TMsgKind::Warning: return "Warning";
        case TMsgKind::Error: return "Error";
        case TMsgKind::Confirmation: return "Confirmation";
        }
        return "?";
    }

    void ShowMessage(TMsgKind kind, const std::string& text, int helpContext) override
    {
        calls.push_back(std::string("ShowMessage(") + kindName(kind) + "," + std::to_string(helpContext) + "): " + text);
    }
    bool Confirm(const std::string& text, int helpContext) override
    {
        calls.push_back("Confirm(" + std::to_string(helpContext) + "): " + text);
        if (confirmAnswers.empty()) throw std::logic_error("FakeFrontend: unexpected Confirm: " + text);
        bool a = confirmAnswers.front();
        confirmAnswers.pop_front();
        return a;
    }
    void SetCaption(const std::string& text) override { caption = text; }
    std::string Caption() const override { return caption; }
    void SetStatusPanel(int index, const std::string& text) override { statusPanels[index] = text; }
    void ProcessPendingEvents() override
    {
        ++pendingEventsCount;
        if (auto it = onPendingEvents.find(pendingEventsCount); it != onPendingEvents.end()) it->second();
    }

    // Messages only, in order (what the user saw in message boxes).
    std::vector<std::string> messages() const
    {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.rfind("ShowMessage", 0) == 0) out.push_back(c.substr(c.find(": ") + 2));
        return out;
    }
};
