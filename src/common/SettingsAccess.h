#pragma once
// Every settings access goes through a fresh settings object on Horaweld.ini, so each read sees the file as it is
// now and each write reaches the disk at once.
#include <QString>

#include "settings/clsIniFile.h"

// The settings file in a folder that ends with a separator.
inline QString settingsFilePath(const QString& folder) { return folder + QStringLiteral("Horaweld.ini"); }

// A fresh settings object on the settings file in folder, pointed at one section, for one access.
inline clsIniFile settingsAccess(const QString& folder, const QString& section) {
    clsIniFile ini;
    ini.FileName(settingsFilePath(folder));
    ini.Section(section);
    return ini;
}
