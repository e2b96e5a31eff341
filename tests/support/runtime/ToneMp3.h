#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <vector>

namespace bm::test {

// A mono sine tone of the given length, encoded as MP3 with libmp3lame at 44.1 kHz. The decoded length is a
// little longer than asked (the encoder's delay and padding, up to about 60 ms).
std::vector<std::byte> toneMp3(std::chrono::milliseconds duration);

// Writes bytes to a file, replacing it; fails the calling test if it cannot.
void writeBytes(const std::filesystem::path& path, const std::vector<std::byte>& bytes);

}  // namespace bm::test
