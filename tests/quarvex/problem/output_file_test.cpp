// The program's output files (the bytes alone, the problem file, the workbook) against whatever
// stands at the name: links, pipes, devices, read-only files, folders that take no new files, a
// full disk, the longest names, files of other owners; on systems with and without nameless files
// and /proc; and killed half way. Each writer meets the same targets.
#include "quarvex/files/output_file.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "quarvex/outputs/workbook.h"
#include "quarvex/problem/problem_file.h"
#include "tests/support/full_disk.h"
#include "tests/support/typed_problem_fixture.h"

namespace fs = std::filesystem;

namespace {

std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void WriteWhole(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

unsigned Mode(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// One of the program's output files: how it is written, what it says when it is refused, and how
// its contents are told from the old bytes.
struct Writer {
    const char* name;
    const char* extension;
    // The fault message, or nothing on success.
    std::function<std::optional<std::string>(const std::string& path)> write;
    // The words its message uses for a read-only file, a folder, a folder that takes no new file.
    const char* readOnly;
    const char* folder;
    const char* folderTakesNoFile;
    // Whether bytes are this writer's contents.
    std::function<bool(const std::string& bytes)> isContents;
};

const std::string kBytes = "new contents\r\n";

std::string ProblemBytes() { return std::get<std::string>(ProblemToFileText(TwoSlackExample())); }

const std::vector<CSnapshot> kSnapshots = {
    {{"Базис", "БП", "x 1"}, {"x1", "7/2", "1"}, {"ИС", "7/2", "0"}},
};

std::ostream& operator<<(std::ostream& out, const Writer& writer) { return out << writer.name; }

const Writer kWriters[] = {
    {"bytes", ".txt",
     [](const std::string& path) -> std::optional<std::string> {
         const std::optional<COutputFileFault> fault = WriteOutputFile(path, kBytes);
         if (!fault) return std::nullopt;
         switch (fault->m_kind) {
             case COutputFileFault::Kind::Folder: return "folder";
             case COutputFileFault::Kind::ReadOnly: return "read-only";
             case COutputFileFault::Kind::FolderTakesNoFile: return "no new file";
             case COutputFileFault::Kind::System: break;
         }
         return std::string(std::strerror(fault->m_nError));
     },
     "read-only", "folder", "no new file",
     [](const std::string& bytes) { return bytes == kBytes; }},
    {"problem file", ".txt",
     [](const std::string& path) -> std::optional<std::string> {
         if (const auto fault = WriteProblemFile(path, TwoSlackExample()))
             return fault->m_strMessage;
         return std::nullopt;
     },
     "только для чтения", "это папка", "в его папке нельзя создавать файлы",
     [](const std::string& bytes) { return bytes == ProblemBytes(); }},
    {"workbook", ".xlsx",
     [](const std::string& path) -> std::optional<std::string> {
         const CWorkbookResult written = WriteSnapshotsWorkbook(path, kSnapshots, 1, 1);
         if (!written) return written.m_strError;
         return std::nullopt;
     },
     "read-only", "it is a folder", "its folder takes no new files",
     // A workbook carries the time it was made, so only its zip signature is known.
     [](const std::string& bytes) { return bytes.rfind("PK\x03\x04", 0) == 0; }},
};

// How a child process ended, and what its work wrote to the pipe.
struct ChildEnd {
    bool exited = false;
    int code = 0;    // exit status, when exited
    int signal = 0;  // the signal that ended it, otherwise
    std::string out;
};

// Runs `work` in a child process, which ends with status 0 after it; `work` may end it sooner.
ChildEnd RunInChild(const std::function<std::string()>& work) {
    ChildEnd end;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return end;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        const std::string out = work();
        ssize_t ignored = ::write(pipeFds[1], out.data(), out.size());
        (void)ignored;
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        end.out.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    end.exited = WIFEXITED(status);
    end.code = end.exited ? WEXITSTATUS(status) : 0;
    end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return end;
}

// Gives up root for the user nobody, keeping the supplementary `groups`; false when it cannot.
bool BecomeNobody(const std::vector<gid_t>& groups = {}) {
    return ::setgroups(groups.size(), groups.data()) == 0 && ::setgid(65534) == 0 &&
           ::setuid(65534) == 0;
}

// Runs `work` where permission bits are enforced: as root, in a child process that has given up
// root for the user nobody (a member of `groups` besides); otherwise right here. Returns what
// `work` returned, or nothing when root cannot be given up here.
std::optional<std::string> WithoutRoot(const std::function<std::string()>& work,
                                       const std::vector<gid_t>& groups = {}) {
    if (::geteuid() != 0) return work();
    const ChildEnd end = RunInChild([&]() -> std::string {
        if (!BecomeNobody(groups)) ::_exit(3);
        return work();
    });
    if (!end.exited || end.code != 0) return std::nullopt;
    return end.out;
}

// A rule of a system-call filter: calls of `call` (where `flagArgument` >= 0, only those whose
// argument of that number has one of `flagBits` set) get `action`.
struct SyscallRule {
    long call;
    int flagArgument;
    std::uint32_t flagBits;
    std::uint32_t action;
};

// Installs the rules for the rest of this process's life; false where no filter can be installed.
bool InstallSyscallRules(const std::vector<SyscallRule>& rules) {
#if defined(__x86_64__)
    constexpr std::uint32_t kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr std::uint32_t kArch = AUDIT_ARCH_AARCH64;
#else
    return false;
#endif
    auto load = [](std::size_t offset) {
        const sock_filter statement =
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, static_cast<std::uint32_t>(offset));
        return statement;
    };
    std::vector<sock_filter> program = {
        load(offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        load(offsetof(seccomp_data, nr)),
    };
    for (const SyscallRule& rule : rules) {
        const auto call = static_cast<std::uint32_t>(rule.call);
        if (rule.flagArgument < 0) {
            program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, call, 0, 1));
            program.push_back(BPF_STMT(BPF_RET | BPF_K, rule.action));
            continue;
        }
        // The low half of the 64-bit argument (both architectures above are little-endian); the
        // call number is loaded again for the next rule.
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, call, 0, 4));
        program.push_back(load(offsetof(seccomp_data, args) + 8 * std::size_t(rule.flagArgument)));
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, rule.flagBits, 0, 1));
        program.push_back(BPF_STMT(BPF_RET | BPF_K, rule.action));
        program.push_back(load(offsetof(seccomp_data, nr)));
    }
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

