#pragma once
// The clipboard commands of the Action menu and the result grid's pop-up: the whole
// result in a chosen format, the marked song's path, its file and its details.
#include "core/command_group.h"

#include <string>

class TClipboardCommands : public TCommandGroup {
public:
    using TCommandGroup::TCommandGroup;

    // The whole result as HTML, CSV, a spreadsheet or document table, or text.
    void CopyClipboardButtonClick();
    void CopyFilenametoClipboard1Click();
    void CopyFiletoClipboard1Click();
    // The file itself, for a file manager's paste.
    void CopyFileToClipboard(const std::string& FileName);
    void InfosindieZwischenablagekopieren1Click();
};
