/*
 * Formats numbers and strings like Delphi's Format and FormatFloat, with the separators passed in
 * rather than read from the locale. Format walks the pattern once, taking one argument per
 * conversion and padding each piece. FormatFloat reads decimal places and grouping from its mask,
 * then trims and groups the digits it gets from fixed. fixed prints every fractional value for
 * both, rounding exact ties away from zero.
 */
#include "platform/format.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

// A double is cut toward zero (-2.7 gives -2); a string throws.
long long asInt(const FormatArg& a)
{
    if (auto p = std::get_if<long long>(&a)) return *p;
    if (auto p = std::get_if<double>(&a)) return static_cast<long long>(*p);
    throw std::invalid_argument("Format: %d needs a number");
}

double asFloat(const FormatArg& a)
{
    if (auto p = std::get_if<double>(&a)) return *p;
    if (auto p = std::get_if<long long>(&a)) return static_cast<double>(*p);
    throw std::invalid_argument("Format: %f needs a number");
}

std::string fixed(double v, int decimals, char sep)
{
    char buf[512];
    // Delphi rounds an exact tie away from zero where printf rounds it to even
    // (2.25 gives "2.3"). The digits well past the last kept one show a true tie.
    int n = std::snprintf(buf, sizeof buf, "%.*f", decimals + 30, v);
    // The tie check runs only for finite values whose long form fits the buffer. For 2.25 with one
    // decimal the long form is 2.25000..., p lands on the 5 with only zeros after it, and v moves
    // one step away from zero, so the final print gives 2.3.
    if (n > 0 && n < static_cast<int>(sizeof buf) && std::isfinite(v)) {
        const char* dot = std::strchr(buf, '.');
        const char* p = dot ? dot + 1 + decimals : nullptr;
        if (p && *p == '5' && std::strspn(p + 1, "0") == std::strlen(p + 1))
            v = std::nextafter(v, v < 0 ? -HUGE_VAL : HUGE_VAL);
    }
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    std::string s = buf;
    if (auto dot = s.find('.'); dot != std::string::npos) s[dot] = sep;
    return s;
}

void pad(std::string& s, int width, bool left)
{
    // Padding never cuts: a piece longer than the width is kept whole.
    if (width > 0 && static_cast<int>(s.size()) < width) {
        if (left) s.append(width - s.size(), ' ');
        else s.insert(0, width - s.size(), ' ');
    }
}

} // namespace

std::string Format(std::string_view fmt, std::initializer_list<FormatArg> args, char decimalSeparator)
{
    std::string out;
    auto next = args.begin();
    auto take = [&]() -> const FormatArg& {
        if (next == args.end()) throw std::invalid_argument("Format: too few arguments");
        return *next++;
    };
    for (size_t i = 0; i < fmt.size(); ++i) {
        char c = fmt[i];
        if (c != '%') {
            out += c;
            continue;
        }
        // A lone '%' at the end of the pattern is dropped.
        if (++i >= fmt.size()) break;
        if (fmt[i] == '%') {
            out += '%';
            continue;
        }
        bool left = false;
        if (fmt[i] == '-') {
            left = true;
            ++i;
        }
        int width = 0;
        while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9') width = width * 10 + (fmt[i++] - '0');
        int prec = -1;
        if (i < fmt.size() && fmt[i] == '.') {
            prec = 0;
            ++i;
            while (i < fmt.size() && fmt[i] >= '0' && fmt[i] <= '9') prec = prec * 10 + (fmt[i++] - '0');
        }
        // A spec cut off after its flags or digits is dropped with no argument taken.
        if (i >= fmt.size()) break;
        std::string piece;
        // Setting bit 0x20 makes the letter case-insensitive, so %D works as %d.
        switch (fmt[i] | 0x20) {
        case 'd': {
            long long v = asInt(take());
            // The magnitude is taken in unsigned arithmetic, so the smallest long long does not
            // overflow. The precision zero-pads the digits after the sign: -1 with %.2d gives -01.
            std::string digits = std::to_string(v < 0 ? -static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v));
            if (prec > 0 && static_cast<int>(digits.size()) < prec) digits.insert(0, prec - digits.size(), '0');
            piece = (v < 0 ? "-" : "") + digits;
            break;
        }
        case 'x': {
            char buf[32];
            // A negative value prints as its unsigned long long bits, so -1 gives all F digits.
            std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(asInt(take())));
            piece = buf;
            if (prec > 0 && static_cast<int>(piece.size()) < prec) piece.insert(0, prec - piece.size(), '0');
            break;
        }
        case 'f':
            piece = fixed(asFloat(take()), prec < 0 ? 2 : prec, decimalSeparator);
            break;
        case 's': {
            const FormatArg& a = take();
            if (auto p = std::get_if<std::string>(&a)) piece = *p;
            else if (auto q = std::get_if<long long>(&a)) piece = std::to_string(*q);
            else piece = fixed(std::get<double>(a), 2, decimalSeparator);
            // For %s the precision is a maximum length: %.3s of abcdef gives abc.
            if (prec >= 0 && static_cast<int>(piece.size()) > prec) piece.resize(prec);
            break;
        }
        default:
            throw std::invalid_argument(std::string("Format: unsupported conversion %") + fmt[i]);
        }
        pad(piece, width, left);
        out += piece;
    }
    return out;
}

std::string FormatFloat(std::string_view mask, double value, char decimalSeparator, char thousandSeparator)
{
    // A ',' anywhere in the mask turns on grouping; only '0' and '#' after the '.' count as
    // decimal places.
    bool group = mask.find(',') != std::string_view::npos;
    size_t dot = mask.find('.');
    int forced = 0, optional = 0;
    if (dot != std::string_view::npos) {
        for (size_t i = dot + 1; i < mask.size(); ++i) {
            if (mask[i] == '0') ++forced;
            else if (mask[i] == '#') ++optional;
        }
    }
    std::string s = fixed(value, forced + optional, '.');
    std::string intPart = s, frac;
    // Zeros past the forced places are trimmed: mask 0.### of 1.5 prints 1.500, which becomes 1.5.
    if (auto p = s.find('.'); p != std::string::npos) {
        intPart = s.substr(0, p);
        frac = s.substr(p + 1);
        while (static_cast<int>(frac.size()) > forced && frac.back() == '0') frac.pop_back();
    }
    bool negative = !intPart.empty() && intPart[0] == '-';
    if (negative) intPart.erase(0, 1);
    // A mask with no forced integer digit drops a lone zero ("#.##" of 0.5 gives ".5").
    size_t intEnd = dot == std::string_view::npos ? mask.size() : dot;
    if (mask.substr(0, intEnd).find('0') == std::string_view::npos && intPart == "0") intPart.clear();
    if (group && intPart.size() > 3) {
        std::string g;
        int n = 0;
        for (auto it = intPart.rbegin(); it != intPart.rend(); ++it) {
            // Counting from the right, 1234567 becomes 1,234,567.
            if (n && n % 3 == 0) g.insert(g.begin(), thousandSeparator);
            g.insert(g.begin(), *it);
            ++n;
        }
        intPart = g;
    }
    std::string out = intPart;
    if (!frac.empty()) out += decimalSeparator + frac;
    // The sign is kept only when a nonzero digit is left, so -0.001 with mask 0.00 gives 0.00.
    if (negative && out.find_first_not_of("0.,") != std::string::npos) out.insert(0, "-");
    return out;
}