// The system a writer meets: whether the file system makes nameless files (and if not, what it
// answers), whether /proc is there, whether the writer is root.
struct System {
    const char* name;
    int noUnnamedFiles;  // 0, or the error every open with O_TMPFILE gets
    bool noProc;
    bool notRoot;
};

const System kNamelessFiles{"nameless files", 0, false, false};
const System kNoNamelessFiles{"a file system without nameless files", EOPNOTSUPP, false, false};
const System kNoProcNotRoot{"no /proc, not root", 0, true, true};
const System kSystems[] = {
    kNamelessFiles,
    kNoNamelessFiles,
    {"a kernel without nameless files", EISDIR, false, false},
    {"no /proc", 0, true, false},
    kNoProcNotRoot,
    {"no /proc and no nameless files, not root", EOPNOTSUPP, true, true},
};

// Turns this (child) process into one on `system`; false where that cannot be done here.
bool Enter(const System& system) {
    if (system.noProc) {
        // A mount table of its own, in which /proc is gone.
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::umount2("/proc", MNT_DETACH) != 0)
            return false;
    }
    if (system.notRoot && ::geteuid() == 0 && !BecomeNobody()) return false;
    if (system.noUnnamedFiles != 0) {
        const auto refuse = SECCOMP_RET_ERRNO |
                            (static_cast<std::uint32_t>(system.noUnnamedFiles) & SECCOMP_RET_DATA);
        const std::uint32_t tmpFile = O_TMPFILE & ~O_DIRECTORY;
        std::vector<SyscallRule> rules = {{SYS_openat, 2, tmpFile, refuse}};
#ifdef SYS_open
        rules.push_back({SYS_open, 1, tmpFile, refuse});
#endif
        if (!InstallSyscallRules(rules)) return false;
    }
    return true;
}

// The calls that give a finished file its name beside or at the target.
std::vector<SyscallRule> NamingCalls(std::uint32_t action) {
    std::vector<SyscallRule> rules = {{SYS_linkat, -1, 0, action}, {SYS_renameat, -1, 0, action}};
#ifdef SYS_renameat2
    rules.push_back({SYS_renameat2, -1, 0, action});
#endif
#ifdef SYS_rename
    rules.push_back({SYS_rename, -1, 0, action});
#endif
#ifdef SYS_link
    rules.push_back({SYS_link, -1, 0, action});
#endif
    return rules;
}

