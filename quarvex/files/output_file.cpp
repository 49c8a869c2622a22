#include "quarvex/files/output_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "texts/utf8.h"

namespace {

// What a scratch output gathers before it writes.
constexpr std::size_t kScratchBuffer = 1 << 20;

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

// What goes into the file: a function that writes it all into `fd`, returning 0 or errno. It may
// be asked twice (a nameless file that cannot be named is given up for a named one).
using CContent = std::function<int(int fd)>;

// Copies the whole file open on `source`, from its start, into `fd`; 0 or errno.
int CopyAll(int fd, int source) {
    // A buffer the size of the file, up to 1 MB, and left unfilled: a small run's output (most
    // runs) would otherwise pay for clearing a whole megabyte, a fifth of a small problem's run.
    struct stat info {};
    const std::size_t size = ::fstat(source, &info) == 0 && info.st_size > 0
                                 ? static_cast<std::size_t>(info.st_size)
                                 : 0;
    const std::size_t room = std::clamp<std::size_t>(size, 4096, std::size_t{1} << 20);
    const std::unique_ptr<char[]> buffer(new char[room]);
    off_t at = 0;
    for (;;) {
        const ssize_t got = ::pread(source, buffer.get(), room, at);
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (got == 0) return 0;
        if (const int error =
                WriteAll(fd, std::string_view(buffer.get(), static_cast<std::size_t>(got))))
            return error;
        at += got;
    }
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
std::optional<COutputFileFault> WriteInto(const std::string& target, const CContent& content) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return SystemFault(errno);
    int error = content(fd);
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error != 0) return SystemFault(error);
    return std::nullopt;
}

bool IsReadOnly(const std::string& target, const struct stat& info) {
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
    return ::access(target.c_str(), W_OK) != 0 && errno == EACCES;
}

// Why a new file could not be made beside the target: a folder that refuses new files is told
// apart when there is an old file that a rename would have replaced.
COutputFileFault CreateFault(int error, bool existed) {
    if (existed && (error == EACCES || error == EPERM))
        return COutputFileFault{COutputFileFault::Kind::FolderTakesNoFile, 0};
    return SystemFault(error);
}

// Errors of fchown that only say the writer may not give the file that owner or group.
bool MayNotChown(int error) { return error == EPERM || error == EINVAL; }

// Gives the new file on `fd` the owner, group and permissions of the file `old` it replaces: the
// owner and group as far as the writer may set them, the permissions always. Returns 0 or errno.
int TakeOwnerAndMode(int fd, const struct stat& old) {
    struct stat now {};
    if (::fstat(fd, &now) != 0) return errno;
    // Owner first: a change of owner clears the set-user-ID and set-group-ID bits, which the
    // permissions then set again.
    if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        if (!MayNotChown(errno)) return errno;
        // Not root: the file stays the writer's, but a group the writer belongs to can be kept.
        if (now.st_gid != old.st_gid && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0 &&
            !MayNotChown(errno))
            return errno;
    }
    if (::fchmod(fd, old.st_mode & 07777) != 0) return errno;
    return 0;
}

// Writes the whole contents into the new file on `fd`, gives it what it takes over from the file
// `old` it replaces (when there is one) and waits until the contents are on the disk. 0 or errno.
int Fill(int fd, const CContent& content, const struct stat* old) {
    int error = content(fd);
    if (error == 0 && old != nullptr) error = TakeOwnerAndMode(fd, *old);
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    return error;
}

// Random letters for hidden names; a clash only costs another try.
std::uint64_t NextRandom(std::uint64_t& state) {
    // splitmix64
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The hidden names a new file waits under, beside the target, until it is renamed over it:
// ".NAME.quarvex-tmp-" and six letters. NAME is cut short, at the start of a character, where the
// whole would not fit the folder's longest name.
class CHiddenNames {
public:
    CHiddenNames(const std::string& folder, const std::string& name) : m_name(name) {
        if (::getrandom(&m_state, sizeof m_state, GRND_NONBLOCK) != sizeof m_state)
            m_state = static_cast<std::uint64_t>(::getpid()) * 0x100000001B3ull ^
                      static_cast<std::uint64_t>(std::time(nullptr));
        long longest = ::pathconf(folder.c_str(), _PC_NAME_MAX);
        if (longest <= 0) longest = NAME_MAX;
        const std::size_t room = static_cast<std::size_t>(longest);
        const std::size_t fixed = 1 + std::string_view(kSuffix).size() + kLetterCount;
        const std::size_t keep = room > fixed ? room - fixed : 0;
        if (m_name.size() > keep) {
            m_name.resize(CharacterStart(m_name, keep));
        }
    }

    std::string Next() {
        std::string name = Prefix();
        std::uint64_t bits = NextRandom(m_state);
        for (std::size_t k = 0; k < kLetterCount; ++k, bits /= kLetters.size())
            name += kLetters[bits % kLetters.size()];
        return name;
    }

    // Whether `name` is one of the hidden names of this target.
    bool IsOne(std::string_view name) const {
        const std::string prefix = Prefix();
        if (name.size() != prefix.size() + kLetterCount || name.substr(0, prefix.size()) != prefix)
            return false;
        return name.find_first_not_of(kLetters, prefix.size()) == std::string_view::npos;
    }

    static constexpr int kTries = 100;

private:
    std::string Prefix() const { return "." + m_name + kSuffix; }

    static constexpr const char* kSuffix = ".quarvex-tmp-";
    static constexpr std::size_t kLetterCount = 6;
    static constexpr std::string_view kLetters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string m_name;
    std::uint64_t m_state = 0;
};

// A writer holds an advisory lock (flock) on its new file for as long as the file may carry a
// hidden name, so that a later write can tell a hidden file that a killed writer left from one
// that a live writer is still filling or renaming: the system lets go of the lock however the
// writer ends. Nothing else tells them apart safely (a process id may by now name another,
// live process; a file's age says nothing about a writer that is slow). A file system that
// takes no locks makes both sides fail alike, and the hidden file is then kept.
// Returns 0 once the lock is held, EWOULDBLOCK when another holds it (a later write that took the
// new file for a stale one: it is about to remove it), or the error of a file system that takes
// no locks. Never waits.
int HoldWhileWriting(int fd) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
        if (errno != EINTR) return errno;
    }
}

