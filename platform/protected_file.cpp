#include "platform/protected_file.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/ini_file.h"

namespace lc {
namespace {

constexpr std::string_view kMagic = "LCPF";
constexpr unsigned char kVersion = 1;
constexpr size_t kHeaderSize = kMagic.size() + 1;
constexpr size_t kSaltSize = crypto_pwhash_SALTBYTES;
constexpr size_t kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr size_t kKeySize = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
// Header and salt are the additional data: a changed salt or version fails like a changed text.
constexpr size_t kAdSize = kHeaderSize + kSaltSize;
constexpr size_t kPrefixSize = kAdSize + kNonceSize;

using Key = std::array<unsigned char, kKeySize>;

bool SodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }
unsigned char* Bytes(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }

bool DeriveKey(Key& key, std::string_view password, const unsigned char* salt) {
    return crypto_pwhash(key.data(), key.size(), password.data(), password.size(), salt, kProtectedFileOpsLimit,
                         kProtectedFileMemLimit, crypto_pwhash_ALG_ARGON2ID13) == 0;
}

// The last key derived, with its password and salt. Argon2id is slow on purpose (tens of
// milliseconds and 64 MiB), so a program that saves the same file every minute derives its key
// once: later writes under that password keep its salt (each with a fresh nonce), and reads of
// a file with that salt skip the derivation.
class KeyCache {
public:
    // The key for the password and salt, derived unless it is the cached one.
    bool KeyFor(std::string_view password, const unsigned char* salt, Key& key) {
        std::lock_guard lock(mutex_);
        if (!Matches(password, salt)) {
            if (!DeriveKey(key_, password, salt)) {
                valid_ = false;
                return false;
            }
            password_.assign(password);
            std::copy(salt, salt + kSaltSize, salt_.begin());
            valid_ = true;
        }
        key = key_;
        return true;
    }
    // The salt to write under this password: the cached one, or a fresh one.
    void SaltFor(std::string_view password, unsigned char* salt) {
        std::lock_guard lock(mutex_);
        if (valid_ && password_ == password) std::copy(salt_.begin(), salt_.end(), salt);
        else randombytes_buf(salt, kSaltSize);
    }

private:
    bool Matches(std::string_view password, const unsigned char* salt) const {
        return valid_ && password_ == password && std::equal(salt_.begin(), salt_.end(), salt);
    }
    std::mutex mutex_;
    bool valid_ = false;
    std::string password_;
    std::array<unsigned char, kSaltSize> salt_{};
    Key key_{};
};

KeyCache& Keys() {
    static KeyCache cache;
    return cache;
}

// The bytes of the file, telling a missing file, an empty one and one that cannot be read apart.
ProtectedFileStatus ReadBytes(const std::filesystem::path& file, std::string& bytes) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (status.type() == std::filesystem::file_type::not_found) return ProtectedFileStatus::Missing;
    if (ec || status.type() != std::filesystem::file_type::regular) return ProtectedFileStatus::IoError;
    std::ifstream in(file, std::ios::binary);
    if (!in) return ProtectedFileStatus::IoError;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return ProtectedFileStatus::IoError;
    bytes = buffer.str();
    return bytes.empty() ? ProtectedFileStatus::Empty : ProtectedFileStatus::Ok;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find("\r\n", at);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(at));
            break;
        }
        lines.emplace_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

}  // namespace

ProtectedFileStatus ReadProtectedText(const std::filesystem::path& file, std::string_view password,
                                      std::string& text) {
    text.clear();
    std::string bytes;
    const ProtectedFileStatus read = ReadBytes(file, bytes);
    if (read != ProtectedFileStatus::Ok) return read;
    if (!SodiumReady()) return ProtectedFileStatus::IoError;
    if (bytes.size() < kPrefixSize + kTagSize || std::string_view(bytes).substr(0, kMagic.size()) != kMagic ||
        static_cast<unsigned char>(bytes[kMagic.size()]) != kVersion)
        return ProtectedFileStatus::Damaged;
    const unsigned char* salt = Bytes(bytes) + kHeaderSize;
    const unsigned char* nonce = Bytes(bytes) + kAdSize;
    Key key;
    if (!Keys().KeyFor(password, salt, key)) return ProtectedFileStatus::IoError;  // out of memory
    const size_t cipherSize = bytes.size() - kPrefixSize;
    std::string plain(cipherSize - kTagSize, '\0');
    unsigned long long plainSize = 0;
    const int opened = crypto_aead_xchacha20poly1305_ietf_decrypt(
        Bytes(plain), &plainSize, nullptr, Bytes(bytes) + kPrefixSize, cipherSize, Bytes(bytes), kAdSize, nonce,
        key.data());
    sodium_memzero(key.data(), key.size());
    if (opened != 0) return ProtectedFileStatus::Damaged;
    plain.resize(plainSize);
    text = std::move(plain);
    return ProtectedFileStatus::Ok;
}

ProtectedFileStatus WriteProtectedText(const std::filesystem::path& file, std::string_view password,
                                       std::string_view text) {
    if (!SodiumReady()) return ProtectedFileStatus::IoError;
    std::string bytes(kPrefixSize + text.size() + kTagSize, '\0');
    std::copy(kMagic.begin(), kMagic.end(), bytes.begin());
    bytes[kMagic.size()] = static_cast<char>(kVersion);
    unsigned char* salt = Bytes(bytes) + kHeaderSize;
    unsigned char* nonce = Bytes(bytes) + kAdSize;
    Keys().SaltFor(password, salt);
    randombytes_buf(nonce, kNonceSize);
    Key key;
    if (!Keys().KeyFor(password, salt, key)) return ProtectedFileStatus::IoError;
    unsigned long long cipherSize = 0;
    crypto_aead_xchacha20poly1305_ietf_encrypt(Bytes(bytes) + kPrefixSize, &cipherSize, Bytes(text), text.size(),
                                               Bytes(bytes), kAdSize, nullptr, nonce, key.data());
    sodium_memzero(key.data(), key.size());
    bytes.resize(kPrefixSize + cipherSize);
    return WriteFileAtomically(file, bytes, 0600) ? ProtectedFileStatus::Ok : ProtectedFileStatus::IoError;
}

std::string RandomPassword(int length) {
    static constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string password;
    if (!SodiumReady()) return password;
    for (int i = 0; i < length; ++i)
        password += kAlphabet[randombytes_uniform(static_cast<uint32_t>(kAlphabet.size()))];
    return password;
}

ProtectedFile::ProtectedFile(std::filesystem::path file, std::string password)
    : file_(std::move(file)), password_(std::move(password)) {}

ProtectedFileStatus ProtectedFile::Open() {
    std::string text;
    const ProtectedFileStatus status = ReadProtectedText(file_, password_, text);
    lines_ = SplitLines(text);
    cursor_ = 0;
    return status;
}

void ProtectedFile::Seek(int line) { cursor_ = std::clamp(line, 0, LineCount()); }

std::string ProtectedFile::ReadLine() {
    if (AtEnd()) return {};
    return lines_[cursor_++];
}

void ProtectedFile::InsertLine(std::string_view line) {
    lines_.insert(lines_.begin() + cursor_, std::string(line));
    ++cursor_;
}

void ProtectedFile::DeleteLine() {
    if (!AtEnd()) lines_.erase(lines_.begin() + cursor_);
}

std::string ProtectedFile::Text() const {
    std::string text;
    for (const std::string& line : lines_) text += line + "\r\n";
    return text;
}

ProtectedFileStatus ProtectedFile::Save() const { return WriteProtectedText(file_, password_, Text()); }

}  // namespace lc
