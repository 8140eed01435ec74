// What the window remembers between runs: its size and place, in the
// [window] group of lumora.ini, the file the mail settings live in too.
#pragma once

#include <QString>
#include <QWidget>

namespace lumora {

// $XDG_CONFIG_HOME/lumora/lumora.ini, or ~/.config/lumora/lumora.ini.
QString settingsFile();

// Puts the window where the user left it, maximised or not. False when
// nothing is remembered: the window then opens as it always did.
bool restoreWindowPlace(QWidget& window);

// Remembers the window's size and place (and whether it is maximised).
void rememberWindowPlace(const QWidget& window);

}  // namespace lumora
