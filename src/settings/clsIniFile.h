#pragma once
// One access to the settings file: created, pointed at a file and a section, used for a few reads or writes,
// released. It holds two strings and no open file; every operation goes to the file.
// DeleteKeyName, DeleteSection and EmnumSection have no caller in the program, not even the job monitor (whose
// commands stay disabled): they complete the class, and only its tests reach them.
#include <QString>
#include <QStringList>
#include <cstdint>

class clsIniFile {
  public:
    int32_t EmnumSection(QStringList& strSection);
    int32_t EnumSectionString(QStringList& strSectionString);
    void FileName(const QString& strNewFileName);
    void Section(const QString& strNewValue);
    QString Section() const;
    QString FileName() const;
    void DeleteKeyName(const QString& strKey);
    void DeleteSection(QString& strSection);
    bool SetString(const QString& strKey, const QString& strValue);
    QString GetString(const QString& strKey, const QString& strDefault);
    int32_t GetInteger(const QString& strKey, int32_t lngDefault);

  private:
    static int32_t SplitNullList(QStringList& list, QString text);

    QString m_fileName;
    QString m_section;
};
