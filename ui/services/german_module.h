#pragma once
// The German resource module: a translation file next to the program ("tunaris.DEU",
// else "tunaris.DE") with the German window layouts, plus Qt's own German texts.
#include <QByteArray>
#include <QTranslator>

#include <memory>
#include <string>

// While it lives, the module and Qt's German texts are installed in the application;
// installing and taking them out make open windows re-read their layout texts.
class TGermanModule {
public:
    // The ".DE" file is tried when the ".DEU" file is missing or does not load;
    // nullptr (nothing installed) when neither loads.
    static std::unique_ptr<TGermanModule> Load(const std::string& programPath);
    ~TGermanModule();
    TGermanModule(const TGermanModule&) = delete;
    TGermanModule& operator=(const TGermanModule&) = delete;

private:
    TGermanModule() = default;
    // The translator reads from these bytes for as long as it is installed.
    QByteArray data_;
    QTranslator translator_;
    std::unique_ptr<QTranslator> qtTexts_;
};
