// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "demodata/VendorFileWriter.h"

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace winnow::testing {

// A fresh directory per test, removed afterwards, with helpers to put fixture files in it.
class MarketDataFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char &c : name) {
            if (c == '/')
                c = '_';
        }
        m_directory = std::filesystem::temp_directory_path() /
                      ("winnow-marketdata-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(m_directory);
        std::filesystem::create_directories(m_directory);
    }

    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(m_directory, ignored);
    }

    std::string directory() const { return m_directory.string(); }
    std::string path(const std::string &name) const { return (m_directory / name).string(); }

    // Writes bytes into a file of the test directory and returns its path.
    std::string writeFile(const std::string &name, const std::string &bytes) const {
        std::string error;
        const std::string target = path(name);
        EXPECT_TRUE(demodata::writeFileAtomically(target, bytes, error)) << error;
        return target;
    }

private:
    std::filesystem::path m_directory;
};

} // namespace winnow::testing
