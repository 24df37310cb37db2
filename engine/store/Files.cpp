#include "engine/store/Files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <exception>
#include <system_error>

#include <fcntl.h>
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

// Makes the rename itself durable; a failure here does not undo the write.
void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::atomic<unsigned> tempCounter{0};

bool WriteWhole(const fs::path& path, const char* data, std::size_t size) {
    if (path.empty() || !path.has_filename()) {
        Log::Error("cannot write " + Quoted(path) + ": not a file path");
        return false;
    }
    const fs::path folder = path.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) {
            Log::Error("cannot write " + Quoted(path) + ": cannot create its folder: " + ec.message());
            return false;
        }
    }

    // The temporary file sits in the same folder so the rename stays on one
    // file system (and so is atomic). O_EXCL makes sure it is ours alone.
    fs::path temp;
    int fd = -1;
    int openError = 0;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = folder / ("." + path.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-" +
                         std::to_string(tempCounter.fetch_add(1)));
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        openError = fd < 0 ? errno : 0;
        if (fd < 0 && openError != EEXIST) break;
    }
    if (fd < 0) {
        Log::Error("cannot write " + Quoted(path) + ": cannot create a temporary file: " + ErrnoText(openError));
        return false;
    }

    std::string failure;
    if (!WriteFully(fd, data, size)) failure = "write failed: " + ErrnoText(errno);
    else if (::fsync(fd) != 0) failure = "flush failed: " + ErrnoText(errno);
    if (::close(fd) != 0 && failure.empty()) failure = "close failed: " + ErrnoText(errno);
    if (failure.empty() && ::rename(temp.c_str(), path.c_str()) != 0) failure = "cannot replace it: " + ErrnoText(errno);
    if (!failure.empty()) {
        ::unlink(temp.c_str());
        Log::Error("cannot write " + Quoted(path) + ": " + failure);
        return false;
    }
    SyncFolder(folder);
    return true;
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
