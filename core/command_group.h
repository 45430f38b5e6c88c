#pragma once
// The base of a group of menu commands (one menu, one file pair): the core whose
// dispatcher runs them, the shared state, the settings context and the port.
#include "catalogue/ports/frontend.h"
#include "core/catalogue_state.h"
#include "core/core_context.h"
#include "platform/format.h"

#include <initializer_list>
#include <string>
#include <string_view>

class TTunarisCore;

class TCommandGroup {
public:
    TCommandGroup(TTunarisCore& core, TCatalogueState& state, TCoreContext& context, Frontend& frontend)
        : core(core), state(state), context(context), frontend(frontend)
    {
    }
    TCommandGroup(const TCommandGroup&) = delete;
    TCommandGroup& operator=(const TCommandGroup&) = delete;

protected:
    // Delphi-style formatting with the user's decimal separator.
    std::string Fmt(std::string_view fmt, std::initializer_list<FormatArg> args) const
    {
        return Format(fmt, args, context.DecimalSeparator);
    }
    // Flips the check mark of a menu item.
    void toggle(const char* item) { frontend.SetChecked(item, !frontend.Checked(item)); }

    TTunarisCore& core;
    TCatalogueState& state;
    TCoreContext& context;
    Frontend& frontend;
};
