/*
 * Writes the groups of equal titles as an HTML or CSV file, and the menu tag picks the format. The
 * save path is asked first, then the scope. Scope 1 takes the result grid's rows after sorting the
 * grid by title; any other answer takes the whole catalogue, grouped while a TWalkSort is alive.
 * The groups are gathered in full before the file is written, and the count the writer returns
 * goes into the closing message.
 */
#include "core/groups/duplicate_title_commands.h"

#include "catalogue/search/sort.h"
#include "catalogue/texts/texts.h"
#include "core/scope_question.h"
#include "core/tunaris_core.h"
#include "export/duplicate_titles.h"
#include "export/html/duplicate_titles_page.h"
#include "export/save_kinds.h"

#include <optional>
#include <string>

void TDuplicateTitleCommands::CreateDuplicateTitlesFile1Click(int tag)
{
    if (core.RefuseWhileOperation()) return;
    // Any tag other than kDuplicateTitlesHtml writes CSV.
    const bool html = tag == kDuplicateTitlesHtml;
    const std::optional<std::string> path = AskSavePath(frontend, html ? kSaveDuplicatesHtml : kSaveDuplicatesCsv);
    if (!path) return;
    const int scope = AskWholeDatabaseOrFolders(frontend);
    // A negative scope is a cancel and writes nothing.
    if (scope < 0) return;
    std::vector<TDuplicateTitleGroup> groups;
    if (scope == 1) {
        // The grid's own sort by title; the catalogue is not touched.
        SortResults(state.erg, 0, state.Sortmodus);
        groups = CollectDuplicateTitleGroups(state.erg);
    } else {
        // The grouping runs inside this block while sorted is alive, by column 0.
        TWalkSort sorted(state.table, 0, state.StoredSortMode, frontend);
        groups = CollectDuplicateTitleGroups(state.table);
    }
    const TTexts& t = Texts();
    TDuplicateTitlesTexts texts;
    texts.AppTitle = t.ApplicationTitle;
    texts.Title = t.Title;
    texts.Artist = t.Artist;
    texts.Filename = t.Filename;
    // A file that cannot be written ends the command; the dispatcher names it.
    const TCsvExportSettings& csv = context.Csv;
    // Only the CSV writer takes the separator and string delimiter from the CSV settings.
    const size_t count = html ? WriteDuplicateTitlesHtml(*path, groups, texts)
                              : WriteDuplicateTitlesCsv(*path, groups, csv.CsvSeparator, csv.CsvStringDelimiter, texts);
    frontend.ShowMessage(TMsgKind::Information, Format(t.DuplicateTitlesFound, {static_cast<long long>(count)}), 0);
}
