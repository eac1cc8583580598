// A scratch folder for the running test: named after the test and the process, so parallel test processes
// and two suites run side by side (a sanitizer and a Release build) never share one.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace zorvaletest {

inline std::filesystem::path TestFolder(std::string_view prefix) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Appends, not literal + string: GCC 12 warns -Wrestrict on those in Release.
    std::string name(prefix);
    if (info) {
        name += '-';
        name += info->test_suite_name();
        name += '-';
        name += info->name();
    }
    name += '-';
    name += std::to_string(::getpid());
    for (char& c : name)
        if (c == '/') c = '_';  // parameterised names carry slashes
    return std::filesystem::path(::testing::TempDir()) / name;
}

}  // namespace zorvaletest
