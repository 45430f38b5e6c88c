#include "ui/styles.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace {
// window, base, alternate base, text, button, highlight, highlighted text, menu/status bar, bar text;
// every text colour keeps a contrast of 4.5:1 or more on the colour behind it.
const TStyleScheme kSchemes[] = {
    {1, "Windows 7", 0xF0F0F0, 0xFFFFFF, 0xEEF3FA, 0x000000, 0xE8EDF5, 0x2777C6, 0xFFFFFF, 0xDCE6F4, 0x1E395B},
    {2, "Windows 8", 0xF0F0F0, 0xFFFFFF, 0xF2F2F2, 0x000000, 0xE5E5E5, 0x1D7CAA, 0xFFFFFF, 0xF0F0F0, 0x000000},
    {3, "Windows 10", 0xFFFFFF, 0xFFFFFF, 0xF3F3F3, 0x000000, 0xE1E1E1, 0x0076D4, 0xFFFFFF, 0xF2F2F2, 0x000000},
    {4, "Office 2016 White", 0xFFFFFF, 0xFFFFFF, 0xF4F4F4, 0x262626, 0xF0F0F0, 0x2B579A, 0xFFFFFF, 0xFFFFFF, 0x2B579A},
    {5, "Office 2016 Gray", 0xD4D4D4, 0xF0F0F0, 0xE3E3E3, 0x262626, 0xC6C6C6, 0x2B579A, 0xFFFFFF, 0x444444, 0xF0F0F0},
    {6, "Office 2016 Black", 0x363636, 0x262626, 0x303030, 0xE6E6E6, 0x444444, 0x4875BE, 0xFFFFFF, 0x262626, 0xE6E6E6},
    {7, "Office 2013 White", 0xFFFFFF, 0xFFFFFF, 0xF7F7F7, 0x444444, 0xF3F3F3, 0x2479BA, 0xFFFFFF, 0xFFFFFF, 0x444444},
    {8, "Office 2013 Silver", 0xF3F3F3, 0xFFFFFF, 0xEDEDED, 0x444444, 0xE6E6E6, 0x2479BA, 0xFFFFFF, 0xF3F3F3, 0x444444},
    {9, "Office 2013 Gray", 0xE5E5E5, 0xFFFFFF, 0xE9E9E9, 0x444444, 0xD5D5D5, 0x2479BA, 0xFFFFFF, 0xDFDFDF, 0x262626},
    {10, "Office 2010 Blue", 0xCFDDEE, 0xFFFFFF, 0xE4ECF7, 0x1E395B, 0xDBE6F4, 0xFFD55A, 0x000000, 0xBACFE8, 0x1E395B},
    {11, "Office 2010 Silver", 0xE9EDF1, 0xFFFFFF, 0xEEF1F4, 0x3B3B3B, 0xDDE2E8, 0xFFD55A, 0x000000, 0xD3D9E0, 0x3B3B3B},
    {12, "Office 2010 Black", 0x4A4A4A, 0x2E2E2E, 0x3A3A3A, 0xEBEBEB, 0x5A5A5A, 0xFFD55A, 0x000000, 0x303030, 0xEBEBEB},
    {13, "Visual Studio 2005", 0xF0EFE6, 0xFFFFFF, 0xF7F6EF, 0x000000, 0xE5E3D8, 0xC1D2EE, 0x000000, 0xE5E3D8, 0x000000},
    {14, "Windows XP", 0xECE9D8, 0xFFFFFF, 0xF4F3EC, 0x000000, 0xE3E0CF, 0x316AC5, 0xFFFFFF, 0xD6DFF7, 0x000000},
    {15, "Windows-Vista", 0xF0F0F0, 0xFFFFFF, 0xF5F8FC, 0x000000, 0xE3E9F1, 0x2777C6, 0xFFFFFF, 0xE3EAF3, 0x1E395B},
};

QColor rgb(unsigned v) { return QColor((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF); }

// The plain look's selection, darkened for white text.
constexpr unsigned kStandardHighlight = 0x2A7BAE;

// Widgets polished under an application style sheet keep the palette they had then
// (light, say, when the program started in the plain look) unless the sheet's own rules
// are all that is applied to them; otherwise a switch at run time leaves them unchanged.
void keepPalettesLive() { QApplication::setAttribute(Qt::AA_UseStyleSheetPropagationInWidgetStyles, true); }
} // namespace

const TStyleScheme* StyleScheme(int number)
{
    for (const auto& s : kSchemes)
        if (s.number == number) return &s;
    return nullptr;
}

void ApplyApplicationStyle(int number)
{
    const TStyleScheme* s = StyleScheme(number);
    if (!s) {
        // "Standard": the plain platform look, falling back to Fusion where "Windows" is missing.
        QStyle* st = QStyleFactory::create("Windows");
        if (!st) st = QStyleFactory::create("Fusion");
        if (st) QApplication::setStyle(st);
        keepPalettesLive();
        QPalette p = QApplication::style()->standardPalette();
        p.setColor(QPalette::Highlight, rgb(kStandardHighlight));
        p.setColor(QPalette::HighlightedText, Qt::white);
        QApplication::setPalette(p);
        qApp->setStyleSheet(QString());
        return;
    }
    if (QStyle* st = QStyleFactory::create("Fusion")) QApplication::setStyle(st);
    keepPalettesLive();
    // Light, dark and shadow shades follow the scheme's button and window colours: the
    // plain look's ones (white light, say) would show through a dark scheme.
    QPalette p(rgb(s->button), rgb(s->window));
    p.setColor(QPalette::Window, rgb(s->window));
    p.setColor(QPalette::WindowText, rgb(s->text));
    p.setColor(QPalette::Base, rgb(s->base));
    p.setColor(QPalette::AlternateBase, rgb(s->alternateBase));
    p.setColor(QPalette::Text, rgb(s->text));
    p.setColor(QPalette::Button, rgb(s->button));
    p.setColor(QPalette::ButtonText, rgb(s->text));
    p.setColor(QPalette::Highlight, rgb(s->highlight));
    p.setColor(QPalette::HighlightedText, rgb(s->highlightedText));
    p.setColor(QPalette::ToolTipBase, rgb(s->base));
    p.setColor(QPalette::ToolTipText, rgb(s->text));
    p.setColor(QPalette::PlaceholderText, rgb(s->text).lighter(150));
    QColor disabled = rgb(s->text);
    disabled.setAlpha(110);
    p.setColor(QPalette::Disabled, QPalette::Text, disabled);
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabled);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
    QApplication::setPalette(p);
    const QString bar = rgb(s->bar).name(), barText = rgb(s->barText).name();
    qApp->setStyleSheet(QString("QMenuBar, QStatusBar, QToolBar { background: %1; color: %2; }"
                                "QMenuBar::item { background: transparent; color: %2; }"
                                "QStatusBar QLabel { color: %2; }")
                            .arg(bar, barText));
}