// The calls that rename a finished file over the target.
std::vector<SyscallRule> RenameCalls(std::uint32_t action) {
    std::vector<SyscallRule> rules = {{SYS_renameat, -1, 0, action}};
#ifdef SYS_renameat2
    rules.push_back({SYS_renameat2, -1, 0, action});
#endif
#ifdef SYS_rename
    rules.push_back({SYS_rename, -1, 0, action});
#endif
    return rules;
}

// Whether `name` is the hidden name a new file for `target` waits under: ".NAME.quarvex-tmp-" and
// six letters, NAME shortened to fit.
bool IsHiddenNameOf(const std::string& name, const std::string& target) {
    static const std::string kSuffix = ".quarvex-tmp-";
    if (name.size() < 1 + kSuffix.size() + 6 || name[0] != '.') return false;
    const std::size_t at = name.size() - 6 - kSuffix.size();
    if (name.compare(at, kSuffix.size(), kSuffix) != 0) return false;
    const std::string kept = name.substr(1, at - 1);
    return !kept.empty() && target.compare(0, kept.size(), kept) == 0;
}

struct Owner {
    uid_t uid;
    gid_t gid;
    unsigned mode;
};

Owner OwnerOf(const fs::path& path) {
    struct stat info {};
    ::stat(path.c_str(), &info);
    return {info.st_uid, info.st_gid, info.st_mode & 07777u};
}

