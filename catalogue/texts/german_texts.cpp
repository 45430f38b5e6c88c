/*
 * Builds the German text set: it starts from the default English TTexts and overwrites each member
 * named in a table of rows. Each row pairs a lambda that returns a reference to one member of
 * TTexts with that member's German string. The user-field names are replaced as a whole array.
 * Members without a row, such as field captions or chooser entries whose index has no row, keep
 * their built-in English values.
 */
#include "catalogue/texts/german_texts.h"

namespace {
// German names by user-field number ("Lyricst" as the program has always shown it).
const std::array<std::string, kUserFieldCount> kGermanFieldNames = {
    "Kein", "Genre", "Komponist", "Label", "Copyright", "Kommentar", "Spur", "Dauer", "Jahr",
    "Original-Künstler", "Original-Veröffentlichungsdatum", "Original-AlbumTitel", "Original-Lyricst", "Bitrate",
    "Samplerate",
};
} // namespace

// The static local vector is built once, on the first call, and C++ makes that initialisation
// thread-safe. Every later call returns the same table.
const std::vector<TGermanText>& GermanTextRows()
{
    // The table's wordings as the program has always shown them, typos included; "Genre"
    // stays English. The rows after the table are the window-side texts and the texts
    // added since, with German of our own.
    static const std::vector<TGermanText> rows = {
    {[](TTexts& t) -> std::string& { return t.OutOfMemory; }, "Speichermangel!"},
    {[](TTexts& t) -> std::string& { return t.DatabaseSorted; }, "Tunaris wurde sortiert in %.1f s"},
    {[](TTexts& t) -> std::string& { return t.StartCaption; }, "Tunaris, %d Songs katalogisiert"},
    {[](TTexts& t) -> std::string& { return t.RecordSizeDiffers; }, "Die Datenbank stammt noch von einer alten Tunaris Version. Die Datenbank muss neu erzeugt werden!"},
    {[](TTexts& t) -> std::string& { return t.NothingFound; }, "Suche beendet nach %.3f s, Keine Lieder zu Suchanfrage gefunden"},
    {[](TTexts& t) -> std::string& { return t.WaitForOperation; }, "Bitte warten sie bis die Datenbankoperation abgeschlossen ist!"},
    {[](TTexts& t) -> std::string& { return t.BuildFirst; }, "Bitte erzeugen sie zuerst eine Datenbank!"},
    {[](TTexts& t) -> std::string& { return t.SongsFound; }, "%d Lieder gefunden"},
    {[](TTexts& t) -> std::string& { return t.FilesFound; }, "Suche beendet in %.3f s, %d Lieder gefunden"},
    {[](TTexts& t) -> std::string& { return t.FilesFoundMore; }, "In %.3f s, %d Lieder gefunden, eventuell gibt es mehr Songs. Präzissieren sie die Suche / setzten sie das Limit herauf"},
    {[](TTexts& t) -> std::string& { return t.Searching; }, "Tunaris: Suche ..."},
    {[](TTexts& t) -> std::string& { return t.SyncProgress; }, "%d Songs verarbeitet, %d Informationen angepasst, %d Lieder gelöscht"},
    {[](TTexts& t) -> std::string& { return t.SyncFinished; }, "Sychnronisieren beendet nach %.1f sec\n%d Einträge ersetzt\n%d Titel gelöscht\n%d Lieder hinzugefügt"},
    {[](TTexts& t) -> std::string& { return t.SyncFinishedCaption; }, "Sychnronisieren beendet nach %.1f sec, %d Einträge ersetzt, %d Titel gelöscht, %d Lieder hinzugefügt"},
    {[](TTexts& t) -> std::string& { return t.PlayPosition; }, "%s von %s s"},
    {[](TTexts& t) -> std::string& { return t.ProcessDatabase; }, "Daten aus Datenbank verarbeiten"},
    {[](TTexts& t) -> std::string& { return t.WholeOrFolders; }, "Gesamte Datenbank verarbeiten oder selbst ausgewählte einzelne Verzeichnisse?"},
    {[](TTexts& t) -> std::string& { return t.WholeDatabase; }, "Ganze Tunaris"},
    {[](TTexts& t) -> std::string& { return t.SelectFolders; }, "Ich selektiere die Verzeichnisse manuell"},
    {[](TTexts& t) -> std::string& { return t.SearchingNewFiles; }, "Tunaris - suche nach neuen Dateien ..."},
    {[](TTexts& t) -> std::string& { return t.NewSongsFoundCaption; }, "Tunaris - %d neue Lieder in %.3f s gefunden"},
    {[](TTexts& t) -> std::string& { return t.AppendFinishedRenamed; }, "Suche nach %.1f s beendet.\n%d neue Lieder gefunden.\n%d Dateien umbenannt"},
    {[](TTexts& t) -> std::string& { return t.AppendFinished; }, "Suche nach %.1f s beendet.\n%d neue Lieder gefunden."},
    {[](TTexts& t) -> std::string& { return t.RenameSelectMode; }, "Wählen sie einen Modus um Dateien umzubennen"},
    {[](TTexts& t) -> std::string& { return t.RenameResult; }, "%d Dateien umbenannt\n%d Dateien ohne Taginformationen\n%d Dateien konnten nicht umbenannt werden"},
    {[](TTexts& t) -> std::string& { return t.RenameResultSave; }, "%d Dateien umbenannt\n%d Dateien nicht verändert\n%d Dateien ohne Taginformationen\n%d Dateien konnten nicht umbenannt werden\nWollen sie eine Übersicht speichern?"},
    {[](TTexts& t) -> std::string& { return t.RenameCaption; }, "%d Songs umbenannt, %d ohne Taginformationen, %d ergaben Fehler"},
    {[](TTexts& t) -> std::string& { return t.ReplaceInstruction; }, "Ersetze Informationen in der Datenbank mit geänderten Tags"},
    {[](TTexts& t) -> std::string& { return t.ReplaceWholeDatabase; }, "Komplette Datenbank"},
    {[](TTexts& t) -> std::string& { return t.ReplaceSelectFolders; }, "Ich selektiere die Verzeichnisse selbst"},
    {[](TTexts& t) -> std::string& { return t.ReplaceWholeOrFolders; }, "Abgleichen der ganzen Datenbank oder selbst ausgewählten Verzeichnissen?"},
    {[](TTexts& t) -> std::string& { return t.ReplaceProgress; }, "%d Songs verarbeitet, %d angepasst"},
    {[](TTexts& t) -> std::string& { return t.ReplaceFinished; }, "Ersetzen beendet nach %.1f sec\n%d Tag-Informationen aktualisiert"},
    {[](TTexts& t) -> std::string& { return t.ReplaceFinishedCaption; }, "Ersetzen beendet nach %.1f sec, %d Tag-Informationen aktualisiert"},
    {[](TTexts& t) -> std::string& { return t.Evaluation.IncompleteTagsFound; }, "%d Songs mit unvollständigen Tags gefunden."},
    {[](TTexts& t) -> std::string& { return t.NewScan; }, "Tunaris - Neuer Scan"},
    {[](TTexts& t) -> std::string& { return t.SongCountCaption; }, "Tunaris - %d Songs"},
    {[](TTexts& t) -> std::string& { return t.ScanFinishedRenamed; }, "Scan beendet nach %.1f s.\n%d neue Lieder katalogisiert.\n%d Dateien wurden umbenannt."},
    {[](TTexts& t) -> std::string& { return t.ScanFinished; }, "Scan beendet nach %.1f s.\n%d neue Lieder katalogisiert."},
    {[](TTexts& t) -> std::string& { return t.ClearProgress; }, "%d Songs verarbeitet, %d verwaiste Einträge gelöscht"},
    {[](TTexts& t) -> std::string& { return t.ClearFinishedCaption; }, "Datenbank wurde optimiert in %.1f s. %d verwaiste Einträge gelöscht."},
    {[](TTexts& t) -> std::string& { return t.ClearFinished; }, "Datenbank wurde optimiert in %.1f s.\n%d verwaiste Einträge gelöscht."},
    {[](TTexts& t) -> std::string& { return t.ClearHistoryToo; }, "Lösche auch die Liste der letzten Einträge?"},
    {[](TTexts& t) -> std::string& { return t.ArtistFieldEmpty; }, "Das Künstler-Feld ist leer.\nDie Suche wird jeden Titel finden der ein leeres Künstlerfeld hat.\nDas kann sehr lange dauern. Trotzdem Fortsetzen?"},
    {[](TTexts& t) -> std::string& { return t.TitleFieldEmpty; }, "Das Titel-Feld ist leer.\nDie Suche wird jeden Künstler finden der ein leeres Titelfeld hat.\nDas kann sehr lange dauern. Trotzdem Fortsetzen?"},
    {[](TTexts& t) -> std::string& { return t.ClipboardExport; }, "Export Auswahl in die Zwischenablage"},
    {[](TTexts& t) -> std::string& { return t.ClipboardFormat; }, "Format des Textes?"},
    {[](TTexts& t) -> std::string& { return t.DuplicateTitlesFound; }, "%d doppelte Titel gefunden."},
    {[](TTexts& t) -> std::string& { return t.ExportResult; }, "Nur Suchergebnis"},
    {[](TTexts& t) -> std::string& { return t.CsvSongsWritten; }, "%d Songs in die CSV-Datei geschrieben!"},
    {[](TTexts& t) -> std::string& { return t.PlayerError; }, "Fehler: "},
    {[](TTexts& t) -> std::string& { return t.ProcessingSong; }, "Verarbeite Lied %d von %d"},
    {[](TTexts& t) -> std::string& { return t.FilesMissingTags; }, "%d Dateien ohne Tag Informationen"},
    {[](TTexts& t) -> std::string& { return t.SqlScriptMissingTags; }, "SQL Script generiert in %.1f s\n%d Dateien mit fehlenden Tags\n%d SQL Anweisungen ergaben Fehler"},
    {[](TTexts& t) -> std::string& { return t.SqlScriptGenerated; }, "SQL Script generiert in %.1f s\n%d SQL-Anweisungen ergaben Fehler"},
    {[](TTexts& t) -> std::string& { return t.ExportSelectionAsText; }, "Exportiere Auswahl als Text"},
    {[](TTexts& t) -> std::string& { return t.ExportResultsOrFolder; }, "Exportiere das Suchergebnis oder aller Songs eines Verzeichnisses?"},
    {[](TTexts& t) -> std::string& { return t.ChooseFolder; }, "Wähle Verzeichnis"},
    {[](TTexts& t) -> std::string& { return t.Artist; }, "Künstler"},
    {[](TTexts& t) -> std::string& { return t.Year; }, "Jahr"},
    {[](TTexts& t) -> std::string& { return t.Filename; }, "Dateiname"},
    {[](TTexts& t) -> std::string& { return t.Duration; }, "Dauer"},
    {[](TTexts& t) -> std::string& { return t.NoSongMarked; }, "Kein Song markiert!"},
    {[](TTexts& t) -> std::string& { return t.Title; }, "Titel"},
    {[](TTexts& t) -> std::string& { return t.FileInUse; }, "Datei wird von einem anderen Programm gesperrt.\nBeenden sie das Programm und versuchen Sie es erneut!"},
    {[](TTexts& t) -> std::string& { return t.ExcelMissing; }, "Für den Excel Export muss Excel auf dem Computer installiert sein!"},
    {[](TTexts& t) -> std::string& { return t.WordMissing; }, "Für den Word-Export muss MS Word auf dem Computer installiert sein!"},
    {[](TTexts& t) -> std::string& { return t.Evaluation.StatisticsNumberOfSongs; }, "Anzahl der Stücke"},
    {[](TTexts& t) -> std::string& { return t.SelectExportFields; }, "Wähle Felder für den Export"},
    {[](TTexts& t) -> std::string& { return t.Evaluation.Level; }, "Verzeichnistiefe "},
    {[](TTexts& t) -> std::string& { return t.Evaluation.FolderNumberOfSongs; }, "Anzahl der Lieder:"},
    {[](TTexts& t) -> std::string& { return t.Evaluation.TotalLength; }, "Gesamtspieldauer:"},
    {[](TTexts& t) -> std::string& { return t.FieldCaptions[8]; }, "Titel-Nr."},
    {[](TTexts& t) -> std::string& { return t.FieldCaptions[7]; }, "Kommentar"},
    {[](TTexts& t) -> std::string& { return t.FieldCaptions[4]; }, "Komponist"},
    {[](TTexts& t) -> std::string& { return t.FieldCaptions[5]; }, "Label"},
    {[](TTexts& t) -> std::string& { return t.FieldCaptions[11]; }, "Orginal-Künstler"},
    {[](TTexts& t) -> std::string& { return t.FieldCaptions[14]; }, "Orginal Lyrist"},
    {[](TTexts& t) -> std::string& { return t.FieldCaptions[12]; }, "Orginal Veröffentlichkeitsdatum"},
    {[](TTexts& t) -> std::string& { return t.FieldCaptions[13]; }, "Orginal Albumtitel"},
    {[](TTexts& t) -> std::string& { return t.SongsOfArtist; }, "Liste von Songs eines Künstlers: "},
    {[](TTexts& t) -> std::string& { return t.SongsOfGenre; }, "Liste von Songs eines  Genre: "},
    {[](TTexts& t) -> std::string& { return t.CopyList.SelectTarget; }, "Wähle Zielverzeichnis"},
    {[](TTexts& t) -> std::string& { return t.CopyList.CopyFile; }, "Kopiere Datei: "},
    {[](TTexts& t) -> std::string& { return t.CopyList.CopyFinished; }, "Kopieren beendet!"},
    {[](TTexts& t) -> std::string& { return t.DuplettesFound; }, "%d Dupletten gefunden"},
    {[](TTexts& t) -> std::string& { return t.DuplicateSelectMode; }, "Wähle Modus"},
    {[](TTexts& t) -> std::string& { return t.DuplicateModeQuestion; }, "Duplette wenn der Titel mehrfach vorkommt oder Titel und Künstler mehrfach vorkommen?"},
    {[](TTexts& t) -> std::string& { return t.OnlyTitle; }, "Titel alleine genügt"},
    {[](TTexts& t) -> std::string& { return t.TitleAndArtist; }, "Titel und Künstler müssen übereinstimmen"},
    {[](TTexts& t) -> std::string& { return t.WaitDatabaseWritten; }, "Warten sie bis die Datenbank auf die Festplatte geschrieben wurde ..."},
    {[](TTexts& t) -> std::string& { return t.Evaluation.NoSubfolders; }, "Diese Funktion erwartet dass sie ihre Titel in hierarchisch organisierten Verzeichnissen speichern.\nDas ist hier nicht gegeben!"},
    // From here on ours.
    {[](TTexts& t) -> std::string& { return t.BrowseWindowTitle; }, "Suche ..."},
    {[](TTexts& t) -> std::string& { return t.ChooseStartFolder; }, "MP3-Startverzeichnis wählen"},
    {[](TTexts& t) -> std::string& { return t.SelectUserfield; }, "Benutzerfeld wählen"},
    {[](TTexts& t) -> std::string& { return t.ClearMissingQuestion; }, "Die Lieder, deren Dateien fehlen, aus dem Katalog entfernen?"},
    {[](TTexts& t) -> std::string& { return t.PathsTooLong; }, "%d Dateien nicht katalogisiert: Pfad länger als 255 Bytes"},
    {[](TTexts& t) -> std::string& { return t.ForeignLink; }, "%s ist die Verknüpfung eines anderen Benutzers in einem gemeinsamen Ordner"},
    {[](TTexts& t) -> std::string& { return t.CopyList.CopyFailed; }, "%d Dateien konnten nicht kopiert werden:"},
    {[](TTexts& t) -> std::string& { return t.Evaluation.Artist; }, "Künstler"},
    {[](TTexts& t) -> std::string& { return t.Evaluation.Year; }, "Jahr"},
    {[](TTexts& t) -> std::string& { return t.Evaluation.Duration; }, "Dauer"},
    {[](TTexts& t) -> std::string& { return t.FieldCaptions[0]; }, "Titel"},
    {[](TTexts& t) -> std::string& { return t.FieldCaptions[2]; }, "Künstler"},
    {[](TTexts& t) -> std::string& { return t.FieldCaptions[9]; }, "Dauer"},
    {[](TTexts& t) -> std::string& { return t.FieldCaptions[10]; }, "Jahr"},
    {[](TTexts& t) -> std::string& { return t.SqlFilesNotDistinct; }, "Skript, Datenbank und Fehlerdatei müssen drei verschiedene Dateien sein."},
    {[](TTexts& t) -> std::string& { return t.SqlExportSettings; }, "SQL-Export-Einstellungen"},
    // The field chooser's entries as its German layout shows them ("Album", "Genre" and
    // "Copyright" stay).
    {[](TTexts& t) -> std::string& { return t.ChooserFields[0]; }, "Titel"},
    {[](TTexts& t) -> std::string& { return t.ChooserFields[2]; }, "Künstler"},
    {[](TTexts& t) -> std::string& { return t.ChooserFields[4]; }, "Komponist"},
    {[](TTexts& t) -> std::string& { return t.ChooserFields[5]; }, "Label"},
    {[](TTexts& t) -> std::string& { return t.ChooserFields[7]; }, "Kommentar"},
    {[](TTexts& t) -> std::string& { return t.ChooserFields[8]; }, "Titel-Nr."},
    {[](TTexts& t) -> std::string& { return t.ChooserFields[9]; }, "Dauer"},
    {[](TTexts& t) -> std::string& { return t.ChooserFields[10]; }, "Jahr"},
    {[](TTexts& t) -> std::string& { return t.ChooserFields[11]; }, "Original-Künstler"},
    {[](TTexts& t) -> std::string& { return t.ChooserFields[12]; }, "Original-Veröffentlichungsdatum"},
    {[](TTexts& t) -> std::string& { return t.ChooserFields[13]; }, "Original-Albumtitel"},
    {[](TTexts& t) -> std::string& { return t.ChooserFields[14]; }, "Original-Lyriker"},
    {[](TTexts& t) -> std::string& { return t.HelpPageMissing; }, "Die Hilfeseite \"%s\" fehlt. Sie wird neben dem Programm installiert."},
    {[](TTexts& t) -> std::string& { return t.CatalogueTooLarge; }, "Die %d Datensätze von \"%s\" passen nicht in den Speicher."},
    {[](TTexts& t) -> std::string& { return t.NewDatabaseCancelled; }, "Neue Datenbank abgebrochen nach %.1f s.\n%d neue Lieder bis dahin katalogisiert."},
    {[](TTexts& t) -> std::string& { return t.AppendCancelled; }, "Anhängen an die Datenbank abgebrochen nach %.1f s.\n%d neue Lieder bis dahin gefunden."},
    {[](TTexts& t) -> std::string& { return t.FilesRenamedBefore; }, "%d Dateien wurden umbenannt."},
    {[](TTexts& t) -> std::string& { return t.SyncCancelled; }, "Synchronisieren abgebrochen nach %.1f sec\n%d Einträge ersetzt\n%d Titel gelöscht\n%d Lieder hinzugefügt"},
    {[](TTexts& t) -> std::string& { return t.ReplaceCancelled; }, "Ersetzen abgebrochen nach %.1f sec\n%d Tag-Informationen aktualisiert"},
    {[](TTexts& t) -> std::string& { return t.ClearCancelled; }, "Bereinigen abgebrochen nach %.1f s.\n%d verwaiste Einträge gelöscht."},
    {[](TTexts& t) -> std::string& { return t.CatalogueKeptAside; }, "Die alte Datei wird beim nächsten Speichern der Datenbank als \"%s\" aufbewahrt."},
    };
    // Rows are applied in this order, so if two rows ever targeted the same member, the later one
    // would win.
    return rows;
}

// Returns a reference to the namespace-scope array, which lives for the whole program.
const std::array<std::string, kUserFieldCount>& GermanFieldNames() { return kGermanFieldNames; }

TTexts GermanTexts()
{
    // Starts from the default-constructed texts, so anything the rows do not mention stays
    // English.
    TTexts t;
    // The whole array of field names is replaced in one step, so every user field gets its German
    // name.
    t.FieldNames = kGermanFieldNames;
    // Each row's lambda yields a reference into t, and the German string is assigned through that
    // reference.
    for (const TGermanText& row : GermanTextRows()) row.field(t) = row.german;
    return t;
}

// Hands the complete German set to InstallTexts in one call.
void SwitchToGerman() { InstallTexts(GermanTexts()); }
