#pragma once
// Song fields by number: the duration text, the export fields and the user field.
#include "catalogue/song_table.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class TMemIniFile;

// Seconds as "%.2d:%.2d:%.2d"; hours are not limited to two digits.
std::string FormatDuration(int64_t seconds);
std::string FormatDurationMs(int32_t milliseconds);

// User-field numbers 0..14: 0 none, 1 genre ... 13 bitrate, 14 sample rate.
constexpr int kUserFieldCount = 15;
// Names by user-field number (the language switch overwrites them).
extern std::array<std::string, kUserFieldCount> FieldNames;
// The chosen user field, 0..14.
extern uint8_t UserFieldNumber;

// [Userfield] "Fieldnumber"; a stored number outside 0..14 reads as 0 ("None").
void ReadUserFieldNumber(const TMemIniFile& ini);
void WriteUserFieldNumber(TMemIniFile& ini);

// Value text of the user field; empty for 0.
std::string UserFieldValue(const Datenrecord& rec);
std::string UserFieldValue(const TSongTable& table, int index);

// Export-field numbers 0..14: 0 title, 1 album, 2 artist ... 14 original lyricist.
constexpr int kExportFieldCount = 15;
// Captions by export-field number (the language switch overwrites them, except
// "Album" and "Copyright", which are the same in both languages).
extern std::array<std::string, kExportFieldCount> FieldCaptions;
std::string FieldCaption(int field);
std::string FieldValue(int field, const Datenrecord& rec);
std::string FieldValue(const TSongTable& table, int field, int index);

// Caption of the user-field column and its search-box label.
std::string UserFieldCaption();
// Receives the caption where the grid's column 5 header and the label are set.
extern std::function<void(const std::string& caption)> OnUserFieldCaption;
void ShowUserFieldCaption();
