#pragma once
// A test with a settings file path of its own, in a temporary folder that goes with the test.
#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

class ProfileFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("Horaweld.ini");
    }
    QTemporaryDir dir;
    QString path;
};
