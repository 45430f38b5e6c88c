/*
 * Writes the evaluation outputs: the missing-tags CSV, the statistics pages and the folder summary
 * page. The statistics and summary commands refuse while a catalogue command is busy and do
 * nothing on an empty table. They gather their groups in an inner block while a TWalkSort is
 * alive, so that object ends before the later dialogs. Then they sort the groups, ask for a path,
 * write the page and open it if the browser option is checked.
 */
#include "core/groups/evaluation_export_commands.h"

#include "catalogue/lists/missing_tags.h"
#include "catalogue/lists/statistics.h"
#include "catalogue/search/sort.h"
#include "catalogue/texts/texts.h"
#include "core/groups/export_commands.h"
#include "core/tunaris_core.h"
#include "export/html/evaluation_pages.h"
#include "export/save_kinds.h"

#include <optional>

void TEvaluationExportCommands::MissingTagsClick()
{
    // Only reads the table and the grid, so it may run while a catalogue command works.
    const std::optional<TMissingTagsChoice> choice = frontend.AskMissingTags();
    if (!choice) return;
    const std::optional<std::string> path = AskSavePath(frontend, kSaveCsv);
    if (!path) return;
    const TMissingTagsChoice& c = *choice;
    const TCsvExportSettings& csv = context.Csv;
    // A file that cannot be written ends the command; the dispatcher names it.
    const int32_t count = WriteMissingTagsCsv(
        *path, MissingTagsHeader(state.erg), c.FolderMode, csv.CsvSeparator, csv.CsvStringDelimiter,
        [&](const TMissingTagSink& sink) {
            // The choice decides whether the writer's sink is fed from the whole catalogue or from
            // the grid's selection.
            return c.WholeDatabase ? EmitMissingTagsOfCatalogue(state.table, c.Switches, c.FolderMode, sink)
                                   : EmitMissingTagsOfSelection(state.erg, c.Switches, c.FolderMode, sink);
        });
    // The count the writer returns goes into the caption, not into a message.
    frontend.SetCaption(Fmt(Texts().Evaluation.IncompleteTagsFound, {static_cast<long long>(count)}));
}

void TEvaluationExportCommands::StatisticsClick(int tag)
{
    if (core.RefuseWhileOperation()) return;
    // An empty table ends the command before any dialog.
    if (state.table.Anzahl < 1) return;
    const std::optional<TStatisticsChoice> choice = frontend.AskStatistics();
    if (!choice) return;
    std::vector<Eintragrecord> groups;
    {
        // StatisticSortMode turns the tag into the walk's sort column.
        TWalkSort sorted(state.table, StatisticSortMode(tag), state.StoredSortMode, frontend);
        groups = CollectStatisticGroups(state.table, tag, choice->Minimum, state.searchOptions.SoundexSearch);
    }
    // The order chosen in the dialog is applied only to the collected groups, after the table
    // walk.
    SortStatisticGroups(groups, choice->Order);
    // The path is asked only after the groups are gathered, so a cancel here throws that work
    // away.
    const std::optional<std::string> path = AskSavePath(frontend, kSaveStatisticsHtml);
    if (!path) return;
    WriteStatisticsHtml(*path, tag, groups, Texts().Evaluation, Texts().ApplicationTitle);
    OpenWrittenPage(frontend, *path);
}

void TEvaluationExportCommands::FolderSummary(int tag)
{
    if (core.RefuseWhileOperation()) return;
    if (state.table.Anzahl < 1) return;
    TFolderSummary summary;
    {
        // The folder summary walks the table sorted by column 6.
        TWalkSort sorted(state.table, 6, state.StoredSortMode, frontend);
        summary = CollectFolderSummary(state.table);
    }
    // A single song outside any subfolder ends the command with an error, and no page is written.
    if (summary.HasSongWithoutFolder()) {
        frontend.ShowMessage(TMsgKind::Error, Texts().Evaluation.NoSubfolders, 0);
        return;
    }
    // The tag picks the order of the summary's entries.
    SortFolderSummary(summary.Entries, tag);
    const std::optional<std::string> path = AskSavePath(frontend, kSaveStatisticsHtml);
    if (!path) return;
    WriteFolderSummaryHtml(*path, summary, Texts().Evaluation, Texts().ApplicationTitle);
    OpenWrittenPage(frontend, *path);
}
