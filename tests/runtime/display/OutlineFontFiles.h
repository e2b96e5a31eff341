#pragma once

#include <gtest/gtest.h>

#include <filesystem>

namespace rt::test {

// The Debian font (fonts-lato, installed by scripts/setup.sh) that tests use as the outline face.
inline const std::filesystem::path lightOutlineFont = "/usr/share/fonts/truetype/lato/Lato-Light.ttf";

// Copies it into `fontDirectory` as the application's "Ubuntu Light".
inline void provideUbuntuLight(const std::filesystem::path& fontDirectory) {
    ASSERT_TRUE(std::filesystem::exists(lightOutlineFont))
        << lightOutlineFont << " missing: run scripts/setup.sh";
    std::filesystem::create_directories(fontDirectory);
    std::filesystem::copy_file(lightOutlineFont, fontDirectory / "Ubuntu-Light.ttf",
                               std::filesystem::copy_options::overwrite_existing);
}

}  // namespace rt::test