class OutputFile : public ::testing::TestWithParam<Writer> {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("quarvex_output_file_" + std::to_string(::getpid()) +
                                             "_" + std::to_string(m_serial++));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        fs::permissions(m_dir, fs::perms(0755));
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(m_dir / "locked", fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(m_dir, ec);
    }
    const Writer& W() const { return GetParam(); }
    fs::path Target(const char* stem) const { return m_dir / (stem + std::string(W().extension)); }
    // A folder for the targets and a temporary folder of run k of a child process, both open to
    // every user.
    std::pair<fs::path, fs::path> FoldersForRun(int k) const {
        const fs::path out = m_dir / ("out" + std::to_string(k));
        const fs::path temp = m_dir / ("tmp" + std::to_string(k));
        for (const fs::path& folder : {out, temp}) {
            fs::create_directories(folder);
            fs::permissions(folder, fs::perms(0777));
        }
        return {out, temp};
    }
    // The names in the folder, to see that no temporary file is left.
    std::vector<std::string> Names(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path m_dir;
    static inline int m_serial = 0;
};

TEST_P(OutputFile, NewAndExistingRegularFilesAreReplacedWhole) {
    const fs::path fresh = Target("fresh");
    EXPECT_EQ(W().write(fresh.string()), std::nullopt);
    EXPECT_TRUE(W().isContents(ReadWhole(fresh)));

    const fs::path existing = Target("existing");
    WriteWhole(existing, "old");
    fs::permissions(existing, fs::perms(0640));
    EXPECT_EQ(W().write(existing.string()), std::nullopt);
    EXPECT_TRUE(W().isContents(ReadWhole(existing)));
    EXPECT_EQ(Mode(existing), 0640u) << "the replaced file keeps its permissions";

    // The longest name a folder holds: 255 bytes with the extension.
    const std::string stem(255 - std::string(W().extension).size(), 'a');
    const fs::path longest = m_dir / (stem + W().extension);
    EXPECT_EQ(W().write(longest.string()), std::nullopt);
    EXPECT_TRUE(W().isContents(ReadWhole(longest)));
    WriteWhole(longest, "old");
    EXPECT_EQ(W().write(longest.string()), std::nullopt) << "replacing it too";
    EXPECT_TRUE(W().isContents(ReadWhole(longest)));

    EXPECT_EQ(Names(m_dir).size(), 3u) << "no temporary file is left";
}

TEST_P(OutputFile, LinksAreFollowedAndDevicesAndPipesWrittenInto) {
    // A link, a relative link to that link, and a link whose target does not exist yet.
    const fs::path file = m_dir / "sub" / "file";
    fs::create_directories(file.parent_path());
    WriteWhole(file, "old");
    fs::create_symlink(file, m_dir / "link");
    fs::create_symlink("link", m_dir / "relative");
    fs::create_symlink("sub/new", m_dir / "dangling");
    for (const char* name : {"link", "relative"}) {
        WriteWhole(file, "old");
        EXPECT_EQ(W().write((m_dir / name).string()), std::nullopt) << name;
        EXPECT_TRUE(fs::is_symlink(m_dir / name)) << name << " is still a link";
        EXPECT_TRUE(W().isContents(ReadWhole(file))) << name;
    }
    EXPECT_EQ(W().write((m_dir / "dangling").string()), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(m_dir / "dangling"));
    EXPECT_TRUE(W().isContents(ReadWhole(m_dir / "sub" / "new")));

    // A pipe: the reader gets the contents, and the pipe stays a pipe. The reader is open before
    // the write, and the pipe holds the whole of these small contents.
    const fs::path fifo = m_dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(W().write(fifo.string()), std::nullopt);
    std::string received;
    char buffer[65536];
    for (ssize_t got; (got = ::read(reader, buffer, sizeof buffer)) > 0;)
        received.append(buffer, static_cast<std::size_t>(got));
    ::close(reader);
    EXPECT_TRUE(W().isContents(received));
    EXPECT_TRUE(fs::is_fifo(fifo));

    // Devices: the bytes go into them, and a device that fails the write says so. Root writes
    // into device nodes of its own, so that a fault cannot replace the system's; any other user
    // may not replace those and writes into them.
    fs::path null = m_dir / "null";
    fs::path full = m_dir / "full";
    if (::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
        ::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
        if (::geteuid() == 0) GTEST_SKIP() << "device nodes cannot be made here";
        null = "/dev/null";
        full = "/dev/full";
    }
    EXPECT_EQ(W().write(null.string()), std::nullopt);
    EXPECT_TRUE(fs::is_character_file(null)) << "the device is not replaced by a file";
    const std::optional<std::string> refused = W().write(full.string());
    ASSERT_TRUE(refused.has_value());
    EXPECT_NE(refused->find("No space left on device"), std::string::npos) << *refused;
    EXPECT_TRUE(fs::is_character_file(full));
}

TEST_P(OutputFile, RefusedTargetsKeepTheirBytes) {
    // Read-only by its mode, as editors judge it, also for root.
    const fs::path readOnly = Target("read-only");
    WriteWhole(readOnly, "old");
    fs::permissions(readOnly, fs::perms(0444));
    std::optional<std::string> refused = W().write(readOnly.string());
    ASSERT_TRUE(refused.has_value());
    EXPECT_NE(refused->find(W().readOnly), std::string::npos) << *refused;
    EXPECT_EQ(ReadWhole(readOnly), "old");
    EXPECT_EQ(Mode(readOnly), 0444u);

    refused = W().write(m_dir.string());
    ASSERT_TRUE(refused.has_value());
    EXPECT_NE(refused->find(W().folder), std::string::npos) << *refused;

    // A writable file in a folder that takes no new files is not written over in place.
    const fs::path locked = m_dir / "locked";
    fs::create_directories(locked);
    const fs::path inside = locked / ("file" + std::string(W().extension));
    WriteWhole(inside, "old");
    fs::permissions(inside, fs::perms(0666));
    fs::permissions(locked, fs::perms(0555));
    const Writer& writer = W();
    const std::optional<std::string> answer = WithoutRoot([&] {
        const std::optional<std::string> fault = writer.write(inside.string());
        return fault ? *fault : std::string("written");
    });
    if (!answer) GTEST_SKIP() << "root cannot be given up here to enforce the folder's mode";
    EXPECT_NE(answer->find(W().folderTakesNoFile), std::string::npos) << *answer;
    EXPECT_EQ(ReadWhole(inside), "old");
    EXPECT_EQ(Names(locked), std::vector<std::string>{inside.filename().string()});
}

TEST_P(OutputFile, FullDiskKeepsTheOldFile) {
    const CFullDisk disk(m_dir / "disk");
    if (!disk.Mounted()) GTEST_SKIP() << "no small disk can be mounted here";
    const fs::path existing = disk.Folder() / ("problem" + std::string(W().extension));
    WriteWhole(existing, "old");
    disk.Fill();
    const std::optional<std::string> refused = W().write(existing.string());
    ASSERT_TRUE(refused.has_value());
    EXPECT_NE(refused->find("No space left on device"), std::string::npos) << *refused;
    EXPECT_EQ(ReadWhole(existing), "old");
    EXPECT_EQ(Names(disk.Folder()),
              (std::vector<std::string>{CFullDisk::kFiller, existing.filename().string()}));
}

// On every system: a new file, a replaced one (which keeps its owner and permissions), and the
// longest names, each whole, with nothing left beside them or in the temporary folder.
TEST_P(OutputFile, EverySystemWritesWholeFilesAndLeavesNothingBehind) {
    std::vector<std::string> notHere;
    int k = 0;
    for (const System& system : kSystems) {
        SCOPED_TRACE(system.name);
        const bool asRoot = ::geteuid() == 0 && !system.notRoot;
        const auto [out, temp] = FoldersForRun(k++);
        const std::string stem(255 - std::string(W().extension).size(), 'a');
        const fs::path fresh = out / ("fresh" + std::string(W().extension));
        const fs::path existing = out / ("existing" + std::string(W().extension));
        const fs::path longestNew = out / (stem + W().extension);
        const fs::path longestOld = out / ("b" + stem.substr(1) + W().extension);
        WriteWhole(existing, "old");
        WriteWhole(longestOld, "old");
        const unsigned mode = asRoot ? 0640u : 0666u;
        fs::permissions(existing, fs::perms(mode));
        fs::permissions(longestOld, fs::perms(0666));
        if (asRoot) {
            ASSERT_EQ(::chown(existing.c_str(), 12345, 12346), 0);
        }

        const Writer& writer = W();
        const ChildEnd end = RunInChild([&]() -> std::string {
            if (!Enter(system)) ::_exit(77);
            ::setenv("TMPDIR", temp.c_str(), 1);
            std::string faults;
            for (const fs::path& target : {fresh, existing, longestNew, longestOld})
                if (const std::optional<std::string> fault = writer.write(target.string()))
                    faults += target.filename().string() + ": " + *fault + "\n";
            return faults;
        });
        if (end.exited && end.code == 77) {
            notHere.push_back(system.name);
            continue;
        }
        ASSERT_TRUE(end.exited && end.code == 0) << "signal " << end.signal;
        EXPECT_EQ(end.out, "");
        for (const fs::path& target : {fresh, existing, longestNew, longestOld})
            EXPECT_TRUE(W().isContents(ReadWhole(target))) << target.filename();
        const Owner owner = OwnerOf(existing);
        EXPECT_EQ(owner.mode, mode);
        if (asRoot) {
            EXPECT_EQ(owner.uid, 12345u);
            EXPECT_EQ(owner.gid, 12346u);
        }
        std::vector<std::string> expected = {fresh.filename(), existing.filename(),
                                             longestNew.filename(), longestOld.filename()};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Names(out), expected);
        EXPECT_EQ(Names(temp), std::vector<std::string>{});
    }
    if (!notHere.empty()) {
        std::string names;
        for (const std::string& name : notHere) names += " «" + name + "»";
        GTEST_SKIP() << "cannot be made here:" << names;
    }
}

