#include "ui/services/german_module.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace {
// A translator reads from its bytes for as long as it is installed: both live together.
struct TLoadedModule {
    QByteArray data;
    QTranslator translator;
};
std::unique_ptr<TLoadedModule> ownModule;
std::unique_ptr<QTranslator> qtTexts;

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The module in the file, or nullptr when it is missing or not a translation file.
std::unique_ptr<TLoadedModule> loadModule(const QString& path)
{
    if (!QFileInfo(path).isFile()) return nullptr;
    auto module = std::make_unique<TLoadedModule>();
    module->data = readFile(path);
    if (module->data.isEmpty() ||
        !module->translator.load(reinterpret_cast<const uchar*>(module->data.constData()), int(module->data.size())))
        return nullptr;
    return module;
}
} // namespace

bool LoadGermanModule(const std::string& programPath)
{
    // Exactly these two names, in this order; no search of shortened ones.
    std::unique_ptr<TLoadedModule> module;
    for (const char* ext : {".DEU", ".DE"})
        if ((module = loadModule(QString::fromStdString(programPath) + ext))) break;
    if (!module) return false;
    UnloadGermanModule();
    ownModule = std::move(module);
    qtTexts = std::make_unique<QTranslator>();
    if (qtTexts->load(QLocale(QLocale::German), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qtTexts.get());
    else
        qtTexts.reset();
    // Installing sends every window a language change: open windows re-read their texts.
    QCoreApplication::installTranslator(&ownModule->translator);
    return true;
}

void UnloadGermanModule()
{
    if (ownModule) QCoreApplication::removeTranslator(&ownModule->translator);
    if (qtTexts) QCoreApplication::removeTranslator(qtTexts.get());
    ownModule.reset();
    qtTexts.reset();
}
