#pragma once
// The Settings menu's user field: which song field the fourth search box and the
// grid's column 5 show.
#include "core/command_group.h"

class TUserFieldCommands : public TCommandGroup {
public:
    using TCommandGroup::TCommandGroup;

    void UserField1Click();
};
