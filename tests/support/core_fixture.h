#pragma once
// A main-window core over a fake frontend, with its data folder, settings file and
// music folder in a fresh temporary folder.
#include "core/tunaris_core.h"
#include "support/fake_frontend.h"
#include "support/song_edit.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CoreFixture : public ::testing::Test {
protected:
    TempFolder tmp;
    FakeFrontend fe;
    std::unique_ptr<TTunarisCore> core;
    std::string music; // the base music folder, ending with '/'

    // Runs one command through the core's dispatcher, as the window's menus and keys do.
    void run(const std::function<void()>& command) { core->Dispatch(command); }
    // The same for a command that returns what it wrote (rows, songs).
    int dispatched(const std::function<int()>& command)
    {
        int n = 0;
        core->Dispatch([&] { n = command(); });
        return n;
    }

    // The settings context of the core.
    TCoreContext& context() { return core->context; }
    const std::string& iniFile() const { return core->context.IniFileName; }
    const std::string& settingsFolder() const { return core->context.SettingsFolder; }

    void SetUp() override
    {
        TCoreContext context;
        context.SettingsFolder = tmp.mkdir("data") + "/";
        context.IniFileName = context.SettingsFolder + "tunaris.ini";
        music = tmp.mkdir("Music") + "/";
        context.MusicFolder = music;
        // Every command must leave the table's search columns and path table in step.
        context.CheckTableAfterCommands = true;
        core = std::make_unique<TTunarisCore>(fe, context);
        core->state.table.Datenbank = context.SettingsFolder + "mp3.db";
        core->state.Mp3basedir = music;
        // The check marks of a first start.
        fe.checks = {{"UseFilesize", true}, {"UseFiledate", true}, {"SearchatanyPosition", true}};
    }

    // Copies a fixture of tests/data to rel below the music folder.
    std::string song(const std::string& rel, const std::string& fixture = "id3v11.mp3")
    {
        std::string to = music + rel;
        std::filesystem::create_directories(std::filesystem::path(to).parent_path());
        std::filesystem::copy_file(std::string(TUNARIS_TEST_DATA) + "/" + fixture, to,
                                   std::filesystem::copy_options::overwrite_existing);
        return to;
    }

    // Appends a record without a file behind it (or for a file that exists).
    void push(const std::string& path, const std::string& title = "T")
    {
        Datenrecord r{};
        r.Dateiname.SetBytes(path);
        r.Titel.SetBytes(title);
        core->state.table.Add(r);
    }

    std::vector<std::string> paths() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < core->state.table.Anzahl; ++i) out.emplace_back(core->state.table.Songs[i].Dateiname.Bytes());
        return out;
    }

    std::string title(int i) const { return std::string(core->state.table.Songs[i].Titel.Bytes()); }

    std::string dbBytes() const { return ReadFileBytes(core->state.table.Datenbank); }
    long dbRecords() const
    {
        std::error_code ec;
        auto n = std::filesystem::file_size(core->state.table.Datenbank, ec);
        return ec ? -1 : static_cast<long>(n / sizeof(Datenrecord));
    }
};

// A message's seconds vary; this replaces the first number with a decimal point by "S".
inline std::string WithoutSeconds(std::string text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        if (!isdigit(static_cast<unsigned char>(text[i]))) continue;
        size_t j = i;
        while (j < text.size() && isdigit(static_cast<unsigned char>(text[j]))) ++j;
        if (j < text.size() && text[j] == '.' && j + 1 < text.size() && isdigit(static_cast<unsigned char>(text[j + 1]))) {
            size_t k = j + 1;
            while (k < text.size() && isdigit(static_cast<unsigned char>(text[k]))) ++k;
            return text.replace(i, k - i, "S");
        }
        i = j;
    }
    return text;
}
