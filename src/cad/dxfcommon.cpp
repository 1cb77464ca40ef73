// SPDX-License-Identifier: GPL-3.0-or-later
#include "dxfcommon.h"

#include "geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kolmira::cad::dxf {

// Converts angles and strings between the form the drawing model holds and the form a DXF file
// holds, in stateless functions. Most of the work is done in pairs that undo each other, so a
// change to one side must be matched on the other: degreesForFile is settled against
// radiansFromDegrees, and xdataStrings cuts what encodeString made. On the way in, a value line is
// decoded first and MTEXT codes are resolved after that, because the caret escapes belong to the
// line and the backslash codes to the text inside it.
double radiansFromDegrees(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// Repeats the reader's trip, degrees to normalized radians and back to degrees, until the number
// stops changing. Eight rounds bound the loop in case rounding swings between two neighbours; the
// last value is then used as it is.
double degreesForFile(double radians)
{
    double d = normalizeAngle(radians) * 180.0 / std::numbers::pi;
    // A conversion back and forth settles in a step or two.
    for (int i = 0; i < 8; ++i) {
        const double again = normalizeAngle(radiansFromDegrees(d)) * 180.0 / std::numbers::pi;
        if (again == d)
            break;
        d = again;
    }
    return d;
}

QByteArray encodeString(const QString &value)
{
    // The first pass only looks for something to escape, so a plain value is returned without
    // building a second buffer.
    QByteArray utf8 = value.toUtf8();
    bool plain = true;
    for (char c : utf8)
        if (c == '^' || (static_cast<unsigned char>(c) < 0x20)) {
            plain = false;
            break;
        }
    if (plain)
        return utf8;
    QByteArray out;
    out.reserve(utf8.size() + 8);
    for (char c : utf8) {
        // Where char is signed, a UTF-8 byte such as 0xE4 is negative and would pass for a control
        // character; the cast keeps it out of the escape branch.
        const auto u = static_cast<unsigned char>(c);
        if (c == '^') {
            out.append("^ ");
        } else if (u < 0x20) {
            // A line feed (10) becomes ^J, as 10 + 64 is 74, so a value never breaks its own line
            // in the file.
            out.append('^');
            out.append(char(u + 64));
        } else {
            out.append(c);
        }
    }
    return out;
}

QString decodeString(QByteArrayView value)
{
    if (!value.contains('^'))
        return QString::fromUtf8(value);
    QByteArray out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value[i];
        // A caret at the very end, or before a byte that is neither a blank nor in 64 to 95, is no
        // escape and is kept as it stands.
        if (c == '^' && i + 1 < value.size()) {
            const char n = value[i + 1];
            if (n == ' ') {
                out.append('^');
                ++i;
                continue;
            }
            if (n >= 64 && n < 96) {
                out.append(char(n - 64));
                ++i;
                continue;
            }
        }
        out.append(c);
    }
    return QString::fromUtf8(out);
}

// Closes a piece just before the unit that would take it past 255 bytes. With 254 plain bytes and
// then a three-byte character, the first string ends at 254 and the character opens the next.
QList<QByteArray> xdataStrings(const QString &value)
{
    constexpr qsizetype most = 255;
    const QByteArray encoded = encodeString(value);
    QList<QByteArray> strings;
    qsizetype start = 0;
    qsizetype i = 0;
    const qsizetype n = encoded.size();
    while (i < n) {
        // One unit: an escape (a caret and what follows it), or a
        // character's whole UTF-8 sequence.
        const auto lead = static_cast<unsigned char>(encoded[i]);
        const qsizetype unit = lead == '^'    ? 2
                               : lead >= 0xF0 ? 4
                               : lead >= 0xE0 ? 3
                               : lead >= 0xC0 ? 2
                                              : 1;
        const qsizetype end = std::min(n, i + unit);
        if (end - start > most) {
            strings.append(encoded.mid(start, i - start));
            start = i;
        }
        i = end;
    }
    // The tail is added even when it is empty, which is how an empty value still gives one string.
    strings.append(encoded.mid(start));
    return strings;
}

