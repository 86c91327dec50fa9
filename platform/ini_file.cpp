#include "platform/ini_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/text.h"

namespace lc {
namespace {

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string TrimBlanks(std::string_view text) { return Trim(text, " \t"); }

struct Lines {
    std::vector<std::string> lines;
    std::string ending = "\r\n";
};

Lines SplitLines(const std::string& text) {
    Lines result;
    if (!text.empty() && text.find("\r\n") == std::string::npos && text.find('\n') != std::string::npos)
        result.ending = "\n";
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        result.lines.push_back(line);
    }
    return result;
}

// "[name]" gives name; anything else gives nullopt-like empty with ok=false.
bool SectionName(const std::string& line, std::string& name) {
    std::string trimmed = TrimBlanks(line);
    if (trimmed.size() < 2 || trimmed.front() != '[' || trimmed.back() != ']') return false;
    name = TrimBlanks(std::string_view(trimmed).substr(1, trimmed.size() - 2));
    return true;
}

// "key=value"; the '=' is searched GBK-aware so that it is never the second byte of a character.
bool KeyValue(const std::string& line, std::string& key, std::string& value) {
    std::string trimmed = TrimBlanks(line);
    if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#') return false;
    int at = GbkFind(trimmed, "=");
    if (at <= 1) return false;
    key = TrimBlanks(std::string_view(trimmed).substr(0, at - 1));
    value = TrimBlanks(std::string_view(trimmed).substr(at));
    return !key.empty();
}

// The lock that every copy of the program takes to change a file, on a file of its own beside
// it (the file itself is replaced by each change, so a lock on it would guard nothing). Closing
// the descriptor lets it go, and so does a copy that ends.
class ChangeLock {
public:
    explicit ChangeLock(const std::filesystem::path& file) {
        std::filesystem::path lockFile = file;
        lockFile += ".lock";
        fd_ = ::open(lockFile.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0) return;
        const auto deadline = std::chrono::steady_clock::now() + kIniLockWait;
        for (;;) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
                held_ = true;
                return;
            }
            if (errno != EWOULDBLOCK && errno != EINTR) return;
            if (std::chrono::steady_clock::now() >= deadline) {
                busy_ = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    ~ChangeLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    ChangeLock(const ChangeLock&) = delete;
    ChangeLock& operator=(const ChangeLock&) = delete;
    bool Held() const { return held_; }
    // Not held because another copy held it all the time: it may be had later.
    bool Busy() const { return busy_; }

private:
    int fd_ = -1;
    bool held_ = false;
    bool busy_ = false;
};

// A file that its owner has made read-only (root would write it all the same), or that this
// user may not write: the player's, to be left as it is.
bool ReadOnly(const std::filesystem::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) return false;
    return (status.st_mode & 0222) == 0 || ::access(file.c_str(), W_OK) != 0;
}

std::function<void()>& WriteHook() {
    static std::function<void()> hook;
    return hook;
}

// The file that path leads to once every link on the way is followed (a target that is not there
// yet included); nullopt for links that lead round in a circle.
std::optional<std::filesystem::path> FileBehindLinks(std::filesystem::path file) {
    for (int links = 0; links <= 40; ++links) {
        struct stat status {};
        if (::lstat(file.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return file;
        std::error_code error;
        const std::filesystem::path target = std::filesystem::read_symlink(file, error);
        if (error) return std::nullopt;
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    return std::nullopt;  // links that lead round in a circle
}

// WriteFileAtomically on a file that is no link.
bool ReplaceFile(const std::filesystem::path& file, std::string_view text, unsigned mode) {
    struct stat old {};
    const bool existed = ::stat(file.c_str(), &old) == 0;
    // Only a file is replaced: never a device or a folder that stands in its place.
    if (existed && !S_ISREG(old.st_mode)) return false;
    std::filesystem::path temp = file;
    temp += ".tmp";
    // A temporary file left by an earlier run would keep its own mode: it goes first.
    ::unlink(temp.c_str());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0) return false;
    if (existed) {
        // The file keeps its owner, and its mode, never opened wider than mode allows. Root may
        // give the owner back; anyone else already is the owner, or cannot.
        [[maybe_unused]] const int owned = ::fchown(fd, old.st_uid, old.st_gid);
        ::fchmod(fd, old.st_mode & static_cast<mode_t>(mode) & 07777);
    }
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    bool ok = ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.c_str(), file.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

}  // namespace

void SetIniWriteHook(std::function<void()> hook) { WriteHook() = std::move(hook); }

std::optional<std::string> ReadExistingFile(const std::filesystem::path& file) {
    // Not blocking: a pipe in the file's place is no file to wait for.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? std::optional<std::string>(std::string()) : std::nullopt;
    struct stat status {};
    std::string text;
    bool ok = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    char buffer[65536];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    return text;
}

std::string ReadWholeFile(const std::filesystem::path& file) { return ReadExistingFile(file).value_or(std::string()); }

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text, unsigned mode) {
    // The player may keep the file elsewhere behind a link: the link stays, its target changes.
    const std::optional<std::filesystem::path> file = FileBehindLinks(path);
    return file && ReplaceFile(*file, text, mode);
}

std::string IniRead(const std::filesystem::path& file, std::string_view section, std::string_view key,
                    std::string_view defaultValue) {
    return IniValue(ReadWholeFile(file), section, key, defaultValue);
}

std::string IniValue(const std::string& iniText, std::string_view section, std::string_view key,
                     std::string_view defaultValue) {
    Lines text = SplitLines(iniText);
    bool inSection = false;
    std::string name, k, v;
    for (const std::string& line : text.lines) {
        if (SectionName(line, name)) {
            inSection = SameName(name, section);
        } else if (inSection && KeyValue(line, k, v) && SameName(k, key)) {
            return v;
        }
    }
    return std::string(defaultValue);
}

IniShape ShapeOfIni(const std::string& iniText) {
    IniShape shape;
    std::string name, k, v;
    int number = 0;
    for (const std::string& line : SplitLines(iniText).lines) {
        ++number;
        const std::string trimmed = TrimBlanks(line);
        if (SectionName(line, name))
            ++shape.sections;
        else if (KeyValue(line, k, v))
            ++shape.keys;
        else if (!trimmed.empty() && trimmed[0] != ';' && trimmed[0] != '#')
            shape.strayLines.push_back(number);
    }
    return shape;
}

bool IniWrite(const std::filesystem::path& file, std::string_view section, std::string_view key,
              std::string_view value, unsigned mode) {
    return IniSet(file, section, key, value, mode) == IniWriteResult::Written;
}

IniWriteResult IniSet(const std::filesystem::path& file, std::string_view section, std::string_view key,
                      std::string_view value, unsigned mode, const std::string* expected) {
    const std::optional<std::filesystem::path> target = FileBehindLinks(file);
    if (!target) return IniWriteResult::Refused;
    // Another copy of the program (or another thread of this one) changing the file meanwhile
    // would lose its change to this one, or this one to it.
    const ChangeLock lock(*target);
    if (lock.Busy()) return IniWriteResult::Locked;
    if (!lock.Held()) return IniWriteResult::Refused;
    // A file that is there but cannot be read is not written: its other lines would be lost.
    const std::optional<std::string> old = ReadExistingFile(*target);
    if (!old) return IniWriteResult::Refused;
    if (WriteHook()) WriteHook()();
    if (expected && IniValue(*old, section, key) != *expected) return IniWriteResult::Overtaken;
    Lines text = SplitLines(*old);
    std::vector<std::string>& lines = text.lines;
    const std::string entry = std::string(key) + "=" + std::string(value);
    bool inSection = false, replaced = false;
    int insertAt = -1;  // after the last non-blank line of the section
    std::string name, k, v;
    for (size_t i = 0; i < lines.size() && !replaced; ++i) {
        if (SectionName(lines[i], name)) {
            if (inSection) break;
            inSection = SameName(name, section);
            if (inSection) insertAt = static_cast<int>(i) + 1;
        } else if (inSection && KeyValue(lines[i], k, v) && SameName(k, key)) {
            lines[i] = entry;
            replaced = true;
        } else if (inSection && !TrimBlanks(lines[i]).empty()) {
            insertAt = static_cast<int>(i) + 1;
        }
    }
    if (!replaced && insertAt >= 0) {
        lines.insert(lines.begin() + insertAt, entry);
    } else if (!replaced) {
        lines.push_back("[" + std::string(section) + "]");
        lines.push_back(entry);
    }
    std::string out;
    for (const std::string& line : lines) out += line + text.ending;
    if (out == *old) return IniWriteResult::Written;
    if (ReadOnly(*target) || !ReplaceFile(*target, out, mode)) return IniWriteResult::Refused;
    return IniWriteResult::Written;
}

}  // namespace lc