// Removes the hidden files of the target (CHiddenNames) in `folder` that no writer holds: left by
// a writer killed between naming its file and renaming it over the target. A file whose lock is
// held, or that cannot be opened or locked, is kept; so is anything but a regular file.
void RemoveStaleHiddenFiles(const std::string& folder, const CHiddenNames& hidden) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir))
        if (hidden.IsOne(entry->d_name)) names.emplace_back(entry->d_name);
    ::closedir(dir);
    for (const std::string& name : names) {
        const std::string path = (std::filesystem::path(folder) / name).string();
        constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
        int fd = ::open(path.c_str(), O_RDONLY | kFlags);
        if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_WRONLY | kFlags);
        if (fd < 0) continue;
        struct stat opened {};
        struct stat named {};
        // The name must still lead to the file locked: it is the one removed.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 &&
            named.st_dev == opened.st_dev && named.st_ino == opened.st_ino)
            ::unlink(path.c_str());
        ::close(fd);
    }
}

// Gives the nameless file on `fd` the name `name`. Returns 0 or errno: EEXIST when the name is
// taken; any other error means the file could not be named this way.
int LinkUnnamed(int fd, const std::string& name) {
    const std::string self = DescriptorPath(fd);
    if (!self.empty() &&
        ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    const int error = self.empty() ? ENOENT : errno;
    if (error == EEXIST) return error;
    // Without /proc the descriptor itself can be named, by a writer that may search every folder.
    if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return 0;
    return errno == EEXIST ? EEXIST : error;
}

// What became of a nameless file that was to be put in place.
struct CPlacing {
    bool m_bNamed = false;  // it was given a name: m_nError says whether it is in place
    int m_nError = 0;
};

// Puts the complete nameless file on `fd` in place at `target`: a new name takes it directly; an
// existing file is replaced by a rename from a hidden name, which the file holds only between
// these two calls.
CPlacing PlaceUnnamed(int fd, const std::string& target, const std::filesystem::path& folder,
                      CHiddenNames& hidden, bool existed) {
    if (!existed) {
        const int error = LinkUnnamed(fd, target);
        if (error == 0) return {true, 0};
        if (error != EEXIST) return {false, error};
        // Something took the name since it was looked at: it is replaced like an old file.
    }
    for (int attempt = 0; attempt < CHiddenNames::kTries; ++attempt) {
        const std::string temp = (folder / hidden.Next()).string();
        const int error = LinkUnnamed(fd, temp);
        if (error == EEXIST) continue;
        if (error != 0) return {false, error};
        if (::rename(temp.c_str(), target.c_str()) == 0) return {true, 0};
        const int renameError = errno;
        ::unlink(temp.c_str());
        return {true, renameError};
    }
    return {false, EEXIST};
}

// The way left where no nameless file can be made or named: the bytes go to a new file under a
// hidden name beside the target, which is renamed over it when complete.
std::optional<COutputFileFault> WriteNamed(const std::string& target,
                                           const std::filesystem::path& folder,
                                           CHiddenNames& hidden, const CContent& content,
                                           const struct stat* old) {
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < CHiddenNames::kTries && fd < 0; ++attempt) {
        temp = (folder / hidden.Next()).string();
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
        if (fd < 0) continue;
        // Between the open and the lock another write may have taken the new, empty file for a
        // stale one, and holds it or has removed it: then it is given up for another name.
        const int held = HoldWhileWriting(fd);
        struct stat opened {};
        struct stat named {};
        if (held == EWOULDBLOCK ||
            (held == 0 && (::fstat(fd, &opened) != 0 || opened.st_nlink == 0 ||
                           ::lstat(temp.c_str(), &named) != 0 || named.st_dev != opened.st_dev ||
                           named.st_ino != opened.st_ino))) {
            ::close(fd);
            fd = -1;
            errno = EEXIST;
        }
    }
    if (fd < 0) return CreateFault(errno, old != nullptr);
    int error = Fill(fd, content, old);
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temp.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        return SystemFault(error);
    }
    return std::nullopt;
}

}  // namespace

