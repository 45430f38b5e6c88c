#pragma once
// The Evaluation menu.
#include "core/command_group.h"

class TEvaluationCommands : public TCommandGroup {
public:
    using TCommandGroup::TCommandGroup;

    // The songs below a chosen folder, in catalogue order.
    void ListofSongsofafolder1Click();
};
