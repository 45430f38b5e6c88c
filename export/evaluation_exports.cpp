#include "export/evaluation_exports.h"

#include "catalogue/menu_items.h"
#include "catalogue/missing_tags.h"
#include "catalogue/sort.h"
#include "catalogue/statistics.h"
#include "catalogue/texts.h"
#include "catalogue/tunaris_core.h"
#include "export/csv.h"
#include "export/evaluation_pages.h"
#include "export/report_file.h"

#include <exception>
#include <optional>

namespace {

// The catalogue sorted for one walk; the stored order comes back on every way out.
// A restore that fails is shown, never thrown out of the destructor.
class TWalkSort {
public:
    TWalkSort(TCatalogueState& state, const TCoreContext& context, Frontend& frontend, int mode)
        : table_(state.table), iniFile_(context.IniFileName), frontend_(frontend)
    {
        try {
            SortDatabase(table_, mode, true);
        } catch (...) {
            restore();
            throw;
        }
    }
    ~TWalkSort() { restore(); }
    TWalkSort(const TWalkSort&) = delete;
    TWalkSort& operator=(const TWalkSort&) = delete;

private:
    void restore() noexcept
    {
        try {
            RestoreSortMode(table_, iniFile_);
        } catch (const std::exception& e) {
            showError(e.what());
        } catch (...) {
            showError("Unknown error");
        }
    }
    void showError(const char* text) noexcept
    {
        try {
            frontend_.ShowMessage(TMsgKind::Error, text, 0);
        } catch (...) {
        }
    }

    TSongTable& table_;
    const std::string& iniFile_;
    Frontend& frontend_;
};

// The save dialog's HTML type.
constexpr int kHtmlFileType = 4;
constexpr int kCsvFileType = 5;

} // namespace

TCsvSettings CurrentCsvSettings(const TCoreContext&)
{
    return {std::string(kDefaultCsvSeparator), std::string(kDefaultCsvStringDelimiter)};
}

void OpenWrittenPage(Frontend& frontend, const std::string& path)
{
    if (frontend.Checked(kLaunchBrowser)) frontend.OpenDocument(path);
}

TEvaluationExports::TEvaluationExports(TTunarisCore& core)
    : TCommandGroup(core, core.state, core.context, core.frontend)
{
}

void TEvaluationExports::MissingTagsClick()
{
    // Only reads the table and the grid, so it may run while a catalogue command works.
    core.Dispatch([this] {
        const std::optional<TMissingTagsChoice> choice = frontend.AskMissingTags();
        if (!choice) return;
        const std::optional<std::string> path = frontend.SaveDialog("csv", kCsvFileType);
        if (!path) return;
        const TMissingTagList list =
            choice->WholeDatabase
                ? CollectMissingTagsOfCatalogue(state.table, choice->Switches, choice->FolderMode)
                : CollectMissingTagsOfSelection(state.erg, choice->Switches, choice->FolderMode);
        const TCsvSettings csv = CurrentCsvSettings(context);
        try {
            WriteMissingTagsCsv(*path, MissingTagsHeader(state.erg), list, csv.Separator, csv.StringDelimiter);
        } catch (const EReportFileError& e) {
            frontend.ShowMessage(TMsgKind::Error, ReportFailureText(e), 900);
            return;
        }
        frontend.SetCaption(Fmt(Texts().Evaluation.IncompleteTagsFound, {static_cast<long long>(list.Count)}));
    });
}

void TEvaluationExports::StatisticsClick(int tag)
{
    core.Dispatch([this, tag] {
        if (core.RefuseWhileOperation()) return;
        if (state.table.Anzahl < 1) return;
        const std::optional<TStatisticsChoice> choice = frontend.AskStatistics();
        if (!choice) return;
        std::vector<Eintragrecord> groups;
        {
            TWalkSort sorted(state, context, frontend, StatisticSortMode(tag));
            groups = CollectStatisticGroups(state.table, tag, choice->Minimum, state.Soundex);
        }
        SortStatisticGroups(groups, choice->Order);
        const std::optional<std::string> path = frontend.SaveDialog("html", kHtmlFileType);
        if (!path) return;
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
            TWalkSort sorted(state, context, frontend, 6);
            summary = CollectFolderSummary(state.table);
        }
        if (summary.HasSongWithoutFolder()) {
            frontend.ShowMessage(TMsgKind::Error, Texts().Evaluation.NoSubfolders, 0);
            return;
        }
        SortFolderSummary(summary.Entries, tag);
        const std::optional<std::string> path = frontend.SaveDialog("html", kHtmlFileType);
        if (!path) return;
        WriteFolderSummaryHtml(*path, summary, Texts().Evaluation, Texts().ApplicationTitle);
        OpenWrittenPage(frontend, *path);
    });
}
