#include "settings/clsIniFile.h"

#include <optional>

#include "settings/SettingsLocation.h"
#include "settings/profile.h"

namespace {
// The buffer size the class hands to the profile functions, in bytes of the file.
constexpr uint32_t kBufferSize = 32767;
}  // namespace

int32_t clsIniFile::EmnumSection(QStringList& strSection) {
    QString buffer(kBufferSize, QChar(u'\0'));
    settings::GetPrivateProfileSectionNames(buffer, kBufferSize, m_fileName);
    return SplitNullList(strSection, buffer);
}

int32_t clsIniFile::EnumSectionString(QStringList& strSectionString) {
    QString buffer(kBufferSize, QChar(u'\0'));
    settings::GetPrivateProfileSection(m_section, buffer, kBufferSize, m_fileName);
    return SplitNullList(strSectionString, buffer);
}

void clsIniFile::FileName(const QString& strNewFileName) { m_fileName = strNewFileName; }

void clsIniFile::Section(const QString& strNewValue) { m_section = strNewValue; }

QString clsIniFile::Section() const { return m_section; }

QString clsIniFile::FileName() const { return m_fileName; }

void clsIniFile::DeleteKeyName(const QString& strKey) {
    if (!settings::beforeSettingsWrite(m_fileName)) return;
    settings::WritePrivateProfileString(m_section, strKey, std::nullopt, m_fileName);
}

void clsIniFile::DeleteSection(QString& strSection) {
    if (strSection.isEmpty()) strSection = m_section;  // the caller's variable receives the name
    if (!settings::beforeSettingsWrite(m_fileName)) return;
    settings::WritePrivateProfileString(strSection, std::nullopt, std::nullopt, m_fileName);
}

bool clsIniFile::SetString(const QString& strKey, const QString& strValue) {
    if (!settings::beforeSettingsWrite(m_fileName)) return false;
    return settings::WritePrivateProfileString(m_section, strKey, strValue, m_fileName);
}

QString clsIniFile::GetString(const QString& strKey, const QString& strDefault) {
    QString buffer;
    // The platform decodes exactly the n bytes it placed, so a Japanese value comes back whole.
    const uint32_t n =
        settings::GetPrivateProfileString(m_section, strKey, strDefault, buffer, kBufferSize, m_fileName);
    const QString text = n == 0 ? QString() : buffer;
    // An empty value reads as the default, just like a missing key.
    return text.isEmpty() ? strDefault : text;
}

int32_t clsIniFile::GetInteger(const QString& strKey, int32_t lngDefault) {
    return settings::GetPrivateProfileInt(m_section, strKey, lngDefault, m_fileName);
}

int32_t clsIniFile::SplitNullList(QStringList& list, QString text) {
    // Each element ends at the next NUL; an empty element ends the list. A moving start offset saves copying
    // the rest of the text for every element.
    int32_t i = 0;
    qsizetype start = 0;
    for (;;) {
        const qsizetype nul = text.indexOf(QChar(u'\0'), start);
        if (nul < 0 || nul == start) break;  // no NUL, or the empty entry that ends the list
        list.resize(qsizetype(i) + 1);       // elements 0 to i, keeping 0 to i - 1
        list[i] = text.sliced(start, nul - start);
        start = nul + 1;
        ++i;
    }
    return i;
}
