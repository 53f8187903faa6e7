// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

// A fresh folder per test with one profile path in it.
class TempProfile {
  public:
    TempProfile() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tallyclock-XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data());
        path_ = (std::filesystem::path(dir_) / "tallyclock.ini").string();
    }
    ~TempProfile() {
        std::error_code ec;
        // A test may have taken rights away from the folder; without giving them back, its
        // contents could not be deleted. The error_code overloads keep file system errors from
        // being thrown out of the destructor.
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(dir_, ec);
    }
    TempProfile(const TempProfile&) = delete;
    TempProfile& operator=(const TempProfile&) = delete;

    const std::string& path() const { return path_; }
    const std::string& dir() const { return dir_; }

    // Replaces the whole file; binary mode keeps line ends exactly as given.
    void write(std::string_view bytes) const {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // Returns an empty string for a missing file as well as for an empty one.
    std::string read() const {
        std::ifstream in(path_, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

  private:
    std::string dir_;
    std::string path_;
};
