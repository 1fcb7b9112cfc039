#pragma once

#include <QString>

#include <Qt>

namespace corvala {

// 0 when the entered text is the expected one. Without case sensitivity only the letters a–z
// and A–Z are compared regardless of case; every other character must be the same.
int CompareAnswer(const QString& entered, const QString& expected, bool caseSensitive);

// The text of an address field nobody has typed into, in each form it can take.
bool IsEmptyAddress(const QString& text);

// An address text ("192.168.  1.300") with every octet above 255 replaced by "255"; the
// others, and the dots, unchanged.
QString ClampAddressOctets(const QString& text);

// Where Tab moves the caret inside an address field: the start of the next octet when the caret
// (a character offset) stands inside one of the first three; nothing otherwise.
int NextOctetOffset(int caretOffset);

// Return or the keypad's Enter.
inline bool IsEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Tab, or Shift+Tab, which Qt gives as Backtab.
inline bool IsTab(int key)
{
    return key == Qt::Key_Tab || key == Qt::Key_Backtab;
}

// A key that only modifies others: no key of its own for an answer.
inline bool IsModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr;
}

// The character a key stands for in a key-press zone: the digits and letters themselves, the
// keypad's digits as digits, and 0 for every other key. A key of the keyboard's digit row stands
// for its digit whatever Shift or the layout makes of it (Shift+1 arrives as "!", and some layouts
// give the digits only with Shift): the key code the X keyboard extension gives it, when known
// (xkbKeycode, 0 when not), names the physical key.
QChar KeyCharacter(int key, Qt::KeyboardModifiers modifiers, unsigned xkbKeycode = 0);

}  // namespace corvala
