#pragma once
// The statistics page, the folder summary page and the missing-tags list as files,
// written whole through the report writer from what the catalogue collected.
#include "catalogue/lists/missing_tags.h"
#include "catalogue/lists/statistics.h"
#include "catalogue/texts/evaluation_texts.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The page of the groups of one statistic kind, with "formate.css" beside it when
// missing. Names and captions are escaped. Throws EReportFileError.
void WriteStatisticsHtml(const std::string& path, int kind, const std::vector<Eintragrecord>& groups,
                         const TEvaluationTexts& texts, std::string_view appTitle);

// The folder page: one level column per depth from MinDepth to MaxDepth (the levels
// all folders share above the shallowest one are not shown), then count and length.
// A summary with HasSongWithoutFolder() shows no level cells for such a song.
void WriteFolderSummaryHtml(const std::string& path, const TFolderSummary& summary, const TEvaluationTexts& texts,
                            std::string_view appTitle);

// The CSV list: the header's four fields, then one line per line emit hands to its
// sink, written as it comes; in folder mode a line ends with the separator and the
// count, not quoted. Returns what emit returns. Throws EReportFileError.
using TMissingTagEmit = std::function<int32_t(const TMissingTagSink&)>;
int32_t WriteMissingTagsCsv(const std::string& path, const std::array<std::string, 4>& header, bool folderMode,
                            std::string_view separator, std::string_view marker, const TMissingTagEmit& emit);
// The same for the lines of a list.
void WriteMissingTagsCsv(const std::string& path, const std::array<std::string, 4>& header,
                         const TMissingTagList& list, std::string_view separator, std::string_view marker);
