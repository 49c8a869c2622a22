// Runs a program with arguments and a text on its standard input, and collects its exit status,
// standard output and standard error. No shell comes between: the arguments reach the program as
// they are, whatever characters a path holds. For the tests of the terminal programs and for the
// reference solver (glpsol.h); safe to call from several threads at once.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <string>
#include <vector>

struct CProgramRun {
    int m_nStatus = -1;  // exit status, or -1 when the program did not exit normally
    std::string m_strOut;
    std::string m_strErr;
};

// With outputPath, standard output goes to that file (a device such as /dev/full too) instead of
// being collected.
inline CProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                              const std::string& input = "", const std::string& outputPath = "") {
    std::signal(SIGPIPE, SIG_IGN);  // a program that exits without reading its input
    // Made before the fork: the child of a process with threads may only exec.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Closed on exec, so that a program started meanwhile by another thread holds no end of them.
    int in[2], out[2], err[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        ::dup2(in[0], 0);
        if (outputPath.empty()) {
            ::dup2(out[1], 1);
        } else {
            const int fd = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd < 0) ::_exit(126);
            ::dup2(fd, 1);
            ::close(fd);
        }
        ::dup2(err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
        ::execvp(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    CProgramRun run;
    std::size_t written = 0;
    int inFd = in[1];
    if (input.empty()) {
        ::close(inFd);
        inFd = -1;
    } else {
        ::fcntl(inFd, F_SETFL, O_NONBLOCK);
    }
    bool outOpen = true, errOpen = true;
    char buffer[65536];
    while (outOpen || errOpen) {
        pollfd fds[3];
        nfds_t count = 0;
        if (outOpen) fds[count++] = {out[0], POLLIN, 0};
        if (errOpen) fds[count++] = {err[0], POLLIN, 0};
        if (inFd >= 0) fds[count++] = {inFd, POLLOUT, 0};
        if (::poll(fds, count, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (nfds_t i = 0; i < count; ++i) {
            if (!fds[i].revents) continue;
            if (fds[i].fd == inFd) {
                const ssize_t n = ::write(inFd, input.data() + written, input.size() - written);
                if (n > 0) written += static_cast<std::size_t>(n);
                if (n < 0 || written == input.size()) {
                    ::close(inFd);
                    inFd = -1;
                }
                continue;
            }
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n <= 0) {
                if (fds[i].fd == out[0])
                    outOpen = false;
                else
                    errOpen = false;
            } else {
                (fds[i].fd == out[0] ? run.m_strOut : run.m_strErr)
                    .append(buffer, static_cast<std::size_t>(n));
            }
        }
    }
    if (inFd >= 0) ::close(inFd);
    ::close(out[0]);
    ::close(err[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.m_nStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
