#pragma once

#include "tools/sound/Catalogue.h"
#include "tools/sound/codec/Mp3Decoder.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace soundtest {

// The folder the build generated the sounds into.
std::filesystem::path builtSounds();
std::vector<std::uint8_t> readFile(const std::filesystem::path& path);
sound::DecodedMp3 decodeBuilt(const sound::CatalogueEntry& entry);

// Root mean square of frames [from, to) of one channel.
double rms(const sound::Audio& audio, int channel, std::size_t from, std::size_t to);
double toDb(double amplitude);

// Fundamental frequency of samples [from, to) by normalised autocorrelation: the first lag whose
// correlation comes near the best one, so overtones and undertones do not fool it, refined between
// samples. Searches lowHz to highHz; 0 if nothing repeats.
double pitchOf(const std::vector<double>& samples, std::size_t from, std::size_t to, double lowHz = 50.0,
               double highHz = 2000.0);

// A test-name-safe form of an entry name.
std::string paramName(const sound::CatalogueEntry* entry);
std::vector<const sound::CatalogueEntry*> allEntries();
std::vector<const sound::CatalogueEntry*> effectEntries();
std::vector<const sound::CatalogueEntry*> musicEntries();

}  // namespace soundtest
