#include "engine/store/Files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <exception>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// Reads the whole file into any byte container of char-sized elements.
template <class Container>
bool ReadInto(const fs::path& path, Container& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Log::Error("cannot open " + Quoted(path) + " for reading: " + ErrnoText(errno));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0) {
        // open() succeeds on a folder; say so plainly instead of failing on read.
        if (S_ISDIR(st.st_mode)) {
            ::close(fd);
            Log::Error("cannot read " + Quoted(path) + ": it is a folder");
            return false;
        }
        if (S_ISREG(st.st_mode) && st.st_size > 0) out.reserve(static_cast<std::size_t>(st.st_size));
    }
    char buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            Log::Error("cannot read " + Quoted(path) + ": " + ErrnoText(err));
            return false;
        }
        out.insert(out.end(), buffer, buffer + n);
    }
    ::close(fd);
    return true;
}

bool WriteFully(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Flushes the folder's entries (a new file name, a rename, a new folder) to
// the disk. File systems that cannot flush a folder say EINVAL; there is
// nothing more to do on them.
bool SyncFolder(const fs::path& folder, std::string& failure) {
    const fs::path shown = folder.empty() ? fs::path(".") : folder;
    int fd = ::open(shown.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        failure = "cannot open the folder " + Quoted(shown) + " to flush it: " + ErrnoText(errno);
        return false;
    }
    int err = 0;
    while (::fsync(fd) != 0) {
        if (errno == EINTR) continue;
        if (errno != EINVAL) err = errno;
        break;
    }
    ::close(fd);
    if (err != 0) {
        failure = "cannot flush the folder " + Quoted(shown) + ": " + ErrnoText(err);
        return false;
    }
    return true;
}

// Makes the missing folders from the top down. Each new folder is flushed into
// its parent, or a crash could lose the folder and the file written into it.
bool MakeFolders(const fs::path& folder, std::string& failure) {
    std::vector<fs::path> missing;
    for (fs::path p = folder; !p.empty(); p = p.parent_path()) {
        std::error_code ec;
        if (fs::exists(fs::status(p, ec))) break;
        missing.push_back(p);
        if (p == p.parent_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0755) != 0) {
            const int err = errno;
            std::error_code ec;
            // Made meanwhile by someone else: theirs to flush.
            if (err == EEXIST && fs::is_directory(*it, ec)) continue;
            failure = "cannot create its folder " + Quoted(*it) + ": " + ErrnoText(err);
            return false;
        }
        if (!SyncFolder(it->parent_path(), failure)) return false;
    }
    return true;
}

// ".<name>.tmp-" : the start of every temporary file name of the target.
std::string TempPrefix(const fs::path& path) { return "." + path.filename().string() + ".tmp-"; }

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether the name is one WriteWhole makes for the target: prefix, pid, '-', counter.
bool IsTempName(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix)) return false;
    name.remove_prefix(prefix.size());
    const auto dash = name.find('-');
    return dash != std::string_view::npos && AllDigits(name.substr(0, dash)) && AllDigits(name.substr(dash + 1));
}

// A writer holds an exclusive lock on its temporary file until the rename, so
// a cleaner that can take the lock knows no write is using the file. The check
// of the link count catches a file a cleaner removed between our open and our lock.
bool HoldAsWriter(int fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return errno != EWOULDBLOCK; // no locks here: write on without
    struct stat st {};
    return ::fstat(fd, &st) == 0 && st.st_nlink > 0;
}

std::atomic<unsigned> tempCounter{0};

