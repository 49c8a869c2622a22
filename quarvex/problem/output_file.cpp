#include "quarvex/problem/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

COutputFileFault SystemFault(int error) {
    return COutputFileFault{COutputFileFault::Kind::System, error};
}

// Writes all bytes; returns 0 or the errno of the failure.
int WriteAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<std::size_t>(written);
    }
    return 0;
}

// The name that `path` stands for once every symbolic link on its last part is followed; a
// relative link counts from the folder that holds it. Sets `error` (ELOOP) and returns nothing on
// a loop of links.
std::optional<std::string> FollowLinks(std::string path, int& error) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        std::vector<char> buffer(PATH_MAX + 1);
        const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
        if (length < 0 || static_cast<std::size_t>(length) >= buffer.size()) {
            error = length < 0 ? errno : ENAMETOOLONG;
            return std::nullopt;
        }
        const std::filesystem::path target(
            std::string(buffer.data(), static_cast<std::size_t>(length)));
        path = target.is_absolute() ? target.string()
                                    : (std::filesystem::path(path).parent_path() / target).string();
    }
    error = ELOOP;
    return std::nullopt;
}

// A device or a pipe: the bytes go into it.
std::optional<COutputFileFault> WriteInto(const std::string& target, std::string_view bytes) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return SystemFault(errno);
    int error = WriteAll(fd, bytes);
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) return SystemFault(error);
    return std::nullopt;
}

bool IsReadOnly(const std::string& target, const struct stat& info) {
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
    return ::access(target.c_str(), W_OK) != 0 && errno == EACCES;
}

}  // namespace

std::optional<COutputFileFault> WriteOutputFile(const std::string& path, std::string_view bytes) {
    int error = 0;
    const std::optional<std::string> resolved = FollowLinks(path, error);
    if (!resolved) return SystemFault(error);
    const std::string& target = *resolved;

    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    if (!existed && errno != ENOENT) return SystemFault(errno);
    if (existed) {
        if (S_ISDIR(old.st_mode)) return COutputFileFault{COutputFileFault::Kind::Folder, 0};
        if (!S_ISREG(old.st_mode)) return WriteInto(target, bytes);
        if (IsReadOnly(target, old)) return COutputFileFault{COutputFileFault::Kind::ReadOnly, 0};
    }

    // The new contents go to a short name beside the target, so that a name as long as the folder
    // allows still leaves room, and so that the rename that puts it in place stays in one folder.
    const std::filesystem::path folder = std::filesystem::path(target).parent_path();
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        const std::string name = ".~" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        temp = (folder / name).string();
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = errno;
        if (existed && (error == EACCES || error == EPERM))
            return COutputFileFault{COutputFileFault::Kind::FolderTakesNoFile, 0};
        return SystemFault(error);
    }
    error = WriteAll(fd, bytes);
    if (error == 0 && existed && ::fchmod(fd, old.st_mode & 07777) != 0) error = errno;
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temp.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        return SystemFault(error);
    }
    return std::nullopt;
}

std::string OutputFileFaultReason(const COutputFileFault& fault) {
    switch (fault.m_kind) {
        case COutputFileFault::Kind::Folder: return "it is a folder.";
        case COutputFileFault::Kind::ReadOnly: return "the file is read-only.";
        case COutputFileFault::Kind::FolderTakesNoFile:
            return "its folder takes no new files, and the file is not written over in place, "
                   "where a failure would lose it.";
        case COutputFileFault::Kind::System: break;
    }
    return std::string(std::strerror(fault.m_nError)) + ".";
}
