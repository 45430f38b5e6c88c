<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>QObject</name>
    <message>
        <source>Not used</source>
        <translation>Nicht benutzt</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Informationen</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
</context>
<context>
    <name>QtFrontend</name>
    <message>
        <source>All Files (*.*)</source>
        <translation>Alle Dateien (*.*)</translation>
    </message>
    <message>
        <source>SQL Script (*.sql)</source>
        <translation>SQL-Skript (*.sql)</translation>
    </message>
    <message>
        <source>Textfiles (*.txt)</source>
        <translation>Textdateien (*.txt)</translation>
    </message>
    <message>
        <source>HTML (*.html)</source>
        <translation>HTML (*.html)</translation>
    </message>
    <message>
        <source>CSV-Files (*.csv)</source>
        <translation>CSV-Dateien (*.csv)</translation>
    </message>
    <message>
        <source>Save SQL Script</source>
        <translation>SQL-Skript speichern</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Speichern unter</translation>
    </message>
</context>
<context>
    <name>TCSVSettingsForm</name>
    <message>
        <source>CSV Settings</source>
        <translation>CSV-Einstellungen</translation>
    </message>
    <message>
        <source>Title Column:</source>
        <translation>Spalte Titel:</translation>
    </message>
    <message>
        <source>Album Column:</source>
        <translation>Spalte Album:</translation>
    </message>
    <message>
        <source>Artist Column:</source>
        <translation>Spalte Künstler:</translation>
    </message>
    <message>
        <source>CSV-File:</source>
        <translation>CSV-Datei:</translation>
    </message>
    <message>
        <source>CSV Separator:</source>
        <translation>CSV-Trennzeichen:</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>TCopyForm</name>
    <message>
        <source>List of to copied Files</source>
        <translation>Liste der zu kopierenden Dateien</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Aktion</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Delete all</source>
        <translation>Alle löschen</translation>
    </message>
    <message>
        <source>Album title:</source>
        <translation>Albumtitel:</translation>
    </message>
    <message>
        <source>File List|List of to copied files</source>
        <translation>Dateiliste|Liste der zu kopierenden Dateien</translation>
    </message>
    <message>
        <source>Copy|Copy the files in the list to a new Location</source>
        <translation>Kopieren|Kopiert die Dateien der Liste an einen neuen Ort</translation>
    </message>
    <message>
        <source>Delete|Deletes marked item form the list</source>
        <translation>Löschen|Löscht den markierten Eintrag aus der Liste</translation>
    </message>
    <message>
        <source>Delete All|Clears the list</source>
        <translation>Alle löschen|Leert die Liste</translation>
    </message>
