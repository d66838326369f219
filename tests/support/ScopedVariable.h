#pragma once
// Sets (or unsets) an environment variable of the test process for a scope and puts the old value back.
#include <QByteArray>
#include <QtGlobal>
#include <optional>

class ScopedVariable {
  public:
    ScopedVariable(const char* name, const std::optional<QByteArray>& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        if (value) {
            qputenv(name, *value);
        } else {
            qunsetenv(name);
        }
    }
    ~ScopedVariable() {
        if (m_had) {
            qputenv(m_name, m_old);
        } else {
            qunsetenv(m_name);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

  private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};