// A writer killed while it writes, or once the file is complete but before it has its name,
// leaves the old file as it was and no file behind where the system makes nameless files.
// Elsewhere it may leave one file beside the target whose name says what it is; without /proc
// the workbook's private file keeps its name while the library writes it.
TEST_P(OutputFile, KilledWriterLeavesNoFileBehind) {
    struct Kill {
        const char* stage;
        bool whileWriting;  // otherwise, at the first call that names a file
    };
    const Kill kills[] = {{"while writing", true}, {"before naming", false}};
    int k = 0;
    for (const System* system : {&kNamelessFiles, &kNoNamelessFiles, &kNoProcNotRoot}) {
        for (const Kill& kill : kills) {
            for (const bool existed : {false, true}) {
                SCOPED_TRACE(std::string(system->name) + ", " + kill.stage +
                             (existed ? ", replacing a file" : ", a new file"));
                const auto [out, temp] = FoldersForRun(k++);
                const fs::path target = out / ("problem" + std::string(W().extension));
                if (existed) {
                    WriteWhole(target, "old");
                    fs::permissions(target, fs::perms(0666));
                }
                const Writer& writer = W();
                const ChildEnd end = RunInChild([&]() -> std::string {
                    if (!Enter(*system)) ::_exit(77);
                    ::setenv("TMPDIR", temp.c_str(), 1);
                    if (kill.whileWriting) {
                        // Past 8 bytes of any file the process is killed, as by kill -9.
                        std::signal(SIGXFSZ, [](int) { ::kill(::getpid(), SIGKILL); });
                        const rlimit limit{8, 8};
                        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(4);
                    } else if (!InstallSyscallRules(NamingCalls(SECCOMP_RET_KILL_PROCESS))) {
                        ::_exit(77);
                    }
                    const std::optional<std::string> fault = writer.write(target.string());
                    return fault ? *fault : std::string("written");
                });
                if (end.exited && end.code == 77) GTEST_SKIP() << system->name;
                ASSERT_FALSE(end.exited) << end.code << ": " << end.out;
                EXPECT_EQ(end.signal, kill.whileWriting ? SIGKILL : SIGSYS);
                if (existed) {
                    EXPECT_EQ(ReadWhole(target), "old");
                } else {
                    EXPECT_FALSE(fs::exists(target));
                }

                std::vector<std::string> beside;
                for (const std::string& name : Names(out))
                    if (name != target.filename()) beside.push_back(name);
                const bool named = system->noUnnamedFiles != 0;
                if (!named) {
                    EXPECT_EQ(beside, std::vector<std::string>{});
                } else {
                    // Written under its hidden name from the start: once complete, it is there.
                    EXPECT_LE(beside.size(), 1u);
                    if (!kill.whileWriting) {
                        EXPECT_EQ(beside.size(), 1u);
                    }
                    for (const std::string& name : beside)
                        EXPECT_TRUE(IsHiddenNameOf(name, target.filename())) << name;
                }
                const std::vector<std::string> scratch = Names(temp);
                if (system->noProc && kill.whileWriting) {
                    EXPECT_LE(scratch.size(), 1u);
                    for (const std::string& name : scratch)
                        EXPECT_EQ(name.rfind("quarvex-workbook-", 0), 0u) << name;
                } else {
                    EXPECT_EQ(scratch, std::vector<std::string>{});
                }
            }
        }
    }
}

