/*
 * Replaces, loads and deletes whole files through POSIX calls, with no state kept between calls.
 * Write depends on its order: parent folder, new temporary file, data, flush, rename, then a flush
 * of the folder. Read checks the opened file first and still counts the bytes as they arrive.
 * Failures come back as a false or empty result with a text built from the system's error code.
 */
#include "platform/serial/RecordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace gs::serial {

namespace {

std::string Reason(const std::string& what, int code) {
    return what + ": " + std::strerror(code);
}

}  // namespace

bool RecordFile::Write(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                       std::string& error) {
    std::error_code ec;
    // A bare file name has no parent; the call is skipped and `ec` stays clear. A folder that
    // already exists is no error either.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
        error = "cannot create the folder " + path.parent_path().string() + ": " + ec.message();
        return false;
    }
    std::filesystem::path temporary = path;
    // Appends to the file name instead of adding a path component: "a/b.dat" gives "a/b.dat.tmp".
    // Staying in the same folder keeps the rename within one file system.
    temporary += ".tmp";
    // A fresh file: never write through whatever a leftover name points to.
    if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) {
        error = Reason("cannot replace " + temporary.string(), errno);
        return false;
    }
    // O_EXCL makes the open fail if the name has come back since the unlink, so the bytes only
    // ever go into a file created here.
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Reason("cannot create " + temporary.string(), errno);
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        // A write may take fewer bytes than offered: if 4096 of 10000 are taken, the next round
        // offers the remaining 5904 from offset 4096.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A return of 0 sets no errno, so it is reported as a full disk.
            error = Reason("cannot write " + temporary.string(), n < 0 ? errno : ENOSPC);
            ::close(fd);
            ::unlink(temporary.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on
    // incomplete content.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        error = Reason("cannot flush " + temporary.string(), errno);
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        error = Reason("cannot replace " + path.string(), errno);
        ::unlink(temporary.c_str());
        return false;
    }
    // Make the rename itself durable.
    std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    // Best effort: the new record is already in place, so a folder that cannot be opened does not
    // turn the result into a failure.
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::optional<std::vector<uint8_t>> RecordFile::Read(const std::filesystem::path& path, size_t maxBytes,
                                                     std::string& error) {
    // Opened without blocking, so that a named pipe or a device in the record's
    // place cannot hold the game; only a regular file within the cap is read.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = Reason("cannot open " + path.string(), errno);
        return std::nullopt;
    }
    struct stat status {};
    // Asks about the open descriptor, not the path, so the file examined is the very one read
    // below.
    if (::fstat(fd, &status) != 0) {
        error = Reason("cannot inspect " + path.string(), errno);
        ::close(fd);
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode)) {
        error = path.string() + " is not a regular file";
        ::close(fd);
        return std::nullopt;
    }
    if (status.st_size < 0 || static_cast<uintmax_t>(status.st_size) > maxBytes) {
        error = path.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
        ::close(fd);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(status.st_size));
    uint8_t buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = Reason("cannot read " + path.string(), errno);
            ::close(fd);
            return std::nullopt;
        }
        // An empty file ends here at once and gives an empty vector, which differs from no result.
        if (n == 0) break;
        // The file may grow while it is read.
        if (static_cast<size_t>(n) > maxBytes - bytes.size()) {
            error = path.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
            ::close(fd);
            return std::nullopt;
        }
        // Appending only after the check keeps the size within the cap, so the subtraction above
        // cannot wrap. With a cap of 100000, a first chunk of 65536 leaves room for 34464.
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return bytes;
}

bool RecordFile::Remove(const std::filesystem::path& path, std::string& error) {
    // A symbolic link is removed itself, not the file it points to.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    error = Reason("cannot delete " + path.string(), errno);
    return false;
}

}  // namespace gs::serial
