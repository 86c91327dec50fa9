#include "core/disk_info.h"

namespace lc {

namespace {
const char kUnknownDisk[] = "unknown-disk";
}

void FillDiskInfo(DiskInfo& info, const std::string& model, const std::string& serial) {
    info = DiskInfo();
    info.model = model;
    info.serial = serial;
    if (info.model.empty() && info.serial.empty()) info.model = kUnknownDisk;
}

std::string MachineIdentity(const DiskInfo& info) { return info.model + info.serial; }

}  // namespace lc
