#pragma once
// A test with a settings folder of its own (a temporary folder, named with its trailing separator) and an
// English locale, so that weekday abbreviations read the same on every machine.
#include <gtest/gtest.h>

#include <QLocale>
#include <QTemporaryDir>

#include "common/modCommon.h"

class SettingsFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + QLatin1Char('/');
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }

    QString iniPath() const { return settingsFilePath(folder); }

    QTemporaryDir dir;
    QString folder;
};
