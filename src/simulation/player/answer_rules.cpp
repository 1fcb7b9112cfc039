/*
 * Implements the rules the simulation player applies to typed answers and pressed keys. It
 * compares an entered answer with the expected one, recognises and clamps fixed-width address
 * fields, and moves the caret between octets on Tab. It also maps a key to the character a
 * key-press zone expects. The address helpers assume octets three characters wide with one dot
 * between them, so octet k starts at offset 4k.
 */
#include "answer_rules.h"

#include <QStringList>

namespace corvala {

namespace {

QChar AsciiUpper(QChar c)
{
    // Only ASCII letters are folded; accented letters such as é and É still count as different.
    return c >= u'a' && c <= u'z' ? QChar(c.unicode() - u'a' + u'A') : c;
}

constexpr int OctetWidth = 3;
constexpr int OctetStride = OctetWidth + 1;
constexpr int Octets = 4;

}  // namespace

int CompareAnswer(const QString& entered, const QString& expected, bool caseSensitive)
{
    if (caseSensitive)
        return entered.compare(expected, Qt::CaseSensitive);
    // When one text is a prefix of the other, the shorter sorts first: comparing "ab" with "ABC"
    // gives -1.
    const qsizetype common = std::min(entered.size(), expected.size());
    for (qsizetype i = 0; i < common; ++i) {
        const QChar a = AsciiUpper(entered[i]);
        const QChar b = AsciiUpper(expected[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    return entered.size() == expected.size() ? 0 : entered.size() < expected.size() ? -1 : 1;
}

bool IsEmptyAddress(const QString& text)
{
    return text.isEmpty() || text == QLatin1String("   .   .   .   ") || text == QLatin1String(".   .   .") ||
           text == QLatin1String("...");
}

QString ClampAddressOctets(const QString& text)
{
    QString result = text;
    for (int octet = 0; octet < Octets; ++octet) {
        // Octets start at 0, 4, 8 and 12; a text that ends before an octet's start ends the loop.
        const int start = octet * OctetStride;
        if (start >= result.size())
            break;
        bool number = false;
        // The three characters are trimmed first, so "  1" reads as 1 and "300" becomes "255".
        // Blanks or other non-numbers are left as they are.
        const int value = result.mid(start, OctetWidth).trimmed().toInt(&number);
        if (number && value >= 256)
            result.replace(start, std::min<qsizetype>(OctetWidth, result.size() - start), QStringLiteral("255"));
    }
    return result;
}

int NextOctetOffset(int caretOffset)
{
    // Columns 1–3, 5–7 and 9–11 (counted from 1) are the caret offsets 0–2, 4–6 and 8–10.
    for (int octet = 0; octet < Octets - 1; ++octet) {
        const int start = octet * OctetStride;
        if (caretOffset >= start && caretOffset < start + OctetWidth)
            return start + OctetStride;
    }
    return -1;
}

QChar KeyCharacter(int key, Qt::KeyboardModifiers modifiers, unsigned xkbKeycode)
{
    // The digit row's keys 1 to 9 and 0, as the X keyboard extension numbers them.
    constexpr unsigned FirstDigitRowKeycode = 10;
    constexpr unsigned ZeroKeycode = 19;
    // A key Qt already reports as a digit wins, whatever modifiers are held.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return QChar(u'0' + (key - Qt::Key_0));
    // Keycodes 10–18 are the digit row's 1 to 9, so keycode 12 gives '3' even when Shift makes Qt
    // report another key. These keycodes are not used when the keypad modifier is set.
    if (xkbKeycode >= FirstDigitRowKeycode && xkbKeycode < ZeroKeycode && !(modifiers & Qt::KeypadModifier))
        return QChar(u'1' + (xkbKeycode - FirstDigitRowKeycode));
    if (xkbKeycode == ZeroKeycode && !(modifiers & Qt::KeypadModifier))
        return QChar(u'0');
    // Letters always come back upper-case, because Qt's Key_A to Key_Z do not depend on case.
    if (key >= Qt::Key_A && key <= Qt::Key_Z && !(modifiers & Qt::KeypadModifier))
        return QChar(u'A' + (key - Qt::Key_A));
    return QChar(0);
}

}  // namespace corvala
