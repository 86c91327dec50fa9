#include "platform/system_info.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "platform/ini_file.h"

namespace lc {
namespace {

std::string FirstLine(const std::filesystem::path& file) {
    std::string text = ReadWholeFile(file);
    size_t end = text.find('\n');
    if (end != std::string::npos) text.resize(end);
    // Keep printable ASCII only: the identity travels in a message and must not carry controls.
    std::string clean;
    for (char c : text)
        if (c > ' ' && c < 127) clean += c;
    return clean;
}

}  // namespace

DiskIdentity ReadDiskIdentity() {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> disks;
    for (const auto& entry : fs::directory_iterator("/sys/block", ec)) disks.push_back(entry.path());
    std::sort(disks.begin(), disks.end());
    for (const fs::path& disk : disks) {
        std::string name = disk.filename().string();
        if (name.rfind("loop", 0) == 0 || name.rfind("ram", 0) == 0) continue;
        std::string model = FirstLine(disk / "device" / "model");
        std::string serial = FirstLine(disk / "device" / "serial");
        if (serial.empty()) serial = FirstLine(disk / "serial");
        if (!serial.empty()) return {model.empty() ? name : model, serial};
    }
    std::string id = FirstLine("/etc/machine-id");
    if (id.empty()) id = FirstLine("/var/lib/dbus/machine-id");
    if (id.empty()) id = std::to_string(std::hash<std::string>{}(HostName()));
    return {"LINUX", id};
}

std::string HostName() {
    char buffer[256] = {};
    if (gethostname(buffer, sizeof buffer - 1) != 0) return "localhost";
    return buffer;
}

std::vector<std::string> LocalAddresses() {
    std::vector<std::string> addresses, loopback;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return {"127.0.0.1"};
    for (ifaddrs* it = list; it; it = it->ifa_next) {
        if (!it->ifa_addr || it->ifa_addr->sa_family != AF_INET || !(it->ifa_flags & IFF_UP)) continue;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(it->ifa_addr)->sin_addr, text, sizeof text);
        ((it->ifa_flags & IFF_LOOPBACK) ? loopback : addresses).push_back(text);
    }
    freeifaddrs(list);
    addresses.insert(addresses.end(), loopback.begin(), loopback.end());
    return addresses;
}

}  // namespace lc
