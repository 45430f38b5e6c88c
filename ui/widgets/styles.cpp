#include "ui/widgets/styles.h"

#include <QApplication>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolBar>

#include <cmath>
#include <utility>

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

bool isDark(const QColor& c) { return c.lightness() < 128; }

// Relative luminance of a colour (0 black to 1 white), as contrast ratios are measured.
double luminance(const QColor& c)
{
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The icon's mean luminance, each pixel weighted by its opacity.
double meanLuminance(const QImage& image)
{
    double sum = 0, weight = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            sum += luminance(QColor::fromRgb(line[x])) * qAlpha(line[x]);
            weight += qAlpha(line[x]);
        }
    }
    return weight ? sum / weight : 1;
}

// The icon as it stands out on a dark surface. One that does already (a white page with
// dark lines, a green arrow) stays as it is; one that vanishes there (the platform's black
// glyphs) gets its lightness turned round, hue, saturation and alpha kept. Turning every
// shade round, not only the dark ones, keeps the icon's lines apart from its body.
QIcon lightIcon(const QIcon& icon, const QColor& surface)
{
    QIcon out;
    for (int size : {16, 24, 32}) {
        QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        if ((meanLuminance(image) + 0.05) / (luminance(surface) + 0.05) < 3) {
            for (int y = 0; y < image.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x) {
                    if (qAlpha(line[x]) == 0) continue;
                    QColor c = QColor::fromRgba(line[x]);
                    c.setHsl(c.hslHue(), c.hslSaturation(), 255 - c.lightness(), c.alpha());
                    line[x] = c.rgba();
                }
            }
        }
        out.addPixmap(QPixmap::fromImage(image));
    }
    return out;
}

// Fusion with what a dark surface needs: light icons on the tool bar's buttons, the
// player's buttons and menu entries drawn on dark colours, and a light rim around check
// boxes and radio buttons (Fusion draws the rim a shade darker than the window).
class TSchemeStyle : public QProxyStyle {
public:
    TSchemeStyle(QStyle* fusion, const TStyleScheme& s) : QProxyStyle(fusion), scheme_(s) {}

    void drawPrimitive(PrimitiveElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override
    {
        const auto* button = qstyleoption_cast<const QStyleOptionButton*>(o);
        if (button && (e == PE_IndicatorCheckBox || e == PE_IndicatorRadioButton) && isDark(o->palette.color(QPalette::Base))) {
            QStyleOptionButton lit(*button);
            lit.palette.setColor(QPalette::Window, rgb(scheme_.text));
            QProxyStyle::drawPrimitive(e, &lit, p, w);
            return;
        }
        QProxyStyle::drawPrimitive(e, o, p, w);
    }

    void drawControl(ControlElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override
    {
        if (const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(o); tool && e == CE_ToolButtonLabel) {
            const bool onBar = w && qobject_cast<const QToolBar*>(w->parentWidget());
            const QColor surface = onBar ? rgb(scheme_.bar) : o->palette.color(QPalette::Button);
            if (isDark(surface)) {
                QStyleOptionToolButton lit(*tool);
                lit.icon = light(tool->icon, surface);
                QProxyStyle::drawControl(e, &lit, p, w);
                return;
            }
        }
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(o);
            item && e == CE_MenuItem && isDark(o->palette.color(QPalette::Window))) {
            QStyleOptionMenuItem lit(*item);
            lit.icon = light(item->icon, o->palette.color(QPalette::Window));
            QProxyStyle::drawControl(e, &lit, p, w);
            return;
        }
        QProxyStyle::drawControl(e, o, p, w);
    }

private:
    QIcon light(const QIcon& icon, const QColor& surface) const
    {
        if (icon.isNull()) return icon;
        const auto key = std::make_pair(icon.cacheKey(), surface.rgb());
        auto it = lit_.find(key);
        if (it == lit_.end()) it = lit_.insert(key, lightIcon(icon, surface));
        return *it;
    }

    TStyleScheme scheme_;
    mutable QHash<std::pair<qint64, QRgb>, QIcon> lit_;
};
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
    if (QStyle* st = QStyleFactory::create("Fusion")) QApplication::setStyle(new TSchemeStyle(st, *s));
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
