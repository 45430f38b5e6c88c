/*
 * Derives the program's folders from a TFolderEnvironment: the data folder under the XDG data
 * home, the documents and music folders from user-dirs.dirs, the temporary folder and the program
 * folder. InitDataFolders combines them. It fixes the data folder first and switches it to the
 * program folder when a settings file lies there. Only then does it remove leftover temporary
 * files, so the cleanup reaches the folder actually in use. Environment folders count only when
 * absolute; otherwise HOME-based defaults apply.
 */
#include "catalogue/store/data_folder.h"

#include "platform/files.h"
#include "platform/paths.h"

#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sstream>
#include <unistd.h>

namespace {
std::string envOr(const char* name)
{
    // An unset variable reads as empty, the same as one set to "".
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

bool isAbsolute(const std::string& p) { return !p.empty() && p[0] == '/'; }

// An empty HOME becomes "/", so defaults such as "/.config/" stay absolute.
std::string homeFolder(const TFolderEnvironment& env) { return IncludeTrailingPathDelimiter(env.Home.empty() ? "/" : env.Home); }

std::string configHome(const TFolderEnvironment& env)
{
    return isAbsolute(env.XdgConfigHome) ? IncludeTrailingPathDelimiter(env.XdgConfigHome) : homeFolder(env) + ".config/";
}

// One value of user-dirs.dirs: "$HOME/Music" or "/abs/path", with \-escapes.
std::string parseUserDirValue(const std::string& raw, const TFolderEnvironment& env)
{
    std::string v = raw;
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    std::string unescaped;
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i] == '\\' && i + 1 < v.size()) ++i;
        unescaped += v[i];
    }
    if (unescaped.rfind("$HOME", 0) == 0) {
        std::string rest = unescaped.substr(5);
        // Only "$HOME" alone or followed by '/' is expanded, so "$HOMEX" gives empty. With home
        // "/home/a/", "$HOME/Music" becomes "/home/a/Music".
        if (!rest.empty() && rest[0] != '/') return {};
        return ExcludeTrailingPathDelimiter(homeFolder(env)) + rest;
    }
    // A relative value gives empty, which makes the caller use its fallback.
    return isAbsolute(unescaped) ? unescaped : std::string();
}

// Creates "temp-test" in the program folder and removes it again; an existing file
// of that name is someone else's and is left alone. Nothing is ever reported.
void writeProbe(const std::string& folder)
{
    std::string path = folder + "temp-test";
    // O_EXCL leaves an existing file untouched and O_NOFOLLOW refuses a symbolic link; any failure
    // ends the probe silently.
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd) return;
    static const char kProbe[] = "[testsection]\r\ntest=test\r\n";
    ssize_t ignored = ::write(fd.get(), kProbe, sizeof kProbe - 1);
    (void)ignored;
    ignored = ::ftruncate(fd.get(), 0);
    fd.reset();
    ::unlink(path.c_str());
}
} // namespace

TFolderEnvironment TFolderEnvironment::FromProcess()
{
    TFolderEnvironment env;
    env.Home = envOr("HOME");
    if (env.Home.empty()) {
        // Without HOME, the password entry of the real user id is used.
        if (const passwd* pw = ::getpwuid(::getuid())) env.Home = pw->pw_dir ? pw->pw_dir : "";
    }
    env.XdgDataHome = envOr("XDG_DATA_HOME");
    env.XdgConfigHome = envOr("XDG_CONFIG_HOME");
    env.TmpDir = envOr("TMPDIR");
    char buf[PATH_MAX];
    // readlink does not terminate the buffer, hence the spare byte; a failure leaves ProgramPath
    // empty.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) env.ProgramPath.assign(buf, static_cast<size_t>(n));
    return env;
}

std::string ProgramBaseName(const TFolderEnvironment& env)
{
    std::string name = ChangeFileExt(ExtractFileName(env.ProgramPath), "");
    return name.empty() ? std::string("tunaris") : name;
}

std::string GetSettingsFolder(const TFolderEnvironment& env)
{
    std::string dataHome = isAbsolute(env.XdgDataHome) ? IncludeTrailingPathDelimiter(env.XdgDataHome)
                                                       : homeFolder(env) + ".local/share/";
    std::string folder = dataHome + "Korvath/" + ProgramBaseName(env) + "/";
    if (!DirectoryExists(folder)) ForceDirectories(folder);
    return folder;
}

std::string GetTempDir(const TFolderEnvironment& env)
{
    return IncludeTrailingPathDelimiter(isAbsolute(env.TmpDir) ? env.TmpDir : std::string("/tmp"));
}

std::string UserDirFolder(const TFolderEnvironment& env, const std::string& name, const std::string& fallback)
{
    std::string text;
    std::string found;
    if (ReadWholeFile(configHome(env) + "user-dirs.dirs", text)) {
        std::istringstream lines(text);
        std::string key = "XDG_" + name + "_DIR";
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            size_t start = line.find_first_not_of(" \t");
            if (start == std::string::npos || line[start] == '#') continue;
            size_t eq = line.find('=', start);
            // The name must match exactly up to '=', so "KEY = x" is skipped. Each match
            // overwrites found, so the last line wins, even one whose value parses to empty.
            if (eq == std::string::npos || line.substr(start, eq - start) != key) continue;
            found = parseUserDirValue(line.substr(eq + 1), env);
        }
    }
    // No file, no matching line or an unusable value all fall back to HOME + fallback, e.g.
    // "/home/a/Music".
    if (found.empty()) found = homeFolder(env) + fallback;
    return IncludeTrailingPathDelimiter(found);
}

std::string QuoteIfNeeded(const std::string& Text)
{
    // The settings file drops blanks around a value and reads one pair of enclosing quotes as quoting.
    auto edge = [](char c) { return c == ' ' || c == '\t' || c == '"'; };
    // Only texts with a blank or quote at an edge are wrapped, e.g. "  x" becomes "\"  x\"".
    if (Text.empty() || (!edge(Text.front()) && !edge(Text.back()))) return Text;
    return '"' + Text + '"';
}

TDataFolders InitDataFolders(const TFolderEnvironment& env)
{
    TDataFolders f;
    f.SettingsFolder = GetSettingsFolder(env);
    f.DocumentsFolder = UserDirFolder(env, "DOCUMENTS", "Documents");
    f.MusicFolder = UserDirFolder(env, "MUSIC", "Music");
    std::string iniName = ProgramBaseName(env) + ".ini";
    f.IniFileName = f.SettingsFolder + iniName;
    f.ProgramPath = env.ProgramPath;
    f.ProgramFolder = ExtractFilePath(env.ProgramPath);
    if (f.ProgramFolder.empty()) f.ProgramFolder = "./";
    writeProbe(f.ProgramFolder);
    // Portable mode follows only whether the settings file exists beside the program, checked
    // after the probe.
    f.PortableMode = FileExists(f.ProgramFolder + iniName);
    if (f.PortableMode) {
        f.SettingsFolder = f.ProgramFolder;
        f.IniFileName = f.ProgramFolder + iniName;
    }
    // Saves cut short by a crash leave their temporary files here.
    RemoveLeftoverTempFiles(f.SettingsFolder);
    return f;
}
