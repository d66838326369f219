#pragma once
// The system's conversion of code page 932 (Shift_JIS with the vendor's extensions): glibc's iconv "CP932" on
// POSIX systems, MultiByteToWideChar and WideCharToMultiByte on Windows, whose own conversion is the reference
// there. The settings engine builds its decoding table from it and encodes through it.
#include <QByteArray>
#include <QString>
#include <cstddef>

namespace platform {

// One conversion from code page 932 to UTF-16, open for as long as the object lives.
class Cp932Decoder {
  public:
    Cp932Decoder();
    ~Cp932Decoder();
    Cp932Decoder(const Cp932Decoder&) = delete;
    Cp932Decoder& operator=(const Cp932Decoder&) = delete;

    // False where the system has no such conversion.
    bool available() const { return m_available; }
    // The one UTF-16 unit that the length (1 or 2) bytes stand for; U+FFFD where the code page maps them to no
    // character, or to more than one unit.
    char16_t decode(const char* bytes, size_t length) const;

  private:
    void* m_handle = nullptr;
    bool m_available = false;
};

// The text in code page 932. A character that code page 932 cannot hold becomes one '?'; where the system has no
// such conversion, every character beyond ASCII does.
QByteArray EncodeCp932(const QString& text);

}  // namespace platform
