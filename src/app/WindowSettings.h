// What the window remembers between runs: its size and place, in the
// [window] group of lumora.ini, the file the mail settings live in too.
#pragma once

#include <QMargins>
#include <QString>
#include <QWidget>

namespace lumora {

// $XDG_CONFIG_HOME/lumora/lumora.ini, or ~/.config/lumora/lumora.ini.
QString settingsFile();

// The frame the desktop draws around the window: as it says once the window
// is shown, before that room for a title bar.
QMargins frameOf(const QWidget& window);

// Puts the window where the user left it, maximised or not. A place that no
// longer fits the free area of the screen (a smaller screen now) is brought
// inside it. False when nothing is remembered: the window then opens as it
// always did.
bool restoreWindowPlace(QWidget& window);

// Brings a window that is not maximised inside the free area of its screen,
// no larger than it.
void keepInsideScreen(QWidget& window);

// Remembers the window's size and place (and whether it is maximised).
void rememberWindowPlace(const QWidget& window);

}  // namespace lumora
