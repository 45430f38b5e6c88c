#pragma once
// The copy list's commands: songs of the result grid or of a CSV title list go into the
// copy list window, whose Copy button copies them into one folder.
#include "core/command_group.h"

class TCopyListCommands : public TCommandGroup {
public:
    using TCommandGroup::TCommandGroup;

    // The marked rows' songs (pop-up and Action menu).
    void ZurKopierlistehonzufgen1Click();
    void AppendallSongstoCopylist1Click();
    void ShowCopyList1Click();
    // The copy window's Copy button.
    void KopierenClick();
    // One song per line of a CSV list of titles, looked up with the search.
    void CopyfromCSVList1Click();

private:
    bool addSongOfRow(int row);
    void appendRows(int first, int last);
};
