// The program's output files (the bytes alone, the problem file, the workbook) against whatever
// stands at the name: links, pipes, devices, read-only files, folders that take no new files, a
// full disk, the longest names. Each writer meets the same targets.
#include "quarvex/problem/output_file.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "quarvex/problem/problem_file.h"
#include "quarvex/results/workbook.h"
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

// Runs `work` where permission bits are enforced: as root, in a child process that has given up
// root for the user nobody; otherwise right here. Returns what `work` returned, or nothing when
// root cannot be given up here.
std::optional<std::string> WithoutRoot(const std::function<std::string()>& work) {
    if (::geteuid() != 0) return work();
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return std::nullopt;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeFds[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        const std::string out = work();
        ssize_t ignored = ::write(pipeFds[1], out.data(), out.size());
        (void)ignored;
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string out;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return out;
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

INSTANTIATE_TEST_SUITE_P(EveryWriter, OutputFile, ::testing::ValuesIn(kWriters),
                         [](const ::testing::TestParamInfo<Writer>& param) {
                             std::string name = param.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

}  // namespace
