// crash_child.cpp: a program that installs the crash hooks and then faults
// in the way its first argument names; the crash-handler tests start it.
// Message boxes are answered at once and their texts appended to the file
// named by the second argument. The "log-" modes first write numbered lines
// to a communication log beside that file ("<second argument>.log").
#include "app/CrashHandler.h"
#include "app/LogManager.h"
#include "platform/core/MessageBox.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

// Outside an anonymous namespace, so the compiler cannot know every
// override and turn the virtual call into a direct one.
struct PureBase;
void CallTheHook(PureBase* object);

struct PureBase {
    // Inside the base constructor the object is still a PureBase: a pure call.
    PureBase() { CallTheHook(this); }
    virtual ~PureBase() = default;
    virtual void Hook() = 0;
};

struct PureDerived : PureBase {
    void Hook() override { printf("not pure\n"); }
};

// Out of line and opaque, so the call goes through the object's table.
__attribute__((noinline)) void CallTheHook(PureBase* object)
{
    asm volatile("" : "+r"(object));
    object->Hook();
}

namespace {

constexpr int kLoggedLines = 300;

void AccessViolation()
{
    *static_cast<volatile int*>(nullptr) = 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    const char* mode = argv[1];
    std::string messages = argv[2];
    AfxSetMessageBoxSink([messages](HWND, const CString& text, const CString&, UINT) {
        std::string utf8(WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr), '\0');
        WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr);
        if (FILE* file = fopen(messages.c_str(), "ab")) {
            fprintf(file, "%s\n", utf8.c_str());
            fclose(file);
        }
        return IDOK;
    });

    CCrashHandler handler;
    handler.InstallProcessHooks();
    handler.InstallThreadHooks();

    if (!strncmp(mode, "log-", 4)) {
        CLogManager log;
        log.SetFilePath(CString((messages + ".log").c_str()));
        for (int i = 0; i < kLoggedLines; ++i) {
            char line[16];
            int length = snprintf(line, sizeof line, "line %d", i);
            log.WriteLog(line, length);
        }
        mode += 4;
    }

    if (!strcmp(mode, "purecall")) {
        PureDerived object;
    } else if (!strcmp(mode, "access")) {
        AccessViolation();
    } else if (!strcmp(mode, "worker-access")) {
        std::thread worker(AccessViolation);
        worker.join();
    } else if (!strcmp(mode, "abort")) {
        abort();
    } else if (!strcmp(mode, "uncaught")) {
        throw std::runtime_error("nobody catches this");
    }
    return 3;  // no fault happened
}
