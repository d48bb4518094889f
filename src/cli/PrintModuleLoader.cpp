#include "cli/PrintModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>

namespace mdr::cli {

namespace {

// The folder of the running executable: the module is looked for there and nowhere else.
std::string executableFolder() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return {};
    const std::string executable(path, static_cast<size_t>(length));
    return executable.substr(0, executable.rfind('/'));
}

struct Loaded {
    const PrintModuleEntries* entries = nullptr;
    QString error;
    bool tried = false;
};

Loaded& loaded() {
    static Loaded state;
    return state;
}

}  // namespace

const PrintModuleEntries* loadPrintModule(QString* error) {
    Loaded& state = loaded();
    if (!state.tried) {
        state.tried = true;
        const std::string path = executableFolder() + "/" + MDR_PRINT_MODULE;
        void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            state.error = QString::fromLocal8Bit(::dlerror());
        } else if (auto entry = reinterpret_cast<const PrintModuleEntries* (*)()>(::dlsym(handle, kPrintModuleEntry))) {
            state.entries = entry();
        } else {
            state.error = QString::fromLocal8Bit(::dlerror());
        }
    }
    if (!state.entries && error) *error = state.error;
    return state.entries;
}

bool printModuleLoaded() { return loaded().entries != nullptr; }

}  // namespace mdr::cli