// A writer killed at the rename leaves its complete file under its hidden name, on every system;
// the next write of the same target removes it, as no writer holds it any more.
TEST_P(OutputFile, FileLeftByAWriterKilledAtTheRenameGoesWithTheNextWrite) {
    int k = 0;
    for (const System* system : {&kNamelessFiles, &kNoNamelessFiles, &kNoProcNotRoot}) {
        SCOPED_TRACE(system->name);
        const auto [out, temp] = FoldersForRun(k++);
        const fs::path target = out / ("problem" + std::string(W().extension));
        WriteWhole(target, "old");
        fs::permissions(target, fs::perms(0666));
        const Writer& writer = W();
        const ChildEnd end = RunInChild([&]() -> std::string {
            if (!Enter(*system)) ::_exit(77);
            ::setenv("TMPDIR", temp.c_str(), 1);
            if (!InstallSyscallRules(RenameCalls(SECCOMP_RET_KILL_PROCESS))) ::_exit(77);
            const std::optional<std::string> fault = writer.write(target.string());
            return fault ? *fault : std::string("written");
        });
        if (end.exited && end.code == 77) GTEST_SKIP() << system->name;
        ASSERT_FALSE(end.exited) << end.code << ": " << end.out;
        EXPECT_EQ(end.signal, SIGSYS);
        EXPECT_EQ(ReadWhole(target), "old");
        std::vector<std::string> names = Names(out);
        ASSERT_EQ(names.size(), 2u);
        const std::string& left = names[0] == target.filename() ? names[1] : names[0];
        EXPECT_TRUE(IsHiddenNameOf(left, target.filename())) << left;

        EXPECT_EQ(writer.write(target.string()), std::nullopt);
        EXPECT_TRUE(W().isContents(ReadWhole(target)));
        EXPECT_EQ(Names(out), std::vector<std::string>{target.filename()});
    }
}

