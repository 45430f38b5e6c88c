/*
 * Runs a short Python script under mutagen on one file and turns its key=value output into a map,
 * so tests can check their own reader's fields against an independent one. MutagenAvailable probes
 * for the module once and caches the answer. Without mutagen, ReadWithMutagen returns an empty
 * view with ok false. If the script cannot open the tag, it prints an error key, which leaves ok
 * false, as does a nonzero exit status.
 */
#pragma once
// What mutagen, an independent reader, sees in a file's ID3v2 tag: the fields both
// readers define, as key=value lines, a frame's several values joined by "/". Empty map
// with ok=false when mutagen is missing.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

struct MutagenView {
    bool ok = false;
    std::map<std::string, std::string> fields;
};

inline bool MutagenAvailable()
{
    // The function-local static runs the import probe only on the first call; later calls reuse
    // the stored result.
    static const bool available = std::system("/usr/bin/python3 -c 'import mutagen' >/dev/null 2>&1") == 0;
    return available;
}

inline MutagenView ReadWithMutagen(const std::string& path)
{
    static const char* script = R"PY(
import sys
from mutagen.id3 import ID3
try:
    t = ID3(sys.argv[1])
except Exception as e:
    print("error=" + type(e).__name__); sys.exit(0)
def text(k):
    f = t.get(k)
    return "" if f is None else "/".join(str(x) for x in f.text)
out = {"title": text("TIT2"), "artist": text("TPE1"), "album": text("TALB"), "track": text("TRCK"),
       "year": text("TDRC"), "composer": text("TCOM"), "publisher": text("TPUB"),
       "copyright": text("TCOP"), "originalartist": text("TOPE"), "originalalbumtitel": text("TOAL"),
       "originallyricist": text("TOLY")}
g = t.get("TCON")
out["genre"] = g.genres[0] if g is not None and g.genres else ""
out["comment"] = next(("/".join(c.text) for c in t.getall("COMM") if c.desc == "" and c.text), "")
out["version"] = "2.%d" % t.version[1]
for k, v in out.items():
    print(k + "=" + v.replace("\n", "\\n"))
)PY";
    MutagenView view;
    if (!MutagenAvailable()) return view;
    std::string cmd = "/usr/bin/python3 -c '" + std::string(script) + "' '" + path + "'";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return view;
    char line[4096];
    while (std::fgets(line, sizeof line, p)) {
        std::string s(line);
        // fgets keeps the newline. The script escapes newlines inside values, so each output line
        // is exactly one field.
        if (!s.empty() && s.back() == '\n') s.pop_back();
        auto eq = s.find('=');
        // Splits at the first '=', so a value may itself contain '='. Lines without any '=' are
        // dropped.
        if (eq != std::string::npos) view.fields[s.substr(0, eq)] = s.substr(eq + 1);
    }
    view.ok = ::pclose(p) == 0 && !view.fields.count("error");
    return view;
}