QString escapeMText(const QString &plain)
{
    QString out;
    out.reserve(plain.size() + 8);
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const QChar c = plain[i];
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '{':
            out += QLatin1String("\\{");
            break;
        case '}':
            out += QLatin1String("\\}");
            break;
        case '\r':
            if (i + 1 < plain.size() && plain[i + 1] == QLatin1Char('\n'))
                break; // \r\n is one break
            out += QLatin1String("\\P");
            break;
        case '\n':
            out += QLatin1String("\\P");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString unescapeMText(const QString &s)
{
    QString out;
    out.reserve(s.size());
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('{') || c == QLatin1Char('}'))
            continue; // formatting groups
        // A backslash with nothing after it begins no code and stays in the text.
        if (c != QLatin1Char('\\') || i + 1 >= n) {
            out += c;
            continue;
        }
        const QChar k = s[++i];
        switch (k.unicode()) {
        case '\\':
        case '{':
        case '}':
            out += k;
            break;
        case 'P':
            out += QLatin1Char('\n');
            break;
        case '~':
            out += QChar(0x00a0);
            break;
        case 'L':
        case 'l':
        case 'O':
        case 'o':
        case 'K':
        case 'k':
        case 'N':
            break;  // underline, overline, strike-through, column break: no text
        case 'S': { // stacked text "\Sa/b;" → "a/b"
            const qsizetype end = s.indexOf(QLatin1Char(';'), i + 1);
            // Without a closing semicolon the stacked text runs to the end of the string, and i is
            // left at n so that the loop ends.
            const qsizetype stop = end < 0 ? n : end;
            for (qsizetype j = i + 1; j < stop; ++j) {
                const QChar sc = s[j];
                out += (sc == QLatin1Char('^') || sc == QLatin1Char('#')) ? QChar(QLatin1Char('/'))
                                                                          : sc;
            }
            i = stop;
            break;
        }
        case 'U':
            // \U+XXXX (older files)
            if (i + 5 < n && s[i + 1] == QLatin1Char('+')) {
                bool ok = false;
                // Four hex digits give one UTF-16 unit, so \U+00B0 becomes the degree sign. If
                // they do not parse, the letter U is kept, as for an unknown code.
                const uint code = s.mid(i + 2, 4).toUInt(&ok, 16);
                if (ok) {
                    out += QChar(char16_t(code));
                    i += 5;
                    break;
                }
            }
            out += k;
            break;
        default:
            // Codes with an argument up to ';': \H \W \Q \T \A \C \c \f \F \p
            if (QStringLiteral("HWQTACcfFp").contains(k)) {
                const qsizetype end = s.indexOf(QLatin1Char(';'), i + 1);
                i = end < 0 ? n : end;
            } else {
                out += k; // unknown escape: keep the character
            }
        }
    }
    return out;
}

QStringList mtextChunks(const QString &contents)
{
    QStringList chunks;
    const qsizetype n = contents.size();
    qsizetype start = 0;
    // Lengths are in UTF-16 units. The steps back below take at most two units off the 250, so
    // each round moves start forward.
    while (n - start > 250) {
        qsizetype end = start + 250;
        if (contents[end - 1].isHighSurrogate())
            --end;
        // Do not end a chunk with an unpaired escape backslash.
        qsizetype backslashes = 0;
        for (qsizetype j = end - 1; j >= start && contents[j] == QLatin1Char('\\'); --j)
            ++backslashes;
        // An odd run ends in a backslash whose partner lies in the next piece; an even run is
        // whole pairs and may be cut after.
        if (backslashes % 2 == 1)
            --end;
        chunks.append(contents.mid(start, end - start));
        start = end;
    }
    chunks.append(contents.mid(start));
    return chunks;
}

} // namespace kolmira::cad::dxf
