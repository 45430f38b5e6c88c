/*
 * Lets the user pick the user field from the field names minus the first, saves its number,
 * renames grid column 5 and the search box caption, and then searches again, even when the user
 * cancels.
 */
#include "core/groups/user_field_commands.h"

#include "catalogue/store/ini_file.h"
#include "catalogue/store/song_fields.h"
#include "core/core_internal.h"

#include <optional>
#include <vector>

void TUserFieldCommands::UserField1Click()
{
    const auto& names = Texts().FieldNames;
    std::vector<std::string> items(names.begin() + 1, names.end());
    std::optional<int> chosen =
        frontend.ChooseListItem(Texts().SelectUserfield, items, int(context.UserFieldNumber) - 1);
    if (chosen) {
        // List index 0 maps to field number 1, matching the preselection of UserFieldNumber - 1.
        context.UserFieldNumber = static_cast<uint8_t>(*chosen + 1);
        TMemIniFile ini(context.IniFileName);
        WriteUserFieldNumber(ini, context.UserFieldNumber);
        ini.UpdateFileOrThrow();
        const std::string caption = UserFieldCaption(context.UserFieldNumber);
        state.erg.SetCells(5, 0, caption);
        frontend.ShowUserFieldCaption(caption);
    }
    core.search.SuchbuttonClick();
}
