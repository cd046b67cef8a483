// Keys as the user presses them: Qt key press and release events sent to a window's widget, which
// the platform layer turns into the window's key messages.
#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

// Presses and releases one key with the modifiers held.
inline void SendKeyStroke(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                          const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(widget, &release);
}

// The key that types a letter, digit, blank, comma or full stop.
inline int KeyOfCharacter(char c) {
    if (c >= 'a' && c <= 'z') return Qt::Key_A + (c - 'a');
    if (c >= 'A' && c <= 'Z') return Qt::Key_A + (c - 'A');
    if (c >= '0' && c <= '9') return Qt::Key_0 + (c - '0');
    if (c == ',') return Qt::Key_Comma;
    if (c == '.') return Qt::Key_Period;
    return Qt::Key_Space;
}

// Types one character as its key stroke (Shift for capitals).
inline void SendCharacter(QWidget* widget, char c) {
    const Qt::KeyboardModifiers modifiers = c >= 'A' && c <= 'Z' ? Qt::ShiftModifier : Qt::NoModifier;
    SendKeyStroke(widget, KeyOfCharacter(c), modifiers, QString(QChar(c)));
}