bool WriteWhole(const fs::path& path, const char* data, std::size_t size) {
    if (path.empty() || !path.has_filename()) {
        Log::Error("cannot write " + Quoted(path) + ": not a file path");
        return false;
    }
    const fs::path folder = path.parent_path();
    std::string failure;
    if (!MakeFolders(folder, failure)) {
        Log::Error("cannot write " + Quoted(path) + ": " + failure);
        return false;
    }
    Files::RemoveStaleTemporaries(path);

    // The temporary file sits in the same folder so the rename stays on one
    // file system (and so is atomic). O_EXCL makes sure it is ours alone.
    fs::path temp;
    int fd = -1;
    int openError = 0;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = folder / (TempPrefix(path) + std::to_string(::getpid()) + "-" + std::to_string(tempCounter.fetch_add(1)));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        openError = fd < 0 ? errno : 0;
        if (fd < 0 && openError != EEXIST) break;
        if (fd >= 0 && !HoldAsWriter(fd)) { // a cleaner took it first: it removes it, we take another name
            ::close(fd);
            fd = -1;
            openError = EEXIST;
        }
    }
    if (fd < 0) {
        Log::Error("cannot write " + Quoted(path) + ": cannot create a temporary file: " + ErrnoText(openError));
        return false;
    }

    // Renamed while still open, so the lock guards the file until it has its
    // final name.
    bool renamed = false;
    if (!WriteFully(fd, data, size)) failure = "write failed: " + ErrnoText(errno);
    else if (::fsync(fd) != 0) failure = "flush failed: " + ErrnoText(errno);
    else if (::rename(temp.c_str(), path.c_str()) != 0) failure = "cannot replace it: " + ErrnoText(errno);
    else renamed = true;
    if (::close(fd) != 0 && failure.empty()) failure = "close failed: " + ErrnoText(errno);
    if (!renamed) ::unlink(temp.c_str());
    if (failure.empty()) SyncFolder(folder, failure);
    if (!failure.empty()) {
        Log::Error("cannot write " + Quoted(path) + ": " + failure +
                   (renamed ? " (the new content is in place but may not survive a crash)" : ""));
        return false;
    }
    return true;
}

// Whether the file holds exactly this content; quiet, as a copy that cannot be
// read is simply not the same.
bool SameContent(const fs::path& file, std::string_view content) {
    std::error_code ec;
    if (fs::file_size(file, ec) != content.size() || ec) return false;
    std::string text;
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[64 * 1024];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ok && text == content;
}

void LogException(std::string_view what, const fs::path& path) {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " " + Quoted(path) + ": " + e.what());
    } catch (...) {
        Log::Error(std::string(what) + " " + Quoted(path) + ": unknown failure");
    }
}

} // namespace

std::optional<std::string> Files::ReadAll(const fs::path& path) {
    try {
        std::string out;
        if (!ReadInto(path, out)) return std::nullopt;
        return out;
    } catch (...) {
        LogException("cannot read", path);
        return std::nullopt;
    }
}

std::optional<std::vector<uint8_t>> Files::ReadBytes(const fs::path& path) {
    try {
        std::vector<uint8_t> out;
        if (!ReadInto(path, out)) return std::nullopt;
        return out;
    } catch (...) {
        LogException("cannot read", path);
        return std::nullopt;
    }
}

bool Files::WriteAll(const fs::path& path, std::string_view data) {
    try {
        return WriteWhole(path, data.data(), data.size());
    } catch (...) {
        LogException("cannot write", path);
        return false;
    }
}

bool Files::WriteBytes(const fs::path& path, std::span<const uint8_t> data) {
    try {
        return WriteWhole(path, reinterpret_cast<const char*>(data.data()), data.size());
    } catch (...) {
        LogException("cannot write", path);
        return false;
    }
}

int Files::RemoveStaleTemporaries(const fs::path& path) {
    try {
        if (path.empty() || !path.has_filename()) return 0;
        const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
        const std::string prefix = TempPrefix(path);
        std::error_code ec;
        fs::directory_iterator it(folder, ec), end;
        if (ec) return 0; // no folder yet: nothing left behind
        int removed = 0;
        for (; it != end; it.increment(ec)) {
            if (ec) break;
            const fs::path candidate = it->path();
            if (!IsTempName(candidate.filename().string(), prefix)) continue;
            std::error_code typeEc;
            if (!fs::is_regular_file(it->symlink_status(typeEc))) continue;
            int fd = ::open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0) continue;
            // Unlinked under the lock, so a writer that locks after us sees it gone.
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                if (::unlink(candidate.c_str()) == 0) ++removed;
                else Log::Warning("cannot remove the stale temporary file " + Quoted(candidate) + ": " + ErrnoText(errno));
            }
            ::close(fd);
        }
        if (removed > 0)
            Log::Info("removed " + std::to_string(removed) + " temporary file(s) that interrupted writes of " +
                      Quoted(path) + " left behind");
        return removed;
    } catch (...) {
        LogException("cannot clear the temporary files of", path);
        return 0;
    }
}