// What a write removes beside its target: a hidden file of the target that no writer holds. A
// file that a live writer holds (its lock on another descriptor) is kept, and so is whatever
// only looks like one: another target's, a name of other letters, a folder, a link.
TEST_P(OutputFile, OnlyHiddenFilesNoWriterHoldsAreRemoved) {
    const fs::path target = Target("problem");
    const std::string hidden = "." + target.filename().string() + ".quarvex-tmp-";
    WriteWhole(target, "old");
    const fs::path stale = m_dir / (hidden + "Ab3xYz");
    const fs::path held = m_dir / (hidden + "q1W2e3");
    const fs::path another =
        m_dir / (".other" + std::string(W().extension) + ".quarvex-tmp-Ab3xYz");
    const fs::path otherLetters = m_dir / (hidden + "abc-ef");
    const fs::path tooShort = m_dir / (hidden + "abcde");
    const fs::path folder = m_dir / (hidden + "folder");
    const fs::path folderOfSix = m_dir / (hidden + "dir123");
    const fs::path link = m_dir / (hidden + "link12");
    for (const fs::path& file : {stale, held, another, otherLetters, tooShort})
        WriteWhole(file, "left");
    // A stale file the writer could not read is removed too.
    fs::permissions(stale, fs::perms(0200));
    fs::create_directories(folder);
    fs::create_directories(folderOfSix);
    fs::create_symlink(stale.filename(), link);
    const int fd = ::open(held.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);

    EXPECT_EQ(W().write(target.string()), std::nullopt);
    EXPECT_TRUE(W().isContents(ReadWhole(target)));
    EXPECT_FALSE(fs::exists(fs::symlink_status(stale)));
    for (const fs::path& kept : {held, another, otherLetters, tooShort})
        EXPECT_EQ(ReadWhole(kept), "left") << kept.filename();
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::is_directory(folderOfSix));
    EXPECT_TRUE(fs::is_symlink(link));

    // Once its writer lets go, the held file goes with the next write.
    ::close(fd);
    EXPECT_EQ(W().write(target.string()), std::nullopt);
    EXPECT_FALSE(fs::exists(held));
}

// A replaced file keeps its owner, group and permissions where the writer may set them: root
// keeps all; another user keeps the permissions and a group it belongs to, and its write is not
// refused for what it may not keep.
TEST_P(OutputFile, ReplacedFileKeepsItsOwnerGroupAndPermissions) {
    if (::geteuid() != 0) GTEST_SKIP() << "files of other users are made by root";
    struct Case {
        const char* name;
        Owner before;
        bool byNobody;  // written by the user nobody, a member of group 12346
        Owner after;
    };
    const Case cases[] = {
        {"another user's private file", {12345, 12346, 0600}, false, {12345, 12346, 0600}},
        {"a file its owner may not write", {12345, 12346, 0460}, false, {12345, 12346, 0460}},
        {"root's file of another group", {0, 12346, 0664}, false, {0, 12346, 0664}},
        {"a set-group-ID file", {12345, 12346, 02775}, false, {12345, 12346, 02775}},
        {"a file in a group of the writer", {12345, 12346, 0666}, true, {65534, 12346, 0666}},
        {"a file of another user and group", {12345, 12347, 0666}, true, {65534, 65534, 0666}},
    };
    fs::permissions(m_dir, fs::perms(0777));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path target = Target(c.name);
        WriteWhole(target, "old");
        ASSERT_EQ(::chown(target.c_str(), c.before.uid, c.before.gid), 0);
        ASSERT_EQ(::chmod(target.c_str(), c.before.mode), 0);
        const Writer& writer = W();
        auto write = [&] {
            const std::optional<std::string> fault = writer.write(target.string());
            return fault ? *fault : std::string("written");
        };
        const std::optional<std::string> answer =
            c.byNobody ? WithoutRoot(write, {12346}) : write();
        ASSERT_TRUE(answer.has_value()) << "root cannot be given up here";
        EXPECT_EQ(*answer, "written");
        EXPECT_TRUE(W().isContents(ReadWhole(target)));
        const Owner owner = OwnerOf(target);
        EXPECT_EQ(owner.uid, c.after.uid);
        EXPECT_EQ(owner.gid, c.after.gid);
        EXPECT_EQ(owner.mode, c.after.mode) << std::oct << owner.mode;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, OutputFile, ::testing::ValuesIn(kWriters),
                         [](const ::testing::TestParamInfo<Writer>& param) {
                             std::string name = param.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

}  // namespace
