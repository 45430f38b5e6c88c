/*
 * Runs the Evaluation menu's file-writing commands through the core's dispatcher. The missing-tags
 * list streams rows straight into a CSV file, from either the whole table or the grid. Statistics
 * and the folder summary refuse while busy. They sort the table only while collecting, then sort
 * the collected entries, ask for an HTML path, write the page and open it when the launch option
 * is checked.
 */
#include "export/evaluation_exports.h"

#include "catalogue/commands/menu_items.h"
#include "catalogue/lists/missing_tags.h"
#include "catalogue/search/sort.h"
#include "catalogue/lists/statistics.h"
#include "catalogue/texts/texts.h"
#include "catalogue/commands/tunaris_core.h"
#include "catalogue/store/write_failure.h"
#include "export/evaluation_pages.h"
#include "export/report_file.h"

#include <optional>

namespace {

// The save dialog's HTML type.
constexpr int kHtmlFileType = 4;
// The save dialog's CSV type, used by the missing-tags list.
constexpr int kCsvFileType = 5;

} // namespace

void OpenWrittenPage(Frontend& frontend, const std::string& path)
{
    if (frontend.Checked(kLaunchBrowser)) frontend.OpenDocument(path);
}

// Hands the core's own state, context and frontend to the base, so the members used below belong
// to this core.
TEvaluationExports::TEvaluationExports(TTunarisCore& core)
    : TCommandGroup(core, core.state, core.context, core.frontend)
{
}

void TEvaluationExports::MissingTagsClick()
{
    // Only reads the table and the grid, so it may run while a catalogue command works.
    core.Dispatch([this] {
        // The choice is asked before the path; cancelling either one ends the command without
        // writing.
        const std::optional<TMissingTagsChoice> choice = frontend.AskMissingTags();
        if (!choice) return;
        const std::optional<std::string> path = frontend.SaveDialog("csv", kCsvFileType);
        if (!path) return;
        const TMissingTagsChoice& c = *choice;
        const TCsvExportSettings& csv = context.Csv;
        int32_t count = 0;
        try {
            // The header comes from the grid's captions. The lambda picks the source of the rows,
            // so the writer sees one sink whatever the source. The count it returns is shown in
            // the caption.
            count = WriteMissingTagsCsv(
                *path, MissingTagsHeader(state.erg), c.FolderMode, csv.CsvSeparator, csv.CsvStringDelimiter,
                [&](const TMissingTagSink& sink) {
                    // WholeDatabase picks the song table; otherwise only the grid's rows are
                    // examined.
                    return c.WholeDatabase ? EmitMissingTagsOfCatalogue(state.table, c.Switches, c.FolderMode, sink)
                                           : EmitMissingTagsOfSelection(state.erg, c.Switches, c.FolderMode, sink);
                });
        } catch (const EReportFileError& e) {
            ShowWriteFailure(frontend, e);
            return;
        }
        // The result goes to the window caption, not to a message box.
        frontend.SetCaption(Fmt(Texts().Evaluation.IncompleteTagsFound, {static_cast<long long>(count)}));
    });
}

void TEvaluationExports::StatisticsClick(int tag)
{
    core.Dispatch([this, tag] {
        if (core.RefuseWhileOperation()) return;
        // An empty catalogue ends the command before any question is asked.
        if (state.table.Anzahl < 1) return;
        const std::optional<TStatisticsChoice> choice = frontend.AskStatistics();
        if (!choice) return;
        std::vector<Eintragrecord> groups;
        {
            // The block ends `sorted` right after the collection, so the table stays sorted only
            // while the groups are read.
            TWalkSort sorted(state.table, StatisticSortMode(tag), state.StoredSortMode, frontend);
            groups = CollectStatisticGroups(state.table, tag, choice->Minimum, state.searchOptions.SoundexSearch);
        }
        // The order chosen in the dialog applies to the collected entries, not to the table.
        SortStatisticGroups(groups, choice->Order);
        const std::optional<std::string> path = frontend.SaveDialog("html", kHtmlFileType);
        if (!path) return;
        // There is no catch here. A write exception ends the command, the dispatcher shows its
        // text, and the page is not opened.
        WriteStatisticsHtml(*path, tag, groups, Texts().Evaluation, Texts().ApplicationTitle);
        OpenWrittenPage(frontend, *path);
    });
}

void TEvaluationExports::FolderSummary(int tag)
{
    core.Dispatch([this, tag] {
        if (core.RefuseWhileOperation()) return;
        if (state.table.Anzahl < 1) return;
        TFolderSummary summary;
        {
            // Sorted by field 6 only while the summary is collected.
            TWalkSort sorted(state.table, 6, state.StoredSortMode, frontend);
            summary = CollectFolderSummary(state.table);
        }
        // A single song outside any subfolder stops the whole summary with an error message.
        if (summary.HasSongWithoutFolder()) {
            frontend.ShowMessage(TMsgKind::Error, Texts().Evaluation.NoSubfolders, 0);
            return;
        }
        // tag picks the entry order; the table is no longer sorted at this point.
        SortFolderSummary(summary.Entries, tag);
        const std::optional<std::string> path = frontend.SaveDialog("html", kHtmlFileType);
        if (!path) return;
        WriteFolderSummaryHtml(*path, summary, Texts().Evaluation, Texts().ApplicationTitle);
        OpenWrittenPage(frontend, *path);
    });
}
