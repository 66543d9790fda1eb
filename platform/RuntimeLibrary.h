#pragma once

#include <QString>

namespace platform {

// A library loaded by name at run time through the system's ordinary search.
class RuntimeLibrary final {
public:
    RuntimeLibrary() = default;
    ~RuntimeLibrary();
    RuntimeLibrary(const RuntimeLibrary&) = delete;
    RuntimeLibrary& operator=(const RuntimeLibrary&) = delete;

    bool load(const char* name);
    bool isLoaded() const { return m_handle != nullptr; }
    QString errorString() const { return m_error; }

    // The entry's address, or null when the library has no such entry.
    void* entry(const char* name) const;

private:
    void* m_handle = nullptr;
    QString m_error;
};

} // namespace platform