</context>
<context>
    <name>TDirectorySelectForm</name>
    <message>
        <source>Select Folders</source>
        <translation>Verzeichnisse wählen</translation>
    </message>
    <message>
        <source>&amp;Add to Selection</source>
        <translation>&amp;Zur Auswahl hinzufügen</translation>
    </message>
    <message>
        <source>Delete from Selection</source>
        <translation>Aus der Auswahl löschen</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TDurationForm</name>
    <message>
        <source>Search by Duration</source>
        <translation>Suche nach Dauer</translation>
    </message>
    <message>
        <source>From .. Minutes .. Seconds</source>
        <translation>Von .. Minuten .. Sekunden</translation>
    </message>
    <message>
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message>
        <source>s</source>
        <translation>s</translation>
    </message>
    <message>
        <source>Until .. Minutes .. Seconds</source>
        <translation>Bis .. Minuten .. Sekunden</translation>
    </message>
    <message>
        <source>Use Duration as Search criteria</source>
        <translation>Dauer als Suchkriterium verwenden</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>TExportmissingtagsform</name>
    <message>
        <source>List Songs with missing Tags</source>
        <translation>Lieder mit fehlenden Tags auflisten</translation>
    </message>
    <message>
        <source>List Songs with empty Tags</source>
        <translation>Lieder mit leeren Tags auflisten</translation>
    </message>
    <message>
        <source>Titel</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Artist</source>
        <translation>Künstler</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Export Range</source>
        <translation>Exportbereich</translation>
    </message>
    <message>
        <source>Only Selection</source>
        <translation>Nur Auswahl</translation>
    </message>
    <message>
        <source>Whole Database</source>
        <translation>Ganze Datenbank</translation>
    </message>
    <message>
        <source>Only Folders with Number of Files</source>
        <translation>Nur Verzeichnisse mit Anzahl Dateien</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>TListeSelectform</name>
    <message>
        <source>Select Field for List</source>
        <translation>Feld für die Liste wählen</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>TRenameForm</name>
    <message>
        <source>Rename Files</source>
        <translation>Dateien umbenennen</translation>
    </message>
    <message>
        <source>Filename Format</source>
        <translation>Format des Dateinamens</translation>
    </message>
    <message>
        <source>Filename = Title + Artist</source>
        <translation>Dateiname = Titel + Künstler</translation>
    </message>
    <message>
        <source>Filename = Artist + Title</source>
        <translation>Dateiname = Künstler + Titel</translation>
    </message>
    <message>
        <source>Selection</source>
        <translation>Auswahl</translation>
    </message>
    <message>
        <source>Whole Database</source>
        <translation>Ganze Datenbank</translation>
    </message>
    <message>
        <source>Subfolders of a specified Folder</source>
        <translation>Unterverzeichnisse eines gewählten Verzeichnisses</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Format String</source>
        <translation>Formatangabe</translation>
    </message>
    <message>
        <source>Use %t for title, %a for artist, %r for album/record, %d for release Date, %n for Track-Nr</source>
        <translation>%t für den Titel, %a für den Künstler, %r für das Album, %d für das Erscheinungsdatum, %n für die Titel-Nr.</translation>
    </message>
</context>
<context>
    <name>TResultGridView</name>
    <message>
        <source>Search Result</source>
        <translation>Suchergebnis</translation>
    </message>
</context>
<context>
    <name>TSettingsForm</name>
    <message>
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Order</source>
        <translation>Reihenfolge</translation>
    </message>
    <message>
        <source>Sequence of search feilds in Mainform</source>
        <translation>Reihenfolge der Suchfelder im Hauptfenster</translation>
    </message>
    <message>
        <source>Enable Popup-Hints</source>
        <translation>Kurzhinweise einschalten</translation>
    </message>
    <message>
        <source>Enable or Disable the contextual hints</source>
        <translation>Schaltet die Kurzhinweise ein oder aus</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Title - Album - Artist</source>
        <translation>Titel - Album - Künstler</translation>
    </message>
    <message>
        <source>Title - Artist - Album</source>
        <translation>Titel - Künstler - Album</translation>
    </message>
    <message>
        <source>Album - Title - Artist</source>
        <translation>Album - Titel - Künstler</translation>
    </message>
    <message>
        <source>Album - Artist - Title</source>
        <translation>Album - Künstler - Titel</translation>
    </message>
    <message>
        <source>Artist - Album - Title</source>
        <translation>Künstler - Album - Titel</translation>
    </message>
    <message>
        <source>Artist - Title - Album</source>
        <translation>Künstler - Titel - Album</translation>
    </message>
</context>
<context>
    <name>TSpaltenForm</name>
    <message>
        <source>Col selection</source>
        <translation>Spaltenauswahl</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TSqlExportsettingsform</name>
    <message>
        <source>SQL Export Settings</source>
        <translation>SQL-Export-Einstellungen</translation>
    </message>
    <message>
        <source>&amp;All</source>
        <translation>&amp;Alle</translation>
    </message>
    <message>
        <source>&amp;None</source>
        <translation>&amp;Keine</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Artist</source>
        <translation>Künstler</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>Composer</source>
        <translation>Komponist</translation>
    </message>
    <message>
        <source>Publisher</source>
        <translation>Label</translation>
    </message>
    <message>
        <source>Copyright</source>
        <translation>Copyright</translation>
    </message>
    <message>
        <source>Comment</source>
        <translation>Kommentar</translation>
    </message>
    <message>
        <source>Tracknumber</source>
        <translation>Titel-Nr.</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>Year</source>
        <translation>Jahr</translation>
    </message>
    <message>
        <source>OriginalArtist</source>
        <translation>Original-Künstler</translation>
    </message>
    <message>
        <source>OriginalReleaseYear</source>
        <translation>Original-Veröffentlichungsdatum</translation>
    </message>
    <message>
        <source>OriginalAlbumTitel</source>
        <translation>Original-Albumtitel</translation>
    </message>
    <message>
        <source>OriginalLyrist</source>
        <translation>Original-Lyriker</translation>
    </message>