std::optional<fs::path> Files::KeepDamaged(const fs::path& file, std::string_view content) {
    try {
        const std::string base = file.string() + ".damaged";
        for (int n = 0; n < 10000; ++n) {
            const fs::path candidate = n == 0 ? fs::path(base) : fs::path(base + "." + std::to_string(n));
            std::error_code ec;
            const fs::file_status st = fs::symlink_status(candidate, ec);
            if (st.type() == fs::file_type::not_found) {
                if (WriteAll(candidate, content)) return candidate;
                return std::nullopt; // the write said why
            }
            if (ec) {
                Log::Error("cannot keep a copy of the damaged file " + Quoted(file) + ": cannot check " +
                           Quoted(candidate) + ": " + ec.message());
                return std::nullopt;
            }
            if (SameContent(candidate, content)) return candidate;
        }
        Log::Error("cannot keep a copy of the damaged file " + Quoted(file) + ": every copy name is taken");
        return std::nullopt;
    } catch (...) {
        LogException("cannot keep a copy of the damaged file", file);
        return std::nullopt;
    }
}

bool Files::Exists(const fs::path& path) {
    try {
        std::error_code ec;
        bool exists = fs::exists(path, ec);
        if (ec) {
            Log::Error("cannot check " + Quoted(path) + ": " + ec.message());
            return false;
        }
        return exists;
    } catch (...) {
        LogException("cannot check", path);
        return false;
    }
}

bool Files::Delete(const fs::path& path) {
    try {
        std::error_code ec;
        bool removed = fs::remove(path, ec);
        if (ec) {
            Log::Error("cannot delete " + Quoted(path) + ": " + ec.message());
            return false;
        }
        return removed;
    } catch (...) {
        LogException("cannot delete", path);
        return false;
    }
}

bool Files::CreateDirectories(const fs::path& path) {
    try {
        std::error_code ec;
        fs::create_directories(path, ec);
        if (ec) {
            Log::Error("cannot create folder " + Quoted(path) + ": " + ec.message());
            return false;
        }
        return true;
    } catch (...) {
        LogException("cannot create folder", path);
        return false;
    }
}

std::vector<fs::path> Files::ListFiles(const fs::path& folder, std::string_view extension) {
    try {
        std::vector<fs::path> files;
        std::error_code ec;
        if (!fs::exists(folder, ec)) return files;
        std::string suffix(extension);
        if (!suffix.empty() && suffix.front() != '.') suffix.insert(suffix.begin(), '.');

        fs::directory_iterator it(folder, ec), end;
        if (ec) {
            Log::Error("cannot list " + Quoted(folder) + ": " + ec.message());
            return files;
        }
        for (; it != end; it.increment(ec)) {
            if (ec) break;
            std::error_code typeEc;
            if (!it->is_regular_file(typeEc)) continue;
            std::string name = it->path().filename().string();
            if (!suffix.empty() && (name.size() <= suffix.size() || !name.ends_with(suffix))) continue;
            files.push_back(it->path());
        }
        if (ec) {
            Log::Error("cannot list " + Quoted(folder) + ": " + ec.message());
            return {};
        }
        std::sort(files.begin(), files.end(),
                  [](const fs::path& a, const fs::path& b) { return a.filename().native() < b.filename().native(); });
        return files;
    } catch (...) {
        LogException("cannot list", folder);
        return {};
    }
}

} // namespace eng
