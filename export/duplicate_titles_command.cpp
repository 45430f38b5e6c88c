/*
 * Runs the duplicate-titles menu entry inside the dispatcher. It checks the busy flag, asks first
 * for the output path and then for the scope. It collects groups of equal titles from the result
 * grid or from the whole catalogue, then writes them as HTML or CSV. A write error is shown and
 * ends the command; otherwise the number found is reported.
 */
#include "export/duplicate_titles_command.h"

#include "catalogue/commands/core_internal.h"
#include "catalogue/lists/duplicates.h"
#include "catalogue/commands/scope_question.h"
#include "catalogue/search/sort.h"
#include "export/duplicate_titles.h"
#include "export/report_file.h"

#include <optional>
#include <string>

namespace {

// Scope 1 groups the result grid; any other non-negative answer groups the whole song table.
std::vector<TDuplicateTitleGroup> collectGroups(TTunarisCore& core, int scope)
{
    TCatalogueState& state = core.state;
    if (scope == 1) {
        // The grid's own sort by title; the catalogue is not touched.
        SortResults(state.erg, 0, state.Sortmodus);
        return CollectDuplicateTitleGroups(state.erg);
    }
    // Sorts the song table by column 0 with the stored sort mode passed along; the groups are
    // collected while `sorted` is alive.
    TWalkSort sorted(state.table, 0, state.StoredSortMode, core.frontend);
    return CollectDuplicateTitleGroups(state.table);
}

} // namespace

void CreateDuplicateTitlesFile1Click(TTunarisCore& core, int tag)
{
    core.Dispatch([&core, tag] {
        // Refused while busy, since both scopes sort either the grid or the song table.
        if (core.RefuseWhileOperation()) return;
        Frontend& frontend = core.frontend;
        const bool html = tag == kDuplicateTitlesHtml;
        // File types 4 and 5 are the save dialog's HTML and CSV types, the same numbers the
        // evaluation exports use.
        const std::optional<std::string> path = html ? frontend.SaveDialog("html", 4) : frontend.SaveDialog("csv", 5);
        if (!path) return;
        const int scope = AskWholeDatabaseOrFolders(frontend);
        // A negative answer means the question was cancelled; nothing is written.
        if (scope < 0) return;
        const std::vector<TDuplicateTitleGroup> groups = collectGroups(core, scope);
        const TTexts& t = Texts();
        // Album keeps its default caption; the other captions come from the language texts.
        TDuplicateTitlesTexts texts;
        texts.AppTitle = t.ApplicationTitle;
        texts.Title = t.Title;
        texts.Artist = t.Artist;
        texts.Filename = t.Filename;
        size_t count = 0;
        try {
            if (html) {
                count = WriteDuplicateTitlesHtml(*path, groups, texts);
            } else {
                const TCsvExportSettings& csv = core.context.Csv;
                count = WriteDuplicateTitlesCsv(*path, groups, csv.CsvSeparator, csv.CsvStringDelimiter, texts);
            }
        } catch (const EReportFileError& e) {
            ShowWriteFailure(frontend, e);
            return;
        }
        frontend.ShowMessage(TMsgKind::Information,
                             Format(t.DuplicateTitlesFound, {static_cast<long long>(count)}), 0);
    });
}
