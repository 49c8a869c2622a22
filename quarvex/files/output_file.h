// Writing a whole output file (a problem file, a workbook, a picture) without ever destroying
// what is there, and without leaving a file behind when the program is killed half way.
//
// The name is followed through symbolic links to the file they point to (a dangling link makes its
// target). Then, by what stands there:
//   nothing          the bytes go to a new file in the same folder that has no name yet, which is
//                    given the name when complete;
//   a regular file   the same, and the new file takes the old file's permissions, and its owner and
//                    group where the writer may set them (root may; another user may keep a group
//                    of its own); it is then renamed over the old file, so the old file is
//                    replaced whole or not at all;
//   a device, a pipe the bytes are written into it; it is never replaced by a file;
//   a folder         refused.
// A new file without a name (O_TMPFILE) leaves nothing when the program dies, however it dies, up
// to the moment it is linked into place. A regular file is replaced by a rename, which needs a
// name: the finished file is linked under a hidden name beside the target (".NAME.quarvex-tmp-"
// and six letters, shortened in NAME to fit the folder's longest name) and at once renamed over
// it. Where the folder's file system makes no nameless files, or the system gives no way to name
// one, the bytes go to the hidden name from the start. A program killed while its file has the
// hidden name leaves that file behind; the writer holds an advisory lock (flock) on its file all
// the while, and a later write of the same target removes every hidden file of it that no writer
// holds any more.
// A regular file without any write permission bit (read-only, as editors treat it, also for
// root) or that the user may not write is refused. So is a regular file whose folder takes no new
// files: a file cannot be replaced in place safely (a full disk, a killed program or a stopped
// machine in the middle would leave neither the old nor the new contents), so it is left as it was.
// On any failure nothing is left behind and an existing file keeps its bytes.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

struct COutputFileFault {
    enum class Kind {
        Folder,             // the name is a folder
        ReadOnly,           // the existing file is read-only
        FolderTakesNoFile,  // the folder takes no new file, and the old one is not written over
        System,             // the system refused: m_nError says why
    };
    Kind m_kind = Kind::System;
    int m_nError = 0;  // errno, for Kind::System
};

// Writes `bytes` as the whole contents of the file at `path` (see above); nothing on success.
std::optional<COutputFileFault> WriteOutputFile(const std::string& path, std::string_view bytes);
// The same with `head`, then the contents of the file open on `source` from its start to its end
// (an output made a piece at a time into a scratch file, so that it never has to be held whole).
std::optional<COutputFileFault> WriteOutputFileFrom(const std::string& path, int source,
                                                    std::string_view head = {});

// A file without a name in the temporary folder (TMPDIR, else /tmp) that an output is made into a
// piece at a time, before it goes to its place whole (WriteOutputFileFrom) or to standard output
// (CopyTo). It goes away with the object, however the program ends.
class CScratchOutput {
public:
    CScratchOutput();
    ~CScratchOutput();
    CScratchOutput(const CScratchOutput&) = delete;
    CScratchOutput& operator=(const CScratchOutput&) = delete;

    // Appends; a failure (a full disk) is kept and reported by Error().
    void Append(std::string_view bytes);
    // Writes what is buffered; 0 or the errno of the first failure (also of the opening).
    int Flush();
    int Error() const { return m_nError; }
    // The descriptor to read the whole contents from (after Flush).
    int Descriptor() const { return m_fd; }
    // Copies the whole contents into `fd`; 0 or errno.
    int CopyTo(int fd);

private:
    int m_fd = -1;
    int m_nError = 0;
    std::string m_buffer;
};

// Opens a new regular file in `folder` that no name leads to (O_TMPFILE), with `access` (O_WRONLY
// or O_RDWR, with O_EXCL for a file that must never get a name) and the permissions `mode` less the
// umask. The file goes away with its last descriptor, however the program ends. Returns the
// descriptor, or -1 with errno set.
int OpenUnnamedFile(const std::string& folder, int access, mode_t mode);

// Whether OpenUnnamedFile failed with `error` because the folder's file system, or the kernel,
// makes no nameless files, so that a named file is the way left.
bool IsNoUnnamedFile(int error);

// A name by which the file open on `fd` can be opened again, also once it has no name of its own
// ("/proc/self/fd/N"); empty where the system offers none.
std::string DescriptorPath(int fd);

// Why the file could not be written, in the English of the workbook's messages and the terminal
// programs: "it is a folder.", "the file is read-only.", ... or the system's reason, with a full
// stop.
std::string OutputFileFaultReason(const COutputFileFault& fault);
