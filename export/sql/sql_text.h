#pragma once
// Values and names as they go into the SQL scripts, so no tag text or path can end
// a literal or a statement.
#include <string>
#include <string_view>

// 'text' with each ' doubled; control bytes (a zero from a damaged record) join the
// quoted parts as char(...), 127 at most to a call, so the script replays to the same
// bytes.
std::string SqlLiteral(std::string_view text);
// The same, appended to out.
void AppendSqlLiteral(std::string& out, std::string_view text);
// "name" with each " doubled.
std::string SqlQuotedIdentifier(std::string_view name);

// The fixed columns of the selection table, before the user-field column.
inline constexpr std::string_view kSelectionColumns[] = {"id", "Titel", "Album", "Artist", "Dauer", "Erscheinungsjahr",
                                                         "Filename"};
// The user-field column's name, quoted; "_2" is added when the name equals a fixed
// column ignoring ASCII letter case ("Dauer" gives "Dauer_2").
std::string SqlUserFieldColumn(std::string_view fieldName);
