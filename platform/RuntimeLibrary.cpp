/*
 * Owns one dlopen handle: loading again closes the earlier library first, and the destructor
 * closes the last. Addresses taken from a library must not be used after that.
 */
#include "platform/RuntimeLibrary.h"

#include <dlfcn.h>

namespace platform {

RuntimeLibrary::~RuntimeLibrary() {
    if (m_handle)
        dlclose(m_handle);
}

bool RuntimeLibrary::load(const char* name) {
    if (m_handle) {
        dlclose(m_handle);
        m_handle = nullptr;
    }
    m_handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    m_error = m_handle ? QString() : QString::fromLocal8Bit(dlerror());
    return m_handle != nullptr;
}

void* RuntimeLibrary::entry(const char* name) const {
    return m_handle ? dlsym(m_handle, name) : nullptr;
}

} // namespace platform
