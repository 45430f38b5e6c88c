/*
 * Loads a German translation file found at the program path plus ".DEU" or ".DE", and keeps its
 * bytes alive. It installs that translation together with Qt's own German texts. Destroying the
 * module removes both translators again.
 */
#include "ui/services/german_module.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>

namespace {
QByteArray readFile(const QString& path)
{
    QFile f(path);
    // An unreadable file yields empty bytes, which Load treats as a file that does not load.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

std::unique_ptr<TGermanModule> TGermanModule::Load(const std::string& programPath)
{
    // Exactly these two names, in this order; no search of shortened ones.
    std::unique_ptr<TGermanModule> module;
    // For a program path P it tries P.DEU first, then P.DE.
    for (const char* ext : {".DEU", ".DE"}) {
        const QString path = QString::fromStdString(programPath) + ext;
        if (!QFileInfo(path).isFile()) continue;
        module.reset(new TGermanModule);
        module->data_ = readFile(path);
        // The translator reads straight from data_, so the bytes are stored in the module before
        // loading and live as long as it.
        if (!module->data_.isEmpty() &&
            module->translator_.load(reinterpret_cast<const uchar*>(module->data_.constData()), int(module->data_.size())))
            break;
        // Drops a failed candidate; if the last name fails too, module stays null.
        module.reset();
    }
    if (!module) return nullptr;
    auto qtTexts = std::make_unique<QTranslator>();
    // Qt's German texts are optional: if they are not found, the module is still installed without
    // them.
    if (qtTexts->load(QLocale(QLocale::German), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qtTexts.get());
        module->qtTexts_ = std::move(qtTexts);
    }
    // Installing sends every window a language change: open windows re-read their texts.
    QCoreApplication::installTranslator(&module->translator_);
    return module;
}

TGermanModule::~TGermanModule()
{
    // Removing a translator also sends the language change, so open windows switch their texts
    // back.
    QCoreApplication::removeTranslator(&translator_);
    if (qtTexts_) QCoreApplication::removeTranslator(qtTexts_.get());
}
