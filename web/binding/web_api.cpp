// The module's entry points, called from JavaScript (web/page/engine.js): one command in, one
// answer out, both JSON in UTF-8, plus the byte buffer of problem files. One session per module;
// the page runs the module in a Web Worker of its own.
#include <emscripten/emscripten.h>

#include <string>

#include "web/binding/web_session.h"

// The worker tells the page how many steps "Авто" or "Результат" has taken (Module.onProgress,
// when the loader's caller set one).
EM_JS(void, qv_report_progress, (int steps), {
    if (Module["onProgress"]) Module["onProgress"](steps);
});

namespace {

CWebSession& Session() {
    static CWebSession session;
    return session;
}

std::string& Answer() {
    static std::string answer;
    return answer;
}

}  // namespace

extern "C" {

// The answer stays valid until the next command.
EMSCRIPTEN_KEEPALIVE const char* qv_command(const char* request) {
    static bool progressSet = false;
    if (!progressSet) {
        Session().SetProgress([](int steps) { qv_report_progress(steps); });
        progressSet = true;
    }
    Answer() = Session().Command(request);
    return Answer().c_str();
}

// Room for `size` bytes of a problem file, which "fromFile" then reads.
EMSCRIPTEN_KEEPALIVE char* qv_bytes_resize(int size) {
    std::string& bytes = Session().Bytes();
    bytes.assign(static_cast<std::size_t>(size < 0 ? 0 : size), '\0');
    return bytes.data();
}

// The bytes "toFile" wrote.
EMSCRIPTEN_KEEPALIVE const char* qv_bytes_data() { return Session().Bytes().data(); }
EMSCRIPTEN_KEEPALIVE int qv_bytes_size() { return static_cast<int>(Session().Bytes().size()); }
}
