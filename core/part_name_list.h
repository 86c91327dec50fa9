#pragma once
// PartNameList: the names of the five parts of the weapons of one class.
#include <string>

#include "platform/array1.h"

namespace lc {

struct PartNameList {
    Array1<std::string> names = Array1<std::string>(5);

    bool operator==(const PartNameList&) const = default;
};

}  // namespace lc