</context>
<context>
    <name>TStatistikform</name>
    <message>
        <source>Statistics</source>
        <translation>Statistik</translation>
    </message>
    <message>
        <source>Sort</source>
        <translation>Sortieren</translation>
    </message>
    <message>
        <source>By Name</source>
        <translation>Nach Name</translation>
    </message>
    <message>
        <source>By Count</source>
        <translation>Nach Anzahl</translation>
    </message>
    <message>
        <source>Minimal Number of Entries for Output:</source>
        <translation>Mindestanzahl der Einträge für die Ausgabe:</translation>
    </message>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>TTunarisformular</name>
    <message>
        <source>&amp;Files</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;New Database</source>
        <translation>&amp;Neue Datenbank</translation>
    </message>
    <message>
        <source>New Database|Empty Database and build a new one</source>
        <translation>Neue Datenbank|Leert die Datenbank und erzeugt eine neue</translation>
    </message>
    <message>
        <source>Synchronize</source>
        <translation>Synchronisieren</translation>
    </message>
    <message>
        <source>Synchronize|Clears from deleted files, append new titles and update the tag fields</source>
        <translation>Synchronisieren|Entfernt gelöschte Dateien, fügt neue Titel hinzu und aktualisiert die Tag-Felder</translation>
    </message>
    <message>
        <source>&amp;Append to Database</source>
        <translation>An Datenbank &amp;anhängen</translation>
    </message>
    <message>
        <source>Append to Database|Append new Songs to the existing Database</source>
        <translation>An Datenbank anhängen|Fügt neue Lieder der bestehenden Datenbank hinzu</translation>
    </message>
    <message>
        <source>&amp;Replace with actual Tags</source>
        <translation>Mit aktuellen Tags &amp;ersetzen</translation>
    </message>
    <message>
        <source>Replace|Replace Tag information with actual Tags of the songs</source>
        <translation>Ersetzen|Ersetzt die Tag-Informationen durch die aktuellen Tags der Lieder</translation>
    </message>
    <message>
        <source>&amp;Clear from Songs missing</source>
        <translation>Fehlende Lieder ent&amp;fernen</translation>
    </message>
    <message>
        <source>Clear|Delte records for songs which were deleted or moved form the harddisk</source>
        <translation>Bereinigen|Löscht Einträge von Liedern, die von der Festplatte gelöscht oder verschoben wurden</translation>
    </message>
    <message>
        <source>Create &amp;Missing Tags file</source>
        <translation>Datei mit &amp;fehlenden Tags erzeugen</translation>
    </message>
    <message>
        <source>Missing Tags|Create File containing all Songs with missing Id3 Tags</source>
        <translation>Fehlende Tags|Erzeugt eine Datei mit allen Liedern ohne ID3-Tags</translation>
    </message>
    <message>
        <source>Create Duplicate Titles File as CSV</source>
        <translation>Datei doppelter Titel als CSV erzeugen</translation>
    </message>
    <message>
        <source>Duplicates|Create a file with songs from the same Artist which are double or more time in the database</source>
        <translation>Dubletten|Erzeugt eine Datei mit Liedern eines Künstlers, die mehrfach in der Datenbank sind</translation>
    </message>
    <message>
        <source>Create Duplicate Titles File in HTML</source>
        <translation>Datei doppelter Titel als HTML erzeugen</translation>
    </message>
    <message>
        <source>Duplicates|Create a file with songs from the same Artist which are double or more time in the database in HTML Format</source>
        <translation>Dubletten|Erzeugt eine HTML-Datei mit Liedern eines Künstlers, die mehrfach in der Datenbank sind</translation>
    </message>
    <message>
        <source>Replace Filename with Tag Informations</source>
        <translation>Dateinamen durch Tag-Informationen ersetzen</translation>
    </message>
    <message>
        <source>Function to correct Filename which are not reflect the name or to delete prefix Numbers form the Filename</source>
        <translation>Berichtigt Dateinamen, die nicht zum Titel passen, oder entfernt vorangestellte Nummern</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Test</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>&amp;Export as CSV File</source>
        <translation>Als CSV-Datei &amp;exportieren</translation>
    </message>
    <message>
        <source>Export CSV|Export Selection or the whole database as Comma-separated Values</source>
        <translation>CSV-Export|Exportiert die Auswahl oder die ganze Datenbank als CSV</translation>
    </message>
    <message>
        <source>Export as Text</source>
        <translation>Als Text exportieren</translation>
    </message>
    <message>
        <source>Export Selection as SQL</source>
        <translation>Auswahl als SQL exportieren</translation>
    </message>
    <message>
        <source>Export SQL|Create SQL Script and SQL-Lite Database</source>
        <translation>SQL-Export|Erzeugt ein SQL-Skript und eine SQLite-Datenbank</translation>
    </message>
    <message>
        <source>Export Database as SQL-lite DB and Script</source>
        <translation>Datenbank als SQLite-DB und Skript exportieren</translation>
    </message>
    <message>
        <source>Scans the whole File Tree and readout every Tag and create a Textfile for an SQL Import</source>
        <translation>Liest alle Tags des ganzen Verzeichnisbaums und erzeugt eine Textdatei für einen SQL-Import</translation>
    </message>
    <message>
        <source>Export Databsse with all Tags in HTML</source>
        <translation>Datenbank mit allen Tags als HTML exportieren</translation>
    </message>
    <message>
        <source>Export whole Datebase|Exports the whole Datebase with all Tag Fields in HTML (larg Files!)</source>
        <translation>Ganze Datenbank exportieren|Exportiert die ganze Datenbank mit allen Tag-Feldern als HTML (große Dateien!)</translation>
    </message>
    <message>
        <source>Export Searchresult as HTML</source>
        <translation>Suchergebnis als HTML exportieren</translation>
    </message>
    <message>
        <source>Export Albums-Tracklist as HTML</source>
        <translation>Album-Titelliste als HTML exportieren</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Suche</translation>
    </message>
    <message>
        <source>Search|Search after titles, Artist and/or Albums</source>
        <translation>Suche|Sucht nach Titeln, Künstlern und/oder Alben</translation>
    </message>
    <message>
        <source>Seach by &amp;Duration ...</source>
        <translation>Suche nach &amp;Dauer ...</translation>
    </message>
    <message>
        <source>&amp;Clear Search Fields</source>
        <translation>Such&amp;felder leeren</translation>
    </message>
    <message>
        <source>Clear Search Fields|Empty the Search Comboboxes  and the History</source>
        <translation>Suchfelder leeren|Leert die Suchfelder und die Liste der letzten Einträge</translation>
    </message>
    <message>
        <source>Search Covers by Title</source>
        <translation>Coverversionen nach Titel suchen</translation>
    </message>
    <message>
        <source>Coversearch 1|Search duplicate Songs (same Title) from a selected Artist</source>
        <translation>Coversuche 1|Sucht gleiche Titel eines gewählten Künstlers</translation>
    </message>
    <message>
        <source>Search Covers by Artist</source>
        <translation>Coverversionen nach Künstler suchen</translation>
    </message>
    <message>
        <source>Coversearch 2|Search Artists which performed the same Title</source>
        <translation>Coversuche 2|Sucht Künstler, die denselben Titel spielen</translation>
    </message>
    <message>
        <source>Search Duplicate Titles of an Artist</source>
        <translation>Doppelte Titel eines Künstlers suchen</translation>
    </message>
    <message>
        <source>Search at &amp;any Position</source>
        <translation>An &amp;beliebiger Stelle suchen</translation>
    </message>
    <message>
        <source>Search at any Position|Search can be in any Position of the Result</source>
        <translation>An beliebiger Stelle suchen|Der Suchtext darf an jeder Stelle stehen</translation>
    </message>
    <message>
        <source>Search in Filename too</source>
        <translation>Auch im Dateinamen suchen</translation>
    </message>
    <message>
        <source>Only one Title per Artist </source>
        <translation>Nur ein Titel je Künstler </translation>
    </message>
    <message>
        <source>Only one title|Show only one Title per Artist at the result</source>
        <translation>Nur ein Titel|Zeigt im Ergebnis nur einen Titel je Künstler</translation>
    </message>
    <message>
        <source>&amp;Use SoundEx-Search</source>
        <translation>SoundEx-Suche &amp;verwenden</translation>
    </message>
    <message>
        <source>&amp;Search conatins &amp;Wildcards</source>
        <translation>Suche enthält &amp;Platzhalter</translation>
    </message>
    <message>
        <source>&amp;Search is a &amp;regular Expression</source>
        <translation>Suche ist ein &amp;regulärer Ausdruck</translation>
    </message>
    <message>
        <source>&amp;Action</source>
        <translation>&amp;Aktion</translation>
    </message>
    <message>
        <source>&amp;Cancel Add Files</source>
        <translation>Hinzufügen &amp;abbrechen</translation>
    </message>
    <message>
        <source>Cancel|Stopps a New Database, Append to Database or Replace Database Action</source>
        <translation>Abbrechen|Beendet Neue Datenbank, Anhängen oder Ersetzen</translation>
    </message>
    <message>
        <source>Copy Filename to Clipboard</source>
        <translation>Dateiname in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Copy File to Clipboard</source>
        <translation>Datei in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Copy file|Copies the File to the Clipboard it can inserted in a folder via the Explorer</source>
        <translation>Datei kopieren|Kopiert die Datei in die Zwischenablage, um sie im Dateimanager einzufügen</translation>
    </message>
    <message>
        <source>&amp;Open Folder in Explorer</source>
        <translation>Verzeichnis im Dateimanager ö&amp;ffnen</translation>
    </message>
    <message>
        <source>Copy &amp;Info about marked Song</source>
        <translation>&amp;Info zum markierten Lied kopieren</translation>
    </message>
    <message>
        <source>Info|Copy the info at the right side into the clipboard</source>
        <translation>Info|Kopiert die Informationen rechts in die Zwischenablage</translation>
    </message>
    <message>
        <source>&amp;Copy all Results to Clipboard</source>
        <translation>Alle Ergebnisse in die Zwischenablage &amp;kopieren</translation>
    </message>
    <message>
        <source>Copy Results|Copy the songs in the display list into the clipboard, csv separated one song per line</source>
        <translation>Ergebnisse kopieren|Kopiert die angezeigten Lieder als CSV, ein Lied je Zeile, in die Zwischenablage</translation>
    </message>
    <message>
        <source>&amp;Play Marked Song</source>
        <translation>Markiertes Lied &amp;abspielen</translation>
    </message>
    <message>
        <source>Play All Songs</source>
        <translation>Alle Lieder abspielen</translation>
    </message>
    <message>
        <source>Play List|Play all songs beginnend from the marked one</source>
        <translation>Wiedergabeliste|Spielt alle Lieder ab dem markierten ab</translation>
    </message>
    <message>
        <source>&amp;Append to Copylist</source>
        <translation>Zur Kopierliste &amp;hinzufügen</translation>
    </message>
    <message>
        <source>Append|Append the Song to a list for copying later on a mp3 player</source>
        <translation>Hinzufügen|Fügt das Lied einer Liste hinzu, um es später auf einen MP3-Spieler zu kopieren</translation>
    </message>
    <message>
        <source>&amp;Show CopyList</source>
        <translation>Kopierliste &amp;zeigen</translation>
    </message>
    <message>
        <source>Show List|Show the Window with the list of songs to be copied</source>
        <translation>Liste zeigen|Zeigt das Fenster mit den zu kopierenden Liedern</translation>
    </message>
    <message>
        <source>Create Copylist from CSV List</source>
        <translation>Kopierliste aus CSV-Liste erzeugen</translation>
    </message>
    <message>
        <source>CSV Import;Creates an Export List of all Filenames from a List with CSV seperated Titles</source>
        <translation>CSV-Import;Erzeugt eine Liste aller Dateinamen aus einer CSV-Liste von Titeln</translation>
    </message>
    <message>
        <source>&amp;Evaluation</source>
        <translation>A&amp;uswertung</translation>
    </message>
    <message>
        <source>Summary ...</source>
        <translation>Übersicht ...</translation>
    </message>
    <message>
        <source>of Artists</source>
        <translation>der Künstler</translation>
    </message>
    <message>
        <source>of Albums</source>
        <translation>der Alben</translation>
    </message>
    <message>
        <source>of Genres</source>
        <translation>der Genres</translation>
    </message>
    <message>
        <source>of Publisher Date</source>
        <translation>der Erscheinungsjahre</translation>
    </message>
    <message>
        <source>of Duration</source>
        <translation>der Dauer</translation>
    </message>
    <message>
        <source>Folder Summary in HTML ...</source>
        <translation>Verzeichnisübersicht als HTML ...</translation>
    </message>
    <message>
        <source>Folder Summary|Will generate a HTML Page with Number of Titles and Length for every Folder</source>
        <translation>Verzeichnisübersicht|Erzeugt eine HTML-Seite mit Anzahl und Länge der Titel je Verzeichnis</translation>
    </message>
    <message>
        <source>Order Alphabetical</source>
        <translation>Alphabetisch</translation>
    </message>
    <message>
        <source>Order Num Songs</source>
        <translation>Nach Anzahl Lieder</translation>
    </message>
    <message>
        <source>Order Total Length</source>
        <translation>Nach Gesamtlänge</translation>
    </message>
    <message>
        <source>Order Depth</source>
        <translation>Nach Tiefe</translation>
    </message>
    <message>
        <source>List of Songs by an ...</source>
        <translation>Liste der Lieder eines ...</translation>
    </message>
    <message>
        <source>List of Songs|Creates an HTML Page with Songs of an Artist or an Genre</source>
        <translation>Liederliste|Erzeugt eine HTML-Seite mit den Liedern eines Künstlers oder Genres</translation>
    </message>
    <message>
        <source>Artist</source>
        <translation>Künstler</translation>
    </message>
    <message>
        <source>Genre</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>HTML-Exports|Generates a HTML File of the Database oder Search Result</source>
        <translation>HTML-Export|Erzeugt eine HTML-Datei der Datenbank oder des Suchergebnisses</translation>
    </message>
    <message>
        <source>Search Double Songs in a folder</source>
        <translation>Doppelte Lieder in einem Verzeichnis suchen</translation>
    </message>
    <message>
        <source>List of Songs of a folder</source>
        <translation>Liste der Lieder eines Verzeichnisses</translation>
    </message>
    <message>
        <source>&amp;Sort</source>
        <translation>S&amp;ortieren</translation>
    </message>
    <message>
        <source>Sort &amp;Results ...</source>
        <translation>&amp;Ergebnis sortieren ...</translation>
    </message>
    <message>
        <source>Sort|Sort the Result of the Search</source>
        <translation>Sortieren|Sortiert das Suchergebnis</translation>
    </message>
    <message>
        <source>by &amp;Title</source>
        <translation>nach &amp;Titel</translation>
    </message>
    <message>
        <source>by &amp;Album</source>
        <translation>nach &amp;Album</translation>
    </message>
    <message>
        <source>by A&amp;rtist</source>
        <translation>nach &amp;Künstler</translation>
    </message>
    <message>
        <source>by D&amp;uration</source>
        <translation>nach &amp;Dauer</translation>
    </message>
    <message>
        <source>by &amp;Date</source>
        <translation>nach &amp;Jahr</translation>
    </message>
    <message>
        <source>by &amp;Filename</source>
        <translation>nach &amp;Dateiname</translation>
    </message>
    <message>
        <source>by Userfield</source>
        <translation>nach Benutzerfeld</translation>
    </message>
    <message>
        <source>Sort whole &amp;Database ...</source>
        <translation>Ganze &amp;Datenbank sortieren ...</translation>
    </message>
    <message>
        <source>Sort Database|Sort the whole Databsse</source>
        <translation>Datenbank sortieren|Sortiert die ganze Datenbank</translation>
    </message>
    <message>
        <source>by Title</source>
        <translation>nach Titel</translation>
    </message>
    <message>
        <source>By &amp;Album</source>
        <translation>nach &amp;Album</translation>
    </message>
    <message>
        <source>by Artist</source>
        <translation>nach Künstler</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>&amp;Einstellungen</translation>
    </message>
    <message>
        <source>User Field ...</source>
        <translation>Benutzerfeld ...</translation>
    </message>
    <message>
        <source>Visible Columns ...</source>
        <translation>Sichtbare Spalten ...</translation>
    </message>
    <message>
        <source>CSV Delimiters ...</source>
        <translation>CSV-Trennzeichen ...</translation>
    </message>
    <message>
        <source>CSV-Delimiters|Set the Strings for CSV Delimiters</source>
        <translation>CSV-Trennzeichen|Legt die Trennzeichen für CSV fest</translation>
    </message>
    <message>
        <source>Surface ...</source>
        <translation>Oberfläche ...</translation>
    </message>
    <message>
        <source>Clear History List ...</source>
        <translation>Liste der letzten Einträge leeren ...</translation>
    </message>
    <message>
        <source>Titles</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Album</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>Artists</source>
        <translation>Künstler</translation>
    </message>
    <message>
        <source>Userfield</source>
        <translation>Benutzerfeld</translation>
    </message>
    <message>
        <source>All Fields</source>
        <translation>Alle Felder</translation>
    </message>
    <message>
        <source>Number of Resulsts as you Type</source>
        <translation>Anzahl Ergebnisse beim Tippen</translation>
    </message>
    <message>
        <source>None (disabled)</source>
        <translation>Keine (aus)</translation>
    </message>
    <message>
        <source>10 results</source>
        <translation>10 Ergebnisse</translation>
    </message>
    <message>
        <source>20 results</source>
        <translation>20 Ergebnisse</translation>
    </message>
    <message>
        <source>50 results</source>
        <translation>50 Ergebnisse</translation>
    </message>
    <message>
        <source>100 results</source>
        <translation>100 Ergebnisse</translation>
    </message>
    <message>
        <source>200 results</source>
        <translation>200 Ergebnisse</translation>
    </message>
    <message>
        <source>500 results</source>
        <translation>500 Ergebnisse</translation>
    </message>
    <message>
        <source>Use internal &amp;Player</source>
        <translation>Internen &amp;Player verwenden</translation>
    </message>
    <message>
        <source>Internal Player|Use the build in Player. Otherwise launch assoziated program</source>
        <translation>Interner Player|Spielt mit dem eingebauten Player, sonst mit dem zugeordneten Programm</translation>
    </message>
    <message>
        <source>&amp;Folder Mode</source>
        <translation>&amp;Verzeichnismodus</translation>
    </message>
    <message>
        <source>Folder mode|Check at Append Modes only if there are new Folders there not every file</source>
        <translation>Verzeichnismodus|Prüft beim Anhängen nur auf neue Verzeichnisse, nicht jede Datei</translation>
    </message>
    <message>
        <source>Use Filesize to see Changes</source>
        <translation>Änderungen an der Dateigröße erkennen</translation>
    </message>
    <message>
        <source>Filesize|open a file at replace operation only if the file size is different form the stored in the database</source>
        <translation>Dateigröße|Öffnet beim Ersetzen nur Dateien, deren Größe sich gegenüber der Datenbank geändert hat</translation>
    </message>
    <message>
        <source>Use Filedate to see Changes</source>
        <translation>Änderungen am Dateidatum erkennen</translation>
    </message>
    <message>
        <source>File date|open a file at replace operation only if the file last access time is different form the stored in the database</source>
        <translation>Dateidatum|Öffnet beim Ersetzen nur Dateien, deren Datum sich gegenüber der Datenbank geändert hat</translation>
    </message>
    <message>
        <source>&amp;Rename Files with Non-Ansi Chars</source>
        <translation>Dateien mit Sonderzeichen &amp;umbenennen</translation>
    </message>
    <message>
        <source>Rename|Rename files if they contain Chars in the Code Range &lt;32 or &gt;127</source>
        <translation>Umbenennen|Benennt Dateien mit Zeichen unter 32 oder über 127 um</translation>
    </message>
    <message>
        <source>&amp;Remember Column Widths</source>
        <translation>Spaltenbreiten &amp;merken</translation>
    </message>
    <message>
        <source>&amp;Launch Browser when an HTML File is created</source>
        <translation>&amp;Browser starten, wenn eine HTML-Datei erzeugt wurde</translation>
    </message>
    <message>
        <source>Stil</source>
        <translation>Stil</translation>
    </message>
    <message>
        <source>Standard</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Windows XP</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Windows-Vista</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Windows 7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Windows 8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Windows 10</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Office 2016 White</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Office 2016 Gray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Office 2016 Black</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Office 2013 White</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Office 2013 Silver</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Office 2013 Gray</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Office 2010 Blue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Office 2010 Silver</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Office 2010 Black</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Visual Studio 2005</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>&amp;Info</source>
        <translation>&amp;Info</translation>
    </message>
    <message>
        <source>Show &amp;Help</source>
        <translation>&amp;Hilfe anzeigen</translation>
    </message>
    <message>
        <source>Donate ...</source>
        <translation>Spenden ...</translation>
    </message>
    <message>
        <source>&amp;Play Song</source>
        <translation>Lied &amp;abspielen</translation>
    </message>
    <message>
        <source>Play Songlist</source>
        <translation>Liederliste abspielen</translation>
    </message>
    <message>
        <source>Copy Infos about marked Song into the Clipboard</source>
        <translation>Infos zum markierten Lied in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Copy Infos about all Songs into the Clipboard</source>
        <translation>Infos zu allen Liedern in die Zwischenablage kopieren</translation>
    </message>
    <message>
        <source>Export List of Filenames of all songs</source>
        <translation>Liste der Dateinamen aller Lieder exportieren</translation>
    </message>
    <message>
        <source>&amp;Append Song to Copylist</source>
        <translation>Lied zur Kopierliste &amp;hinzufügen</translation>
    </message>
    <message>
        <source>Append all Songs to Copylist</source>
        <translation>Alle Lieder zur Kopierliste hinzufügen</translation>
    </message>
    <message>
        <source>Select Titel as Search</source>
        <translation>Titel als Suche übernehmen</translation>
    </message>
    <message>
        <source>Select Artist as Search</source>
        <translation>Künstler als Suche übernehmen</translation>
    </message>
    <message>
        <source>Select Album as Search</source>
        <translation>Album als Suche übernehmen</translation>
    </message>
    <message>
        <source>User Field</source>
        <translation>Benutzerfeld</translation>
    </message>
    <message>
        <source>Settings for the Search</source>
        <translation>Einstellungen für die Suche</translation>
    </message>
    <message>
        <source>Press Enter to complete the Search!</source>
        <translation>Enter drücken, um die Suche abzuschließen!</translation>
    </message>
    <message>
        <source>Title:</source>
        <translation>Titel:</translation>
    </message>
    <message>
        <source>Album:</source>
        <translation>Album:</translation>
    </message>
    <message>
        <source>Artist:</source>
        <translation>Künstler:</translation>
    </message>
    <message>
        <source>Volume:</source>
        <translation>Lautstärke:</translation>
    </message>
    <message>
        <source>Position:</source>
        <translation>Position:</translation>
    </message>
    <message>
        <source>Max nn Results:</source>
        <translation>Höchstens nn Ergebnisse:</translation>
    </message>
    <message>
        <source>Search Result</source>
        <translation>Suchergebnis</translation>
    </message>
    <message>
        <source>Double Click to play the Song</source>
        <translation>Doppelklick spielt das Lied</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Werkzeugleiste</translation>
    </message>
</context>
<context>
    <name>TUserfieldslect</name>
    <message>
        <source>Select Userfield</source>
        <translation>Benutzerfeld wählen</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>Texportformular</name>
    <message>
        <source>CSV Export Settings</source>
        <translation>CSV-Export-Einstellungen</translation>
    </message>
    <message>
        <source>Separator:</source>
        <translation>Trennzeichen:</translation>
    </message>
    <message>
        <source>Stringmarker:</source>
        <translation>Textbegrenzer:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
</TS>
