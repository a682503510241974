#pragma once
// A fresh folder for one test, removed afterwards. Its name holds Japanese, as the program's own folder
// (ハルモナ) does, so that every test of files also shows that paths reach the system whole, on Windows
// through the wide API. Paths are the program's UTF-8.
#include "core/files/FileSystem.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace harmona::testing_support {

class TempDir {
public:
    TempDir()
    {
        std::random_device random;
        for (;;) {
            m_path = std::filesystem::temp_directory_path() /
                     fsPath("ハルモナ-test-" + std::to_string(random()) + std::to_string(random()));
            if (std::filesystem::create_directory(m_path))
                break;
        }
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // With "/" between the folders on every system, as Qt gives the program its paths.
    std::string path() const { return utf8Path(m_path.generic_u8string()); }
    std::string file(const std::string& name) const { return utf8Path((m_path / fsPath(name)).generic_u8string()); }

    static void write(const std::string& path, const std::string& bytes)
    {
        std::ofstream(fsPath(path), std::ios::binary) << bytes;
    }
    static std::string read(const std::string& path)
    {
        std::ifstream in(fsPath(path), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    size_t entryCount() const
    {
        size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(m_path))
            ++n;
        return n;
    }

private:
    std::filesystem::path m_path;
};

}  // namespace harmona::testing_support
