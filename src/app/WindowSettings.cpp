/*
 * Saves the main window's geometry in an INI file under the user's config location and restores
 * it, pulling a restored window back inside its screen's free area. restoreWindowPlace hands the
 * stored blob to Qt, then calls keepInsideScreen, which subtracts frameOf's margins so the title
 * bar stays on screen.
 */
#include "app/WindowSettings.h"

#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QWindow>
#include <algorithm>

namespace lumora {

namespace {

constexpr char kGeometryKey[] = "window/geometry";
constexpr QMargins kAssumedFrame{0, 40, 0, 0};  // a title bar

}  // namespace

QMargins frameOf(const QWidget& window) {
  const QMargins known = window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
  // Null margins mean the desktop has not reported a frame yet, so room for a title bar is assumed
  // instead.
  return known.isNull() ? kAssumedFrame : known;
}

void keepInsideScreen(QWidget& window) {
  // Maximised and full-screen windows are left where the desktop put them.
  if (window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
  const QRect free = window.screen()->availableGeometry() - frameOf(window);
  QRect place = window.geometry();
  // The size is bounded first so each clamp's upper bound is never below its lower one: on a
  // 1920-wide free area a 2000-wide window becomes 1920 and its left is clamped to 0..0.
  place.setSize(place.size().boundedTo(free.size()));
  place.moveLeft(std::clamp(place.left(), free.left(), free.right() + 1 - place.width()));
  place.moveTop(std::clamp(place.top(), free.top(), free.bottom() + 1 - place.height()));
  window.setGeometry(place);
}

QString settingsFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/lumora/lumora.ini";
}

bool restoreWindowPlace(QWidget& window) {
  const QSettings settings(settingsFile(), QSettings::IniFormat);
  const QByteArray geometry = settings.value(kGeometryKey).toByteArray();
  // An empty blob means nothing was stored yet.
  if (geometry.isEmpty() || !window.restoreGeometry(geometry)) return false;
  keepInsideScreen(window);
  return true;
}

// Not being able to remember is no reason to keep the user from leaving: it
// is only reported on standard error.
void rememberWindowPlace(const QWidget& window) {
  QSettings settings(settingsFile(), QSettings::IniFormat);
  settings.setValue(kGeometryKey, window.saveGeometry());
  // Syncing first makes a failed write show in status().
  settings.sync();
  if (settings.status() != QSettings::NoError)
    qWarning("lumora: the window's size and place could not be written to %s", qPrintable(settingsFile()));
}

}  // namespace lumora
