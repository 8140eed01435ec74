#include "app/WindowSettings.h"

#include <QSettings>
#include <QStandardPaths>

namespace lumora {

namespace {

constexpr char kGeometryKey[] = "window/geometry";

}  // namespace

QString settingsFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/lumora/lumora.ini";
}

bool restoreWindowPlace(QWidget& window) {
  const QSettings settings(settingsFile(), QSettings::IniFormat);
  const QByteArray geometry = settings.value(kGeometryKey).toByteArray();
  return !geometry.isEmpty() && window.restoreGeometry(geometry);
}

// Not being able to remember is no reason to keep the user from leaving: it
// is only reported on standard error.
void rememberWindowPlace(const QWidget& window) {
  QSettings settings(settingsFile(), QSettings::IniFormat);
  settings.setValue(kGeometryKey, window.saveGeometry());
  settings.sync();
  if (settings.status() != QSettings::NoError)
    qWarning("lumora: the window's size and place could not be written to %s", qPrintable(settingsFile()));
}

}  // namespace lumora