int OpenUnnamedFile(const std::string& folder, int access, mode_t mode) {
    return ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | access | O_CLOEXEC, mode);
}

bool IsNoUnnamedFile(int error) {
    // EOPNOTSUPP: the file system makes none; EISDIR: a kernel that does not know O_TMPFILE opened
    // the folder itself; EINVAL, ENOSYS: what some network and user-space file systems say.
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOSYS;
}

std::string DescriptorPath(int fd) {
    std::string path = "/proc/self/fd/" + std::to_string(fd);
    struct stat viaPath {};
    struct stat viaFd {};
    if (::stat(path.c_str(), &viaPath) != 0 || ::fstat(fd, &viaFd) != 0) return {};
    if (viaPath.st_dev != viaFd.st_dev || viaPath.st_ino != viaFd.st_ino) return {};
    return path;
}

namespace {

std::optional<COutputFileFault> WriteContent(const std::string& path, const CContent& content) {
    int error = 0;
    const std::optional<std::string> resolved = FollowLinks(path, error);
    if (!resolved) return SystemFault(error);
    const std::string& target = *resolved;

    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    if (!existed && errno != ENOENT) return SystemFault(errno);
    if (existed) {
        if (S_ISDIR(old.st_mode)) return COutputFileFault{COutputFileFault::Kind::Folder, 0};
        if (!S_ISREG(old.st_mode)) return WriteInto(target, content);
        if (IsReadOnly(target, old)) return COutputFileFault{COutputFileFault::Kind::ReadOnly, 0};
    }
    const struct stat* replaced = existed ? &old : nullptr;

    // The new file is made in the target's folder, so that the rename that puts it in place stays
    // in one file system.
    const std::filesystem::path folder = std::filesystem::path(target).parent_path();
    const std::string folderName = folder.empty() ? std::string(".") : folder.string();
    CHiddenNames hidden(folderName, std::filesystem::path(target).filename().string());
    RemoveStaleHiddenFiles(folderName, hidden);

    const int fd = OpenUnnamedFile(folderName, O_WRONLY, 0666);
    if (fd < 0 && !IsNoUnnamedFile(errno)) return CreateFault(errno, existed);
    if (fd >= 0) {
        // Locked before it gets any name: no one can open it to lock it first.
        HoldWhileWriting(fd);
        error = Fill(fd, content, replaced);
        CPlacing placing;
        if (error == 0) placing = PlaceUnnamed(fd, target, folder, hidden, existed);
        // The contents are on the disk (fsync) before the file is named, so closing has nothing
        // left to report.
        ::close(fd);
        if (error != 0) return SystemFault(error);
        if (placing.m_bNamed) {
            if (placing.m_nError != 0) return SystemFault(placing.m_nError);
            return std::nullopt;
        }
    }
    return WriteNamed(target, folder, hidden, content, replaced);
}

}  // namespace

std::optional<COutputFileFault> WriteOutputFile(const std::string& path, std::string_view bytes) {
    return WriteContent(path, [bytes](int fd) { return WriteAll(fd, bytes); });
}

std::optional<COutputFileFault> WriteOutputFileFrom(const std::string& path, int source,
                                                    std::string_view head) {
    return WriteContent(path, [source, head](int fd) {
        const int error = WriteAll(fd, head);
        return error != 0 ? error : CopyAll(fd, source);
    });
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

CScratchOutput::CScratchOutput() {
    const char* tmp = std::getenv("TMPDIR");
    const std::string folder = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    m_fd = OpenUnnamedFile(folder, O_RDWR | O_EXCL, 0600);
    if (m_fd < 0 && IsNoUnnamedFile(errno)) {
        // No nameless files there: a named one, unlinked at once.
        std::string name = (std::filesystem::path(folder) / "quarvex-output-XXXXXX").string();
        m_fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (m_fd >= 0) ::unlink(name.c_str());
    }
    if (m_fd < 0) m_nError = errno;
    m_buffer.reserve(kScratchBuffer);
}

CScratchOutput::~CScratchOutput() {
    if (m_fd >= 0) ::close(m_fd);
}

void CScratchOutput::Append(std::string_view bytes) {
    if (m_nError != 0) return;
    if (m_buffer.size() + bytes.size() > kScratchBuffer) {
        Flush();
        if (bytes.size() >= kScratchBuffer) {
            if (m_nError == 0) m_nError = WriteAll(m_fd, bytes);
            return;
        }
    }
    m_buffer.append(bytes);
}

int CScratchOutput::Flush() {
    if (m_nError == 0 && !m_buffer.empty()) m_nError = WriteAll(m_fd, m_buffer);
    m_buffer.clear();
    return m_nError;
}

int CScratchOutput::CopyTo(int fd) {
    if (Flush() != 0) return m_nError;
    return CopyAll(fd, m_fd);
}
