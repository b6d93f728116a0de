#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

// A fresh folder of its own under the system's temporary folder, removed
// afterwards. mkdtemp makes the name unique, so the same test running at the
// same moment in another build cannot touch its files; the running test's
// name (or the label given) tells whose a left-over folder was. When no
// folder can be made the test fails and the path names a place beneath a
// device, where nothing can be created.
class TempFolder {
public:
    TempFolder() : TempFolder(CurrentTestLabel()) {}
    explicit TempFolder(const std::string& label)
    {
        std::error_code noTemporary;
        std::string pattern =
            (std::filesystem::temp_directory_path(noTemporary) / ("zestrel-test-" + label + "-XXXXXX")).string();
        if (!noTemporary && ::mkdtemp(pattern.data())) {
            m_path = pattern;
            m_made = true;
        } else {
            ADD_FAILURE() << "cannot make a temporary folder from " << pattern << ": "
                          << (noTemporary ? noTemporary.message() : std::string(std::strerror(errno)));
            m_path = "/dev/null/zestrel-test-no-folder";
        }
    }
    ~TempFolder()
    {
        std::error_code ignored;
        if (m_made)
            std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    bool Made() const { return m_made; }
    const std::string& Path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    static std::string CurrentTestLabel()
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        if (!test)
            return "files";
        std::string label = std::string(test->test_suite_name()) + "-" + test->name();
        for (char& c : label) {
            if (c == '/')
                c = '-';
        }
        return label;
    }

    std::string m_path;
    bool m_made = false;
};
