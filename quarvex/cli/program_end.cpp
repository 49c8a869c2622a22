#include "quarvex/cli/program_end.h"

#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>
#include <optional>

#include "quarvex/numbers/fraction.h"

namespace {

// The reason (errno, possibly 0) of the first write to standard output that failed.
std::optional<int> g_outputError;

// Writes the texts in order and flushes them, keeping the reason of a failure.
void PrintAll(const std::string* texts, std::size_t count) {
    if (g_outputError) return;
    errno = 0;
    for (std::size_t i = 0; i < count; ++i) std::cout << texts[i];
    std::cout << std::flush;
    if (!std::cout) g_outputError = errno;
}

}  // namespace

void Print(const std::string& text) { PrintAll(&text, 1); }

void Print(const std::vector<std::string>& pieces) { PrintAll(pieces.data(), pieces.size()); }

void Print(CScratchOutput& made) {
    if (g_outputError) return;
    errno = 0;
    std::cout << std::flush;
    if (!std::cout) {
        g_outputError = errno;
        return;
    }
    if (const int error = made.CopyTo(STDOUT_FILENO); error != 0) g_outputError = error;
}

int CloseOutput(const char* program, int status) {
    if (!g_outputError) {
        errno = 0;
        if (std::fflush(stdout) != 0 || ::close(STDOUT_FILENO) != 0) g_outputError = errno;
    }
    if (!g_outputError) return status;
    // Written piece by piece: the message must come out also when memory has run out.
    std::cerr << program << ": cannot write the output";
    if (*g_outputError != 0) std::cerr << ": " << std::strerror(*g_outputError);
    std::cerr << '\n';
    return status == 0 ? 1 : status;
}

namespace {

const char* g_program = "";

// GMP found no memory: the run's memory message and exit status 1, from where it stands (GMP
// cannot be left by an exception). Standard output has nothing of the run yet: it gets its text
// only once the run is through. Written without allocating.
[[noreturn]] void EndForGmpMemory() {
    const char* const parts[] = {g_program, ": ", CFractionMemory().what(), "\n"};
    for (const char* part : parts) {
        std::size_t left = std::strlen(part);
        while (left > 0) {
            const ssize_t written = ::write(STDERR_FILENO, part, left);
            if (written <= 0) {
                if (written < 0 && errno == EINTR) continue;
                break;
            }
            part += written;
            left -= static_cast<std::size_t>(written);
        }
    }
    std::_Exit(1);
}

}  // namespace

int RunProgram(const char* program, const std::function<int()>& work) {
    g_program = program;
    SetGmpMemoryEnd(EndForGmpMemory);
    // The handlers allocate nothing, so that none of them can fail in turn when memory is short.
    try {
        return work();
    } catch (const Answered& answered) {
        Print(answered.text);
        Print("\n");
        return 0;
    } catch (const Refused& refused) {
        std::cerr << program << ": " << refused.message << '\n';
        return 2;
    } catch (const Failed& failed) {
        std::cerr << program << ": " << failed.message << '\n';
        return 1;
    } catch (const std::bad_alloc&) {
        std::cerr << program << ": " << CFractionMemory().what() << '\n';
        return 1;
    } catch (const std::exception& error) {
        std::cerr << program << ": internal fault: " << error.what() << '\n';
        return 1;
    } catch (...) {
        std::cerr << program << ": internal fault\n";
        return 1;
    }
}
