#pragma once
// The CSV export, the fixed-width text table and the list of file names.
#include "catalogue/lists/result_grid.h"
#include "catalogue/store/song_table.h"
#include "export/csv_settings.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TReportFile;

// The caption line of the checked fields, then one line per song; returns the songs written.
int WriteSongsCsv(TReportFile& out, const TSongTable& table, const std::vector<int32_t>& songs,
                  const std::vector<bool>& fields, const TCsvExportSettings& settings);

// Widths of the six columns title, album, artist, duration, year and user field:
// the longest value (in characters) of the songs, plus one.
using TTextTableWidths = std::array<size_t, 6>;
TTextTableWidths TextTableWidths(const TSongTable& table, const std::vector<int32_t>& songs, int userField);
// The caption line, a line of "=" as long, then one line per song, every cell
// cut or padded to its column's width.
void WriteTextTable(TReportFile& out, const TSongTable& table, const std::vector<int32_t>& songs,
                    const TTextTableWidths& widths, int userField);

// The path column of every data row of the grid.
void WriteFileList(TReportFile& out, const TResultGrid& grid);
