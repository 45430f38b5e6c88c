#pragma once
// Song fields by number: the duration text, the export fields and the user field.
#include "catalogue/store/song_table.h"
#include "catalogue/texts/texts.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class TMemIniFile;

// Windows-1252 bytes of a record field as UTF-8, into a buffer that keeps its capacity.
void AnsiToUtf8Into(std::string& out, std::string_view bytes);

// Seconds as "%.2d:%.2d:%.2d"; hours are not limited to two digits.
std::string FormatDuration(int64_t seconds);
std::string FormatDurationMs(int32_t milliseconds);

// [Userfield] "Fieldnumber"; a stored number outside 0..14 reads as 0 ("None").
uint8_t ReadUserFieldNumber(const TMemIniFile& ini);
void WriteUserFieldNumber(TMemIniFile& ini, uint8_t number);

// Value text of user field `number` (0..14, see TTexts::FieldNames); empty for 0.
std::string UserFieldValue(const Datenrecord& rec, int number);
// The same into a buffer that keeps its capacity.
void UserFieldValueInto(std::string& out, const Datenrecord& rec, int number);
std::string UserFieldValue(const TSongTable& table, int index, int number);

// Caption by export-field number (TTexts::FieldCaptions); empty outside 0..14.
std::string FieldCaption(int field);
std::string FieldValue(int field, const Datenrecord& rec);
std::string FieldValue(const TSongTable& table, int field, int index);

// Caption of the user-field column and its search-box label; "None" outside 0..14.
std::string UserFieldCaption(int number);
