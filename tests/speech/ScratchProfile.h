/*
 * Creates a uniquely named temporary folder for a test and removes it with its contents on
 * destruction. The profile file itself does not exist until write is called, and each write
 * replaces its whole content.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

// A fresh folder per test holding one profile file.
class ScratchProfile {
  public:
    ScratchProfile() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tallyclock-speech-XXXXXX").string();
        // mkdtemp fills in the XXXXXX in place, so it needs a writable buffer.
        dir_ = ::mkdtemp(pattern.data());
        path_ = (std::filesystem::path(dir_) / "tallyclock.ini").string();
    }
    ~ScratchProfile() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // Two copies would both remove the same folder.
    ScratchProfile(const ScratchProfile&) = delete;
    ScratchProfile& operator=(const ScratchProfile&) = delete;

    const std::string& path() const { return path_; }

    void write(std::string_view bytes) const {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out << bytes;
    }

  private:
    std::string dir_;
    std::string path_;
};
