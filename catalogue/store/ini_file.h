#pragma once
// The settings file: read whole when opened, changed in memory, written back whole
// by UpdateFile. Section and key names compare without letter case; values are UTF-8.
#include <memory>
#include <string>
#include <system_error>
#include <vector>

class TMemIniFile {
public:
    explicit TMemIniFile(std::string fileName);
    ~TMemIniFile();
    TMemIniFile(const TMemIniFile&) = delete;
    TMemIniFile& operator=(const TMemIniFile&) = delete;

    const std::string& FileName() const { return fileName_; }
    // The file exists but could not be read (it then reads as empty).
    bool ReadFailed() const { return readFailed_; }

    // One pair of enclosing double quotes is not part of the value.
    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
    // Line breaks in the value are written as blanks; a value that starts or ends with a
    // blank or a double quote is written quoted (QuoteIfNeeded), so it reads back whole.
    // Line breaks and byte-order marks in section and key names are left out.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    // Decimal (a leading '$' or "0x" reads hexadecimal); a text that is no number gives def.
    int ReadInteger(const std::string& section, const std::string& key, int def) const;
    void WriteInteger(const std::string& section, const std::string& key, int value);
    // Stored as 1 or 0; any non-zero integer reads as true.
    bool ReadBool(const std::string& section, const std::string& key, bool def) const;
    void WriteBool(const std::string& section, const std::string& key, bool value);
    // Written in the shortest C-locale form ("2", "0.25"); read with '.' or ','.
    double ReadFloat(const std::string& section, const std::string& key, double def) const;
    void WriteFloat(const std::string& section, const std::string& key, double value);

    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& key) const;
    // Key names of a section in file order.
    std::vector<std::string> ReadSection(const std::string& section) const;
    void EraseSection(const std::string& section);
    void DeleteKey(const std::string& section, const std::string& key);

    // Writes the whole file atomically. False on any failure (the file on disk then
    // keeps its previous content), also when the file existed but could not be read
    // when opened, so a save never replaces content it did not see.
    [[nodiscard]] bool UpdateFile();
    // As UpdateFile; the reason of a failure, empty on success.
    [[nodiscard]] std::error_code UpdateFileError();
    // As UpdateFile; a failure throws EWriteFailure naming the file and the reason.
    void UpdateFileOrThrow();

private:
    // The stored value, unquoted (into holder when needed); nullptr when there is none.
    const char* Value(const std::string& section, const std::string& key, std::string& holder) const;
    std::error_code write();

    struct Impl;
    std::unique_ptr<Impl> d_;
    std::string fileName_;
    bool readFailed_ = false;
    std::error_code readError_;
};

// Text form of a float as the settings file writes it.
std::string IniFloatToStr(double value);
// Parses a float written with '.' or ','; false when the text is no number.
bool IniStrToFloat(const std::string& text, double& value);
