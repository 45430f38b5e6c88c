/*
 * Puts the result grid, the marked song's path, its file or its details on the clipboard. Every
 * command builds a TClipboardPayload and hands it to the frontend's PutOnClipboard. The
 * whole-result command asks for a format by button, and the anonymous enum maps the button's index
 * onto a payload. The marked song is found from the grid selection's top row, and its path is read
 * from column 6.
 */
#include "core/groups/clipboard_commands.h"

#include "catalogue/texts/texts.h"
#include "export/clipboard_text.h"
#include "export/html/html_report.h"

#include <utility>

namespace {
// The values follow the order of the buttons passed to ChooseButton: 0 is "HTML" and 4 is "Text".
enum TClipboardFormat {
    FormatHtml = 0,
    FormatCsv = 1,
    FormatXls = 2,
    FormatDoc = 3,
    FormatText = 4
};

// Only the first slot, the text, is filled; the other three stay empty.
TClipboardPayload plainText(std::string text) { return {std::move(text), {}, {}, {}}; }

// The result as an HTML table with the same table as tab-separated text beside it.
TClipboardPayload tablePayload(const TResultGrid& erg, const std::string& appTitle)
{
    return {GridToTabText(erg), GridToHtml(erg, appTitle), {}, {}};
}
} // namespace

void TClipboardCommands::CopyClipboardButtonClick()
{
    const TTexts& t = Texts();
    // Any index outside 0..4 falls through to the default branch and copies nothing.
    const int format = frontend.ChooseButton(t.ApplicationTitle, t.ClipboardExport,
                                             t.ClipboardFormat,
                                             {"HTML", "CSV", "Excel (XLS)", "Word (DOC)", "Text"});
    const TResultGrid& erg = state.erg;
    switch (format) {
    case FormatHtml: frontend.PutOnClipboard(tablePayload(erg, t.ApplicationTitle)); break;
    case FormatCsv: frontend.PutOnClipboard(plainText(GridToCsvText(erg))); break;
    // No office program is driven: spreadsheets and word processors paste the HTML
    // table (or the tab-separated text) as a table.
    case FormatXls:
    case FormatDoc:
        // Only these two formats report a failed PutOnClipboard; the other branches ignore its
        // result.
        if (!frontend.PutOnClipboard(tablePayload(erg, t.ApplicationTitle)))
            frontend.ShowMessage(TMsgKind::Error, format == FormatXls ? t.ExcelMissing : t.WordMissing, 900);
        break;
    case FormatText: frontend.PutOnClipboard(plainText(GridToTabText(erg))); break;
    default: break; // Cancel, Escape or the close box
    }
}

void TClipboardCommands::CopyFilenametoClipboard1Click()
{
    // Song rows start at 1, so a Top below 1 means no song is marked and nothing is copied.
    const int r = state.erg.Selection().Top;
    if (r > 0) frontend.PutOnClipboard(plainText(state.erg.Cells(6, r)));
}

void TClipboardCommands::CopyFiletoClipboard1Click()
{
    const int r = state.erg.Selection().Top;
    if (r > 0) CopyFileToClipboard(state.erg.Cells(6, r));
}

void TClipboardCommands::CopyFileToClipboard(const std::string& FileName)
{
    frontend.PutOnClipboard(ClipboardPayloadOf(FileClipboardPayload(FileName)));
}

void TClipboardCommands::InfosindieZwischenablagekopieren1Click()
{
    const TTexts& t = Texts();
    // Uses the grid's current row rather than the selection's top, unlike the two path commands
    // above.
    frontend.PutOnClipboard(plainText(SongDetailsText(state.erg, state.erg.Row(), {t.Artist, t.Title, t.Duration, t.Year})));
}
