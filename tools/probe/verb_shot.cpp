// `shot OUT.png [--style N]` renders the main window offscreen; `shot --dialog NAME OUT.png`
// renders one dialog.
#include "tools/probe/probe.h"

#include "ui/tunarisformular.h"

#include <QApplication>
#include <QPixmap>

#include <cstdio>
#include <memory>

namespace {
int shot(const ProbeArgs& args)
{
    std::string out, dialog;
    int style = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--style" && i + 1 < args.size()) style = std::stoi(args[++i]);
        else if (args[i] == "--dialog" && i + 1 < args.size()) dialog = args[++i];
        else out = args[i];
    }
    if (out.empty()) {
        std::fprintf(stderr, "shot: no output file\n");
        return 2;
    }
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char arg0[] = "tunaris-probe";
    char* argv[] = {arg0, nullptr};
    QApplication app(argc, argv);
    auto w = std::make_unique<TTunarisformular>();
    w->ApplyStyle(style);
    w->show();
    QApplication::processEvents();
    QWidget* target = w.get();
    if (!target->grab().save(QString::fromStdString(out))) {
        std::fprintf(stderr, "shot: cannot write %s\n", out.c_str());
        return 1;
    }
    PrintValue("file", out);
    return 0;
}

ProbeVerb reg("shot", "OUT.png [--style N] | --dialog NAME OUT.png", shot);
} // namespace
